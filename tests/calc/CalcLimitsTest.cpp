// The calculator against published limits a diver may act on: NOAA no-decompression limits on air
// and nitrox (at the equivalent air depth), the altitude classes, the DAN/UHMS flying-after-diving
// minimums, the 1.6 bar end of the NOAA oxygen table, and the fast-ascent penalty.
//
// Every no-stop row: air (or nitrox) from saturation at the stated surface, 0.1 bar/m, water
// vapour 0.0627 bar, all sixteen ZH-L16C compartments at microbubble level 0 (GF-high by
// compartment, docs/calculator.md), 18 m/min descent, 4-s steps, 25 degC, workload 1; the no-stop
// time is the time from leaving the surface to the last step before a stop first appears.

#include "DiveDriver.h"
#include "calc/AltitudeClasses.h"
#include "calc/Calculator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using calctest::DiveDriver;
using calctest::eqAir;
using Family = DiveDriver::Family;

namespace {

constexpr int kSeaLevelMbar = 1013;

// B family with the real surface pressure in the gas setup; saturated there.
double noStopAtRealSurface(double depth, int surfaceMbar, int oxygenPercent = 21) {
    Calculator calc;
    DiveDriver d(calc, Family::B, 0, 0, eqAir(surfaceMbar / 1000.0));
    d.surfaceMbar = surfaceMbar;
    d.setup.setOxygenPercent(0, static_cast<std::uint8_t>(oxygenPercent));
    d.state.setOxygenFraction(oxygenPercent == 21 ? 0x3500 : oxygenPercent * 655);
    d.begin();
    d.sample(0);
    return d.noStopUntilStop(depth);
}

// A family: only the altitude class is known; saturated at the class's highest pressure.
double noStopInClass(double depth, int altitudeClass, double restSurface) {
    Calculator calc;
    DiveDriver d(calc, Family::A, 0, altitudeClass, eqAir(restSurface));
    d.begin();
    d.sample(0);
    return d.noStopUntilStop(depth);
}

// The class pressures against the standard atmosphere, 1013.25 hPa x (1 - 2.25577e-5 h) ^ 5.25588,
// at each class's altitude bounds: nitrogen's the pressure at the top, rounded down; oxygen's the
// pressure at the bottom with 33-40 mbar of high-pressure weather, so that neither is understated
// anywhere in the class.
TEST(AltitudeClassPressures, FollowTheStandardAtmosphereAtTheClassBounds) {
    const struct {
        int bottom, top; // metres; the open-ended class 4 is taken up to 6000 m
    } classes[] = {{0, 850}, {850, 1650}, {1650, 2650}, {2650, 4000}, {4000, 6000}, {4000, 6000}};
    auto hPa = [](double h) { return 1013.25 * std::pow(1 - 2.25577e-5 * h, 5.25588); };
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(altitude::lowest4096(k), std::floor(hPa(classes[k].top) / 1000 * 4096)) << k;
        const double weather = altitude::highest4096(k) * 1000 / 4096.0 - hPa(classes[k].bottom);
        EXPECT_GE(weather, 33) << k;
        EXPECT_LE(weather, 40) << k;
    }
}

// The NOAA no-decompression limits on air at sea level (reference/decompression.md; the 35 ft row,
// 310 min, from the same table of the NOAA Diving Manual, whose shallower rows have no limit). A
// row holds for every depth down to it: a depth is read at the next deeper row, the row's depth
// taken as the shallower of its metric figure and its feet of sea water (1 fsw = 1.01325 / 33 bar,
// 0.1 bar/m here: 40 fsw = 12.28 m, 130 fsw = 39.92 m). The reference ends at 130 ft: deeper, at
// most 5 min (our choice).
struct NoaaRow {
    double feet, metres, minutes; // metres 0: no metric figure in the reference
};
constexpr NoaaRow kNoaa[] = {{30, 9, 1e9},  {35, 0, 310},  {40, 12, 200}, {50, 15, 100},
                             {60, 18, 60},  {70, 21, 50},  {80, 24, 40},  {90, 27, 30},
                             {100, 30, 25}, {110, 33, 20}, {120, 36, 15}, {130, 40, 10}};
constexpr double kBeyondNoaa = 5;

double rowDepth(const NoaaRow& row) {
    const double fsw = row.feet * 1.01325 / 33 / 0.1;
    return row.metres > 0 ? std::min(row.metres, fsw) : fsw;
}

double noaaLimit(double depth) {
    for (const NoaaRow& row : kNoaa)
        if (depth <= rowDepth(row) + 1e-9)
            return row.minutes;
    return kBeyondNoaa;
}

