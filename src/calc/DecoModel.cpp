/*
 * Implements the ZH-L16C functions declared in DecoModel.h. Tensions advance by Haldane steps at
 * constant pressure and Schreiner steps for a linear pressure change. Each compartment's half-time
 * is scaled by the adaptation levels, depending on whether it is taking up or releasing gas.
 * Conservatism factors start from each compartment's GF-high, which falls per microbubble level by
 * group, is graded by the deepest depth and is scaled by the bubble level. planAscent runs travel
 * and stops on a copy of the tensions, from the deepest stop up. The surface functions solve the
 * exponential decay per compartment and keep the worst result.
 */
#include "calc/DecoModel.h"

#include "calc/AltitudeClasses.h"

#include <algorithm>
#include <cmath>

namespace calc {
namespace {

// Turns a half-time h into the rate constant ln2/h and back again, in the exponential solutions
// below.
constexpr double kLn2 = 0.69314718055994530942;
constexpr int kMaxStopMinutes = 999; // a stop that cannot clear on this gas
// The largest value that fits in 16 unsigned bits; surface times saturate here.
constexpr int kMaxSurfaceMinutes = 65535;
constexpr int kMaxAskedLevel = 255; // levels come as bytes; larger ones read as this

// Reduction per microbubble level in 1/1000, by group: fast compartments are held back most.
constexpr std::array<int, kGroups> kLevelStep{80, 80, 70, 70, 60, 60, 50, 50};
// The bubble level is clamped to 0-7, so the factor falls by 3% per level, down to 0.79 at level
// 7.
constexpr double kBubbleStep = 0.03; // per bubble level

// On-gassing takes the workload scale, which shortens the half-time above workload 1. Off-gassing
// takes the cold scale, which lengthens it.
double halfTime(int i, bool onGassing, const Adaptation& adapt) {
    const double t = kZhl16c[static_cast<std::size_t>(i)].halfTime;
    return t * (onGassing ? adapt.onGassingScale() : adapt.offGassingScale());
}

double stopPressure(int level, double surface, bool atAltitude) {
    return surface + stopDepthMetres(level, atAltitude) * kBarPerMetre;
}

// Zero, negative and NaN times give 0. The 1e-9 keeps a float error such as 3.0000000001 from
// rounding up to 4.
int ceilMinutes(double t, int cap) {
    if (!(t > 0))
        return 0;
    if (t >= cap)
        return cap;
    return static_cast<int>(std::ceil(t - 1e-9));
}

} // namespace

namespace {
// Finds the last group whose first compartment is at or below the index. For example, 10 gives
// group 5 (8-10). Indexes past 15 land in group 7 and negatives in group 0.
constexpr int searchGroup(int compartment) {
    int g = 0;
    while (g + 1 < kGroups && kGroupRanges[static_cast<std::size_t>(g + 1)].first <= compartment)
        ++g;
    return g;
}

// The steps ask for the group of every compartment many times over.
constexpr std::array<int, kCompartments> kGroupOf = [] {
    std::array<int, kCompartments> t{};
    for (int i = 0; i < kCompartments; ++i)
        t[static_cast<std::size_t>(i)] = searchGroup(i);
    return t;
}();
} // namespace

// Valid indexes read the precomputed table; others fall back to the same search.
int groupOf(int compartment) {
    if (compartment >= 0 && compartment < kCompartments)
        return kGroupOf[static_cast<std::size_t>(compartment)];
    return searchGroup(compartment);
}

// Example: group 5 at level 2 takes its slowest compartment (index 10, GF-high 760), giving (1000
// - 2*50) * 760 / 1000 = 684. Integer division truncates.
int compartmentFactor(int group, int level) {
    if (group < 0 || group >= kGroups)
        return 0;
    level = std::clamp(level, 0, kMaxMbLevel);
    const Group& g = kGroupRanges[static_cast<std::size_t>(group)];
    const int base = kGfHigh[static_cast<std::size_t>(g.first + g.count - 1)];
    return (1000 - level * kLevelStep[static_cast<std::size_t>(group)]) * base / 1000;
}

// Each compartment's GF-high is reduced by its group's level step. It is then blended toward its
// depth grade by how far the deepest depth lies into the grade's range. Example: compartment 4 at
// level 0, 11 m deep, is halfway from 10 to 12 m, so 860 + (720 - 860) * 0.5 = 790, which gives
// 0.79 at bubble level 0.
Factors levelFactors(int level, int bubbleLevel, double deepestMetres) {
    level = std::clamp(level, 0, kMaxMbLevel);
    const double bubble = 1.0 - kBubbleStep * std::clamp(bubbleLevel, 0, 7);
    Factors f{};
    for (int i = 0; i < kCompartments; ++i) {
        const auto s = static_cast<std::size_t>(i);
        const int share = 1000 - level * kLevelStep[static_cast<std::size_t>(groupOf(i))];
        double high = share * kGfHigh[s] / 1000;
        for (const DepthGrade& g : kDepthGrades) {
            if (g.compartment != i)
                continue;
            const double deep = std::clamp((deepestMetres - g.from) / (g.to - g.from), 0.0, 1.0);
            high += (share * g.factor / 1000 - high) * deep;
        }
        f[s] = high / 1000.0 * bubble;
    }
    return f;
}

int surfacePressure4096(int altitudeClass) {
    // The lowest pressure of each class, so the class never promises more than its highest
    // altitude allows.
    return altitude::lowest4096(altitudeClass);
}

// Example at altitude: levels 1-3 give 2, 4 and 6 m, and level 4 gives 9 m. At sea level, level 4
// gives 12 m.
int stopDepthMetres(int level, bool atAltitude) {
    if (level <= 0)
        return 0;
    level = std::min(level, kMaxAskedLevel);
    if (!atAltitude)
        return 3 * level;
    return level <= 3 ? 2 * level : 3 * (level - 1);
}

// Clamped at zero, so an ambient pressure below the water vapour pressure never yields a negative
// inspired pressure.
double inspiredInert(double ambient, double inertFraction) {
    return std::max(ambient - kWaterVapour, 0.0) * inertFraction;
}

// Workload 7 gives 1 / 1.24, about 0.81. Temperature load 15 gives an off-gassing scale of 1.3.
double Adaptation::onGassingScale() const {
    return workload > 1 ? 1.0 / (1.0 + 0.04 * (std::min(workload, 7) - 1)) : 1.0;
}

double Adaptation::offGassingScale() const {
    return 1.0 + 0.02 * std::clamp(temperatureLoad, 0, 15);
}

void haldane(Tensions& p, double ambient, double inertFraction, double minutes,
             const Adaptation& adapt) {
    const double pi = inspiredInert(ambient, inertFraction);
    for (int i = 0; i < kCompartments; ++i) {
        double& t = p[static_cast<std::size_t>(i)];
        const double h = halfTime(i, pi > t, adapt);
        // exp2(-minutes/h) is the share of the gap to the inspired pressure that is still left
        // after the interval.
        t += (pi - t) * (1.0 - std::exp2(-minutes / h));
    }
}

void schreiner(Tensions& p, double ambient0, double ambient1, double inertFraction, double minutes,
               const Adaptation& adapt) {
    // Returns early on zero, negative or NaN minutes, before the rate divides by them; the
    // tensions stay as they were.
    if (!(minutes > 0))
        return;
    const double pi0 = inspiredInert(ambient0, inertFraction);
    const double pi1 = inspiredInert(ambient1, inertFraction);
    const double rate = (pi1 - pi0) / minutes;
    for (int i = 0; i < kCompartments; ++i) {
        double& t = p[static_cast<std::size_t>(i)];
        // The direction is judged against the mean inspired pressure over the interval, because
        // the start and end can differ.
        const double k = kLn2 / halfTime(i, 0.5 * (pi0 + pi1) > t, adapt);
        t = pi0 + rate * (minutes - 1.0 / k) - (pi0 - t - rate / k) * std::exp(-k * minutes);
    }
}

double toleratedTension(int i, double ambient, double f) {
    const Compartment& c = kZhl16c[static_cast<std::size_t>(i)];
    // f = 1 gives the plain M-value a + P/b; f = 0 gives the ambient pressure itself.
    return ambient + f * (c.a + ambient / c.b - ambient);
}

double ceilingPressure(int i, double tension, double f) {
    const Compartment& c = kZhl16c[static_cast<std::size_t>(i)];
    // Solves toleratedTension(i, P, f) = tension for P: tension - f*a = P * (1 - f + f/b).
    return (tension - f * c.a) / (1.0 - f + f / c.b);
}

double ceilingPressure(const Tensions& p, const Factors& f) {
    // Starts at 0, so the result is never negative even when every compartment could rise above
    // vacuum.
    double ceiling = 0;
    for (int i = 0; i < kCompartments; ++i) {
        const auto s = static_cast<std::size_t>(i);
        ceiling = std::max(ceiling, ceilingPressure(i, p[s], f[s]));
    }
    return ceiling;
}

int noStopMinutes(const Tensions& p, double ambient, double surface, double inertFraction,
                  const Factors& f, const Adaptation& adapt, int cap) {
    const double pi = inspiredInert(ambient, inertFraction);
    double minutes = cap;
    for (int i = 0; i < kCompartments; ++i) {
        const auto s = static_cast<std::size_t>(i);
        const double limit = toleratedTension(i, surface, f[s]);
        // A compartment that already exceeds its surface limit means no direct ascent now.
        if (p[s] > limit)
            return 0;
        if (pi <= limit)
            continue; // never reaches its limit here
        const double h = halfTime(i, true, adapt);
        // The time for the tension to rise from p to the limit under inspired pressure pi, at the
        // on-gassing half-time; floored below so it is never overstated.
        minutes = std::min(minutes, h / kLn2 * std::log((pi - p[s]) / (pi - limit)));
    }
    return std::clamp(static_cast<int>(std::floor(minutes)), 0, cap);
}

// Returns the shallowest level whose stop pressure is at or below the ceiling. Example at sea
// level: a 1.25 bar ceiling gives level 1 (1.3 bar). Ceilings past level 9 give 10.
int stopLevelFor(double ceiling, double surface, bool atAltitude) {
    if (ceiling <= surface)
        return 0;
    for (int level = 1; level < kMaxStopLevel; ++level)
        if (stopPressure(level, surface, atAltitude) >= ceiling - 1e-9)
            return level;
    return kMaxStopLevel;
}

Schedule planAscent(const Tensions& p, const PlanInput& in, const Factors& f,
                    const Adaptation& adapt) {
    Schedule s;
    // GF-high decides whether the diver may surface; GF-low where the first stop lies.
    Factors low = f;
    for (double& v : low)
        v *= kGfLowShare;
    const double ceiling = ceilingPressure(p, f);
    // missed compares the diver's pressure with the GF-high ceiling, not with the planned first
    // stop.
    s.missed = in.ambient < ceiling - 1e-9;
    s.stopLevel =
        ceiling > in.surface
            ? std::max(1, stopLevelFor(ceilingPressure(p, low), in.surface, in.atAltitude))
            : 0;
    // A stop is due only while GF-high forbids surfacing. Its depth comes from the lower GF-low
    // factors, whose ceiling lies deeper, and is never shallower than level 1.
    const double first = stopPressure(s.stopLevel, in.surface, in.atAltitude);
    // The factor at a stop: GF-low at the first stop, GF-high at the surface, linear between.
    auto factorAt = [&](int i, double stop) {
        const auto k = static_cast<std::size_t>(i);
        // Example at sea level: first stop at 9 m (1.9 bar) and next stop at 6 m (1.6): share =
        // 0.6 / 0.9, about 0.67 of the way toward GF-low.
        const double share = first > in.surface ? (stop - in.surface) / (first - in.surface) : 0;
        return f[k] + (low[k] - f[k]) * std::clamp(share, 0.0, 1.0);
    };

    // The gas breathed at an ambient pressure: the richest switch gas allowed there, if richer.
    auto inertAt = [&in](double ambient) {
        double inert = in.inertFraction;
        for (int g = 0; g < in.switchGasCount; ++g) {
            const PlanGas& gas = in.switchGases[static_cast<std::size_t>(g)];
            // Entries with no oxygen are skipped. The lowest inert fraction among the allowed
            // gases wins, and the current gas when none is richer.
            if (gas.oxygen > 0 && ambient <= gas.maxAmbient + 1e-9)
                inert = std::min(inert, 1.0 - gas.oxygen);
        }
        return inert;
    };

    Tensions t = p;
    double here = in.ambient;
    std::array<int, kMaxStopLevel + 1> stopMinutes{};
    for (int level = s.stopLevel; level >= 1; --level) {
        const double stop = stopPressure(level, in.surface, in.atAltitude);
        const double travel = std::abs(here - stop) / kAscentRate;
        // The gas is judged at the deeper end of the leg, so a switch gas counts only where it is
        // allowed over the whole leg.
        schreiner(t, here, stop, inertAt(std::max(here, stop)), travel, adapt);
        s.totalMinutes += travel;
        here = stop;

        const double next = stopPressure(level - 1, in.surface, in.atAltitude);
        const double inert = inertAt(stop);
        const double pi = inspiredInert(stop, inert);
        double wait = 0;
        for (int i = 0; i < kCompartments; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const double limit = toleratedTension(i, next, factorAt(i, next));
            if (t[k] <= limit)
                continue;
            // If the inspired pressure at this stop is no lower than the next stop's limit, the
            // compartment can never clear on this gas, so the stop reads 999.
            if (pi >= limit) {
                wait = kMaxStopMinutes;
                break;
            }
            const double h = halfTime(i, false, adapt);
            // The time to fall from the tension to the limit, at the off-gassing half-time; the
            // slowest compartment sets the wait.
            wait = std::max(wait, h / kLn2 * std::log((t[k] - pi) / (limit - pi)));
        }
        int minutes = ceilMinutes(wait, kMaxStopMinutes);
        if (level == s.stopLevel)
            minutes = std::max(minutes, 1);
        haldane(t, stop, inert, minutes, adapt);
        stopMinutes[static_cast<std::size_t>(level)] = minutes;
        s.totalMinutes += minutes;
    }
    s.totalMinutes += std::max(here - in.surface, 0.0) / kAscentRate;
    s.stopMinutes = stopMinutes[static_cast<std::size_t>(s.stopLevel)];

    // Time left on arrival at each stop of the plan; from here at the first stop and below.
    double remaining = 0;
    for (int level = 0; level <= kMaxStopLevel; ++level) {
        const auto k = static_cast<std::size_t>(level);
        // Levels at or below the first stop report the whole ascent.
        if (level >= s.stopLevel) {
            s.ascentByLevel[k] = ceilMinutes(s.totalMinutes, kMaxStopMinutes);
            continue;
        }
        // Shallower levels add this level's stop, the travel from it to the surface and every
        // shallower stop. Example: 5 min at level 1 at sea level gives 5 + 0.3, which rounds up to
        // 6.
        remaining = stopMinutes[k] +
                    (stopPressure(level, in.surface, in.atAltitude) - in.surface) / kAscentRate;
        for (int j = 1; j < level; ++j)
            remaining += stopMinutes[static_cast<std::size_t>(j)];
        s.ascentByLevel[k] = ceilMinutes(remaining, kMaxStopMinutes);
    }
    return s;
}

int desaturationMinutes(const Tensions& p, double surface) {
    // Judged against the air equilibrium at the surface, with unscaled half-times. Example: 0.08
    // bar excess in the 635-min compartment gives 635 / ln2 * ln 4, about 1270 min.
    const double eq = inspiredInert(surface, kAirInert);
    double minutes = 0;
    for (int i = 0; i < kCompartments; ++i) {
        const double excess = p[static_cast<std::size_t>(i)] - eq;
        if (excess > kDesatMargin)
            minutes = std::max(minutes, kZhl16c[static_cast<std::size_t>(i)].halfTime / kLn2 *
                                            std::log(excess / kDesatMargin));
    }
    return ceilMinutes(minutes, kMaxSurfaceMinutes);
}

int nitrogenBar(const Tensions& p, double surface, double restEquilibrium, const Factors& f,
                int segments) {
    // The bar is empty relative to the diver's resting equilibrium, not to the air equilibrium at
    // the surface.
    const double eq = restEquilibrium;
    double share = 0;
    bool loaded = false;
    for (int i = 0; i < kCompartments; ++i) {
        const auto s = static_cast<std::size_t>(i);
        const double excess = p[s] - eq;
        if (!(excess > kDesatMargin))
            continue;
        loaded = true;
        const double room = toleratedTension(i, surface, f[s]) - eq;
        // A compartment with no room left above that equilibrium fills the bar.
        share = room > 0 ? std::max(share, excess / room) : 1.0;
    }
    if (!loaded || segments <= 0)
        return 0;
    // Example: a share of 0.45 over 5 segments gives ceil(2.25) = 3. Any loaded compartment shows
    // at least one segment.
    return std::clamp(static_cast<int>(std::ceil(share * segments - 1e-9)), 1, segments);
}

int modelNoFlyMinutes(const Tensions& p, double surface, const Factors& f) {
    const double eq = inspiredInert(surface, kAirInert);
    double minutes = 0;
    for (int i = 0; i < kCompartments; ++i) {
        const auto s = static_cast<std::size_t>(i);
        // The limit is read at cabin pressure with the same factors as at the surface.
        const double limit = toleratedTension(i, kCabinPressure, f[s]);
        if (p[s] <= limit)
            continue;
        // A limit at or below the air equilibrium at the surface is never reached by decay, so the
        // result saturates at the cap.
        if (limit <= eq)
            return kMaxSurfaceMinutes;
        minutes =
            std::max(minutes, kZhl16c[s].halfTime / kLn2 * std::log((p[s] - eq) / (limit - eq)));
    }
    return ceilMinutes(minutes, kMaxSurfaceMinutes);
}

} // namespace calc
