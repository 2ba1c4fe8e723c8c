#pragma once
// The arithmetic of the time-zone adjustment of dives. Pure functions; any thread.

#include <QString>

// The offset in days the dialog's fields give: `days` a one-digit text (blank or unusable: 0),
// `hours` "hh:mm" with blanks for missing digits, applied only when hh < 24 and mm < 60; negated
// when `minus`.
double TimeZoneOffset(const QString& days, const QString& hours, bool minus);

struct TDiveStart {
    double Date = 0;      // whole day number
    double Immersion = 0; // time of day, a fraction
};

// The dive's start moved by `offset` days: the day truncated toward zero, the rest the time of day.
TDiveStart ShiftDiveStart(const TDiveStart& start, double offset);
