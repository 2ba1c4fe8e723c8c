#pragma once
// The small texts of a DAN DL7 file: numbers with "." as the decimal sign whatever the locale,
// the rounding the format uses, free text that cannot break a segment, dates, the time-zone
// offset, gases, medication lists and phone numbers split into their parts. Pure functions; the
// decimal forms read the current context's locale only to replace its separator (UI thread).

#include <QByteArray>
#include <QString>

namespace dl7 {

// General notation with at most 15 significant digits, every non-digit written as ".".
QString Decimal(double value);
// floor(value + 0.5): the format's rounding (kept within +-9e15).
long long Round(double value);
// Round(value) in decimal (a minus sign for negative values).
QString Rounded(double value);
// Free text inside a segment: the separators "|", "^", "~", "\\" and "&", carriage return and line
// feed become blanks.
QString FreeText(const QString& text);
// "yyyymmddhhnnss" of a day number with its time of day (seconds cut, no time zone applied);
// empty for a value that is no date of the years 1 to 9999.
QString DateTimeText(double dayNumber);
// "yyyymmdd" of a day number.
QString DateText(double dayNumber);
// The offset of the header: "+" when the bias (minutes to add to local time for UTC) is 0 or
// less, else "-", then the absolute bias as "hhnn".
QString ZoneText(int biasMinutes);
// The last `count` characters of `digits` (all when shorter).
QString LastDigits(const QString& digits, int count);
// A gas: "1.21" for air (21 % after rounding), else "2." and the rounded oxygen percentage.
QString GasText(double o2Percent);
// The medication list: "," as component separator, blanks around separators and empty
// components dropped.
QString MedicationText(const QString& medication);

// The 1-based position of the end of the word found from `position` on (blanks skipped): the
// first blank after it, or when the word runs to the end the position of its first character;
// 0 when the word starts within the last two characters or no word is found.
int FindWordEnd(const QString& text, int position);
// The bytes of a segment in the Windows Western code page (cp1252), which the file's readers use.
QByteArray WindowsWestern(const QString& text);

// A free-form phone number as country, area and number (and extension) parts joined by "^",
// blanks removed; empty for an empty text or when no area part is found.
QString FormatPhone(const QString& text);

} // namespace dl7
