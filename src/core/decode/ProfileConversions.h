#pragma once
// Integer conversions of the dive computers' pressure, depth and temperature units, and the
// altitude classes. Pressures are mbar differences unless named otherwise; division truncates
// toward zero as the dive computers do.

#include <cmath>
#include <cstdint>

int PressureToFeet(int x, bool salt);
int FeetToPressure(int feet, bool salt);
int PressureToDecimetres(int x, bool salt);
int DecimetresToPressure(int decimetres, bool salt);
std::int16_t CelsiusToFahrenheit(std::int16_t celsius);

// Altitude class 0-5 of a surface pressure in mbar.
int AltitudeClass(int mbar);
// The class base pressure in 1/4096 bar (4096, 3776, 3392, 3024, 2544, 2544); class clamped.
int ClassBasePressure(int altitudeClass);
// The class surface pressure of p in mbar.
int AltitudeSurfacePressure(int mbar);

// Ascent within one 4-second sample as percent of the allowed rate. ascent and depth in metres;
// rateLimit in metres per minute, 0 for the depth-dependent table.
int AscentSpeedPercent(double ascent, double depth, int rateLimit);

// Nearest integer, halves to the even neighbour (the default rounding mode).
inline long long RoundHalfEven(double v) {
    return std::llrint(v);
}
