/*
 * Rewrites a Qt date format so that every unquoted year field has at least four y's, and applies
 * it to the locale's short format to show dates.
 */
#include "platform/time/DateText.h"

#include <algorithm>

QString FourDigitYearFormat(const QString& dateFormat) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < dateFormat.size();) {
        const QChar c = dateFormat[i];
        if (c == QLatin1Char('\'')) {
            // Each quote toggles literal mode; a doubled quote toggles twice, so the state comes
            // out unchanged.
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        if (quoted || c != QLatin1Char('y')) {
            out += c;
            ++i;
            continue;
        }
        qsizetype run = 0;
        while (i + run < dateFormat.size() && dateFormat[i + run] == QLatin1Char('y'))
            ++run;
        // The whole run of y's is replaced: "yy" becomes "yyyy", and a run of four or more keeps
        // its length.
        out += QString(std::max<qsizetype>(run, 4), QLatin1Char('y'));
        i += run;
    }
    return out;
}

QString ShortDateFormat(const QLocale& locale) {
    return FourDigitYearFormat(locale.dateFormat(QLocale::ShortFormat));
}

QString ShortDateText(const QDate& date, const QLocale& locale) {
    return locale.toString(date, ShortDateFormat(locale));
}
