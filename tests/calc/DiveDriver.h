#pragma once
// Drives an ICalc through a dive the way the profile replay does: the start calls, one step per
// 4-s sample from the second sample on, the end call. Depths in metres of fresh water (0.1 bar/m).

#include "calc/ICalc.h"

#include <cmath>

namespace calctest {

inline constexpr double kEqAir = (1.0 - 0.0627) * 0xCB00 / 65536.0; // saturated at 1.0 bar
// Saturated on air at a surface pressure in bar.
inline constexpr double eqAir(double surface) {
    return (surface - 0.0627) * 0xCB00 / 65536.0;
}

struct DiveDriver {
    enum class Family { A, B };

    ICalc& calc;
    Family family;
    TCalcState state;
    TCalcInput input;
    TCalcResultA resultA;
    TCalcResultB resultB;
    TCalcResultB altResult;
    TCalcGasSetup setup;
    int surface4096 = 4096;
    int surfaceMbar = 0; // > 0: the surface pressure the gas setup reports (B families)
    int samples = 0;
    int phase = 0;

    // startLoad < 0: saturated on air at the calculator's surface pressure of the class.
    DiveDriver(ICalc& c, Family f, int mbLevel = 0, int altitudeClass = 0, double startLoad = -1)
        : calc(c), family(f) {
        if (startLoad < 0)
            startLoad = eqAir(calc.GetSurfacePressure(altitudeClass) / 4096.0);
        for (int i = 0; i < 8; ++i)
            state.setTissueLoad(i,
                                static_cast<std::uint32_t>(std::lround(startLoad * 268435456.0)));
        state.setWorkloadLevel(1);
        state.setMbLevel(static_cast<std::uint8_t>(mbLevel));
        state.setOxygenFraction(0x3500);
        input.setAtAltitude(altitudeClass > 0 ? 1 : 0);
        input.setAltitudeClass(static_cast<std::uint8_t>(altitudeClass));
        input.setFamilyCode(f == Family::B ? 10 : 6);
        setTemperature(25.0);
        setup.setAltitudeClass(static_cast<std::uint8_t>(altitudeClass));
        setup.setSetupFlag(1);
        setup.setMbLevel(static_cast<std::uint8_t>(mbLevel));
        setup.setOxygenPercent(0, 21);
        setup.setPpO2Limit(0, 1400);
        setup.setPpO2Limit(1, 1600);
        setup.setPpO2Limit(2, 1600);
        for (int i = 0; i < 8; ++i) {
            resultA.setFactor(i, static_cast<std::int16_t>(calc.GetCompartmentFactor(i, mbLevel)));
            resultB.setFactor(i,
                              static_cast<std::int16_t>(calc.GetCompartmentFactorB(i, 0, mbLevel)));
        }
        resultA.setNoStopTime(99);
        resultA.setLevelNoStopTime(99);
        resultB.setNoStopTime(199);
        resultB.setLevelNoStopTime(199);
        resultA.setNotGaugeMode(1);
        resultB.setNotGaugeMode(1);
    }

    void setTemperature(double celsius) {
        input.setTemperature(static_cast<std::int16_t>(celsius * 256));
        input.setFilteredTemperature(static_cast<std::int16_t>(celsius * 256));
    }

    // The start calls in the program's order. Returns false when one fails.
    bool begin() {
        std::array<std::int32_t, 8> sizes{};
        std::array<std::int32_t, 4> sizesB{};
        bool ok = calc.GetRecordSizes(sizes) == CalcStatus::Ok;
        ok = ok && calc.GetRecordSizesB(sizesB) == CalcStatus::Ok;
        for (int i = 0; i < 8; ++i)
            family == Family::A ? calc.GetCompartmentFactor(i, state.mbLevel())
                                : calc.GetCompartmentFactorB(i, 0, state.mbLevel());
        surface4096 = calc.GetSurfacePressure(input.altitudeClass());
        ok = ok && calc.BeginDive() == CalcStatus::Ok;
        if (family == Family::B) {
            ok = ok && calc.BeginDiveB() == CalcStatus::Ok;
            ok = ok && calc.ResetB() == CalcStatus::Ok;
            ok = ok && calc.SetGasSetup(setup, resultB) == CalcStatus::Ok;
            ok = ok && calc.SetDisplayLimits(200, 199, false) == CalcStatus::Ok;
        } else {
            ok = ok && calc.BeginDiveA() == CalcStatus::Ok;
        }
        return ok;
    }

