#pragma once
// The report form: builds the report chosen in the print dialog on the page the printer gives
// (SetupReportPage), lays it out, and previews it, prints it, or writes it as PDF. Without an
// installed printer the page comes from a PDF printer: reports still preview and save as PDF.
// The reports add their builders as they are made. UI thread only.

#include "platform/report/DisplayList.h"
#include "print/PrintChoices.h"
#include "print/ReportOutput.h"
#include "print/ReportPageSetup.h"

#include <QPrinter>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QWidget;

namespace print {

struct BuiltReport {
    platform::report::ReportDefinition definition;
    platform::report::ReportRows rows;
};

} // namespace print

class TPrintForm {
public:
    // Builds a report on the page set up for it, for the preview or the printer; the choices are
    // the print dialog's.
    using TBuilder = std::function<print::BuiltReport(
        const print::ReportPage&, const print::PrintChoices&, print::ReportOutput)>;

    explicit TPrintForm(QWidget* parent);
    ~TPrintForm();

    // A printer is installed (else printing goes through the preview's Save as PDF).
    bool CanPrint() const { return FCanPrint; }
    QPrinter& Printer() { return *FPrinter; }
    void SetBuilder(int choice, TBuilder builder);

    // The laid-out report for the printer's page; nullopt (after a message) when the report is
    // not available. dotsPerInch: of the device it is painted on when that is not the printer.
    std::optional<platform::report::DisplayList> Build(int choice,
                                                       const print::PrintChoices& choices,
                                                       print::ReportOutput output,
                                                       int dotsPerInch = 0);
    // Opens a preview window of the report; Save as PDF there writes the pages shown,
    // as the printer gets them.
    void PreviewReport(int choice, const print::PrintChoices& choices);
    // Prints the report; without a printer it is previewed, where it can be saved as PDF.
    // A failure is reported; true only when the printer took every page.
    bool PrintReport(int choice, const print::PrintChoices& choices);

    // A sheet printed from another window, on the page with the reports' margins: straight to
    // the printer; without one it is previewed, where it can be saved as PDF. A failure is
    // reported; true only when the printer took every page.
    using TSheetBuilder = std::function<print::BuiltReport(const print::ReportPage&)>;
    bool PrintSheet(const TSheetBuilder& builder);

private:
    // Opens a preview window of a laid-out report; print is its Print command; forPdf is what
    // Save as PDF writes (none: the list previewed), laid out with it.
    void OpenPreview(platform::report::DisplayList list, QWidget* owner,
                     std::function<bool()> print,
                     std::optional<platform::report::DisplayList> forPdf = std::nullopt);
    bool PrintList(const platform::report::DisplayList& list);

    QWidget* FParent;
    std::unique_ptr<QPrinter> FPrinter;
    bool FCanPrint;
    std::map<int, TBuilder> FBuilders;
};
