// The decompression replay: the dive runs once more through the dive calculator, 4 seconds a
// step, from the tissue loads and settings the dive computer wrote into the pre-dive block.

#include "core/base/ProgramOptions.h"

#include "core/base/AppContext.h"
#include "core/decode/DecodeProfile.h"
#include "core/decode/Pdis.h"
#include "core/decode/ProfileConversions.h"
#include "models/DiveComputerModels.h"
#include "platform/bytes/ByteReader.h"

#include <QObject>
#include <algorithm>
#include <cmath>

namespace {

using CallKind = TCallKind;

// The fraction is of 65536 at 655 per percent: 32 % gives 20960 and 0 gives 0. 21 % takes the
// fixed 0x3500 instead of 21 x 655 = 13755.
std::uint16_t oxygenFraction(int percent) {
    return percent == 21 ? 0x3500 : static_cast<std::uint16_t>(percent * 655);
}

// Any non-Ok status of a start or end call ends construction with a TCalcError that names the
// call.
void check(CalcStatus status, const char* call) {
    if (status != CalcStatus::Ok)
        throw TCalcError(std::string("Calculate.Calc: ") + call + " failed");
}

// Thrown inside one sample's step; caught and reported by the sample loop.
struct StepFailed {};

// This throws the local StepFailed rather than TCalcError, so a failed step spoils only its own
// sample and the loop goes on.
void checkStep(CalcStatus status) {
    if (status != CalcStatus::Ok)
        throw StepFailed{};
}

QString sizeMismatchText() {
    return QObject::tr("Records in Calculate.dll with different length.");
}

// (limit x 33554 + 4096) / 8192: a ppO2 limit in mbar as model pressure (1/4096 bar).
std::uint32_t limitToModelPressure(std::int64_t limit) {
    // It rounds to nearest: 1400 mbar gives (46975600 + 4096) / 8192 = 5734, the default of
    // PpO2LimitPressures.
    return static_cast<std::uint32_t>((limit * 33554 + 4096) / 8192);
}

// This rounds toward minus infinity, where the built-in division truncates: floorDiv(-7, 2) is -4
// where -7 / 2 is -3. The temperature filter needs this below 0 deg C.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Code that ran before on this thread (the raster paint engine's AVX paths, for one) may leave
// the upper halves of the vector registers in use. The calculator's SSE code then pays a state
// transition on its floating-point work, which more than doubles its time; clearing them once
// before the replay costs a few cycles.
void clearUpperVectorHalves() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // The static local means the CPU is tested once per process.
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        asm volatile("vzeroupper");
#endif
}

} // namespace

