#pragma once
// Records exchanged between the program and the dive calculator (libCalculate.so).
//
// Each record is a fixed-size little-endian byte block: the program zero-fills it, fills the fields
// it owns and hands it to the calculator by reference; the calculator owns every other byte. The
// typed accessors read and write at fixed offsets; the generic ones (u8/u16/i16/u32) serve fields
// the named accessors do not cover. Header-only: the program includes it without linking the
// calculator. Plain values: no thread affinity, nothing thrown (offsets are checked by assertion).

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

template <std::size_t N> struct TCalcRecord {
    static constexpr std::size_t kSize = N;
    std::array<std::uint8_t, N> bytes{};

    void clear() { bytes.fill(0); }

    std::uint8_t u8(std::size_t off) const {
        assert(off < N);
        return bytes[off];
    }
    void setU8(std::size_t off, std::uint8_t v) {
        assert(off < N);
        bytes[off] = v;
    }
    std::uint16_t u16(std::size_t off) const {
        assert(off + 2 <= N);
        return static_cast<std::uint16_t>(bytes[off] | (bytes[off + 1] << 8));
    }
    void setU16(std::size_t off, std::uint16_t v) {
        assert(off + 2 <= N);
        bytes[off] = static_cast<std::uint8_t>(v);
        bytes[off + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    std::int16_t i16(std::size_t off) const { return static_cast<std::int16_t>(u16(off)); }
    void setI16(std::size_t off, std::int16_t v) { setU16(off, static_cast<std::uint16_t>(v)); }
    std::uint32_t u32(std::size_t off) const {
        assert(off + 4 <= N);
        return static_cast<std::uint32_t>(bytes[off]) |
               (static_cast<std::uint32_t>(bytes[off + 1]) << 8) |
               (static_cast<std::uint32_t>(bytes[off + 2]) << 16) |
               (static_cast<std::uint32_t>(bytes[off + 3]) << 24);
    }
    void setU32(std::size_t off, std::uint32_t v) {
        assert(off + 4 <= N);
        for (std::size_t i = 0; i < 4; ++i)
            bytes[off + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }

    friend bool operator==(const TCalcRecord&, const TCalcRecord&) = default;
};

// Model state carried from step to step. Tissue loads are inert-gas tensions in bar x 2^28.
struct TCalcState : TCalcRecord<75> {
    static constexpr int kCompartments = 8;

    std::uint32_t tissueLoad(int i) const { return u32(4 * static_cast<std::size_t>(i)); }
    void setTissueLoad(int i, std::uint32_t v) { setU32(4 * static_cast<std::size_t>(i), v); }
    std::uint8_t workloadLevel() const { return u8(32); } // 0-7, 1 at the start
    void setWorkloadLevel(std::uint8_t v) { setU8(32, v); }
    std::uint8_t temperatureLoadLevel() const { return u8(33); } // 0-15
    void setTemperatureLoadLevel(std::uint8_t v) { setU8(33, v); }
    std::uint8_t bubbleLevel() const { return u8(34); } // 0-7
    void setBubbleLevel(std::uint8_t v) { setU8(34, v); }
    std::uint8_t mbLevel() const { return u8(35); } // microbubble level in force, 0-5
    void setMbLevel(std::uint8_t v) { setU8(35, v); }
    // Words copied from the pre-dive block; the calculator leaves them alone.
    std::uint16_t word38() const { return u16(38); }
    void setWord38(std::uint16_t v) { setU16(38, v); }
    std::uint16_t word40() const { return u16(40); }
    void setWord40(std::uint16_t v) { setU16(40, v); }
    std::uint16_t word48() const { return u16(48); } // 0xFFFF before the end call: end flag
    void setWord48(std::uint16_t v) { setU16(48, v); }
    // Inspired inert-gas pressure of the last step in 1/4096 bar (calculator-owned).
    std::uint16_t inspiredInertPressure() const { return u16(44); }
    void setInspiredInertPressure(std::uint16_t v) { setU16(44, v); }
    std::uint16_t inertFraction() const { return u16(56); } // x 65536
    void setInertFraction(std::uint16_t v) { setU16(56, v); }
    std::uint16_t oxygenFraction() const { return u16(58); } // x 65536; 21 % is 0x3500
    void setOxygenFraction(std::uint16_t v) { setU16(58, v); }
    std::uint16_t ppO2() const { return u16(60); } // 1/4150.272 bar
    void setPpO2(std::uint16_t v) { setU16(60, v); }
    std::uint8_t stateByte() const { return u8(62); } // nitrogen bar, 0 to input byte 2
    void setStateByte(std::uint8_t v) { setU8(62, v); }
    // uint32 at 63 holds the CNS clock in % x 2^24; its upper word (65) is CNS in % x 256.
    std::uint32_t blockValue63() const { return u32(63); }
    void setBlockValue63(std::uint32_t v) { setU32(63, v); }
    std::uint16_t cns() const { return u16(65); }
    void setCns(std::uint16_t v) { setU16(65, v); }
    std::uint32_t blockValue67() const { return u32(67); }
    void setBlockValue67(std::uint32_t v) { setU32(67, v); }
};

// Input of one step: where the diver is.
struct TCalcInput : TCalcRecord<16> {
    std::uint8_t atAltitude() const { return u8(0); }
    void setAtAltitude(std::uint8_t v) { setU8(0, v); }
    std::uint8_t altitudeClass() const { return u8(1); } // 0-5
    void setAltitudeClass(std::uint8_t v) { setU8(1, v); }
    // Segments of the display's nitrogen bar: 10 for families 0-2, else 6.
    std::uint8_t familyCode() const { return u8(2); }
    void setFamilyCode(std::uint8_t v) { setU8(2, v); }
    std::int16_t temperature() const { return i16(4); } // 1/256 degC
    void setTemperature(std::int16_t v) { setI16(4, v); }
    std::int16_t filteredTemperature() const { return i16(6); } // 1/256 degC
    void setFilteredTemperature(std::int16_t v) { setI16(6, v); }
    std::uint32_t overpressure() const { return u32(8); } // 1/4096 bar
    void setOverpressure(std::uint32_t v) { setU32(8, v); }
    std::uint32_t absolutePressure() const { return u32(12); } // 1/4096 bar
    void setAbsolutePressure(std::uint32_t v) { setU32(12, v); }
};

// Results of families 16, 18 and 20. Ascent-time tables hold 11 entries (stop levels 0-10).
struct TCalcResultA : TCalcRecord<73> {
    static constexpr std::size_t kFactors = 34;

    std::uint8_t noStopFlag() const { return u8(0); } // 1: neither stop nor level stop pending
    void setNoStopFlag(std::uint8_t v) { setU8(0, v); }
    std::uint8_t missedStopFlag() const { return u8(2); } // 1: above the ceiling
    void setMissedStopFlag(std::uint8_t v) { setU8(2, v); }
    std::uint8_t levelStop() const { return u8(4); }
    void setLevelStop(std::uint8_t v) { setU8(4, v); }
    std::uint8_t stopLevel() const { return u8(5); }
    void setStopLevel(std::uint8_t v) { setU8(5, v); }
    std::uint8_t levelNoStopTime() const { return u8(6); } // minutes, 99 at the start
    void setLevelNoStopTime(std::uint8_t v) { setU8(6, v); }
    std::uint8_t noStopTime() const { return u8(7); } // minutes, 99 at the start
    void setNoStopTime(std::uint8_t v) { setU8(7, v); }
    std::uint8_t levelAscentTime(int level) const { return u8(8 + idx(level)); }
    void setLevelAscentTime(int level, std::uint8_t v) { setU8(8 + idx(level), v); }
    std::uint8_t ascentTime(int level) const { return u8(19 + idx(level)); }
    void setAscentTime(int level, std::uint8_t v) { setU8(19 + idx(level), v); }
    std::uint16_t levelStopTime() const { return u16(30); }
    void setLevelStopTime(std::uint16_t v) { setU16(30, v); }
    std::uint16_t stopTime() const { return u16(32); }
    void setStopTime(std::uint16_t v) { setU16(32, v); }
    std::int16_t factor(int i) const { return i16(kFactors + 2 * idx(i)); }
    void setFactor(int i, std::int16_t v) { setI16(kFactors + 2 * idx(i), v); }
    std::uint16_t desatMinutes() const { return u16(66); }
    void setDesatMinutes(std::uint16_t v) { setU16(66, v); }
    std::uint16_t noFlyMinutes() const { return u16(68); }
    void setNoFlyMinutes(std::uint16_t v) { setU16(68, v); }
    std::uint8_t notGaugeMode() const { return u8(72); }
    void setNotGaugeMode(std::uint8_t v) { setU8(72, v); }

private:
    static std::size_t idx(int i) { return static_cast<std::size_t>(i); }
};

// Results of families 0-2, 19, 24 and 28. Ascent-time tables hold 11 entries (stop levels 0-10).
struct TCalcResultB : TCalcRecord<98> {
    static constexpr std::size_t kFactors = 40;

    std::uint8_t noStopFlag() const { return u8(0); } // 1: neither stop nor level stop pending
    void setNoStopFlag(std::uint8_t v) { setU8(0, v); }
    std::uint8_t missedStopFlag() const { return u8(2); } // 1: above the ceiling
    void setMissedStopFlag(std::uint8_t v) { setU8(2, v); }
    std::uint8_t levelStop() const { return u8(4); }
    void setLevelStop(std::uint8_t v) { setU8(4, v); }
    std::uint8_t stopLevel() const { return u8(5); }
    void setStopLevel(std::uint8_t v) { setU8(5, v); }
    std::uint8_t levelNoStopTime() const { return u8(7); } // minutes; the display cap at start
    void setLevelNoStopTime(std::uint8_t v) { setU8(7, v); }
    std::uint8_t noStopTime() const { return u8(8); } // minutes; the display cap at start
    void setNoStopTime(std::uint8_t v) { setU8(8, v); }
    std::uint8_t firstGas() const { return u8(9); } // first sample's TankIndex - 1
    void setFirstGas(std::uint8_t v) { setU8(9, v); }
    std::uint8_t gasMode() const { return u8(10); }
    void setGasMode(std::uint8_t v) { setU8(10, v); }
    std::uint8_t gasesInPlay() const { return u8(11); }
    void setGasesInPlay(std::uint8_t v) { setU8(11, v); }
    std::uint8_t levelAscentTime(int level) const { return u8(12 + idx(level)); }
    void setLevelAscentTime(int level, std::uint8_t v) { setU8(12 + idx(level), v); }
    std::uint8_t ascentTime(int level) const { return u8(23 + idx(level)); }
    void setAscentTime(int level, std::uint8_t v) { setU8(23 + idx(level), v); }
    std::uint16_t levelStopTime() const { return u16(36); }
    void setLevelStopTime(std::uint16_t v) { setU16(36, v); }
    std::uint16_t stopTime() const { return u16(38); }
    void setStopTime(std::uint16_t v) { setU16(38, v); }
    std::int16_t factor(int i) const { return i16(kFactors + 2 * idx(i)); }
    void setFactor(int i, std::int16_t v) { setI16(kFactors + 2 * idx(i), v); }
    std::uint16_t desatMinutes() const { return u16(84); }
    void setDesatMinutes(std::uint16_t v) { setU16(84, v); }
    std::uint16_t noFlyMinutes() const { return u16(86); }
    void setNoFlyMinutes(std::uint16_t v) { setU16(86, v); }
    std::uint8_t notGaugeMode() const { return u8(97); }
    void setNotGaugeMode(std::uint8_t v) { setU8(97, v); }

private:
    static std::size_t idx(int i) { return static_cast<std::size_t>(i); }
};

// Gas setup of families 0-2, 19, 24 and 28, refreshed by the program before each step.
struct TCalcGasSetup : TCalcRecord<32> {
    std::uint8_t altitudeClass() const { return u8(0); }
    void setAltitudeClass(std::uint8_t v) { setU8(0, v); }
    std::uint8_t setupFlag() const { return u8(1); } // 1
    void setSetupFlag(std::uint8_t v) { setU8(1, v); }
    std::uint8_t mbLevel() const { return u8(2); }
    void setMbLevel(std::uint8_t v) { setU8(2, v); }
    std::uint16_t overpressureMbar() const { return u16(4); }
    void setOverpressureMbar(std::uint16_t v) { setU16(4, v); }
    std::uint16_t absolutePressureMbar() const { return u16(6); }
    void setAbsolutePressureMbar(std::uint16_t v) { setU16(6, v); }
    std::int16_t temperature() const { return i16(8); } // 0.1 degC
    void setTemperature(std::int16_t v) { setI16(8, v); }
    std::int16_t ppO2Limit(int gas) const { return i16(22 + 2 * idx(gas)); } // mbar; -1: none
    void setPpO2Limit(int gas, std::int16_t v) { setI16(22 + 2 * idx(gas), v); }
    std::uint8_t oxygenPercent(int gas) const { return u8(28 + idx(gas)); } // 0: gas not set
    void setOxygenPercent(int gas, std::uint8_t v) { setU8(28 + idx(gas), v); }
    std::uint8_t currentGas() const { return u8(31); } // TankIndex - 1
    void setCurrentGas(std::uint8_t v) { setU8(31, v); }

private:
    static std::size_t idx(int i) { return static_cast<std::size_t>(i); }
};

static_assert(sizeof(TCalcState) == 75 && TCalcState::kSize == 75);
static_assert(sizeof(TCalcInput) == 16 && TCalcInput::kSize == 16);
static_assert(sizeof(TCalcResultA) == 73 && TCalcResultA::kSize == 73);
static_assert(sizeof(TCalcResultB) == 98 && TCalcResultB::kSize == 98);
static_assert(sizeof(TCalcGasSetup) == 32 && TCalcGasSetup::kSize == 32);
