#include "core/base/LocaleFormats.h"

#include <QLocale>
#include <QRegularExpression>

#include <optional>

namespace {

std::optional<LocaleFormats>& current() {
    static std::optional<LocaleFormats> formats;
    return formats;
}

// The first character of a format that is neither a letter nor a blank.
QChar separatorIn(const QString& format, QChar fallback) {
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
    static const QRegularExpression seconds(QStringLiteral("[^HhmAaPp]?s+(\\.z+)?"));
    timeFormat.remove(seconds);
    return timeFormat.trimmed();
}

LocaleFormats LocaleFormats::fromLocale(const QLocale& locale) {
    LocaleFormats f;
    f.DecimalSeparator = firstChar(locale.decimalPoint(), '.');
    f.ThousandSeparator = firstChar(locale.groupSeparator(), ',');
    f.TimeSeparator = separatorIn(locale.timeFormat(QLocale::ShortFormat), ':');
    f.ShortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    f.ShortTimeFormat = WithoutSeconds(locale.timeFormat(QLocale::ShortFormat));
    f.DateSeparator = separatorIn(f.ShortDateFormat, '/');
    f.TimeAMString = locale.amText();
    f.TimePMString = locale.pmText();
    f.ShortMonthNames.clear();
    for (int m = 1; m <= 12; ++m)
        f.ShortMonthNames << locale.monthName(m, QLocale::ShortFormat);
    return f;
}

const LocaleFormats& localeFormats() {
    auto& f = current();
    if (!f)
        f = LocaleFormats::fromLocale(QLocale::system());
    return *f;
}

void setLocaleFormats(const LocaleFormats& formats) {
    current() = formats;
}

ScopedLocaleFormats::ScopedLocaleFormats(const LocaleFormats& formats)
    : FPrevious(localeFormats()) {
    setLocaleFormats(formats);
}

ScopedLocaleFormats::~ScopedLocaleFormats() {
    setLocaleFormats(FPrevious);
}
