/*
 * Converts between a tank's water volume in litres and the free gas volume of air at normal
 * pressure, for a fill pressure in bar, using the van der Waals equation. Each direction reduces
 * to a monic cubic solved by SolveCubic. The temperature follows VolumeUnit().
 */
#include "core/units/TankVolume.h"

#include "core/units/Units.h"

#include <cmath>

namespace {

constexpr double GasConstant = 8.3145707;                 // J/(mol·K)
constexpr double NormalPressure = 101325;                 // Pa
constexpr double AirA = 0.137052;                         // Pa·m⁶/mol²
constexpr double AirB = 3.66e-05;                         // m³/mol
constexpr double MetricTemperature = 293.15;              // K, 20 °C
constexpr double ImperialTemperature = 294.2611111111111; // K, 70 °F

double temperature() {
    return VolumeUnit() == 0 ? MetricTemperature : ImperialTemperature;
}

} // namespace

// Returns one real root of x³ + c2·x² + c1·x + c0 in closed form.
double SolveCubic(double c2, double c1, double c0) {
    const double q = (c2 * c2 - 3 * c1) / 9;
    const double r = (2 * c2 * c2 * c2 - 9 * c2 * c1 + 27 * c0) / 54;
    double a = std::cbrt(std::fabs(r) + std::sqrt(r * r - q * q * q));
    if (r >= 0)
        a = -a;
    const double b = a != 0 ? q / a : 0;
    return a + b - c2 / 3;
}

// Solves the cubic for the moles n in v at p, then returns their ideal-gas volume at normal
// pressure, in litres.
double FreeGasVolume(double waterVolume, double pressure) {
    const double v = waterVolume / 1000;
    const double p = pressure * 100000;
    const double rt = GasConstant * temperature();
    const double ab = AirA * AirB;
    const double c2 = -v / AirB;
    const double c1 = v * v * (AirB * p + rt) / ab;
    const double c0 = -p * v * v * v / ab;
    const double n = SolveCubic(c2, c1, c0);
    return n * rt / NormalPressure * 1000;
}

// Moles follow from the ideal gas law at normal pressure; the cubic gives the volume in m³.
double WaterVolumeFromFreeGas(double freeGasVolume, double pressure) {
    const double rt = GasConstant * temperature();
    const double n = NormalPressure * (freeGasVolume / 1000) / rt;
    const double p = pressure * 100000;
    const double c2 = -n * (AirB * p + rt) / p;
    const double c1 = n * n * AirA / p;
    const double c0 = -n * n * n * AirA * AirB / p;
    return SolveCubic(c2, c1, c0) * 1000;
}
