// Weather and the rest the start loads show. Air pressure moves by a few mbar an hour with the
// weather: the fast compartments follow within the hour, the slow ones lag by a day, so a rested
// diver's loads differ between compartments by a few mbar; a dive leaves far more. What the diver
// is told must follow the loads smoothly: no threshold that a weather change crosses, and a diver
// rested at any surface pressure owes the same no-fly time as one rested at 1.000 bar.
//
// A case is a record's start loads (eight groups, each the load of the group's first compartment,
// the one an eight-compartment computer runs there, or the loads the calculator itself left) and,
// for the families that report it, the surface pressure. Its figures: the no-stop time at 18 m
// (from leaving the surface to the last step before a stop first appears) and the desaturation and
// no-fly times after a 12 m / 15 min no-stop dive (18 m/min down, 10 m/min up).

#include "DiveDriver.h"
#include "calc/Calculator.h"
#include "calc/DecoModel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using calctest::DiveDriver;
using calctest::eqAir;
using Family = DiveDriver::Family;

namespace {

constexpr double kMbar = 0.001; // bar
using Loads = std::array<double, 8>;

Loads restedAt(double surface) {
    Loads loads;
    loads.fill(eqAir(surface));
    return loads;
}

// Rested at `from` for days; then the barometer moves steadily to `to` over `changeHours` and
// stays there for `sinceHours` until the record starts.
Loads barometer(double from, double to, double changeHours, double sinceHours = 0) {
    calc::Tensions t;
    t.fill(eqAir(from));
    calc::schreiner(t, from, to, calc::kAirInert, changeHours * 60);
    calc::haldane(t, to, calc::kAirInert, sinceHours * 60);
    Loads loads;
    for (std::size_t g = 0; g < loads.size(); ++g)
        loads[g] = t[static_cast<std::size_t>(calc::kGroupRanges[g].first)];
    return loads;
}

// The loads the calculator leaves `hours` after 18 m for 50 min (its stops kept), rested at
// 1000 mbar before.
Loads afterDive(double hours) {
    static std::map<double, Loads> made;
    if (const auto it = made.find(hours); it != made.end())
        return it->second;
    Calculator calc;
    DiveDriver d(calc, Family::B, 0, 0, eqAir(1.0));
    d.surfaceMbar = 1000;
    d.begin();
    d.sample(0);
    d.travel(18, 18);
    d.hold(18, 50 - 1);
    d.ascendWithStops();
    d.hold(0, hours * 60);
    Loads loads;
    for (int g = 0; g < 8; ++g)
        loads[static_cast<std::size_t>(g)] = d.load(g);
    return made[hours] = loads;
}

Loads withGroup(Loads loads, int group, double by) {
    loads[static_cast<std::size_t>(group)] += by;
    return loads;
}

Loads slowestAbove(double surface, double mbar) {
    return withGroup(restedAt(surface), 7, eqAir(surface + mbar * kMbar) - eqAir(surface));
}

struct Figures {
    double noStop = 0;    // minutes at 18 m
    int desat = 0;        // after 12 m / 15 min
    int noFly = 0;        // after 12 m / 15 min
    int surfaceNoFly = 0; // after a record that stays at the surface for 5 min
    int surfaceDesat = 0; // the same record's desaturation
};

DiveDriver startFrom(Calculator& calc, Family family, const Loads& loads, int surfaceMbar) {
    DiveDriver d(calc, family);
    for (int g = 0; g < 8; ++g)
        d.state.setTissueLoad(g, static_cast<std::uint32_t>(std::lround(
                                     loads[static_cast<std::size_t>(g)] * 268435456.0)));
    d.surfaceMbar = family == Family::B ? surfaceMbar : 0;
    d.begin();
    d.sample(0);
    return d;
}

Figures figuresOf(Family family, const Loads& loads, int surfaceMbar) {
    Figures f;
    {
        Calculator calc;
        DiveDriver d = startFrom(calc, family, loads, surfaceMbar);
        f.noStop = d.noStopUntilStop(18);
    }
    Calculator calc;
    DiveDriver d = startFrom(calc, family, loads, surfaceMbar);
    d.travel(12, 18);
    d.hold(12, 15);
    d.travel(0, 10);
    EXPECT_EQ(d.stopLevel(), 0);
    EXPECT_TRUE(d.end());
    f.desat = d.desat();
    f.noFly = d.noFly();
    Calculator calc2;
    DiveDriver surface = startFrom(calc2, family, loads, surfaceMbar);
    surface.hold(0, 5);
    EXPECT_TRUE(surface.end());
    f.surfaceNoFly = surface.noFly();
    f.surfaceDesat = surface.desat();
    return f;
}

const char* nameOf(Family family) {
    return family == Family::A ? "class only" : "real surface";
}

struct Case {
    std::string name;
    Family family;
    Loads loads;
    int surfaceMbar = 1000; // what the gas setup reports (B); the class-only families read none
    // > 0: weather only; the figures are those of a diver rested at this surface pressure (bar),
    // within the bounds below for each mbar the loads lie from that rest.
    double weatherAt = 0;
    // The loads show a rest and nothing a dive left: the no-fly time after the dive is that of a
    // diver rested at 1.000 bar, and a record that stays at the surface owes no more than its
    // desaturation.
    bool owesRestedNoFly = false;
};

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const Family f : {Family::A, Family::B}) {
        // Rested at pressures across class 0, and just above its highest (1050 mbar).
        for (const int mbar : {916, 960, 1000, 1013, 1050, 1052, 1054})
            all.push_back({"rested at " + std::to_string(mbar) + " mbar", f, restedAt(mbar * kMbar),
                           mbar, mbar * kMbar, true});
        // Seven groups at rest at 1.000 bar, the slowest a little above: lagging weather.
        // Up to 35 mbar of air, 28 mbar of nitrogen: more than a barometer falling 2 mbar an hour
        // for days leaves (24 mbar).
        for (const int mbar : {1, 2, 3, 5, 10, 35})
            all.push_back({"slowest group " + std::to_string(mbar) + " mbar above 1000 mbar", f,
                           slowestAbove(1.0, mbar), 1000, 1.0, true});
        // A falling and a rising barometer before a rested diver's first dive.
        for (const double hours : {1.0, 3.0, 6.0})
            for (const int by : {-5, 5, -20, 20})
                all.push_back({"barometer " + std::to_string(by) + " mbar in the last " +
                                   std::to_string(static_cast<int>(hours)) + " h",
                               f, barometer(1.0 - by * kMbar, 1.0, hours), 1000, 1.0, true});
        all.push_back({"barometer -5 mbar from 6 to 3 h before", f, barometer(1.005, 1.0, 3.0, 3.0),
                       1000, 1.0, true});
        // Where the surface is read: yesterday's rest at sea level (1013 mbar) at a site reading
        // 960 and 961 mbar, and rests at 1052 and 1054 mbar at a surface of 1000 mbar.
        if (f == Family::B) {
            for (const int site : {960, 961})
                all.push_back({"rested at 1013 mbar, site at " + std::to_string(site) + " mbar", f,
                               restedAt(1.013), site, 0, true});
            for (const int mbar : {1052, 1054})
                all.push_back({"rested at " + std::to_string(mbar) + " mbar, surface 1000 mbar", f,
                               restedAt(mbar * kMbar), 1000, 0, true});
        }
        // A day or more after 18 m / 50 min: the slow groups still hold what the dive left.
        for (const double hours : {6.0, 24.0, 36.0, 48.0, 54.0, 60.0, 72.0})
            all.push_back({std::to_string(static_cast<int>(hours)) + " h after 18 m / 50 min", f,
                           afterDive(hours), 1000});
    }
    return all;
}

