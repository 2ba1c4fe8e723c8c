/*
 * Each public helper passes replaceNonDigits its replacement texts; the separator forms read them
 * from localeFormats() at each call.
 */
#include "core/base/NonDigitText.h"

#include "core/base/LocaleFormats.h"

namespace {

// Only ASCII 0 to 9 count, not the digits of other scripts.
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Each non-digit is replaced on its own, so "1..2" keeps two separators; the first gets first and
// every later one gets later, so "12:30:00" for universal time with ':' becomes "12:30 00".
QString replaceNonDigits(const QString& text, const QString& first, const QString& later) {
    QString out;
    out.reserve(text.size());
    bool seen = false;
    for (QChar c : text) {
        if (isDigit(c)) {
            out += c;
        } else {
            out += seen ? later : first;
            seen = true;
        }
    }
    return out;
}

} // namespace

QString ReplaceNonDigitsByDot(const QString& text) {
    return replaceNonDigits(text, QStringLiteral("."), QStringLiteral("."));
}

QString ReplaceNonDigitsByDecimalSeparator(const QString& text) {
    const QString sep = localeFormats().DecimalSeparator;
    return replaceNonDigits(text, sep, sep);
}

QString ReplaceNonDigitsByTimeSeparator(const QString& text) {
    const QString sep = localeFormats().TimeSeparator;
    return replaceNonDigits(text, sep, sep);
}

QString ReplaceNonDigitsByDateSeparator(const QString& text) {
    const QString sep = localeFormats().DateSeparator;
    return replaceNonDigits(text, sep, sep);
}

QString ReplaceNonDigitsForUniversalTime(const QString& text) {
    return replaceNonDigits(text, localeFormats().TimeSeparator, QStringLiteral(" "));
}
