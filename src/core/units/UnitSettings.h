#pragma once
// The unit settings in the user's settings, section "\SetUnits", values "rgLen_ItemIndex",
// "rgPressure_ItemIndex", "rgTemp_ItemIndex", "rgVolume_ItemIndex", "rgWeight_ItemIndex" and
// "rgCoordinate_ItemIndex" (the Set Units window's stored item indexes). UI thread; nothing thrown.

#include <cstdint>

struct TUnitSettings {
    std::uint8_t Length = 0;
    std::uint8_t Pressure = 0;
    std::uint8_t Temperature = 0;
    std::uint8_t Volume = 0;
    std::uint8_t Weight = 0;
    std::uint8_t Coordinate = 0;

    // The stored indexes over current, in the order above: a missing value or one outside 0-1
    // gives 0; a value that is not a number stops reading, and the settings not yet read keep
    // current's.
    static TUnitSettings Read(const TUnitSettings& current);
    // Stores the indexes as the window's item indexes.
    void Write() const;

    // The six globals of core/units/Units.h.
    static TUnitSettings FromGlobals();
    void ToGlobals() const;

    bool operator==(const TUnitSettings&) const = default;
};

// Sets the six globals of core/units/Units.h from the settings (TUnitSettings::Read over them).
void ReadUnitSettings();

// Stores the six globals as the window's item indexes.
void WriteUnitSettings();
