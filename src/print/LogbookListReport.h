#pragma once
// The logbook list: the dive list as its window shows it, one row per dive and one column per
// shown column in the window's order, each column as wide on paper relative to the row height
// as on screen relative to its title text's height. A value (a date, number, depth or time) is
// never cut: as on screen its column is at least as wide as its widest text. Where the page is
// too narrow, the columns of values give up their room beyond their titles and values, then the
// free-text columns theirs down to their titles' width, before any column is left out; columns
// that still find no room are left out with every later one, and every page names them. Pure:
// the window's columns and the dives come in as values.

#include "platform/report/ReportDefinition.h"

#include <QColor>
#include <vector>

namespace print {

struct ListColumn {
    QString title; // the title's caption
    QString field;
    int width = 0;           // on screen, pixels
    int titleTextHeight = 0; // the display name written on the window's canvas, pixels
    Qt::Alignment titleAlignment = Qt::AlignLeft;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool visible = true;
    bool freeText = false; // names and remarks: may be cut where the values need the room
};

struct LogbookListInput {
    QString fileLabel; // the logbook's file name without folder, then the user's name
    int fontSize = 10; // held to kMinListFontSize..kMaxListFontSize
    QColor colour = Qt::black;
    double pageWidth = 0; // usable, mm
    std::vector<ListColumn> columns;
    platform::report::ReportRows rows; // the dives as printed: the values' widths come from them
};

inline constexpr int kMinListFontSize = 5;
inline constexpr int kMaxListFontSize = 20;

// Band "TitleBand2" (page header) and "DetailBand2"; printables "QRLabelLogbook2",
// "QRLabelFile2", and per printed column i "ColumnTitle<i>", "ColumnTitleFrame<i>",
// "ColumnText<i>" (the column's field), "ColumnCellFrame<i>". When shown columns are left out,
// the page footer "LeftOutBand2" names them in "QRLabelLeftOut2". Throws std::invalid_argument
// when a shown column's title height is not positive: its width on paper would be undefined.
platform::report::ReportDefinition BuildLogbookList(const LogbookListInput& input);

// The rows' field names: the shown columns' fields in order (the rows are built on them).
QStringList ListFields(const std::vector<ListColumn>& columns);

} // namespace print
