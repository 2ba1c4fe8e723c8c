#pragma once
// The profile-dependent intermediate stop of families 0-2 and 19: a running state machine fed one
// replayed sample at a time. Internal to the profile replay.

#include "core/decode/DecodeProfile.h"

#include <array>
#include <cstdint>

// MOD of a gas in mbar of overpressure: S the class surface pressure in mbar, L the ppO2 limit in
// mbar (-1: none, giving 50000), p the oxygen percentage.
int MaxOperatingPressure(int S, int L, int p);

class TPdis {
public:
    explicit TPdis(const TDecodedProfile& profile);

    // Before the first sample: the gases' oxygen percentages and ppO2 limits, the first tank.
    void Begin(const std::array<int, 3>& oxygen, const std::array<std::int16_t, 3>& limits,
               int firstTank);
    // One sample after its step: sets the sample's Pdis and PdisDepth.
    void Step(TProfileSample& s, const TCalcState& state, const TCalcInput& input,
              const TCalcResultB& result, int overpressureMbar);

    // The candidate depth (mbar of overpressure) of the sample; chooses the PDIS gas. `known`:
    // the calculator's tissue limits for this state and input, when the replay has them.
    int
    ComputePdisDepth(const TCalcState& state, const TCalcInput& input, const TCalcResultB& result,
                     int gasInUse,
                     const std::array<std::int32_t, TCalcState::kCompartments>* known = nullptr);

private:
    const TDecodedProfile& m_profile;
    std::array<int, 3> m_mod{0xFFFF, 0xFFFF, 0xFFFF};
    std::array<int, 3> m_inert{};
    std::uint16_t m_state = 0xFFF3;
    int m_hold = 0;
    int m_gas = 0; // 0-based PDIS gas
    int m_heldValue = 0;
    int m_band = 50, m_stepT = 300, m_minimum = 800; // H, T, E
    bool m_salt = false, m_feet = false;             // read once: the same for every step
};
