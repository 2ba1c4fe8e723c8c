/*
 * Stands in for the dive calculator. Each method appends its slot number to calls, if calls is
 * set, then returns a value from a public field or fixed record sizes and end-of-dive results. A
 * test sets the fields, usually through the setup of fakeCalcFactory, before the profile uses the
 * fake. It watches the sample steps through onStep.
 */
#pragma once
// A scripted dive calculator for the profile tests: records every call by slot number, answers
// the sizes of the real records, and lets a test change the results of the steps.

#include "calc/ICalc.h"
#include "core/decode/DecodeProfile.h"

#include <functional>
#include <memory>
#include <vector>

class FakeCalc : public ICalc {
public:
    // When null, calls are not recorded. The vector must outlive the fake.
    std::vector<int>* calls = nullptr; // slot numbers in call order (owned by the test)
    std::int32_t tissueLimit = 1 << 28;
    std::int32_t stopDepth = 3;
    std::int32_t stopCeiling = 0;
    std::int32_t surfacePressure = 4096;
    std::int32_t phase = 0;
    std::int32_t factor = 1000;
    // Checked only by StepSampleB and StepSampleC. StepSampleA ignores it.
    bool failSteps = false;
    // Checked only by BeginDive (slot 10), not by BeginDiveA or BeginDiveB.
    bool failBegin = false;
    // Called by every step with the sample's state and result (A or B, the other null).
    std::function<void(TCalcState&, TCalcInput&, TCalcResultA*, TCalcResultB*)> onStep;

    void note(int slot) {
        if (calls)
            calls->push_back(slot);
    }
    CalcStatus status(bool fail) const { return fail ? CalcStatus::Failed : CalcStatus::Ok; }

    CalcStatus EndDiveA(TCalcState&, TCalcInput&, TCalcResultA& r) override {
        note(1);
        // The A and B end-of-dive results differ (120/720 against 180/1440), so a test can tell
        // which path filled them.
        r.setDesatMinutes(120);
        r.setNoFlyMinutes(720);
        return CalcStatus::Ok;
    }
    CalcStatus GetRecordSizes(std::array<std::int32_t, 8>& s) override {
        note(2);
        // Fixed sizes returned no matter what state the fake is in.
        s = {75, 16, 73, 16, 16, 75, 16, 73};
        return CalcStatus::Ok;
    }
    std::int32_t GetCompartmentFactor(std::int32_t, std::int32_t) override {
        note(3);
        return factor;
    }
    std::int32_t GetSurfacePressure(std::int32_t) override {
        note(4);
        return surfacePressure;
    }
    std::int32_t GetTissueLimit(std::int32_t, const TCalcState&, const TCalcInput&) override {
        note(5);
        return tissueLimit;
    }
    std::int32_t GetStopDepth(std::int32_t, std::int32_t) override {
        note(6);
        return stopDepth;
    }
    std::int32_t StepSampleA(TCalcState& st, TCalcInput& in, TCalcResultA& r) override {
        note(7);
        if (onStep)
            onStep(st, in, &r, nullptr);
        // Always returns 0 and never fails.
        return 0;
    }
    CalcStatus BeginDiveA() override {
        note(8);
        return CalcStatus::Ok;
    }
    std::int32_t GetStopCeiling(std::int32_t, std::int32_t) override {
        note(9);
        return stopCeiling;
    }
    CalcStatus BeginDive() override {
        note(10);
        return status(failBegin);
    }
    CalcStatus SetGasSetup(TCalcGasSetup&, TCalcResultB&) override {
        note(11);
        return CalcStatus::Ok;
    }
    CalcStatus ResetB() override {
        note(12);
        return CalcStatus::Ok;
    }
    CalcStatus StepSampleB(TCalcGasSetup&, TCalcState& st, TCalcInput& in,
                           TCalcResultB& r) override {
        note(13);
        if (failSteps)
            return CalcStatus::Failed;
        if (onStep)
            onStep(st, in, nullptr, &r);
        return CalcStatus::Ok;
    }
    CalcStatus EndDiveB(TCalcState&, TCalcInput&, TCalcResultB& r) override {
        note(14);
        r.setDesatMinutes(180);
        r.setNoFlyMinutes(1440);
        return CalcStatus::Ok;
    }
    std::int32_t GetCompartmentFactorB(std::int32_t, std::int32_t, std::int32_t) override {
        note(15);
        return factor;
    }
    CalcStatus Reserved16() override {
        note(16);
        return CalcStatus::Ok;
    }
    CalcStatus BeginDiveB() override {
        note(17);
        return CalcStatus::Ok;
    }
    CalcStatus GetRecordSizesB(std::array<std::int32_t, 4>& s) override {
        note(18);
        s = {98, 98, 32, 32};
        return CalcStatus::Ok;
    }
    std::int32_t GetPhase() override {
        note(19);
        return phase;
    }
    CalcStatus StepSampleC(TCalcGasSetup&, TCalcState& st, TCalcInput& in,
                           TCalcResultB& r) override {
        note(20);
        if (failSteps)
            return CalcStatus::Failed;
        if (onStep)
            onStep(st, in, nullptr, &r);
        return CalcStatus::Ok;
    }
    CalcStatus SetDisplayLimits(std::uint16_t, std::uint8_t, bool) override {
        note(21);
        return CalcStatus::Ok;
    }
    CalcStatus ComputeAlternate(TCalcState&, TCalcInput&, TCalcResultB&) override {
        note(22);
        return CalcStatus::Ok;
    }
};

// A factory that hands out one FakeCalc configured by `setup`; the profile owns it.
inline TCalcFactory fakeCalcFactory(std::function<void(FakeCalc&)> setup = {}) {
    // The QString* argument is ignored and the factory never fails. Each call builds a fresh
    // FakeCalc with the default fields and then runs the captured setup, so setup overrides those
    // defaults.
    return [setup](QString*) -> std::unique_ptr<ICalc> {
        auto calc = std::make_unique<FakeCalc>();
        if (setup)
            setup(*calc);
        return calc;
    };
}
