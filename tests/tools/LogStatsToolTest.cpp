// logstats on the demo logbook: every page and grid is there, the "All" row comes first and the
// depth bands share the dives out among them; a selection counts the dives divesel selects; a
// logbook that does not open or a criterion the dialog refuses fails with status 1.

#include "ToolRun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

#include <sys/stat.h>

namespace {

TEST(LogStatsTool, PrintsEveryPageOfTheDemoLogbook) {
    QTemporaryDir folder;
    const QString demo = QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLIni.cfg");
    const tooltest::TRun run =
        tooltest::Run(QString::fromUtf8(FL_TOOL_LOGSTATS), {demo}, folder.path(),
                      QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(run.Finished) << run.Err.toStdString();
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.Out).object();
    const QJsonArray depth = json.value("Logbook").toArray();
    // The Logbook page has 14 rows: the "All" row, then 13 depth bands, the last being ">120 m".
    ASSERT_EQ(depth.size(), 14);
    const QJsonObject all = depth[0].toObject();
    EXPECT_EQ(all.value("Depth Range").toString(), "All");
    EXPECT_GT(all.value("Dive Count").toInt(), 0);
    EXPECT_TRUE(all.value("Sum of Depths").toString().endsWith(" m"));
    EXPECT_TRUE(all.value("Dive Time").toString().contains(':'));
    // The counts in rows 1 to 13 must add up to the "All" count, so the bands together neither
    // miss nor count extra dives.
    int banded = 0;
    for (int i = 1; i < depth.size(); ++i)
        banded += depth[i].toObject().value("Dive Count").toInt();
    EXPECT_EQ(banded, all.value("Dive Count").toInt());
    EXPECT_EQ(depth[13].toObject().value("Depth Range").toString(), ">120 m");
    // QJsonObject::keys returns keys sorted, so these lists are alphabetical, not in page order.
    EXPECT_EQ(json.value("Locations").toObject().keys(),
              QStringList({"Bottom", "Location", "Platform", "Site", "Water"}));
    EXPECT_EQ(json.value("Conditions").toObject().keys(),
              QStringList({"Surface", "Underwater", "Weather"}));
    for (const char* page : {"Buddies", "Gear", "Activities", "Type", "Fish"})
        EXPECT_TRUE(json.value(page).isObject()) << page;
    // QJsonValue holds every JSON number as a double, so isDouble only checks that the count is a
    // number.
    EXPECT_TRUE(json.value("Gas/Tank").toObject().value("Nitrox Dives").isDouble());
}

// A second call in one folder overwrites criteria.json.
QString writeCriteria(const QTemporaryDir& folder, const QByteArray& json) {
    const QString path = folder.filePath("criteria.json");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(json);
    return path;
}

// Output cut short (by a file-size limit, a full disk) is a failed write: named with the system's
// reason, with status 1, not a success.
TEST(LogStatsTool, OutputCutShortIsAnErrorWithItsReason) {
    QTemporaryDir folder;
    const QString demo = QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLIni.cfg");
    const struct {
        const char* shell;
        const char* reason;
    } cases[] = {
        {"ulimit -f 1; exec \"$0\" \"$@\" > out.json", "File too large"},
        {"exec \"$0\" \"$@\" > /dev/full", "No space left on device"},
    };
    for (const auto& c : cases) {
        const tooltest::TRun run = tooltest::Run(
            QStringLiteral("sh"), {"-c", c.shell, QString::fromUtf8(FL_TOOL_LOGSTATS), demo},
            folder.path());
        // Going past the file-size limit raises SIGXFSZ, and by default that ends the process.
        // Finishing normally therefore means the tool saw the failed write instead.
        ASSERT_TRUE(run.Finished) << c.shell << ": ended by a signal";
        EXPECT_EQ(run.Status, 1) << c.shell;
        // Standard error must be exactly one line: the tool's name, "standard output" and the
        // system's reason.
        EXPECT_EQ(run.Err.toStdString(),
                  std::string("logstats: standard output: ") + c.reason + "\n")
            << c.shell;
    }
}

TEST(LogStatsTool, ASelectionCountsTheDivesDiveselSelects) {
    QTemporaryDir folder;
    const QString demo = QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLIni.cfg");
    const auto env = QProcessEnvironment::systemEnvironment();
    const QString criteria = writeCriteria(folder, R"({"Max Depth": {"From": "0", "To": "25"}})");
    const tooltest::TRun selected =
        tooltest::Run(QString::fromUtf8(FL_TOOL_DIVESEL), {demo, criteria}, folder.path(), env);
    ASSERT_EQ(selected.Status, 0) << selected.Err.toStdString();
    // divesel prints one line per selected dive, so the line count of its output is the number
    // selected.
    const int count = int(selected.Out.trimmed().split('\n').size());

    // This returns the Dive Count of the "All" row in logstats' Logbook page.
    const auto allDives = [&](const QStringList& arguments) {
        const tooltest::TRun run =
            tooltest::Run(QString::fromUtf8(FL_TOOL_LOGSTATS), arguments, folder.path(), env);
        EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
        return QJsonDocument::fromJson(run.Out)
            .object()
            .value("Logbook")
            .toArray()
            .at(0)
            .toObject()
            .value("Dive Count")
            .toInt();
    };
    EXPECT_EQ(allDives({demo, "--selection", criteria}), count);
    // If the criteria selected every dive, the equality above would prove nothing; this rules that
    // out.
    EXPECT_GT(allDives({demo}), count); // the selection leaves some dives out
}

TEST(LogStatsTool, ACriterionTheDialogRefusesFails) {
    QTemporaryDir folder;
    const QString demo = QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLIni.cfg");
    const tooltest::TRun run = tooltest::Run(
        QString::fromUtf8(FL_TOOL_LOGSTATS),
        {demo, "--selection", writeCriteria(folder, R"({"Dive Time": {"From": "4x"}})")},
        folder.path(), QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Out.isEmpty());
    EXPECT_TRUE(run.Err.startsWith("logstats: Dive Time")) << run.Err.toStdString();
}

TEST(LogStatsTool, ALogbookThatDoesNotOpenFails) {
    QTemporaryDir folder;
    // The file does not exist: status 1 and nothing on standard output.
    const tooltest::TRun run =
        tooltest::Run(QString::fromUtf8(FL_TOOL_LOGSTATS), {folder.filePath("missing.flb")},
                      folder.path(), QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Out.isEmpty());
}

// A pipe or a device is no logbook: refused by name before anything is opened or read.
TEST(LogStatsTool, APipeOrADeviceIsRefusedAsNoLogbook) {
    QTemporaryDir folder;
    // The pipe carries a logbook's ending, so only its kind can give it away.
    const QString fifo = folder.filePath(QStringLiteral("logbook.flb"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString Path;
        const char* Kind;
    } cases[] = {{fifo, "a pipe"}, {QStringLiteral("/dev/zero"), "a device"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        const tooltest::TRun run =
            tooltest::Run(QString::fromUtf8(FL_TOOL_LOGSTATS), {c.Path}, folder.path(),
                          QProcessEnvironment::systemEnvironment(), 20000);
        ASSERT_TRUE(run.Finished) << "still reading";
        EXPECT_EQ(run.Status, 1);
        EXPECT_TRUE(run.Out.isEmpty());
        // The message quotes the path and names its kind, as given in the case.
        EXPECT_TRUE(run.Err.contains(QStringLiteral("'%1' is not a logbook file: it is %2.")
                                         .arg(c.Path, QLatin1String(c.Kind))
                                         .toUtf8()))
            << run.Err.toStdString();
    }
}

} // namespace
