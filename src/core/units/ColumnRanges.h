#pragma once
// The sensible values of the logbook's stored columns: one table for every way a value reaches
// the logbook (typed into the editor, imported, downloaded). Ranges are held in the units the
// logbook stores (metres, °C, bar, kg, litres, percent, days); the texts show a bound in the
// user's units. Pure functions; the texts read the unit settings (UI thread).

#include "core/units/TypedNumber.h"

#include <QString>
#include <optional>

struct TColumnRange {
    const char* Table;  // "Dives", "Site", "Tank", ...
    const char* Column; // as stored
    const char* Name;   // as the editor labels the field
    double Min;
    double Max;
    QString (*Text)(double); // a bound as the user reads it
    // Whole values from -9 to -1 are the logbook's own marks of a value not given (an interval
    // or a limit the dive computer did not report, a desaturation that was reset).
    bool Marks = false;
    // The value stored for one never measured: a decoded profile's water temperature without
    // samples, a new dive's temperatures (TemperatureNotMeasured).
    std::optional<double> Unmeasured = std::nullopt;
    // The units a typed number may carry, where the field's entry handler does not tell.
    std::optional<TypedQuantity> Quantity = std::nullopt;
    bool Whole = false;     // a column of whole numbers
    bool UpToToday = false; // a day that has come (a date of birth): Max is today at most
    // 0 is the value stored for one not given (a gas a dive computer did not report), shown as
    // not set like every value below Min; no one types it.
    bool ZeroNotGiven = false;
    // The least value a file or a computer may bring where it lies below Min, which is the least a
    // field shows (a site below sea level): stored as given, shown as not set, never typed.
    std::optional<double> OutsideMin = std::nullopt;
};

// The largest value the column takes now: its Max, or today where that comes first.
double UpperBound(const TColumnRange& range);
// The least value a file or a computer may bring: OutsideMin where the column has one, else Min.
double LowerBoundFromOutside(const TColumnRange& range);

// The range of `column` of `table` (names compared without case); none for a column without one.
const TColumnRange* ColumnRangeOf(const QString& table, const QString& column);

// Whether a value read from outside (an import, a download) may be stored in the column: finite,
// within the range, one of the column's marks or its unmeasured value. Columns without a range take
// any finite value.
bool StorableValue(const TColumnRange& range, double value);
bool StorableValue(const QString& table, const QString& column, double value);

// Whether a value given from outside as a measurement lies within the range: finite and from Min
// (OutsideMin where the column has one) to the upper bound; the column's marks and unmeasured value
// are the logbook's own, not values.
bool WithinRange(const TColumnRange& range, double value);

// "Max. Depth: -5 m is outside the range 0 m to 600 m." with the value as `shown` and the bounds
// enforced (today for a day that has come).
QString OutsideRangeText(const TColumnRange& range, const QString& shown);

// A value as the column's bounds are shown, with the digits that tell it from a bound it lies just
// beyond; one far outside any sensible range (FarBeyondRange) as a bare number (FarBeyondText).
QString RangeValueText(const TColumnRange& range, double value);
bool FarBeyondRange(const TColumnRange& range, double value);
QString FarBeyondText(double value);
// `value` in the locale's digits without group separators, with `decimals` or more where fewer
// would not tell it from `bound`, followed by `unit`.
QString NumberBeyondBound(double value, double bound, int decimals, const QString& unit);

// A bound of the range as the user reads it: always a number with its unit, never the text a field
// shows for a value not set ("0 bar", not "---").
QString RangeBoundText(const TColumnRange& range, double bound);
