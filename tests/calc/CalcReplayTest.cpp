// Synthetic downloads of every replayed family, decoded by the program and replayed through the
// real libCalculate.so (found by ProgID): the per-sample figures the dive window reads through its
// accessors must be those of the dive that was made.

#include "core/base/AppContext.h"
#include "core/decode/DecodeProfile.h"
#include "core/decode/ProfileAccessors.h"
#include "demodives/SyntheticDives.h"
#include "platform/com/ServerRegistry.h"
#include "platform/dialogs/Prompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

std::unique_ptr<ICalc> realCalc(QString* error) {
    const char* bin = std::getenv("FL_BIN_DIR");
    const platform::com::ServerRegistry registry(QString::fromLocal8Bit(bin ? bin : "."));
    return registry.create<ICalc>(QStringLiteral("Calculate.Calc"), error);
}

struct Kind {
    int type;        // dive computer type (17: family 0 through its variant)
    int family;      // family the program decodes it as
    int blockLength; // pre-dive block
    int startTemperature;
    int mbLevel;               // offset of the MB level byte
    int gas2Oxygen, gas2Limit; // offsets of gas 2 (-1: single gas)
    int barSegments;
    bool stepB; // ResultB, stepped with the gas advice
};

constexpr Kind kKinds[] = {
    {17, 0, 152, 104, 18, 46, 68, 10, true}, {16, 16, 92, 36, 17, -1, -1, 6, false},
    {18, 18, 108, 60, 18, -1, -1, 6, false}, {19, 19, 116, 68, 18, 35, 48, 6, true},
    {20, 20, 100, 46, 17, -1, -1, 6, false}, {24, 24, 132, 78, 17, 30, 66, 6, true},
    {28, 28, 132, 78, 17, 30, 66, 6, false},
};

class CalcReplay : public ::testing::Test {
protected:
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};

    // A square dive at 18 deg C water, air, MB level L0 unless asked.
    std::unique_ptr<TDecodedProfile> dive(const Kind& k, int depthCm, int bottomMinutes,
                                          int mbLevel = 0, int gas2Percent = 0) {
        demodives::TSyntheticDive d;
        d.ModelType = k.type;
        d.MaxDepthCm = depthCm;
        d.BottomMinutes = bottomMinutes;
        QByteArray block = demodives::SyntheticBlock(d, k.blockLength);
        demodives::put16(block, k.startTemperature, 180);
        block[k.mbLevel] = char(mbLevel);
        if (gas2Percent > 0 && k.gas2Oxygen >= 0) {
            block[k.gas2Oxygen] = char(gas2Percent);
            demodives::put16(block, k.gas2Limit, 1600);
        }
        return std::make_unique<TDecodedProfile>(demodives::SyntheticStream(d), block, k.type, 12.f,
                                                 150.f, 0.f, 0.f, 0.f, 0.f, realCalc);
    }
};

// First and last sample at the bottom depth.
std::pair<int, int> bottom(const TDecodedProfile& p) {
    double deepest = 0;
    for (const TProfileSample& s : p.Samples)
        deepest = std::max(deepest, GetSampleDepthMetres(s));
    int first = -1, last = -1;
    for (const TProfileSample& s : p.Samples)
        if (GetSampleDepthMetres(s) > deepest - 0.05) {
            first = first < 0 ? s.Index : first;
            last = s.Index;
        }
    return {first, last};
}

