#pragma once
// The statistics report: the sections ticked in the print dialog, in a fixed order, each a
// table of figures of the dives listed. A section after one already printed starts a new page
// (the nitrox line never does). A figure or a header is never cut: its column is at least as
// wide as its widest text, and the wider columns give up that room; depth columns that still
// find no room are the last ones, left out and named above the table. The names take the room
// the count column leaves; a longer name first takes the count column's room beyond its texts,
// then wraps onto further lines, so that no name is cut. A table that runs onto a further page
// repeats its heading there. The nitrox line wraps. Pure: the
// figures come in as texts, so printing never touches the statistics window.

#include "platform/report/ReportDefinition.h"

#include <QColor>
#include <array>
#include <map>
#include <vector>

namespace print {

struct StatisticsReportInput {
    QString fileLabel; // the logbook's file name without folder, then the user's name
    int fontSize = 10;
    QColor colour = Qt::black;
    double pageWidth = 0;               // usable, mm
    std::array<bool, 9> sections{};     // in the order of kStatisticsBoxes
    int textColumnPixels = 163;         // the statistics window's attribute text column
    int countColumnPixels = 114;        // its count column
    int depthColumnPixels = 114;        // the first column of its depth table
    std::vector<QStringList> depthRows; // five texts a row, as the window shows them
    std::map<QString, std::vector<QStringList>> counts; // by group ("Location", ...): text, count
    QString nitroxBefore = QStringLiteral("You have performed");
    QString nitroxCount;
    QString nitroxAfter = QStringLiteral("dive(s) with Nitrox.");
};

// One group of a section: the label over its text column and whether a line closes it.
struct StatisticsGroup {
    const char* label;
    bool footer;
};
struct StatisticsSection {
    const char* title;
    std::vector<StatisticsGroup> groups; // empty: the depth table or the nitrox line
};
// The nine sections in the order of the dialog's boxes.
const std::array<StatisticsSection, 9>& StatisticsSections();

// Page header "TitleBand3" ("QRLabelLogbook3", "QRLabelFile3"); per section body bands: group
// headers "<label>Header" (the first carries "<title>Title"), one "<label>Row" band per row and
// "<label>Footer" with its line. The depth table's group is "Logbook" (its header names the
// columns left out in "LogbookLeftOut"), the nitrox line "Nitrox".
platform::report::ReportDefinition BuildStatisticsReport(const StatisticsReportInput& input);

} // namespace print
