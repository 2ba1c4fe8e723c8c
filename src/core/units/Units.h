#pragma once
// The user's unit settings and the conversion factors between the stored metric values and the
// imperial texts. The logbook always stores metric values; only texts are converted.
//
// The choices are the application context's record (TUnitChoices), set at start-up and by the Set
// Units window through AppContext().Units, both on the user-interface thread; these read them
// there; a worker is handed the choices it needs (TWorkerContext).

#include "core/base/AppContext.h"

#include <cstdint>
#include <source_location>

// The unit choices in force on this thread: a worker's copy, else the context's.
inline const TUnitChoices&
UnitChoices(std::source_location caller = std::source_location::current()) {
    if (const TWorkerValues* worker = TWorkerContext::Current())
        return worker->Units;
    return AppContext(caller).Units;
}

inline std::uint8_t LengthUnit(std::source_location caller = std::source_location::current()) {
    return UnitChoices(caller).LengthUnit;
}
inline std::uint8_t TemperatureUnit(std::source_location caller = std::source_location::current()) {
    return UnitChoices(caller).TemperatureUnit;
}
inline std::uint8_t PressureUnit(std::source_location caller = std::source_location::current()) {
    return UnitChoices(caller).PressureUnit;
}
inline std::uint8_t VolumeUnit(std::source_location caller = std::source_location::current()) {
    return UnitChoices(caller).VolumeUnit;
}
inline std::uint8_t WeightUnit(std::source_location caller = std::source_location::current()) {
    return UnitChoices(caller).WeightUnit;
}
inline std::uint8_t
CoordinateFormat(std::source_location caller = std::source_location::current()) {
    return UnitChoices(caller).CoordinateFormat;
}
inline bool ShowFullVolume(std::source_location caller = std::source_location::current()) {
    return UnitChoices(caller).ShowFullVolume;
}
inline bool UseVanDerWaals(std::source_location caller = std::source_location::current()) {
    return UnitChoices(caller).UseVanDerWaals;
}

inline constexpr double MetresPerFoot = 0.3048;
inline constexpr double FeetPerMetre = 3.2808398950131235; // as the displays convert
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
