/*
 * Turns the texts of a Palm logbook file into the values the logbook stores, and throws the import
 * errors named after the element a value came from. Number and Integer are the basic conversions.
 * Single, InRange and DurationDays check a value that is already converted against the limits of
 * where it goes. The date, time, hex, coordinate, serial, wave and suit helpers build on these
 * checks or map the handheld's codes directly.
 */
#include "exchange/uddf/PalmValues.h"

#include "core/units/ColumnRanges.h"
#include "core/units/UnitTexts.h"
#include "exchange/uddf/PalmImportError.h"
#include "platform/time/DateTime.h"

#include <QDate>
#include <cmath>
#include <limits>

namespace palm {

namespace {

// A duration's hours are bounded only so that the value stays a plain number of days.
constexpr qint64 kMaxDurationHours = 999999;

} // namespace

double Number(const TValueName& name, const QString& text) {
    const std::optional<double> value = ReadFileDecimal(text);
    if (!value || !std::isfinite(*value))
        throw InvalidPalmValue(name, text);
    return *value;
}

qint64 Integer(const TValueName& name, const QString& text, qint64 min, qint64 max) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < min || value > max)
        throw InvalidPalmValue(name, text);
    return value;
}

float Single(const TValueName& name, const QString& text, double value) {
    // The negated comparison also refuses NaN, since any comparison with NaN is false.
    if (!(std::fabs(value) <= double(std::numeric_limits<float>::max())))
        throw InvalidPalmValue(name, text);
    return float(value);
}

double InRange(const TValueName& name, const QString& text, double value, const char* table,
               const char* column, const char* storedUnit) {
    const TColumnRange* range =
        ColumnRangeOf(QString::fromLatin1(table), QString::fromLatin1(column));
    // 0 is the file's way of leaving a gas value out where the column keeps it as not given.
    if (!range || WithinRange(*range, value) || (range->ZeroNotGiven && value == 0))
        return value;
    // The leading space lets the unit follow a number directly, as in "5 bar".
    const QString unit = storedUnit ? QLatin1Char(' ') + QString::fromUtf8(storedUnit) : QString();
    const double upper = UpperBound(*range);
    const double least = LowerBoundFromOutside(*range);
    const QString min =
        storedUnit ? NumberBeyondBound(least, least, 0, unit) : RangeBoundText(*range, least);
    const QString max =
        storedUnit ? NumberBeyondBound(upper, upper, 0, unit) : RangeBoundText(*range, upper);
    // Without a stored unit the column's own text shows the value. With one, a value far outside
    // the range gets its own text, and any other is shown against the bound it crosses: the lower
    // one when below `least`, otherwise the upper.
    const QString read = !storedUnit ? RangeValueText(*range, value)
                         : FarBeyondRange(*range, value)
                             ? FarBeyondText(value)
                             : NumberBeyondBound(value, value < least ? least : upper, 0, unit);
    // A value computed from parts has no file text, so the message shows only the converted value.
    if (text.isEmpty())
        throw OutOfRangePalmValue(name, read, min, max);
    throw OutOfRangePalmValue(name, text, min, max, read);
}

double DurationDays(const TValueName& name, const QString& text) {
    const double seconds = Number(name, text);
    // The limit is 999999 × 3600 = 3599996400 seconds, computed in qint64. That limit gives
    // 3599996400 / 86400 = 41666.625 days, the same span TimeValue allows for a duration.
    if (std::fabs(seconds) > double(kMaxDurationHours * 3600))
        throw InvalidPalmValue(name, text);
    return seconds / 86400;
}

QString NumberText(double value) {
    return QString::number(value, 'g', 15);
}

const char* TDateParts::Missing() const {
    if (Day.isEmpty())
        return "day";
    if (Month.isEmpty())
        return "month";
    return Year.isEmpty() ? "year" : nullptr;
}

QString TDateParts::Shown() const {
    return Day + QLatin1Char('.') + Month + QLatin1Char('.') + Year;
}

