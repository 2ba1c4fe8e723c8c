#pragma once
// Bounded little-endian reads of a dive's pre-dive block. The block comes from the logbook or from
// a dive computer and is not trusted: a field that lies (partly) beyond the bytes present reads 0.

#include <QByteArray>
#include <cstdint>

namespace predive {

inline std::uint8_t byteAt(const QByteArray& b, int offset) {
    if (offset < 0 || offset >= b.size())
        return 0;
    return static_cast<std::uint8_t>(b[offset]);
}

inline std::uint16_t wordAt(const QByteArray& b, int offset) {
    if (offset < 0 || qsizetype(offset) + 2 > b.size())
        return 0;
    return static_cast<std::uint16_t>(byteAt(b, offset) | (byteAt(b, offset + 1) << 8));
}

inline std::uint32_t dwordAt(const QByteArray& b, int offset) {
    if (offset < 0 || qsizetype(offset) + 4 > b.size())
        return 0;
    return static_cast<std::uint32_t>(wordAt(b, offset)) |
           (static_cast<std::uint32_t>(wordAt(b, offset + 2)) << 16);
}

} // namespace predive
