#pragma once
// The unit settings in the user's settings, section "\SetUnits", values "rgLen_ItemIndex",
// "rgPressure_ItemIndex", "rgTemp_ItemIndex", "rgVolume_ItemIndex", "rgWeight_ItemIndex" and
// "rgCoordinate_ItemIndex" (the Set Units window's stored item indexes). UI thread; nothing thrown.

// Sets the six globals of core/units/Units.h from the settings, in the order above: a missing value
// or one outside 0-1 gives 0; a value that is not a number stops reading, and the settings not yet
// read keep what they had.
void ReadUnitSettings();

// Stores the six globals as the window's item indexes.
void WriteUnitSettings();
