#pragma once
// The one form in which the programs show and print a date: the locale's short date with the
// year in four digits, so that a dive of 1926 and one of 2026 never read alike. File formats
// that fix their own date form do not use it. Thread: any (reads the default locale).

#include <QDate>
#include <QLocale>
#include <QString>

// A Qt date format with every year field written in four digits ("dd.MM.yy" -> "dd.MM.yyyy",
// "yy. M. d." -> "yyyy. M. d."); quoted literal text is left as it is.
QString FourDigitYearFormat(const QString& dateFormat);

// The locale's short date format with a four-digit year.
QString ShortDateFormat(const QLocale& locale = QLocale());

// A date in that format.
QString ShortDateText(const QDate& date, const QLocale& locale = QLocale());
