// Per-sample accessors, series, warning rows and summary values.

#include "core/decode/ProfileAccessors.h"
#include "core/base/AppContext.h"
#include "core/base/ProgramOptions.h"
#include "core/decode/ProfileConversions.h"
#include "core/units/Units.h"
#include "platform/dialogs/Prompts.h"
#include "support/ProfileFixtures.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace fixtures;

namespace {

// Fixture whose context is the one the accessors read: tests below change its units and options,
// and the accessors' results follow with nothing passed in.
class ProfileAccessorsTest : public ::testing::Test {
protected:
    // Declared before context because members are initialised in declaration order, so the prompts
    // exist when context is built from them.
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts}; // metric units, default options
};

// A family-0 dive: surface at 1000 mbar, then the given depth bytes (byte-coded stream).
std::unique_ptr<TDecodedProfile> dive0(const QByteArray& block, const QByteArray& rest,
                                       std::function<void(FakeCalc&)> setup = {}) {
    // The surface record goes before rest, so sample 0 is at the surface and the given bytes begin
    // at sample 1; setup adjusts the fake calculator before decoding.
    return decode(0, block, bytes({0xF1, 0x01, 0xF4}) + rest, std::move(setup));
}

} // namespace

TEST_F(ProfileAccessorsTest, Conversions) {
    // Each conversion is pinned at one value; 1000 mbar gives 100 dm, which is 10 m, and 10 m is
    // 32.8 ft, shown as 33.
    EXPECT_EQ(TankPressureToBar(2), 1);
    EXPECT_EQ(TankPressureToPsi(4), 14);
    EXPECT_EQ(CelsiusToFahrenheit(std::int16_t{-1}), 31);
    EXPECT_EQ(PressureToDecimetres(1000, false), 100);
    EXPECT_EQ(PressureToFeet(1000, false), 33);
    // Pairs on both sides of each class boundary fix where the class changes: 922 mbar is still
    // class 0 and 921 is class 1, 621 is 3 and 620 is 4, 301 is 4 and 300 is 5.
    const struct {
        int mbar, klass;
    } classes[] = {{1013, 0}, {922, 0}, {921, 1}, {828, 1}, {738, 2},
                   {621, 3},  {620, 4}, {301, 4}, {300, 5}};
    for (const auto& c : classes)
        EXPECT_EQ(AltitudeClass(c.mbar), c.klass) << c.mbar;
    // Read like the 4 s samples in AscentRateByFamily, 0.6 m per sample is 9 m/min, which is 112.5
    // % of 8 m/min and comes out as 112.
    EXPECT_EQ(AscentSpeedPercent(0.6, 10, 0), 112); // 8 m/min allowed at 10 m
    EXPECT_EQ(AscentSpeedPercent(0.6, 10, 10), 90);
    EXPECT_EQ(AscentSpeedPercent(0.6, 250, 0), 0);
}

TEST_F(ProfileAccessorsTest, DepthTemperatureAndOxygen) {
    auto p = dive0(Block(0).bytes, bytes({0x7F}));
    TProfileSample s = p->Samples[1];
    // Sample 1 lies shallower than the surface pressure, and depth and overpressure are held at 0
    // there rather than going negative.
    EXPECT_LT(s.Pressure, p->SurfacePressure);
    EXPECT_EQ(GetSampleDepthMetres(s), 0);
    EXPECT_EQ(GetSampleOverpressure(s), 0);

    // 2000 mbar over a 1000 mbar surface is 1000 mbar of overpressure: 1.0 bar and 10 m, so depth
    // takes 100 mbar per metre.
    s.Pressure = 2000;
    EXPECT_DOUBLE_EQ(GetSampleDepthMetres(s), 10.0);
    EXPECT_DOUBLE_EQ(GetSampleOverpressure(s), 1.0);
    // Switching the fixture's context to feet changes GetSampleDepth at once: 10 m is 32.8 ft,
    // shown as 33.
    context.Units.LengthUnit = 1;
    EXPECT_DOUBLE_EQ(GetSampleDepth(s), 33);

    // The raw values sit on and beside a rounding boundary on both sides of zero, so the rounding
    // of negative values is pinned in both units.
    const struct {
        int raw, celsius, fahrenheit;
    } temps[] = {{15, 2, 35}, {-15, -2, 29}, {-14, -1, 31}};
    for (const auto& t : temps) {
        s.Temperature = static_cast<std::int16_t>(t.raw);
        context.Units.TemperatureUnit = 0;
        EXPECT_EQ(GetSampleTemperature(s), t.celsius) << t.raw;
        context.Units.TemperatureUnit = 1;
        EXPECT_EQ(GetSampleTemperature(s), t.fahrenheit) << t.raw;
    }

    // The CNS value sits in the top byte of block value 63: 80 shifted there reads back as 80,
    // which is at least 75.
    s.ModelState.setBlockValue63(80u << 24);
    s.ModelState.setPpO2(5810); // 1.4 bar
    s.ModelState.setInertFraction(0xCB00);
    EXPECT_EQ(GetSampleCns(s), 80);
    EXPECT_DOUBLE_EQ(GetSamplePpO2(s), 1.4);
    EXPECT_EQ(GetSampleO2Percent(s), 21);
    EXPECT_TRUE(IsSampleCns75(s));
    EXPECT_TRUE(ShowSampleCns75(s));
    // IsSampleCns75 reports the state whatever the options say; ShowSampleCns75 also needs
    // Options.AlarmCNS75, so turning the alarm off hides the state without clearing it.
    context.Options.AlarmCNS75 = false;
    EXPECT_TRUE(IsSampleCns75(s));
    EXPECT_FALSE(ShowSampleCns75(s));
}

