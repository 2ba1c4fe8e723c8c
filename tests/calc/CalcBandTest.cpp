// A diver at rest at sea level, through libCalculate.so loaded by ProgID and driven in the
// replay's call order: the figures must lie between the most liberal published table and a
// common conservative dive computer, on both paths the program takes: the gas setup reporting the
// real surface pressure (families 0-2, 19, 24, 28) and only the altitude class known (families
// 16, 18, 20).
//
// Start state of every case: all eight tissue loads at the equilibrium on air at 1.013 bar,
// (1.013 - 0.0627) x 0xCB00 / 65536 = 0.7536 bar; workload level 1, MB level 0, bubble and cold
// levels 0, air (oxygen 0x3500), altitude class 0, water 25 degC, CNS 0. The real-surface path
// reports 1013 mbar in every sample's gas setup. Depths at 0.1 bar/m, 18 m/min descent, 4-s steps.

#include "DiveDriver.h"
#include "platform/com/ServerRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

using calctest::DiveDriver;
using calctest::eqAir;
using Family = DiveDriver::Family;

namespace {

constexpr int kSeaLevelMbar = 1013;

std::unique_ptr<ICalc> createCalc() {
    const char* bin = std::getenv("FL_BIN_DIR");
    const platform::com::ServerRegistry registry(QString::fromLocal8Bit(bin ? bin : "."));
    QString error;
    auto calc = registry.create<ICalc>(QStringLiteral("Calculate.Calc"), &error);
    EXPECT_TRUE(calc) << error.toStdString();
    return calc;
}

enum class Path { RealSurface, ClassOnly };

const char* nameOf(Path path) {
    return path == Path::RealSurface ? "real surface" : "class only";
}

// One dive from the start state above, on one path.
struct SeaLevelDive {
    std::unique_ptr<ICalc> calc = createCalc();
    DiveDriver d;

