#pragma once
// The dive window taken as plain values for the reports that print it: every named control as it
// stands, the dive's fields and lists from the logbook's current record, and printable copies of
// the chart, the display and the two panels. UI thread only.

#include "print/DiveWindowSnapshot.h"

class TDiveForm;
class TDiveData;
class TMultGraph;
class TGraphCursor;

// Copies the dive chart into a report chart: axis and grids, traces (at least five), markers,
// alarm rows with their pens, and the cursor's sample, pen and form.
void CopyDiveChart(const TMultGraph& dive, const TGraphCursor& diveCursor, TMultGraph& report,
                   TGraphCursor& reportCursor);

// The window as it stands. The picture strip and the equipment row are not part of the window, so
// their controls are left out and the reports print without them.
print::DiveWindowSnapshot SnapshotOfDiveWindow(const TDiveForm& form, TDiveData& data);
