#pragma once
// The dive reports' values of the current dive, read from the open logbook: the dive row's
// texts as the window shows them, the altitude, buddies, gear, dive types and conditions. The
// snapshot of the dive window and printpdf's stand-in read them alike. UI thread (the data
// module's).

#include "print/DiveWindowSnapshot.h"

class TDiveData;

namespace print {

// Fills the snapshot's fields, altitude text, buddies, gear, types and conditions; nothing when
// the dive list is closed or empty.
void ReadDiveReportValues(TDiveData& data, DiveWindowSnapshot& snapshot);

} // namespace print