    explicit SeaLevelDive(Path path)
        : d(*calc, path == Path::RealSurface ? Family::B : Family::A, 0, 0,
            eqAir(kSeaLevelMbar / 1000.0)) {
        if (path == Path::RealSurface)
            d.surfaceMbar = kSeaLevelMbar;
        EXPECT_TRUE(d.begin());
        d.sample(0);
    }
};

constexpr Path kPaths[] = {Path::RealSurface, Path::ClassOnly};

// Minutes from leaving the surface to the last step before a stop first appears. The band: never
// more than the most liberal table (NOAA, whose 10 m figure is read at its 12 m row), never less
// than a common conservative computer.
TEST(CalcBand, NoStopTimesOfADiverRestingAtSeaLevel) {
    const struct {
        double depth, low, high;
    } rows[] = {{10, 150, 219}, {18, 33, 56}, {30, 9, 20}, {40, 5, 9}};
    for (const Path path : kPaths)
        for (const auto& row : rows) {
            SeaLevelDive dive(path);
            const double minutes = dive.d.noStopUntilStop(row.depth);
            std::printf("%-12s no-stop at %2.0f m: %5.1f min (band %3.0f-%3.0f)\n", nameOf(path),
                        row.depth, minutes, row.low, row.high);
            EXPECT_GE(minutes, row.low) << nameOf(path) << " " << row.depth << " m";
            EXPECT_LE(minutes, row.high) << nameOf(path) << " " << row.depth << " m";
        }
}

// 18 m for 70 min from leaving the surface, well past the no-stop time: the ascent time the
// display shows at the end of the bottom, and the time the ascent at 10 m/min with the stops it
// asks for takes, each at most 18 min; the dive needed a stop, so no-fly is 24 h, no more. (15 min
// until the no-stop time was held to NOAA just below 12 m: the 27-minute compartment's GF-high of
// 0.72 there, from 0.86, which no shallower fix can spare a deeper dive, lengthens the 3 m stop
// from 13 to about 15 min and adds a minute at 6 m; the published limit comes before this bound.)
TEST(CalcBand, DecompressionDiveOfADiverRestingAtSeaLevel) {
    for (const Path path : kPaths) {
        SeaLevelDive dive(path);
        DiveDriver& d = dive.d;
        d.travel(18, 18);
        d.hold(18, 70 - 1);
        ASSERT_GT(d.stopLevel(), 0) << nameOf(path);
        const int shown = d.ascentTime();
        const int before = d.samples;
        d.ascendWithStops();
        const double taken = (d.samples - before) / 15.0;
        ASSERT_TRUE(d.end());
        std::printf("%-12s 18 m / 70 min: ascent shown %d min, taken %.1f min, no-fly %d min\n",
                    nameOf(path), shown, taken, d.noFly());
        EXPECT_LE(shown, 18) << nameOf(path);
        EXPECT_LE(taken, 18) << nameOf(path);
        EXPECT_EQ(d.noFly(), 24 * 60) << nameOf(path);
    }
}

// 2 m for 10 min: a single no-stop dive. Desaturation at most 2 h, no-fly the 12 h DAN gives.
TEST(CalcBand, ShallowShortDiveOfADiverRestingAtSeaLevel) {
    for (const Path path : kPaths) {
        SeaLevelDive dive(path);
        DiveDriver& d = dive.d;
        d.travel(2, 18);
        d.hold(2, 10);
        d.travel(0, 10);
        ASSERT_TRUE(d.end());
        std::printf("%-12s 2 m / 10 min: desaturation %d min, no-fly %d min\n", nameOf(path),
                    d.desat(), d.noFly());
        EXPECT_LE(d.desat(), 120) << nameOf(path);
        EXPECT_EQ(d.noFly(), 12 * 60) << nameOf(path);
    }
}

// Two dives of 12 m / 20 min in one record, 30 min apart at the surface: no stop, so the DAN
// minimum for several dives, 18 h.
TEST(CalcBand, TwoDivesInOneRecordOweEighteenHours) {
    for (const Path path : kPaths) {
        SeaLevelDive dive(path);
        DiveDriver& d = dive.d;
        for (int n = 0; n < 2; ++n) {
            d.travel(12, 18);
            d.hold(12, 20);
            d.travel(0, 10);
            d.hold(0, 30);
        }
        ASSERT_TRUE(d.end());
        EXPECT_EQ(d.noFly(), 18 * 60) << nameOf(path);
    }
}

// Rested at altitudes across class 0 and into class 1 (standard atmosphere), loads in equilibrium
// there: the no-stop time at 12 and 18 m never grows with altitude, on either path, also within
// a class.
TEST(CalcBand, NoStopTimeNeverGrowsWithAltitudeWithinAClass) {
    const struct {
        int metres, altitudeClass;
    } rests[] = {{0, 0}, {200, 0}, {400, 0}, {600, 0}, {800, 0}, {850, 0}, {900, 1}, {1200, 1}};
    for (const Path path : kPaths)
        for (const double depth : {12.0, 18.0}) {
            double previous = 1e9;
            for (const auto& rest : rests) {
                const int mbar = static_cast<int>(
                    std::lround(1013.25 * std::pow(1 - 2.25577e-5 * rest.metres, 5.25588)));
                auto calc = createCalc();
                DiveDriver d(*calc, path == Path::RealSurface ? Family::B : Family::A, 0,
                             rest.altitudeClass, eqAir(mbar / 1000.0));
                if (path == Path::RealSurface)
                    d.surfaceMbar = mbar;
                ASSERT_TRUE(d.begin());
                d.sample(0);
                const double minutes = d.noStopUntilStop(depth);
                EXPECT_LE(minutes, previous)
                    << nameOf(path) << " " << depth << " m, " << rest.metres << " m altitude";
                previous = minutes;
            }
        }
}

// Only the class known: loads that lie apart are judged against a rest below the least of them,
// never more liberally than loads at rest at the highest load they hold; loads at rest above the
// class's highest pressure are held to it.
TEST(CalcBand, ClassOnlyRestComesFromTheLoads) {
    auto noStop = [](double fastLoad, double slowLoad) {
        auto calc = createCalc();
        DiveDriver d(*calc, Family::A, 0, 0, slowLoad);
        d.state.setTissueLoad(0, static_cast<std::uint32_t>(std::lround(fastLoad * 268435456.0)));
        EXPECT_TRUE(d.begin());
        d.sample(0);
        return d.noStopUntilStop(18);
    };
    const double sea = eqAir(1.013);
    const double atRest = noStop(sea, sea);
    // The 4-minute compartment a little below the others: judged below its equilibrium.
    const double noRest = noStop(sea - 0.01, sea);
    EXPECT_LT(noRest, atRest);
    // Equal loads from 1.2 bar, more than class 0 allows: judged at its highest, 1.05 bar.
    EXPECT_LE(noStop(eqAir(1.2), eqAir(1.2)), noStop(eqAir(1.05), eqAir(1.05)));
}

} // namespace
