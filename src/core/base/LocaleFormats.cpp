/*
 * Derives a LocaleFormats record from a QLocale, and picks which record a caller reads: the
 * worker's own copy when one is installed on the thread, else the application context's.
 */
#include "core/base/LocaleFormats.h"

#include "core/base/AppContext.h"
#include "platform/time/DateText.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// The first character of a format that is neither a letter nor a blank.
QChar separatorIn(const QString& format, QChar fallback) {
    // Quotes are skipped along with letters and blanks: "HH:mm" yields ':' and "d.M.yyyy" yields
    // '.'.
    for (QChar c : format) {
        if (!c.isLetter() && !c.isSpace() && c != '\'')
            return c;
    }
    return fallback;
}

QChar firstChar(const QString& text, QChar fallback) {
    return text.isEmpty() ? fallback : text[0];
}

} // namespace

QString WithoutSeconds(QString timeFormat) {
    // Removes a run of s with at most one preceding character and any ".zzz" fraction; that
    // character may not be an hour, minute or AM/PM letter, so "h:mm:ss AP" becomes "h:mm AP".
    static const QRegularExpression seconds(QStringLiteral("[^HhmAaPp]?s+(\\.z+)?"));
    timeFormat.remove(seconds);
    return timeFormat.trimmed();
}

LocaleFormats LocaleFormats::fromLocale(const QLocale& locale) {
    LocaleFormats f;
    f.DecimalSeparator = firstChar(locale.decimalPoint(), '.');
    f.ThousandSeparator = firstChar(locale.groupSeparator(), ',');
    f.TimeSeparator = separatorIn(locale.timeFormat(QLocale::ShortFormat), ':');
    f.ShortDateFormat = ::ShortDateFormat(locale);
    f.ShortTimeFormat = WithoutSeconds(locale.timeFormat(QLocale::ShortFormat));
    // Taken from the finished short date format, so it must come after that assignment.
    f.DateSeparator = separatorIn(f.ShortDateFormat, '/');
    f.TimeAMString = locale.amText();
    f.TimePMString = locale.pmText();
    f.ShortMonthNames.clear();
    for (int m = 1; m <= 12; ++m)
        f.ShortMonthNames << locale.monthName(m, QLocale::ShortFormat);
    return f;
}

const LocaleFormats& localeFormats(std::source_location caller) {
    if (const TWorkerValues* worker = TWorkerContext::Current())
        return worker->Locale;
    return AppContext(caller).Locale;
}