// Runs after DecodeStream and BuildSeries. It fills the samples' model fields, phases, ppO2 and
// PDIS values, and the profile's limits, desaturation and no-fly times.
void TDecodedProfile::ReplayDecoModel() {
    clearUpperVectorHalves();
    ICalc& calc = *m_calc;
    const TFamilyLayout& rules = Layout();
    const TReplayLayout* layout = rules.Replay;
    const CallKind kind = rules.CallKind;
    const platform::bytes::ByteReader b(PreDive);
    const bool gauge = IsGaugeMode();

    // 1. Size handshake.
    std::array<std::int32_t, 8> sizes{};
    check(calc.GetRecordSizes(sizes), "GetRecordSizes");
    // A size mismatch is only reported; the replay still goes on.
    if (sizes[0] != 75 || sizes[1] != 16 || sizes[2] != 73 || sizes[5] != sizes[0] ||
        sizes[6] != sizes[1] || sizes[7] != sizes[2])
        Report(TDecodeDiagnosticKind::RecordSizes, sizeMismatchText());
    std::array<std::int32_t, 4> sizesB{};
    check(calc.GetRecordSizesB(sizesB), "GetRecordSizesB");
    if (sizesB[0] != 98 || sizesB[1] != 98 || sizesB[2] != 32 || sizesB[3] != 32)
        Report(TDecodeDiagnosticKind::RecordSizes, sizeMismatchText());

    // 2. Setup of the family.
    TCalcState state;
    TCalcInput input;
    TCalcResultA resultA;
    TCalcResultB resultB;
    TCalcGasSetup gasSetup;
    // The workload level starts at 1; families that take it from the stream change it after each
    // sample.
    state.setWorkloadLevel(1);
    // Without a replay layout, the level and altitude class are 0, the block is not read and the
    // records keep their defaults.
    const std::uint8_t mbLevel = layout ? b.u8(layout->mbLevel) : 0;
    const std::uint8_t klass = layout ? b.u8(layout->altitudeClass) : 0;
    std::array<int, 3> oxygen{}; // gas setup percentages
    std::array<std::int16_t, 3> limits{};
    bool endFlag = false;
    if (layout) {
        const TReplayLayout& l = *layout;
        DepthLimit = b.u16(l.depthLimit);
        DiveTimeLimit = l.diveTimeLimit >= 0 ? b.u16(l.diveTimeLimit) : 0xFFFF;
        for (int g = 0; g < 3; ++g)
            PpO2Limits[g] = b.u16(l.ppO2Limit[g]);
        StartCns = b.u8(l.startCns);
        // The raw word is shifted right by 5: 6400 becomes 200, that is 50 bar in quarter bar.
        ReserveLimit = l.reserveLimit >= 0 ? (b.u16(l.reserveLimit) >> 5) : 0;
        // Only bit 0x04 counts; it is applied at the end of the dive, to word 48.
        endFlag = ((l.endFlagIsWord ? b.u16(l.endFlag) : b.u8(l.endFlag)) & 0x04) != 0;
        std::uint16_t rawStart = b.u16(l.startTemperature);
        if (l.clearTemperatureBits)
            rawStart &= 0xFFFC;
        // 0.1 deg C becomes 1/256 deg C: 200 (20.0 deg C) x 6554 / 256 = 5120, which is 20 x 256.
        StartTemperature =
            static_cast<std::int16_t>(static_cast<std::int16_t>(rawStart) * 6554 / 256);
        // The layout's fixed mode is used when given; otherwise bit 0 of the block word at offset
        // 60.
        TemperatureFilterMode = l.filterMode >= 0 ? l.filterMode : (b.u16(60) & 1u);

        for (int i = 0; i < TCalcState::kCompartments; ++i)
            state.setTissueLoad(i, b.u32(l.tissueLoads + 4 * i));
        state.setMbLevel(mbLevel);
        state.setWord38(b.u16(l.stateWords[0]));
        state.setWord40(b.u16(l.stateWords[1]));
        state.setWord48(b.u16(l.stateWords[2]));
        int gas1 = l.gas1OxygenIsByte ? b.u8(l.gas1Oxygen) : b.u16(l.gas1Oxygen);
        // In gauge mode, families with this rule replay on air whatever gas 1 says.
        if (l.gaugeForcesAir && gauge)
            gas1 = 21;
        const std::uint16_t o2 = oxygenFraction(gas1);
        state.setOxygenFraction(o2);
        // Oxygen and inert fractions add up to 65536: 32 % gives 20960 and 44576.
        state.setInertFraction(static_cast<std::uint16_t>(65536 - o2));
        state.setBlockValue63(b.u32(l.stateLongs[0]));
        state.setBlockValue67(b.u32(l.stateLongs[1]));

        // At altitude whenever the 16-bit word at the altitude class offset is nonzero, while the
        // class itself is its low byte.
        input.setAtAltitude(b.u16(l.altitudeClass) > 0 ? 1 : 0);
        input.setAltitudeClass(klass);
        input.setFamilyCode(static_cast<std::uint8_t>(rules.CalcFamilyCode));

        // Model pressures of the ppO2 limits.
        const bool scaled = rules.ScaledPpO2Limits;
        for (int g = 0; g < 3; ++g) {
            std::int64_t limit = PpO2Limits[g];
            // Scaled families raise the limit before converting: 1400 becomes 1427, which gives
            // 5845 instead of 5734.
            if (scaled)
                limit = limit * 33414 / 32768;
            PpO2LimitPressures[g] = limitToModelPressure(limit);
        }

        for (int g = 0; g < 3; ++g) {
            if (l.gasOxygen[g] >= 0)
                oxygen[g] =
                    l.gasOxygenIsByte ? b.u8(l.gasOxygen[g]) : (b.u16(l.gasOxygen[g]) & 0xFF);
            limits[g] = static_cast<std::int16_t>(PpO2Limits[g]);
        }
        if (kind == CallKind::A) {
            resultA.setLevelNoStopTime(99);
            resultA.setNoStopTime(99);
            resultA.setNotGaugeMode(gauge ? 0 : 1);
        } else {
            const auto cap = static_cast<std::uint8_t>(rules.ReplayStopCap);
            resultB.setLevelNoStopTime(cap);
            resultB.setNoStopTime(cap);
            // The first gas comes from the first sample's tank. Tank 4 clamps to gas index 2, like
            // the per-sample gas below.
            resultB.setFirstGas(
                static_cast<std::uint8_t>(std::min<int>(Samples[0].TankIndex, 3) - 1));
            resultB.setGasMode(GasMode);
            // Counts the gases whose oxygen percentage is above 0.
            resultB.setGasesInPlay(static_cast<std::uint8_t>(
                std::count_if(oxygen.begin(), oxygen.end(), [](int p) { return p > 0; })));
            resultB.setNotGaugeMode(gauge ? 0 : 1);
            gasSetup.setAltitudeClass(klass);
            gasSetup.setSetupFlag(1);
            gasSetup.setMbLevel(mbLevel);
            for (int g = 0; g < 3; ++g) {
                gasSetup.setPpO2Limit(g, limits[g]);
                gasSetup.setOxygenPercent(g, static_cast<std::uint8_t>(oxygen[g]));
            }
        }
    }
    // The factors are asked for every family, layout or not, but are stored in the result only
    // with a layout. Family B asks with sub-index 0.
    for (int i = 0; i < TCalcState::kCompartments; ++i) {
        const std::int32_t factor = kind == CallKind::A ? calc.GetCompartmentFactor(i, mbLevel)
                                                        : calc.GetCompartmentFactorB(i, 0, mbLevel);
        if (layout) {
            if (kind == CallKind::A)
                resultA.setFactor(i, static_cast<std::int16_t>(factor));
            else
                resultB.setFactor(i, static_cast<std::int16_t>(factor));
        }
    }
    // The surface pressure of the altitude class is the base of each sample's absolute pressure
    // below.
    const std::int32_t classSurface = calc.GetSurfacePressure(klass);

    // 3. Start calls.
    check(calc.BeginDive(), "BeginDive");
    if (kind == CallKind::A) {
        check(calc.BeginDiveA(), "BeginDiveA");
    } else {
        check(calc.BeginDiveB(), "BeginDiveB");
        check(calc.ResetB(), "ResetB");
        check(calc.SetGasSetup(gasSetup, resultB), "SetGasSetup");
        check(
            calc.SetDisplayLimits(layout->timeCap, layout->noStopCap, rules.ExtendedDisplayLimits),
            "SetDisplayLimits");
    }

    // This is asked after the start calls; from here on StopDepth and StopCeiling answer levels 0
    // to 16 from the tables.
    AskStopTables();

    // 4. One step per sample.
    const bool workloadFromStream = rules.WorkloadFromStream;
    const bool alternateRead = rules.ReadsResultB;
    const bool pdisOn = rules.Pdis && !gauge;
    TPdis pdis(*this);
    if (pdisOn)
        pdis.Begin(oxygen, limits, Samples[0].TankIndex);
    // previousLevel starts at the block's level, so only a level change during the dive marks
    // samples.
    std::uint8_t previousLevel = mbLevel;
    bool levelChanged = false;
    bool filterStarted = false;
    bool ppO2High = false;
    const std::int64_t basePressure = ClassBasePressure(klass);

    for (std::size_t i = 0; i < Samples.size(); ++i) {
        TProfileSample& s = Samples[i];
        s.Index = static_cast<std::int32_t>(i);
        // overMbar is 0 at or above the surface; for example, a sample 79 mbar down gives a model
        // overpressure of 324, below 328, so it counts as surface, while 80 mbar gives 328 and is
        // kept.
        const int overMbar = std::max(0, s.Pressure - SurfacePressure);
        std::uint32_t over = 0;
        if (s.Pressure > SurfacePressure) {
            over = static_cast<std::uint32_t>(
                (std::int64_t{s.Pressure - SurfacePressure} * 33554 + 4096) / 8192);
            if (over < 328)
                over = 0;
        }
        // Tanks 1 to 3 map to gas indices 0 to 2; tank 4 shares index 2.
        const int gas = std::min<int>(s.TankIndex, 3) - 1;
        // Phase is preset here and set to 0 by the catch if the step fails.
        s.Phase = 5;
        try {
            input.setTemperature(static_cast<std::int16_t>(s.Temperature * 6554 / 256));
            input.setOverpressure(over);
            input.setAbsolutePressure(static_cast<std::uint32_t>(classSurface) + over);
            gasSetup.setOverpressureMbar(static_cast<std::uint16_t>(overMbar));
            gasSetup.setAbsolutePressureMbar(static_cast<std::uint16_t>(s.Pressure));
            gasSetup.setTemperature(s.Temperature);
            gasSetup.setCurrentGas(static_cast<std::uint8_t>(gas));

            std::uint8_t phase = 5;
            // The first sample gets no step: it stores the start state as read from the block.
            if (i > 0) {
                switch (kind) {
                case CallKind::B: {
                    checkStep(calc.StepSampleB(gasSetup, state, input, resultB));
                    // The phase encodes the gas: phase 0 on gas 1 gives 5, and phase 2 on gas 2
                    // gives 3 + 8 = 11.
                    phase = static_cast<std::uint8_t>(calc.GetPhase() + 1 + 4 * (gas + 1));
                    // The alternate plans cost as much as the step; they are made only for the
                    // families whose alternate result is read (the others read ResultA).
                    // Made in the sample itself, whose alternate result is empty till now.
                    if (alternateRead) {
                        // Copies are used so that the alternate plan cannot change the running
                        // state and input.
                        TCalcState stateCopy = state;
                        TCalcInput inputCopy = input;
                        s.AltResultB = resultB;
                        checkStep(calc.ComputeAlternate(stateCopy, inputCopy, s.AltResultB));
                    }
                    break;
                }
                case CallKind::C:
                    checkStep(calc.StepSampleC(gasSetup, state, input, resultB));
                    break;
                case CallKind::A:
                    calc.StepSampleA(state, input, resultA);
                    break;
                }
            }
            const std::uint8_t level = state.mbLevel();
            std::uint8_t reduced = 0;
            // levelChanged stays set for the rest of the dive, so every later sample shows the
            // reduced level; LevelReduced marks only the changing sample.
            if (level != previousLevel) {
                reduced = (ProgramOptions().AlarmMissedSafetyStop && !gauge) ? 1 : 0;
                levelChanged = true;
            }
            previousLevel = level;

            // Temperature filter, in 1/256 deg C; its value goes into the next step's input.
            std::int64_t filtered = input.filteredTemperature();
            const std::int64_t raw = input.temperature();
            if (!filterStarted) {
                filtered = raw;
                // The filter follows the raw value until the dive is past 60 s (sample 16) and
                // more than 450 mbar down. It then starts from the block's start temperature, not
                // from the raw value.
                if (i * 4 > 60 && overMbar > 450) {
                    filterStarted = true;
                    filtered = StartTemperature;
                }
            } else if (rules.FilteredTemperature && overMbar > 0) {
                if (TemperatureFilterMode == 1) {
                    // Mode 1 moves 1/16 of the way: filtered 5120 and raw 4864 give
                    // floorDiv(81672, 16) = 5104.
                    filtered = floorDiv(15 * filtered + raw + 8, 16);
                } else {
                    // Other modes run 8 passes of 1/128 each; the filter holds still at the
                    // surface, where overMbar is 0.
                    for (int pass = 0; pass < 8; ++pass)
                        filtered = floorDiv(127 * filtered + raw, 128);
                }
            }
            // The filtered value is stored in the input, so it feeds the next sample's step.
            input.setFilteredTemperature(static_cast<std::int16_t>(filtered));

            s.Phase = phase;
            s.StateByte = state.stateByte();
            s.LevelReduced = reduced;
            s.LevelReducedShown = (levelChanged && !gauge) ? 1 : 0;
            s.ModelState = state;
            s.ResultA = resultA;
            s.ResultB = resultB;
            s.CalcInput = input;
        } catch (const StepFailed&) {
            s.AltResultB = TCalcResultB{};
            s.Phase = 0;
            Report(TDecodeDiagnosticKind::CalculatorStep, QObject::tr("Error in Calculate.dll"),
                   static_cast<int>(i));
        }

        // Tissue limits are asked even for a failed sample, from whatever its ModelState and
        // CalcInput hold.
        for (int g = 0; g < TCalcState::kCompartments; ++g)
            s.TissueLimits[static_cast<std::size_t>(g)] =
                calc.GetTissueLimit(g, s.ModelState, s.CalcInput);

        // Bits 3 to 5 of the alarm bits set the workload level; this is set after the step, so it
        // acts on the next sample.
        if (i > 0 && workloadFromStream)
            state.setWorkloadLevel(static_cast<std::uint8_t>((s.AlarmBits >> 3) & 0x07));

        // ppO2 above the gas's limit, with hysteresis; a gas change starts afresh.
        const std::int64_t m = PpO2LimitPressures[i == 0 ? 0 : static_cast<std::size_t>(gas)];
        if (i > 0 && s.TankIndex != Samples[i - 1].TankIndex) {
            ppO2High = false;
        } else {
            const std::int64_t f = state.oxygenFraction();
            const std::int64_t p = (basePressure + over) * f / 65536;
            // 205 model units is what 50 mbar converts to. This rule switches on once the limit is
            // below the ppO2 at 50 mbar less depth, and off once it is above the ppO2 at the
            // actual depth.
            if (rules.ReducedPpO2Check) {
                const std::int64_t reduced =
                    (basePressure + std::max<std::int64_t>(std::int64_t{over} - 205, 0)) * f /
                    65536;
                if (m < reduced)
                    ppO2High = true;
                else if (m > p)
                    ppO2High = false;
            } else {
                // Otherwise it switches on above the limit and off only once the ppO2 is 205 units
                // below it; between the two the state holds.
                if (m < p)
                    ppO2High = true;
                else if (p < m - 205)
                    ppO2High = false;
            }
        }
        s.PpO2High = ppO2High ? 1 : 0;

        if (pdisOn) {
            pdis.Step(s, state, input, resultB, overMbar);
        } else {
            // Without PDIS each sample stores the fixed value 0xFFF3 and depth 0.
            s.Pdis = static_cast<std::int16_t>(0xFFF3);
            s.PdisDepth = 0;
        }
    }

    // 5. End of the dive.
    input.setAbsolutePressure(input.absolutePressure() - input.overpressure());
    input.setOverpressure(0);
    // Word 48 is set to 0xFFFF only when the block's end flag is set.
    if (endFlag)
        state.setWord48(0xFFFF);
    if (kind == CallKind::A) {
        check(calc.EndDiveA(state, input, resultA), "EndDiveA");
        DesatTime = resultA.desatMinutes();
        NoFlyTime = resultA.noFlyMinutes();
    } else {
        check(calc.EndDiveB(state, input, resultB), "EndDiveB");
        DesatTime = resultB.desatMinutes();
        NoFlyTime = resultB.noFlyMinutes();
    }
}

