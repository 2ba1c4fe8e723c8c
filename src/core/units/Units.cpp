/*
 * Defines six unit choices and two volume flags, all starting at zero or false.
 */
#include "core/units/Units.h"

std::uint8_t LengthUnit = 0;
std::uint8_t TemperatureUnit = 0;
std::uint8_t PressureUnit = 0;
std::uint8_t VolumeUnit = 0;
std::uint8_t WeightUnit = 0;
std::uint8_t CoordinateFormat = 0;

bool ShowFullVolume = false;
bool UseVanDerWaals = false;
