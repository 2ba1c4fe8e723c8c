#include "logbook/editor/EntryChecks.h"

#include "core/units/FieldTexts.h"
#include "core/units/TypedNumber.h"
#include "core/units/UnitTexts.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {

using BoundText = QString (*)(double);

QString Plain(double v) {
    return QLocale().toString(v, 'f', std::trunc(v) == v ? 0 : 1);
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
QString Duration(double days) {
    return FormatHoursMinutes(days).trimmed();
}
QString Date(double day) {
    return QLocale().toString(QDate(1899, 12, 30).addDays(qint64(day)), QLocale::ShortFormat);
}
QString Coordinate(double degrees) {
    return FormatCoordinate(degrees);
}

double DayOf(int year, int month, int day) {
    return double(QDate(1899, 12, 30).daysTo(QDate(year, month, day)));
}

// A column's sensible values, in the units the logbook stores (metres, °C, bar, kg, days).
struct Range {
    const char* Table;
    const char* Column;
    const char* Name; // as the editor labels the field
    double Min;
    double Max;
    BoundText Text;
    // The units the typed number may carry, where the entry handler does not tell.
    std::optional<TypedQuantity> Quantity = std::nullopt;
    bool Whole = false; // a column of whole numbers
};

QString Tons(double kg) {
    return GetWeightTons(kg);
}
QString Centimetres(double cm) {
    return GetLengthCm(cm);
}
QString Volume(double litres) {
    return TankVolumeText(litres, 0);
}
QString Pieces(double n) {
    return GetPieces(std::int32_t(n));
}
QString MonthYear(double day) {
    return GetDateYear(day, FourDigitYearDateFormat(QLocale().dateFormat(QLocale::ShortFormat)));
}

const std::vector<Range>& Ranges() {
    static const std::vector<Range> ranges = [] {
        const double day = 1.0;
        std::vector<Range> r = {
            {"Dives", "Date", "Date", DayOf(1900, 1, 1), DayOf(2099, 12, 31), Date},
            {"Dives", "Immersion", "Dive Time start", 0, day, Duration},
            {"Dives", "Intvl", "Interval", 0, 365 * day, Duration},
            {"Dives", "DiveTime", "Dive Time", 0, 2 * day, Duration},
            {"Dives", "DesatBefore", "Desat. Before", 0, 4 * day, Duration},
            {"Dives", "DesatAfter", "Desat. After", 0, 4 * day, Duration},
            {"Dives", "NoFlyBefore", "No Fly Before", 0, 4 * day, Duration},
            {"Dives", "NoFly", "No Fly Time", 0, 4 * day, Duration},
            {"Dives", "RepetitiveNo", "Rep. No", 0, 99, Plain},
            {"Dives", "SecFact", "MB-level", 0, 9, Plain},
            {"Dives", "TimeLimit", "Dive Time Alarm", 0, 999, Plain},
            {"Dives", "MaxDepth", "Max. Depth", 0, 600, Length},
            {"Dives", "DepthLimit", "Max. Depth Alarm", 0, 600, Length},
            {"Dives", "Visibility", "Visibility", 0, 200, Length},
            {"Dives", "Current", "Current", 0, 10, GetSpeed},
            {"Dives", "MaxWaterTemperature", "Max. Temp.", -5, 50, GetT},
            {"Dives", "MinWaterTemperature", "Min. Temp.", -5, 50, GetT},
            {"Dives", "AirTemperature", "Air Temperature", -60, 60, GetT},
            {"Dives", "Weight", "Weight", 0, 100, GetWeight},
            {"Site", "Latitude", "Latitude", -90, 90, Coordinate},
            {"Site", "Longitude", "Longitude", -180, 180, Coordinate},
            {"Site", "Altitude", "Altitude", -500, 9000, Length},
            {"Site", "Depth", "Depth", 0, 600, Length},
            {"Location", "Depth", "Depth", 0, 600, Length},
            {"Tank", "NominalPressure", "Pressure", 0, 450, GetP},
            {"Tank", "Volume", "Volume", 0, 50, Volume},
            {"Wreck", "Length", "Length", 0, 500, Length},
            {"Wreck", "Beam", "Beam", 0, 100, Length},
            {"Wreck", "Draught", "Draught", 0, 50, Length},
            {"Wreck", "Displacement", "Displacement", 0, 1e9, Tons},
            {"Wreck", "Built", "Built", DayOf(1, 1, 1), DayOf(9999, 12, 1), MonthYear},
            {"Wreck", "Sank", "Sank", DayOf(1, 1, 1), DayOf(9999, 12, 1), MonthYear},
            {"Wreck", "SankTime", "Sank time", 0, day, Duration},
            {"Fish", "TypLength", "Typical length", 0, 5000, Centimetres},
            {"Fish", "MaxLength", "Max. length", 0, 5000, Centimetres},
            {"FishRelation", "Length", "Length", 0, 5000, Centimetres},
            {"FishRelation", "Amount", "Amount", 0, 1e6, Pieces},
            {"Dives", "AlcoholBeforeDive", "Alcohol Before Dive", 0, 32767, Plain, std::nullopt,
             true},
            {"Buddy", "DateOfBirth", "Date of birth", DayOf(1800, 1, 1), DayOf(2099, 12, 31), Date},
        };
        // The three tanks of a dive.
        static const char* const kTank[3][4] = {
            {"PStart", "PEnd", "O2Fraction", "PPO2Limit"},
            {"PStart2", "PEnd2", "O2Fraction2", "PPO2Limit2"},
            {"PStart3", "PEnd3", "O2Fraction3", "PPO2Limit3"},
        };
        for (const auto& t : kTank) {
            r.push_back({"Dives", t[0], "Start pressure", 0, 450, GetP});
            r.push_back({"Dives", t[1], "End pressure", 0, 450, GetP});
            r.push_back(
                {"Dives", t[2], "Oxygen fraction", 0, 100, Percent, TypedQuantity::Percent});
            r.push_back({"Dives", t[3], "Max. ppO2", 0, 3, Bar, TypedQuantity::PartialPressure});
        }
        return r;
    }();
    return ranges;
}

const Range* RangeOf(const QString& table, const QString& column) {
    for (const Range& r : Ranges())
        if (table.compare(QLatin1String(r.Table), Qt::CaseInsensitive) == 0 &&
            column.compare(QLatin1String(r.Column), Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

// A whole number, with the pieces' word after it where the field shows one.
bool ReadableInteger(const QString& text, bool pieces) {
    static const QRegularExpression integer(QStringLiteral(R"(^[+-]?\d{1,9}$)"));
    static const QRegularExpression amount(QStringLiteral(R"(^\d{1,9}(\s*pieces?)?$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return (pieces ? amount : integer).match(text).hasMatch();
}

TCoordinateAxis AxisOf(const QString& column) {
    return column.compare(QLatin1String("Longitude"), Qt::CaseInsensitive) == 0
               ? TCoordinateAxis::Longitude
               : TCoordinateAxis::Latitude;
}

bool Readable(EntryHandler handler, const QString& column, const QString& text,
              std::optional<TypedQuantity> quantity, bool whole) {
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        return false; // a pasted line break is no part of a value
    const QString t = text.trimmed();
    if (t.isEmpty() || t == NotSetText)
        return true; // not set
    if (whole)
        return t.isEmpty() || ReadableInteger(t, false);
    if (!quantity)
        quantity = QuantityOf(handler);
    if (quantity)
        return ReadTypedNumber(t, *quantity).has_value();
    switch (handler) {
    case EntryHandler::SetIntValue:
        // A lone sign or letter marks the value as not set.
        if (t.isEmpty() || (t.size() == 1 && !t[0].isDigit()))
            return true;
        return ReadableInteger(t, false);
    case EntryHandler::SetPieces:
        return t.isEmpty() || ReadableInteger(t, true);
    case EntryHandler::SetCoordinate:
        return ReadCoordinate(t, AxisOf(column)).has_value();
    case EntryHandler::SetTime:
    case EntryHandler::SetUniversalTime:
    case EntryHandler::SetDate:
    case EntryHandler::SetDateYear:
        return true; // the handler itself tells
    default:
        return ReadTypedNumber(t, TypedQuantity::Number).has_value();
    }
}

// The handlers' marker of a value that is not set.
bool NotSet(EntryHandler handler, double value) {
    return (handler == EntryHandler::SetTime || handler == EntryHandler::SetIntValue) &&
           value == -1;
}

QString Unreadable(const char* name, const QString& text) {
    return QStringLiteral("%1: \"%2\" is not a valid value.")
        .arg(QString::fromUtf8(name), QuotedHead(text));
}

// A tank's end pressure above its start would be a negative consumption.
std::optional<QString> PressureOrder(const QString& column, double bar, const RowValue& row) {
    const bool end = column.startsWith(QLatin1String("PEnd"), Qt::CaseInsensitive);
    const bool start = column.startsWith(QLatin1String("PStart"), Qt::CaseInsensitive);
    if ((!end && !start) || !row || bar <= 0)
        return std::nullopt;
    const QString suffix = column.mid(end ? 4 : 6);
    const QString other = (end ? QStringLiteral("PStart") : QStringLiteral("PEnd")) + suffix;
    const double otherBar = row(other).toDouble();
    if (otherBar <= 0)
        return std::nullopt;
    if (end && bar > otherBar)
        return QStringLiteral("End pressure: %1 is above the start pressure %2.")
            .arg(GetP(bar), GetP(otherBar));
    if (start && bar < otherBar)
        return QStringLiteral("Start pressure: %1 is below the end pressure %2.")
            .arg(GetP(bar), GetP(otherBar));
    return std::nullopt;
}

} // namespace

QString QuotedHead(const QString& typed) {
    // A pasted page would make the message box as wide as the screen.
    constexpr qsizetype Shown = 40;
    const QString t = typed.trimmed();
    return t.size() <= Shown ? t : t.left(Shown) + QChar(0x2026);
}

std::optional<QString> EntryRefusal(const QString& table, const QString& column,
                                    const QString& text,
                                    const std::function<QVariant(const QString&)>& row) {
    const Range* range = RangeOf(table, column);
    if (!range)
        return std::nullopt;
    const FieldTextBinding* binding = FindFieldTextBinding(range->Table, range->Column);
    const EntryHandler handler = binding ? binding->Entry : EntryHandler::SetValue;
    if (!Readable(handler, column, text, range->Quantity, range->Whole) ||
        !EntryValue(handler, text, row)) {
        if (handler == EntryHandler::SetDate)
            return Unreadable(range->Name, text) +
                   QStringLiteral(" Type it as %1.").arg(DateEntryHint());
        return Unreadable(range->Name, text);
    }
    const std::optional<QVariant> value = EntryValue(handler, text, row);
    if (value->isNull())
        return std::nullopt;
    const double v = value->toDouble();
    if (NotSet(handler, v))
        return std::nullopt;
    if (!std::isfinite(v) || v < range->Min || v > range->Max)
        return QStringLiteral("%1: %2 is outside the range %3 to %4.")
            .arg(QString::fromUtf8(range->Name), QuotedHead(text), range->Text(range->Min),
                 range->Text(range->Max));
    return PressureOrder(column, v, row);
}
