#include "calc/Calculator.h"

#include "calc/OxygenClock.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

using namespace calc;

namespace {

constexpr double kLoadScale = 268435456.0; // 2^28: tissue loads in the state
constexpr double kLimitScale = kLoadScale / 2;
constexpr double kCnsScale = 16777216.0; // 2^24: CNS % in the uint32 at 63
constexpr double kPpO2Scale = 4150.272;
constexpr double kFastAscent = 12.0 * kBarPerMetre * kStepMinutes; // bar per step (12 m/min)
constexpr double kColdFree = 20.0;                                 // degC
constexpr int kStepsPerLevel = 15;                                 // one minute
constexpr int kRecoverySteps = 5;

double surfaceOf(const TCalcInput& input) {
    return surfacePressure4096(input.altitudeClass()) / 4096.0;
}

double ambientOf(const TCalcInput& input) {
    if (input.absolutePressure() > 0)
        return input.absolutePressure() / 4096.0;
    return surfaceOf(input) + input.overpressure() / 4096.0;
}

Tensions loadsOf(const TCalcState& state) {
    Tensions t{};
    for (int i = 0; i < kCompartments; ++i)
        t[static_cast<std::size_t>(i)] = state.tissueLoad(i) / kLoadScale;
    return t;
}

void storeLoads(TCalcState& state, const Tensions& t) {
    for (int i = 0; i < kCompartments; ++i) {
        const double v = std::round(t[static_cast<std::size_t>(i)] * kLoadScale);
        state.setTissueLoad(i, static_cast<std::uint32_t>(std::clamp(v, 0.0, 4294967295.0)));
    }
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
    if (index < 0 || index >= kCompartments)
        return 0;
    const Factors f =
        levelFactors(std::min<int>(state.mbLevel(), kMaxMbLevel), state.bubbleLevel());
    const double limit =
        toleratedTension(index, surfaceOf(input), f[static_cast<std::size_t>(index)]);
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
    m_phase = 0;
    m_bubbleDose = 0;
    m_quietSteps = 0;
    m_coldSteps = 0;
    m_dived = false;
    m_stopSeen = false;
    m_residualAtStart = false;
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
    writePlans(makePlans(loadsOf(state), state, input, true), result);
    return CalcStatus::Ok;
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
        return limitMbar <= 0 || ambient * fO2 <= limitMbar / 1000.0;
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
            const int limit = m_setup.ppO2Limit(g);
            gas.maxAmbient = limit > 0 ? limit / 1000.0 / gas.oxygen : 1e9;
        }
        const int first = m_setup.oxygenPercent(0);
        if (in.switchGasCount == 0 && m_setup.currentGas() != 0 && validGasPercent(first))
            in.inertFraction = (65536 - oxygenFractionOf(first)) / 65536.0;
    }
    const Adaptation adapt = adaptationOf(state);
    const int bubble = state.bubbleLevel();
    Plans plans;
    plans.mbLevel = std::min<int>(state.mbLevel(), kMaxMbLevel);
    const Factors f0 = levelFactors(0, bubble);
    const Factors fl = levelFactors(plans.mbLevel, bubble);
    plans.main = planAscent(t, in, f0, adapt);
    plans.level = planAscent(t, in, fl, adapt);
    plans.noStop =
        noStopMinutes(t, in.ambient, in.surface, in.inertFraction, f0, adapt, m_noStopCap);
    plans.levelNoStop =
        noStopMinutes(t, in.ambient, in.surface, in.inertFraction, fl, adapt, m_noStopCap);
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
    for (int i = 0; i < kCompartments; ++i)
        result.setFactor(i, static_cast<std::int16_t>(compartmentFactor(i, plans.mbLevel)));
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
    // Bubbles: fast ascents and rising above the ceiling add one level per minute; quiet time
    // takes one away per five minutes.
    const bool fast = m_prevAmbient >= 0 && m_prevAmbient - ambient > kFastAscent;
    const bool above = ambient < ceiling - 1e-9;
    if (fast || above) {
        m_bubbleDose = std::min(m_bubbleDose + 1, 8 * kStepsPerLevel - 1);
        m_quietSteps = 0;
    } else if (++m_quietSteps >= kRecoverySteps && m_bubbleDose > 0) {
        --m_bubbleDose;
        m_quietSteps = 0;
    }
    state.setBubbleLevel(static_cast<std::uint8_t>(std::min(m_bubbleDose / kStepsPerLevel, 7)));
}

