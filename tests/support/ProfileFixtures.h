#pragma once
// Builders of pre-dive blocks and sample streams for the profile tests.

#include "core/decode/DecodeProfile.h"
#include "models/DiveComputerModels.h"
#include "support/FakeCalc.h"

#include <QByteArray>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

namespace fixtures {

// The pre-dive block length of a family, as the model table has it.
inline int blockLength(int family) {
    const TDiveComputerModel* model = FindDiveComputerModel(family);
    if (!model)
        throw std::invalid_argument("no dive computer model of family " + std::to_string(family));
    return model->BlockLength;
}

struct Block {
    QByteArray bytes;
    explicit Block(int family) : bytes(blockLength(family), '\0') {}
    Block& u8(int off, unsigned v) {
        bytes[off] = static_cast<char>(v);
        return *this;
    }
    Block& u16(int off, unsigned v) { return u8(off, v & 0xFF).u8(off + 1, (v >> 8) & 0xFF); }
    Block& u32(int off, unsigned v) { return u16(off, v & 0xFFFF).u16(off + 2, v >> 16); }
};

// Byte-coded stream helpers.
inline QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// Prefix-coded record of type t; `rest` fills the type byte below the prefix, `extra` follows.
inline QByteArray rec(int t, unsigned rest = 0, std::initializer_list<int> extra = {}) {
    QByteArray out;
    for (int k = 0; k < t / 8; ++k)
        out.append(static_cast<char>(0xFF));
    const int ones = t % 8;
    const unsigned restMask = (1u << (7 - ones)) - 1u;
    out.append(static_cast<char>(((0xFF00u >> ones) & 0xFFu) | (rest & restMask)));
    for (int v : extra)
        out.append(static_cast<char>(v));
    return out;
}

// Prefix-coded record of type t whose long field (15 - t mod 8 bits) holds value.
inline QByteArray longRec(int t, int value) {
    const int bits = 15 - t % 8;
    const unsigned v = static_cast<unsigned>(value) & ((1u << bits) - 1u);
    return rec(t, v >> 8, {static_cast<int>(v & 0xFF)});
}

// Prefix-coded record of type t followed by a big-endian word.
inline QByteArray wordRec(int t, int word) {
    return rec(t, 0, {(word >> 8) & 0xFF, word & 0xFF});
}

inline int typeOf(int family) {
    return family == 17 ? 0x11011 : family;
}

inline std::unique_ptr<TDecodedProfile> decode(int family, const QByteArray& block,
                                               const QByteArray& stream,
                                               std::function<void(FakeCalc&)> setup = {}) {
    return std::make_unique<TDecodedProfile>(stream, block, typeOf(family), 0.f, 0.f, 0.f, 0.f, 0.f,
                                             0.f, fakeCalcFactory(std::move(setup)));
}

} // namespace fixtures
