#include "core/units/TypedNumber.h"

#include "core/units/Units.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

// The two units of a quantity, each with the spellings a user types; conversions between the
// metric value and each unit.
struct UnitPair {
    QStringList Metric;
    QStringList Imperial;
    double (*ToMetric)(double imperial);
    double (*FromMetric)(double metric);
    bool ImperialShown;
};

double Same(double v) {
    return v;
}

const QStringList kMetres = {"m", "meter", "meters", "metre", "metres"};
const QStringList kFeet = {"ft", "feet", "foot", "'"};
const QStringList kLitres = {"l", "liter", "liters", "litre", "litres"};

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
        return {{"%"}, {}, Same, Same, false};
    case TypedQuantity::PartialPressure:
        return {{"bar"}, {}, Same, Same, false};
    }
    return {{}, {}, Same, Same, false};
}

} // namespace

std::optional<double> ReadTypedNumber(const QString& text, TypedQuantity quantity) {
    // Blanks around are allowed, a line break is not: it is no part of a number.
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        return std::nullopt;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    static const QRegularExpression shape(
        QStringLiteral(R"(^([+-]?(?:\d+(?:[.,]\d*)?|[.,]\d+))\s*(\S.*)?$)"));
    const QRegularExpressionMatch m = shape.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    QString digits = m.captured(1);
    digits.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double typed = digits.toDouble(&ok);
    if (!ok || !std::isfinite(typed))
        return std::nullopt;
    QString unit = m.captured(2).toLower();
    unit.remove(QLatin1Char(' '));
    if (unit.isEmpty())
        return typed;
    const UnitPair p = PairOf(quantity);
    const QStringList& shown = p.ImperialShown ? p.Imperial : p.Metric;
    const QStringList& other = p.ImperialShown ? p.Metric : p.Imperial;
    if (shown.contains(unit))
        return typed;
    if (!other.contains(unit))
        return std::nullopt;
    const double metric = p.ImperialShown ? typed : p.ToMetric(typed);
    const double inShown = p.ImperialShown ? p.FromMetric(metric) : metric;
    return std::isfinite(inShown) ? std::optional(inShown) : std::nullopt;
}
