/*
 * Turns the time-zone dialog's day and hours:minutes texts into an offset in days, and moves a
 * dive's start by such an offset, splitting the sum again into a whole day and a time fraction.
 */
#include "core/store/TimeZoneRules.h"

#include <cmath>

double TimeZoneOffset(const QString& days, const QString& hours, bool minus) {
    bool ok = false;
    const int d = days.trimmed().toInt(&ok);
    double offset = ok ? d : 0;

    QString hm = hours;
    if (hm.size() == 5 && hm[2] == QLatin1Char(':')) {
        for (int i : {0, 1, 3, 4})
            if (hm[i] == QLatin1Char(' '))
                hm[i] = QLatin1Char('0');
        bool okH = false, okM = false;
        const int h = hm.left(2).toInt(&okH);
        const int m = hm.mid(3, 2).toInt(&okM);
        if (okH && okM && h >= 0 && m >= 0 && h < 24 && m < 60)
            offset += (h * 60 + m) / 1440.0;
    }
    return minus ? -offset : offset;
}

TDiveStart ShiftDiveStart(const TDiveStart& start, double offset) {
    double whole = 0;
    const double time = std::modf(start.Immersion, &whole);
    // Example: date 10, time 0.9 and offset 0.2 give 11.1, so day 11 and time 0.1; time 0.1 and
    // offset -0.2 give 9.9, so day 9 and time 0.9.
    const double d = std::trunc(start.Date) + time + offset;
    const double day = std::trunc(d);
    return {day, d - day};
}
