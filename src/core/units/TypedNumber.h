#pragma once
// The one rule by which a number typed into a field that shows a quantity is read: the number may
// carry a unit after it, with or without a blank ("60", "60 m", "60m", "18,5 bar"). The unit the
// field shows is taken as it is; the other unit of the same quantity (feet where metres are shown,
// °F where °C are) is converted to the shown one; any other text is refused, so that "60 ft" is
// never stored as 60 m. A small length (shown in cm or inches) is also read in metres and feet.
// Pure functions, user-interface thread (they read the unit settings and the locale's decimal
// mark).
//
// Digits may be grouped as the locale groups them ("1,500" where the decimal mark is a point,
// "1.500" where it is a comma): such a number is read grouped, never as a fraction. A lone mark of
// the other kind that is not followed by a group of three digits is a decimal mark ("18,5" where
// the point is the decimal mark); a first group that starts with 0 ("0,500") and any other mix of
// marks are refused. Blanks, tabs and line breaks around the number are no part of it.

#include <QString>

#include <cstdint>
#include <optional>

enum class TypedQuantity {
    Number,          // no unit
    Length,          // m / ft
    SmallLength,     // cm / inch
    Speed,           // m/s / ft/s
    Pressure,        // bar / psi
    Temperature,     // °C / °F
    Weight,          // kg / lbs
    Displacement,    // tons (metric or short, as shown)
    TankVolume,      // liter / cft or cin, as the tank volume is shown
    Percent,         // %
    PartialPressure, // bar in both unit settings
    Minutes,         // min
};

// The typed number in the unit the field shows; 0 for an empty text. None for a text that is not
// one number with at most one unit of the quantity after it (letters, an exponent, a second number,
// a unit of another quantity, a line break inside), or a number that is not finite.
std::optional<double> ReadTypedNumber(const QString& text, TypedQuantity quantity);

// A whole number typed with the same rule ("1,500", "+5"); none for a fraction, a unit, a text
// that is no number or a number of more than nine digits.
std::optional<std::int64_t> ReadWholeNumber(const QString& text);

// A number that counts (a dive number): digits with a sign or none, grouped as the locale groups
// them or not ("1,500" where the decimal mark is a point); none for anything with a decimal mark,
// even a fraction of zero, since "1.000" may mean one or a thousand; none past nine digits.
std::optional<std::int64_t> ReadCountingNumber(const QString& text);
