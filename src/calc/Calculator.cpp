#include "calc/Calculator.h"

#include "calc/AltitudeClasses.h"
#include "calc/OxygenClock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>
#include <utility>

using namespace calc;

namespace {

constexpr double kLoadScale = 268435456.0; // 2^28: tissue loads in the state
constexpr double kLimitScale = kLoadScale / 2;
constexpr double kCnsScale = 16777216.0; // 2^24: CNS % in the uint32 at 63
constexpr double kPpO2Scale = 4150.272;
constexpr double kFastAscent = 12.0 * kBarPerMetre * kStepMinutes; // bar per step (12 m/min)
constexpr int kDefaultPpO2Limit = 1600; // mbar: the NOAA table's end, for a gas without a limit
// Where each group's share of its tolerance is kept for GetTissueLimit: one byte per group of more
// than one compartment (groups 2-7), the tolerance that makes the group's load show its largest
// share, as a position between the lowest and the highest tolerance of its compartments.
constexpr std::array<std::size_t, kGroups> kShareByte{0, 0, 36, 37, 71, 72, 73, 74};
// The residual load at which a record takes the whole repetitive factor: an hour after 18 m for
// 50 min still holds about 0.3 bar, three hours after it about 0.13 bar.
constexpr double kFullResidual = 0.2; // bar
constexpr double kColdFree = 20.0;    // degC
constexpr int kStepsPerLevel = 15;    // one minute
constexpr int kRecoverySteps = 5;
// DAN 2002 minimums for flying after diving: a single no-stop dive, several, a dive with stops.
constexpr int kSingleDiveMinutes = 720;
constexpr int kSeveralDivesMinutes = 1080;
constexpr int kStopDiveMinutes = 1440;

double classSurfaceOf(const TCalcInput& input) {
    return surfacePressure4096(input.altitudeClass()) / 4096.0;
}

// The highest surface pressure of an altitude class (its lower altitude bound, with room for
// high-pressure weather): a diver fresh from anywhere in the class holds no more than this.
double classTopOf(const TCalcInput& input) {
    return altitude::highest4096(input.altitudeClass()) / 4096.0;
}

double equilibriumAt(double surface) {
    return inspiredInert(surface, kAirInert);
}

double surfaceAt(double equilibrium) {
    return equilibrium / kAirInert + kWaterVapour;
}

// A state the dive computer left without loads.
bool withoutLoads(const Tensions& t) {
    return std::all_of(t.begin(), t.end(), [](double v) { return v == 0; });
}

// The group loads of a state as sixteen tensions: every compartment holds its group's load.
Tensions loadsOf(const TCalcState& state) {
    Tensions t{};
    for (int i = 0; i < kCompartments; ++i)
        t[static_cast<std::size_t>(i)] = state.tissueLoad(groupOf(i)) / kLoadScale;
    return t;
}

// The equilibrium (bar) of the pressure the diver rested at, as the loads show it, held within
// lowest and highest. A diver at rest holds equal loads in equilibrium with it. Weather moves the
// air pressure by a few mbar an hour, which the fast compartments follow within the hour and the
// slow ones within a day: its loads lie a few mbar apart. A dive leaves them far apart, all above
// the rest, the least by up to a fifth of their spread (18 m / 70 min, 4 min after surfacing) and
// less as the fast compartments clear. So the rest is taken below the least load by
// kRestBelowLeast of the spread: loads at rest give their own equilibrium, weather moves it by
// little more than the weather, and after a dive it lies at or below the surface the dive ended
// at. No threshold: 1 mbar of any load moves it by at most 1 + kRestBelowLeast.
constexpr double kRestBelowLeast = 0.5;

double restEquilibrium(const Tensions& t, double lowest, double highest) {
    const auto [least, most] = std::minmax_element(t.begin(), t.end());
    return std::clamp(*least - kRestBelowLeast * (*most - *least), lowest,
                      std::max(lowest, highest));
}

// Where only the class is known: the pressure the diver rested at, from the record's start loads,
// within the class's range (a state without loads: its lowest), so that nitrogen is never judged
// against more than the class and the loads allow. Loads whose least lies below the class's
// lowest equilibrium (a class-0 computer at a site reading 900 mbar) are judged at or below that
// least, not lifted to the class; loads below the lowest pressure any class has are no rest and
// are judged there.
double restSurfaceOf(const TCalcState& state, const TCalcInput& input) {
    const Tensions t = loadsOf(state);
    if (withoutLoads(t))
        return classSurfaceOf(input);
    const double floor = equilibriumAt(
        *std::min_element(altitude::kLowest4096.begin(), altitude::kLowest4096.end()) / 4096.0);
    const double least = *std::min_element(t.begin(), t.end());
    const double lowest = std::min(equilibriumAt(classSurfaceOf(input)), std::max(least, floor));
    return surfaceAt(restEquilibrium(t, lowest, equilibriumAt(classTopOf(input))));
}

// State words the calculator owns: the surface pressure nitrogen is judged against and the
// deepest overpressure of the dive so far (1/4096 bar), so that GetTissueLimit reads a sample's
// state as the step that wrote it.
constexpr std::size_t kSurfaceWord = 50;
constexpr std::size_t kDeepestWord = 52;

double surfaceInState(const TCalcState& state, const TCalcInput& input) {
    const int stored = state.u16(kSurfaceWord);
    return stored > 0 ? stored / 4096.0 : restSurfaceOf(state, input);
}

// A record that starts with residual nitrogen allows down to this share of the factors: the fixed
// gradient factor alone lets a dive an hour after a long one run past what the NOAA repetitive
// method allows (docs/calculator.md). Byte 42 holds how much of the way there the record starts
// (0-255), in step with its residual load, so that no small difference halves a limit.
constexpr std::size_t kRepetitiveByte = 42;
constexpr double kRepetitiveFactor = 0.68;

// The residual nitrogen a record starts with: what its loads hold above the rest.
double residualAbove(const Tensions& t, double rest) {
    return std::max(0.0, *std::max_element(t.begin(), t.end()) - rest);
}

// Weather leaves the loads apart: a barometer falling 2 mbar an hour for days (a deep low) keeps
// the 635-minute compartment 31 mbar of air, 24 mbar of nitrogen, behind the fast ones; a
// day-to-day change leaves less than half that. Twice it no weather leaves: 12 m / 40 min leaves
// it for 3.5 h, 18 m / 50 min with its stops for 7 h. Between the two a record's residual counts
// as a dive's by its share of the way, so that a mbar moves the no-fly minimum by at most 48 min.
constexpr double kWeatherResidual = 0.03; // bar
constexpr double kDiveResidual = 0.06;    // bar

// A record that starts with residual nitrogen follows a dive it cannot see, which may have needed
// stops, and a dive in it is a repetitive one. A dive's residual is what the most loaded
// compartment holds above both the rest and the least loaded one (loads a rise of the air
// pressure left below the rest count for nothing); its share of the way from what weather leaves
// to what only a dive leaves moves the minimum from what the record's own dives owe toward the 24 h
// owed after stops. The minimum is never less than the time everything the loads hold above the
// rest takes to clear, the record's desaturation there, at most 24 h.
Calculator::ResidualRule residualRule(const Tensions& t, double rest) {
    const auto [least, most] = std::minmax_element(t.begin(), t.end());
    const double share = std::clamp((*most - std::max(rest, *least) - kWeatherResidual) /
                                        (kDiveResidual - kWeatherResidual),
                                    0.0, 1.0);
    return {share, std::min(desaturationMinutes(t, surfaceAt(rest)), kStopDiveMinutes)};
}

std::uint8_t repetitiveShare(double residual) {
    return static_cast<std::uint8_t>(
        std::lround(std::clamp(residual / kFullResidual, 0.0, 1.0) * 255));
}

Factors computeFactors(const TCalcState& state, int level) {
    const double deepest = state.u16(kDeepestWord) / 4096.0 / kBarPerMetre;
    Factors f = levelFactors(std::min(level, kMaxMbLevel), state.bubbleLevel(), deepest);
    const double share = state.u8(kRepetitiveByte) / 255.0;
    for (double& v : f)
        v *= 1.0 - (1.0 - kRepetitiveFactor) * share;
    return f;
}

// The lowest and the highest tolerance at the surface among the compartments of a group.
std::pair<double, double> toleranceRange(int group, double surface, const Factors& f) {
    const Group& g = kGroupRanges[static_cast<std::size_t>(group)];
    double lo = 1e9, hi = 0;
    for (int i = g.first; i < g.first + g.count; ++i) {
        const double tol = toleratedTension(i, surface, f[static_cast<std::size_t>(i)]);
        lo = std::min(lo, tol);
        hi = std::max(hi, tol);
    }
    return {lo, hi};
}

std::uint16_t clampU16(double v) {
    return static_cast<std::uint16_t>(std::clamp(std::round(v), 0.0, 65535.0));
}

// 21 % is stored as 0x3500, any other percentage p as p x 655.
std::uint16_t oxygenFractionOf(int percent) {
    return percent == 21 ? std::uint16_t{0x3500} : static_cast<std::uint16_t>(percent * 655);
}

Adaptation adaptationOf(const TCalcState& state) {
    return Adaptation{state.workloadLevel(), state.temperatureLoadLevel()};
}

bool validGasPercent(int percent) {
    return percent > 0 && percent <= 100;
}

} // namespace

