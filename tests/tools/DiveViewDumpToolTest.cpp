// diveviewdump on a copy of the demo logbook: zoom and pan move the time window and the buttons,
// the readout names the display's models, panels and labels; wrong values are refused.

#include "ToolRun.h"
#include "core/base/DatabasePassword.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test works on its own copy of the demo logbook in a fresh temporary folder. Tests that
// rewrite a dive therefore touch neither the installed file nor each other.
class DiveViewDumpTool : public ::testing::Test {
protected:
    void SetUp() override {
        const QString demo = QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLIni.cfg");
        // QFile::copy does not overwrite. The folder is new, so the target never exists yet.
        ASSERT_TRUE(QFile::copy(demo, logbook()));
    }
    QString logbook() const { return folder.filePath("demo.flb"); }
    tooltest::TRun run(const QStringList& arguments) {
        return tooltest::Run(QString::fromUtf8(FL_TOOL_DIVEVIEWDUMP), arguments, folder.path(),
                             QProcessEnvironment::systemEnvironment());
    }
    // EXPECT is used here, not ASSERT, because gtest's ASSERT needs a void function. On a failed
    // run, output that does not parse gives an empty object, so the caller's checks fail too.
    QJsonObject json(const QStringList& arguments) {
        const tooltest::TRun r = run(arguments);
        EXPECT_TRUE(r.Finished) << r.Err.toStdString();
        EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
        return QJsonDocument::fromJson(r.Out).object();
    }
    QTemporaryDir folder;
};

TEST_F(DiveViewDumpTool, ZoomPanAndTheReadout) {
    // This is the baseline for dive 3 with no actions: the window runs from 0 to full_max, zoom
    // out is off, and there is no readout key without --cursor.
    const QJsonObject whole = json({logbook(), "3"});
    ASSERT_TRUE(whole["has_profile"].toBool());
    const QJsonObject time = whole["time_axis"].toObject();
    EXPECT_EQ(time["min"].toDouble(), 0);
    EXPECT_EQ(time["max"].toDouble(), time["full_max"].toDouble());
    EXPECT_FALSE(whole["buttons"].toObject()["zoom_out"].toBool());
    EXPECT_FALSE(whole.contains("readout"));

    // One zoom in, then one pan right, with the cursor at sample 40.
    const QJsonObject zoomed = json({logbook(), "3", "--do", "zoomin,panright", "--cursor", "40"});
    const QJsonObject zoom = zoomed["zoom"].toObject();
    EXPECT_EQ(zoom["level"].toInt(), 1);
    EXPECT_EQ(zoom["pan"].toInt(), 1);
    const QJsonObject window = zoomed["time_axis"].toObject();
    EXPECT_EQ(window["max"].toDouble(), time["full_max"].toDouble()) << "clamped to the end";
    // The width is compared with the unzoomed max, which the baseline showed equals full_max.
    EXPECT_LT(window["max"].toDouble() - window["min"].toDouble(), time["max"].toDouble());
    const QJsonObject buttons = zoomed["buttons"].toObject();
    EXPECT_TRUE(buttons["pan_left"].toBool());
    EXPECT_TRUE(buttons["zoom_out"].toBool());
    // With no partner given there is nothing to shift; PartnersAndTheirClear shows it on.
    EXPECT_FALSE(buttons["shift_panel"].toBool());
    const QJsonObject readout = zoomed["readout"].toObject();
    EXPECT_EQ(zoomed["cursor"].toInt(), 40);
    // These exact values come from dive 3 of the demo logbook at cursor 40.
    EXPECT_EQ(readout["display"].toObject()["Orvisto"].toObject()["DiveTime"].toInt(), 2);
    EXPECT_EQ(readout["panels"].toObject()["tissues"].toArray().size(), 8);
    EXPECT_TRUE(readout["labels"].toObject()["average_depth"].toString().endsWith(" m"));

    const QJsonObject reset = json({logbook(), "3", "--do", "zoomin,zoomin,reset"});
    EXPECT_EQ(reset["zoom"].toObject()["level"].toInt(), 0);
    // Reset after two zoom-ins brings back level 0 and a time axis equal, key by key, to the
    // unzoomed one.
    EXPECT_EQ(reset["time_axis"].toObject(), time);
}

