/*
 * Reads a number typed into a quantity field, with an optional unit after it, and returns it in
 * the unit the field currently shows. ReadTypedNumber splits the text into a number part and a
 * unit part. ReadDigits settles the locale's group and decimal marks in the number part. PairOf
 * supplies the quantity's two units and their conversions, built afresh from the unit settings at
 * each call. ReadWholeNumber and ReadCountingNumber build on ReadTypedNumber with no unit allowed,
 * and ReadCountingNumber first checks the digit shape so that no decimal mark gets through.
 */
#include "core/units/TypedNumber.h"

#include "core/base/LocaleFormats.h"
#include "core/units/Units.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

// The two units of a quantity, each with the spellings a user types; conversions between the
// metric value and each unit.
struct UnitPair {
    // Spellings are compared with the typed unit after it is lowercased and its blanks removed, so
    // each entry must be lowercase and without blanks.
    QStringList Metric;
    QStringList Imperial;
    // Converts a value in the imperial unit to the metric one; FromMetric goes the other way, and
    // both are the identity for quantities with a single unit.
    double (*ToMetric)(double imperial);
    double (*FromMetric)(double metric);
    // True when the setting picks the imperial unit; it decides which list counts as shown and
    // which as the other unit.
    bool ImperialShown;
};

double Same(double v) {
    return v;
}

const QStringList kMetres = {"m", "meter", "meters", "metre", "metres"};
const QStringList kFeet = {"ft", "feet", "foot", "'"};
const QStringList kLitres = {"l", "liter", "liters", "litre", "litres"};

// Reads the unit settings on every call, so a changed setting takes effect at the next read. For
// example, "10 ft" for a Length field with metres shown becomes 10 × 0.3048 = 3.048 m.
UnitPair PairOf(TypedQuantity q) {
    switch (q) {
    case TypedQuantity::Number:
        return {{}, {}, Same, Same, false};
    case TypedQuantity::Length:
        return {kMetres, kFeet, [](double ft) { return ft * MetresPerFoot; },
                [](double m) { return m / MetresPerFoot; }, LengthUnit() != 0};
    case TypedQuantity::SmallLength:
        return {{"cm"},
                {"in", "inch", "inches", "\""},
                [](double in) { return in * CentimetresPerInch; },
                [](double cm) { return cm / CentimetresPerInch; },
                LengthUnit() != 0};
    case TypedQuantity::Speed:
        return {{"m/s"},
                {"ft/s"},
                [](double fts) { return fts * MetresPerFoot; },
                [](double ms) { return ms / MetresPerFoot; },
                LengthUnit() != 0};
    case TypedQuantity::Pressure:
        return {{"bar"},
                {"psi"},
                [](double psi) { return psi / PsiPerBar; },
                [](double bar) { return bar * PsiPerBar; },
                PressureUnit() != 0};
    case TypedQuantity::Temperature:
        return {{"°c", "ºc", "c"},
                {"°f", "ºf", "f"},
                FahrenheitToCelsius,
                CelsiusToFahrenheit,
                TemperatureUnit() != 0};
    case TypedQuantity::Weight:
        return {{"kg"},
                {"lb", "lbs"},
                [](double lb) { return lb * KilogramsPerPound; },
                [](double kg) { return kg / KilogramsPerPound; },
                WeightUnit() != 0};
    case TypedQuantity::Displacement:
        // Both settings show "tons": the shown kind is meant.
        return {{"t", "ton", "tons"}, {}, Same, Same, false};
    case TypedQuantity::TankVolume:
        // The imperial tank unit follows ShowFullVolume: cubic feet (1 cft = 28.317 L), else cubic
        // inches (1 cin = 0.016387 L).
        if (ShowFullVolume())
            return {kLitres,
                    {"cft"},
                    [](double cft) { return cft * LitresPerCubicFoot; },
                    [](double l) { return l / LitresPerCubicFoot; },
                    VolumeUnit() != 0};
        return {kLitres,
                {"cin"},
                [](double cin) { return cin * LitresPerCubicInch; },
                [](double l) { return l / LitresPerCubicInch; },
                VolumeUnit() != 0};
    case TypedQuantity::Percent:
        // One spelling with an empty other list: a unit that is not the shown one is always
        // refused.
        return {{"%"}, {}, Same, Same, false};
    case TypedQuantity::PartialPressure:
        return {{"bar"}, {}, Same, Same, false};
    case TypedQuantity::Minutes:
        return {{"min", "min.", "minute", "minutes"}, {}, Same, Same, false};
    }
    // Reached only for a value outside the enum; then any typed unit is refused.
    return {{}, {}, Same, Same, false};
}