TEST_F(ProfileAccessorsTest, MaximumOperatingDepth) {
    Block b(0);
    b.u32(92, 0x40000000).u16(44, 32).u16(66, 1400);
    auto p = dive0(b.bytes, {});
    EXPECT_DOUBLE_EQ(GetSampleMod(p->Samples[0]), 34.6);
    b.u32(92, 0x40001000); // gauge mode reads air and hides the series
    auto g = dive0(b.bytes, {});
    // -1 marks a series point that is not drawn, the same marker the warning rows use.
    EXPECT_EQ(g->ModSeries[0], -1);
}

TEST_F(ProfileAccessorsTest, RbtLowIsHeldUpToFiveMinutes) {
    // Family 20 uses word and long records instead of the byte-coded stream; each pair of long
    // records adds one sample, so five pairs after sample 0 give six samples.
    QByteArray stream = wordRec(9, 400) + wordRec(8, 512);
    for (int rbt : {6, 3, 4, 5, 6})
        stream += longRec(11, rbt) + longRec(4, 100);
    auto p = decode(20, Block(20).bytes, stream);
    ASSERT_EQ(p->SampleCount(), 6);
    std::vector<bool> held;
    for (int i = 1; i < 6; ++i)
        held.push_back(RbtLowHeld(p->Samples[static_cast<std::size_t>(i)]));
    // RBT values 6, 3, 4, 5, 6 on samples 1 to 5: the 3 on sample 2 is low, samples 3 and 4 stay
    // held at 4 and 5, and sample 5 at 6 is not held.
    EXPECT_EQ(held, (std::vector<bool>{false, true, true, true, false}));
    // Without the profile's held values the look-back walks the samples: same answers.
    p->HeldTests[0].clear();
    std::vector<bool> walked;
    for (int i = 1; i < 6; ++i)
        walked.push_back(RbtLowHeld(p->Samples[static_cast<std::size_t>(i)]));
    EXPECT_EQ(walked, held);
    // A copy of a decoded sample with only Rbt changed, so the -1 alone decides that it is not
    // reported held.
    TProfileSample negative = p->Samples[1];
    negative.Rbt = -1;
    EXPECT_FALSE(RbtLowHeld(negative));
}

