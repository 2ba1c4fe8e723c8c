/*
 * Builds, previews and prints the program's reports, using one printer created with the form and a
 * builder registered for each report choice. Build sets up the page from the printer's
 * description, runs the builder and lays the rows out on sheets, prompting and returning nothing
 * when that fails. Previewing builds the report twice, for screen and for PDF, and opens a
 * modeless preview whose Print and Save as PDF commands call back here. Without any installed
 * printer, printing falls back to the preview, where only PDF output works.
 */
#include "print/ui/ReportForm.h"

#include "core/base/AppContext.h"
#include "core/base/Registry.h"
#include "core/data/LogbookFileRules.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPaint.h"
#include "print/PrintOptions.h"
#include "print/SheetRoom.h"
#include "print/ui/PrintDialog.h"
#include "print/ui/PrintPreview.h"
#include "print/ui/PrinterDescription.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPrinterInfo>
#include <stdexcept>

namespace {

const char* const kReportNames[] = {"Dive Profile", "Logbook", "Statistics", "Dive log page"};

// A choice outside 0 to 3 gets an empty name.
QString ReportName(int choice) {
    return choice >= 0 && choice < 4 ? QString::fromLatin1(kReportNames[choice]) : QString();
}

} // namespace

TPrintForm::TPrintForm(QWidget* parent)
    : FParent(parent), FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      FCanPrint(!QPrinterInfo::availablePrinters().isEmpty()) {
    if (!FCanPrint)
        FPrinter->setOutputFormat(QPrinter::PdfFormat); // the page setup a PDF writer offers
    FPrinter->setDocName(QString::fromLatin1(print::kPrintJobTitle));
    // With full page set, the origin lies at the paper's corner; the margins come from the report
    // page setup.
    FPrinter->setFullPage(true);
}

TPrintForm::~TPrintForm() = default;

void TPrintForm::SetBuilder(int choice, TBuilder builder) {
    // A second builder for the same choice replaces the first.
    FBuilders[choice] = std::move(builder);
}

