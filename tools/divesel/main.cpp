// divesel: applies a dive selection, given as the selection dialog's fields in JSON, to a logbook
// through the dialog's own filter, and prints the selected dive numbers in list order, one a line.
//
//   divesel LOGBOOK CRITERIA.json
//
// Exit status 0 on success; 1 with a message on standard error for a criterion the dialog would
// refuse or a logbook that does not open; 2 on bad usage.

#include "args/CommandLine.h"
#include "args/FileSizeLimit.h"
#include "args/InputFile.h"
#include "core/base/AppContext.h"
#include "core/base/Registry.h"
#include "core/data/DataModul.h"
#include "logbook/divelist/DiveSelection.h"
#include "logbook/divelist/SelectCriteriaJson.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Field.h"
#include "platform/dialogs/Prompts.h"
#include "prompts/StderrPrompts.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv) {
    toolargs::ReportFileSizeLimitAsWriteError();
    toolargs::TCommandLine args(argc, argv, "usage: divesel LOGBOOK CRITERIA.json\n", {}, 2, 2);
    if (args.Exit)
        return *args.Exit;
    QCoreApplication app(argc, argv);
    KeepUserSettingsUnchanged();
    const QString logbook = QString::fromLocal8Bit(args.Files[0].c_str());
    const QString criteriaPath = QString::fromLocal8Bit(args.Files[1].c_str());

    // Criteria are a few hundred bytes; a pipe or a device that never ends is no criteria file.
    constexpr qint64 kMaxCriteriaBytes = 1 << 20;
    const std::optional<QByteArray> criteria =
        toolargs::ReadInputFile("divesel", criteriaPath, kMaxCriteriaBytes);
    if (!criteria)
        return 1;
    const QByteArray& json = *criteria;

    toolprompts::TStderrPrompts prompts{"divesel"};
    TAppContext context(prompts);
    context.SetProgramFolder(QCoreApplication::applicationDirPath());
    TDiveData data{context};
    if (!data.OpenLogbook(QFileInfo(logbook).absoluteFilePath()))
        return 1;
    try {
        const TCriteriaReading reading = ReadSelectCriteria(json, data.Connection);
        if (!reading.Criteria) {
            std::fprintf(stderr, "divesel: %s\n", qPrintable(reading.Error));
            return 1;
        }
        const TSelectionClause clause =
            BuildSelectionClause(*reading.Criteria, reading.Formats, QDate::currentDate());
        data.List.SetDiveFilter(clause.Text, clause.Values);
        platform::db::Dataset& list = data.tblDive;
        // Each step of the list's cursor would read the details of the dive (its tanks, buddies,
        // pictures ...) again, which nothing here shows: the walk keeps them still.
        const platform::db::ControlsDisabled still(list);
        for (list.first(); !list.eof(); list.next())
            std::printf("%lld\n", qint64(list.field(QStringLiteral("DiveNumber")).asInteger()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "divesel: %s\n", e.what());
        return 1;
    }
    return 0;
}