Calculator::Calculator() {
    BeginDive();
}

Factors Calculator::factorsOf(const TCalcState& state, int level) const {
    const FactorKey key{state.bubbleLevel(), state.u16(kDeepestWord), state.u8(kRepetitiveByte)};
    return m_memo.factors(std::clamp(level, 0, kMaxMbLevel), key,
                          [&] { return computeFactors(state, level); });
}

CalcStatus Calculator::GetRecordSizes(std::array<std::int32_t, 8>& sizes) {
    sizes = {TCalcState::kSize, TCalcInput::kSize, TCalcResultA::kSize, 16, 16,
             TCalcState::kSize, TCalcInput::kSize, TCalcResultA::kSize};
    return CalcStatus::Ok;
}

CalcStatus Calculator::GetRecordSizesB(std::array<std::int32_t, 4>& sizes) {
    sizes = {TCalcResultB::kSize, TCalcResultB::kSize, TCalcGasSetup::kSize, TCalcGasSetup::kSize};
    return CalcStatus::Ok;
}

std::int32_t Calculator::GetCompartmentFactor(std::int32_t index, std::int32_t level) {
    return compartmentFactor(index, level);
}

std::int32_t Calculator::GetCompartmentFactorB(std::int32_t index, std::int32_t,
                                               std::int32_t level) {
    return compartmentFactor(index, level);
}

