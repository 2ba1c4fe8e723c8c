#pragma once
// The dive window taken as plain values for the reports that print it: every named control as it
// stands, the dive's fields and lists from the logbook's current record, and printable copies of
// the chart, the display and the two panels. UI thread only.

#include "print/DiveWindowSnapshot.h"

class TDiveForm;
class TDiveData;

// The window as it stands, its parts under the names the reports read. The window has no picture
// strip and no row of dive data above the chart, so the reports print without them.
print::DiveWindowSnapshot SnapshotOfDiveWindow(const TDiveForm& form, TDiveData& data);