TEST_F(ProfileAccessorsTest, StopDepthAndTissues) {
    // The fake calculator is set before decoding, so a different stop depth or tissue limit needs
    // a fresh decode, as q and z do below.
    auto p = dive0(Block(0).bytes, bytes({0x10}), [](FakeCalc& f) {
        f.stopDepth = 30;
        f.tissueLimit = 1000;
    });
    TProfileSample s = p->Samples[1];
    // A stop depth of 30 reads as 100, the same value the no-stop flag gives further down.
    EXPECT_EQ(GetSampleStopDepth(s), 100);

    auto q = dive0(Block(0).bytes, bytes({0x10}), [](FakeCalc& f) { f.stopDepth = 4; });
    s = q->Samples[1];
    s.ResultB.setStopLevel(3);
    EXPECT_EQ(GetSampleStopDepth(s), 4);
    // The 4 m stop in feet: 4 x 3.28 = 13.1, shown as 13.
    context.Units.LengthUnit = 1;
    EXPECT_EQ(GetSampleStopDepth(s), 13);
    s.ResultB.setNoStopFlag(1);
    EXPECT_EQ(GetSampleStopDepth(s), 100);

    // Family 16 turns the same fake stop depth of 4 into 15: how the stop depth is read depends on
    // the family.
    auto r = decode(16, Block(16).bytes, wordRec(6, 512), [](FakeCalc& f) { f.stopDepth = 4; });
    EXPECT_EQ(GetSampleStopDepth(r->Samples[0]), 15);

    // Tissue percentages: load / limit x 50, above 100 reads 101; no factor or no limit: 0.
    s = p->Samples[1];
    s.ModelState.setTissueLoad(2, 1000);
    s.ModelState.setTissueLoad(3, 2500);
    // 1000 / 1000 x 50 = 50; 2500 / 1000 x 50 = 125, which is over 100 and therefore reads 101.
    EXPECT_EQ(GetSampleTissuePercent(s, 2), 50);
    EXPECT_EQ(GetSampleTissuePercent(s, 3), 101);
    EXPECT_EQ(GetSampleTissueColor(s, 3), 0x800080u);
    // A zero factor for tissue 2 gives 0 although its load is unchanged.
    s.ResultB.setFactor(2, 0);
    EXPECT_EQ(GetSampleTissuePercent(s, 2), 0);
    // A tissue limit of 0 gives 0 rather than a division by zero.
    auto z = dive0(Block(0).bytes, bytes({0x10}), [](FakeCalc& f) { f.tissueLimit = 0; });
    s = z->Samples[1];
    s.ModelState.setTissueLoad(2, 1000);
    EXPECT_EQ(GetSampleTissuePercent(s, 2), 0);
}

TEST_F(ProfileAccessorsTest, StopTimesAreCappedByFamily) {
    auto p = dive0(Block(0).bytes, bytes({0x10}));
    TProfileSample s = p->Samples[1];
    s.ResultB.setStopTime(250);
    s.ResultB.setLevelStopTime(150);
    // Family 0 caps the stop time at 200 and the level stop time at 99, so 250 and 150 are
    // clipped.
    EXPECT_EQ(GetSampleStopTime(s), 200);
    EXPECT_EQ(GetSampleLevelStopTime(s), 99);
    // The ascent time is read from the table entry of the current stop level, here entry 2 set to
    // 17.
    s.ResultB.setStopLevel(2);
    s.ResultB.setAscentTime(2, 17);
    EXPECT_EQ(GetSampleAscentTime(s), 17);
    EXPECT_EQ(GetSampleAscentTime(p->Samples[0]), 199);
    s.ResultB.setStopLevel(200); // beyond the table: reads 0, never outside the record
    EXPECT_EQ(GetSampleAscentTime(s), 0);
}

TEST_F(ProfileAccessorsTest, SafetyStopTimer) {
    Block b(0);
    b.u8(62, 3);
    // At 5 m a press starts the timer; at 10 m it is refused.
    auto p = dive0(b.bytes, bytes({0xF1, 0x02, 0xEE, 0xE8, 0x00, 0x00, 0x00}));
    std::vector<int> timer;
    for (const auto& s : p->Samples)
        timer.push_back(s.SafetyStopTimer);
    // With block byte 62 set, the press at 5 m starts the timer at 180, and it then drops by 4 per
    // sample, the 4 s between samples; -1 means no timer.
    EXPECT_EQ(timer, (std::vector<int>{-1, -1, 180, 176, 172}));
    EXPECT_EQ(p->SafetyStopDone, 1);

    // At 10 m the press is refused: that sample reads -99, kept apart from the -1 of no timer, and
    // the stop does not count as done.
    auto q = dive0(b.bytes, bytes({0xF1, 0x03, 0xE8, 0xE8, 0x00, 0x00}));
    timer.clear();
    for (const auto& s : q->Samples)
        timer.push_back(s.SafetyStopTimer);
    EXPECT_EQ(timer, (std::vector<int>{-1, -1, -99, -1}));
    EXPECT_EQ(q->SafetyStopDone, 0);
}

TEST_F(ProfileAccessorsTest, WarningAtOneSampleMarksItAndItsPredecessor) {
    Block b(0);
    b.u32(96, 0x1).u16(78, 1000); // depth limit 10 m, armed
    auto p = dive0(b.bytes, bytes({0xC9, 0xF1, 0x05, 0xDC, 0xF1, 0x01, 0xF4}));
    ASSERT_EQ(p->SampleCount(), 12);
    // The depth-limit warning fires at sample 10 alone; its row holds the times of sample 10 and
    // of sample 9 before it, and -1 everywhere else.
    const auto& row = p->WarningRows[7];
    EXPECT_EQ(row[8], -1);
    EXPECT_DOUBLE_EQ(row[9], p->TimeAxis[9]);
    EXPECT_DOUBLE_EQ(row[10], p->TimeAxis[10]);
    EXPECT_EQ(row[11], -1);
    // The any-warning series carries the depth at a warned sample and -1 where no warning is.
    EXPECT_DOUBLE_EQ(p->AnyWarningSeries[10], p->DepthSeries[10]);
    EXPECT_EQ(p->AnyWarningSeries[11], -1);
    EXPECT_EQ(p->WarningFlags[7], 1);
}

