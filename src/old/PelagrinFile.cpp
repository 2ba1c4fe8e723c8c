/*
 * Reads Pelagrin logbook images and converts date and time texts to the file's day and minute
 * numbers. ReadLogbook reads the header through a bounds-checked little-endian reader, then hands
 * the shared position to ReadDiveRec once per counted dive. A fault in the header empties the
 * result; a fault in a dive keeps the dives read before it. The dives are then bubble-sorted by
 * date and time of day and renumbered from the first stored record's number. Default builds a
 * record from the current clock by formatting it as locale text and parsing that back.
 */
#include "old/PelagrinFile.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QTime>
#include <cmath>

namespace old {
namespace {

// Bounded little-endian reader over one logbook image.
class ByteReader {
public:
    // The position is held by reference, so every read advances the caller's counter; this is how
    // ReadLogbook and ReadDiveRec continue from each other's position.
    ByteReader(std::span<const uint8_t> bytes, size_t& pos) : m_bytes(bytes), m_pos(pos) {}

    void need(size_t count, const char* what) const {
        // Checks the remaining length by subtraction, after ruling out a position past the end, so
        // a huge count cannot wrap around and pass the check.
        if (m_pos > m_bytes.size() || m_bytes.size() - m_pos < count)
            throw EPelagrinFormat(std::string(kInvalidDataformat) + ": " + what +
                                  " runs past the end of the file");
    }
    uint8_t u8(const char* what) {
        need(1, what);
        return m_bytes[m_pos++];
    }
    uint16_t u16(const char* what) {
        need(2, what);
        // Low byte first: the bytes 0xA1 0x00 read as 161, which is kLogbookTag.
        const uint16_t v = uint16_t(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
        m_pos += 2;
        return v;
    }
    int16_t i16(const char* what) { return static_cast<int16_t>(u16(what)); }
    int32_t i32(const char* what) {
        need(4, what);
        uint32_t v = 0;
        // Starts at the highest byte and shifts down, so the byte at the current position ends up
        // in the lowest eight bits.
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | m_bytes[m_pos + i];
        m_pos += 4;
        return static_cast<int32_t>(v);
    }
    std::string str(const char* what) {
        // Texts are prefixed by a single length byte, so they hold at most 255 bytes. The bytes
        // are copied without any decoding.
        const uint8_t length = u8(what);
        need(length, what);
        std::string s(reinterpret_cast<const char*>(m_bytes.data() + m_pos), length);
        m_pos += length;
        return s;
    }
    std::vector<uint8_t> bytes(size_t count, const char* what) {
        need(count, what);
        std::vector<uint8_t> v(m_bytes.begin() + m_pos, m_bytes.begin() + m_pos + count);
        m_pos += count;
        return v;
    }

private:
    std::span<const uint8_t> m_bytes;
    size_t& m_pos;
};

} // namespace

TDiveRec TDiveRec::Default() {
    TDiveRec rec;
    const QDateTime now = QDateTime::currentDateTime();
    // The short format is widened to four-digit years and passed through DateTextToDay, so today's
    // day number is produced the same way as a typed date.
    rec.Date = DateTextToDay(
        QLocale::system()
            .toString(now.date(),
                      QString::fromStdString(WidenShortDateFormat(
                          QLocale::system().dateFormat(QLocale::ShortFormat).toStdString())))
            .toStdString());
    rec.Immersion = HourTextToMinutes(now.time().toString(QStringLiteral("H:mm")).toStdString());
    // These are the largest values of each field's width, the markers that the record declaration
    // describes.
    rec.Interval = rec.DiveTime = rec.UsedAir = 65535;
    rec.AirTemp = rec.TankSize = rec.MaxDepth = rec.MinTemp = 32767;
    return rec;
}

bool HasAllBits(uint16_t value, uint16_t mask) {
    return (value & mask) == mask;
}

int16_t MinInt16(int16_t a, int16_t b) {
    return a < b ? a : b;
}

bool IsKindF(const TDiveRec& rec) {
    // Only the high nibble of the low byte is compared: a Flags value of 0x01F3 is kind F, and
    // 0x00A0 is kind A.
    return (rec.Flags & 0xF0) == 0xF0;
}

bool IsKindA(const TDiveRec& rec) {
    return (rec.Flags & 0xF0) == 0xA0;
}

bool HasType512(const TDiveRec& rec) {
    return HasAllBits(rec.TypeOfDive, 512);
}

int32_t CorrectDate(int32_t day) {
    // Day numbers below 127835 are moved forward by a century's worth of days: 100000 becomes
    // 136524, 120000 becomes 156525, and 127835 and above stay unchanged.
    if (day < 127835)
        return day + (day > 109631 ? 36525 : 36524);
    return day;
}

TDiveRec ReadDiveRec(std::span<const uint8_t> bytes, size_t& pos) {
    ByteReader r(bytes, pos);
    // The tag is checked before any field is read. The fields that follow must be read in exactly
    // this order and width, because the file has no field markers.
    if (r.u16("dive tag") != kDiveTag)
        throw EPelagrinFormat(std::string(kInvalidDataformat) + ": bad dive record tag");
    TDiveRec rec;
    rec.Date = CorrectDate(r.i32("Date"));
    rec.Immersion = r.u16("Immersion");
    rec.Location = r.str("Location");
    rec.Site = r.str("Site");
    rec.Range = r.u8("Range");
    rec.Interval = r.u16("Interval");
    rec.Weather = r.u8("Weather");
    rec.AirTemp = r.i16("AirTemp");
    rec.Suit = r.u8("Suit");
    rec.TankSize = r.i16("TankSize");
    rec.MaxDepth = r.i16("MaxDepth");
    rec.DiveTime = r.u16("DiveTime");
    rec.MinTemp = r.i16("MinTemp");
    rec.UsedAir = r.u16("UsedAir");
    rec.TypeOfDive = r.u16("TypeOfDive");
    rec.Activities = r.u16("Activities");
    rec.OtherActivity = r.str("OtherActivity");
    rec.Buddy = r.str("Buddy");
    rec.Remarks = r.str("Remarks");
    rec.Alarms = r.u16("Alarms");
    rec.DiveNumber = r.u16("DiveNumber");
    rec.DiveId = r.i32("DiveId");
    rec.Flags = r.u16("Flags");
    rec.Spare1 = r.u8("spare byte");
    rec.NZDec = r.u8("NZDec");
    for (auto& b : rec.Spare2)
        b = r.u8("spare bytes");
    // The profile length is a 16-bit byte count, so a profile holds at most 65535 bytes.
    const uint16_t count = r.u16("profile count");
    rec.Profile = r.bytes(count, "profile");
    return rec;
}

int CompareDives(const TDiveRec& a, const TDiveRec& b) {
    // Date decides first and the time of day only breaks ties: the same day at 600 minutes is
    // later than at 540 minutes, so the result is 1.
    if (a.Date > b.Date || (a.Date == b.Date && a.Immersion > b.Immersion))
        return 1;
    if (a.Date == b.Date && a.Immersion == b.Immersion)
        return 0;
    return -1;
}

void SortAndRenumber(std::vector<TDiveRec>& dives) {
    if (dives.size() < 2)
        return;
    // The base is taken before sorting, so numbering starts from the first record as stored in the
    // file, not from the earliest dive.
    const uint16_t base = dives.front().DiveNumber;
    // Each pass moves the latest unsorted dive to its place, so size() passes always suffice.
    for (size_t pass = 0; pass < dives.size(); ++pass) {
        bool swapped = false;
        for (size_t i = 0; i + 1 < dives.size(); ++i) {
            // Only strictly later neighbours are swapped, so dives with the same date and time
            // keep their file order.
            if (CompareDives(dives[i], dives[i + 1]) == 1) {
                std::swap(dives[i], dives[i + 1]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
    for (size_t i = 0; i < dives.size(); ++i)
        dives[i].DiveNumber = static_cast<uint16_t>(base + i);
}

TLogbookRead ReadLogbook(std::span<const uint8_t> bytes) {
    TLogbookRead result;
    size_t pos = 0;
    uint16_t count = 0;
    try {
        ByteReader r(bytes, pos);
        if (r.u16("logbook tag") != kLogbookTag)
            throw EPelagrinFormat(kInvalidDataformat);
        result.collection.DiveComputerNumber = r.i32("DiveComputerNumber");
        count = r.u16("dive count");
        // These four header bytes are read only to skip them.
        r.i32("header");
    } catch (const EPelagrinFormat& e) {
        // Resetting the collection drops a DiveComputerNumber that was read before the fault.
        result.collection = {};
        result.error = e.what();
        return result;
    }
    for (uint16_t i = 0; i < count; ++i) {
        try {
            // The shared position carries over from the header and from each previous record, so
            // the records must be read in sequence.
            result.collection.Dives.push_back(ReadDiveRec(bytes, pos));
        } catch (const EPelagrinFormat& e) {
            result.error = e.what();
            break;
        }
    }
    // A partial list is sorted and renumbered as well.
    SortAndRenumber(result.collection.Dives);
    return result;
}

uint16_t HourTextToMinutes(const std::string& text) {
    if (text.empty() || text == "-")
        return 65535;
    const QString s = QString::fromStdString(text);
    const qsizetype colon = s.indexOf(QLatin1Char(':'));
    // Without a colon both parts are empty, toInt fails, and the result is 65535.
    const QString hoursText = colon < 0 ? QString() : s.left(colon);
    // At most two characters after the colon are used. For example, "12:34" gives 12 × 60 + 34 =
    // 754.
    const QString minutesText = colon < 0 ? QString() : s.mid(colon + 1, 2);
    bool okHours = false;
    bool okMinutes = false;
    const int hours = hoursText.toInt(&okHours);
    const int minutes = minutesText.toInt(&okMinutes);
    if (!okHours || !okMinutes)
        return 65535;
    // Kept to 16 bits like the stored value; wide arithmetic so long hour texts cannot overflow.
    return static_cast<uint16_t>(int64_t(hours) * 60 + minutes);
}

std::string WidenShortDateFormat(const std::string& format) {
    // Counts every 'y' or 'Y' from the first 'y' to the end and pads at that first 'y'. For
    // example, "M/d/yy" counts 2 and gains two more, becoming "M/d/yyyy". A count of 3 or more is
    // left as it is.
    const size_t p = format.find('y');
    if (p == std::string::npos)
        return format; // nothing to widen from
    size_t count = 0;
    for (size_t i = p; i < format.size(); ++i)
        if (format[i] == 'y' || format[i] == 'Y')
            ++count;
    std::string widened = format;
    if (count < 3)
        widened.insert(p, 4 - count, format[p]);
    return widened;
}

int32_t DateTextToDay(const std::string& text) {
    const QLocale locale; // the default locale: the system's unless the host set another
    QString s = QString::fromStdString(text);
    for (int month = 1; month <= 12; ++month) {
        // Long month names are replaced by their numbers, so that the numeric short format can
        // parse them; only the first match of each name is replaced.
        const QString name = locale.monthName(month, QLocale::LongFormat);
        const qsizetype at = name.isEmpty() ? -1 : s.indexOf(name, 0, Qt::CaseInsensitive);
        if (at >= 0)
            s.replace(at, name.size(), QString::number(month));
    }
    QString format = QString::fromStdString(
        WidenShortDateFormat(locale.dateFormat(QLocale::ShortFormat).toStdString()));
    // Numeric day and month read with or without a leading zero.
    format.replace(QRegularExpression(QStringLiteral("(?<!d)dd(?!d)")), QStringLiteral("d"));
    format.replace(QRegularExpression(QStringLiteral("(?<!M)MM(?!M)")), QStringLiteral("M"));
    QDate date = locale.toDate(s, format);
    // A text that does not parse yields today's date instead of an error value.
    if (!date.isValid())
        date = QDate::currentDate();
    // Days since 30 December 1899, moved to the file's day 0 of 1 January 1600.
    const qint64 sinceEpoch = QDate(1899, 12, 30).daysTo(date);
    // The offset is 109571 days, so 30 December 1899 becomes day 109571. DayToDateValue undoes
    // this exact shift.
    return static_cast<int32_t>(sinceEpoch + 693594 - 584023);
}

} // namespace old
