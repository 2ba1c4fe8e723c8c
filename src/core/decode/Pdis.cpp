/*
 * Runs the intermediate-stop state machine over replayed samples. The constructor fixes the water
 * type, the length unit and the thresholds H, T and E. Begin resets the state and computes each
 * gas's MOD and inert share. Step must then run once per sample, in order, after that sample's
 * calculator step. It takes a candidate depth and gas from ComputePdisDepth, rounds the depth to a
 * whole metre or foot, compares it with the stop depth and the diver's overpressure, and writes
 * Pdis and PdisDepth.
 */
#include "core/decode/Pdis.h"
#include "core/decode/ProfileConversions.h"
#include "core/units/Units.h"

#include <algorithm>

namespace {

// These codes are written to Pdis when no hold runs; a running hold writes hold*4 instead, at most
// 120.
constexpr std::uint16_t kIdle = 0xFFF3;
constexpr std::uint16_t kArmed = 0xFFF2;
constexpr std::uint16_t kPassed = 0xFFF1;
constexpr std::uint16_t kDone = 0xFFF0;

int oxygenFraction(int percent) {
    // 32% gives 20960; only 21% takes the fixed value.
    return percent == 21 ? 0x3500 : percent * 655;
}

// Stop depth in mbar of the stop level, one less when above 0.
int stopDepthMbar(int stopLevel, bool atAltitude, bool salt, bool feet) {
    static constexpr int levels[16][2] = {
        {0, 0},  {2, 1},   {4, 3},   {5, 4},   {6, 5},   {7, 6},   {8, 7},   {9, 8},
        {10, 9}, {11, 10}, {12, 11}, {13, 12}, {14, 13}, {15, 14}, {15, 15}, {15, 15}};
    static constexpr int metres[13] = {0, 2, 3, 4, 6, 9, 12, 15, 18, 21, 24, 27, 30};
    static constexpr int feetTable[13] = {0, 7, 10, 13, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    // The row is clamped to 12 to stay inside both 13-entry tables. Stop level 3 at sea level
    // gives row 5, then 9 m, then 900 mbar in fresh water, returned as 899.
    const int row = std::min(levels[std::clamp(stopLevel, 0, 15)][atAltitude ? 1 : 0], 12);
    int mbar;
    if (feet) {
        const int f = feetTable[row];
        mbar = salt ? (f * 31240 + 500) / 1000 : (f * 30480 + 500) / 1000;
    } else {
        const int m = metres[row];
        mbar = salt ? (m * 102500 + 500) / 1000 : m * 100;
    }
    return mbar > 0 ? mbar - 1 : mbar;
}

} // namespace

int MaxOperatingPressure(int S, int L, int p) {
    if (L == -1)
        return 50000;
    const std::int64_t f = oxygenFraction(p);
    if (f <= 0)
        return 0;
    // Rounded division. With L 1400 and 32%, f is 20960 and e = (93559200 + 10480) / 20960 = 4464;
    // with S 1000 the MOD is 3464.
    const std::int64_t e = (std::int64_t{L} * 66828 + f / 2) / f;
    return S < e ? static_cast<int>(e - S) : 0;
}

TPdis::TPdis(const TDecodedProfile& profile) : m_profile(profile) {
    const bool salt = (profile.SettingsWord & 0x00100000u) != 0;
    const bool feet = LengthUnit() == 1;
    m_salt = salt;
    m_feet = feet;
    m_band = salt ? (feet ? 62 : 51) : (feet ? 61 : 50);
    m_stepT = salt ? (feet ? 312 : 308) : (feet ? 305 : 300);
    m_minimum = salt ? (feet ? 781 : 820) : (feet ? 762 : 800);
}

void TPdis::Begin(const std::array<int, 3>& oxygen, const std::array<std::int16_t, 3>& limits,
                  int firstTank) {
    m_state = kIdle;
    m_hold = 0;
    m_gas = std::clamp(firstTank, 1, 3) - 1;
    m_heldValue = 0;
    const int surface = AltitudeSurfacePressure(m_profile.SurfacePressure);
    for (int g = 0; g < 3; ++g) {
        // A gas with no oxygen percentage gets a MOD of 0xFFFF as its cap.
        m_mod[g] = oxygen[g] > 0 ? MaxOperatingPressure(surface, limits[g], oxygen[g]) : 0xFFFF;
        m_inert[g] = 65536 - (oxygen[g] == 21 ? 0x3500 : oxygen[g] * 655);
    }
}

int TPdis::ComputePdisDepth(const TCalcState& state, const TCalcInput& input,
                            const TCalcResultB& result, int gasInUse,
                            const std::array<std::int32_t, TCalcState::kCompartments>* known) {
    // Leading compartment among 2-7 (ties to the higher one); a compartment without a known
    // tolerance takes no part.
    ICalc& calc = m_profile.Calc();
    std::int64_t leadingLoad = 0;
    std::int64_t best = -1;
    // If no compartment has a positive limit, leadingLoad stays 0 and every candidate becomes 0.
    for (int i = 2; i < 8; ++i) {
        const std::int32_t limit =
            known ? (*known)[static_cast<std::size_t>(i)] : calc.GetTissueLimit(i, state, input);
        if (limit <= 0)
            continue;
        const std::int64_t share = std::int64_t{state.tissueLoad(i)} * 100 / limit;
        if (share >= best) {
            best = share;
            leadingLoad = state.tissueLoad(i);
        }
    }
    static constexpr int baseTable[5] = {3518, 3134, 2766, 2286, 2286};
    // Altitude class 0 gives 3518 * 1000 / 4096 = 858.
    const std::int64_t base =
        std::int64_t{baseTable[std::clamp<int>(input.altitudeClass(), 0, 4)]} * 1000 / 4096;
    const int inPlay = result.gasesInPlay();
    std::array<std::int64_t, 3> candidate{};
    for (int g = 0; g < 3; ++g) {
        // Gas 0 is always tried; the others are tried only when enough gases are in play or the
        // diver is on them. Gases 1 and 2 are then capped at their MOD.
        const bool considered = g == 0 || (g == 1 && (inPlay > 2 || gasInUse == 1)) ||
                                (g == 2 && (inPlay > 1 || gasInUse == 2));
        if (!considered || m_inert[g] <= 0)
            continue;
        const std::int64_t d = (leadingLoad * 1000 / m_inert[g]) / 4096;
        candidate[g] = d > base ? d - base : 0;
        if (g > 0)
            candidate[g] = std::min<std::int64_t>(candidate[g], m_mod[g]);
    }
    // During a hold, the current gas keeps the value captured when the hold began.
    if (m_hold > 0 && m_gas == gasInUse)
        candidate[m_gas] = m_heldValue;

    const std::int64_t T = m_stepT;
    int chosen = 0;
    if (gasInUse == 0) {
        // On gas 0 with three gases in play, stay on 0 while its candidate is deeper than gas 1's
        // MOD plus T. Otherwise take 1 while gas 1's candidate is deeper than gas 2's MOD plus T,
        // and else take 2. With T 300, MOD 3464 and candidate 4000, 3764 < 4000 keeps gas 0.
        if (inPlay > 2)
            chosen = (m_mod[1] + T < candidate[0]) ? 0 : (m_mod[2] + T < candidate[1]) ? 1 : 2;
        else if (inPlay == 2)
            chosen = (m_mod[2] + T < candidate[0]) ? 0 : 2;
        else
            chosen = 0;
    } else if (gasInUse == 1) {
        if (inPlay > 1)
            chosen = (m_mod[2] + T < candidate[1]) ? 1 : 2;
        else
            chosen = 0;
    } else {
        chosen = 2;
    }
    m_gas = chosen;
    return static_cast<int>(std::min<std::int64_t>(candidate[chosen], 0x7FFFFFFF));
}

void TPdis::Step(TProfileSample& s, const TCalcState& state, const TCalcInput& input,
                 const TCalcResultB& result, int O) {
    const bool salt = m_salt;
    const bool feet = m_feet;
    const int gasInUse = std::clamp<int>(s.TankIndex, 1, 3) - 1;
    // The sample's limits were asked for its own state; a workload taken from the stream after
    // the step makes the state another one.
    const bool same = state.bytes == s.ModelState.bytes && input.bytes == s.CalcInput.bytes;
    const int R =
        ComputePdisDepth(state, input, result, gasInUse, same ? &s.TissueLimits : nullptr);

    // R is cut to a whole foot or metre, converted back, then raised by 1 mbar.
    int D;
    if (feet) {
        D = FeetToPressure(PressureToFeet(R, salt), salt);
    } else {
        const int wholeMetres = PressureToDecimetres(R, salt) / 10;
        D = DecimetresToPressure(wholeMetres * 10, salt);
    }
    D += 1;
    s.PdisDepth = static_cast<std::uint16_t>(D);

    const int S = stopDepthMbar(result.stopLevel(), input.atAltitude() != 0, salt, feet);
    const int H = m_band, T = m_stepT, E = m_minimum;
    // An armed machine with no hold falls back to idle once D is shallower than the stop depth
    // plus T, or below E.
    if (m_state == kArmed && m_hold == 0 && (S + T > D || D < E)) {
        m_state = kIdle;
    } else if (D + H < O) {
        if (m_state != kArmed && S + T <= D && D >= E) {
            m_hold = 0;
            m_state = kArmed;
        } else {
            m_hold = 0;
        }
    } else {
        // Diver shallower than D by more than T means the stop is passed. Diver no deeper than D
        // and at most T above it, on the PDIS gas, starts a 31-step hold with R frozen.
        if (m_state == kArmed && O + T < D) {
            m_hold = 0;
            m_state = kPassed;
        } else if (m_state == kArmed && m_hold == 0 && O <= D && D <= O + T && m_gas == gasInUse) {
            m_heldValue = R;
            m_hold = 31;
        }
    }
    // The first countdown happens on the same step, so a hold shows 120 first and, unless
    // cancelled, reaches done on its 31st step.
    if (m_hold > 0) {
        --m_hold;
        if (m_hold == 0)
            m_state = kDone;
    }
    s.Pdis = static_cast<std::int16_t>(m_hold > 0 ? m_hold * 4 : m_state);
}
