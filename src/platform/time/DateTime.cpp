/*
 * Converts between day numbers and Qt dates, Unix milliseconds and half-second counters. Before
 * day 0 the whole part names the day and the fraction's size the time, so AddToDate maps dates
 * onto a continuous line, adds there, and maps back.
 */
#include "platform/time/DateTime.h"

#include <cmath>

QDate DayZeroDate() {
    return QDate(1899, 12, 30);
}

QDate DateOfDay(qint64 day) {
    return DayZeroDate().addDays(day);
}

qint64 DayOf(const QDate& date) {
    return DayZeroDate().daysTo(date);
}

QDateTime DateTimeOfDay(TDateTime date) {
    const double whole = std::trunc(date);
    // fabs takes the time from the fraction's size: -1.25 gives whole -1 and fraction 0.25, i.e.
    // 29 December 1899 06:00.
    const double fraction = std::fabs(date - whole);
    const qint64 ms = qint64(std::llround(fraction * MSecsPerDay));
    return QDateTime(DateOfDay(qint64(whole)), QTime(0, 0), Qt::UTC).addMSecs(ms);
}

TDateTime DayOfDateTime(const QDateTime& dateTime) {
    const double day = double(DayOf(dateTime.date()));
    const double fraction = dateTime.time().msecsSinceStartOfDay() / MSecsPerDay;
    // Day 0 itself counts as non-negative, so its time is added.
    return day >= 0 ? day + fraction : day - fraction;
}

namespace {

// A day number as days on one line from day 0 (the time of day always added), and back.
double linearOf(TDateTime date) {
    if (!(date < 0))
        return date;
    const double whole = std::trunc(date);
    // -1.25 (29 December, 6:00) becomes -1 + (-1 + 1.25) = -0.75, that is 0.75 days before day 0.
    return whole + (whole - date);
}

TDateTime dateOfLinear(double days) {
    if (!(days < 0))
        return days;
    const double whole = std::floor(days);
    // The inverse of linearOf: -0.75 gives floor -1, then -1 - 0.25 = -1.25. For example,
    // AddToDate(-1.25, 0.5) goes -0.25 to -1.75, which is 29 December 18:00.
    return whole - (days - whole);
}

} // namespace

TDateTime AddToDate(TDateTime date, double days) {
    return dateOfLinear(linearOf(date) + days);
}

TDateTime DayOfUnixMSecs(qint64 msecs) {
    return msecs / MSecsPerDay + UnixEpochDay;
}

TDateTime DateOfTimeCounter(double halfSeconds, TDateTime epoch) {
    return halfSeconds / HalfSecondsPerDay + epoch;
}

double TimeCounterOf(TDateTime date, TDateTime epoch) {
    // Adding 0.5 before floor rounds to the nearest half second, with halves going up.
    return std::floor((date - epoch) * HalfSecondsPerDay + 0.5);
}

std::uint32_t TimeCounterOfDate(TDateTime date) {
    const double halfSeconds = TimeCounterOf(date, CounterEpoch);
    // NaN and infinities fail this test and give 0; the bound keeps the int64 cast defined. The
    // cast to uint32 then keeps the value modulo 2^32.
    if (!(std::fabs(halfSeconds) < 9.0e18))
        return 0;
    return std::uint32_t(std::int64_t(halfSeconds));
}
