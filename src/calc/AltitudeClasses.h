#pragma once
// Surface pressures of the altitude classes 0-5 in 1/4096 bar, as the calculator judges them.
// Where a dive's real surface pressure is unknown, nitrogen is judged at the lowest pressure its
// class can have and oxygen at the highest, so that neither is ever understated.
// Pressures follow the ICAO standard atmosphere, p = 1013.25 hPa x (1 - 2.25577e-5 h)^5.25588
// with h in metres (docs/calculator.md).

#include <algorithm>
#include <array>
#include <cstddef>

namespace altitude {

// Classes by altitude: 0-850, 850-1650, 1650-2650, 2650-4000 and above 4000 m, whose open top is
// taken as 6000 m; class 5 reads as class 4.

// Lowest: the standard atmosphere at the class's top, rounded down.
inline constexpr std::array<int, 6> kLowest4096{3748, 3400, 3001, 2524, 1932, 1932};
// Highest: the standard atmosphere at the class's bottom with at least 33 mbar of high-pressure
// weather on top (1.050, 0.950, 0.865, 0.770, 0.650 bar), rounded up.
inline constexpr std::array<int, 6> kHighest4096{4301, 3892, 3544, 3154, 2663, 2663};

inline std::size_t classIndex(int altitudeClass) {
    return static_cast<std::size_t>(std::clamp(altitudeClass, 0, 5));
}
inline int lowest4096(int altitudeClass) {
    return kLowest4096[classIndex(altitudeClass)];
}
inline int highest4096(int altitudeClass) {
    return kHighest4096[classIndex(altitudeClass)];
}
} // namespace altitude
