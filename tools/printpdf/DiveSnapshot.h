#pragma once
// printpdf's stand-in for the dive window: a snapshot of a logbook dive as a dive window of
// 1000 x 700 pixels would show it (top panel, profile chart over the full width, picture strip,
// remarks), its chart drawn from the decoded samples with the program's chart.

#include "print/DiveWindowSnapshot.h"

class TDiveData;

inline constexpr QSize kStandInWindow{1000, 700};

// The dive the list stands on; throws std::runtime_error when the list is empty.
print::DiveWindowSnapshot SnapshotOfCurrentDive(TDiveData& data);