// The digits and marks of a number read by the locale's grouping; none when the marks cannot be
// told apart.
std::optional<double> ReadDigits(QString digits) {
    const QChar localeMark = localeFormats().DecimalSeparator;
    // The decimal mark is a comma only where the locale's mark is a comma, else a point; the group
    // mark is always the other of the two.
    const QChar decimal = localeMark == QLatin1Char(',') ? QLatin1Char(',') : QLatin1Char('.');
    const QChar group = decimal == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
    const qsizetype decimals = digits.count(decimal);
    const qsizetype groups = digits.count(group);
    // Two decimal marks, as in "1.2.3" where the point is the decimal mark, can only be refused.
    if (decimals > 1)
        return std::nullopt;
    if (groups > 0) {
        const QString d = QRegularExpression::escape(QString(decimal));
        const QString g = QRegularExpression::escape(QString(group));
        // Optional sign, one to three digits, then one or more groups of exactly three digits
        // after a group mark, then an optional decimal part. Example with a point decimal mark:
        // "1,500.25" matches, the commas are removed, and 1500.25 is read.
        const QRegularExpression grouped(
            QStringLiteral(R"(^[+-]?\d{1,3}(?:%1\d{3})+(?:%2\d*)?$)").arg(g, d));
        if (grouped.match(digits).hasMatch()) {
            // A group of thousands never starts with 0: "0,500" is no 500, and which fraction
            // it would be is not for us to guess.
            const qsizetype first = digits.front().isDigit() ? 0 : 1;
            if (digits.at(first) == QLatin1Char('0'))
                return std::nullopt;
            digits.remove(group);
        } else if (groups == 1 && decimals == 0)
            digits.replace(group, decimal); // a decimal mark of the other kind
        else
            return std::nullopt;
    }
    digits.replace(decimal, QLatin1Char('.'));
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> ReadTypedNumber(const QString& text, TypedQuantity quantity) {
    // Blanks, tabs and line breaks around a number are no part of it (a pasted value often ends
    // in a line break); inside it a line break is no blank.
    const QString t = text.trimmed();
    if (t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r')))
        return std::nullopt;
    if (t.isEmpty())
        return 0.0;
    static const QRegularExpression shape(
        QStringLiteral(R"(^([+-]?(?:\d[\d.,]*|[.,]\d+))\s*(\S.*)?$)"));
    const QRegularExpressionMatch m = shape.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const std::optional<double> read = ReadDigits(m.captured(1));
    if (!read)
        return std::nullopt;
    const double typed = *read;
    QString unit = m.captured(2).toLower();
    // Blanks inside the unit are dropped, so "m / s" matches "m/s".
    unit.remove(QLatin1Char(' '));
    if (unit.isEmpty())
        return typed;
    const UnitPair p = PairOf(quantity);
    const QStringList& shown = p.ImperialShown ? p.Imperial : p.Metric;
    const QStringList& other = p.ImperialShown ? p.Metric : p.Imperial;
    if (shown.contains(unit))
        return typed;
    // A unit of neither kind is refused, except a length unit for a small length.
    if (!other.contains(unit)) {
        // A small length (a fish's) is also read in the units of lengths.
        if (quantity != TypedQuantity::SmallLength ||
            (!kMetres.contains(unit) && !kFeet.contains(unit)))
            return std::nullopt;
        // Metres count 100 cm and feet 30.48 cm. Example with inches shown: "2 ft" is 60.96 cm,
        // and 60.96 / 2.54 = 24 in.
        const double cm = typed * (kMetres.contains(unit) ? 100 : MetresPerFoot * 100);
        const double inShown = p.ImperialShown ? p.FromMetric(cm) : cm;
        return std::isfinite(inShown) ? std::optional(inShown) : std::nullopt;
    }
    // The typed unit is the other one here: metric when imperial is shown, imperial when metric is
    // shown. Example: "68 °f" where °C is shown converts to (68 − 32) × 5 / 9 = 20.
    const double metric = p.ImperialShown ? typed : p.ToMetric(typed);
    const double inShown = p.ImperialShown ? p.FromMetric(metric) : metric;
    return std::isfinite(inShown) ? std::optional(inShown) : std::nullopt;
}

std::optional<std::int64_t> ReadCountingNumber(const QString& text) {
    const QChar group =
        localeFormats().DecimalSeparator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    // Either plain digits or a first group of 1-9 followed by up to two digits and then groups of
    // three. No decimal mark is allowed at all, and an empty text fails here, unlike
    // ReadWholeNumber, which gives 0 for it.
    const QRegularExpression counting(QStringLiteral(R"(^[+-]?(?:\d+|[1-9]\d{0,2}(?:%1\d{3})+)$)")
                                          .arg(QRegularExpression::escape(QString(group))));
    if (!counting.match(text.trimmed()).hasMatch())
        return std::nullopt;
    return ReadWholeNumber(text);
}

std::optional<std::int64_t> ReadWholeNumber(const QString& text) {
    const std::optional<double> n = ReadTypedNumber(text, TypedQuantity::Number);
    // The trunc comparison refuses fractions; the bound keeps to at most nine digits, far inside
    // int64.
    if (!n || std::trunc(*n) != *n || std::fabs(*n) > 999999999)
        return std::nullopt;
    return std::int64_t(*n);
}
