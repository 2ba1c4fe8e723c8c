#pragma once
// The LZ format of the classic compress/expand tools: a 14-byte header (magic, mode 'A', the last
// character of the original file name, the expanded length) followed by flag bytes, each leading
// eight items read from its lowest bit: 1 a literal byte, 0 a two-byte reference into a 4096-byte
// window (start position 4080, filled with blanks) of 3 to 18 bytes.
//
// Everything here is pure and thread-safe. Compressed input is untrusted: every read is bounded
// and a damaged or truncated stream is refused with a reason, never expanded partly.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace platform::lz {

inline constexpr int HeaderSize = 14;

// The character the compressed file records as the last one of its original name (0 none).
struct TExpanded {
    bool Ok = false;
    QByteArray Data;
    char LastChar = 0;
    QString Error; // why the stream was refused
};

// Compresses `data`; `lastChar` is recorded as the original name's last character.
QByteArray Compress(const QByteArray& data, char lastChar);

// Expands a whole compressed file's bytes.
TExpanded Expand(const QByteArray& file);

// True when the bytes begin with the format's magic.
bool IsCompressed(const QByteArray& head);

} // namespace platform::lz