// A dive without a profile whose water temperature was not measured: the window shows "--", and
// the dump says null, as it does for the other values not shown, not a temperature of 0. In
// Fahrenheit the display shows that unit even though nothing was shown before.
TEST_F(DiveViewDumpTool, ADiveWithoutProfileOrTemperature) {
    {
        // The block closes the connection before the tool opens the same file.
        platform::db::Connection connection;
        connection.open(logbook(), QString::fromLatin1(DefaultDatabasePassword));
        connection.executeScript(QStringLiteral(
            "UPDATE \"Dives\" SET \"Profile\" = NULL, \"MinWaterTemperature\" = NULL "
            "WHERE \"DiveNumber\" = 3"));
    }
    // The unit choices go in an ini under the folder given as XDG_CONFIG_HOME. The tool reads
    // these rather than the user's own settings.
    QDir(folder.path()).mkpath("config/Fathomlog");
    QFile ini(folder.filePath("config/Fathomlog/Fathomlog.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[SetUnits]\nrgLen_ItemIndex=1\nrgTemp_ItemIndex=1\n");
    ini.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
    const tooltest::TRun r =
        tooltest::Run(QString::fromUtf8(FL_TOOL_DIVEVIEWDUMP), {logbook(), "3", "--cursor", "0"},
                      folder.path(), environment);
    ASSERT_TRUE(r.Finished);
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    const QJsonObject dump = QJsonDocument::fromJson(r.Out).object();
    EXPECT_FALSE(dump["has_profile"].toBool());
    const QJsonObject orvisto =
        dump["readout"].toObject()["display"].toObject()["Orvisto"].toObject();
    // This is checked on its own: a missing key is not a null value, so a missing key fails here
    // and not as a wrong value.
    ASSERT_TRUE(orvisto.contains("Temperature"));
    EXPECT_TRUE(orvisto["Temperature"].isNull()) << orvisto["Temperature"].toDouble();
    EXPECT_EQ(orvisto["DepthUnit"].toInt(), 1);
    EXPECT_EQ(orvisto["InfoMode"].toInt(), 4) << "Fahrenheit";
}

TEST_F(DiveViewDumpTool, PartnersAndTheirClear) {
    // The partner is dive 4 of the same logbook. It is given twice, so the two partner entries
    // must still get different colours.
    const QString partner = logbook() + QStringLiteral(":4");
    const QJsonObject two = json({logbook(), "3", "--partner", partner + "," + partner});
    const QJsonArray partners = two["partners"].toArray();
    ASSERT_EQ(partners.size(), 2);
    EXPECT_EQ(partners[0].toObject()["colour"].toInt(), 32976);
    EXPECT_EQ(partners[1].toObject()["colour"].toInt(), 33016);
    EXPECT_TRUE(partners[0].toObject()["caption"].toString().endsWith(" #4"));
    EXPECT_TRUE(two["buttons"].toObject()["shift_panel"].toBool());
    EXPECT_TRUE(two["markers"].isArray());

    const QJsonObject shifted =
        json({logbook(), "3", "--partner", partner, "--do", "shiftright,shiftright,clearpartner"});
    EXPECT_TRUE(shifted["partners"].toArray().isEmpty());
    EXPECT_FALSE(shifted["buttons"].toObject()["shift_panel"].toBool());
    const QJsonObject restored =
        json({logbook(), "3", "--partner", partner, "--do", "shiftright,shiftright,restore"});
    EXPECT_EQ(restored["partners"].toArray()[0].toObject()["shift_x"].toDouble(), 0);
}

// A dive whose pre-dive block does not fit its computer is shown, and printed, as the dive window
// shows it after its error message; the message is about the dive asked for, so the status is 1.
TEST_F(DiveViewDumpTool, ADiveThatCannotBeDecodedEndsWithStatusOne) {
    {
        platform::db::Connection db;
        db.open(logbook(), QString::fromLatin1(DefaultDatabasePassword));
        // The block replaces dive 3's log with a single zero byte and closes the connection before
        // the tools run.
        db.executeScript(QStringLiteral("UPDATE Dives SET Log = x'00' WHERE DiveNumber = 3;"));
    }
    const QString pdf = folder.filePath("profile.pdf");
    // The same broken dive goes through diveviewdump and through printpdf's profile report. Both
    // must print the dive window's error and end with status 1.
    const tooltest::TRun runs[] = {
        run({logbook(), "3"}),
        tooltest::Run(QString::fromUtf8(FL_TOOL_PRINTPDF),
                      {logbook(), "--report", "profile", "--dive", "3", pdf}, folder.path(),
                      QProcessEnvironment::systemEnvironment()),
    };
    for (const tooltest::TRun& r : runs) {
        ASSERT_TRUE(r.Finished);
        EXPECT_EQ(r.Status, 1) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains("This dive has incorrect pre-dive data block."))
            << r.Err.toStdString();
    }
    // Dive 2 is untouched and still succeeds, so the failure stays with the broken dive.
    EXPECT_EQ(run({logbook(), "2"}).Status, 0);
}

TEST_F(DiveViewDumpTool, RefusesWrongValues) {
    // These are usage errors, status 2: a dive number that is no number, an unknown action, a size
    // of 10 and a cursor that is no number.
    for (const QStringList& arguments :
         {QStringList{logbook(), "x"}, QStringList{logbook(), "3", "--do", "spin"},
          QStringList{logbook(), "3", "--size", "10"},
          QStringList{logbook(), "3", "--cursor", "a"}}) {
        const tooltest::TRun r = run(arguments);
        ASSERT_TRUE(r.Finished);
        EXPECT_EQ(r.Status, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(r.Err.contains("usage")) << r.Err.toStdString();
    }
    // A dive that is not in the logbook is not a usage error. It ends with status 1 and prints
    // nothing on standard output.
    const tooltest::TRun missing = run({logbook(), "999"});
    ASSERT_TRUE(missing.Finished);
    EXPECT_EQ(missing.Status, 1);
    EXPECT_TRUE(missing.Out.isEmpty());
}

} // namespace
