#pragma once
// Rules of the Pelagrin logbook import that need no logbook: the older-format time counter and
// the cutting of free-text name lists into items (the marks of unknown values are Old's own,
// old/PelagrinUnknown.h).
// Pure functions; nothing is thrown.

#include <QString>
#include <QStringList>
#include <cstdint>

// The half seconds since 1 January 1994 of a date and a time of day (both in days).
std::int32_t OlderFormatTimeCounter(double date, double immersion);

// The items of a name list: cut at "&", "+", "," and ";" (for buddies every " and " in any
// letter case first counts as ","), runs of spaces inside an item shortened to one, empty and
// single-space items left out, the first character upper-cased. Items are not trimmed.
QStringList PelagrinNameItems(const QString& text, bool buddies);
