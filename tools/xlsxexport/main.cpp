// Exports dives of a logbook, chosen by dive number, into a new or an existing Excel workbook
// through the program's export, with the dive calculator next to this tool.
//
//   xlsxexport [--feet] [--fahrenheit] [--psi] LOGBOOK WORKBOOK DIVENUMBER...
//
// Exit status 0 when a workbook was written; 1 when none was, when a dive asked for was left out
// because it cannot be decoded (the message names it), when a number asked for is held by no dive
// or by more than one, or on a logbook or workbook error; 2 on bad usage.

#include "args/FileSizeLimit.h"
#include "args/ParserCommandLine.h"
#include "core/base/AppContext.h"
#include "core/base/Registry.h"
#include "core/data/DataModul.h"
#include "exchange/excel/ExcelExport.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/dialogs/Prompts.h"
#include "platform/sys/FileReplace.h"
#include "prompts/StderrPrompts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <map>
#include <set>

// An error of the logbook met past its opening (a page damaged or cut under the run) ends the run
// with its words, not with an abort.
int main(int argc, char** argv) try {
    toolargs::ReportFileSizeLimitAsWriteError();
    QCoreApplication app(argc, argv);
    KeepUserSettingsUnchanged();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Exports dives of a logbook into an Excel workbook and prints the result. Status 0 when a "
        "workbook was written, 1 when none was, 2 on bad usage.");
    parser.addHelpOption();
    parser.addOption({"feet", "Depths in feet."});
    parser.addOption({"fahrenheit", "Temperatures in degrees Fahrenheit."});
    parser.addOption({"psi", "Tank pressures in psi."});
    parser.addPositionalArgument("logbook", "The logbook file.");
    parser.addPositionalArgument("workbook", "The workbook (*.xlsx), new or existing.");
    parser.addPositionalArgument("dives", "Dive numbers to export.", "DIVENUMBER...");
    if (const auto exit = toolargs::ParseOrExit(parser, argc, argv))
        return *exit;
    const QStringList args = parser.positionalArguments();
    if (args.size() < 3)
        parser.showHelp(2);
    std::set<qint64> wanted;
    for (int i = 2; i < args.size(); ++i) {
        bool ok = false;
        wanted.insert(args[i].toLongLong(&ok));
        if (!ok) {
            std::fprintf(stderr, "not a dive number: %s\n", qPrintable(args[i]));
            return 2;
        }
    }

    if (platform::sys::SameFile(args[0], args[1])) {
        std::fprintf(stderr, "xlsxexport: %s is the same file as %s; nothing was written\n",
                     qPrintable(args[1]), qPrintable(args[0]));
        return 1;
    }

    toolprompts::TStderrPrompts prompts{"xlsxexport"};
    TAppContext context(prompts);
    context.SetProgramFolder(QCoreApplication::applicationDirPath());
    context.Units.LengthUnit = parser.isSet("feet") ? 1 : 0;
    context.Units.TemperatureUnit = parser.isSet("fahrenheit") ? 1 : 0;
    context.Units.PressureUnit = parser.isSet("psi") ? 1 : 0;
    TDiveData data{context};
    if (!data.OpenLogbook(QFileInfo(args[0]).absoluteFilePath()))
        return 1;
    std::vector<platform::db::Dataset::Bookmark> bookmarks;
    std::map<qint64, int> held; // dives per number asked for
    {
        // A dive's details (tanks, buddies, pictures ...) are no part of the search.
        const platform::db::ControlsDisabled still(data.tblDive);
        for (data.tblDive.first(); !data.tblDive.eof(); data.tblDive.next()) {
            const qint64 number = data.tblDive.field(QStringLiteral("DiveNumber")).asInteger();
            if (wanted.count(number)) {
                bookmarks.push_back(data.tblDive.bookmark());
                ++held[number];
            }
        }
    }
    // Each number names one sheet: a second dive of the number would replace the first's.
    QStringList missing, shared;
    for (const qint64 number : wanted) {
        const int count = held.count(number) ? held.at(number) : 0;
        if (count == 0)
            missing << QString::number(number);
        else if (count > 1)
            shared << QString::number(number);
    }
    if (!missing.isEmpty())
        std::fprintf(stderr, "the logbook has no dive numbered %s\n",
                     qPrintable(missing.join(QStringLiteral(", "))));
    if (!shared.isEmpty())
        std::fprintf(stderr,
                     "more than one dive is numbered %s; their sheets would bear the same name, "
                     "so nothing was exported\n",
                     qPrintable(shared.join(QStringLiteral(", "))));
    if (!missing.isEmpty() || !shared.isEmpty())
        return 1;
    try {
        const TExcelExportResult result = ExportExcel(data, args[1], bookmarks);
        std::printf("%s\n", qPrintable(ExcelExportMessage(result)));
        if (!result.FileWritten || result.IsError())
            return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "xlsxexport: %s\n", e.what());
        return 1;
    }
    return 0;
} catch (const platform::db::Error& e) {
    std::fprintf(stderr, "xlsxexport: %s\n", qPrintable(e.message()));
    return 1;
} catch (const std::exception& e) {
    std::fprintf(stderr, "xlsxexport: %s\n", e.what());
    return 1;
}