    // One sample at the depth; the first sample is not stepped.
    bool sample(double depth) {
        const auto over = static_cast<std::uint32_t>(std::lround(std::max(depth, 0.0) * 409.6));
        input.setOverpressure(over);
        input.setAbsolutePressure(static_cast<std::uint32_t>(surface4096) + over);
        setup.setOverpressureMbar(
            static_cast<std::uint16_t>(std::lround(std::max(depth, 0.0) * 100)));
        if (surfaceMbar > 0)
            setup.setAbsolutePressureMbar(
                static_cast<std::uint16_t>(surfaceMbar + std::lround(std::max(depth, 0.0) * 100)));
        bool ok = true;
        if (samples++ > 0) {
            if (family == Family::A) {
                calc.StepSampleA(state, input, resultA);
            } else {
                ok = calc.StepSampleB(setup, state, input, resultB) == CalcStatus::Ok;
                phase = calc.GetPhase();
                TCalcState s = state;
                TCalcInput in = input;
                altResult = resultB;
                ok = ok && calc.ComputeAlternate(s, in, altResult) == CalcStatus::Ok;
            }
        }
        return ok;
    }

    double depth() const { return input.overpressure() / 409.6; }

    void hold(double depth, double minutes) {
        for (int n = static_cast<int>(std::lround(minutes * 15)); n > 0; --n)
            sample(depth);
    }

    // Linear change at `rate` m/min; the last sample lands on `to`.
    void travel(double to, double rate) {
        const double from = depth();
        const double stepMetres = rate / 15.0;
        const int n = std::max(1, static_cast<int>(std::ceil(std::abs(to - from) / stepMetres)));
        for (int k = 1; k <= n; ++k)
            sample(from + (to - from) * k / n);
    }

    int stopLevel() const {
        return family == Family::A ? resultA.stopLevel() : resultB.stopLevel();
    }
    int levelStop() const {
        return family == Family::A ? resultA.levelStop() : resultB.levelStop();
    }
    int noStopTime() const {
        return family == Family::A ? resultA.noStopTime() : resultB.noStopTime();
    }
    int levelNoStopTime() const {
        return family == Family::A ? resultA.levelNoStopTime() : resultB.levelNoStopTime();
    }
    // Ascent time with stops, as the display reads it; 0 without stops.
    int ascentTime() const {
        const int level = stopLevel();
        if (level == 0)
            return 0;
        return family == Family::A ? resultA.ascentTime(level) : resultB.ascentTime(level);
    }
    int levelAscentTime() const {
        const int level = levelStop();
        if (level == 0)
            return 0;
        return family == Family::A ? resultA.levelAscentTime(level)
                                   : resultB.levelAscentTime(level);
    }

    // Follows the stops the calculator asks for, then surfaces at 10 m/min.
    void ascendWithStops(int maxSamples = 20000) {
        const bool altitude = input.atAltitude() != 0;
        while (maxSamples-- > 0) {
            const int level = std::max(stopLevel(), levelStop());
            const double stop = calc.GetStopDepth(level, altitude);
            if (level == 0 || depth() > stop + 0.05) {
                const double target = level == 0 ? 0.0 : stop;
                if (depth() <= 0.0)
                    return;
                sample(std::max(target, depth() - 10.0 / 15.0));
            } else {
                sample(stop);
            }
        }
    }

    // The end call: the overpressure leaves the absolute pressure.
    bool end() {
        input.setAbsolutePressure(input.absolutePressure() - input.overpressure());
        input.setOverpressure(0);
        return family == Family::A ? calc.EndDiveA(state, input, resultA) == CalcStatus::Ok
                                   : calc.EndDiveB(state, input, resultB) == CalcStatus::Ok;
    }
    int desat() const {
        return family == Family::A ? resultA.desatMinutes() : resultB.desatMinutes();
    }
    int noFly() const {
        return family == Family::A ? resultA.noFlyMinutes() : resultB.noFlyMinutes();
    }

    double load(int i) const { return state.tissueLoad(i) / 268435456.0; }

    // Minutes from leaving the surface until a stop first appears, at `depth` after a descent at
    // 18 m/min (the last 4-s step without a stop); the dive starts at the surface.
    double noStopUntilStop(double depth, double maxMinutes = 400) {
        const int start = samples;
        travel(depth, 18);
        while (stopLevel() == 0 && samples - start < maxMinutes * 15)
            sample(depth);
        return (samples - start - 1) / 15.0;
    }
};

} // namespace calctest