// Every 0.1 m from 9 to 57 m, on both paths: never more than NOAA read at the next deeper row.
TEST(CalcLimits, NoStopTimesOnAirNeverExceedNoaa) {
    int over = 0;
    for (int decimetres = 90; decimetres <= 570; ++decimetres) {
        const double depth = decimetres / 10.0;
        const double limit = noaaLimit(depth);
        const double real = noStopAtRealSurface(depth, kSeaLevelMbar);
        const double inClass = noStopInClass(depth, 0, kSeaLevelMbar / 1000.0);
        if (decimetres % 10 == 0 || real > limit)
            std::printf("%5.1f m: %6.1f min (1013 mbar), %6.1f min (class 0), NOAA %3.0f\n", depth,
                        real, inClass, std::min(limit, 999.0));
        over += real > limit ? 1 : 0;
        EXPECT_LE(real, limit) << depth;
        EXPECT_LE(inClass, real) << depth; // the class's lowest pressure never gives more
        // A model that stops at once is no model: at least 25 % of the limit (33 m is the
        // strictest, 42 % of NOAA).
        if (limit < 1e9) {
            EXPECT_GE(inClass, 0.25 * limit) << depth;
        }
    }
    EXPECT_EQ(over, 0);
    // Too shallow for any stop: the display cap.
    Calculator calc;
    DiveDriver d(calc, Family::B);
    d.begin();
    d.sample(0);
    d.sample(5);
    EXPECT_EQ(d.noStopTime(), 199);
}

// Nitrox 32 % and 40 %, every 0.1 m from an equivalent air depth of 9 m to a ppO2 of 1.6 bar:
// never more than NOAA at the equivalent air depth, (d + 10) x fN2 / 0.79 - 10 (fN2 as the gas
// is stored: 1 - p x 655 / 65536), read as above; nitrox never gives less than air at the same
// depth (18, 21 and 24 m on EAN32: equivalent air depths 14.1, 16.7 and 19.3 m).
TEST(CalcLimits, NitroxWithinTheLimitOfItsEquivalentAirDepth) {
    for (const int percent : {32, 40}) {
        const double oxygen = percent * 655 / 65536.0;
        int over = 0;
        for (int decimetres = 90; (decimetres / 100.0 + 1) * oxygen <= 1.6; ++decimetres) {
            const double depth = decimetres / 10.0;
            const double ead = (depth + 10) * (1 - oxygen) / 0.79 - 10;
            if (ead < 9)
                continue;
            const double nitrox = noStopAtRealSurface(depth, kSeaLevelMbar, percent);
            const double limit = noaaLimit(ead);
            if (decimetres % 30 == 0 || nitrox > limit)
                std::printf("EAN%d %5.1f m (EAD %5.2f m): %6.1f min, NOAA %3.0f\n", percent, depth,
                            ead, nitrox, limit);
            over += nitrox > limit ? 1 : 0;
            EXPECT_LE(nitrox, limit) << percent << " % at " << depth << " m";
        }
        EXPECT_EQ(over, 0) << percent;
    }
    for (const double depth : {18.0, 21.0, 24.0})
        EXPECT_GE(noStopAtRealSurface(depth, kSeaLevelMbar, 32),
                  noStopAtRealSurface(depth, kSeaLevelMbar))
            << depth;
}

// From 0 to 4000 m (standard atmosphere), saturated at each altitude: the no-stop time at 18 m
// falls at every step; by altitude class it never grows either.
TEST(CalcLimits, NoStopTimeFallsWithAltitude) {
    double previous = 1e9;
    for (int h = 0; h <= 4000; h += 500) {
        const int mbar = static_cast<int>(1013.25 * std::pow(1 - 2.25577e-5 * h, 5.25588));
        const double t = noStopAtRealSurface(18, mbar);
        std::printf("%5d m (%4d mbar): %5.1f min at 18 m\n", h, mbar, t);
        EXPECT_LT(t, previous) << h;
        previous = t;
    }
    const double top[5] = {1.050, 0.950, 0.865, 0.770, 0.650};
    previous = 1e9;
    for (int k = 0; k < 5; ++k) {
        const double t = noStopInClass(18, k, top[k]);
        EXPECT_LE(t, previous) << "class " << k;
        previous = t;
    }
}

