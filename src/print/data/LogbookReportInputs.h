#pragma once
// The logbook list's and the statistics report's inputs read from the open logbook: the dive
// list's shown columns and rows as displayed, and the statistics of the dives listed, read from
// the statistics class (never from the statistics window). UI thread (the data module's).

#include "logbook/divelist/DiveTableRules.h"
#include "logbook/stats/DiveStatistics.h"
#include "platform/db/Dataset.h"
#include "platform/report/ReportDefinition.h"
#include "print/LogbookListReport.h"
#include "print/StatisticsReport.h"

#include <QFontMetrics>

class TDiveData;

namespace print {

// The logbook's file name without its folder, then the owner as the logbook names it.
QString ReportFileLabel(TDiveData& data);

// The list window's columns in its order, titled with the fields' display names measured with
// the window's title font; text fields are the free-text columns. Columns without a field the
// list shows (none, or one it keeps hidden) are left out, as the window has no such column.
std::vector<ListColumn> ListColumnsOf(const std::vector<TDiveColumn>& columns,
                                      platform::db::Dataset& list, const QFontMetrics& titleFont);

// One row per dive of the list in its order, the fields' display texts (see PrintedText).
platform::report::ReportRows ListRows(platform::db::Dataset& list, const QStringList& fields);

// What a report prints of a field's shown text: a time of day that is not set, which shows
// blank, prints "---" as every other value not set.
QString PrintedText(const QString& field, bool isNull, const QString& shown);

// The depth table, the counts of every attribute and the nitrox count as the window shows them.
void ReadStatistics(TDiveStatistics& statistics, std::uint8_t lengthUnit,
                    StatisticsReportInput& input);

} // namespace print
