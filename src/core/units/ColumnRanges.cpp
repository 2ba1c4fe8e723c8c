/*
 * Holds one table of the sensible range of each stored column, plus the functions that check
 * values against it and describe them in the user's units. Ranges() builds the table once: fixed
 * rows first, then four rows for each of the three tanks of a dive. ColumnRangeOf finds a row by
 * table and column name, ignoring case. StorableValue and WithinRange test values against a row's
 * bounds, marks, unmeasured value and OutsideMin. The text functions format bounds and
 * out-of-range values through the row's Text function, and ShownNumber maps that function to the
 * number, decimals and unit the user sees, so that extra digits can separate a value from a nearby
 * bound.
 */
#include "core/units/ColumnRanges.h"

#include "core/units/FieldTexts.h"
#include "core/units/UnitTexts.h"
#include "core/units/Units.h"

#include "core/base/DelphiFormat.h"
#include "core/base/LocaleFormats.h"
#include "platform/time/DateText.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// The locale's digits and decimal mark without group separators, like the program's own numbers.
QLocale NumberLocale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString Plain(double v) {
    // A whole number gets no decimals and any other value gets one, rounded by QLocale's 'f'
    // formatting. For example, 12.0 gives "12" and 12.34 gives "12.3".
    return NumberLocale().toString(v, 'f', std::trunc(v) == v ? 0 : 1);
}
QString Length(double metres) {
    return FormatLengthText(metres);
}
QString Percent(double v) {
    return Plain(v) + QStringLiteral(" %");
}
QString Bar(double v) {
    return Plain(v) + QStringLiteral(" bar");
}
QString Litres(double v) {
    return Plain(v) + QStringLiteral(" l");
}
QString Duration(double days) {
    // The hours-and-minutes text is trimmed so that no blanks around it come before " h".
    return FormatHoursMinutes(days).trimmed() + QStringLiteral(" h");
}

// A duration beyond a bound, to the second where the minutes do not tell it from the bound.
QString DurationBeyond(double days) {
    // Works on the absolute value in whole seconds, rounded, and puts the sign back in front.
    // Example: 1.5 days is 129600 s, which gives h 36, m 0 and sec 0, so the text is "36:00 h"
    // when the separator is ':'.
    const qint64 all = qint64(std::llround(std::fabs(days) * 86400));
    const qint64 h = all / 3600, m = all / 60 % 60, sec = all % 60;
    const QString separator = localeFormats().TimeSeparator;
    QString text = (days < 0 ? QStringLiteral("-") : QString()) + QString::number(h) + separator +
                   QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    // Seconds are added only when they are not zero, so a value of whole minutes reads as hours
    // and minutes alone.
    if (sec != 0)
        text += separator + QStringLiteral("%1").arg(sec, 2, 10, QLatin1Char('0'));
    return text + QStringLiteral(" h");
}
QString Date(double day) {
    // The qint64 conversion drops the fraction of the day number, which counts from the same epoch
    // that DayOf uses.
    return ShortDateText(QDate(1899, 12, 30).addDays(qint64(day)));
}
QString Coordinate(double degrees) {
    return FormatCoordinate(degrees);
}

QString Tons(double kg) {
    return GetWeightTons(kg);
}
QString Centimetres(double cm) {
    return GetLengthCm(cm);
}
QString Pieces(double n) {
    // The count is truncated to a 32-bit integer before GetPieces formats it.
    return GetPieces(std::int32_t(n));
}
QString MonthYear(double day) {
    return GetDateYear(day, ShortDateFormat());
}

double DayOf(int year, int month, int day) {
    // Turns a calendar date into the logbook's day number, counted from the fixed epoch that Date
    // also starts from. The date rows of the table build their bounds with it.
    return double(QDate(1899, 12, 30).daysTo(QDate(year, month, day)));
}

