#include "logbook/editor/EntryChecks.h"

#include "core/units/ColumnRanges.h"
#include "core/units/FieldTexts.h"
#include "core/units/RefusalTexts.h"
#include "core/units/TypedNumber.h"
#include "core/units/UnitTexts.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {

// A whole number, its digits grouped or not, with the pieces' word after it where the field shows
// one (and then no sign); a fraction is no whole number.
bool ReadableInteger(const QString& text, bool pieces) {
    static const QRegularExpression word(QStringLiteral(R"(\s*pieces?$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (!pieces)
        return ReadWholeNumber(text).has_value();
    return !text.startsWith(QLatin1Char('-')) && !text.startsWith(QLatin1Char('+')) &&
           ReadWholeNumber(QString(text).remove(word)).has_value();
}

TCoordinateAxis AxisOf(const QString& column) {
    return column.compare(QLatin1String("Longitude"), Qt::CaseInsensitive) == 0
               ? TCoordinateAxis::Longitude
               : TCoordinateAxis::Latitude;
}

bool Readable(EntryHandler handler, const QString& column, const QString& text,
              std::optional<TypedQuantity> quantity, bool whole) {
    // Blanks and line breaks around a value are no part of it (a pasted value often ends in a
    // line break); a line break inside one is no blank.
    const QString t = text.trimmed();
    if (t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r')))
        return false;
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

// The handlers' marker of a value that is not set, typed as it is meant: a lone sign or letter. A
// negative number the handler also reads as the marker ("-1", "-1:30") is a value out of range.
bool NotSet(EntryHandler handler, const QString& text, double value) {
    const QString t = text.trimmed();
    return (handler == EntryHandler::SetTime || handler == EntryHandler::SetIntValue) &&
           value == -1 && t.size() == 1 && !t[0].isDigit();
}

QString Unreadable(const char* name, const QString& text) {
    return UnreadableValueText(QString::fromUtf8(name), text);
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

QString OneLineText(const QString& text) {
    static const QRegularExpression atEnds(
        QStringLiteral(R"(^[ \t\r\n]*[\t\r\n][ \t\r\n]*|[ \t\r\n]*[\t\r\n][ \t\r\n]*$)"));
    static const QRegularExpression inside(QStringLiteral(R"([ \t\r\n]*[\t\r\n][ \t\r\n]*)"));
    return QString(text).remove(atEnds).replace(inside, QStringLiteral(" "));
}

std::optional<QString> TextLengthRefusal(const QString& name, const QString& text, int size) {
    if (size <= 0 || text.size() <= size)
        return std::nullopt;
    return TooLongText(name, size);
}

QString EntryText(const QString& table, const QString& column, const QString& text) {
    const TColumnRange* range = ColumnRangeOf(table, column);
    // An emptied field holds no value, not the number 0.
    if (!range || !range->Whole || text.trimmed().isEmpty())
        return text;
    const std::optional<std::int64_t> whole = ReadWholeNumber(text.trimmed());
    return whole ? QString::number(*whole) : text;
}

std::optional<QString> EntryRefusal(const QString& table, const QString& column,
                                    const QString& text,
                                    const std::function<QVariant(const QString&)>& row) {
    const TColumnRange* range = ColumnRangeOf(table, column);
    if (!range)
        return std::nullopt;
    const FieldTextBinding* binding = FindFieldTextBinding(range->Table, range->Column);
    const EntryHandler handler = binding ? binding->Entry : EntryHandler::SetValue;
    if (!Readable(handler, column, text, range->Quantity, range->Whole) ||
        !EntryValue(handler, text, row)) {
        if (handler == EntryHandler::SetDate || handler == EntryHandler::SetDateYear)
            return Unreadable(range->Name, text) +
                   QStringLiteral(" Type it as %1.").arg(DateEntryHint());
        return Unreadable(range->Name, text);
    }
    const std::optional<QVariant> value = EntryValue(handler, text, row);
    if (value->isNull())
        return std::nullopt;
    // A lone sign (or letter) reads as the mark of a value not given, which only the fields that
    // keep such marks take; anywhere else it would be stored as a value (-1 minutes, rep. -1).
    if (NotSet(handler, text, value->toDouble()))
        return range->Marks ? std::nullopt : std::optional(Unreadable(range->Name, text));
    // A duration is kept to the minute, as Dive Time shows it and Dive Time Alarm takes it: a
    // fraction of a minute would be stored and shown rounded.
    if (handler == EntryHandler::SetTime) {
        const double minutes = value->toDouble() * 1440;
        if (std::fabs(minutes - std::round(minutes)) > 1e-6)
            return QStringLiteral("%1: \"%2\" is not a whole number of minutes.")
                .arg(QString::fromUtf8(range->Name), QuotedHead(text));
    }
    // A whole number keeps its grouping in the text: its value is the number read.
    const double v =
        range->Whole ? double(ReadWholeNumber(text.trimmed()).value_or(0)) : value->toDouble();
    if (!std::isfinite(v) || v < range->Min || v > UpperBound(*range))
        return OutsideRangeText(*range, QuotedHead(text));
    return PressureOrder(column, v, row);
}