// 30 m for 25 min on air, then a slow ascent, 3 min at 5 m and the surface: the figures a
// ZH-L16C computer shows for this dive.
TEST_F(CalcReplay, ThirtyMetreAirDiveGivesPlausibleFigures) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.family);
        const auto p = dive(k, 3000, 25);
        ASSERT_EQ(p->ModelFamily, k.family);
        EXPECT_TRUE(p->Diagnostics.empty()) << p->Diagnostics.front().Text.toStdString();
        const auto [first, last] = bottom(*p);
        ASSERT_GT(last - first, 20 * 15);
        const std::vector<TProfileSample>& s = p->Samples;

        // ppO2 of air at 4 bar; CNS about 25 min / 410 min of the NOAA limit at 0.83 bar.
        EXPECT_NEAR(GetSamplePpO2(s[static_cast<std::size_t>(last)]), 0.83, 0.02);
        // Without the real surface pressure (families 16, 18, 20) oxygen is judged at the
        // class's highest, 1.05 bar.
        EXPECT_GE(GetSamplePpO2(s.back()), 0.205);
        EXPECT_LE(GetSamplePpO2(s.back()), 0.225);
        EXPECT_GE(GetSampleCns(s[static_cast<std::size_t>(last)]), 5);
        EXPECT_LE(GetSampleCns(s[static_cast<std::size_t>(last)]), 9);
        EXPECT_GE(GetSampleCns(s[static_cast<std::size_t>(last)]),
                  GetSampleCns(s[static_cast<std::size_t>(first)]));

        // The no-stop time runs down at the bottom, a stop appears before the ascent (NOAA allows
        // 25 min at 30 m; the 4-min compartment's GF-high makes it about 12 min from leaving
        // the surface).
        int previousNoStop = 1000, stopAt = -1;
        for (int i = first; i <= last && stopAt < 0; ++i) {
            const TProfileSample& x = s[static_cast<std::size_t>(i)];
            if (IsSampleNoStop(x)) {
                EXPECT_LE(GetSampleAscentTime(x), previousNoStop) << i;
                previousNoStop = GetSampleAscentTime(x);
            } else {
                stopAt = i;
            }
        }
        ASSERT_GT(stopAt, first + 3 * 15) << "no-stop time at 30 m below 3 min at the bottom";
        const TProfileSample& deco = s[static_cast<std::size_t>(last)];
        EXPECT_GE(GetSampleStopDepth(deco), 3);
        EXPECT_LE(GetSampleStopDepth(deco), 6);
        EXPECT_GE(GetSampleStopTime(deco), 1);
        EXPECT_LE(GetSampleStopTime(deco), 15);
        // Ascent time: 3 min of travel at 10 m/min plus the stops (at most two).
        EXPECT_GE(GetSampleAscentTime(deco), 3 + GetSampleStopTime(deco));
        EXPECT_LE(GetSampleAscentTime(deco), 3 + 30);
        EXPECT_LT(p->NostopDecoMin, 0);

        // Tissues: the fast compartment loads at the bottom (red) and unloads at 5 m (green).
        const TProfileSample& descent = s[static_cast<std::size_t>(first)];
        EXPECT_EQ(GetSampleTissueColor(descent, 0), 0x0000FFu);
        EXPECT_GT(GetSampleTissuePercent(deco, 0), GetSampleTissuePercent(descent, 0));
        EXPECT_GT(GetSampleTissuePercent(deco, 0), GetSampleTissuePercent(s.back(), 0));
        const TProfileSample& atStop = s[s.size() - 20];
        ASSERT_NEAR(GetSampleDepthMetres(atStop), 5, 0.1);
        EXPECT_EQ(GetSampleTissueColor(atStop, 0), 0x008000u);
        EXPECT_GT(GetSampleTissuePercent(deco, 7), GetSampleTissuePercent(s[1], 7));

        // The nitrogen bar: empty before the dive, full when the stop appears.
        EXPECT_EQ(s[1].StateByte, 0);
        EXPECT_EQ(s[static_cast<std::size_t>(stopAt)].StateByte, k.barSegments);
        // One gas breathed: the advice is to stay on it (phase 5).
        if (k.stepB) {
            EXPECT_EQ(s[static_cast<std::size_t>(last)].Phase, 5);
        }

        // Desaturation and no-fly in hours, no-fly at least the 24 h after a dive with stops.
        EXPECT_GE(p->DesatTime, 6 * 60);
        EXPECT_LE(p->DesatTime, 36 * 60);
        EXPECT_GE(p->NoFlyTime, 24 * 60);
        EXPECT_LE(p->NoFlyTime, 36 * 60);
    }
}

