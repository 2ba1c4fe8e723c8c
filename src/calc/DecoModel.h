#pragma once
// The decompression model: the sixteen nitrogen compartments of Buhlmann's ZH-L16C set, loaded by
// the Haldane (constant pressure) and Schreiner (linear pressure change) equations, with tolerated
// tensions scaled by per-compartment conservatism factors (a gradient factor times the
// microbubble-level and bubble-level factors). The records and panels show eight groups of two
// neighbouring compartments. Pressures are absolute, in bar; times in minutes. Plain values, no
// shared state; nothing is thrown.

#include <array>
#include <cstdint>

namespace calc {

inline constexpr int kCompartments = 16;
inline constexpr int kGroups = 8; // what the records hold
inline constexpr int kMaxStopLevel = 10;
inline constexpr int kMaxMbLevel = 5;
inline constexpr double kWaterVapour = 0.0627;   // bar, alveolar water vapour at 37 degC
inline constexpr double kBarPerMetre = 0.1;      // the program's depth convention
inline constexpr double kAscentRate = 1.0;       // bar per minute (10 m/min)
inline constexpr double kStepMinutes = 4.0 / 60; // one sample
inline constexpr double kAirInert = 0xCB00 / 65536.0;

struct Compartment {
    int zhl16Number; // 1-16 in Buhlmann's table
    double halfTime; // minutes
    double a;        // bar
    double b;
};

// Compartment 1 is the 4-minute tissue (not the 5-minute "1b"); b of 4 and 5 as Buhlmann printed
// them (0.7825, 0.8126), not as derived from the half-time.
inline constexpr std::array<Compartment, kCompartments> kZhl16c{{
    {1, 4.0, 1.2599, 0.5050},
    {2, 8.0, 1.0000, 0.6514},
    {3, 12.5, 0.8618, 0.7222},
    {4, 18.5, 0.7562, 0.7825},
    {5, 27.0, 0.6200, 0.8126},
    {6, 38.3, 0.5043, 0.8434},
    {7, 54.3, 0.4410, 0.8693},
    {8, 77.0, 0.4000, 0.8910},
    {9, 109.0, 0.3750, 0.9092},
    {10, 146.0, 0.3500, 0.9222},
    {11, 187.0, 0.3295, 0.9319},
    {12, 239.0, 0.3065, 0.9403},
    {13, 305.0, 0.2835, 0.9477},
    {14, 390.0, 0.2610, 0.9544},
    {15, 498.0, 0.2480, 0.9602},
    {16, 635.0, 0.2327, 0.9653},
}};

// The eight groups the records show, as ranges of compartments: 1, 2, 3-4, 5-6, 7-8, 9-11,
// 12-14, 15-16 (the first of each is the compartment an eight-tissue model runs at that place).
struct Group {
    int first, count; // compartment indexes (0-based)
};
inline constexpr std::array<Group, kGroups> kGroupRanges{
    {{0, 1}, {1, 1}, {2, 2}, {4, 2}, {6, 2}, {8, 3}, {11, 3}, {14, 2}}};
int groupOf(int compartment);

// Baker's gradient factors at microbubble level 0, in 1/1000 of Buhlmann's supersaturation.
// GF-high, by compartment, decides surfacing and with it the no-stop time: the slow compartments
// (77 min and slower) decide long shallow dives and repeats, where the NOAA limits are strict; the
// medium ones (27-54 min) decide the last stop of a moderate decompression dive
// (docs/calculator.md).
inline constexpr std::array<int, kCompartments> kGfHigh{
    {790, 790, 790, 790, 860, 860, 850, 760, 760, 760, 760, 760, 760, 760, 760, 760}};
// GF-low, as a share of GF-high, holds only where the first stop lies; between it and the surface
// the factor moves linearly with the pressure.
inline constexpr double kGfLowShare = 0.9;
// GF-high graded by the dive's deepest depth: from `from` metres down to `to` the compartment's
// GF-high falls linearly from its kGfHigh to `factor`, and stays there deeper, so that a deeper
// dive never gets a larger factor. With them no square dive from rest at sea level runs past
// NOAA's no-stop limit read at the next deeper row, at any depth (docs/calculator.md):
// - 27 min: just below 12 m (40 ft) NOAA allows 100 min, where the 38-minute compartment gives
//   126.7 min; 0.72 brings 12 m to 98 min (0.73: 102.5) and keeps 15 m within 60 (52 min).
// - 4 min: its large M-value alone allows 6 min at 40 m, past 130 fsw (39.9 m here) where
//   NOAA's table ends and at most 5 min hold; 0.57 gives 5.0 min at 40 m (0.58: 5.07 min).
struct DepthGrade {
    int compartment; // index
    double from, to; // metres of deepest depth
    int factor;      // GF-high (1/1000) from `to` on
};
inline constexpr std::array<DepthGrade, 2> kDepthGrades{
    {{4, 10.0, 12.0, 720}, {0, 30.0, 39.9, 570}}};

using Tensions = std::array<double, kCompartments>;
using Factors = std::array<double, kCompartments>; // fraction of the tolerated supersaturation

// Conservatism factor of group g (0-7) at microbubble level (0-5) in 1/1000 of Buhlmann's
// supersaturation: GF-high of the group's slowest compartment with the level's reduction, before
// any grading by depth (kDepthGrades); 0 outside 0-7.
int compartmentFactor(int group, int level);
// GF-high of every compartment at the level and bubble level, after a dive whose deepest point
// lay deepestMetres below the surface.
Factors levelFactors(int level, int bubbleLevel, double deepestMetres = 0);

// Surface pressure of altitude class 0-5 in 1/4096 bar (classes outside are clamped).
int surfacePressure4096(int altitudeClass);
// Stop depth of a stop level in metres: 3 m steps at sea level, 2, 4, 6, 9, 12 ... m at altitude.
// Levels above 255 read as 255.
int stopDepthMetres(int level, bool atAltitude);

double inspiredInert(double ambient, double inertFraction);

// Half-times under the adaptation levels: workload speeds up uptake, cold slows down release.
struct Adaptation {
    int workload = 1;        // 0-7; 0 and 1 are neutral
    int temperatureLoad = 0; // 0-15
    double onGassingScale() const;
    double offGassingScale() const;
};

// Constant pressure for `minutes` (Haldane).
void haldane(Tensions& p, double ambient, double inertFraction, double minutes,
             const Adaptation& adapt = {});
// Linear change from ambient0 to ambient1 over `minutes` (Schreiner).
void schreiner(Tensions& p, double ambient0, double ambient1, double inertFraction, double minutes,
               const Adaptation& adapt = {});

// Tolerated tension of compartment i at ambient pressure with factor f (1 = plain ZH-L16C).
double toleratedTension(int i, double ambient, double f);
// Lowest ambient pressure compartment i tolerates; the maximum over all is the ceiling.
double ceilingPressure(int i, double tension, double f);
double ceilingPressure(const Tensions& p, const Factors& f);

// Minutes at `ambient` until a direct ascent to `surface` is no longer tolerated at GF-high (f),
// capped at cap; 0 when it is not tolerated now.
int noStopMinutes(const Tensions& p, double ambient, double surface, double inertFraction,
                  const Factors& f, const Adaptation& adapt, int cap);

// A breathable gas for the ascent plan.
struct PlanGas {
    double oxygen = 0;     // fraction
    double maxAmbient = 0; // bar; highest ambient pressure at which it may be breathed
};

struct Schedule {
    int stopLevel = 0;       // deepest stop level needed now (0: none), at most 10
    int stopMinutes = 0;     // time at that stop
    double totalMinutes = 0; // ascent from here to the surface
    std::array<int, kMaxStopLevel + 1> ascentByLevel{}; // travel + stops at levels up to k
    bool missed = false;                                // the diver is above the ceiling
};

struct PlanInput {
    double ambient = 1;
    double surface = 1;
    bool atAltitude = false;
    double inertFraction = kAirInert; // gas breathed now
    // Richer gases the plan may switch to (ignored when empty); the richest allowed is used.
    std::array<PlanGas, 3> switchGases{};
    int switchGasCount = 0;
};

int stopLevelFor(double ceiling, double surface, bool atAltitude);
// The ascent with GF-high f at the surface: a stop is due when f does not allow surfacing; the
// first stop lies where GF-low (f x kGfLowShare) allows, and each later stop may be left when the
// factor interpolated for the next one allows it.
Schedule planAscent(const Tensions& p, const PlanInput& in, const Factors& f,
                    const Adaptation& adapt);

// Minutes at the surface (air) until every compartment is within kDesatMargin of its equilibrium
// at `surface`, the pressure the diver rests at.
inline constexpr double kDesatMargin = 0.02;
int desaturationMinutes(const Tensions& p, double surface);
// Nitrogen bar of the displays, 0 to `segments`: the largest share of the tolerated
// supersaturation at the surface that a compartment has used up, rounded up; empty once every
// compartment is within kDesatMargin of equilibrium, full from (segments - 1) / segments on.
// restEquilibrium: the tension of a diver at rest before the dive (bar).
int nitrogenBar(const Tensions& p, double surface, double restEquilibrium, const Factors& f,
                int segments);
// Minutes at the surface (air) until every compartment tolerates the cabin pressure.
inline constexpr double kCabinPressure = 0.75;
int modelNoFlyMinutes(const Tensions& p, double surface, const Factors& f);

} // namespace calc
