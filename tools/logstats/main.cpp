// Prints every figure of the statistics window as JSON, by page and label, in the units of the
// user's settings: for all dives of a logbook, or for the dives a selection leaves (the divesel
// criteria, applied through the selection dialog's own filter).
//
//   logstats LOGBOOK [--selection CRITERIA.json]

#include "args/CommandLine.h"
#include "args/FileSizeLimit.h"
#include "args/InputFile.h"
#include "core/base/AppContext.h"
#include "core/base/DatabasePassword.h"
#include "core/base/Registry.h"
#include "core/data/DataModul.h"
#include "core/units/UnitSettings.h"
#include "logbook/divelist/DiveSelection.h"
#include "logbook/divelist/SelectCriteriaJson.h"
#include "logbook/stats/StatisticPages.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/Prompts.h"
#include "prompts/StderrPrompts.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QJsonDocument>
#include <cstdio>
#include <exception>

namespace {

void print(TDiveStatistics& statistics, std::uint8_t lengthUnit) {
    const QByteArray json =
        QJsonDocument(StatisticsJson(statistics, lengthUnit)).toJson(QJsonDocument::Indented);
    toolargs::PutStandardOutput(json.constData(), std::size_t(json.size()));
}

// The figures of the dives the selection leaves in the dive list.
int printSelection(const QString& logbook, const QString& criteriaPath) {
    // Criteria are a few hundred bytes; a pipe or a device that never ends is no criteria file.
    constexpr qint64 kMaxCriteriaBytes = 1 << 20;
    const std::optional<QByteArray> criteria =
        toolargs::ReadInputFile("logstats", criteriaPath, kMaxCriteriaBytes);
    if (!criteria)
        return 1;
    const QByteArray& json = *criteria;
    toolprompts::TStderrPrompts prompts{"logstats"};
    TAppContext context(prompts);
    context.SetProgramFolder(QCoreApplication::applicationDirPath());
    ReadUnitSettings();
    TDiveData data{context};
    if (!data.OpenLogbook(QFileInfo(logbook).absoluteFilePath()))
        return 1;
    const TCriteriaReading reading = ReadSelectCriteria(json, data.Connection);
    if (!reading.Criteria) {
        std::fprintf(stderr, "logstats: %s\n", qPrintable(reading.Error));
        return 1;
    }
    const TSelectionClause clause =
        BuildSelectionClause(*reading.Criteria, reading.Formats, QDate::currentDate());
    data.List.SetDiveFilter(clause.Text, clause.Values);
    TDiveStatistics statistics(data.Connection, context.Units.LengthUnit,
                               data.List.ShownDiveKeys());
    print(statistics, context.Units.LengthUnit);
    return 0;
}

int printAll(const QString& logbook) {
    toolprompts::TStderrPrompts prompts{"logstats"};
    TAppContext context(prompts);
    context.SetProgramFolder(QCoreApplication::applicationDirPath());
    ReadUnitSettings();
    // The program's own open refuses a pipe or a device by name before anything reads it.
    TDiveData data{context};
    if (!data.OpenLogbook(QFileInfo(logbook).absoluteFilePath()))
        return 1;
    TDiveStatistics statistics(data.Connection, context.Units.LengthUnit, TKeyCondition{true, {}});
    print(statistics, context.Units.LengthUnit);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    toolargs::ReportFileSizeLimitAsWriteError();
    toolargs::TCommandLine args(argc, argv,
                                "usage: logstats LOGBOOK [--selection CRITERIA.json]\n"
                                "Prints the statistics of the dives of LOGBOOK as JSON: all of "
                                "them, or those the\nselection (the criteria of divesel) leaves.\n",
                                {{"--selection", true}}, 1, 1);
    if (args.Exit)
        return *args.Exit;
    QCoreApplication app(argc, argv);
    KeepUserSettingsUnchanged();
    const QString logbook = QString::fromLocal8Bit(args.Files[0].c_str());
    try {
        if (args.Has("--selection"))
            return printSelection(logbook,
                                  QString::fromLocal8Bit(args.Value("--selection").c_str()));
        return printAll(logbook);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "logstats: %s\n", e.what());
        return 1;
    }
}