std::int32_t Calculator::GetSurfacePressure(std::int32_t altitudeClass) {
    return surfacePressure4096(altitudeClass);
}

std::int32_t Calculator::GetTissueLimit(std::int32_t index, const TCalcState& state,
                                        const TCalcInput& input) {
    if (index < 0 || index >= kGroups)
        return 0;
    const Factors f = factorsOf(state, state.mbLevel());
    const auto [lo, hi] = toleranceRange(index, surfaceInState(state, input), f);
    const std::size_t at = kShareByte[static_cast<std::size_t>(index)];
    const double limit = at > 0 ? lo + (hi - lo) * state.u8(at) / 255.0 : lo;
    return static_cast<std::int32_t>(
        std::clamp(std::round(limit * kLimitScale), 1.0, 2147483647.0));
}

std::int32_t Calculator::GetStopDepth(std::int32_t level, std::int32_t atAltitude) {
    return stopDepthMetres(level, atAltitude != 0);
}

std::int32_t Calculator::GetStopCeiling(std::int32_t level, std::int32_t atAltitude) {
    return static_cast<std::int32_t>(
        std::lround(stopDepthMetres(level, atAltitude != 0) * kBarPerMetre * 4096));
}

CalcStatus Calculator::BeginDive() {
    m_timeCap = 99;
    m_noStopCap = 99;
    m_displayFlag = false;
    m_haveSetup = false;
    m_setup.clear();
    m_prevAmbient = -1;
    m_haveTensions = false;
    m_realSurface = -1;
    m_restSurface = -1;
    m_deepest = 0;
    m_dives = 0;
    m_surfaceSteps = 0;
    m_phase = 0;
    m_bubbleDose = 0;
    m_quietSteps = 0;
    m_coldSteps = 0;
    m_stopSeen = false;
    m_residual = {};
    m_lastRuleMinutes = 0;
    return CalcStatus::Ok;
}

