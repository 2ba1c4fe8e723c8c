/*
 * Writes an archive in the version-7 form, retracing the reader's path: the document header with a
 * version-7 computer block, the five lookup lists and the entry count. When there are entries, one
 * CLogEntry class header and the entries follow. TWriter appends little-endian values to a growing
 * byte array. WriteEntry writes one entry and updates the marker class state kept in the caller's
 * variables, so the first marker of the whole archive carries the class name. The exception's
 * constructor and the header accessors of TEntry are defined here too.
 */
#include "exchange/asd/AsdArchive.h"

#include <algorithm>
#include <cstring>
#include <span>

// what() holds the message as UTF-8, which Message() decodes back.
ERoamwiseImport::ERoamwiseImport(const QString& message, int step, qint64 offset)
    : std::runtime_error(message.toStdString()), Step(step), Offset(offset) {}

namespace asd {

namespace {

// Counts are 16-bit words, so list items, markers and entries past 65535 are dropped.
constexpr int kMaxCount = 0xFFFF;

class TWriter {
public:
    QByteArray Bytes;

    void U8(std::uint8_t v) { Bytes.append(char(v)); }
    void U16(std::uint16_t v) {
        U8(std::uint8_t(v & 0xFF));
        U8(std::uint8_t(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(std::uint16_t(v & 0xFFFF));
        U16(std::uint16_t(v >> 16));
    }
    void U64(std::uint64_t v) {
        U32(std::uint32_t(v & 0xFFFFFFFFu));
        U32(std::uint32_t(v >> 32));
    }
    void Double(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        U64(bits);
    }
    void Text(const QString& text) { Bytes.append(ArchiveText(text)); }
    // A count is a word: what lies beyond it is left out, so that the rest still reads.
    void TextList(const QStringList& list) {
        const qsizetype count = std::min<qsizetype>(list.size(), kMaxCount);
        U16(std::uint16_t(count));
        for (qsizetype i = 0; i < count; ++i)
            Text(list[i]);
    }
    // The name goes in without a terminator; its length word is all the reader uses.
    void ClassHeader(std::uint16_t schema, const char* name) {
        U16(0xFFFF);
        U16(schema);
        U16(std::uint16_t(std::strlen(name)));
        Bytes.append(name);
    }
};

void WriteEntry(TWriter& out, const TEntry& e, bool& markerSeen, std::uint16_t markerIndex) {
    // The header is cut or zero-padded to exactly 171 bytes, the schema-7 size written in the
    // class header.
    QByteArray header = e.Header.left(kHeaderSize);
    header.append(QByteArray(kHeaderSize - header.size(), '\0'));
    out.Bytes.append(header);
    out.U64(e.TimeOffset);
    out.U32(0);
    out.Double(e.Date);
    out.U32(std::uint32_t(e.ProfileData.size()));
    out.Bytes.append(e.ProfileData);
    out.Text(e.Location);
    out.Text(e.Site);
    out.Text(e.Coordinates);
    out.U32(e.Tank1Volume);
    out.Text(e.Tank1Type);
    out.Text(e.Suit);
    out.U32(e.Weight);
    out.Text(e.Weather);
    out.Text(e.Surface);
    out.Text(e.Water);
    out.Text(e.Underwater);
    out.U16(e.Visibility);
    out.TextList(e.Buddies);
    out.TextList(e.Gear);
    out.Text(e.Remarks);
    out.U32(e.Tank2Volume);
    out.U32(e.Tank3Volume);
    out.Text(e.Tank2Type);
    out.Text(e.Tank3Type);
    const std::size_t markers = std::min<std::size_t>(e.Markers.size(), kMaxCount);
    out.U16(std::uint16_t(markers));
    for (const TMarker& m : std::span(e.Markers).first(markers)) {
        // markerSeen is shared by all entries: the archive's first marker writes the CMarker class
        // header, and every later one writes 0x8000 plus markerIndex, which the reader compares
        // with its own count.
        if (!markerSeen) {
            out.ClassHeader(7, "CMarker");
            markerSeen = true;
        } else {
            out.U16(std::uint16_t(0x8000 + markerIndex));
        }
        out.U32(m.X);
        out.Text(m.Text);
    }
}

} // namespace

// A 300-unit text gives FF FE FF FF 2C 01 and 600 bytes of units; a 3-unit text gives FF FE FF 03
// and 6 bytes.
QByteArray ArchiveText(const QString& text) {
    QString t = text.left(kMaxTextLength);
    if (t.size() < text.size() && t.back().isHighSurrogate())
        t.chop(1); // half a character would read back as a broken one
    QByteArray b("\xFF\xFE\xFF", 3);
    // 254 is the longest one-byte length, because a byte of FF would make the reader's word FFFF
    // and send it looking for a length word.
    if (t.size() < 255) {
        b.append(char(t.size()));
    } else {
        b.append(char(0xFF));
        b.append(char(t.size() & 0xFF));
        b.append(char(t.size() >> 8));
    }
    for (const QChar c : t) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

// The version-0-3 document values are not written; the document always gets the version-7 computer
// block with the model variant.
QByteArray WriteArchive(const TArchive& archive) {
    const TDocument& d = archive.Document;
    TWriter out;
    out.U16(7);
    // 14 is the length of the class name that follows.
    out.U16(14);
    out.Bytes.append("CRoamwiseCEDoc");
    out.Text(d.Title);
    out.U32(d.FirstDiveNumber);
    out.U32(d.LengthUnit);
    out.U32(d.TemperatureUnit);
    out.U32(d.LastTimeCounter);
    out.U32(d.DiveComputerType);
    out.U32(d.ModelVariant);
    out.U32(d.DiveComputerNumber);
    out.U32(d.HeaderValue35);
    out.U32(d.DocValueA);
    for (const QStringList& list : d.Lists)
        out.TextList(list);
    out.U32(d.DocValueB);
    const std::size_t count = std::min<std::size_t>(archive.Entries.size(), kMaxCount);
    out.U16(std::uint16_t(count));
    // An empty archive ends after the count, with no class header and no padding.
    if (count == 0)
        return out.Bytes;
    out.ClassHeader(7, "CLogEntry");
    bool markerSeen = false;
    // Starts at 3 and rises after each entry written before the first marker, matching the
    // reader's ClassIndex.
    std::uint16_t markerIndex = 3;
    for (std::size_t i = 0; i < count; ++i) {
        WriteEntry(out, archive.Entries[i], markerSeen, markerIndex);
        if (!markerSeen)
            ++markerIndex;
        // The reader skips this separator unchecked; none follows the last entry.
        if (i + 1 < count)
            out.U16(0x8001);
    }
    // Readers refuse shorter files; bytes after the last entry are not read.
    if (out.Bytes.size() < kMinimumFileSize)
        out.Bytes.append(QByteArray(kMinimumFileSize - out.Bytes.size(), '\0'));
    return out.Bytes;
}

// Little-endian: header bytes 01 02 03 04 read 0x04030201.
std::uint32_t TEntry::HeaderU32(int offset) const {
    return std::uint32_t(HeaderU16(offset)) | (std::uint32_t(HeaderU16(offset + 2)) << 16);
}

std::uint16_t TEntry::HeaderU16(int offset) const {
    return std::uint16_t(HeaderU8(offset) | (HeaderU8(offset + 1) << 8));
}

// Offsets outside the header read as 0, so a short header reads as if it were zero-padded.
std::uint8_t TEntry::HeaderU8(int offset) const {
    return offset >= 0 && offset < Header.size() ? std::uint8_t(Header[offset]) : 0;
}

void TEntry::SetHeaderU32(int offset, std::uint32_t value) {
    SetHeaderU16(offset, std::uint16_t(value & 0xFFFF));
    SetHeaderU16(offset + 2, std::uint16_t(value >> 16));
}

void TEntry::SetHeaderU16(int offset, std::uint16_t value) {
    SetHeaderU8(offset, std::uint8_t(value & 0xFF));
    SetHeaderU8(offset + 1, std::uint8_t(value >> 8));
}

void TEntry::SetHeaderU8(int offset, std::uint8_t value) {
    // Any write first pads the header to 171 bytes; offsets outside 0-170 are then ignored.
    if (Header.size() < kHeaderSize)
        Header.append(QByteArray(kHeaderSize - Header.size(), '\0'));
    if (offset >= 0 && offset < kHeaderSize)
        Header[offset] = char(value);
}

} // namespace asd
