#pragma once
// The user's unit settings and the conversion factors between the stored metric values and the
// imperial texts. The logbook always stores metric values; only texts are converted.
//
// The globals are set at start-up and by the Set Units window, both on the user-interface thread,
// and only read elsewhere.

#include <cstdint>

// 0 metric, 1 imperial.
extern std::uint8_t LengthUnit;      // metres (cm for fish) / feet (inches)
extern std::uint8_t TemperatureUnit; // degrees Celsius / degrees Fahrenheit
extern std::uint8_t PressureUnit;    // bar / psi
extern std::uint8_t VolumeUnit;      // litres / cubic feet (cubic inches for water volumes)
extern std::uint8_t WeightUnit;      // kg / lbs
// 0 degrees and decimal minutes, 1 degrees, minutes and seconds.
extern std::uint8_t CoordinateFormat;

// Set by the dive editor: tank volumes shown and entered as free-gas volume at the tank's nominal
// pressure, and computed with the real-gas equation instead of water volume times pressure.
extern bool ShowFullVolume;
extern bool UseVanDerWaals;

inline constexpr double MetresPerFoot = 0.3048;
inline constexpr double CentimetresPerInch = 2.54;
inline constexpr double PsiPerBar = 14.5037737730209215165;
inline constexpr double LitresPerCubicFoot = 28.316846592;
inline constexpr double LitresPerCubicInch = 0.016387064;
inline constexpr double KilogramsPerPound = 0.45359237;
inline constexpr double KilogramsPerShortTon = 907.18474;
// A salt-water depth is the stored value divided by these (metres, feet).
inline constexpr double SaltWaterMetreDivisor = 1.025;
inline constexpr double SaltWaterFootDivisor = 0.31242;

inline constexpr double CelsiusToFahrenheit(double c) {
    return c * 9 / 5 + 32;
}
inline constexpr double FahrenheitToCelsius(double f) {
    return (f - 32) * 5 / 9;
}