CalcStatus Calculator::BeginDiveA() {
    return CalcStatus::Ok;
}

CalcStatus Calculator::BeginDiveB() {
    return CalcStatus::Ok;
}

CalcStatus Calculator::ResetB() {
    m_phase = 0;
    return CalcStatus::Ok;
}

CalcStatus Calculator::Reserved16() {
    return CalcStatus::Ok;
}

CalcStatus Calculator::SetGasSetup(TCalcGasSetup& setup, TCalcResultB& result) {
    m_setup = setup;
    m_haveSetup = true;
    result.setGasesInPlay(static_cast<std::uint8_t>(gasesInPlay()));
    return CalcStatus::Ok;
}

CalcStatus Calculator::SetDisplayLimits(std::uint16_t timeCap, std::uint8_t noStopCap, bool flag) {
    m_timeCap = timeCap;
    m_noStopCap = noStopCap;
    m_displayFlag = flag;
    return CalcStatus::Ok;
}

std::int32_t Calculator::GetPhase() {
    return m_phase;
}

std::int32_t Calculator::StepSampleA(TCalcState& state, TCalcInput& input, TCalcResultA& result) {
    step(state, input, result, nullptr);
    return 0;
}

CalcStatus Calculator::StepSampleB(TCalcGasSetup& setup, TCalcState& state, TCalcInput& input,
                                   TCalcResultB& result) {
    m_setup = setup;
    m_haveSetup = true;
    step(state, input, result, &setup);
    return CalcStatus::Ok;
}

CalcStatus Calculator::StepSampleC(TCalcGasSetup& setup, TCalcState& state, TCalcInput& input,
                                   TCalcResultB& result) {
    return StepSampleB(setup, state, input, result);
}

CalcStatus Calculator::EndDiveA(TCalcState& state, TCalcInput& input, TCalcResultA& result) {
    finish(state, input, result);
    return CalcStatus::Ok;
}

CalcStatus Calculator::EndDiveB(TCalcState& state, TCalcInput& input, TCalcResultB& result) {
    finish(state, input, result);
    return CalcStatus::Ok;
}

CalcStatus Calculator::ComputeAlternate(TCalcState& state, TCalcInput& input,
                                        TCalcResultB& result) {
    writePlans(makePlans(tensionsOf(state, surfaceOf(input)), state, input, true), result);
    return CalcStatus::Ok;
}

double Calculator::surfaceOf(const TCalcInput& input) const {
    if (m_realSurface > 0)
        return m_realSurface;
    return m_restSurface > 0 ? m_restSurface : classSurfaceOf(input);
}

double Calculator::oxygenSurfaceOf(const TCalcInput& input) const {
    return m_realSurface > 0 ? m_realSurface : classTopOf(input);
}

double Calculator::ambientOf(const TCalcInput& input) const {
    return surfaceOf(input) + input.overpressure() / 4096.0;
}

void Calculator::takeRealSurface(const TCalcGasSetup& setup) {
    // Absolute less overpressure is the surface pressure the dive computer measured; the lowest
    // reading of the dive is kept. Readings no dive site can have are ignored.
    const int mbar = setup.absolutePressureMbar() - setup.overpressureMbar();
    if (setup.absolutePressureMbar() == 0 || mbar < 400 || mbar > 1100)
        return;
    const double bar = mbar / 1000.0;
    m_realSurface = m_realSurface > 0 ? std::min(m_realSurface, bar) : bar;
}

