#pragma once
// Old's marks of a value a Pelagrin logbook does not know: a stored 0x7FFF (signed) or 0xFFFF
// (unsigned) reads as 327.67 or more of the value's unit, and a duration of that many minutes or
// more as this fraction of a day or more. The import stores such values unset and the listing
// shows them so, both by this one rule.

inline constexpr double PelagrinUnknownValue = 327.67;
inline constexpr double PelagrinUnknownDuration = 0.2275486111111111;

inline bool IsKnownPelagrinValue(double value) {
    return value < PelagrinUnknownValue;
}
inline bool IsKnownPelagrinDuration(double days) {
    return days < PelagrinUnknownDuration;
}
// A time of day (the immersion) is known within the day: the mark 0xFFFF is 45 days of minutes.
inline bool IsKnownPelagrinTimeOfDay(double days) {
    return days < 1.0;
}