TEST_F(ProfileAccessorsTest, AverageDepthNeedsMoreThan75Samples) {
    // 75 samples at 10 m after the surface sample: 76 in all, so sample 0 alone is averaged.
    QByteArray rest = bytes({0xF1, 0x03, 0xE8});
    rest += bytes({0xCF, 0xCF, 0xCF, 0xCF, 0xCE});
    auto p = dive0(Block(0).bytes, rest);
    ASSERT_EQ(p->SampleCount(), 76);
    EXPECT_EQ(p->AvgDepth, 0.0); // sample 0 lies at the surface
    EXPECT_DOUBLE_EQ(p->MaxDepth, 10.0);
    EXPECT_EQ(p->MaxDepthCm, 1000);

    // A 32-sample dive is too short for any of them: the average depth, the largest SAC and each
    // tank's largest SAC all stay 0.
    auto q = dive0(Block(0).bytes, bytes({0xF1, 0x03, 0xE8, 0xCF, 0xCF}));
    EXPECT_EQ(q->SampleCount(), 32);
    EXPECT_EQ(q->AvgDepth, 0.0);
    EXPECT_EQ(q->MaxSac, 0.0f);
    EXPECT_EQ(q->TankMaxSac, (std::array<float, 3>{0, 0, 0}));
}

TEST_F(ProfileAccessorsTest, GasConsumptionStartsAfterFourSamplesOnATank) {
    Block b(0);
    b.u16(72, 1);
    // Tank 1 at 1000 (x 1/4 bar), surface sample, then 10 m with 1/4 bar used per sample.
    const QByteArray stream = bytes({0xF4, 0x0F, 0xA0, 0xF1, 0x01, 0xF4, 0xF1, 0x03, 0xE8, 0xAF,
                                     0x00, 0xAF, 0x00, 0xAF, 0x00, 0xAF, 0x00, 0xAF, 0x00});
    // Built with the constructor instead of dive0 because the tank record has to precede the
    // surface record that dive0 puts first.
    auto p = std::make_unique<TDecodedProfile>(stream, b.bytes, 0, 10.f, 0.f, 0.f, 0.f, 0.f, 0.f,
                                               fakeCalcFactory());
    ASSERT_EQ(p->SampleCount(), 7);
    // Samples 0 to 3 are the first four on the tank, before consumption counts, so their SAC is 0.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p->Samples[static_cast<std::size_t>(i)].Sac, 0.f) << i;
    // The expected value spells out its factors: the constructor's first float 10, 0.25 bar used
    // per sample, and 4/60 min per sample.
    EXPECT_NEAR(p->Samples[4].Sac, 10 * 0.25 * 310 / (2.0 * 293 * 4 / 60), 1e-4);
    EXPECT_NEAR(p->Samples[4].SmoothSac, p->Samples[4].Sac / 8, 1e-4);
}

TEST_F(ProfileAccessorsTest, ConsumptionWithoutDataIsZeroNotADivisionByZero) {
    auto p = std::make_unique<TDecodedProfile>(QByteArray(), Block(0).bytes, 0, 12.f, 150.f, 0.f,
                                               0.f, 0.f, 0.f, fakeCalcFactory());
    // With an empty stream each SAC is 0 instead of a division by zero, and the temperature series
    // is left equal to the raw one.
    EXPECT_EQ(p->TankSac[0], 0.f);
    EXPECT_EQ(p->AverageSac, 0.f);
    EXPECT_EQ(p->TemperatureSeries, p->RawTemperatureSeries);
}