Tensions Calculator::tensionsOf(const TCalcState& state, double surface) const {
    bool same = m_haveTensions;
    for (int g = 0; g < kGroups && same; ++g)
        same = state.tissueLoad(g) == m_written[static_cast<std::size_t>(g)];
    if (same)
        return m_tensions;
    // Loads the object did not write (the dive computer's, or the caller's): both compartments of
    // a group start from the group's load; a state without loads, saturated at the surface.
    Tensions t = loadsOf(state);
    if (withoutLoads(t))
        t.fill(equilibriumAt(surface));
    return t;
}

void Calculator::storeTensions(TCalcState& state, const TCalcInput& input, const Tensions& t) {
    m_tensions = t;
    m_haveTensions = true;
    const double surface = surfaceOf(input);
    state.setU16(kSurfaceWord, clampU16(surface * 4096));
    state.setU16(kDeepestWord, clampU16(m_deepest * 4096));
    const Factors f = factorsOf(state, state.mbLevel());
    // A group holds its most loaded compartment's tension: it moves with the tensions, and a
    // record started from it takes every compartment at or above its real tension. The tolerance
    // kept with it (rounded down) makes load over limit the group's largest share, or a hair more.
    for (int g = 0; g < kGroups; ++g) {
        const Group& range = kGroupRanges[static_cast<std::size_t>(g)];
        double most = 0, share = 0;
        for (int i = range.first; i < range.first + range.count; ++i) {
            const auto s = static_cast<std::size_t>(i);
            most = std::max(most, t[s]);
            share = std::max(share, t[s] / toleratedTension(i, surface, f[s]));
        }
        const auto load = static_cast<std::uint32_t>(
            std::clamp(std::round(most * kLoadScale), 0.0, 4294967295.0));
        state.setTissueLoad(g, load);
        m_written[static_cast<std::size_t>(g)] = load;
        if (const std::size_t at = kShareByte[static_cast<std::size_t>(g)]; at > 0) {
            const auto [lo, hi] = toleranceRange(g, surface, f);
            const double position = share > 0 && hi > lo ? (most / share - lo) / (hi - lo) : 0;
            state.setU8(
                at, static_cast<std::uint8_t>(std::clamp(std::floor(position * 255), 0.0, 255.0)));
        }
    }
}

int Calculator::gasesInPlay() const {
    int n = 0;
    for (int g = 0; g < 3; ++g)
        n += validGasPercent(m_setup.oxygenPercent(g)) ? 1 : 0;
    return n;
}

int Calculator::phaseAt(double ambient, std::uint16_t oxygenFraction) const {
    const int current = m_setup.currentGas();
    if (!m_haveSetup)
        return 0;
    auto allowed = [ambient](double fO2, int limitMbar) {
        return ambient * fO2 <= (limitMbar > 0 ? limitMbar : kDefaultPpO2Limit) / 1000.0;
    };
    // The gas to breathe here: the richest gas in play within its limit, the gas breathed when
    // none is richer; with every gas above its limit, the leanest.
    const bool currentInPlay = current < 3 && validGasPercent(m_setup.oxygenPercent(current));
    int best = -1;
    double bestO2 = 0;
    if (currentInPlay && allowed(oxygenFraction / 65536.0, m_setup.ppO2Limit(current))) {
        best = current;
        bestO2 = oxygenFraction / 65536.0;
    }
    for (int g = 0; g < 3; ++g) {
        const int percent = m_setup.oxygenPercent(g);
        if (g == current || !validGasPercent(percent))
            continue;
        const double other = oxygenFractionOf(percent) / 65536.0;
        if (other > bestO2 && allowed(other, m_setup.ppO2Limit(g))) {
            best = g;
            bestO2 = other;
        }
    }
    if (best >= 0)
        return best;
    int leanest = currentInPlay ? current : -1;
    double leanestO2 = currentInPlay ? oxygenFraction / 65536.0 : 2.0;
    for (int g = 0; g < 3; ++g) {
        const int percent = m_setup.oxygenPercent(g);
        if (validGasPercent(percent) && oxygenFractionOf(percent) / 65536.0 < leanestO2) {
            leanest = g;
            leanestO2 = oxygenFractionOf(percent) / 65536.0;
        }
    }
    return leanest >= 0 ? leanest : std::min(current, 2);
}