std::optional<platform::report::DisplayList> TPrintForm::Build(int choice,
                                                               const print::PrintChoices& choices,
                                                               print::ReportOutput output,
                                                               int dotsPerInch) {
    const auto builder = FBuilders.find(choice);
    if (builder == FBuilders.end()) {
        AppContext().Prompts().information(
            QStringLiteral("The report \"%1\" is not available in this version.")
                .arg(ReportName(choice)));
        return std::nullopt;
    }
    // The dive log page has its own left and top margins; every other report uses the report
    // margins.
    const bool logPage = choice == print::kDiveLogPage;
    const print::ReportPage page =
        print::SetupReportPage(print::DescribePrinter(*FPrinter, dotsPerInch),
                               logPage ? print::kLogPageLeftMm : print::kReportLeftMm,
                               logPage ? print::kLogPageTopMm : print::kReportTopMm);
    try {
        print::BuiltReport built = builder->second(page, choices, output);
        built.definition.page = page.Sheet();
        // Lets LayOutOnSheet have the definition rebuilt for another sheet's width and length,
        // with the same choices and output.
        const auto forSheet = [&](const platform::report::PageGeometry& sheet) {
            return builder->second(page.OnSheet(sheet.width, sheet.length), choices, output)
                .definition;
        };
        return print::LayOutOnSheet(built.definition, built.rows, ReportName(choice),
                                    print::PaperName(FPrinter->pageLayout().pageSize()), forSheet);
    } catch (const std::exception& e) {
        AppContext().Prompts().error(QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

void TPrintForm::PreviewReport(int choice, const print::PrintChoices& choices) {
    std::optional<platform::report::DisplayList> list =
        Build(choice, choices, print::ReportOutput::Preview);
    if (!list)
        return;
    // Save as PDF writes the pages shown, whatever dive, selection, logbook or paper is current
    // by then: they are laid out now, from the same state, with the pens of the printed page.
    std::optional<platform::report::DisplayList> forPdf =
        Build(choice, choices, print::ReportOutput::Printer, platform::report::kPdfDotsPerInch);
    if (!forPdf)
        return;
    // Opened from the modal print dialog, the preview belongs to it, so that it takes input.
    QWidget* owner =
        QApplication::activeModalWidget() ? QApplication::activeModalWidget() : FParent;
    // The cast gives null when the owner is not a print dialog, and QPointer turns null if the
    // dialog is destroyed while the preview is open.
    QPointer<TPrintDialog> dialog = qobject_cast<TPrintDialog*>(owner);
    OpenPreview(
        std::move(*list), owner,
        [this, choice, choices, dialog] {
            // Returning false keeps the preview open, so the report can still be saved as PDF.
            if (!FCanPrint) {
                AppContext().Prompts().information(
                    QStringLiteral("No printer is installed: the report can be saved as PDF."));
                return false;
            }
            PrintReport(choice, choices);
            // After printing from the preview the print dialog is accepted, so it closes as if OK
            // had been pressed.
            if (dialog)
                dialog->accept();
            return true;
        },
        std::move(*forPdf));
}

void TPrintForm::OpenPreview(platform::report::DisplayList list, QWidget* owner,
                             std::function<bool()> print,
                             std::optional<platform::report::DisplayList> forPdf) {
    TPrintPrevForm::TCommands commands;
    commands.Print = std::move(print);
    commands.AskPdfPath = [] {
        platform::FileDialogOptions options;
        options.title = QStringLiteral("Save as PDF");
        options.defaultExt = QStringLiteral("pdf");
        options.filter = QStringLiteral("PDF files (*.pdf)|*.pdf");
        options.confirmOverwrite = true;
        options.mustExist = false;
        options.initialDir = LogbookFolder(AppContext().Switches.LogbookFileName);
        return AppContext().FileDialogs().saveFile(options).value_or(QString());
    };
    auto written =
        std::make_shared<const platform::report::DisplayList>(forPdf ? std::move(*forPdf) : list);
    // The shared pointer keeps the list alive for as long as the command, without another copy.
    commands.SaveAsPdf = [written](const QString& path) {
        // The report is read from the open logbook: never written over it.
        const QString logbook = AppContext().Switches.LogbookFileName;
        try {
            platform::report::WritePdf(*written, path, logbook);
            AppContext().Prompts().information(
                QStringLiteral("The report was saved as %1.").arg(QDir::toNativeSeparators(path)));
        } catch (const std::exception& e) {
            // A failed write is reported and the preview stays open.
            AppContext().Prompts().error(QString::fromUtf8(e.what()));
        }
    };
    auto* preview = new TPrintPrevForm(
        std::move(list), std::move(commands),
        platform::settings::FormStorage(UserSettings(), QStringLiteral("PrintPreview")), owner);
    // The preview is modeless and no pointer to it is kept; it deletes itself on close.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
}

bool TPrintForm::PrintReport(int choice, const print::PrintChoices& choices) {
    // With no printer the report goes to the preview instead, and false tells the caller that
    // nothing was printed.
    if (!FCanPrint) {
        AppContext().Prompts().information(
            QStringLiteral("No printer is installed: the report is shown in the preview, where "
                           "it can be saved as PDF."));
        PreviewReport(choice, choices);
        return false;
    }
    std::optional<platform::report::DisplayList> list =
        Build(choice, choices, print::ReportOutput::Printer);
    // False when building failed or the printer refused the pages.
    return list && PrintList(*list);
}

bool TPrintForm::PrintList(const platform::report::DisplayList& list) {
    try {
        platform::report::RenderPages(list, *FPrinter);
    } catch (const std::exception&) {
        // Any exception from rendering is reported as an invalid printer.
        AppContext().Prompts().beep(platform::Beep::Error);
        AppContext().Prompts().error(QStringLiteral("Printer selected is not valid"));
        return false;
    }
    return true;
}

bool TPrintForm::PrintSheet(const TSheetBuilder& builder) {
    const print::ReportPage page = print::SetupReportPage(
        print::DescribePrinter(*FPrinter), print::kReportLeftMm, print::kReportTopMm);
    print::BuiltReport built = builder(page);
    built.definition.page = page.Sheet();
    platform::report::DisplayList list;
    try {
        // Only SheetTooSmall is caught here; other exceptions from the builder or the layout reach
        // the caller.
        list = print::LayOutOnSheet(
            built.definition, built.rows,
            QString(built.definition.title).remove(QStringLiteral("Fathomlog - ")),
            print::PaperName(FPrinter->pageLayout().pageSize()),
            [&](const platform::report::PageGeometry& sheet) {
                return builder(page.OnSheet(sheet.width, sheet.length)).definition;
            });
    } catch (const print::SheetTooSmall& e) {
        AppContext().Prompts().error(QString::fromUtf8(e.what()));
        return false;
    }
    if (FCanPrint)
        return PrintList(list);
    AppContext().Prompts().information(
        QStringLiteral("No printer is installed: the sheet is shown in the preview, where it can "
                       "be saved as PDF."));
    // The preview is owned by the active window, or the parent when none is active; its Print only
    // explains, and returns false so it stays open. Without a separate PDF list, the shown one is
    // written.
    OpenPreview(std::move(list),
                QApplication::activeWindow() ? QApplication::activeWindow() : FParent, [] {
                    AppContext().Prompts().information(
                        QStringLiteral("No printer is installed: the sheet can be saved as PDF."));
                    return false;
                });
    // Nothing was printed, even though the sheet is on view.
    return false;
}
