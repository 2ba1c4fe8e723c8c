#pragma once
// The dive calculator behind ICalc: runs DecoModel over one dive, 4 seconds per step, and reports
// stops, no-stop and ascent times, CNS, adaptation levels, desaturation and no-fly times.
//
// One object per replayed dive; it keeps the dive's running values (previous pressure, gas setup,
// display caps, bubble dose) and nothing else: several objects live at once. Use one object from
// one thread at a time. Nothing is thrown.

#include "calc/DecoModel.h"
#include "calc/ICalc.h"
#include "calc/ModelMemo.h"

class Calculator final : public ICalc {
public:
    Calculator();

    CalcStatus EndDiveA(TCalcState& state, TCalcInput& input, TCalcResultA& result) override;
    CalcStatus GetRecordSizes(std::array<std::int32_t, 8>& sizes) override;
    std::int32_t GetCompartmentFactor(std::int32_t index, std::int32_t level) override;
    std::int32_t GetSurfacePressure(std::int32_t altitudeClass) override;
    std::int32_t GetTissueLimit(std::int32_t index, const TCalcState& state,
                                const TCalcInput& input) override;
    std::int32_t GetStopDepth(std::int32_t level, std::int32_t atAltitude) override;
    std::int32_t StepSampleA(TCalcState& state, TCalcInput& input, TCalcResultA& result) override;
    CalcStatus BeginDiveA() override;
    std::int32_t GetStopCeiling(std::int32_t level, std::int32_t atAltitude) override;
    CalcStatus BeginDive() override;
    CalcStatus SetGasSetup(TCalcGasSetup& setup, TCalcResultB& result) override;
    CalcStatus ResetB() override;
    CalcStatus StepSampleB(TCalcGasSetup& setup, TCalcState& state, TCalcInput& input,
                           TCalcResultB& result) override;
    CalcStatus EndDiveB(TCalcState& state, TCalcInput& input, TCalcResultB& result) override;
    std::int32_t GetCompartmentFactorB(std::int32_t index, std::int32_t gas,
                                       std::int32_t level) override;
    CalcStatus Reserved16() override;
    CalcStatus BeginDiveB() override;
    CalcStatus GetRecordSizesB(std::array<std::int32_t, 4>& sizes) override;
    std::int32_t GetPhase() override;
    CalcStatus StepSampleC(TCalcGasSetup& setup, TCalcState& state, TCalcInput& input,
                           TCalcResultB& result) override;
    CalcStatus SetDisplayLimits(std::uint16_t timeCap, std::uint8_t noStopCap, bool flag) override;
    CalcStatus ComputeAlternate(TCalcState& state, TCalcInput& input,
                                TCalcResultB& result) override;

    // What the residual nitrogen a record starts with adds to its no-fly minimum: the share of a
    // dive's residual (0-1), which moves the minimum toward 24 h, and its own desaturation.
    struct ResidualRule {
        double share = 0;
        int desatMinutes = 0;
    };
    // The no-fly rule minimum of the last end call, in minutes: 0, 720, 1080 or 1440 by the dives
    // made, moved toward 1440 by the residual nitrogen the record started with.
    int lastNoFlyRuleMinutes() const { return m_lastRuleMinutes; }
    // The sixteen compartment tensions (bar) after the last step.
    const calc::Tensions& tensions() const { return m_tensions; }

private:
    struct Plans {
        calc::Schedule main;  // microbubble level 0
        calc::Schedule level; // microbubble level in force
        int noStop = 0;
        int levelNoStop = 0;
        int mbLevel = 0;
    };

    template <class Result>
    void step(TCalcState& state, const TCalcInput& input, Result& result,
              const TCalcGasSetup* setup);
    template <class Result> void finish(TCalcState& state, const TCalcInput& input, Result& result);
    template <class Result> void writePlans(const Plans& plans, Result& result) const;
    Plans makePlans(const calc::Tensions& t, const TCalcState& state, const TCalcInput& input,
                    bool withSwitches) const;
    void updateAdaptation(TCalcState& state, const TCalcInput& input, double ambient,
                          double ceiling);
    int phaseAt(double ambient, std::uint16_t oxygenFraction) const;
    // Nitrogen is judged against the surface pressure the diver rested at: the real one where the
    // gas setup reports it (its lowest reading), else the rest the start loads show within the
    // class. Oxygen is judged against the real one or the class's highest.
    double surfaceOf(const TCalcInput& input) const;
    double oxygenSurfaceOf(const TCalcInput& input) const;
    double ambientOf(const TCalcInput& input) const;
    void takeRealSurface(const TCalcGasSetup& setup);
    calc::Tensions tensionsOf(const TCalcState& state, double surface) const;
    void storeTensions(TCalcState& state, const TCalcInput& input, const calc::Tensions& t);
    // The equilibrium the start loads show the diver rested at, not below the one at the surface
    // nitrogen is judged against (the real one, or that rest itself where only the class is known).
    double restOf(const calc::Tensions& t, const TCalcInput& input) const;
    int gasesInPlay() const;
    calc::Factors factorsOf(const TCalcState& state, int level) const;

    std::uint16_t m_timeCap = 99;
    std::uint8_t m_noStopCap = 99;
    bool m_displayFlag = false;
    bool m_haveSetup = false;
    TCalcGasSetup m_setup;
    double m_prevAmbient = -1; // < 0: no step yet
    // The sixteen tensions of the last step, and the group loads it wrote into the state: a state
    // holding other loads starts the model afresh from them.
    calc::Tensions m_tensions{};
    std::array<std::uint32_t, calc::kGroups> m_written{};
    bool m_haveTensions = false;
    double m_realSurface = -1;    // bar, from the gas setup; < 0: the class's
    double m_restSurface = -1;    // bar, the rest the start loads show within the class
    double m_deepest = 0;         // bar above the surface, the dive's deepest point
    double m_restEquilibrium = 0; // bar: the nitrogen bar is empty within kDesatMargin of it
    int m_phase = 0;
    double m_bubbleDose = 0; // points of fast ascent or missed stop, less the recovery
    int m_quietSteps = 0;    // steps since the dose last changed
    int m_coldSteps = 0;     // underwater steps since the cold level last moved
    int m_dives = 0;         // descents after a minute or more at the surface
    int m_surfaceSteps = 0;  // steps at the surface since the last under water
    bool m_stopSeen = false;
    ResidualRule m_residual; // what the residual nitrogen at the start adds to the no-fly minimum
    int m_lastRuleMinutes = 0;
    mutable calc::ModelMemo m_memo; // answers only, never state: const calls may fill it
};
