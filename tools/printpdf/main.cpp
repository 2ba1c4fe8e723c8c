// printpdf: renders a report of the print dialog through the report engine to a PDF file, on
// the paper and in the orientation of the stored printer setup.
//   printpdf LOGBOOK --report NAME [--dive N] [--window] [--dump] out.pdf
//   printpdf SNAPSHOT.json --report settings|attentions [--dump] out.pdf
//   printpdf --dcsim MODEL --report settings [--dump] out.pdf
// --dump prints every placed item as JSON on standard output. Exit status 0 on success, 1 with a
// message when the logbook, the report or the PDF fails, 2 on bad usage.

#include "DcsimSnapshot.h"
#include "DiveSnapshot.h"
#include "WindowSnapshot.h"
#include "args/CommandLine.h"
#include "args/FileSizeLimit.h"
#include "core/base/AppContext.h"
#include "core/base/Registry.h"
#include "core/data/DataModul.h"
#include "core/units/UnitSettings.h"
#include "link/DCSettingsWarnings.h"
#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/dialogs/Prompts.h"
#include "platform/draw/Fonts.h"
#include "platform/fileread/RegularFile.h"
#include "platform/report/DisplayListJson.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPaint.h"
#include "platform/settings/SettingsStore.h"
#include "print/LogPageReport.h"
#include "print/PrintChoices.h"
#include "print/ProfileReport.h"
#include "print/ReportPageSetup.h"
#include "print/SettingsSheetsJson.h"
#include "print/SheetRoom.h"
#include "print/data/LogbookReportInputs.h"
#include "prompts/StderrPrompts.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

QtMessageHandler previousMessageHandler = nullptr;

