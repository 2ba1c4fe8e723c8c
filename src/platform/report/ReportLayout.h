#pragma once
// Lays a report out into pages: the title on the first page, the page header at the top and the
// page footer at the bottom of every page, per row the group headers whose field changed and
// the detail band, then the body bands in order. A band that does not fit goes to the next page; a
// forced new page starts one only when the page already holds a body band; disabled bands and
// printables take no space.

#include "platform/report/DisplayList.h"

namespace platform::report {

DisplayList LayOut(const ReportDefinition& report, const ReportRows& rows);

// The least sheet, as printed, that holds a report with its margins: wider than the margins and
// reaching its printables' right edges; long enough for the title and the first band (under the
// page header when it prints on the first page) and for every band, with the heading it repeats,
// on a page of its own under the page header (no band can move on to a page with more room),
// into the bottom margin unless a page footer stands above it.
struct SheetSize {
    double width = 0;
    double length = 0;
};
SheetSize LeastSheet(const ReportDefinition& report);
// Whether the report's sheet (its page) is as large as LeastSheet: else a page would cut it,
// lose it past the paper's edge, or print one band over another.
bool SheetHolds(const ReportDefinition& report);

// Whether a text printable prints `text` whole in its frame as given: a label's or field's line
// no wider than the frame, a memo's wrapped lines no more than the frame holds (a stretching
// memo's band may give it more). What does not is cut with an ellipsis.
bool PrintsWhole(const Printable& item, const QString& text);

} // namespace platform::report