const std::vector<TColumnRange>& Ranges() {
    // The lambda runs once, on the first call, and every later call returns the same static
    // vector. This is why the pointers that ColumnRangeOf returns stay valid for the life of the
    // program.
    static const std::vector<TColumnRange> ranges = [] {
        // Durations are stored in days, so 4 * day bounds a desaturation at 96 hours.
        const double day = 1.0;
        const bool marks = true;
        const double unmeasured = TemperatureNotMeasured;
        // Rows use aggregate initialization in member order. After Text come Marks, Unmeasured,
        // Quantity, Whole, UpToToday, ZeroNotGiven and OutsideMin, so setting a later flag means
        // spelling out every member before it, as the Altitude and Sank rows do.
        std::vector<TColumnRange> r = {
            {"Dives", "Date", "Date", DayOf(1900, 1, 1), DayOf(2099, 12, 31), Date},
            {"Dives", "Immersion", "Dive Time start", 0, day, Duration},
            {"Dives", "Intvl", "Interval", 0, 365 * day, Duration, marks},
            {"Dives", "DiveTime", "Dive Time", 0, 2 * day, Duration},
            {"Dives", "DesatBefore", "Desat. Before", 0, 4 * day, Duration, marks},
            {"Dives", "DesatAfter", "Desat. After", 0, 4 * day, Duration, marks},
            {"Dives", "NoFlyBefore", "No Fly Before", 0, 4 * day, Duration, marks},
            {"Dives", "NoFly", "No Fly Time", 0, 4 * day, Duration, marks},
            {"Dives", "RepetitiveNo", "Rep. No", 0, 99, Plain},
            {"Dives", "SecFact", "MB-level", 0, 9, Plain, marks},
            {"Dives", "TimeLimit", "Dive Time Alarm", 0, 999, Plain, marks},
            {"Dives", "MaxDepth", "Max. Depth", 0, 600, Length},
            {"Dives", "DepthLimit", "Max. Depth Alarm", 0, 600, Length, marks},
            {"Dives", "Visibility", "Visibility", 0, 200, Length},
            {"Dives", "Current", "Current", 0, 10, GetSpeed},
            {"Dives", "MaxWaterTemperature", "Max. Temp.", -5, 50, GetT, false, unmeasured},
            {"Dives", "MinWaterTemperature", "Min. Temp.", -5, 50, GetT, false, unmeasured},
            {"Dives", "AirTemperature", "Air Temperature", -60, 60, GetT, false, unmeasured},
            {"Dives", "Weight", "Weight", 0, 100, GetWeight},
            {"Site", "Latitude", "Latitude", -90, 90, Coordinate},
            {"Site", "Longitude", "Longitude", -180, 180, Coordinate},
            // Lengths show 0 or less as not set: a site below sea level cannot be shown, so it is
            // not typed; a file's is kept (the Dead Sea's shore is at -430 m).
            {"Site", "Altitude", "Altitude", 0, 9000, Length, false, std::nullopt, std::nullopt,
             false, false, false, -500},
            {"Site", "Depth", "Depth", 0, 600, Length},
            {"Location", "Depth", "Depth", 0, 600, Length},
            {"Tank", "NominalPressure", "Pressure", 0, 450, GetP},
            {"Tank", "Volume", "Volume", 0, 100, Litres},
            {"Wreck", "Length", "Length", 0, 500, Length},
            {"Wreck", "Beam", "Beam", 0, 100, Length},
            {"Wreck", "Draught", "Draught", 0, 50, Length},
            {"Wreck", "Displacement", "Displacement", 0, 1e9, Tons},
            {"Wreck", "Built", "Built", DayOf(1, 1, 1), DayOf(9999, 12, 1), MonthYear},
            {"Wreck", "Sank", "Sank", DayOf(1, 1, 1), DayOf(9999, 12, 1), MonthYear, false,
             std::nullopt, std::nullopt, false, true},
            {"Wreck", "SankTime", "Sank time", 0, day, Duration},
            {"Fish", "TypLength", "Typical length", 0, 5000, Centimetres},
            {"Fish", "MaxLength", "Max. length", 0, 5000, Centimetres},
            {"FishRelation", "Length", "Length", 0, 5000, Centimetres},
            {"FishRelation", "Amount", "Amount", 0, 1e6, Pieces},
            {"Dives", "AlcoholBeforeDive", "Alcohol Before Dive", 0, 32767, Plain, false,
             std::nullopt, std::nullopt, true},
            {"Buddy", "DateOfBirth", "Date of birth", DayOf(1800, 1, 1), DayOf(2099, 12, 31), Date,
             false, std::nullopt, std::nullopt, false, true},
            {"UserName", "DateOfBirth", "Date of birth", DayOf(1800, 1, 1), DayOf(2099, 12, 31),
             Date, false, std::nullopt, std::nullopt, false, true},
        };
        // The three tanks of a dive.
        static const char* const kTank[3][4] = {
            {"PStart", "PEnd", "O2Fraction", "PPO2Limit"},
            {"PStart2", "PEnd2", "O2Fraction2", "PPO2Limit2"},
            {"PStart3", "PEnd3", "O2Fraction3", "PPO2Limit3"},
        };
        // Each tank adds four rows, all under "Dives", with the column names taken from the kTank
        // row for that tank.
        for (const auto& t : kTank) {
            r.push_back({"Dives", t[0], "Start pressure", 0, 450, GetP});
            r.push_back({"Dives", t[1], "End pressure", 0, 450, GetP});
            // From the least value a gas field shows (GetPercent, GetBar): one below it would
            // be stored and then read as not set.
            r.push_back({"Dives", t[2], "Oxygen fraction", 1, 100, Percent, false, std::nullopt,
                         TypedQuantity::Percent, false, false, true});
            // The ppO2 limit takes the column marks -9 to -1 as well as 0 as not given. The oxygen
            // fraction takes only the 0.
            r.push_back({"Dives", t[3], "Max. ppO2", 0.1, 3, Bar, marks, std::nullopt,
                         TypedQuantity::PartialPressure, false, false, true});
        }
        return r;
    }();
    return ranges;
}

