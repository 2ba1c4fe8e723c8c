// Writes dives of a logbook, chosen by dive number (none: every dive), into a DAN DL7 file through
// the program's export, with the clock, time zone and installation id the file carries given on the
// command line, so that a logbook always gives the same bytes. Prints the export's result message;
// ends with status 0 when at least one dive was written, 1 when none was.
//
//   dl7export LOGBOOK OUT --level 1|3 --clock YYYY-MM-DDThh:mm:ss --zone MINUTES
//             --install-id ID [DIVE_NUMBER...]

#include "args/FileSizeLimit.h"
#include "args/ParserCommandLine.h"
#include "core/base/AppContext.h"
#include "core/base/Registry.h"
#include "core/data/DataModul.h"
#include "exchange/dl7/Dl7Export.h"
#include "exchange/dl7/InstallationId.h"
#include "platform/db/Statement.h"
#include "platform/dialogs/Prompts.h"
#include "platform/sys/FileReplace.h"
#include "platform/time/DateTime.h"
#include "prompts/StderrPrompts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QTime>
#include <cstdio>
#include <optional>
#include <set>

namespace {

// "YYYY-MM-DDThh:mm:ss" as a day number; read as it stands, no time zone applied.
std::optional<double> ClockOf(const QString& text) {
    if (text.size() != 19 || text[10] != QLatin1Char('T'))
        return std::nullopt;
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // Before 30 December 1899 too the whole part names the day.
    return DayOfDateTime(QDateTime(date, time, Qt::UTC));
}

} // namespace

int main(int argc, char** argv) {
    toolargs::ReportFileSizeLimitAsWriteError();
    QCoreApplication app(argc, argv);
    KeepUserSettingsUnchanged();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Writes dives of a logbook into a DAN DL7 file (level 3: with the diver's data and each "
        "dive's questionnaire; level 1: dive data only) and prints the result. Status 0 when at "
        "least one dive was written, 1 when none was.");
    parser.addHelpOption();
    parser.addOption({"level", "DL7 level, 1 or 3.", "1|3"});
    parser.addOption(
        {"clock", "Local date and time the file header carries.", "YYYY-MM-DDThh:mm:ss"});
    parser.addOption(
        {"zone", "Time-zone bias: minutes to add to local time to get UTC.", "MINUTES"});
    parser.addOption({"install-id", "Installation id (at least ten digits).", "ID"});
    parser.addPositionalArgument("logbook", "The logbook file.");
    parser.addPositionalArgument("out", "The DL7 file to write (replaced).");
    parser.addPositionalArgument("dives", "Dive numbers to export (none: every dive).",
                                 "[DIVE_NUMBER...]");
    if (const auto exit = toolargs::ParseOrExit(parser, argc, argv))
        return *exit;
    const QStringList args = parser.positionalArguments();
    const QString level = parser.value("level");
    const std::optional<double> clock = ClockOf(parser.value("clock"));
    bool zoneOk = false;
    const int zone = parser.value("zone").toInt(&zoneOk);
    const QString id = parser.value("install-id");
    std::vector<qint64> numbers;
    bool numbersOk = true;
    for (int i = 2; i < args.size(); ++i) {
        bool ok = false;
        numbers.push_back(args[i].toLongLong(&ok));
        numbersOk = numbersOk && ok;
    }
    if (args.size() < 2 || (level != "1" && level != "3") || !clock || !zoneOk || zone < -24 * 60 ||
        zone > 24 * 60 || !dl7::IsInstallationId(id) || !numbersOk) {
        std::fprintf(stderr, "dl7export: wrong arguments\n%s", qPrintable(parser.helpText()));
        return 2;
    }

    if (platform::sys::SameFile(args[0], args[1])) {
        std::fprintf(stderr, "dl7export: %s is the same file as %s; nothing was written\n",
                     qPrintable(args[1]), qPrintable(args[0]));
        return 1;
    }

    toolprompts::TStderrPrompts prompts{"dl7export"};
    TAppContext context(prompts);
    context.SetProgramFolder(QCoreApplication::applicationDirPath());
    TDiveData data{context};
    if (!data.OpenLogbook(QFileInfo(args[0]).absoluteFilePath()))
        return 1;
    // A dive asked for twice is written once.
    std::vector<int> dives;
    std::set<int> chosen;
    platform::db::Statement st(data.Connection,
                               numbers.empty()
                                   ? QStringLiteral("SELECT Idx FROM Dives")
                                   : QStringLiteral("SELECT Idx FROM Dives WHERE DiveNumber = :n"));
    for (std::size_t i = 0; i < std::max<std::size_t>(numbers.size(), 1); ++i) {
        st.reset();
        if (!numbers.empty())
            st.bind(QStringLiteral(":n"), numbers[i]);
        bool found = false;
        while (st.step()) {
            found = true;
            if (chosen.insert(int(st.integer(0))).second)
                dives.push_back(int(st.integer(0)));
        }
        if (!numbers.empty() && !found) {
            std::fprintf(stderr, "dl7export: the logbook has no dive %lld\n", numbers[i]);
            return 1;
        }
    }
    try {
        const dl7::TExportResult result =
            dl7::ExportDL7(data.Connection, args[1], dives, level == "3", {*clock, zone, id});
        std::printf("%s\n", qPrintable(result.Message()));
        return result.Written > 0 && result.Undecodable == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dl7export: %s\n", e.what());
        return 1;
    }
}
