/*
 * Converts the dive computers' pressures to feet and decimetres and back, Celsius to Fahrenheit,
 * and surface pressure to an altitude class and its rounded surface pressure. It also expresses an
 * ascent as a percent of the allowed rate. Forward conversions multiply by a factor over 65536 and
 * add 32768, so non-negative results round half up. The inverse ones add half the divisor before
 * dividing.
 */
#include "core/decode/ProfileConversions.h"

#include <algorithm>
#include <cstdint>

namespace {
constexpr int kClassBase[6] = {4096, 3776, 3392, 3024, 2544, 2544};
}

// Example: 1000 in salt water gives (2098000 + 32768) / 65536 = 32. The 64-bit product keeps large
// pressures from overflowing int.
int PressureToFeet(int x, bool salt) {
    return static_cast<int>((std::int64_t{x} * (salt ? 2098 : 2150) + 32768) / 65536);
}

int FeetToPressure(int feet, bool salt) {
    return salt ? static_cast<int>((std::int64_t{feet} * 65536 + 1049) / 2098)
                : static_cast<int>((std::int64_t{feet} * 65536 + 1075) / 2150);
}

int PressureToDecimetres(int x, bool salt) {
    return static_cast<int>((std::int64_t{x} * (salt ? 6394 : 6553) + 32768) / 65536);
}

int DecimetresToPressure(int decimetres, bool salt) {
    return salt ? static_cast<int>((std::int64_t{decimetres} * 65536 + 3197) / 6394)
                : static_cast<int>((std::int64_t{decimetres} * 65536 + 3276) / 6553);
}

// The product is cut to int16 before the divide: 20 gives 180 / 5 + 32 = 68, and -40 gives -360 /
// 5 + 32 = -40.
std::int16_t CelsiusToFahrenheit(std::int16_t celsius) {
    return static_cast<std::int16_t>(static_cast<std::int16_t>(celsius * 9) / 5 + 32);
}

// Bounds are tested from high pressure down, so 900 mbar is class 1 and anything at or below 300
// is class 5.
int AltitudeClass(int mbar) {
    if (mbar > 921)
        return 0;
    if (mbar > 827)
        return 1;
    if (mbar > 737)
        return 2;
    if (mbar > 620)
        return 3;
    if (mbar <= 300)
        return 5;
    return 4;
}

int ClassBasePressure(int altitudeClass) {
    return kClassBase[std::clamp(altitudeClass, 0, 5)];
}

int AltitudeSurfacePressure(int mbar) {
    // Rounds the class base from 1/4096 bar to mbar: class 1 gives (3776 * 1000 + 2048) / 4096 =
    // 922.
    return (ClassBasePressure(AltitudeClass(mbar)) * 1000 + 2048) / 4096;
}

// The factor 15 turns one 4-second sample's ascent into metres per minute. Example with the table:
// 0.5 m at 10 m depth uses rate 8, and 0.5 / 8 * 100 * 15 = 93.75 rounds to 94.
int AscentSpeedPercent(double ascent, double depth, int rateLimit) {
    if (rateLimit > 0)
        return static_cast<int>(RoundHalfEven(ascent / rateLimit * 100 * 15));
    // Allowed rate by depth; each bound belongs to the shallower row. At or above the surface the
    // first row applies.
    static constexpr struct {
        double upTo;
        int rate;
    } table[] = {{6, 7},   {12, 8},  {18, 9},  {23, 10}, {27, 11}, {31, 13},
                 {35, 15}, {39, 17}, {44, 18}, {50, 19}, {199, 20}};
    for (const auto& row : table) {
        if (depth <= row.upTo)
            return static_cast<int>(RoundHalfEven(ascent / row.rate * 100 * 15));
    }
    // Only depths beyond the last row, deeper than 199 m, reach this, giving 0.
    return 0;
}
