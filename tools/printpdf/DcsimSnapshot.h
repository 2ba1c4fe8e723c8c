#pragma once
// The settings sheet's snapshot of a simulated dive computer: the settings window reads the
// simulator's values over the link as it reads a computer's, and the sheet takes what it shows.

#include "print/SettingsSheets.h"

namespace printpdf {

// Throws std::runtime_error when the simulator cannot start or the read does not end.
print::TSettingsSnapshot SnapshotOfSimulator(int modelCode);

} // namespace printpdf
