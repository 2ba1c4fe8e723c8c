// printpdf's refusals: a report it does not know is named with the reports it knows, a bad dive
// number is a usage error, and nothing is written either way; the settings window's sheets print
// from a snapshot file and refuse a malformed one.

#include "ToolRun.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class PrintPdfTool : public ::testing::Test {
protected:
    tooltest::TRun run(const QStringList& arguments) {
        return tooltest::Run(QStringLiteral(FL_TOOL_PRINTPDF), arguments, folder.path(),
                             QProcessEnvironment::systemEnvironment());
    }
    QString logbook() {
        const QString path = folder.filePath(QStringLiteral("logbook.flb"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("not read");
        return path;
    }
    QString snapshot(const QByteArray& json) {
        const QString path = folder.filePath(QStringLiteral("snapshot.json"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(json);
        return path;
    }
    QString pdf() const { return folder.filePath(QStringLiteral("out.pdf")); }
    QTemporaryDir folder;
};

TEST_F(PrintPdfTool, UnknownReportIsRefusedNamingTheKnownOnes) {
    const tooltest::TRun r = run({logbook(), "--report", "No such report", "--dump", pdf()});
    ASSERT_TRUE(r.Finished);
    EXPECT_EQ(r.Status, 1);
    EXPECT_TRUE(r.Err.contains("\"No such report\"")) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains("known reports:")) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(PrintPdfTool, MissingReportOrBadDiveIsAUsageError) {
    const QStringList lines[] = {
        {logbook(), pdf()},
        {logbook(), "--report", "Logbook", "--dive", "0", pdf()},
        {logbook(), "--report", "Logbook", "--dive", "x", pdf()},
        {logbook(), "--report", "Logbook"},
    };
    for (const QStringList& line : lines) {
        const tooltest::TRun r = run(line);
        ASSERT_TRUE(r.Finished);
        EXPECT_EQ(r.Status, 2) << line.join(' ').toStdString();
        EXPECT_TRUE(r.Err.contains("usage")) << r.Err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf()));
    }
}

TEST_F(PrintPdfTool, SheetsPrintFromASnapshot) {
    const QString file = snapshot(R"({"modelCode": 19, "deviceId": "0x3DEF7FFE",
        "settings": {"buzzer": {"available": false}},
        "attentions": {"useSelected": true}})");
    struct Case {
        const char* report;
        const char* heading;
    };
    const Case cases[] = {{"settings", "Dive Computer Settings - Orvisto Rul 3G"},
                          {"attentions", "Attentions - Orvisto Rul 3G"}};
    for (const Case& c : cases) {
        QFile::remove(pdf());
        const tooltest::TRun r = run({file, "--report", c.report, "--dump", pdf()});
        ASSERT_TRUE(r.Finished);
        EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.contains(c.heading)) << c.report;
        EXPECT_TRUE(QFile::exists(pdf()));
    }
}

TEST_F(PrintPdfTool, MalformedSnapshotIsRefused) {
    const QByteArray documents[] = {
        "not json",
        R"({"modelCode": "18"})",
        R"({"settings": {"batteryState": 2.5}})",
        R"({"attentions": {"rows": [{"checked": true}]}})",
        R"({"settings": {"alarmTime": "25:99"}})",
    };
    for (const QByteArray& json : documents) {
        const tooltest::TRun r = run({snapshot(json), "--report", "settings", pdf()});
        const tooltest::TRun a = run({snapshot(json), "--report", "attentions", pdf()});
        ASSERT_TRUE(r.Finished && a.Finished);
        EXPECT_TRUE(r.Status == 1 || a.Status == 1) << json.constData();
        EXPECT_TRUE(r.Err.contains("snapshot") || a.Err.contains("snapshot")) << json.constData();
    }
}

// The settings sheet of a simulated model-18 computer, read as the settings window reads it.
TEST_F(PrintPdfTool, SettingsSheetOfTheSimulator) {
    const tooltest::TRun r = run({"--dcsim", "18", "--report", "settings", "--dump", pdf()});
    ASSERT_TRUE(r.Finished);
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_TRUE(QFile::exists(pdf()));
    EXPECT_TRUE(r.Out.contains("Dive Computer Settings - Orvisto"))
        << r.Out.left(400).toStdString();
    EXPECT_TRUE(r.Out.contains("0123456728")) << "the simulator's serial number";
}

TEST_F(PrintPdfTool, SimulatorPrintsOnlyTheSettingsSheet) {
    struct Case {
        QStringList line;
        int status;
    } cases[] = {
        {{"--dcsim", "18", "--report", "attentions", pdf()}, 1},
        {{"--dcsim", "x", "--report", "settings", pdf()}, 2},
        {{"--dcsim", "18", "--report", "settings", "--dive", "1", pdf()}, 2},
        {{"--dcsim", "18", "--report", "settings", "--window", pdf()}, 2},
        {{"--dcsim", "18", "--report", "settings", snapshot("{}"), pdf()}, 2},
        {{"--dcsim", "99", "--report", "settings", pdf()}, 1},
    };
    for (const Case& c : cases) {
        const tooltest::TRun r = run(c.line);
        ASSERT_TRUE(r.Finished);
        EXPECT_EQ(r.Status, c.status) << c.line.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(pdf())) << c.line.join(' ').toStdString();
    }
}

TEST_F(PrintPdfTool, LogbookReportsPrintTheDemoLogbook) {
    const QString demo = QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLIni.cfg");
    struct Case {
        QStringList arguments;
        const char* item;
    };
    const Case cases[] = {{{"--report", "logbook"}, "\"ColumnText0\""},
                          {{"--report", "statistics"}, "\"QRLabelNitroxText\""},
                          {{"--report", "profile", "--dive", "2"}, "\"QRMultGraph\""},
                          {{"--report", "logpage", "--dive", "2"}, "\"QRMultGraph4\""},
                          // From the dive window itself, with its instrument panel.
                          {{"--report", "profile", "--dive", "2", "--window"}, "\"QRDisplay\""},
                          {{"--report", "logpage", "--dive", "2", "--window"}, "\"QRMultGraph4\""}};
    for (const Case& c : cases) {
        QFile::remove(pdf());
        const tooltest::TRun r =
            run(QStringList{demo} + c.arguments + QStringList{"--dump", pdf()});
        ASSERT_TRUE(r.Finished);
        EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.contains(c.item)) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(QFile::exists(pdf()));
    }
    QFile::remove(pdf());
    const tooltest::TRun missing = run({demo, "--report", "profile", "--dive", "999", pdf()});
    ASSERT_TRUE(missing.Finished);
    EXPECT_EQ(missing.Status, 1);
    EXPECT_TRUE(missing.Err.contains("no dive 999")) << missing.Err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf()));
    const tooltest::TRun list = run({demo, "--report", "statistics", "--window", pdf()});
    ASSERT_TRUE(list.Finished);
    EXPECT_EQ(list.Status, 1);
    EXPECT_TRUE(list.Err.contains("--window")) << list.Err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf()));
}

} // namespace