// Bounds, from the model, on what 1 mbar moves: a group's load by 0.001 bar, or the surface
// pressure by 1 mbar (the reading; for the class-only families every load by its equilibrium
// share). The rest the loads show lies below the least load by half their spread, so 1 mbar of a
// load moves it, and with it every compartment's excess over it, by at most 1.5 mbar.
// - No-stop time at 18 m: compartments of 27 to 77 min decide it, with Pi - P0 = 1.4 bar of
//   uptake and Pi - M = 0.44 bar of room at their tolerance M. 1 mbar of load moves their time by
//   h / ln 2 x 0.001 / 1.4 = 0.08 min; 1.5 mbar of the rest moves M by 1.5 x (1 - f + f / b) =
//   1.8 mbar and their time by 111 x 0.0018 / 0.44 = 0.45 min; 1.5 mbar of residual moves the
//   repetitive factor by 0.32 x 1.5 / 200 and M by as much again. With the 4-s steps of the
//   measure 1 min holds it.
// - Desaturation, the time until every compartment is within 0.02 bar of the rest: steepest for
//   the 635-min compartment right at that margin, 635 / ln 2 x ln(1 + 1.5 / 20) = 66.3 min, and 1
//   for whole minutes on either side.
// - No-fly: the larger of the time to a 0.75 bar cabin (each compartment has at least 0.14 bar of
//   room there: at most 635 / ln 2 x 0.0015 / 0.14 = 10 min) and the minimum by the dives made,
//   which a record that begins with residual nitrogen moves toward 24 h by the residual's share
//   of a dive's (1440 min over 30 mbar: 48 min for 1 mbar of residual, which 1 mbar of a load or
//   of the surface moves by at most 1 mbar) and raises to that residual's desaturation time: the
//   desaturation's bound.
constexpr double kNoStopBound = 1.0;
constexpr int kDesatBound = 68;
constexpr int kNoFlyBound = kDesatBound;

