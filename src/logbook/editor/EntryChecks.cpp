#include "logbook/editor/EntryChecks.h"

#include "core/units/ColumnRanges.h"
#include "core/units/FieldTexts.h"
#include "core/units/UnitTexts.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// A number with an optional unit after it ("18", "18.5 m", "-2,5°C"); nothing else.
bool ReadableNumber(const QString& text, bool whole) {
    static const QRegularExpression decimal(
        QStringLiteral(R"(^[+-]?(\d+([.,]\d*)?|[.,]\d+)\s*[^\d+\-.,]*$)"));
    static const QRegularExpression integer(QStringLiteral(R"(^[+-]?\d+\s*[^\d+\-.,]*$)"));
    return (whole ? integer : decimal).match(text).hasMatch();
}

bool Readable(EntryHandler handler, const QString& text) {
    const QString t = text.trimmed();
    switch (handler) {
    case EntryHandler::SetIntValue:
        // A lone sign or letter marks the value as not set.
        if (t.isEmpty() || (t.size() == 1 && !t[0].isDigit()))
            return true;
        return ReadableNumber(t, true);
    case EntryHandler::SetPieces:
        return t.isEmpty() || ReadableNumber(t, true);
    case EntryHandler::SetCoordinate:
        return t.isEmpty() || t.contains(QRegularExpression(QStringLiteral(R"(\d)")));
    case EntryHandler::SetTime:
    case EntryHandler::SetUniversalTime:
    case EntryHandler::SetDate:
    case EntryHandler::SetDateYear:
        return true; // the handler itself tells
    default:
        return t.isEmpty() || ReadableNumber(t, false);
    }
}

// The handlers' marker of a value that is not set.
bool NotSet(EntryHandler handler, double value) {
    return (handler == EntryHandler::SetTime || handler == EntryHandler::SetIntValue) &&
           value == -1;
}

QString Unreadable(const char* name, const QString& text) {
    return QStringLiteral("%1: \"%2\" is not a valid value.")
        .arg(QString::fromUtf8(name), text.trimmed());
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

std::optional<QString> EntryRefusal(const QString& table, const QString& column,
                                    const QString& text,
                                    const std::function<QVariant(const QString&)>& row) {
    const TColumnRange* range = ColumnRangeOf(table, column);
    if (!range)
        return std::nullopt;
    const FieldTextBinding* binding = FindFieldTextBinding(range->Table, range->Column);
    const EntryHandler handler = binding ? binding->Entry : EntryHandler::SetValue;
    if (!Readable(handler, text))
        return Unreadable(range->Name, text);
    const std::optional<QVariant> value = EntryValue(handler, text, row);
    if (!value)
        return Unreadable(range->Name, text);
    if (value->isNull())
        return std::nullopt;
    const double v = value->toDouble();
    if (NotSet(handler, v))
        return std::nullopt;
    if (!std::isfinite(v) || v < range->Min || v > range->Max)
        return OutsideRangeText(*range, text.trimmed());
    return PressureOrder(column, v, row);
}