// 18 m for 50 min, then after 1 h and 3 h at the surface a dive to 18, 24 or 30 m, a record of
// its own that starts from the group loads the first left. The NOAA repetitive method, worked from
// its rule (the 120-min compartment's excess after dive 1, 1.8 bar x (1 - 2^(-50/120)), decays with
// that half-time at the surface; the residual nitrogen time is the time at the new depth that
// builds the same excess from rest) gives 60 - 34 = 26, 40 - 25 = 15 and 25 - 19.5 = 5.5 min after
// 1 h and 60 - 16 = 44, 40 - 12 = 28 and 25 - 9.5 = 15.5 min after 3 h. The model may exceed them
// by at most the amounts docs/calculator.md justifies.
TEST(CalcLimits, RepetitiveDivesStayNearTheNoaaRepetitiveMethod) {
    const struct {
        double interval, depth, method, allowed;
    } rows[] = {{60, 18, 26, 26},  {60, 24, 15, 15},  {60, 30, 5.5, 6.5},
                {180, 18, 44, 44}, {180, 24, 28, 28}, {180, 30, 15.5, 15.5}};
    for (const auto& row : rows) {
        Calculator calc;
        DiveDriver d(calc, Family::B, 0, 0, eqAir(kSeaLevelMbar / 1000.0));
        d.surfaceMbar = kSeaLevelMbar;
        d.begin();
        d.sample(0);
        d.travel(18, 18);
        d.hold(18, 50 - 1);
        d.ascendWithStops();
        d.hold(0, row.interval);
        // The second dive is a record of its own, started from the loads the first left.
        Calculator calc2;
        DiveDriver d2(calc2, Family::B);
        d2.state = d.state;
        d2.surfaceMbar = kSeaLevelMbar;
        d2.begin();
        d2.sample(0);
        const double second = d2.noStopUntilStop(row.depth);
        std::printf("after %3.0f min: %4.0f m %5.1f min (NOAA method %4.1f)\n", row.interval,
                    row.depth, second, row.method);
        EXPECT_LE(second, row.allowed) << row.interval << " " << row.depth;
        EXPECT_LT(second, noStopAtRealSurface(row.depth, kSeaLevelMbar));
    }
}

// A rested diver: the start loads are in equilibrium with yesterday's air pressure, today's surface
// is 1000 mbar. Weather moves the air pressure by tens of mbar from day to day; such loads are no
// residual nitrogen: the no-stop time at 18 m moves with them by a few minutes at most, the record
// owes no flying minimum of a repetitive dive, and nowhere does a mbar more halve the limit.
TEST(CalcLimits, ARestedDiverIsNotRepetitiveWhateverTheWeather) {
    auto restedAt = [](double restMbar) {
        Calculator calc;
        DiveDriver d(calc, Family::B, 0, 0, eqAir(restMbar / 1000.0));
        d.surfaceMbar = 1000;
        d.begin();
        d.sample(0);
        struct {
            double noStop;
            int noFly;
        } r{d.noStopUntilStop(18), 0};
        // A record that stays at the surface owes only what residual nitrogen asks.
        Calculator calc2;
        DiveDriver surface(calc2, Family::B, 0, 0, eqAir(restMbar / 1000.0));
        surface.surfaceMbar = 1000;
        surface.begin();
        surface.sample(0);
        surface.hold(0, 5);
        EXPECT_TRUE(surface.end());
        r.noFly = surface.noFly();
        return r;
    };
    const auto today = restedAt(1000);
    double previous = 1e9;
    for (const double rest :
         {960.0, 990.0, 1000.0, 1001.0, 1002.0, 1003.0, 1005.0, 1010.0, 1020.0, 1030.0, 1040.0}) {
        const auto r = restedAt(rest);
        std::printf("rested at %4.0f mbar: %5.1f min at 18 m, no-fly %4d min\n", rest, r.noStop,
                    r.noFly);
        EXPECT_NEAR(r.noStop, today.noStop, 3.0) << rest;
        EXPECT_LE(r.noStop, previous + 0.1) << rest; // more nitrogen never gives more time
        EXPECT_LT(r.noFly, 1440) << rest;            // no repetitive dive's minimum
        previous = r.noStop;
    }
}