// How far, in mbar summed over the groups, the loads lie from those of a diver rested at a surface
// pressure: weather moves the figures by no more than the bounds above for each of them.
double mbarFromRest(const Loads& loads, double surface) {
    double sum = 0;
    for (const double load : loads)
        sum += std::abs(load - eqAir(surface)) / kMbar;
    return sum;
}

// Each case, and each case with one group or the surface 1 mbar up and down.
TEST(CalcWeather, FiguresFollowTheLoadsWithoutAStep) {
    std::map<int, Figures> restedAtOneBar;
    for (const Family f : {Family::A, Family::B})
        restedAtOneBar[static_cast<int>(f)] = figuresOf(f, restedAt(1.0), 1000);
    // CALC_WEATHER_VERBOSE=1 prints what each change moves.
    const bool verbose = std::getenv("CALC_WEATHER_VERBOSE") != nullptr;
    for (const Case& c : cases()) {
        SCOPED_TRACE(std::string(nameOf(c.family)) + ", " + c.name);
        const Figures base = figuresOf(c.family, c.loads, c.surfaceMbar);
        std::printf("%-12s %-48s no-stop %5.1f desat %5d no-fly %5d, %5d\n", nameOf(c.family),
                    c.name.c_str(), base.noStop, base.desat, base.noFly, base.surfaceNoFly);
        if (c.owesRestedNoFly) {
            EXPECT_EQ(base.noFly, restedAtOneBar[static_cast<int>(c.family)].noFly);
            // The minimum is taken at the record's start, 5 min before the desaturation.
            EXPECT_LE(base.surfaceNoFly, base.surfaceDesat + 5);
        }
        if (c.weatherAt > 0) {
            const Figures rested = figuresOf(c.family, restedAt(c.weatherAt), c.surfaceMbar);
            const double mbar = mbarFromRest(c.loads, c.weatherAt);
            EXPECT_NEAR(base.noStop, rested.noStop, mbar * kNoStopBound);
            EXPECT_NEAR(base.desat, rested.desat, mbar * kDesatBound);
            EXPECT_NEAR(base.surfaceNoFly, rested.surfaceNoFly, mbar * kNoFlyBound);
        }
        struct Change {
            std::string what;
            Loads loads;
            int surfaceMbar;
        };
        std::vector<Change> changes;
        for (const int sign : {-1, 1}) {
            for (int g = 0; g < 8; ++g)
                changes.push_back({"group " + std::to_string(g) + " " + std::to_string(sign),
                                   withGroup(c.loads, g, sign * kMbar), c.surfaceMbar});
            Loads shifted = c.loads;
            if (c.family == Family::A)
                for (double& load : shifted)
                    load += sign * (eqAir(1.0 + kMbar) - eqAir(1.0));
            changes.push_back({"surface " + std::to_string(sign), shifted,
                               c.surfaceMbar + (c.family == Family::B ? sign : 0)});
        }
        for (const Change& change : changes) {
            const Figures moved = figuresOf(c.family, change.loads, change.surfaceMbar);
            if (verbose)
                std::printf("    %-10s %+5.2f %+4d %+4d %+4d\n", change.what.c_str(),
                            moved.noStop - base.noStop, moved.desat - base.desat,
                            moved.noFly - base.noFly, moved.surfaceNoFly - base.surfaceNoFly);
            EXPECT_NEAR(moved.noStop, base.noStop, kNoStopBound) << change.what;
            EXPECT_NEAR(moved.desat, base.desat, kDesatBound) << change.what;
            EXPECT_NEAR(moved.noFly, base.noFly, kNoFlyBound) << change.what;
            EXPECT_NEAR(moved.surfaceNoFly, base.surfaceNoFly, kNoFlyBound) << change.what;
        }
    }
}

} // namespace
