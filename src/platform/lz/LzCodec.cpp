#include "platform/lz/LzCodec.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <vector>

namespace platform::lz {
namespace {

constexpr std::array<unsigned char, 8> Magic{'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr int WindowSize = 4096;
constexpr int WindowMask = WindowSize - 1;
constexpr int WindowStart = WindowSize - 16;
constexpr int MinMatch = 3;
constexpr int MaxMatch = 18;
// References stay well inside the window so that no byte is overwritten before it is read.
constexpr int MaxDistance = WindowSize - MaxMatch;
constexpr int HashBits = 15;
constexpr int MaxChain = 48;

std::uint32_t hash3(const unsigned char* p) {
    return ((p[0] << 10) ^ (p[1] << 5) ^ p[2]) & ((1u << HashBits) - 1);
}

} // namespace

bool IsCompressed(const QByteArray& head) {
    if (head.size() < int(Magic.size()))
        return false;
    for (std::size_t i = 0; i < Magic.size(); ++i)
        if (static_cast<unsigned char>(head[int(i)]) != Magic[i])
            return false;
    return true;
}

QByteArray Compress(const QByteArray& data, char lastChar) {
    const auto* in = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype n = data.size();
    // Worst case: every byte a literal, one flag byte per eight.
    QByteArray out(HeaderSize + n + n / 8 + 2, Qt::Uninitialized);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    std::copy(Magic.begin(), Magic.end(), o);
    o[8] = 'A';
    o[9] = static_cast<unsigned char>(lastChar);
    qToLittleEndian<quint32>(quint32(n), o + 10);
    qsizetype at = HeaderSize;

    // Hash chains over positions of the input; -1 ends a chain. Links are kept for the last
    // window only: a chain is followed no further back than a reference reaches, and a slot is
    // reused only by a position a whole window later.
    std::vector<qsizetype> head(std::size_t(1) << HashBits, -1);
    std::vector<qsizetype> prev(WindowSize, -1);
    auto insert = [&](qsizetype pos) {
        if (pos + MinMatch > n)
            return;
        const std::uint32_t h = hash3(in + pos);
        prev[std::size_t(pos & WindowMask)] = head[h];
        head[h] = pos;
    };

    qsizetype pos = 0;
    while (pos < n) {
        const qsizetype flagAt = at++;
        unsigned char flags = 0;
        for (int bit = 0; bit < 8 && pos < n; ++bit) {
            int bestLen = 0;
            qsizetype bestPos = 0;
            if (pos + MinMatch <= n) {
                const int limit = int(std::min<qsizetype>(MaxMatch, n - pos));
                qsizetype cand = head[hash3(in + pos)];
                for (int chain = 0; cand >= 0 && pos - cand <= MaxDistance && chain < MaxChain;
                     ++chain, cand = prev[std::size_t(cand & WindowMask)]) {
                    if (in[cand + bestLen] != in[pos + bestLen] || in[cand] != in[pos])
                        continue;
                    int l = 0;
                    while (l < limit && in[cand + l] == in[pos + l])
                        ++l;
                    if (l > bestLen) {
                        bestLen = l;
                        bestPos = cand;
                        if (l == limit)
                            break;
                    }
                }
            }
            if (bestLen >= MinMatch) {
                const int w = int((WindowStart + bestPos) & WindowMask);
                o[at++] = static_cast<unsigned char>(w & 0xFF);
                o[at++] = static_cast<unsigned char>(((w >> 4) & 0xF0) | (bestLen - MinMatch));
                for (int i = 0; i < bestLen; ++i)
                    insert(pos + i);
                pos += bestLen;
            } else {
                flags |= static_cast<unsigned char>(1u << bit);
                o[at++] = in[pos];
                insert(pos);
                ++pos;
            }
        }
        o[flagAt] = flags;
    }
    out.truncate(at);
    return out;
}

TExpanded Expand(const QByteArray& file) {
    TExpanded r;
    if (!IsCompressed(file) || file.size() < HeaderSize) {
        r.Error = QStringLiteral("not a compressed file");
        return r;
    }
    if (file[8] != 'A') {
        r.Error = QStringLiteral("unknown compression mode");
        return r;
    }
    r.LastChar = file[9];
    const quint32 length = qFromLittleEndian<quint32>(file.constData() + 10);
    const auto* in = reinterpret_cast<const unsigned char*>(file.constData());
    const qsizetype end = file.size();
    // A literal costs at least 9/8 of a byte and a reference expands at most 18 from 2, so a
    // length beyond that bound is damage, not a reason to reserve memory.
    if (quint64(length) > quint64(end - HeaderSize) * 9 + 18) {
        r.Error = QStringLiteral("recorded length exceeds what the data can hold");
        return r;
    }
    std::array<unsigned char, WindowSize> window;
    window.fill(' ');
    int w = WindowStart;
    QByteArray out;
    out.resize(qsizetype(length));
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    qsizetype produced = 0;
    qsizetype p = HeaderSize;
    while (p < end && produced < qsizetype(length)) {
        const unsigned char flags = in[p++];
        for (int bit = 0; bit < 8 && p < end && produced < qsizetype(length); ++bit) {
            if (flags & (1u << bit)) {
                const unsigned char c = in[p++];
                o[produced++] = c;
                window[std::size_t(w)] = c;
                w = (w + 1) & WindowMask;
                continue;
            }
            if (p + 2 > end) {
                r.Error = QStringLiteral("truncated reference");
                return r;
            }
            const int b0 = in[p], b1 = in[p + 1];
            p += 2;
            int src = b0 | ((b1 & 0xF0) << 4);
            const int count = (b1 & 0x0F) + MinMatch;
            if (produced + count > qsizetype(length)) {
                r.Error = QStringLiteral("data runs past the recorded length");
                return r;
            }
            for (int i = 0; i < count; ++i) {
                const unsigned char c = window[std::size_t(src)];
                src = (src + 1) & WindowMask;
                o[produced++] = c;
                window[std::size_t(w)] = c;
                w = (w + 1) & WindowMask;
            }
        }
    }
    if (produced != qsizetype(length)) {
        r.Error = QStringLiteral("truncated data");
        return r;
    }
    if (p != end) {
        r.Error = QStringLiteral("data runs past the recorded length");
        return r;
    }
    r.Data = std::move(out);
    r.Ok = true;
    return r;
}

} // namespace platform::lz
