// A record started from the loads an earlier one left: the dive computer keeps the eight group
// loads across the surface interval, and the next record sees nothing else of the dives before.
// What it is told must be safe and follow those loads without a step.
//
// Every case: air, surface 1000 mbar reported by the gas setup (family B) unless a family-A case
// says otherwise, 18 m/min down, 10 m/min up with the stops the calculator asks for, 4-s steps.

#include "DiveDriver.h"
#include "calc/Calculator.h"
#include "calc/DecoModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

using calctest::DiveDriver;
using calctest::eqAir;
using Family = DiveDriver::Family;

namespace {

constexpr int kSurfaceMbar = 1000;
using Loads = std::array<std::uint32_t, 8>;

Loads loadsOf(const TCalcState& state) {
    Loads loads{};
    for (int g = 0; g < 8; ++g)
        loads[static_cast<std::size_t>(g)] = state.tissueLoad(g);
    return loads;
}

// A record of its own that starts from the loads alone, as the program hands them over.
DiveDriver recordFrom(Calculator& calc, Family family, const Loads& loads) {
    DiveDriver d(calc, family);
    for (int g = 0; g < 8; ++g)
        d.state.setTissueLoad(g, loads[static_cast<std::size_t>(g)]);
    d.surfaceMbar = family == Family::B ? kSurfaceMbar : 0;
    d.begin();
    d.sample(0);
    return d;
}

struct EndFigures {
    int desat = 0, noFly = 0;
};

// A record that stays at the surface for three steps.
EndFigures surfaceRecord(Family family, const Loads& loads) {
    Calculator calc;
    DiveDriver d = recordFrom(calc, family, loads);
    d.hold(0, 3 / 15.0);
    EXPECT_TRUE(d.end());
    return {d.desat(), d.noFly()};
}

// Rested at the surface pressure, then 18 m for 50 min with the stops asked for.
void diveEighteenFifty(DiveDriver& d) {
    d.surfaceMbar = kSurfaceMbar;
    d.begin();
    d.sample(0);
    d.travel(18, 18);
    d.hold(18, 50 - 1);
    d.ascendWithStops();
}

// The share of its tolerance at the surface that a group's most loaded compartment has used up.
double largestShare(const calc::Tensions& t, const TCalcState& state, int group) {
    const calc::Factors f = calc::levelFactors(state.mbLevel(), state.bubbleLevel(),
                                               state.u16(52) / 4096.0 / calc::kBarPerMetre);
    const calc::Group& range = calc::kGroupRanges[static_cast<std::size_t>(group)];
    double share = 0;
    for (int i = range.first; i < range.first + range.count; ++i) {
        const auto s = static_cast<std::size_t>(i);
        share = std::max(share, t[s] / calc::toleratedTension(i, kSurfaceMbar / 1000.0, f[s]));
    }
    return share;
}

// The loads the calculator leaves after 18 m / 50 min, taken every 4 s of the first 6 h at the
// surface, each start a record that stays at the surface. Within a group the leading compartment
// changes at the surface (the 498- and the 635-minute ones of group 7 about 4 h on), and the
// hand-over must not notice: each group's load moves by no more than its compartments' tensions
// move, so that every compartment of the next record starts at or above its real tension, and the
// next record's desaturation and no-fly time move by the 4 s and the rounding to whole minutes.
// The share shown, load over GetTissueLimit, is the group's largest share, never less.
TEST(CalcHandOver, LoadsFollowTheSurfaceIntervalWithoutAStep) {
    Calculator calc;
    DiveDriver d(calc, Family::B, 0, 0, eqAir(kSurfaceMbar / 1000.0));
    diveEighteenFifty(d);
    calc::Tensions tensions = calc.tensions();
    Loads loads = loadsOf(d.state);
    EndFigures figures = surfaceRecord(Family::B, loads);
    int worstDesat = 0, worstNoFly = 0;
    double worstLoad = 0, worstShare = 0;
    for (int step = 1; step <= 6 * 900; ++step) {
        d.sample(0);
        const calc::Tensions nowTensions = calc.tensions();
        const Loads now = loadsOf(d.state);
        for (int g = 0; g < 8; ++g) {
            const calc::Group& range = calc::kGroupRanges[static_cast<std::size_t>(g)];
            double most = 0, moved = 0;
            for (int i = range.first; i < range.first + range.count; ++i) {
                const auto s = static_cast<std::size_t>(i);
                most = std::max(most, nowTensions[s]);
                moved = std::max(moved, std::abs(nowTensions[s] - tensions[s]));
            }
            const auto k = static_cast<std::size_t>(g);
            const double load = now[k] / 268435456.0;
            EXPECT_GE(load, most - 1e-8) << "group " << g << " at " << step;
            const double jump = std::abs(load - loads[k] / 268435456.0) - moved;
            worstLoad = std::max(worstLoad, jump);
            EXPECT_LE(jump, 1e-8) << "group " << g << " at " << step;
            const double shown = load / (calc.GetTissueLimit(g, d.state, d.input) / 134217728.0);
            const double share = largestShare(nowTensions, d.state, g);
            worstShare = std::max(worstShare, shown / share - 1);
            EXPECT_GE(shown, share - 1e-8) << "group " << g << " at " << step;
            EXPECT_LE(shown, share * 1.0005) << "group " << g << " at " << step;
        }
        const EndFigures next = surfaceRecord(Family::B, now);
        worstDesat = std::max(worstDesat, std::abs(next.desat - figures.desat));
        worstNoFly = std::max(worstNoFly, std::abs(next.noFly - figures.noFly));
        EXPECT_LE(std::abs(next.desat - figures.desat), 2) << "at " << step;
        EXPECT_LE(std::abs(next.noFly - figures.noFly), 2) << "at " << step;
        tensions = nowTensions;
        loads = now;
        figures = next;
    }
    std::printf("largest step in 4 s: desaturation %d min, no-fly %d min, a load beyond its "
                "compartments %.2g bar, share shown above the largest %.2g\n",
                worstDesat, worstNoFly, worstLoad, worstShare);
}

// Two dives of 12 m / 40 min (no stop), the second a record of its own started 1 to 10 h after the
// first ended, from the loads it left; both families. DAN asks 18 h after repetitive dives; the
// second record cannot tell a dive's residual from weather where the loads lie within what weather
// leaves (about 0.03 bar, docs/calculator.md), so it owes DAN's 18 h where its residual is clearly
// a dive's (1 and 3 h on: 0.17 and 0.07 bar) and at least the 12 h of its own dive elsewhere; the
// longer the interval, never more; the class-only path never less than the real surface.
TEST(CalcHandOver, ASecondDiveInARecordOfItsOwnOwesWhatItsResidualShows) {
    const struct {
        double hours;
        int atLeast;
    } intervals[] = {{1, 1080}, {3, 1080}, {6, 720}, {8, 720}, {10, 720}};
    int previous[2] = {100000, 100000};
    for (const auto& interval : intervals) {
        Calculator calc;
        DiveDriver first(calc, Family::B, 0, 0, eqAir(kSurfaceMbar / 1000.0));
        first.surfaceMbar = kSurfaceMbar;
        first.begin();
        first.sample(0);
        first.travel(12, 18);
        first.hold(12, 40);
        first.travel(0, 10);
        ASSERT_EQ(first.stopLevel(), 0);
        first.hold(0, interval.hours * 60);
        int noFly[2] = {};
        for (const Family family : {Family::A, Family::B}) {
            Calculator next;
            DiveDriver d = recordFrom(next, family, loadsOf(first.state));
            d.travel(12, 18);
            d.hold(12, 40);
            d.ascendWithStops(); // an hour on, the repetitive factor asks for a stop
            ASSERT_TRUE(d.end());
            const int k = family == Family::A ? 0 : 1;
            noFly[k] = d.noFly();
            EXPECT_GE(noFly[k], interval.atLeast) << interval.hours << " h, family " << k;
            EXPECT_LE(noFly[k], previous[k]) << interval.hours << " h, family " << k;
            previous[k] = noFly[k];
        }
        std::printf("second 12 m / 40 min dive %2.0f h after the first: no-fly %4d min (class "
                    "only), %4d min (real surface)\n",
                    interval.hours, noFly[0], noFly[1]);
        EXPECT_GE(noFly[0], noFly[1]) << interval.hours;
    }
}

// 18 m / 50 min with its stops owes 24 h. A record that stays at the surface, started from the
// loads 6 or 7 h later, owes the rest of those 24 h; later the residual nears what weather leaves
// (0.036 bar 12 h on), and the record owes at least that residual's desaturation.
TEST(CalcHandOver, ASurfaceRecordAfterADecoDiveOwesWhatItsResidualShows) {
    Calculator calc;
    DiveDriver deco(calc, Family::B, 0, 0, eqAir(kSurfaceMbar / 1000.0));
    diveEighteenFifty(deco);
    const TCalcState atEnd = deco.state;
    ASSERT_TRUE(deco.end());
    ASSERT_EQ(deco.noFly(), 1440);
    deco.state = atEnd;
    double since = 0;
    for (const double hours : {6.0, 7.0, 8.0, 9.0, 10.0, 12.0, 18.0}) {
        deco.hold(0, hours * 60 - since);
        since = hours * 60;
        for (const Family family : {Family::A, Family::B}) {
            Calculator next;
            DiveDriver d = recordFrom(next, family, loadsOf(deco.state));
            d.hold(0, 3 / 15.0);
            ASSERT_TRUE(d.end());
            const double total = since + d.samples * 4 / 60.0 + d.noFly();
            std::printf("surface record %2.0f h after 18 m / 50 min (%s): desaturation %4d min, "
                        "no-fly %4d min, %.1f h after the dive\n",
                        hours, family == Family::A ? "class only" : "real surface", d.desat(),
                        d.noFly(), total / 60);
            EXPECT_GE(d.noFly(), d.desat()) << hours;
            if (hours <= 7.0) {
                EXPECT_GE(total, 1440) << "family " << (family == Family::A ? "A" : "B");
            }
        }
    }
}

} // namespace