Calculator::Plans Calculator::makePlans(const Tensions& t, const TCalcState& state,
                                        const TCalcInput& input, bool withSwitches) const {
    PlanInput in;
    in.ambient = ambientOf(input);
    in.surface = surfaceOf(input);
    in.atAltitude = input.atAltitude() != 0;
    const std::uint16_t fO2 = state.oxygenFraction() ? state.oxygenFraction() : 0x3500;
    in.inertFraction = (65536 - fO2) / 65536.0;
    if (withSwitches && m_haveSetup) {
        // The other gas: switch to richer gases where their limits allow; breathing the richest
        // already, the plan on the first gas (as when the gas breathed is lost).
        for (int g = 0; g < 3; ++g) {
            const int percent = m_setup.oxygenPercent(g);
            const double oxygen = oxygenFractionOf(percent) / 65536.0;
            if (g == m_setup.currentGas() || !validGasPercent(percent) ||
                oxygen <= 1.0 - in.inertFraction)
                continue;
            PlanGas& gas = in.switchGases[static_cast<std::size_t>(in.switchGasCount++)];
            gas.oxygen = oxygen;
            const int limit = m_setup.ppO2Limit(g) > 0 ? m_setup.ppO2Limit(g) : kDefaultPpO2Limit;
            // The plan runs on the nitrogen surface; oxygen is judged on the oxygen surface.
            gas.maxAmbient = limit / 1000.0 / gas.oxygen - (oxygenSurfaceOf(input) - in.surface);
        }
        const int first = m_setup.oxygenPercent(0);
        if (in.switchGasCount == 0 && m_setup.currentGas() != 0 && validGasPercent(first))
            in.inertFraction = (65536 - oxygenFractionOf(first)) / 65536.0;
    }
    const Adaptation adapt = adaptationOf(state);
    Plans plans;
    plans.mbLevel = std::min<int>(state.mbLevel(), kMaxMbLevel);
    const Factors f0 = factorsOf(state, 0);
    const Factors fl = factorsOf(state, plans.mbLevel);
    plans.main = m_memo.plan(t, in, f0, adapt);
    plans.level = m_memo.plan(t, in, fl, adapt);
    plans.noStop =
        m_memo.noStop(t, in.ambient, in.surface, in.inertFraction, f0, adapt, m_noStopCap);
    plans.levelNoStop =
        m_memo.noStop(t, in.ambient, in.surface, in.inertFraction, fl, adapt, m_noStopCap);
    return plans;
}

template <class Result> void Calculator::writePlans(const Plans& plans, Result& result) const {
    const int timeCap = std::min<int>(m_timeCap, 255);
    auto capTime = [timeCap](int v) { return static_cast<std::uint8_t>(std::min(v, timeCap)); };
    result.setNoStopFlag(plans.main.stopLevel == 0 && plans.level.stopLevel == 0 ? 1 : 0);
    result.setMissedStopFlag(plans.main.missed ? 1 : 0);
    result.setStopLevel(static_cast<std::uint8_t>(plans.main.stopLevel));
    result.setLevelStop(static_cast<std::uint8_t>(plans.level.stopLevel));
    result.setNoStopTime(static_cast<std::uint8_t>(plans.noStop));
    result.setLevelNoStopTime(static_cast<std::uint8_t>(plans.levelNoStop));
    for (int k = 0; k <= kMaxStopLevel; ++k) {
        result.setAscentTime(k, capTime(plans.main.ascentByLevel[static_cast<std::size_t>(k)]));
        result.setLevelAscentTime(k,
                                  capTime(plans.level.ascentByLevel[static_cast<std::size_t>(k)]));
    }
    result.setStopTime(
        static_cast<std::uint16_t>(std::min<int>(plans.main.stopMinutes, m_timeCap)));
    result.setLevelStopTime(
        static_cast<std::uint16_t>(std::min<int>(plans.level.stopMinutes, m_timeCap)));
    for (int g = 0; g < kGroups; ++g)
        result.setFactor(g, static_cast<std::int16_t>(compartmentFactor(g, plans.mbLevel)));
}