double DateValue(const TValueName& name, const TDateParts& date) {
    // Checked before any conversion so that the message names the part that is left out rather
    // than reporting an invalid empty number.
    if (const char* part = date.Missing())
        throw InvalidPalmLogbook(
            QStringLiteral("The %1 has no \"%2\".").arg(name.Text(), QLatin1String(part)));
    const QDate day(int(Integer(name.Part("year"), date.Year, 1, 9999)),
                    int(Integer(name.Part("month"), date.Month, 1, 12)),
                    int(Integer(name.Part("day"), date.Day, 1, 31)));
    // Each part is range-checked alone, so a date such as "29.2.2023" or "31.4.2020" gets this
    // far. QDate then refuses it, and the message shows the date as the file gives it.
    if (!day.isValid())
        throw InvalidPalmValue(name, date.Shown());
    return double(DayOf(day));
}

double TimeValue(const QString& element, const QString& hour, const QString& minute,
                 const QString& second, bool duration) {
    const auto part = [&](const char* child, const QString& text, qint64 max) {
        // An empty part counts as 0 and is not validated.
        return text.isEmpty() ? 0 : Integer(TValueName::Child(element, child), text, 0, max);
    };
    const qint64 h = part("hour", hour, duration ? kMaxDurationHours : 23);
    const qint64 m = part("minute", minute, 59);
    const qint64 s = part("second", second, 59);
    // For example, hour "1", minute "30" and an empty second give 5400 / 86400 = 0.0625.
    return double(h * 3600 + m * 60 + s) / 86400.0;
}

QByteArray HexBytes(const QString& text) {
    QByteArray bytes;
    // `high` holds the first digit of a pair while it waits for the second; -1 means no digit is
    // pending.
    int high = -1;
    for (const QChar c : text) {
        int v = -1;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            v = c.unicode() - '0';
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            v = c.unicode() - 'a' + 10;
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            v = c.unicode() - 'A' + 10;
        if (v < 0)
            continue;
        if (high < 0) {
            high = v;
        } else {
            // For example, "4a" gives byte 0x4A, and "a-b" also pairs a with b to give 0xAB,
            // because the '-' is skipped.
            bytes.append(char(high << 4 | v));
            high = -1;
        }
    }
    return bytes;
}

QString CoordinateSign(const QString& compass) {
    if (compass.isEmpty())
        return QString();
    const QString lower = compass.toLower();
    return lower == QLatin1String("south") || lower == QLatin1String("west") ? QStringLiteral("-")
                                                                             : QStringLiteral("+");
}

std::optional<qint64> SerialNumberOf(const QString& text) {
    // For example, "123401" gives 1234. A remaining part that is not a number from 0 to INT32_MAX
    // throws rather than returning none.
    if (text.size() <= 2)
        return std::nullopt;
    return Integer(QStringLiteral("serial"), text.left(text.size() - 2), 0, INT32_MAX);
}

QString WavesText(double value) {
    // The value is scaled by 100 and floored before it is compared. For example, 0.3 gives 30,
    // which is "Large waves"; anything above 50 is "Huge waves".
    const double n = std::floor(value * 100);
    if (n <= 10)
        return QStringLiteral("No waves");
    if (n <= 20)
        return QStringLiteral("Small waves");
    if (n <= 50)
        return QStringLiteral("Large waves");
    return QStringLiteral("Huge waves");
}

TSuitType SuitTypeOf(qint64 index) {
    static const TSuitType types[] = {
        {"Swim suit", 0}, {"Dive skin (Lycra)", 1}, {"Shorty", 2},   {"Surf suit", 2},
        {"Wet suit", 2},  {"Semidry suit", 2},      {"Dry suit", 3}, {"Heated suit", 4}};
    // Only indexes 1 to 8 name a table entry, at position index − 1; for example, 7 gives "Dry
    // suit" with type 3. An index of 0, a negative one or one above 8 gives "Other" with type 5.
    if (index >= 1 && index <= 8)
        return types[index - 1];
    return {"Other", 5};
}

} // namespace palm