// The offscreen platform the tool draws on warns at every window shown that it keeps no size
// hints: nothing a user of the tool can act on. Every other message goes on as before.
void dropOffscreenSizeHintWarning(QtMsgType type, const QMessageLogContext& context,
                                  const QString& text) {
    if (type == QtWarningMsg &&
        text == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    previousMessageHandler(type, context, text);
}

using platform::report::ReportDefinition;
using platform::report::ReportRows;

struct TBuiltReport {
    ReportDefinition Definition;
    ReportRows Rows;
};

// A report the tool can render: its name in the print dialog, its left and top margins, and how
// it is built from a logbook (and a dive, 0: the logbook's current one; taken from the dive
// window itself or its stand-in) on the page set up for it. Each report adds its entry as it is
// built. The settings window's sheets read a snapshot file in place of the logbook.
struct TToolReport {
    QString Name;
    int LeftMm = print::kReportLeftMm;
    int TopMm = print::kReportTopMm;
    std::function<TBuiltReport(const QString& input, int dive, bool window,
                               const print::ReportPage& page)>
        Build;
    bool FromDiveWindow = false; // the report can be taken from the dive window
};

// Messages of the data module go to standard error; questions are never asked.
// The logbook opened as the program opens it, with the user's units and the dive list as the
// user left it (order and stored column layout).
struct TOpenLogbook {
    toolprompts::TStderrPrompts Prompts{"printpdf"};
    TAppContext Context{Prompts};
    TDiveData Data{Context};

    explicit TOpenLogbook(const QString& path) {
        Context.SetProgramFolder(QCoreApplication::applicationDirPath());
        ReadUnitSettings();
        if (!Data.OpenLogbook(QFileInfo(path).absoluteFilePath()))
            throw std::runtime_error(path.toStdString() + ": the logbook does not open");
    }

    // The list stands on the dive numbered `dive` (0: stays where the logbook opened).
    void GoToDive(int dive) {
        if (dive > 0 && !Data.tblDive.locate(QStringLiteral("DiveNumber"), dive))
            throw std::runtime_error("the logbook has no dive " + std::to_string(dive));
    }
};

// The dive list window's columns: the stored layout, or the design's as the window fits it on a
// first start: the columns so marked hidden, each at least as wide as its title.
std::vector<TDiveColumn> DiveListColumns(TDiveData& data, const QFontMetrics& titleFont) {
    std::vector<TDiveColumn> columns = DesignDiveColumns();
    QStringList fields;
    for (const TDiveColumn& c : columns)
        if (data.tblDive.findField(c.FieldName))
            fields << c.FieldName;
    if (!RestoreColumnLayout(UserSettings(), columns, fields))
        for (TDiveColumn& c : columns) {
            c.Visible = !c.HiddenMarker;
            if (const platform::db::Field* field = data.tblDive.findField(c.FieldName))
                c.Width = std::max(c.Width, titleFont.horizontalAdvance(field->displayLabel()) + 8);
        }
    return columns;
}

QByteArray ReadSnapshot(const QString& path) {
    // A window's snapshot is a few kilobytes of JSON.
    const platform::fileread::TFileBytes read = platform::fileread::ReadRegularFile(path, 16 << 20);
    if (!read.Ok())
        throw std::runtime_error(path.toStdString() + ": " + read.Error.toStdString());
    return read.Bytes;
}

// The paper of the stored printer setup.
QPageSize StoredPaper() {
    const platform::settings::SettingsStore settings(
        platform::settings::SettingsStore::userFilePath(QStringLiteral("Fathomlog")));
    return print::StoredPaper(print::ReadStoredPrinter(settings));
}

// The page of the stored printer setup (paper and orientation), written as PDF.
print::ReportPage StoredPage(const TToolReport& report) {
    const platform::settings::SettingsStore settings(
        platform::settings::SettingsStore::userFilePath(QStringLiteral("Fathomlog")));
    const print::StoredPrinter stored = print::ReadStoredPrinter(settings);
    return print::SetupReportPage(
        print::PdfPrinterDescription(print::StoredPaper(stored), stored.Landscape()), report.LeftMm,
        report.TopMm);
}

// The attentions sheet of a snapshot; without rows, the rows the warnings page shows for the
// snapshot's model, every box unchecked.
print::TAttentionsSnapshot AttentionsSnapshot(const QByteArray& json) {
    print::TAttentionsSnapshot s = print::AttentionsSnapshotFromJson(json);
    if (!s.rows.empty())
        return s;
    TDCSettings model;
    model.ModelCode = std::uint8_t(s.modelCode);
    model.DeviceId = std::int32_t(s.deviceId);
    for (const dcsettings::TWarningRow row : dcsettings::WarningRowsOf(model))
        s.rows.push_back({QString::fromUtf8(dcsettings::WarningRowCaption(row, model.IsZenthra())),
                          false, true});
    return s;
}

const std::vector<TToolReport>& Reports() {
    static const std::vector<TToolReport> reports = {
        {QStringLiteral("settings"), print::kReportLeftMm, print::kReportTopMm,
         [](const QString& input, int, bool, const print::ReportPage&) {
             return TBuiltReport{
                 print::BuildSettingsSheet(print::SettingsSnapshotFromJson(ReadSnapshot(input)),
                                           QDate::currentDate(), QLocale()),
                 print::SheetRows()};
         }},
        {QStringLiteral("attentions"), print::kReportLeftMm, print::kReportTopMm,
         [](const QString& input, int, bool, const print::ReportPage&) {
             return TBuiltReport{
                 print::BuildAttentionsSheet(AttentionsSnapshot(ReadSnapshot(input)),
                                             QDate::currentDate(), QLocale()),
                 print::SheetRows()};
         }},
        {QStringLiteral("logbook"), print::kReportLeftMm, print::kReportTopMm,
         [](const QString& input, int, bool, const print::ReportPage& page) {
             TOpenLogbook logbook(input);
             const print::PrintChoices choices = print::ReadPrintChoices(
                 platform::settings::FormStorage(UserSettings(), print::kPrintSection));
             print::LogbookListInput in;
             in.fileLabel = print::ReportFileLabel(logbook.Data);
             in.fontSize = choices.fontSize;
             in.colour = choices.colour;
             in.pageWidth = page.pageWidth;
             const QFontMetrics titleFont(QGuiApplication::font());
             in.columns = print::ListColumnsOf(DiveListColumns(logbook.Data, titleFont),
                                               logbook.Data.tblDive, titleFont);
             in.rows = print::ListRows(logbook.Data.tblDive, print::ListFields(in.columns));
             return TBuiltReport{print::BuildLogbookList(in), in.rows};
         }},
        {QStringLiteral("statistics"), print::kReportLeftMm, print::kReportTopMm,
         [](const QString& input, int, bool, const print::ReportPage& page) {
             TOpenLogbook logbook(input);
             const print::PrintChoices choices = print::ReadPrintChoices(
                 platform::settings::FormStorage(UserSettings(), print::kPrintSection));
             print::StatisticsReportInput in;
             in.fileLabel = print::ReportFileLabel(logbook.Data);
             in.fontSize = choices.fontSize;
             in.colour = choices.colour;
             in.pageWidth = page.pageWidth;
             in.sections = choices.statistics;
             TDiveStatistics statistics(logbook.Data.Connection, logbook.Context.Units.LengthUnit,
                                        logbook.Data.List.ShownDiveKeys());
             print::ReadStatistics(statistics, logbook.Context.Units.LengthUnit, in);
             return TBuiltReport{print::BuildStatisticsReport(in), ReportRows()};
         }},
        {QStringLiteral("profile"), print::kReportLeftMm, print::kReportTopMm,
         [](const QString& input, int dive, bool window, const print::ReportPage& page) {
             TOpenLogbook logbook(input);
             logbook.GoToDive(dive);
             const print::PrintChoices choices = print::ReadPrintChoices(
                 platform::settings::FormStorage(UserSettings(), print::kPrintSection));
             print::ProfileReportInput in;
             in.pageWidth = page.pageWidth;
             in.pageLength = page.pageLength;
             in.profileScale = choices.scalePosition / 10.0;
             // Written as the printer would get it: pens scaled to the page.
             in.output = print::ReportOutput::Printer;
             in.dotSize = page.dotSize;
             in.greyScale = choices.greyScale;
             in.window =
                 window ? SnapshotOfShownDive(logbook.Data) : SnapshotOfCurrentDive(logbook.Data);
             in.colour = choices.colour;
             return TBuiltReport{print::BuildProfileReport(in), print::ProfileRows(in.window)};
         },
         true},
        {QStringLiteral("logpage"), print::kLogPageLeftMm, print::kLogPageTopMm,
         [](const QString& input, int dive, bool window, const print::ReportPage& page) {
             TOpenLogbook logbook(input);
             logbook.GoToDive(dive);
             const print::DiveWindowSnapshot shown =
                 window ? SnapshotOfShownDive(logbook.Data) : SnapshotOfCurrentDive(logbook.Data);
             return TBuiltReport{print::BuildLogPageReport(shown, page.pageWidth, page.pageLength),
                                 print::ProfileRows(shown)};
         },
         true},
    };
    return reports;
}

QString KnownReports() {
    QStringList names;
    for (const TToolReport& r : Reports())
        names << QStringLiteral("\"%1\"").arg(r.Name);
    return names.isEmpty() ? QStringLiteral("none is built yet") : names.join(QStringLiteral(", "));
}

} // namespace

