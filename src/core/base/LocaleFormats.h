#pragma once
// The locale's separators and names that the program's texts use, as one record of the
// application context. A context takes it from the system locale; tests pin their own in their
// context. Set and read on the user-interface thread (a worker is handed what it needs).

#include <QChar>
#include <QString>
#include <QStringList>
#include <source_location>

class QLocale;

struct LocaleFormats {
    QChar DecimalSeparator = '.';
    QChar ThousandSeparator = ',';
    QChar TimeSeparator = ':';
    QChar DateSeparator = '/';
    // Day, month and year order of typed dates and the form of every date shown; Qt's or
    // Delphi's letters (d, M or m, y). From a locale, its short date with a four-digit year.
    QString ShortDateFormat = QStringLiteral("M/d/yyyy");
    // Every time text of the program shows hours and minutes only: the locale's short time
    // format with its seconds removed (Qt's letters).
    QString ShortTimeFormat = QStringLiteral("HH:mm");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    QStringList ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

    static LocaleFormats fromLocale(const QLocale& locale);
};

// A Qt time format without its seconds field ("HH:mm:ss" -> "HH:mm").
QString WithoutSeconds(QString timeFormat);

// The record of the current application context.
const LocaleFormats& localeFormats(std::source_location caller = std::source_location::current());
