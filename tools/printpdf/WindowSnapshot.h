#pragma once
// printpdf's dive window: the program's own dive window, offscreen at the stand-in's size,
// showing the logbook's current dive; the dive reports print its snapshot as the program does.

#include "print/DiveWindowSnapshot.h"

class TDiveData;

// Throws std::runtime_error when the list is empty.
print::DiveWindowSnapshot SnapshotOfShownDive(TDiveData& data);