// The tables cover both altitude flags and levels 0 to 16, 34 entries each.
void TDecodedProfile::AskStopTables() {
    for (int altitude = 0; altitude < 2; ++altitude)
        for (int level = 0; level < kStopTableLevels; ++level) {
            const auto a = static_cast<std::size_t>(altitude);
            const auto l = static_cast<std::size_t>(level);
            m_stopDepths[a][l] = m_calc->GetStopDepth(level, altitude);
            m_stopCeilings[a][l] = m_calc->GetStopCeiling(level, altitude);
        }
    m_haveStopTables = true;
}

int TDecodedProfile::StopDepth(int level, bool atAltitude) const {
    // Levels outside the tables, or calls made before the replay filled them, go straight to the
    // calculator.
    if (m_haveStopTables && level >= 0 && level < kStopTableLevels)
        return m_stopDepths[atAltitude ? 1 : 0][static_cast<std::size_t>(level)];
    return m_calc->GetStopDepth(level, atAltitude ? 1 : 0);
}

int TDecodedProfile::StopCeiling(int level, bool atAltitude) const {
    if (m_haveStopTables && level >= 0 && level < kStopTableLevels)
        return m_stopCeilings[atAltitude ? 1 : 0][static_cast<std::size_t>(level)];
    return m_calc->GetStopCeiling(level, atAltitude ? 1 : 0);
}