int main(int argc, char** argv) {
    toolargs::ReportFileSizeLimitAsWriteError();
    toolargs::TCommandLine args(
        argc, argv,
        "usage: printpdf LOGBOOK --report NAME [--dive N] [--window] [--dump] out.pdf\n"
        "       printpdf SNAPSHOT.json --report settings|attentions [--dump] out.pdf\n"
        "       printpdf --dcsim MODEL --report settings [--dump] out.pdf\n",
        {{"--report", true}, {"--dive", true}, {"--window"}, {"--dump"}, {"--dcsim", true}}, 1, 2);
    if (args.Exit)
        return *args.Exit;
    const bool fromSimulator = args.Has("--dcsim");
    if (!args.Has("--report") || args.Files.size() != (fromSimulator ? 1u : 2u))
        return args.Refuse();
    int simulatedModel = 0;
    if (fromSimulator) {
        bool ok = false;
        simulatedModel = QString::fromStdString(args.Value("--dcsim")).toInt(&ok);
        if (!ok || args.Has("--dive") || args.Has("--window"))
            return args.Refuse();
    }
    int dive = 0;
    if (args.Has("--dive")) {
        bool ok = false;
        dive = QString::fromStdString(args.Value("--dive")).toInt(&ok);
        if (!ok || dive <= 0)
            return args.Refuse();
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    previousMessageHandler = qInstallMessageHandler(dropOffscreenSizeHintWarning);
    QApplication app(argc, argv);
    KeepUserSettingsUnchanged();
    const QString logbook =
        fromSimulator ? QString() : QString::fromLocal8Bit(args.Files[0].c_str());
    const QString pdf = QString::fromLocal8Bit(args.Files.back().c_str());
    const QString name = QString::fromStdString(args.Value("--report"));

    const TToolReport* report = nullptr;
    for (const TToolReport& r : Reports())
        if (r.Name.compare(name, Qt::CaseInsensitive) == 0)
            report = &r;
    if (!report) {
        std::fprintf(stderr, "printpdf: no report \"%s\"; known reports: %s\n", qPrintable(name),
                     qPrintable(KnownReports()));
        return 1;
    }
    const bool fromWindow = args.Has("--window");
    if (fromWindow && !report->FromDiveWindow) {
        std::fprintf(stderr, "printpdf: --window prints the profile and the log page only\n");
        return 1;
    }
    if (fromSimulator && report->Name != QStringLiteral("settings")) {
        std::fprintf(stderr, "printpdf: --dcsim prints the settings sheet only\n");
        return 1;
    }
    if (!fromSimulator && !QFileInfo(logbook).isReadable()) {
        std::fprintf(stderr, "printpdf: %s: the input cannot be read\n", qPrintable(logbook));
        return 1;
    }
    try {
        platform::draw::RegisterArialStandIn();
        const print::ReportPage page = StoredPage(*report);
        TBuiltReport built = fromSimulator
                                 ? TBuiltReport{print::BuildSettingsSheet(
                                                    printpdf::SnapshotOfSimulator(simulatedModel),
                                                    QDate::currentDate(), QLocale()),
                                                print::SheetRows()}
                                 : report->Build(logbook, dive, fromWindow, page);
        built.Definition.page = page.Sheet();
        const auto forSheet = [&](const platform::report::PageGeometry& sheet) {
            const print::ReportPage other = page.OnSheet(sheet.width, sheet.length);
            return fromSimulator ? built.Definition
                                 : report->Build(logbook, dive, fromWindow, other).Definition;
        };
        const platform::report::DisplayList list = print::LayOutOnSheet(
            built.Definition, built.Rows, report->Name, print::PaperName(StoredPaper()), forSheet);
        platform::report::WritePdf(list, pdf, logbook);
        if (args.Has("--dump"))
            std::fputs(platform::report::DisplayListJson(list).constData(), stdout);
    } catch (const platform::db::Error& e) {
        std::fprintf(stderr, "printpdf: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "printpdf: %s\n", e.what());
        return 1;
    }
    // An error the printed dives gave (as the dive window gives it) is one about the report.
    return toolprompts::TStderrPrompts::ErrorShown() ? 1 : 0;
}