// The same diver after a real dive (18 m for 50 min): the longer the surface interval, the longer
// the next no-stop time, with no jump between neighbouring intervals, until it meets the rested
// diver's. The conservatism follows the residual load, not a threshold.
TEST(CalcLimits, RepetitiveConservatismFollowsTheResidualLoad) {
    auto noStopFrom = [](const TCalcState& loads) {
        Calculator calc;
        DiveDriver d(calc, Family::B);
        d.state = loads;
        d.surfaceMbar = 1000;
        d.begin();
        d.sample(0);
        return d.noStopUntilStop(18);
    };
    Calculator calc;
    DiveDriver first(calc, Family::B, 0, 0, eqAir(1.0));
    first.surfaceMbar = 1000;
    const TCalcState rested = first.state;
    first.begin();
    first.sample(0);
    first.travel(18, 18);
    first.hold(18, 50 - 1);
    first.ascendWithStops();
    const double restedLimit = noStopFrom(rested);
    double previous = -1, hoursAtSurface = 0;
    for (const double hours : {1.0, 2.0, 3.0, 4.5, 6.0, 9.0, 12.0, 18.0, 24.0, 36.0, 48.0, 72.0}) {
        first.hold(0, (hours - hoursAtSurface) * 60);
        hoursAtSurface = hours;
        const double t = noStopFrom(first.state);
        std::printf("after %4.1f h: %5.1f min at 18 m (rested %5.1f)\n", hours, t, restedLimit);
        EXPECT_LE(t, restedLimit + 0.1) << hours;
        if (previous >= 0) {
            EXPECT_GE(t, previous - 0.1) << hours;
            EXPECT_LE(t - previous, std::max(6.0, 0.25 * previous)) << hours; // no jump
        }
        previous = t;
    }
    EXPECT_NEAR(previous, restedLimit, 1.0); // three days on, nothing is left
}

// A deco dive, then after 1 h a record of its own: a no-stop dive, or one that never goes under
// water. Neither may owe less than 24 h from the end of the deco dive.
TEST(CalcFaults, NoFlyTimeIsNeverShortenedByALaterRecord) {
    Calculator calc;
    DiveDriver deco(calc, Family::B);
    deco.begin();
    deco.sample(0);
    deco.travel(40, 18);
    deco.hold(40, 20);
    ASSERT_GT(deco.stopLevel(), 0);
    deco.ascendWithStops();
    TCalcState atEnd = deco.state;
    ASSERT_TRUE(deco.end());
    ASSERT_GE(deco.noFly(), 1440);
    deco.state = atEnd;
    deco.hold(0, 60); // the surface interval, as the dive computer keeps the loads
    for (const double depth : {12.0, 0.0}) {
        Calculator next;
        DiveDriver d(next, Family::B);
        d.state = deco.state;
        d.begin();
        d.sample(0);
        d.travel(depth, 18);
        d.hold(depth, 20);
        d.travel(0, 9);
        ASSERT_EQ(d.stopLevel(), 0);
        ASSERT_TRUE(d.end());
        const double since = 60 + d.samples * 4 / 60.0; // minutes since the deco dive ended
        EXPECT_GE(d.noFly(), 1440 - since) << depth;
    }
}

// Families that know only the altitude class: a deco dive at some real surface pressure of the
// class, then from a quarter of an hour to 12 h later a record of its own (a no-stop dive, or one
// that never goes under water) with the loads the first left. The record may not owe less than the
// same record with the real surface pressure known, wherever in the class the diver rests.
TEST(CalcFaults, NoFlyWithOnlyTheClassKnownIsNeverShorter) {
    const struct {
        int altitudeClass, restMbar;
    } rests[] = {{0, 1013}, {0, 960}, {0, 916}, {2, 825}, {2, 738}};
    for (const auto& rest : rests) {
        Calculator calc;
        DiveDriver deco(calc, Family::B, 0, rest.altitudeClass, eqAir(rest.restMbar / 1000.0));
        deco.surfaceMbar = rest.restMbar;
        deco.begin();
        deco.sample(0);
        deco.travel(40, 18);
        deco.hold(40, 20);
        ASSERT_GT(deco.stopLevel(), 0);
        deco.ascendWithStops();
        double interval = 0;
        for (const double hours : {0.25, 2.0, 6.0, 12.0}) {
            deco.hold(0, hours * 60 - interval);
            interval = hours * 60;
            for (const double depth : {12.0, 0.0}) {
                int noFly[2] = {};
                for (const Family family : {Family::A, Family::B}) {
                    Calculator next;
                    DiveDriver d(next, family, 0, rest.altitudeClass);
                    d.state = deco.state;
                    d.surfaceMbar = family == Family::B ? rest.restMbar : 0;
                    d.begin();
                    d.sample(0);
                    d.travel(depth, 18);
                    d.hold(depth, 20);
                    d.travel(0, 9);
                    ASSERT_TRUE(d.end());
                    noFly[family == Family::A ? 0 : 1] = d.noFly();
                }
                EXPECT_GE(noFly[0], noFly[1])
                    << rest.restMbar << " mbar, " << hours << " h, " << depth << " m";
            }
        }
    }
}

