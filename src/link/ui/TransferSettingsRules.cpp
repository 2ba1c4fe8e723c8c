/*
 * Reads the typed shallow limit as whole centimetres, or returns a refusal text. ReadTypedNumber
 * reads the text as a length; it is converted to metres when the shown unit is feet and rounded
 * half up. The result is then checked against 0 to MaxShallowTag. A range refusal names the bounds
 * through BoundText in the unit the user sees.
 */
#include "link/ui/TransferSettingsRules.h"

#include "core/units/ColumnRanges.h"
#include "core/units/RefusalTexts.h"
#include "core/units/TypedNumber.h"
#include "core/units/Units.h"

#include <QLocale>

#include <cmath>

namespace {

const char* const FieldName = "Discard dives shallower than";

// A bound as the user reads it: metres to the centimetre, or the whole feet within the range.
QString BoundText(double metres) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    if (LengthUnit() == 0)
        return locale.toString(metres, 'f', metres == std::trunc(metres) ? 0 : 2) +
               QStringLiteral(" m");
    // Whole feet rounded down, so a bound shown in feet never lies past the metre bound.
    return locale.toString(std::floor(metres / MetresPerFoot), 'f', 0) + QStringLiteral(" ft");
}

} // namespace

TShallowLimitEntry ReadShallowLimit(const QString& text) {
    const std::optional<double> typed = ReadTypedNumber(text.trimmed(), TypedQuantity::Length);
    if (!typed)
        return {std::nullopt, UnreadableValueText(QString::fromUtf8(FieldName), text)};
    const double metres = LengthUnit() == 0 ? *typed : *typed * MetresPerFoot;
    // In metres, 1.234 becomes floor(123.4 + 0.5) = 123 centimetres and 1.236 becomes 124.
    const double tag = std::floor(metres * 100 + 0.5);
    // Written as a negation, so a NaN, for which every comparison is false, is refused as well.
    if (!(tag >= 0 && tag <= TTransferSettings::MaxShallowTag)) {
        const TColumnRange range{
            "", "", FieldName, 0, TTransferSettings::MaxShallowTag / 100.0, BoundText};
        return {std::nullopt, OutsideRangeText(range, QuotedHead(text))};
    }
    return {int(tag), {}};
}
