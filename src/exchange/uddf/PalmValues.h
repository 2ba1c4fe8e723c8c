#pragma once
// The values of a Roamwise Palm logbook as the logbook keeps them: decimal numbers (any
// characters but digits, minus signs, exponents and decimal marks dropped first; "." and ","
// both the decimal mark, so that no locale changes a value, and a second mark refused), whole
// numbers within their ranges, dates as day numbers, times as fractions of a day, raw data in
// hexadecimal, and the handheld's codes for coordinates, serial numbers, waves and suit types.
//
// A value that does not convert or lies outside its range, or outside the range of the field it
// lands in, throws EKelpmarkImport naming the element, attribute or child and the value. Decimal
// numbers also take the locale's decimal separator (from the current context) as their mark.
// Pure functions otherwise; UI thread (the context).

#include "exchange/uddf/PalmImportError.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace palm {

double Number(const TValueName& name, const QString& text);
// A whole number as it stands (blanks around it allowed), from `min` to `max`.
qint64 Integer(const TValueName& name, const QString& text, qint64 min, qint64 max);
// `value`, converted from `text`, for a single-precision field: refused beyond that type's range,
// where it would turn into infinity.
float Single(const TValueName& name, const QString& text, double value);
// `value`, converted from `text`, where it lands in `column` of `table`: refused beyond the
// column's sensible range (core/units/ColumnRanges.h; the logbook's own marks of a value not given
// are no values a file gives), naming `name`, the bounds enforced and the
// value, both in the unit the user reads (the value from `text` also as the file gives it; a
// value without `text`, such as a time read from its parts, only so). `storedUnit`, when given,
// shows value and bounds as plain numbers of it in place of the column's texts, for a value stored
// in another unit than they assume.
double InRange(const TValueName& name, const QString& text, double value, const char* table,
               const char* column, const char* storedUnit = nullptr);
// A duration given in seconds, as days: no more hours, either way, than a time value has.
double DurationDays(const TValueName& name, const QString& text);
// The number as the text a numeric column takes.
QString NumberText(double value);

// A date as the file gives it: its day, month and year, each empty when the file leaves it out.
struct TDateParts {
    QString Day, Month, Year;
    // The first part the file leaves out ("day", "month" or "year"); null when it gives all.
    const char* Missing() const;
    // The date as the file gives it: "29.2.2023".
    QString Shown() const;
};
// The day number of a date given whole (no day number stands in for a part left out): throws
// when a part is left out or does not convert, or the date does not exist.
double DateValue(const TValueName& name, const TDateParts& date);
// Hours, minutes and seconds (missing ones 0) as a fraction of a day. A time of day has fewer
// than 24 hours; a duration (`duration`) may have more.
double TimeValue(const QString& element, const QString& hour, const QString& minute,
                 const QString& second, bool duration);

// The pairs of hexadecimal digits as bytes; other characters are skipped, an unpaired last
// digit is dropped.
QByteArray HexBytes(const QString& text);

// "-" for "south" or "west" (any case), "+" for any other text, empty for an empty one.
QString CoordinateSign(const QString& compass);

// The serial number of a "serial" text: the text without its last two characters; none for a
// text of two characters or fewer.
std::optional<qint64> SerialNumberOf(const QString& text);

// The sea state's Surface text of a "waves" value.
QString WavesText(double value);

// The suit type of an "index": its text and its number (the dive's Dress).
struct TSuitType {
    const char* Text;
    int TypeNo;
};
TSuitType SuitTypeOf(qint64 index);

} // namespace palm
