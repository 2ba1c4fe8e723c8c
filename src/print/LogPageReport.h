#pragma once
// The dive log page: a compact page of the current dive for a logbook sheet (12 mm from the
// left and 77 mm from the top): the dive's header lines, its data line, the buddies, conditions,
// gear and tank, the profile chart, the remarks and the file and dive computer lines, inside a
// frame 84.9 mm wide. Some positions are report pixels (96 per inch). UI thread (fonts).

#include "platform/report/ReportDefinition.h"
#include "print/DiveWindowSnapshot.h"

namespace print {

inline constexpr double kLogPageWidth = 84.9; // the memo frame, mm

// The gear items joined with ", ", breaking the line before an item once the text so far is
// wider than the memo (less the memo's width again after the first break).
QString JoinedGear(const QStringList& items, double memoWidth,
                   const platform::report::ReportFont& font);

// Bands "QRTitleBand4" and "QRMainBand" (broken above the chart and the remarks into framed
// parts when the page is longer than `pageLength`), then, for each block whose texts the frame
// cuts, a band beneath it printing them whole on the usable page (`pageWidth` by `pageLength`,
// mm), and cut remarks whole a band a line; a continued page's further sheets start with the
// dive's number, date and logbook. The rows are ProfileRows of the same snapshot.
platform::report::ReportDefinition BuildLogPageReport(const DiveWindowSnapshot& window,
                                                      double pageWidth, double pageLength);

} // namespace print