template <class Result>
void Calculator::step(TCalcState& state, const TCalcInput& input, Result& result,
                      const TCalcGasSetup* setup) {
    const double surface = surfaceOf(input);
    const double ambient = ambientOf(input);

    Tensions t = loadsOf(state);
    const bool first = m_prevAmbient < 0;
    if (first) {
        // A state without loads has never been set: start saturated at the surface on air.
        if (std::all_of(t.begin(), t.end(), [](double v) { return v == 0; }))
            t.fill(inspiredInert(surface, kAirInert));
        const double eq = inspiredInert(surface, kAirInert);
        m_residualAtStart =
            std::any_of(t.begin(), t.end(), [eq](double v) { return v > eq + kDesatMargin; });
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
    storeLoads(state, t);

    const double ppO2 = ambient * oxygen;
    const double cns = advanceCns(state.blockValue63() / kCnsScale, ppO2, kStepMinutes);
    state.setBlockValue63(
        static_cast<std::uint32_t>(std::clamp(std::round(cns * kCnsScale), 0.0, 4294967295.0)));
    state.setPpO2(clampU16(ppO2 * kPpO2Scale));
    state.setInspiredInertPressure(clampU16(inspiredInert(ambient, inert) * 4096));

    const double ceiling0 = ceilingPressure(t, levelFactors(0, state.bubbleLevel()));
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
    while (level > 0 &&
           ambient < ceilingPressure(t, levelFactors(level, state.bubbleLevel())) - 1e-9)
        --level;
    state.setMbLevel(static_cast<std::uint8_t>(level));

    const Plans plans = makePlans(t, state, input, false);
    writePlans(plans, result);
    m_stopSeen = m_stopSeen || plans.main.stopLevel > 0;
    m_dived = m_dived || input.overpressure() > 0;
    // The displays draw state byte 62 as their nitrogen bar; input byte 2 is its length.
    const int segments = input.familyCode() > 0 ? std::min<int>(input.familyCode(), 10) : 6;
    state.setStateByte(static_cast<std::uint8_t>(
        nitrogenBar(t, surface, levelFactors(0, state.bubbleLevel()), segments)));
    if constexpr (std::is_same_v<Result, TCalcResultB>)
        result.setGasesInPlay(static_cast<std::uint8_t>(gasesInPlay()));
    m_phase = setup ? phaseAt(ambient, fO2) : 0;
    m_prevAmbient = ambient;
}

template <class Result>
void Calculator::finish(TCalcState& state, const TCalcInput& input, Result& result) {
    const Tensions t = loadsOf(state);
    const double surface = surfaceOf(input);
    const int desat = desaturationMinutes(t, surface);
    const Factors f =
        levelFactors(std::min<int>(state.mbLevel(), kMaxMbLevel), state.bubbleLevel());
    const int model = modelNoFlyMinutes(t, surface, f);
    // Consensus minimum for flying after diving: 12 h, 18 h after repetitive diving, longer (24 h)
    // after a dive with stops.
    m_lastRuleMinutes = !m_dived ? 0 : m_stopSeen ? 1440 : m_residualAtStart ? 1080 : 720;
    result.setDesatMinutes(static_cast<std::uint16_t>(desat));
    result.setNoFlyMinutes(static_cast<std::uint16_t>(std::max(model, m_lastRuleMinutes)));
}
