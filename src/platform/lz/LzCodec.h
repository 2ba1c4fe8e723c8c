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
#include <array>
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

struct THeader {
    char LastChar = 0;
    quint32 Length = 0; // the expanded length the file records
};

// Reads the 14-byte header; false with the reason when it is no compressed file of this mode.
bool ReadHeader(const QByteArray& head, THeader& header, QString* error = nullptr);
// Whether `dataBytes` of stream after the header can expand to `length` bytes.
bool LengthFits(quint32 length, qint64 dataBytes);

// Expands the stream after the header piece by piece, so that a file is expanded without being
// held whole: the output never passes the recorded length, and damage stops it with a reason.
class TExpander {
public:
    explicit TExpander(quint32 length);
    // Appends what `size` more bytes of the stream expand to; false once the stream is damaged.
    bool Feed(const char* data, qsizetype size, QByteArray& out);
    // The stream has ended: false when it ended before the recorded length.
    bool Finish();
    const QString& Error() const { return m_error; }

private:
    void put(unsigned char c);

    std::array<unsigned char, 4096> m_window{};
    int m_w = 4096 - 16;
    quint64 m_length;
    quint64 m_produced = 0;
    unsigned m_flags = 0;
    int m_bit = 8; // the next flag bit; 8: a flag byte comes next
    bool m_haveLow = false;
    unsigned char m_low = 0;
    QString m_error;
};

// True when the bytes begin with the format's magic.
bool IsCompressed(const QByteArray& head);

} // namespace platform::lz