// Only the class known, loads at rest below the class's lowest pressure (a class-0 computer at a
// site reading 900 mbar): judged at the rest the loads show, never more liberally than with the
// real surface pressure known: no longer no-stop time at 18 m, no shorter desaturation or no-fly
// time after 12 m / 15 min. Loads below the lowest pressure any class has (472 mbar) are judged
// there.
TEST(CalcFaults, ClassOnlyRestBelowTheClassIsJudgedWhereTheLoadsShow) {
    struct Figures {
        double noStop;
        int desat, noFly;
    };
    auto figures = [](Family family, int altitudeClass, int restMbar) {
        Figures r{};
        {
            Calculator calc;
            DiveDriver d(calc, family, 0, altitudeClass, eqAir(restMbar / 1000.0));
            d.surfaceMbar = family == Family::B ? restMbar : 0;
            d.begin();
            d.sample(0);
            r.noStop = d.noStopUntilStop(18);
        }
        Calculator calc;
        DiveDriver d(calc, family, 0, altitudeClass, eqAir(restMbar / 1000.0));
        d.surfaceMbar = family == Family::B ? restMbar : 0;
        d.begin();
        d.sample(0);
        d.travel(12, 18);
        d.hold(12, 15);
        d.travel(0, 10);
        EXPECT_TRUE(d.end());
        r.desat = d.desat();
        r.noFly = d.noFly();
        return r;
    };
    const struct {
        int altitudeClass, restMbar;
    } rests[] = {{0, 914}, {0, 900}, {0, 880}, {0, 850}, {1, 800}, {3, 560}};
    for (const auto& rest : rests) {
        const Figures classOnly = figures(Family::A, rest.altitudeClass, rest.restMbar);
        const Figures real = figures(Family::B, rest.altitudeClass, rest.restMbar);
        std::printf("class %d, rested at %d mbar: no-stop at 18 m %.1f / %.1f min, desaturation %d "
                    "/ %d min, no-fly %d / %d min (class only / real surface)\n",
                    rest.altitudeClass, rest.restMbar, classOnly.noStop, real.noStop,
                    classOnly.desat, real.desat, classOnly.noFly, real.noFly);
        EXPECT_LE(classOnly.noStop, real.noStop) << rest.restMbar;
        EXPECT_GE(classOnly.desat, real.desat) << rest.restMbar;
        EXPECT_GE(classOnly.noFly, real.noFly) << rest.restMbar;
    }
    auto limitAt = [](double restBar) {
        Calculator calc;
        DiveDriver d(calc, Family::A, 0, 0, eqAir(restBar));
        d.begin();
        d.sample(0);
        d.sample(0);
        return calc.GetTissueLimit(7, d.state, d.input);
    };
    EXPECT_EQ(limitAt(0.40), limitAt(1932 / 4096.0));
    EXPECT_LT(limitAt(1932 / 4096.0), limitAt(0.60));
}

// A gas without a ppO2 limit (-1 or 0) counts as limited to 1.6 bar: no advice to breathe 50 % at
// 30 m (2 bar), and the alternate plan switches to it where a 1.6 bar limit would allow, no deeper.
TEST(CalcFaults, GasWithoutLimitIsHeldToOnePointSixBar) {
    auto run = [](int limit, int& phase) {
        Calculator calc;
        DiveDriver d(calc, Family::B);
        d.setup.setOxygenPercent(1, 50);
        d.setup.setPpO2Limit(1, static_cast<std::int16_t>(limit));
        d.begin();
        d.sample(0);
        d.travel(30, 18);
        d.hold(30, 20);
        phase = d.phase;
        return d.altResult.ascentTime(d.altResult.stopLevel());
    };
    int phase = 0;
    const int limited = run(1600, phase);
    EXPECT_EQ(phase, 0);
    for (const int unset : {-1, 0}) {
        EXPECT_EQ(run(unset, phase), limited) << unset;
        EXPECT_EQ(phase, 0) << unset;
    }
}

// The penalty of an ascent from 20 m grows with its rate: never less at a higher rate, and an
// ascent at 60 m/min gives more than one at 13 m/min.
TEST(CalcFaults, FastAscentPenaltyGrowsWithTheRate) {
    std::vector<int> levels;
    for (const double rate : {13.0, 18.0, 30.0, 60.0}) {
        Calculator calc;
        DiveDriver d(calc, Family::B);
        d.begin();
        d.sample(0);
        d.travel(20, 18);
        d.hold(20, 10);
        ASSERT_EQ(d.stopLevel(), 0);
        d.travel(0, rate);
        levels.push_back(d.state.bubbleLevel());
    }
    for (std::size_t i = 1; i < levels.size(); ++i)
        EXPECT_GE(levels[i], levels[i - 1]) << i;
    EXPECT_GT(levels.back(), levels.front());
}

} // namespace
