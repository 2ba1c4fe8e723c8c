#pragma once
// The dive calculator interface, implemented by libCalculate.so (ProgID "Calculate.Calc", created
// through platform::com::ServerRegistry with interface name "ICalc").
//
// The declaration order is the slot order the program relies on. Methods returning CalcStatus
// report failure by value (the caller turns Failed into its own exception); methods returning
// int32_t return a value. Records go by reference; the caller owns them. Each object keeps its own
// dive state, so several objects may live at once; one object is used from one thread at a time.
// No method throws.
//
// Replay order: GetRecordSizes, GetRecordSizesB, eight GetCompartmentFactor(B), GetSurfacePressure,
// BeginDive; then BeginDiveB, ResetB, SetGasSetup, SetDisplayLimits (B families) or BeginDiveA
// (A families); one step per sample from the second (StepSampleB + GetPhase + ComputeAlternate,
// StepSampleC or StepSampleA); at the end EndDiveB or EndDiveA.

#include "calc/CalcRecords.h"

#include <array>
#include <cstdint>

enum class CalcStatus : std::int32_t { Ok = 0, Failed = 1 };

class ICalc {
public:
    virtual ~ICalc() = default;

    // Slot 1: desaturation (word 66) and no-fly minutes (word 68) at the end of an A-family dive.
    virtual CalcStatus EndDiveA(TCalcState& state, TCalcInput& input, TCalcResultA& result) = 0;
    // Slot 2: 75, 16, 73, 16, 16, 75, 16, 73.
    virtual CalcStatus GetRecordSizes(std::array<std::int32_t, 8>& sizes) = 0;
    // Slot 3: conservatism factor of compartment index (0-7) at microbubble level (0-5), in
    // 1/1000 of the tolerated supersaturation; 0 marks a compartment the model does not use.
    virtual std::int32_t GetCompartmentFactor(std::int32_t index, std::int32_t level) = 0;
    // Slot 4: surface pressure of the altitude class in 1/4096 bar.
    virtual std::int32_t GetSurfacePressure(std::int32_t altitudeClass) = 0;
    // Slot 5: tolerated load of compartment index at the class surface pressure and the state's
    // microbubble level, in bar x 2^27 (so load / limit x 50 is the percentage of the tolerance).
    virtual std::int32_t GetTissueLimit(std::int32_t index, const TCalcState& state,
                                        const TCalcInput& input) = 0;
    // Slot 6: stop depth of a stop level in metres.
    virtual std::int32_t GetStopDepth(std::int32_t level, std::int32_t atAltitude) = 0;
    // Slot 7: one 4-s step of an A-family dive; the return value carries no meaning.
    virtual std::int32_t StepSampleA(TCalcState& state, TCalcInput& input,
                                     TCalcResultA& result) = 0;
    // Slot 8.
    virtual CalcStatus BeginDiveA() = 0;
    // Slot 9: overpressure of the stop depth of a stop level in 1/4096 bar.
    virtual std::int32_t GetStopCeiling(std::int32_t level, std::int32_t atAltitude) = 0;
    // Slot 10.
    virtual CalcStatus BeginDive() = 0;
    // Slot 11: takes the gases, limits and microbubble level; fills the result's gas count.
    virtual CalcStatus SetGasSetup(TCalcGasSetup& setup, TCalcResultB& result) = 0;
    // Slot 12.
    virtual CalcStatus ResetB() = 0;
    // Slot 13: one 4-s step of a B-family dive.
    virtual CalcStatus StepSampleB(TCalcGasSetup& setup, TCalcState& state, TCalcInput& input,
                                   TCalcResultB& result) = 0;
    // Slot 14: desaturation (word 84) and no-fly minutes (word 86) at the end of a B-family dive.
    virtual CalcStatus EndDiveB(TCalcState& state, TCalcInput& input, TCalcResultB& result) = 0;
    // Slot 15: as GetCompartmentFactor; gas is 0.
    virtual std::int32_t GetCompartmentFactorB(std::int32_t index, std::int32_t gas,
                                               std::int32_t level) = 0;
    // Slot 16: never called; kept so the slots keep their places.
    virtual CalcStatus Reserved16() = 0;
    // Slot 17.
    virtual CalcStatus BeginDiveB() = 0;
    // Slot 18: 98, 98, 32, 32.
    virtual CalcStatus GetRecordSizesB(std::array<std::int32_t, 4>& sizes) = 0;
    // Slot 19: gas advice after the last step: the index (0-2) of the gas to breathe here. The
    // program shows the gas breathed when it is the one advised and a switch symbol otherwise.
    virtual std::int32_t GetPhase() = 0;
    // Slot 20: one 4-s step of a family-28 dive (same arguments as StepSampleB).
    virtual CalcStatus StepSampleC(TCalcGasSetup& setup, TCalcState& state, TCalcInput& input,
                                   TCalcResultB& result) = 0;
    // Slot 21: display caps of stop/ascent times (word) and no-stop times (byte); the flag is
    // accepted without effect.
    virtual CalcStatus SetDisplayLimits(std::uint16_t timeCap, std::uint8_t noStopCap,
                                        bool flag) = 0;
    // Slot 22: the schedule on the other gas: switching to richer gases in play where their
    // limits allow, or on the first gas when the richest is breathed already. The caller passes
    // copies; the alternate result is written into the result copy.
    virtual CalcStatus ComputeAlternate(TCalcState& state, TCalcInput& input,
                                        TCalcResultB& result) = 0;
};
