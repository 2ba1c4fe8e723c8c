// logstats on the demo logbook: every page and grid is there, the "All" row comes first and the
// depth bands share the dives out among them; a logbook that does not open fails with status 1.

#include "ToolRun.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    ASSERT_EQ(depth.size(), 14);
    const QJsonObject all = depth[0].toObject();
    EXPECT_EQ(all.value("Depth Range").toString(), "All");
    EXPECT_GT(all.value("Dive Count").toInt(), 0);
    EXPECT_TRUE(all.value("Sum of Depths").toString().endsWith(" m"));
    EXPECT_TRUE(all.value("Dive Time").toString().contains(':'));
    int banded = 0;
    for (int i = 1; i < depth.size(); ++i)
        banded += depth[i].toObject().value("Dive Count").toInt();
    EXPECT_EQ(banded, all.value("Dive Count").toInt());
    EXPECT_EQ(depth[13].toObject().value("Depth Range").toString(), ">120 m");
    EXPECT_EQ(json.value("Locations").toObject().keys(),
              QStringList({"Bottom", "Location", "Platform", "Site", "Water"}));
    EXPECT_EQ(json.value("Conditions").toObject().keys(),
              QStringList({"Surface", "Underwater", "Weather"}));
    for (const char* page : {"Buddies", "Gear", "Activities", "Type", "Fish"})
        EXPECT_TRUE(json.value(page).isObject()) << page;
    EXPECT_TRUE(json.value("Gas/Tank").toObject().value("Nitrox Dives").isDouble());
}

TEST(LogStatsTool, ALogbookThatDoesNotOpenFails) {
    QTemporaryDir folder;
    const tooltest::TRun run =
        tooltest::Run(QString::fromUtf8(FL_TOOL_LOGSTATS), {folder.filePath("missing.flb")},
                      folder.path(), QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Out.isEmpty());
}

} // namespace