void Calculator::updateAdaptation(TCalcState& state, const TCalcInput& input, double ambient,
                                  double ceiling) {
    const bool underwater = input.overpressure() > 0;
    // Cold: one level per degree below 20 degC, reached at one level per minute under water.
    if (underwater) {
        const double water = input.filteredTemperature() / 256.0;
        const int target = std::clamp(static_cast<int>(std::floor(kColdFree - water)), 0, 15);
        int level = state.temperatureLoadLevel();
        if (++m_coldSteps >= kStepsPerLevel && level != target) {
            level += level < target ? 1 : -1;
            m_coldSteps = 0;
        }
        state.setTemperatureLoadLevel(static_cast<std::uint8_t>(std::min(level, 15)));
    }
    // Bubbles: rising above the ceiling adds one point per step, a fast ascent (rate / 12 m/min)^2
    // points, so that the dose of an ascent grows with its rate; 15 points make a level and
    // quiet time takes one point away per five steps.
    const double rise = m_prevAmbient >= 0 ? m_prevAmbient - ambient : 0;
    const bool fast = rise > kFastAscent;
    const bool above = ambient < ceiling - 1e-9;
    if (fast || above) {
        const double excess = fast ? rise / kFastAscent : 0;
        const double points = std::max(excess * excess, above ? 1.0 : 0.0);
        m_bubbleDose = std::min(m_bubbleDose + points, 8.0 * kStepsPerLevel - 1);
        m_quietSteps = 0;
    } else if (++m_quietSteps >= kRecoverySteps && m_bubbleDose > 0) {
        m_bubbleDose = std::max(m_bubbleDose - 1, 0.0);
        m_quietSteps = 0;
    }
    state.setBubbleLevel(
        static_cast<std::uint8_t>(std::min(static_cast<int>(m_bubbleDose / kStepsPerLevel), 7)));
}

