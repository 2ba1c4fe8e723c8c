/*
 * Compresses and expands the LZ format declared in the header. Compress finds matches through
 * three-byte hash chains over the input and writes each group of up to eight items behind a flag
 * byte that is reserved first and filled once the group is done. Expansion runs through TExpander,
 * which keeps its flag bits, a half-read reference and the 4096-byte window between Feed calls, so
 * the stream may arrive in pieces of any size. Expand checks the header with ReadHeader and
 * LengthFits before expanding anything, and Finish must follow the last Feed to catch a stream
 * that stops early.
 */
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
// Window index of the first output byte; the rest of the window starts as blanks.
constexpr int WindowStart = WindowSize - 16;
constexpr int MinMatch = 3;
constexpr int MaxMatch = 18;
// References stay well inside the window so that no byte is overwritten before it is read.
constexpr int MaxDistance = WindowSize - MaxMatch;
constexpr int HashBits = 15;
// Most candidates followed per position; it bounds the time spent on long chains of equal hashes,
// at the cost of missing older matches.
constexpr int MaxChain = 48;

// Folds three bytes into 15 bits; different triples can share a value, so every candidate is still
// compared byte by byte.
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
    // Positions with fewer than three bytes left are not hashed, since hash3 would read past the
    // end.
    auto insert = [&](qsizetype pos) {
        if (pos + MinMatch > n)
            return;
        const std::uint32_t h = hash3(in + pos);
        prev[std::size_t(pos & WindowMask)] = head[h];
        head[h] = pos;
    };

    qsizetype pos = 0;
    while (pos < n) {
        // Reserves the group's flag byte; it is filled in once the group's items are known.
        const qsizetype flagAt = at++;
        unsigned char flags = 0;
        for (int bit = 0; bit < 8 && pos < n; ++bit) {
            int bestLen = 0;
            qsizetype bestPos = 0;
            if (pos + MinMatch <= n) {
                const int limit = int(std::min<qsizetype>(MaxMatch, n - pos));
                qsizetype cand = head[hash3(in + pos)];
                // Candidates come newest first; the walk stops at an empty link, beyond
                // MaxDistance, or after MaxChain steps.
                for (int chain = 0; cand >= 0 && pos - cand <= MaxDistance && chain < MaxChain;
                     ++chain, cand = prev[std::size_t(cand & WindowMask)]) {
                    // Quick rejection: a candidate that differs at the byte just past the best
                    // length so far cannot beat it. bestLen is below limit, so both reads stay
                    // inside the input.
                    if (in[cand + bestLen] != in[pos + bestLen] || in[cand] != in[pos])
                        continue;
                    int l = 0;
                    // A match may run into the current position; the expander copies byte by byte,
                    // so an overlapping copy replays correctly.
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
                // Input position p sits at window index (4080 + p) & 4095. For bestPos 0 and
                // length 5, w is 0xFF0 and the bytes are 0xF0 and 0xF2.
                const int w = int((WindowStart + bestPos) & WindowMask);
                o[at++] = static_cast<unsigned char>(w & 0xFF);
                o[at++] = static_cast<unsigned char>(((w >> 4) & 0xF0) | (bestLen - MinMatch));
                // Every covered position is hashed, so later matches can begin inside this one.
                for (int i = 0; i < bestLen; ++i)
                    insert(pos + i);
                pos += bestLen;
            } else {
                // A set bit marks a literal; a clear bit marks a reference.
                flags |= static_cast<unsigned char>(1u << bit);
                o[at++] = in[pos];
                insert(pos);
                ++pos;
            }
        }
        o[flagAt] = flags;
    }
    // Drops the unused tail of the worst-case buffer.
    out.truncate(at);
    return out;
}

