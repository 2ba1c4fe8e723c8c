// Cost of the dive calculator: one 4-s step, and a whole two-hour dive as the replay drives it.

#include "calc/Calculator.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

struct Records {
    TCalcGasSetup setup;
    TCalcState state;
    TCalcInput input;
    TCalcResultB result;

    Records() {
        const double eq = (1.0 - 0.0627) * 0xCB00 / 65536.0;
        for (int i = 0; i < 8; ++i)
            state.setTissueLoad(i, static_cast<std::uint32_t>(std::lround(eq * 268435456.0)));
        state.setWorkloadLevel(1);
        state.setMbLevel(2);
        state.setOxygenFraction(0x3500);
        input.setFilteredTemperature(18 * 256);
        setup.setMbLevel(2);
        setup.setOxygenPercent(0, 21);
        setup.setOxygenPercent(2, 50);
        setup.setPpO2Limit(0, 1400);
        setup.setPpO2Limit(2, 1600);
    }

    void at(double depth) {
        const auto over = static_cast<std::uint32_t>(std::lround(depth * 409.6));
        input.setOverpressure(over);
        input.setAbsolutePressure(4096 + over);
    }

    // The per-sample calls of a B-family replay.
    void step(Calculator& calc) {
        calc.StepSampleB(setup, state, input, result);
        benchmark::DoNotOptimize(calc.GetPhase());
        TCalcState s = state;
        TCalcInput in = input;
        TCalcResultB alt = result;
        calc.ComputeAlternate(s, in, alt);
        benchmark::DoNotOptimize(alt);
    }
};

// One step in decompression at 40 m after 25 min (the dearest case: two schedules with stops).
void BM_CalcStepInDeco(benchmark::State& st) {
    Calculator calc;
    Records r;
    calc.BeginDive();
    calc.SetGasSetup(r.setup, r.result);
    r.at(40);
    for (int n = 0; n < 25 * 15; ++n)
        r.step(calc);
    const TCalcState saved = r.state;
    for (auto _ : st) {
        r.state = saved;
        r.step(calc);
    }
}
BENCHMARK(BM_CalcStepInDeco);

// A two-hour dive: descent, 60 min at 30 m, stops, the rest at 5 m; 1800 steps and the end call.
void BM_CalcTwoHourDive(benchmark::State& st) {
    for (auto _ : st) {
        Calculator calc;
        Records r;
        calc.BeginDive();
        calc.BeginDiveB();
        calc.ResetB();
        calc.SetGasSetup(r.setup, r.result);
        calc.SetDisplayLimits(200, 199, false);
        for (int n = 1; n < 1800; ++n) {
            const double minute = n / 15.0;
            const double depth = minute < 2     ? 15 * minute
                                 : minute < 62  ? 30
                                 : minute < 80  ? 30 - (minute - 62) * 1.5
                                 : minute < 119 ? 3
                                                : 0;
            r.at(depth);
            r.step(calc);
        }
        r.at(0);
        calc.EndDiveB(r.state, r.input, r.result);
        benchmark::DoNotOptimize(r.result);
    }
}
BENCHMARK(BM_CalcTwoHourDive)->Unit(benchmark::kMillisecond);

} // namespace
