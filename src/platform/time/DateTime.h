#pragma once
// The logbook's date type and the dive computers' time counters. A date is a day number: whole
// days since 30 December 1899 (day 0), the fraction the time of day; before day 0 the whole part
// still names the day and the fraction's size the time of day (-1.25 is 29 December 1899, 6:00).
// A time counter counts half seconds from a day that depends on the computer. Thread: any.

#include <QDate>
#include <QDateTime>
#include <cstdint>

using TDateTime = double;

inline constexpr double MSecsPerDay = 86400000.0;
inline constexpr double HalfSecondsPerDay = 172800.0;
inline constexpr TDateTime UnixEpochDay = 25569;     // 1 January 1970
inline constexpr TDateTime OlderFormatEpoch = 34335; // 1 January 1994: older-format dives
inline constexpr TDateTime CounterEpoch = 36526;     // 1 January 2000: model types 17-19

// Day 0 as a calendar date.
QDate DayZeroDate();

// The calendar date of a whole day number, and back.
QDate DateOfDay(qint64 day);
qint64 DayOf(const QDate& date);

// A day number with its time of day (to the millisecond), and back. A day number is a wall-clock
// time in no zone: it comes back as UTC, so that no summer-time rule moves it (and no call asks
// the system for its zone, a file check each time).
QDateTime DateTimeOfDay(TDateTime date);
TDateTime DayOfDateTime(const QDateTime& dateTime);

// The date `days` later than `date` (a duration, which may pass midnight), before day 0 too: a
// dive's start is AddToDate(Date, Immersion), not their sum, which before day 0 names another day.
TDateTime AddToDate(TDateTime date, double days);

// The day number of a moment given in milliseconds since 1970 (UTC).
TDateTime DayOfUnixMSecs(qint64 msecs);

// The date a time counter names, counted from `epoch`.
TDateTime DateOfTimeCounter(double halfSeconds, TDateTime epoch);

// The time counter of a date counted from `epoch`, to the nearest half second (not bounded:
// each caller fits it into its own column).
double TimeCounterOf(TDateTime date, TDateTime epoch);

// The dword counter of a date from CounterEpoch, as the dive records and archives keep it: to
// the nearest half second, modulo 2^32; 0 for a date that is not a finite number within the
// 64-bit range (a date read from a file).
std::uint32_t TimeCounterOfDate(TDateTime date);
