#pragma once
// The identity of a download, handed with the memory image to the store routine.

#include <cstdint>

struct TDCIdent {
    std::uint32_t DeviceClock = 0; // the computer's clock counter (half seconds) when read
    std::uint8_t ModelCode = 0;    // the model type
    std::uint8_t ModelVariant = 0; // model type 17 only: the family of the variant
    std::uint32_t SerialNumber = 0;
};

// The computer type its dives are stored under: the model type with the variant above it.
std::int64_t DiveComputerTypeOf(const TDCIdent& ident);
