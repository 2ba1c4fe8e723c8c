#pragma once
// Rules of the Pelagrin logbook import that need no logbook: the markers of unknown values, the
// older-format time counter, and the cutting of free-text name lists into items.
// Pure functions; nothing is thrown.

#include <QString>
#include <QStringList>
#include <cstdint>

// Old reads a stored "not known" (0x7FFF) as 327.67, and durations of 327.67 minutes as this
// fraction of a day; values at or above these bounds are unknown.
inline constexpr double PelagrinUnknownValue = 327.67;
inline constexpr double PelagrinUnknownDuration = 0.2275486111111111;

// The half seconds since 1 January 1994 of a date and a time of day (both in days).
std::int32_t OlderFormatTimeCounter(double date, double immersion);

// The items of a name list: cut at "&", "+", "," and ";" (for buddies every " and " in any
// letter case first counts as ","), runs of spaces inside an item shortened to one, empty and
// single-space items left out, the first character upper-cased. Items are not trimmed.
QStringList PelagrinNameItems(const QString& text, bool buddies);
