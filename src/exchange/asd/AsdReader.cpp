/*
 * Parses an archive front to back with a cursor that checks every read against the bytes. It reads
 * the document header and its computer block (laid out by version), the five lookup lists, the
 * entry count and the entry class header, and then each entry's header, time, date, profile, texts
 * and markers. Each failed check throws ERoamwiseImport with a step number and the offset where
 * reading stopped, so a caller gets either a whole archive or an exception. Marker class state is
 * carried from entry to entry, because only the archive's first marker holds the class name and
 * later ones refer to it by index.
 */
#include "exchange/asd/AsdArchive.h"

#include "exchange/asd/AsdHeader.h"
#include "platform/bytes/ByteReader.h"
#include "platform/progress/ReadProgressSink.h"

#include <cmath>
#include <cstring>

namespace asd {

namespace {

// Step of a fixed-size field, a class name or a marker that the data ends inside.
constexpr int kStepCut = 28;

QString Invalid(int step, qint64 offset) {
    return QStringLiteral("Invalid Roamwise logbook. Error: %1 at offset %2.")
        .arg(step)
        .arg(offset);
}

[[noreturn]] void Fail(int step, qint64 offset) {
    throw ERoamwiseImport(Invalid(step, offset), step, offset);
}

// Day counts of the years 1 to 9999: the logbook's dates, and every later time counter
// conversion, stay defined.
bool IsLogbookDate(double date) {
    return std::isfinite(date) && date >= -693593.0 && date < 2958466.0;
}

[[noreturn]] void Unsupported(const QString& what, qint64 offset) {
    throw ERoamwiseImport(QStringLiteral("Unsupported Roamwise logbook version: %1.").arg(what), 0,
                          offset);
}

// A cursor over the file: every read checks that the bytes are there.
class TCursor {
public:
    // The cursor keeps a reference to bytes, so the array must outlive it.
    explicit TCursor(const QByteArray& bytes) : m_bytes(bytes), m_in(bytes) {}

    qint64 Pos() const { return m_pos; }
    qint64 Remaining() const { return qint64(m_in.size()) - m_pos; }

