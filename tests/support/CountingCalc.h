/*
 * Wraps a calculator it owns and passes each of the 22 interface calls on to it unchanged, after
 * first adding one to that call's slot in a CalcCallCounts the test keeps. The slot numbers are
 * the same ones FakeCalc records, so a count and a FakeCalc call log name the same methods. The
 * counts are held by reference, so they stay readable after the owner of the wrapper has destroyed
 * it.
 */
#pragma once
// Forwards every call to another dive calculator and counts the calls by slot number (the slots
// of FakeCalc), so that a test can tell how much calculator work an action costs.

#include "calc/ICalc.h"

#include <array>
#include <memory>
#include <numeric>

struct CalcCallCounts {
    // Indexed directly by slot number, so slot n is bySlot[n]. The 23 entries leave room for slot
    // 22, and entry 0 stays zero.
    std::array<long, 23> bySlot{}; // slot 1-22; 0 unused

    // Adds up all 23 entries, which is the number of forwarded calls because count never touches
    // entry 0. The 0L start makes the sum accumulate in long.
    long total() const { return std::accumulate(bySlot.begin(), bySlot.end(), 0L); }
};

class CountingCalc : public ICalc {
public:
    // inner is dereferenced on every call, so it must not be null. counts must outlive this
    // object.
    CountingCalc(std::unique_ptr<ICalc> inner, CalcCallCounts& counts)
        : m_inner(std::move(inner)), m_counts(counts) {}

    CalcStatus EndDiveA(TCalcState& s, TCalcInput& i, TCalcResultA& r) override {
        // The comma operator runs count before the forward, so the call is counted even if the
        // inner calculator throws. The inner result is returned as it is.
        return count(1), m_inner->EndDiveA(s, i, r);
    }
    CalcStatus GetRecordSizes(std::array<std::int32_t, 8>& s) override {
        return count(2), m_inner->GetRecordSizes(s);
    }
    std::int32_t GetCompartmentFactor(std::int32_t a, std::int32_t b) override {
        return count(3), m_inner->GetCompartmentFactor(a, b);
    }
    std::int32_t GetSurfacePressure(std::int32_t a) override {
        return count(4), m_inner->GetSurfacePressure(a);
    }
    std::int32_t GetTissueLimit(std::int32_t a, const TCalcState& s, const TCalcInput& i) override {
        return count(5), m_inner->GetTissueLimit(a, s, i);
    }
    std::int32_t GetStopDepth(std::int32_t a, std::int32_t b) override {
        return count(6), m_inner->GetStopDepth(a, b);
    }
    std::int32_t StepSampleA(TCalcState& s, TCalcInput& i, TCalcResultA& r) override {
        return count(7), m_inner->StepSampleA(s, i, r);
    }
    CalcStatus BeginDiveA() override { return count(8), m_inner->BeginDiveA(); }
    std::int32_t GetStopCeiling(std::int32_t a, std::int32_t b) override {
        return count(9), m_inner->GetStopCeiling(a, b);
    }
    CalcStatus BeginDive() override { return count(10), m_inner->BeginDive(); }
    CalcStatus SetGasSetup(TCalcGasSetup& g, TCalcResultB& r) override {
        return count(11), m_inner->SetGasSetup(g, r);
    }
    CalcStatus ResetB() override { return count(12), m_inner->ResetB(); }
    CalcStatus StepSampleB(TCalcGasSetup& g, TCalcState& s, TCalcInput& i,
                           TCalcResultB& r) override {
        return count(13), m_inner->StepSampleB(g, s, i, r);
    }
    CalcStatus EndDiveB(TCalcState& s, TCalcInput& i, TCalcResultB& r) override {
        return count(14), m_inner->EndDiveB(s, i, r);
    }
    std::int32_t GetCompartmentFactorB(std::int32_t a, std::int32_t b, std::int32_t c) override {
        return count(15), m_inner->GetCompartmentFactorB(a, b, c);
    }
    CalcStatus Reserved16() override { return count(16), m_inner->Reserved16(); }
    CalcStatus BeginDiveB() override { return count(17), m_inner->BeginDiveB(); }
    CalcStatus GetRecordSizesB(std::array<std::int32_t, 4>& s) override {
        return count(18), m_inner->GetRecordSizesB(s);
    }
    std::int32_t GetPhase() override { return count(19), m_inner->GetPhase(); }
    CalcStatus StepSampleC(TCalcGasSetup& g, TCalcState& s, TCalcInput& i,
                           TCalcResultB& r) override {
        return count(20), m_inner->StepSampleC(g, s, i, r);
    }
    CalcStatus SetDisplayLimits(std::uint16_t a, std::uint8_t b, bool c) override {
        return count(21), m_inner->SetDisplayLimits(a, b, c);
    }
    CalcStatus ComputeAlternate(TCalcState& s, TCalcInput& i, TCalcResultB& r) override {
        return count(22), m_inner->ComputeAlternate(s, i, r);
    }

private:
    // Does no range check, so slot must lie in 0..22. Every caller passes a literal from 1 to 22.
    void count(int slot) { ++m_counts.bySlot[static_cast<std::size_t>(slot)]; }

    std::unique_ptr<ICalc> m_inner;
    CalcCallCounts& m_counts;
};
