#pragma once
// Free-gas and water volume of a tank of air by the van der Waals equation. Inputs and results
// are in litres and bar; the temperature follows VolumeUnit (20 °C metric, 70 °F imperial).
// Pure functions; reentrant; nothing is thrown. Pressures must be above 0 (callers show and take
// water volumes otherwise).

// The real root of x³ + c2·x² + c1·x + c0 = 0 where the cubic has exactly one (R² >= Q³). With
// three real roots the result is NaN.
double SolveCubic(double c2, double c1, double c0);

// The volume at normal pressure of the air that fills waterVolume litres at pressure bar.
double FreeGasVolume(double waterVolume, double pressure);

// The water volume of a tank that holds freeGasVolume litres of air at pressure bar.
double WaterVolumeFromFreeGas(double freeGasVolume, double pressure);
