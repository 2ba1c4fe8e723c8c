// Profiles decoded ahead on worker threads: each comes back, in order, as decoding it alone gives
// it; a profile not expected is left to the caller; a failure comes back with its profile.

#include "core/store/ProfilePrefetch.h"
#include "core/base/AppContext.h"
#include "core/store/MemoryImage.h"
#include "core/store/StoreProfile.h"
#include "demodives/SyntheticDives.h"
#include "support/FakeCalc.h"

#include <gtest/gtest.h>

namespace {

// Builds 20 requests from five synthetic dives for each of four model types; counter, depth and
// bottom time differ from dive to dive, so a result handed to the wrong request shows.
std::vector<TProfileRequest> Requests() {
    std::vector<TProfileRequest> requests;
    for (int type : {16, 20, 24, 28}) {
        std::vector<demodives::TSyntheticDive> dives(5);
        for (std::size_t i = 0; i < dives.size(); ++i) {
            dives[i].ModelType = type;
            dives[i].Counter = 100000u + std::uint32_t(i) * 20000u;
            dives[i].MaxDepthCm = 900 + int(i) * 700;
            dives[i].BottomMinutes = 15 + int(i) * 4;
        }
        const QByteArray image = demodives::SyntheticImage(dives);
        TDCIdent ident;
        ident.ModelCode = std::uint8_t(type);
        // Each memory image is split into its dives' stream and pre-dive block, and ModelFamilyOf
        // turns the model code into the family the decoding uses.
        for (const TDiveRecordSpan& r : SplitMemoryImage(image, PreDiveBlockLength(type, 30)))
            requests.push_back({r.Stream, r.Block, ModelFamilyOf(ident)});
    }
    return requests;
}

// Compares the summary facts, then time, depth and safety-stop timer sample by sample, printing
// the index with each mismatch.
void ExpectSameFacts(const TProfileFacts& a, const TProfileFacts& b) {
    EXPECT_EQ(a.MaxDepth, b.MaxDepth);
    EXPECT_EQ(a.MaxTemperatureCelsius, b.MaxTemperatureCelsius);
    EXPECT_EQ(a.DesatTime, b.DesatTime);
    EXPECT_EQ(a.NoFlyTime, b.NoFlyTime);
    EXPECT_EQ(a.NostopDecoMin, b.NostopDecoMin);
    EXPECT_EQ(a.SafetyStopDone, b.SafetyStopDone);
    // ASSERT stops the test before the loop can index past the shorter sample list.
    ASSERT_EQ(a.Samples.size(), b.Samples.size());
    for (std::size_t i = 0; i < a.Samples.size(); ++i) {
        EXPECT_EQ(a.Samples[i].Time, b.Samples[i].Time) << i;
        EXPECT_EQ(a.Samples[i].Depth, b.Samples[i].Depth) << i;
        EXPECT_EQ(a.Samples[i].SafetyStopTimer, b.Samples[i].SafetyStopTimer) << i;
    }
}

TEST(ProfilePrefetch, ProfilesComeBackInOrderAsDecodedAlone) {
    // The workers convert with the choices of the thread that handed the work over.
    TAppContext context;
    // Feet and Fahrenheit are set here, so a worker that converted with default units would differ
    // from the reference decode.
    context.Units.LengthUnit = 1;
    context.Units.TemperatureUnit = 1;
    const std::vector<TProfileRequest> requests = Requests();
    ASSERT_EQ(requests.size(), 20u);
    // With one thread the decoding runs in order; with 3 and 8 several requests decode at once,
    // and both counts are below the 20 requests.
    for (int threads : {1, 3, 8}) {
        SCOPED_TRACE(threads);
        TProfilePrefetch prefetch(requests, fakeCalcFactory(), threads);
        for (const TProfileRequest& r : requests) {
            const std::optional<TPrefetchedProfile> ahead =
                prefetch.Take(r.Stream, r.Block, r.Family);
            ASSERT_TRUE(ahead.has_value());
            ASSERT_FALSE(ahead->Error);
            // The reference is decoded alone on this thread with the same context and a fresh
            // calculator factory.
            const TProfileFacts alone =
                DecodeProfileFacts(r.Stream, r.Block, r.Family, fakeCalcFactory());
            ExpectSameFacts(ahead->Facts, alone);
            EXPECT_GT(ahead->Facts.Samples.size(), 10u);
        }
        // Once every request has been taken, a further Take finds nothing.
        EXPECT_FALSE(prefetch.Take(requests[0].Stream, requests[0].Block, requests[0].Family));
    }
}

TEST(ProfilePrefetch, ProfileNotExpectedNextIsLeftToTheCaller) {
    TAppContext context;
    const std::vector<TProfileRequest> requests = Requests();
    TProfilePrefetch prefetch(requests, fakeCalcFactory(), 2);
    // A Take that does not match the next expected request, by stream or by family, returns
    // nothing and leaves that request waiting, so the matching Takes that follow still succeed.
    EXPECT_FALSE(prefetch.Take(requests[1].Stream, requests[1].Block, requests[1].Family));
    EXPECT_FALSE(prefetch.Take(requests[0].Stream, requests[0].Block, requests[0].Family + 1));
    EXPECT_TRUE(prefetch.Take(requests[0].Stream, requests[0].Block, requests[0].Family));
    EXPECT_TRUE(prefetch.Take(requests[1].Stream, requests[1].Block, requests[1].Family));
    // The rest is never taken: the prefetch ends without waiting for it.
}

TEST(ProfilePrefetch, FailureComesBackWithItsProfile) {
    TAppContext context;
    const std::vector<TProfileRequest> requests = Requests();
    // A factory that yields no calculator; the decoding then fails with TCalcError, which the
    // prefetch hands back with the profile it belongs to instead of dropping it.
    const TCalcFactory none = [](QString* text) -> std::unique_ptr<ICalc> {
        *text = QStringLiteral("no calculator here");
        return nullptr;
    };
    TProfilePrefetch prefetch(requests, none, 4);
    const std::optional<TPrefetchedProfile> ahead =
        prefetch.Take(requests[0].Stream, requests[0].Block, requests[0].Family);
    ASSERT_TRUE(ahead.has_value());
    ASSERT_TRUE(ahead->Error);
    EXPECT_THROW(std::rethrow_exception(ahead->Error), TCalcError);
}

} // namespace