TEST_F(ProfileAccessorsTest, FamilyRulesFollowTheProfilesFamilyWhenItChanges) {
    auto p = dive0(Block(0).bytes, bytes({0xF1, 0x03, 0xE8}));
    // The dive0 profile uses a family-B layout; the loop then assigns families of both kinds.
    ASSERT_TRUE(p->IsFamilyB());
    // The family's layout is kept between samples; a family set afterwards must still count.
    for (const int family : {3, 0, 24, 7, 28}) {
        SCOPED_TRACE(family);
        p->ModelFamily = std::uint8_t(family);
        // Layout() must return the table entry of the current ModelFamily, so an assignment after
        // decoding changes the layout, IsFamilyB and the stop-time cap together.
        EXPECT_EQ(&p->Layout(), &FamilyLayoutOf(family));
        EXPECT_EQ(p->IsFamilyB(), FamilyLayoutOf(family).CallKind != TCallKind::A);
        // The expected stop time is word 38 of ResultB for B families and word 32 of ResultA
        // otherwise, capped by the family's StopTimeCap.
        EXPECT_EQ(GetSampleStopTime(p->Samples.back()),
                  std::min<int>(p->IsFamilyB() ? p->Samples.back().ResultB.u16(38)
                                               : p->Samples.back().ResultA.u16(32),
                                FamilyLayoutOf(family).StopTimeCap));
    }
}

TEST_F(ProfileAccessorsTest, TemperatureIsTheMeanOfSevenWindowMedians) {
    QByteArray rest = bytes({0xF1, 0x03, 0xE8});
    rest += bytes({0xCF, 0xCF, 0xCF, 0xCF, 0xCE});
    auto p = dive0(Block(0).bytes, rest);
    const std::size_t n = p->Samples.size();
    ASSERT_EQ(n, 76u);
    // Steps, spikes, repeats and a long flat run: every way a window's order can change.
    for (std::size_t i = 0; i < n; ++i)
        p->RawTemperatureSeries[i] = i % 17 == 3 ? 30.5
                                     : i < 40    ? 20 - double(i * 7 % 11) / 10
                                                 : 18;
    // Recomputes the smoothed series from the RawTemperatureSeries that was just overwritten.
    p->BuildAggregates();

    // Each sample's median over the samples within h of it (sample 0 left out), then the mean
    // of the medians within 3 samples (sample 0 left out).
    const std::size_t h = std::size_t(FamilyLayoutOf(p->ModelFamily).MedianWindow);
    const std::size_t last = n - 1;
    std::vector<double> medians(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Windows are clipped to samples 1 to last, so at i = 0 the window starts at sample 1
        // rather than 0.
        const std::size_t lo = std::max<std::size_t>(i >= h ? i - h : 0, 1);
        const std::size_t hi = std::min(i + h, last);
        std::vector<double> w(p->RawTemperatureSeries.begin() + long(lo),
                              p->RawTemperatureSeries.begin() + long(hi) + 1);
        std::sort(w.begin(), w.end());
        // A window of two values or fewer gives its first value rather than an average; longer
        // windows give the lower middle value, w[(size - 1) / 2].
        medians[i] = w.size() <= 2 ? p->RawTemperatureSeries[lo] : w[(w.size() - 1) / 2];
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t lo = std::max<std::size_t>(i >= 3 ? i - 3 : 0, 1);
        const std::size_t hi = std::min(i + 3, last);
        double sum = 0;
        // Summed left to right and divided once, because EXPECT_EQ compares the doubles exactly
        // and a different order could change the last bit.
        for (std::size_t j = lo; j <= hi; ++j)
            sum += medians[j];
        EXPECT_EQ(p->TemperatureSeries[i], sum / double(hi - lo + 1)) << i;
    }
}

TEST_F(ProfileAccessorsTest, AscentRateByFamily) {
    // 10 m, then two ascents of 0.4 m (40 mbar) per sample.
    auto p20 = decode(20, Block(20).bytes,
                      wordRec(8, 500) + wordRec(8, 1000) + longRec(4, -20) + longRec(4, -20));
    EXPECT_EQ(p20->Samples[2].AscentPercent, 75); // 0.4 m in 4 s against 8 m/min
    auto p0 = dive0(Block(0).bytes, bytes({0xF1, 0x03, 0xE8, 0x6C, 0x6C}));
    EXPECT_EQ(p0->Samples[2].AscentPercent, 75); // half the drop from sample 1 to 3
    EXPECT_EQ(p0->Samples[3].AscentPercent, 75); // last sample: the drop from its predecessor
    // Sample 1 goes down from the surface, so it is not an ascent and reads 0.
    EXPECT_EQ(p0->Samples[1].AscentPercent, 0);
    Block gauge(0);
    gauge.u32(92, 0x1000);
    auto g = dive0(gauge.bytes, bytes({0xF1, 0x03, 0xE8, 0x6C, 0x6C}));
    // Gauge mode reports metres per minute instead of a percentage: 0.4 m per 4 s is 6 m/min.
    EXPECT_EQ(g->Samples[2].AscentPercent, 6); // metres per minute
}