    // Fails at the current position before anything is consumed, so the offset reported is where
    // the unreadable field starts; a negative count fails too.
    void Need(qint64 count, int step) const {
        if (count < 0 || !m_in.has(m_pos, std::size_t(count)))
            Fail(step, m_pos);
    }
    std::uint8_t U8(int step = kStepCut) { return Take<std::uint8_t>(1, step); }
    std::uint16_t U16(int step = kStepCut) { return Take<std::uint16_t>(2, step); }
    std::uint32_t U32(int step = kStepCut) { return Take<std::uint32_t>(4, step); }
    // Two little-endian words, low first: bytes 01 00 00 00 02 00 00 00 give 0x0000000200000001.
    std::uint64_t U64(int step = kStepCut) {
        Need(8, step);
        const std::uint64_t low = m_in.u32(m_pos), high = m_in.u32(m_pos + 4);
        m_pos += 8;
        return low | (high << 32);
    }
    // The 8 bytes are the double's bit pattern, moved with memcpy rather than a pointer cast.
    double Double(int step = kStepCut) {
        const std::uint64_t bits = U64(step);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    QByteArray Bytes(qint64 count, int step = kStepCut) {
        Need(count, step);
        QByteArray b = m_bytes.mid(m_pos, count);
        m_pos += count;
        return b;
    }
    void Skip(qint64 count, int step = kStepCut) {
        Need(count, step);
        m_pos += count;
    }

    // FF FE, a word whose high byte is the length (FFFF: a length word follows), UTF-16LE.
    QString Text(int step) {
        // Only the high byte of the word at offset 2 gives the length: FF FE FF 02 'H' 00 'i' 00
        // reads the word 0x02FF, so 2 UTF-16 units follow. The word 0xFFFF switches to the next
        // word, so FF FE FF FF 2C 01 gives 300. A cut text fails at start, the offset of its
        // prefix, and not where the cut was found.
        const qint64 start = m_pos;
        Need(4, step);
        const std::uint16_t word = m_in.u16(m_pos + 2);
        m_pos += 4;
        qint64 count = word >> 8;
        if (word == 0xFFFF) {
            Need(2, step);
            count = m_in.u16(m_pos);
            m_pos += 2;
        }
        if (!m_in.has(m_pos, std::size_t(count * 2)))
            Fail(step, start);
        // Each unit becomes one QChar as read, so surrogate pairs pass through unchanged.
        QString text(count, Qt::Uninitialized);
        for (qint64 i = 0; i < count; ++i)
            text[i] = QChar(char16_t(m_in.u16(m_pos + 2 * i)));
        m_pos += count * 2;
        return text;
    }
    QStringList TextList(int step) {
        // The count word fails with the cut step 28; only the texts report the list's own step.
        const std::uint16_t count = U16();
        QStringList list;
        for (int i = 0; i < count; ++i)
            list << Text(step);
        return list;
    }

private:
    template <class T> T Take(int width, int step) {
        Need(width, step);
        const T v = T(m_in.uint(m_pos, std::size_t(width)));
        m_pos += width;
        return v;
    }

    const QByteArray& m_bytes;
    platform::bytes::ByteReader m_in;
    qint64 m_pos = 0;
};

// A null progress skips the report.
void Move(IReadProgress* progress, qint64 position) {
    if (progress)
        progress->SetPosition(int(position));
}

// Versions 0-3 store a longer block with extra values and neither the model variant nor value 35,
// which are set to 0. Versions 4-6 store type, number and value 35, and only version 7 adds the
// model variant between type and number.
void ReadComputerBlock(TCursor& in, TDocument& d) {
    if (d.Version <= 3) {
        // Stored as a word, of which only the low byte is kept.
        d.DocValueC = std::uint8_t(in.U32());
        d.DocValueD = in.Double();
        d.DiveComputerType = in.U32();
        d.DocByte1 = in.U8();
        d.DocByte2 = in.U8();
        d.DiveComputerNumber = in.U32();
        d.DocValueE = in.U32();
        d.DocValueF = in.U16();
        d.ModelVariant = 0;
        d.HeaderValue35 = 0;
    } else {
        d.DiveComputerType = in.U32();
        d.ModelVariant = d.Version == 7 ? in.U32() : 0;
        d.DiveComputerNumber = in.U32();
        d.HeaderValue35 = in.U32();
    }
}

// The texts of one entry carry the steps 10-23 in file order.
void ReadEntryBody(TCursor& in, TEntry& e) {
    e.Location = in.Text(10);
    e.Site = in.Text(11);
    e.Coordinates = in.Text(12);
    // Numbers between the texts fail with the cut step 28, so only texts report steps 10-23.
    e.Tank1Volume = in.U32();
    e.Tank1Type = in.Text(13);
    e.Suit = in.Text(14);
    e.Weight = in.U32();
    e.Weather = in.Text(15);
    e.Surface = in.Text(16);
    e.Water = in.Text(17);
    e.Underwater = in.Text(18);
    e.Visibility = in.U16();
    e.Buddies = in.TextList(19);
    e.Gear = in.TextList(20);
    e.Remarks = in.Text(21);
    e.Tank2Volume = in.U32();
    e.Tank3Volume = in.U32();
    e.Tank2Type = in.Text(22);
    e.Tank3Type = in.Text(23);
}

struct TMarkerState {
    bool Seen = false; // a marker (and so the class header) appeared in the file
    std::uint16_t ClassIndex = 3;
    std::uint16_t Schema = 7;
    QString Class = QStringLiteral("CMarker");
};

void ReadMarkers(TCursor& in, TEntry& e, TMarkerState& m) {
    const std::uint16_t count = in.U16();
    for (int i = 0; i < count; ++i) {
        // The archive's first marker carries the class header: 2 skipped tag bytes, the schema,
        // the name length (at most 7, the length of CMarker) and the name. A longer length fails
        // step 24 at the length's offset.
        if (!m.Seen) {
            in.Skip(2);
            const qint64 at = in.Pos();
            m.Schema = in.U16();
            if (m.Schema > 7)
                Unsupported(QStringLiteral("M%1").arg(m.Schema), at);
            const qint64 lengthAt = in.Pos();
            const std::uint16_t length = in.U16();
            if (length > 7)
                Fail(24, lengthAt);
            m.Class = QString::fromLatin1(in.Bytes(length));
            if (m.Class != QLatin1String("CMarker"))
                Unsupported(QStringLiteral("MarkerName"), lengthAt);
            m.Seen = true;
        } else {
            // Every later marker starts with 0x8000 plus the class index. If entry 0 had no
            // markers, the index rose from 3 to 4; if the header then came in entry 1, all later
            // markers must read 0x8004, the word the writer also computes. Anything else fails
            // step 27.
            const qint64 at = in.Pos();
            if (in.U16() != 0x8000 + m.ClassIndex)
                Fail(27, at);
        }
        TMarker marker;
        marker.X = in.U32();
        marker.Text = in.Text(25);
        e.Markers.push_back(std::move(marker));
    }
    // An entry without markers keeps its defaults, schema 7 and CMarker.
    if (count > 0) {
        e.MarkerSchema = m.Schema;
        e.MarkerClass = m.Class;
    }
}

} // namespace

TArchive ReadArchive(const QByteArray& bytes, IReadProgress* progress) {
    // The failure offset is the file's size, since nothing was read.
    if (bytes.size() < kMinimumFileSize)
        Fail(27, bytes.size());
    // The entry class name early in the file means a damaged document, unless it is the class
    // header itself right after a short document (checked once the count is read).
    const qint64 found = bytes.indexOf("CLogEntry");
    // Only the first occurrence is searched.
    const bool early = found >= 0 && found < 120;

    TArchive archive;
    TDocument& d = archive.Document;
    TCursor in(bytes);
    // A version of 8 or more reports D and the number, at offset 0.
    d.Version = in.U16();
    if (d.Version > 7)
        Unsupported(QStringLiteral("D%1").arg(d.Version), 0);
    // The class name is Latin-1 of the given length; a length past the end fails step 28.
    const std::uint16_t nameLength = in.U16();
    d.DocClass = QString::fromLatin1(in.Bytes(nameLength));
    if (d.DocClass != QLatin1String("CRoamwiseCEDoc"))
        Unsupported(QStringLiteral("DocName"), 2);
    d.Title = in.Text(2);
    d.FirstDiveNumber = in.U32();
    d.LengthUnit = in.U32();
    d.TemperatureUnit = in.U32();
    d.LastTimeCounter = in.U32();
    ReadComputerBlock(in, d);
    d.DocValueA = in.U32();
    Move(progress, in.Pos());
    for (int list = 0; list < LookupListCount; ++list)
        d.Lists[std::size_t(list)] = in.TextList(3 + list);
    Move(progress, in.Pos());
    d.DocValueB = in.U32();
    const std::uint16_t count = in.U16();
    // After the count, the class header's tag, schema and length words take 6 bytes, so a real
    // early match lies exactly at Pos()+6. With the count read ending at 100, the name must start
    // at 106.
    if (early && !(count > 0 && found == in.Pos() + 6))
        Fail(1, found);

    // The class header is read only when there are entries and the name occurs. Its length may not
    // run past the end of the found name: with the cursor at found after the length word, a length
    // of 9 passes and 10 fails step 8.
    if (count > 0 && found >= 0) {
        in.Skip(2);
        d.EntrySchema = in.U16();
        const qint64 lengthAt = in.Pos();
        const std::uint16_t length = in.U16();
        if (in.Pos() + length > found + 9)
            Fail(8, lengthAt);
        d.EntryClass = QString::fromLatin1(in.Bytes(length));
        if (d.EntryClass != QLatin1String("CLogEntry"))
            Unsupported(QStringLiteral("LogName"), lengthAt);
    } else if (in.Remaining() > 1) {
        // With no entry class, at most one trailing byte is accepted.
        Fail(26, in.Pos());
    }
    // Tested after both branches, at the position after the class name.
    if (d.EntrySchema > 7)
        Unsupported(QStringLiteral("L%1").arg(d.EntrySchema), in.Pos());

    TMarkerState markers;
    // Caps the reservation at one entry per 64 remaining bytes, so a large count in a short file
    // does not reserve memory the reads could never fill.
    archive.Entries.reserve(std::min<std::size_t>(count, std::size_t(in.Remaining() / 64 + 1)));
    for (int i = 0; i < count; ++i) {
        Move(progress, in.Pos());
        TEntry e;
        // One entry schema serves the whole archive and sets every header's stored size;
        // WidenHeader then brings each header to 171 bytes.
        const QByteArray raw = in.Bytes(HeaderBytesOfSchema(d.EntrySchema));
        e.Header = WidenHeader(raw, d.EntrySchema, d);
        e.TimeOffset = in.U64();
        // The flag is stored as a word, of which only the low byte is kept.
        e.EntryFlag = std::uint8_t(in.U32());
        const qint64 dateAt = in.Pos();
        e.Date = in.Double();
        if (!IsLogbookDate(e.Date))
            Fail(8, dateAt);
        const qint64 lengthAt = in.Pos();
        const std::uint32_t length = in.U32();
        // At least one byte must remain after the profile: 10 bytes left and a length of 10 fail
        // step 9 at the length's offset.
        if (in.Remaining() <= qint64(length))
            Fail(9, lengthAt);
        e.ProfileData = in.Bytes(length);
        ReadEntryBody(in, e);
        ReadMarkers(in, e, markers);
        // The class index rises by one for each entry read before the first marker appeared, which
        // is also how the writer counts it.
        if (!markers.Seen)
            ++markers.ClassIndex;
        // Entries are separated by a 2-byte word (0x8001 from the writer) that is skipped without
        // a check. None follows the last entry, and any bytes after it are left unread.
        if (i + 1 < count)
            in.Skip(2);
        archive.Entries.push_back(std::move(e));
    }
    return archive;
}

} // namespace asd