template <class Result>
void Calculator::step(TCalcState& state, const TCalcInput& input, Result& result,
                      const TCalcGasSetup* setup) {
    if (setup)
        takeRealSurface(*setup);
    const bool first = m_prevAmbient < 0;
    if (first) {
        m_restSurface = restSurfaceOf(state, input);
        m_deepest = 0;
    }
    const double surface = surfaceOf(input);
    const double ambient = ambientOf(input);
    m_deepest = std::max(m_deepest, ambient - surface);
    // A new dive: under water again after a minute or more at the surface.
    if (input.overpressure() > 0) {
        if (m_dives == 0 || m_surfaceSteps >= kStepsPerLevel)
            ++m_dives;
        m_surfaceSteps = 0;
    } else {
        ++m_surfaceSteps;
    }

    Tensions t = tensionsOf(state, surface);
    if (first) {
        const double rest = restOf(t, input);
        state.setU8(kRepetitiveByte, repetitiveShare(residualAbove(t, rest)));
        m_residual = residualRule(t, rest);
        // At rest means the equilibrium at the class's highest surface pressure, or lower where
        // the dive began with less nitrogen (a diver resting at a lower pressure).
        m_restEquilibrium = inspiredInert(oxygenSurfaceOf(input), kAirInert);
        for (double v : t)
            m_restEquilibrium = std::min(m_restEquilibrium, v);
    }

    // Gas breathed: the setup's current gas when it names one, else the state's fraction.
    if (setup && setup->currentGas() < 3 &&
        validGasPercent(setup->oxygenPercent(setup->currentGas())))
        state.setOxygenFraction(oxygenFractionOf(setup->oxygenPercent(setup->currentGas())));
    if (state.oxygenFraction() == 0)
        state.setOxygenFraction(0x3500);
    const std::uint16_t fO2 = state.oxygenFraction();
    state.setInertFraction(static_cast<std::uint16_t>(65536 - fO2));
    const double inert = (65536 - fO2) / 65536.0;
    const double oxygen = fO2 / 65536.0;

    const Adaptation adapt = adaptationOf(state);
    schreiner(t, first ? ambient : m_prevAmbient, ambient, inert, kStepMinutes, adapt);

    const double oxygenAmbient = oxygenSurfaceOf(input) + input.overpressure() / 4096.0;
    const double ppO2 = oxygenAmbient * oxygen;
    const double cns = advanceCns(state.blockValue63() / kCnsScale, ppO2, kStepMinutes);
    state.setBlockValue63(
        static_cast<std::uint32_t>(std::clamp(std::round(cns * kCnsScale), 0.0, 4294967295.0)));
    state.setPpO2(clampU16(ppO2 * kPpO2Scale));
    state.setInspiredInertPressure(clampU16(inspiredInert(ambient, inert) * 4096));

    const double ceiling0 = ceilingPressure(t, factorsOf(state, 0));
    updateAdaptation(state, input, ambient, ceiling0);

    // The level in force starts as the state says; a state without one takes the level the
    // dive was set up with: the gas setup's, or the one whose factors the result holds.
    if (first && state.mbLevel() == 0) {
        int start = setup ? setup->mbLevel() : 0;
        for (int level = 1; level <= kMaxMbLevel && start == 0; ++level) {
            bool same = true;
            for (int i = 0; i < kCompartments; ++i)
                same = same && result.factor(i) == compartmentFactor(i, level);
            start = same ? level : 0;
        }
        state.setMbLevel(static_cast<std::uint8_t>(std::min(start, kMaxMbLevel)));
    }

    // A level stop skipped: fall back to the highest level whose ceiling the diver is below.
    int level = std::min<int>(state.mbLevel(), kMaxMbLevel);
    while (level > 0 && ambient < ceilingPressure(t, factorsOf(state, level)) - 1e-9)
        --level;
    state.setMbLevel(static_cast<std::uint8_t>(level));
    storeTensions(state, input, t);

    const Plans plans = makePlans(t, state, input, false);
    writePlans(plans, result);
    m_stopSeen = m_stopSeen || plans.main.stopLevel > 0;
    // The displays draw state byte 62 as their nitrogen bar; input byte 2 is its length.
    const int segments = input.familyCode() > 0 ? std::min<int>(input.familyCode(), 10) : 6;
    state.setStateByte(static_cast<std::uint8_t>(
        nitrogenBar(t, surface, m_restEquilibrium, factorsOf(state, 0), segments)));
    if constexpr (std::is_same_v<Result, TCalcResultB>)
        result.setGasesInPlay(static_cast<std::uint8_t>(gasesInPlay()));
    m_phase = setup ? phaseAt(oxygenAmbient, fO2) : 0;
    m_prevAmbient = ambient;
}

double Calculator::restOf(const Tensions& t, const TCalcInput& input) const {
    return restEquilibrium(t, equilibriumAt(surfaceOf(input)), equilibriumAt(classTopOf(input)));
}

template <class Result>
void Calculator::finish(TCalcState& state, const TCalcInput& input, Result& result) {
    if (m_prevAmbient < 0) // no step: the record's start is its end
        m_restSurface = restSurfaceOf(state, input);
    const double surface = surfaceOf(input);
    const Tensions t = tensionsOf(state, surface);
    if (m_prevAmbient < 0)
        m_residual = residualRule(t, restOf(t, input));
    const int desat = desaturationMinutes(t, surface);
    const Factors f = factorsOf(state, state.mbLevel());
    const int model = modelNoFlyMinutes(t, surface, f);
    // DAN 2002 minimums for flying after diving, by the dives made: 12 h after a single no-stop
    // dive, 18 h after several, substantially longer (24 h) after one with stops; a record that
    // starts with residual nitrogen owes what that residual asks (residualRule).
    const int byDives = m_stopSeen     ? kStopDiveMinutes
                        : m_dives > 1  ? kSeveralDivesMinutes
                        : m_dives == 1 ? kSingleDiveMinutes
                                       : 0;
    const auto byResidual =
        static_cast<int>(std::ceil(byDives + m_residual.share * (kStopDiveMinutes - byDives)));
    m_lastRuleMinutes = std::max(byResidual, m_residual.desatMinutes);
    result.setDesatMinutes(static_cast<std::uint16_t>(desat));
    result.setNoFlyMinutes(static_cast<std::uint16_t>(std::max(model, m_lastRuleMinutes)));
}
