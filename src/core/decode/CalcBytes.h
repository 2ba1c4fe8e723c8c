#pragma once
// Reads of calculator records at offsets computed from values the calculator returned (a stop
// level used as a table index): an offset beyond the record reads 0.

#include "calc/CalcRecords.h"

#include <cstddef>
#include <cstdint>

template <std::size_t N> std::uint8_t SafeU8(const TCalcRecord<N>& r, long offset) {
    return (offset >= 0 && static_cast<std::size_t>(offset) < N)
               ? r.bytes[static_cast<std::size_t>(offset)]
               : 0;
}

template <std::size_t N> std::uint16_t SafeU16(const TCalcRecord<N>& r, long offset) {
    return (offset >= 0 && static_cast<std::size_t>(offset) + 2 <= N)
               ? r.u16(static_cast<std::size_t>(offset))
               : 0;
}
