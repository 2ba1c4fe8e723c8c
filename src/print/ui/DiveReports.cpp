/*
 * Registers the two dive-window reports with the report form. Each builder takes a fresh snapshot
 * when it runs, so a preview or print shows the dive window as it is at that moment. It returns
 * the built report together with the snapshot's profile rows.
 */
#include "print/ui/DiveReports.h"

#include "print/LogPageReport.h"
#include "print/PrintOptions.h"
#include "print/ProfileReport.h"
#include "print/ui/ReportForm.h"

void RegisterDiveReports(TPrintForm& form,
                         std::function<print::DiveWindowSnapshot()> takeSnapshot) {
    form.SetBuilder(print::kDiveProfile, [takeSnapshot](const print::ReportPage& page,
                                                        const print::PrintChoices& choices,
                                                        print::ReportOutput output) {
        print::ProfileReportInput in;
        in.window = takeSnapshot();
        in.pageWidth = page.pageWidth;
        in.pageLength = page.pageLength;
        // The spin position becomes the scale in tenths, e.g. 7 gives 0.7.
        in.profileScale = choices.scalePosition / 10.0;
        in.colour = choices.colour;
        in.output = output;
        in.dotSize = page.dotSize;
        in.greyScale = choices.greyScale;
        return print::BuiltReport{print::BuildProfileReport(in), print::ProfileRows(in.window)};
    });
    // The log page reads only the page size; the print choices and the output kind are ignored.
    form.SetBuilder(print::kDiveLogPage,
                    [takeSnapshot](const print::ReportPage& page, const print::PrintChoices&,
                                   print::ReportOutput) {
                        const print::DiveWindowSnapshot window = takeSnapshot();
                        return print::BuiltReport{
                            print::BuildLogPageReport(window, page.pageWidth, page.pageLength),
                            print::ProfileRows(window)};
                    });
}
