// The calculator against published data: ZH-L16C coefficients (Buhlmann, Tauchmedizin 2002), the
// Haldane and Schreiner equations, NOAA no-decompression and oxygen limits.

#include "DiveDriver.h"
#include "calc/Calculator.h"
#include "calc/OxygenClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using calctest::DiveDriver;
using calctest::eqAir;
using Family = DiveDriver::Family;

namespace {

struct Published {
    double halfTime, a, b;
};
// ZH-L16C compartments 1 (the 4-minute one) to 16 as printed in the table.
constexpr Published kTable[16] = {
    {4.0, 1.2599, 0.5050},  {8.0, 1.0000, 0.6514},  {12.5, 0.8618, 0.7222}, {18.5, 0.7562, 0.7825},
    {27.0, 0.6200, 0.8126}, {38.3, 0.5043, 0.8434}, {54.3, 0.4410, 0.8693}, {77, 0.4000, 0.8910},
    {109, 0.3750, 0.9092},  {146, 0.3500, 0.9222},  {187, 0.3295, 0.9319},  {239, 0.3065, 0.9403},
    {305, 0.2835, 0.9477},  {390, 0.2610, 0.9544},  {498, 0.2480, 0.9602},  {635, 0.2327, 0.9653}};
// GF-high at microbubble level 0 by compartment (docs/calculator.md), for dives no deeper than 10
// m.
constexpr double kGfHigh[16] = {0.79, 0.79, 0.79, 0.79, 0.86, 0.86, 0.85, 0.76,
                                0.76, 0.76, 0.76, 0.76, 0.76, 0.76, 0.76, 0.76};
// Deeper, two are graded by the dive's deepest depth: the 27-minute compartment falls linearly to
// 0.72 from 10 to 12 m, the 4-minute one to 0.57 from 30 to 39.9 m.
double gfHigh(int i, double deepest) {
    const auto grade = [deepest](double high, double from, double to, double low) {
        return high + (low - high) * std::clamp((deepest - from) / (to - from), 0.0, 1.0);
    };
    if (i == 4)
        return grade(kGfHigh[4], 10, 12, 0.72);
    if (i == 0)
        return grade(kGfHigh[0], 30, 39.9, 0.57);
    return kGfHigh[i];
}
// The records' eight groups: first compartment and count.
constexpr int kGroupFirst[9] = {0, 1, 2, 4, 6, 8, 11, 14, 16};
constexpr double kAir = 0xCB00 / 65536.0;
constexpr double kClass0 = 3748 / 4096.0; // 850 m, the lowest surface pressure of class 0

double inspired(double ambient) {
    return (ambient - 0.0627) * kAir;
}

TEST(CalcRecords, SizesAndLittleEndianFields) {
    Calculator calc;
    std::array<std::int32_t, 8> sizes{};
    std::array<std::int32_t, 4> sizesB{};
    ASSERT_EQ(calc.GetRecordSizes(sizes), CalcStatus::Ok);
    ASSERT_EQ(calc.GetRecordSizesB(sizesB), CalcStatus::Ok);
    EXPECT_EQ(sizes[0], 75);
    EXPECT_EQ(sizes[1], 16);
    EXPECT_EQ(sizes[2], 73);
    EXPECT_EQ(sizes[5], 75);
    EXPECT_EQ(sizes[6], 16);
    EXPECT_EQ(sizes[7], 73);
    EXPECT_EQ(sizesB, (std::array<std::int32_t, 4>{98, 98, 32, 32}));
    EXPECT_EQ(sizeof(TCalcState) + sizeof(TCalcInput) + sizeof(TCalcResultA) +
                  sizeof(TCalcResultB) + sizeof(TCalcGasSetup),
              75u + 16 + 73 + 98 + 32);

    // The CNS word at 65 is the upper half of the uint32 at 63.
    TCalcState s;
    s.setBlockValue63(0x12345678);
    EXPECT_EQ(s.bytes[63], 0x78);
    EXPECT_EQ(s.bytes[66], 0x12);
    EXPECT_EQ(s.cns(), 0x1234);
    TCalcResultB b;
    b.setAscentTime(10, 7);
    b.setFactor(7, -2);
    EXPECT_EQ(b.bytes[33], 7);
    EXPECT_EQ(b.bytes[54], 0xFE);
    EXPECT_EQ(b.bytes[55], 0xFF);
}

TEST(CalcTables, SurfacePressuresAndStopDepths) {
    Calculator calc;
    // The lowest pressure of each class: the standard atmosphere (1013.25 hPa x (1 - 2.25577e-5 h)
    // ^ 5.25588) at 850, 1650, 2650, 4000 m and, for the open-ended top class, 6000 m.
    const double top[6] = {850, 1650, 2650, 4000, 6000, 6000};
    for (int k = 0; k < 6; ++k) {
        const double hPa = 1013.25 * std::pow(1 - 2.25577e-5 * top[k], 5.25588);
        EXPECT_EQ(calc.GetSurfacePressure(k), std::floor(hPa / 1000 * 4096)) << k;
    }
    const int sea[11] = {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30};
    const int alt[11] = {0, 2, 4, 6, 9, 12, 15, 18, 21, 24, 27};
    for (int level = 0; level <= 10; ++level) {
        EXPECT_EQ(calc.GetStopDepth(level, 0), sea[level]) << level;
        EXPECT_EQ(calc.GetStopDepth(level, 1), alt[level]) << level;
        EXPECT_EQ(calc.GetStopCeiling(level, 0), std::lround(sea[level] * 409.6)) << level;
    }
    // Levels from outside stay finite and ordered (no overflow on any int).
    for (int level : {256, 100000, 2147483647}) {
        EXPECT_EQ(calc.GetStopDepth(level, 0), calc.GetStopDepth(255, 0)) << level;
        EXPECT_EQ(calc.GetStopCeiling(level, 1), calc.GetStopCeiling(255, 1)) << level;
    }
    EXPECT_EQ(calc.GetStopDepth(-2147483647 - 1, 1), 0);
}

// Descent at 15 m/min to 30 m and 20 min there: each of the sixteen tensions equals the
// closed-form solution, and each group of the state holds the tension of its compartment that has
// used up the largest share of its tolerance, which GetTissueLimit names.
TEST(CalcModel, LoadsFollowSchreinerAndHaldane) {
    for (Family family : {Family::A, Family::B}) {
        Calculator calc;
        DiveDriver d(calc, family);
        ASSERT_TRUE(d.begin());
        d.sample(0);
        d.sample(0); // first step: 4 s at the surface
        d.travel(30, 15);
        // Schreiner over the whole linear descent (2 min, S -> S + 3 bar).
        const double s = kClass0;
        const double t = 2.0;
        const double rate = (inspired(s + 3) - inspired(s)) / t;
        for (int i = 0; i < 16; ++i) {
            const double k = std::log(2.0) / kTable[i].halfTime;
            const double pi0 = inspired(s);
            const double p0 = eqAir(s);
            const double expect =
                pi0 + rate * (t - 1 / k) - (pi0 - p0 - rate / k) * std::exp(-k * t);
            EXPECT_NEAR(calc.tensions()[static_cast<std::size_t>(i)], expect, 1e-6) << i;
        }
        const calc::Tensions start = calc.tensions();
        d.hold(30, 20);
        for (int i = 0; i < 16; ++i) {
            const double pi = inspired(s + 3);
            const double expect = pi + (start[static_cast<std::size_t>(i)] - pi) *
                                           std::exp2(-20.0 / kTable[i].halfTime);
            EXPECT_NEAR(calc.tensions()[static_cast<std::size_t>(i)], expect, 1e-6) << i;
        }
        for (int g = 0; g < 8; ++g) {
            double share = 0;
            for (int i = kGroupFirst[g]; i < kGroupFirst[g + 1]; ++i) {
                const double f = gfHigh(i, 30);
                const double tol = s + f * (kTable[i].a + s / kTable[i].b - s);
                share = std::max(share, calc.tensions()[static_cast<std::size_t>(i)] / tol);
            }
            const double shown =
                d.load(g) / (calc.GetTissueLimit(g, d.state, d.input) / 134217728.0);
            EXPECT_NEAR(shown, share, 1e-6) << "group " << g;
        }
    }
}

// A state the model has not written (the dive computer's) shows each group against its slowest
// compartment, the lowest tolerance, whose GF-high the group's factor is.
TEST(CalcModel, ToleratedLoadsFollowPublishedCoefficients) {
    Calculator calc;
    TCalcState state;
    TCalcInput input;
    for (int cls : {0, 3}) {
        input.setAltitudeClass(static_cast<std::uint8_t>(cls));
        const double surface = calc.GetSurfacePressure(cls) / 4096.0;
        for (int level : {0, 3}) {
            state.setMbLevel(static_cast<std::uint8_t>(level));
            for (int g = 0; g < 8; ++g) {
                const int i = kGroupFirst[g + 1] - 1;
                const double m = kTable[i].a + surface / kTable[i].b; // M-value at the surface
                const double f = calc.GetCompartmentFactor(g, level) / 1000.0;
                const double expect = surface + f * (m - surface);
                EXPECT_NEAR(calc.GetTissueLimit(g, state, input) / 134217728.0, expect, 1e-8)
                    << "class " << cls << " level " << level << " group " << g;
            }
        }
    }
    for (int g = 0; g < 8; ++g)
        EXPECT_EQ(calc.GetCompartmentFactor(g, 0),
                  std::lround(kGfHigh[kGroupFirst[g + 1] - 1] * 1000))
            << g;
    EXPECT_EQ(calc.GetCompartmentFactor(8, 0), 0);
}

TEST(CalcOxygen, NoaaSingleExposureLimits) {
    const struct {
        double ppO2, minutes, cns;
    } rows[] = {{1.6, 45, 100}, {1.4, 30, 20}, {1.0, 60, 20}, {0.6, 720, 100}, {0.4, 600, 0}};
    for (const auto& row : rows) {
        double cns = 0;
        for (int n = 0; n < std::lround(row.minutes * 15); ++n)
            cns = calc::advanceCns(cns, row.ppO2, 4.0 / 60);
        EXPECT_NEAR(cns, row.cns, 0.01) << row.ppO2;
    }
    EXPECT_NEAR(calc::advanceCns(40, 0.21, 90), 20, 1e-9); // 90-minute half-time at the surface
    EXPECT_NEAR(calc::cnsLimitMinutes(1.7), 7.5, 1e-9);    // held above 1.65 bar
}

// 45 min breathing oxygen at 1.6 bar through the calculator: the state's CNS reads about 100 %.
TEST(CalcOxygen, FortyFiveMinutesAtOnePointSixBar) {
    Calculator calc;
    DiveDriver d(calc, Family::A);
    d.state.setOxygenFraction(100 * 655);
    ASSERT_TRUE(d.begin());
    // Oxygen is judged at the highest surface pressure of class 0 (1.05 bar).
    const double depth = (1.6 / (100 * 655 / 65536.0) - 1.05) * 10;
    d.sample(depth);
    d.hold(depth, 45);
    const double cns = d.state.blockValue63() / 16777216.0;
    EXPECT_NEAR(cns, 100, 1.0);
    EXPECT_NEAR(d.state.ppO2() / 4150.272, 1.6, 0.001);
}

struct Outcome {
    int stopLevel, ascent, desat, noFly;
};

Outcome squareDive(double depth, double minutes, int mbLevel = 0) {
    Calculator calc;
    DiveDriver d(calc, Family::B, mbLevel);
    d.begin();
    d.sample(0);
    d.travel(depth, 18);
    d.hold(depth, minutes);
    Outcome o{d.stopLevel(), d.ascentTime(), 0, 0};
    d.ascendWithStops();
    d.end();
    o.desat = d.desat();
    o.noFly = d.noFly();
    return o;
}

TEST(CalcModel, DeeperOrLongerNeverGivesLess) {
    const double depths[] = {15, 24, 30, 36, 42};
    const double times[] = {10, 20, 35, 50};
    std::vector<std::vector<Outcome>> grid;
    for (double depth : depths) {
        grid.emplace_back();
        for (double t : times)
            grid.back().push_back(squareDive(depth, t));
    }
    for (std::size_t i = 0; i < std::size(depths); ++i)
        for (std::size_t j = 0; j < std::size(times); ++j) {
            const Outcome& o = grid[i][j];
            for (const Outcome* less :
                 {i ? &grid[i - 1][j] : nullptr, j ? &grid[i][j - 1] : nullptr}) {
                if (!less)
                    continue;
                const std::string where =
                    std::to_string(depths[i]) + " m " + std::to_string(times[j]) + " min";
                EXPECT_GE(o.stopLevel, less->stopLevel) << where;
                EXPECT_GE(o.ascent, less->ascent) << where;
                EXPECT_GE(o.desat, less->desat) << where;
                EXPECT_GE(o.noFly, less->noFly) << where;
            }
        }
    // The grid reaches from no-stop dives to real decompression.
    EXPECT_EQ(grid[0][0].stopLevel, 0);
    EXPECT_GE(grid[4][3].stopLevel, 3);
    EXPECT_GT(grid[4][3].ascent, 30);
    EXPECT_GE(grid[0][0].noFly, 720); // the consensus minimum after any dive
    EXPECT_EQ(grid[4][3].noFly, std::max(grid[4][3].noFly, 1440));
}

TEST(CalcModel, HigherMicrobubbleLevelIsNeverLessConservative) {
    for (const auto& [depth, minutes] : {std::pair{18.0, 30.0}, {30.0, 14.0}, {36.0, 30.0}}) {
        std::vector<Calculator> calcs(6);
        std::vector<DiveDriver> runs;
        runs.reserve(6);
        for (int level = 0; level <= 5; ++level) {
            runs.emplace_back(calcs[static_cast<std::size_t>(level)], Family::B, level);
            DiveDriver& d = runs.back();
            d.begin();
            d.sample(0);
            d.travel(depth, 18);
            d.hold(depth, minutes);
        }
        for (int level = 1; level <= 5; ++level) {
            const DiveDriver& hi = runs[static_cast<std::size_t>(level)];
            const DiveDriver& lo = runs[static_cast<std::size_t>(level - 1)];
            ASSERT_EQ(hi.state.mbLevel(), level);
            EXPECT_LE(hi.levelNoStopTime(), lo.levelNoStopTime()) << depth << " L" << level;
            EXPECT_GE(hi.levelStop(), lo.levelStop()) << depth << " L" << level;
            EXPECT_GE(hi.levelAscentTime(), lo.levelAscentTime()) << depth << " L" << level;
            for (int i = 0; i < 8; ++i)
                EXPECT_LE(calcs[0].GetCompartmentFactor(i, level),
                          calcs[0].GetCompartmentFactor(i, level - 1));
            // Level 0 results are those of the main schedule.
            EXPECT_EQ(hi.stopLevel(), lo.stopLevel());
        }
        if (depth < 20) { // a real difference where the dive is still free of stops
            EXPECT_LT(runs[5].levelNoStopTime(), runs[0].levelNoStopTime());
        }
    }
}

TEST(CalcModel, SkippedLevelStopReducesTheLevel) {
    Calculator calc;
    DiveDriver d(calc, Family::B, 4);
    d.begin();
    d.sample(0);
    d.travel(30, 18);
    d.hold(30, 7); // past the L4 no-stop time, within the L0 one
    ASSERT_GT(d.levelStop(), 0);
    ASSERT_EQ(d.stopLevel(), 0);
    d.travel(0, 10); // straight up, no level stop
    EXPECT_LT(d.state.mbLevel(), 4);
    EXPECT_EQ(d.resultB.factor(0), calc.GetCompartmentFactor(0, d.state.mbLevel()));

    // The same dive with the level stops kept keeps the level.
    Calculator calc2;
    DiveDriver k(calc2, Family::B, 4);
    k.begin();
    k.sample(0);
    k.travel(30, 18);
    k.hold(30, 7);
    k.ascendWithStops();
    EXPECT_EQ(k.state.mbLevel(), 4);
}

// A state without a level takes the dive's level from the gas setup (B) or from the factors the
// program put into the result (A).
TEST(CalcModel, StartLevelFromSetupOrFactors) {
    for (Family family : {Family::A, Family::B}) {
        Calculator calc;
        DiveDriver d(calc, family, 3);
        d.state.setMbLevel(0);
        d.begin();
        d.sample(0);
        d.sample(0);
        EXPECT_EQ(d.state.mbLevel(), 3);
    }
    Calculator calc;
    DiveDriver d(calc, Family::A, 0);
    d.begin();
    d.sample(0);
    d.sample(0);
    EXPECT_EQ(d.state.mbLevel(), 0);
}

TEST(CalcModel, MissedStopIsFlagged) {
    Calculator calc;
    DiveDriver d(calc, Family::A);
    d.begin();
    d.sample(0);
    d.travel(40, 18);
    d.hold(40, 25);
    ASSERT_GE(d.stopLevel(), 2);
    EXPECT_EQ(d.resultA.missedStopFlag(), 0);
    d.travel(0, 10);
    EXPECT_EQ(d.resultA.missedStopFlag(), 1);
    d.hold(0, 2);
    EXPECT_GT(d.state.bubbleLevel(), 0);
}

TEST(CalcModel, DiveThatNeverLeavesTheSurface) {
    for (Family family : {Family::A, Family::B}) {
        Calculator calc;
        DiveDriver d(calc, family);
        d.begin();
        d.hold(0, 10);
        ASSERT_TRUE(d.end());
        EXPECT_EQ(d.desat(), 0);
        EXPECT_EQ(d.noFly(), 0);
    }
}

TEST(CalcModel, AltitudeUsesItsStopTableAndSurface) {
    Calculator calc;
    DiveDriver d(calc, Family::B, 0, 3);
    d.begin();
    d.sample(0);
    d.travel(30, 18);
    d.hold(30, 30);
    ASSERT_GT(d.stopLevel(), 0);
    d.ascendWithStops();
    d.end();
    // Saturated at sea level, the diver carries excess nitrogen to the lower surface pressure.
    const Outcome sea = squareDive(30, 30);
    EXPECT_GT(d.desat(), sea.desat);
}

// State byte 62 is the displays' nitrogen bar, as long as input byte 2 says: empty while
// desaturated, growing with the no-stop time used up, full when a stop is due.
TEST(CalcModel, NitrogenBarFillsTowardsTheFirstStop) {
    for (Family family : {Family::A, Family::B}) {
        const int segments = family == Family::B ? 10 : 6;
        Calculator calc;
        DiveDriver d(calc, family);
        d.begin();
        d.sample(0);
        d.hold(0, 2);
        EXPECT_EQ(d.state.stateByte(), 0);
        d.travel(30, 18);
        int previous = d.state.stateByte();
        EXPECT_GE(previous, 1);
        bool filled = false;
        while (d.stopLevel() == 0) {
            d.sample(30);
            EXPECT_GE(d.state.stateByte(), previous);
            EXPECT_LE(d.state.stateByte(), segments);
            filled = filled || (d.state.stateByte() == segments && d.stopLevel() == 0);
            previous = d.state.stateByte();
        }
        EXPECT_TRUE(filled); // full just before the stop
        EXPECT_EQ(d.state.stateByte(), segments);
        d.ascendWithStops();
        d.hold(0, 60);
        EXPECT_GT(d.state.stateByte(), 0); // residual nitrogen
        EXPECT_LT(d.state.stateByte(), segments);
    }
}

// Two gases, 21 % and 50 % (ppO2 limits 1.4 and 1.6 bar): gas advice and the alternate schedule.
// The advice is the index of the gas to breathe: the program adds 1 + 4 x tank and reads 5, 10, 15
// as "stay on gas 1, 2, 3" and the other sums as a switch between two gases.
TEST(CalcGas, PhaseAdviceAndAlternateSchedule) {
    Calculator calc;
    DiveDriver d(calc, Family::B);
    d.setup.setOxygenPercent(2, 50);
    d.begin();
    EXPECT_EQ(d.resultB.gasesInPlay(), 2);
    d.sample(0);
    d.travel(40, 18);
    d.hold(40, 25);
    EXPECT_EQ(d.phase, 0); // 50 % would be 2.5 bar here: stay on gas 1
    ASSERT_GE(d.stopLevel(), 2);
    const int main = d.ascentTime();
    const int alternate = d.altResult.ascentTime(d.altResult.stopLevel());
    EXPECT_LT(alternate, main);
    EXPECT_EQ(d.altResult.stopLevel(), d.stopLevel());
    d.travel(21, 10); // 3.1 bar: 50 % gives 1.55 bar
    EXPECT_EQ(d.phase, 2);
    d.setup.setCurrentGas(2);
    d.sample(21);
    EXPECT_EQ(d.state.oxygenFraction(), 50 * 655);
    EXPECT_EQ(d.phase, 2); // stay on gas 3
    // On the richest gas the alternate is the plan on the first gas: longer.
    ASSERT_GT(d.stopLevel(), 0);
    EXPECT_GT(d.altResult.ascentTime(d.altResult.stopLevel()), d.ascentTime());
    d.sample(30); // back down on 50 %: 2.0 bar; back to gas 1
    EXPECT_EQ(d.phase, 0);
    // Every gas above its limit: the leanest.
    d.setup.setOxygenPercent(0, 32);
    d.setup.setCurrentGas(0);
    d.sample(45); // 5.5 bar: 32 % gives 1.76 bar
    EXPECT_EQ(d.phase, 0);
    d.setup.setCurrentGas(2);
    d.sample(45);
    EXPECT_EQ(d.phase, 0);
}

} // namespace