// A value as a range's text shows it: the number in the user's unit, its usual decimals, the unit
// after it and whether the number takes the program's own format or the locale's.
struct TShownNumber {
    // The value converted to the user's unit, for example divided by MetresPerFoot for a length
    // when the length unit is not metric.
    double Number;
    // The digits after the decimal mark that the column's own text uses for this unit.
    int Decimals;
    const char* Unit;
    // True where the column's display text is built with Format, so the bound text is built the
    // same way. False where the text comes from NumberLocale, as Plain and the texts built on it
    // do.
    bool Delphi;
};

// Recognises the column's Text function by comparing function pointers, so only the formatters
// tested here get digits added. For any other Text, such as Date, Duration, Coordinate or Tons, it
// returns nothing, and callers fall back on the Text itself or on Plain.
std::optional<TShownNumber> ShownNumber(QString (*text)(double), double v) {
    // Each unit setting counts as metric at 0. Text functions with no unit setting count as
    // metric.
    const bool metric = [&] {
        if (text == Length)
            return LengthUnit() == 0;
        if (text == GetT)
            return TemperatureUnit() == 0;
        if (text == GetWeight)
            return WeightUnit() == 0;
        if (text == GetP)
            return PressureUnit() == 0;
        return true;
    }();
    // The locale-formatted texts keep Plain's rule: no decimals for a whole value and one
    // otherwise.
    const int plain = std::trunc(v) == v ? 0 : 1;
    if (text == Length)
        return metric ? TShownNumber{v, 1, " m", true}
                      : TShownNumber{v / MetresPerFoot, 0, " ft", true};
    if (text == GetT)
        return TShownNumber{metric ? v : CelsiusToFahrenheit(v), 1, metric ? " °C" : " °F", true};
    if (text == GetWeight)
        return metric ? TShownNumber{v, 3, " kg", true}
                      : TShownNumber{v / KilogramsPerPound, 2, " lbs", true};
    if (text == GetP)
        return metric ? TShownNumber{v, 0, " bar", true}
                      : TShownNumber{v * PsiPerBar, 0, " psi", true};
    if (text == Plain)
        return TShownNumber{v, plain, "", false};
    if (text == Percent)
        return TShownNumber{v, plain, " %", false};
    if (text == Bar)
        return TShownNumber{v, plain, " bar", false};
    if (text == Litres)
        return TShownNumber{v, plain, " l", false};
    return std::nullopt;
}

// Takes the decimals from the caller rather than from n.Decimals, so RangeValueText can widen
// them. The Delphi flag chooses between Format with "%.Nf" and the locale without group
// separators.
QString NumberText(const TShownNumber& n, int decimals) {
    return n.Delphi ? Format(QStringLiteral("%.%1f").arg(decimals), n.Number)
                    : NumberLocale().toString(n.Number, 'f', decimals);
}

} // namespace

double UpperBound(const TColumnRange& range) {
    // Only rows flagged UpToToday are capped, at today's day number, which is read from the clock
    // on each call. For a date of birth the upper bound therefore moves with the current date
    // instead of staying at the end of 2099.
    if (!range.UpToToday)
        return range.Max;
    return std::min(range.Max, double(QDate(1899, 12, 30).daysTo(QDate::currentDate())));
}