bool ReadHeader(const QByteArray& head, THeader& header, QString* error) {
    const auto refuse = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (head.size() < HeaderSize || !IsCompressed(head))
        return refuse(QStringLiteral("not a compressed file"));
    if (head[8] != 'A')
        return refuse(QStringLiteral("unknown compression mode"));
    header.LastChar = head[9];
    // Bytes 10 to 13, little endian, as Compress writes them.
    header.Length = qFromLittleEndian<quint32>(head.constData() + 10);
    return true;
}

bool LengthFits(quint32 length, qint64 dataBytes) {
    // A literal costs at least 9/8 of a byte and a reference expands at most 18 from 2.
    return quint64(length) <= quint64(std::max<qint64>(dataBytes, 0)) * 9 + 18;
}

TExpander::TExpander(quint32 length) : m_length(length) {
    m_window.fill(' ');
}

bool TExpander::Feed(const char* data, qsizetype size, QByteArray& out) {
    if (!m_error.isEmpty())
        return false;
    const auto* in = reinterpret_cast<const unsigned char*>(data);
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char c = in[i];
        // Checked before every byte, flag bytes included: once the recorded length is reached, any
        // further byte is damage.
        if (m_produced == m_length) {
            m_error = QStringLiteral("data runs past the recorded length");
            return false;
        }
        if (m_bit == 8) {
            m_flags = c;
            m_bit = 0;
            continue;
        }
        if (m_flags & (1u << m_bit)) {
            out.append(char(c));
            put(c);
            ++m_produced;
            ++m_bit;
            continue;
        }
        // A reference may be split across two Feed calls; its first byte waits in m_low.
        if (!m_haveLow) {
            m_low = c;
            m_haveLow = true;
            continue;
        }
        m_haveLow = false;
        // The second byte's high nibble gives bits 8 to 11 of the window index and its low nibble
        // the length minus three. For example, 0x34 then 0x52 reads index 0x534 and 5 bytes.
        int src = m_low | ((c & 0xF0) << 4);
        const int count = (c & 0x0F) + MinMatch;
        // A copy that would pass the recorded length is refused whole, before any of it is
        // appended.
        if (m_produced + quint64(count) > m_length) {
            m_error = QStringLiteral("data runs past the recorded length");
            return false;
        }
        for (int k = 0; k < count; ++k) {
            // src wraps at 4096 and may catch up with m_w, repeating bytes that were just written.
            const unsigned char v = m_window[std::size_t(src)];
            src = (src + 1) & WindowMask;
            out.append(char(v));
            put(v);
        }
        m_produced += quint64(count);
        ++m_bit;
    }
    return true;
}

bool TExpander::Finish() {
    if (!m_error.isEmpty())
        return false;
    // A lone first byte of a reference, or fewer bytes than recorded, means the stream stopped
    // early.
    if (m_haveLow)
        m_error = QStringLiteral("truncated reference");
    else if (m_produced != m_length)
        m_error = QStringLiteral("truncated data");
    return m_error.isEmpty();
}

void TExpander::put(unsigned char c) {
    m_window[std::size_t(m_w)] = c;
    m_w = (m_w + 1) & WindowMask;
}

TExpanded Expand(const QByteArray& file) {
    TExpanded r;
    THeader header;
    if (!ReadHeader(file, header, &r.Error))
        return r;
    r.LastChar = header.LastChar;
    // A length beyond what the data can hold is damage, not a reason to reserve memory.
    if (!LengthFits(header.Length, file.size() - HeaderSize)) {
        r.Error = QStringLiteral("recorded length exceeds what the data can hold");
        return r;
    }
    TExpander expander(header.Length);
    QByteArray out;
    // LengthFits has already bounded this reserve by the file's own size.
    out.reserve(qsizetype(header.Length));
    // r.Data is set only when Feed and Finish both succeed, so a refused stream leaves it empty.
    if (!expander.Feed(file.constData() + HeaderSize, file.size() - HeaderSize, out) ||
        !expander.Finish()) {
        r.Error = expander.Error();
        return r;
    }
    r.Data = std::move(out);
    r.Ok = true;
    return r;
}

} // namespace platform::lz
