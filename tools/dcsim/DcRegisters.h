#pragma once
// The registers of the simulated computer: which ones answer a read straight away, with what
// width, and the values a computer of each model leaves the factory with, in the units the
// program stores (pressures in 1/128 bar, depth limits in centimetres of fresh water, ...).

#include "DcMemory.h"

#include <cstdint>
#include <map>

namespace dcsim {

// A request key: the command byte, or 0xFF00 + sub-command for extended commands.
using Key = std::uint16_t;
inline constexpr Key Ext = 0xFF00;
// Registers without a command of their own (parts of the gas block).
inline constexpr Key PPO2MaxT2User = 0xFE01, PPO2MaxT3User = 0xFE02, GasBlockFlag = 0xFE03;
inline constexpr Key SwitchesA = Ext | 0x34;
inline constexpr Key ClockKey = 0x1A;
inline constexpr Key LanguageKey = Ext | 0x37;

struct Plain {
    Key key;
    int width;
};
// The register a read answers straight from, with its width; nullptr for other requests.
const Plain* FindPlainRead(Key key);

struct Options;

// What a computer holds when it leaves the factory. `options` has its model defaults resolved
// (software version, variant).
struct FactoryState {
    std::map<Key, Bytes> registers;  // every plain read's register, at its width
    std::uint8_t owner[20][32] = {}; // zero-terminated lines of up to 31 bytes
    std::uint8_t emergency[20][32] = {};
    Bytes languageList; // 4-byte total length, then 32-byte directory entries
};
FactoryState FactorySettings(const Options& options);

// The capability words CapsA1, CapsA2, CapsB1, CapsB2 of a model, unless options set them.
void CapabilityWords(const Options& options, std::uint32_t (&caps)[4]);

} // namespace dcsim
