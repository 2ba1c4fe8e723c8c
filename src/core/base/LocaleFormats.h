#pragma once
// The locale's separators and names that the program's texts use, as one replaceable record.
// At start the record is taken from the system locale; tests pin their own with
// ScopedLocaleFormats. Set on the user-interface thread before use; read from any thread.

#include <QChar>
#include <QString>
#include <QStringList>

class QLocale;

struct LocaleFormats {
    QChar DecimalSeparator = '.';
    QChar ThousandSeparator = ',';
    QChar TimeSeparator = ':';
    QChar DateSeparator = '/';
    // Day, month and year order of typed dates; Qt's or Delphi's letters (d, M or m, y).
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

// The record in use (the system locale's until one is set).
const LocaleFormats& localeFormats();
void setLocaleFormats(const LocaleFormats& formats);

// Replaces the record for its lifetime (tests).
class ScopedLocaleFormats {
public:
    explicit ScopedLocaleFormats(const LocaleFormats& formats);
    ~ScopedLocaleFormats();
    ScopedLocaleFormats(const ScopedLocaleFormats&) = delete;
    ScopedLocaleFormats& operator=(const ScopedLocaleFormats&) = delete;

private:
    LocaleFormats FPrevious;
};
