/*
 * Registers the logbook list and statistics builders with the report form. Each builder first
 * requires an open logbook through OpenData, and throws std::runtime_error with a message when
 * something it needs is missing. It then fills a report input from the print choices, the page
 * size and the data module, and returns the built report.
 */
#include "print/ui/LogbookReports.h"

#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "logbook/ui/DiveTable.h"
#include "print/PrintOptions.h"
#include "print/data/LogbookReportInputs.h"
#include "print/ui/ReportForm.h"

#include <QHeaderView>
#include <stdexcept>

namespace {

// A missing data module and one whose connection is closed both count as no open logbook.
TDiveData& OpenData() {
    TDiveData* data = DiveData();
    if (!data || !data->Connection.isOpen())
        throw std::runtime_error("No logbook is open.");
    return *data;
}

} // namespace

void RegisterLogbookReports(TPrintForm& form) {
    form.SetBuilder(
        print::kLogbookList,
        [](const print::ReportPage& page, const print::PrintChoices& choices, print::ReportOutput) {
            TDiveData& data = OpenData();
            auto* table = AppContext().Window<TDiveTableForm>();
            if (!table)
                throw std::runtime_error("The dive list window is not there.");
            print::LogbookListInput in;
            in.fileLabel = print::ReportFileLabel(data);
            in.fontSize = choices.fontSize;
            in.colour = choices.colour;
            in.pageWidth = page.pageWidth;
            in.columns = print::ListColumnsOf(table->Columns(), data.tblDive,
                                              table->DBGridDive->horizontalHeader()->fontMetrics());
            // The rows are read for exactly the field names of the columns just chosen, so rows
            // and columns stay in the same order.
            in.rows = print::ListRows(data.tblDive, print::ListFields(in.columns));
            return print::BuiltReport{print::BuildLogbookList(in), in.rows};
        });
    form.SetBuilder(
        print::kStatistics,
        [](const print::ReportPage& page, const print::PrintChoices& choices, print::ReportOutput) {
            TDiveData& data = OpenData();
            print::StatisticsReportInput in;
            in.fileLabel = print::ReportFileLabel(data);
            in.fontSize = choices.fontSize;
            in.colour = choices.colour;
            in.pageWidth = page.pageWidth;
            in.sections = choices.statistics;
            const std::uint8_t unit = AppContext().Units.LengthUnit;
            // The statistics cover only the dives the list currently shows. They are computed in
            // the current length unit, which is also passed on for the depth texts.
            TDiveStatistics statistics(data.Connection, unit, data.List.ShownDiveKeys());
            print::ReadStatistics(statistics, unit, in);
            return print::BuiltReport{print::BuildStatisticsReport(in), {}};
        });
}