const TColumnRange* ColumnRangeOf(const QString& table, const QString& column) {
    // A linear scan in table order in which the first row matching both names wins. "Site"/"Depth"
    // and "Location"/"Depth" stay separate because the table name takes part in the match.
    for (const TColumnRange& r : Ranges())
        if (table.compare(QLatin1String(r.Table), Qt::CaseInsensitive) == 0 &&
            column.compare(QLatin1String(r.Column), Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

bool StorableValue(const TColumnRange& range, double value) {
    // The order of the checks matters. Non-finite values are refused first. Then the column's own
    // special values (unmeasured, a whole mark from -9 to -1, or 0 where ZeroNotGiven is set) are
    // accepted even outside the bounds. Only after that is the range itself tested. Example: -1 is
    // storable for Intvl but -1.5 is not.
    if (!std::isfinite(value))
        return false;
    if (range.Unmeasured && value == *range.Unmeasured)
        return true;
    if (range.Marks && value >= -9 && value <= -1 && std::trunc(value) == value)
        return true;
    // This is how an O2Fraction of 0 is stored although the column's Min is 1.
    if (range.ZeroNotGiven && value == 0)
        return true;
    return WithinRange(range, value);
}

double LowerBoundFromOutside(const TColumnRange& range) {
    // Example: a file's Altitude of -430 passes this lower bound, because OutsideMin is -500,
    // although the field's Min is 0.
    return range.OutsideMin.value_or(range.Min);
}

bool WithinRange(const TColumnRange& range, double value) {
    // Unlike StorableValue, this makes no exception for marks, the unmeasured value or a zero not
    // given, so an Intvl of -1 is storable but not within range.
    return std::isfinite(value) && value >= LowerBoundFromOutside(range) &&
           value <= UpperBound(range);
}

bool StorableValue(const QString& table, const QString& column, double value) {
    const TColumnRange* range = ColumnRangeOf(table, column);
    // A column that has no row accepts any finite value.
    return range ? StorableValue(*range, value) : std::isfinite(value);
}

QString OutsideRangeText(const TColumnRange& range, const QString& shown) {
    // The lower bound shown is Min, not OutsideMin. The upper bound is the enforced UpperBound, so
    // a date of birth's range ends today.
    return QStringLiteral("%1: %2 is outside the range %3 to %4.")
        .arg(QString::fromUtf8(range.Name), shown, RangeBoundText(range, range.Min),
             RangeBoundText(range, UpperBound(range)));
}

QString RangeBoundText(const TColumnRange& range, double bound) {
    // The column's own text is used unless it is the not-set text. That happens for bounds a field
    // shows as not set, such as 0 for a pressure. The text is then rebuilt from ShownNumber as "0
    // bar", or from Plain where ShownNumber knows no unit.
    const QString text = range.Text(bound);
    if (text != NotSetText)
        return text;
    const std::optional<TShownNumber> shown = ShownNumber(range.Text, bound);
    return shown ? NumberText(*shown, shown->Decimals) + QString::fromUtf8(shown->Unit)
                 : Plain(bound);
}

bool FarBeyondRange(const TColumnRange& range, double value) {
    // The threshold is 1000 times the wider bound but never below 1e7. Example: Max. Depth (0 to
    // 600) gives max(1e7, 600000) = 1e7, so 2e7 is far beyond and 50000 is not. Infinite and NaN
    // values always count as far beyond.
    const double widest = std::max(std::fabs(range.Min), std::fabs(range.Max));
    return !std::isfinite(value) || std::fabs(value) >= std::max(1e7, widest * 1000);
}

QString FarBeyondText(double value) {
    // Three significant digits in 'g' form, so a large value is shown with an exponent instead of
    // dozens of digits.
    return NumberLocale().toString(value, 'g', 3);
}

QString NumberBeyondBound(double value, double bound, int decimals, const QString& unit) {
    // Cut, not rounded, so that the digits shown lie on the value's side of the bound.
    const auto cut = [&](double v) { return std::trunc(v * std::pow(10.0, decimals)); };
    // Adds decimals until the cut forms differ, up to 6, and stops at once when the value equals
    // the bound. Example: value 600.04, bound 600 and decimals 0 give the same cut at 0 and at 1
    // decimal, so decimals becomes 2 and the text "600.04".
    while (decimals < 6 && value != bound && cut(value) == cut(bound))
        ++decimals;
    return NumberLocale().toString(value, 'f', decimals) + unit;
}

QString RangeValueText(const TColumnRange& range, double value) {
    // Far outside any range the bounds' own texts would run to dozens of digits or wrap around.
    if (FarBeyondRange(range, value))
        return FarBeyondText(value);
    // A duration outside the bounds goes through DurationBeyond, which adds seconds when the
    // minutes alone would match the bound.
    if (range.Text == Duration && (value < range.Min || value > range.Max))
        return DurationBeyond(value);
    const std::optional<TShownNumber> shown = ShownNumber(range.Text, value);
    // A value within Min..Max, or one in a column that ShownNumber does not know, keeps the
    // column's own text unchanged. The test uses Min and Max, not OutsideMin or UpperBound.
    if (!shown || (value >= range.Min && value <= range.Max))
        return range.Text(value);
    // A value just beyond a bound takes the decimals that tell it from the bound.
    const TShownNumber bound = *ShownNumber(range.Text, value < range.Min ? range.Min : range.Max);
    int decimals = shown->Decimals;
    const auto rounded = [&](double v) { return std::round(v * std::pow(10.0, decimals)); };
    // Compares rounded digits here, not cut ones. Example: a metric Max. Depth with 1 decimal and
    // a value of 600.04 gives 6000 for both at 1 decimal, so decimals becomes 2 and the text is
    // "600.04 m".
    while (decimals < 6 && rounded(shown->Number) == rounded(bound.Number))
        ++decimals;
    return NumberText(*shown, decimals) + QString::fromUtf8(shown->Unit);
}