// 18 m for 15 min stays inside the no-stop limit (NOAA: 60 min, this model about 38 min for a
// diver at rest near sea level): no stop, 12 h no-fly.
TEST_F(CalcReplay, ShallowDiveStaysWithoutStops) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.family);
        const auto p = dive(k, 1800, 15);
        for (const TProfileSample& s : p->Samples)
            ASSERT_TRUE(IsSampleNoStop(s)) << s.Index;
        const auto [first, last] = bottom(*p);
        const int noStop = GetSampleAscentTime(p->Samples[static_cast<std::size_t>(last)]);
        EXPECT_GE(noStop, 10);
        EXPECT_LE(noStop, 45);
        EXPECT_LT(noStop, GetSampleAscentTime(p->Samples[static_cast<std::size_t>(first)]));
        EXPECT_GT(p->NostopDecoMin, 0);
        EXPECT_GE(p->DesatTime, 60);
        EXPECT_LT(p->DesatTime, 30 * 60);
        EXPECT_EQ(p->NoFlyTime, 12 * 60);
        // The bar shows the 4-min compartment's share, near its tolerance at 18 m though it can
        // never force a stop there.
        EXPECT_GT(p->Samples[static_cast<std::size_t>(last)].StateByte, 0);
        EXPECT_LE(p->Samples[static_cast<std::size_t>(last)].StateByte, k.barSegments);
    }
}

// A richer second gas (50 %, 1.6 bar): no advice at 30 m, where it would give 2 bar; the advice
// to switch to it (phase 6: tank 1, gas 2) in the shallow part of the ascent.
TEST_F(CalcReplay, SecondGasIsAdvisedOnTheAscent) {
    for (const Kind& k : kKinds) {
        if (!k.stepB)
            continue;
        SCOPED_TRACE(k.family);
        const auto p = dive(k, 3000, 20, 0, 50);
        const auto [first, last] = bottom(*p);
        EXPECT_EQ(p->Samples[static_cast<std::size_t>(last)].Phase, 5);
        const TProfileSample& atStop = p->Samples[p->Samples.size() - 20];
        ASSERT_NEAR(GetSampleDepthMetres(atStop), 5, 0.1);
        EXPECT_EQ(atStop.Phase, 6);
    }
}

// A higher MB level stops deeper or longer; surfacing without its level stops lowers the level,
// which the replay flags.
TEST_F(CalcReplay, MicrobubbleLevelStopsAndTheirSkipping) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.family);
        const auto l0 = dive(k, 3000, 25, 0);
        const auto l3 = dive(k, 3000, 25, 3);
        const auto [first, last] = bottom(*l3);
        const TProfileSample& s0 = l0->Samples[static_cast<std::size_t>(last)];
        const TProfileSample& s3 = l3->Samples[static_cast<std::size_t>(last)];
        EXPECT_EQ(GetSampleMbLevel(s3), 3);
        EXPECT_EQ(GetSampleStopDepth(s3), GetSampleStopDepth(s0)); // main stops stay at L0
        EXPECT_EQ(GetSampleStopTime(s3), GetSampleStopTime(s0));
        // Families 24 and 28 read their level stops from a record they never fill.
        if (k.family != 24 && k.family != 28) {
            EXPECT_GE(GetSampleLevelStopDepth(s3), GetSampleLevelStopDepth(s0));
            EXPECT_GE(GetSampleLevelAscentTime(s3), GetSampleLevelAscentTime(s0));
            EXPECT_GT(GetSampleLevelAscentTime(s3), GetSampleAscentTime(s3));
        }
        EXPECT_LT(GetSampleMbLevel(l3->Samples.back()), 3);
        EXPECT_TRUE(std::any_of(l3->Samples.begin(), l3->Samples.end(),
                                [](const TProfileSample& s) { return s.LevelReduced != 0; }));
        EXPECT_TRUE(l3->Samples.back().LevelReducedShown);
    }
}

} // namespace
