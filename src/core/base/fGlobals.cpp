/*
 * Gives the locale separators and rewrites digit texts so that every character other than a digit
 * becomes a chosen separator. All five Replace functions share replaceNonDigits and differ only in
 * the separator texts they pass to it.
 */
#include "core/base/fGlobals.h"

#include "core/base/LocaleFormats.h"

namespace {

// Only ASCII digits count, so digits of other scripts are replaced like any other character.
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Each non-digit is replaced one for one and runs are not merged: with "." "12h30m" gives
// "12.30.". The first replaced character gets first, and every later one gets later.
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

// The first run of non-letters after the given field letters of a locale format ("hh:mm" -> ":").
} // namespace

QString LocaleDecimalSeparator() {
    return localeFormats().DecimalSeparator;
}

QString LocaleTimeSeparator() {
    return localeFormats().TimeSeparator;
}

QString LocaleDateSeparator() {
    return localeFormats().DateSeparator;
}

QString ReplaceNonDigitsByDot(const QString& text) {
    return replaceNonDigits(text, QStringLiteral("."), QStringLiteral("."));
}

QString ReplaceNonDigitsByDecimalSeparator(const QString& text) {
    const QString sep = LocaleDecimalSeparator();
    return replaceNonDigits(text, sep, sep);
}

QString ReplaceNonDigitsByTimeSeparator(const QString& text) {
    const QString sep = LocaleTimeSeparator();
    return replaceNonDigits(text, sep, sep);
}

QString ReplaceNonDigitsByDateSeparator(const QString& text) {
    const QString sep = LocaleDateSeparator();
    return replaceNonDigits(text, sep, sep);
}

// With a time separator of ":", "12h30m05" gives "12:30 05".
QString ReplaceNonDigitsForUniversalTime(const QString& text) {
    return replaceNonDigits(text, LocaleTimeSeparator(), QStringLiteral(" "));
}
