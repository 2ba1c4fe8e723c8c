// printpdf's refusals: a report it does not know is named with the reports it knows, a bad dive
// number is a usage error, and nothing is written either way; the settings window's sheets print
// from a snapshot file and refuse a malformed one; every report stays on its paper with no text
// over another.

#include "ToolRun.h"
#include "core/base/DatabasePassword.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "support/CutValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>

namespace {

// Each test gets a fresh temporary folder that serves as printpdf's working directory and holds
// every file the helpers write. Files left by one test therefore never reach another. The helpers
// reuse fixed file names, so a second call replaces what the first wrote.
class PrintPdfTool : public ::testing::Test {
protected:
    // Starts the printpdf tool with these arguments in the test's folder and the unchanged system
    // environment. The tests read the returned run's Finished, Status, Err and Out. With --dump,
    // Out is parsed later as a JSON array of the items printed.
    tooltest::TRun run(const QStringList& arguments) {
        return tooltest::Run(QStringLiteral(FL_TOOL_PRINTPDF), arguments, folder.path(),
                             QProcessEnvironment::systemEnvironment());
    }
    // Writes logbook.flb with bytes that are no logbook. Every test that passes it expects a
    // refusal with status 1 or 2, so the file only has to exist at the path given.
    QString logbook() {
        const QString path = folder.filePath(QStringLiteral("logbook.flb"));
        QFile f(path);
        // The result of open is not checked, so a failure here only shows later as a missing or
        // empty file.
        f.open(QIODevice::WriteOnly);
        f.write("not read");
        return path;
    }
    // Every call writes the same snapshot.json, so a later call replaces the content of an earlier
    // one. The path is taken when the argument list is built, so the content a run sees is the one
    // written last before that run.
    QString snapshot(const QByteArray& json) {
        const QString path = folder.filePath(QStringLiteral("snapshot.json"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(json);
        return path;
    }
    // The one output path the single-run tests share. Tests that loop remove it before each run,
    // so a QFile::exists check sees only the file that run wrote.
    QString pdf() const { return folder.filePath(QStringLiteral("out.pdf")); }
    // A QTemporaryDir removes itself and everything in it when the fixture is destroyed, which
    // also discards the config folder some tests create under it.
    QTemporaryDir folder;
};

TEST_F(PrintPdfTool, UnknownReportIsRefusedNamingTheKnownOnes) {
    // --dump is given on purpose. Out must still stay empty, so a report the tool refuses neither
    // writes a PDF nor prints a dump.
    const tooltest::TRun r = run({logbook(), "--report", "No such report", "--dump", pdf()});
    ASSERT_TRUE(r.Finished);
    EXPECT_EQ(r.Status, 1);
    // The report name must appear between double quotes, so the check also proves the name is
    // echoed whole, blanks included.
    EXPECT_TRUE(r.Err.contains("\"No such report\"")) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains("known reports:")) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(PrintPdfTool, MissingReportOrBadDiveIsAUsageError) {
    // The four lines are: no --report, dive 0, a dive that is no number, and no output path. Each
    // must exit with status 2 and name the usage.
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
        // pdf() is never removed inside this loop. One run that wrongly wrote the file would
        // therefore also fail every later line's check, not just its own.
        EXPECT_FALSE(QFile::exists(pdf()));
    }
}

TEST_F(PrintPdfTool, SheetsPrintFromASnapshot) {
    // A model-19 snapshot holding one settings field and the attentions flag. Both sheets must
    // print from it, each with a heading that joins the sheet's title with the model's name.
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
        // The file is removed first, so the exists check below proves this report wrote it and not
        // the one before.
        QFile::remove(pdf());
        const tooltest::TRun r = run({file, "--report", c.report, "--dump", pdf()});
        ASSERT_TRUE(r.Finished);
        EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.contains(c.heading)) << c.report;
        EXPECT_TRUE(QFile::exists(pdf()));
    }
}

// The attentions sheet prints the rows it is given, in their own words; without rows, the rows
// the warnings page shows for the snapshot's model.
TEST_F(PrintPdfTool, AttentionsSheetRowsOfTheSnapshotOrItsModel) {
    // printed lists texts that must each appear as a whole JSON string in the dump, and absent
    // lists texts that must not. The first case is model 17 with useSelected. The second is model
    // 18 with no attentions part, so its warnings-page rows are used. The third gives its own
    // rows, which replace the model's.
    struct Case {
        QByteArray json;
        QStringList printed, absent;
    } cases[] = {
        {R"({"modelCode": 17, "attentions": {"useSelected": true}})",
         {"Tank pressure", "L0 no-stop time = 2 minutes", "No-stop time = 2 minutes",
          "Maximum dive time is reached"},
         {"Depth for tank switch has been reached"}},
        {R"({"modelCode": 18})",
         {"Depth for tank switch has been reached", "No-stop time = 2 minutes"},
         {"L0 no-stop time = 2 minutes", "Tank pressure"}},
        {R"({"modelCode": 17, "attentions": {"rows": [{"text": "Only this row", "checked": true}]}})",
         {"Only this row"},
         {"Tank pressure"}},
    };
    for (const Case& c : cases) {
        QFile::remove(pdf());
        const tooltest::TRun r = run({snapshot(c.json), "--report", "attentions", "--dump", pdf()});
        ASSERT_TRUE(r.Finished);
        EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
        // Wrapping the text in double quotes matches only a dump text equal to it. For example,
        // "Tank pressure" would not match inside a longer text that merely begins with those
        // words.
        for (const QString& text : c.printed)
            EXPECT_TRUE(r.Out.contains(('"' + text + '"').toUtf8()))
                << c.json.constData() << ": " << text.toStdString();
        for (const QString& text : c.absent)
            EXPECT_FALSE(r.Out.contains(('"' + text + '"').toUtf8()))
                << c.json.constData() << ": " << text.toStdString();
    }
}

TEST_F(PrintPdfTool, MalformedSnapshotIsRefused) {
    // Each document spoils exactly one thing: the JSON itself, the type of modelCode, batteryState
    // as a fraction, a row without text, fifteen rows, or an alarm time that is no time of day.
    const QByteArray documents[] = {
        "not json",
        R"({"modelCode": "18"})",
        R"({"settings": {"batteryState": 2.5}})",
        R"({"attentions": {"rows": [{"checked": true}]}})", // a row without its words
        "{\"attentions\": {\"rows\": [" + QByteArray("{\"text\": \"x\"},").repeated(14) +
            "{\"text\": \"x\"}]}}", // more rows than the page has
        R"({"settings": {"alarmTime": "25:99"}})",
    };
    for (const QByteArray& json : documents) {
        // No --dump is passed here. Both sheets are run on the same document; the second snapshot
        // call rewrites identical bytes.
        const tooltest::TRun r = run({snapshot(json), "--report", "settings", pdf()});
        const tooltest::TRun a = run({snapshot(json), "--report", "attentions", pdf()});
        ASSERT_TRUE(r.Finished && a.Finished);
        // Either sheet may be the one that refuses, since a spoiled part may be read by only one
        // of the two. The check only needs one refusal with status 1 and one error that names the
        // snapshot.
        EXPECT_TRUE(r.Status == 1 || a.Status == 1) << json.constData();
        EXPECT_TRUE(r.Err.contains("snapshot") || a.Err.contains("snapshot")) << json.constData();
    }
}

// A sheet needs the model it belongs to, and the settings sheet the settings themselves: a snapshot
// without them is refused naming what it lacks, and no sheet of blanks is written.
TEST_F(PrintPdfTool, IncompleteSnapshotIsRefusedNamingWhatIsMissing) {
    // named is the text the error must contain. A missing settings part must be named with its
    // quotes. An unknown model 99 and a missing modelCode must both name modelCode.
    const struct {
        const char* json;
        const char* report;
        const char* named;
    } cases[] = {
        {R"({"modelCode": 18, "deviceId": "0x3C6F7FFE"})", "settings", "\"settings\""},
        {R"({"modelCode": 99, "settings": {}})", "settings", "modelCode"},
        {R"({"settings": {}})", "settings", "modelCode"},
        {R"({"modelCode": 99, "attentions": {"useSelected": true}})", "attentions", "modelCode"},
    };
    for (const auto& c : cases) {
        QFile::remove(pdf());
        const tooltest::TRun r = run({snapshot(c.json), "--report", c.report, "--dump", pdf()});
        ASSERT_TRUE(r.Finished) << c.json;
        EXPECT_EQ(r.Status, 1) << c.json;
        // The error must start its complaint with "snapshot:" and name the missing part. The
        // exists check below shows that no blank sheet was written before the refusal.
        EXPECT_TRUE(r.Err.contains("snapshot:") && r.Err.contains(c.named))
            << c.json << ": " << r.Err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf())) << c.json;
    }
}

// The settings sheet of a simulated model-18 computer, read as the settings window reads it.
TEST_F(PrintPdfTool, SettingsSheetOfTheSimulator) {
    // --dcsim 18 takes the settings from a simulated model-18 computer instead of a snapshot or
    // logbook file.
    const tooltest::TRun r = run({"--dcsim", "18", "--report", "settings", "--dump", pdf()});
    ASSERT_TRUE(r.Finished);
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_TRUE(QFile::exists(pdf()));
    EXPECT_TRUE(r.Out.contains("Dive Computer Settings - Orvisto"))
        << r.Out.left(400).toStdString();
    // The serial number is compared as text anywhere in the dump, so it counts wherever on the
    // sheet it is printed.
    EXPECT_TRUE(r.Out.contains("0180456731")) << "the simulated model 18's serial number";
}

// The simulator printpdf reads runs in a rendezvous folder of its own: another computer in range
// (a dcsim of another model) and a second printpdf at the same time are never read in its place.
TEST_F(PrintPdfTool, TheSimulatorReadIsItsOwnBesideOtherComputers) {
    // The private folder goes to every process through FATHOMLOG_IRDA_DIR, so the model-24 dcsim
    // and both printpdf runs share one folder and none of them meets the rest of the machine.
    QTemporaryDir irda;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FATHOMLOG_IRDA_DIR"), irda.path());
    QProcess other;
    other.setProcessEnvironment(env);
    // The model-24 simulator is started first and left running. It stands as the other computer in
    // range that neither printpdf run may read.
    other.start(QStringLiteral(FL_TOOL_DCSIM), {"--model", "24"});
    // Its first line tells it is published.
    ASSERT_TRUE(other.waitForReadyRead(30000)) << other.readAllStandardError().toStdString();
    const struct {
        const char* model;
        const char* title;
        const char* serial;
    } cases[] = {{"17", "Dive Computer Settings - Zenthra Mek", "0170456730"},
                 {"18", "Dive Computer Settings - Orvisto", "0180456731"}};
    // QProcess can be neither copied nor moved, so each run is held by pointer. Both runs start
    // before either is waited for, so they overlap in time.
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const auto& c : cases) {
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->setProcessEnvironment(env);
        runs.back()->setWorkingDirectory(folder.path());
        // Each run writes its own file, 17.pdf or 18.pdf, so the two simultaneous runs never write
        // the same path.
        runs.back()->start(QStringLiteral(FL_TOOL_PRINTPDF),
                           {"--dcsim", c.model, "--report", "settings", "--dump",
                            folder.filePath(QStringLiteral("%1.pdf").arg(c.model))});
    }
    // The runs are waited for in order, up to 120 s each. Their output stays buffered in QProcess
    // until it is read after the process finishes.
    for (std::size_t i = 0; i < runs.size(); ++i) {
        QProcess& p = *runs[i];
        SCOPED_TRACE(cases[i].model);
        ASSERT_TRUE(p.waitForFinished(120000));
        const QByteArray out = p.readAllStandardOutput(), err = p.readAllStandardError();
        EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
        // The offscreen platform's warning about size hints is no message for the user.
        EXPECT_FALSE(err.contains("propagateSizeHints")) << err.toStdString();
        EXPECT_TRUE(out.contains(cases[i].title)) << out.left(400).toStdString();
        EXPECT_TRUE(out.contains(cases[i].serial)) << out.left(400).toStdString();
        // "Kesto Rul" is the name this check treats as the model-24 computer's. Seeing it in
        // either dump means that run read the other computer.
        EXPECT_FALSE(out.contains("Kesto Rul")) << "the other computer was read";
    }
    // Reached only when no ASSERT above returned early; the simulator is then asked to stop and
    // given 30 s to exit.
    other.terminate();
    EXPECT_TRUE(other.waitForFinished(30000));
}

// A PDF cut short by a file-size limit is a failed write: named, with status 1, not a success.
TEST_F(PrintPdfTool, AWriteCutShortByAFileSizeLimitIsAnError) {
    // The tool runs under sh so that ulimit -f 2 caps the size of any file it writes before exec
    // replaces the shell. In that script $0 is the printpdf path and $@ the rest of the list.
    const tooltest::TRun r =
        tooltest::Run(QStringLiteral("sh"),
                      {"-c", "ulimit -f 2; exec \"$0\" \"$@\"", QStringLiteral(FL_TOOL_PRINTPDF),
                       "--dcsim", "18", "--report", "settings", pdf()},
                      folder.path());
    // Finished must be true, so the run has to end by exiting and not by the signal the size limit
    // raises.
    ASSERT_TRUE(r.Finished) << "ended by a signal";
    EXPECT_EQ(r.Status, 1);
    // The message must name the output path exactly as given, converted with toLocal8Bit so it
    // matches what the tool prints for a local path.
    EXPECT_TRUE(r.Err.contains(("printpdf: " + pdf() + " cannot be written").toLocal8Bit()))
        << r.Err.toStdString();
}

TEST_F(PrintPdfTool, SimulatorPrintsOnlyTheSettingsSheet) {
    // The expected statuses are: attentions from the simulator is refused with 1, and an unknown
    // simulated model 99 also gets 1. A model that is no number, --dive, --window, or an extra
    // snapshot file beside --dcsim are each usage errors with 2.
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
    // The demo logbook is the FLIni.cfg found in the folder FL_BIN_DIR names. Each case passes
    // only if its dump contains the quoted item name given beside it.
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
        // The logbook comes first, then the report arguments, then --dump and the output path
        // last.
        const tooltest::TRun r =
            run(QStringList{demo} + c.arguments + QStringList{"--dump", pdf()});
        ASSERT_TRUE(r.Finished);
        EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.contains(c.item)) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(QFile::exists(pdf()));
    }
    QFile::remove(pdf());
    // The demo has no dive 999, so the run must fail with status 1 and name the dive number.
    const tooltest::TRun missing = run({demo, "--report", "profile", "--dive", "999", pdf()});
    ASSERT_TRUE(missing.Finished);
    EXPECT_EQ(missing.Status, 1);
    EXPECT_TRUE(missing.Err.contains("no dive 999")) << missing.Err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf()));
    // --window belongs only to reports of one dive, so statistics with --window must be refused
    // and the error must name the option.
    const tooltest::TRun list = run({demo, "--report", "statistics", "--window", pdf()});
    ASSERT_TRUE(list.Finished);
    EXPECT_EQ(list.Status, 1);
    EXPECT_TRUE(list.Err.contains("--window")) << list.Err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf()));
}

// Standard output piped on is a pipe, as a FIFO is: refused as no regular file, not as a file
// that is missing.
TEST_F(PrintPdfTool, PipedStandardOutputIsRefusedAsAPipe) {
    const QString demo = QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLIni.cfg");
    // The tool's standard output in this run is what tooltest::Run captures. /dev/stdout therefore
    // leads to that stream, and the error must say it is not a regular file.
    const tooltest::TRun r = run({demo, "--report", "logbook", "/dev/stdout"});
    ASSERT_TRUE(r.Finished);
    EXPECT_EQ(r.Status, 1);
    EXPECT_TRUE(r.Err.contains("/dev/stdout cannot be written: not a regular file"))
        << r.Err.toStdString();
}

// Without --window the stand-in's data row reads as the dive window's own: the captions, the
// average depth, the CNS and the level; and its buzzer box says what the window's does.
TEST_F(PrintPdfTool, StandInDataRowReadsAsTheDiveWindow) {
    const QString demo = QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLIni.cfg");
    // Dives 2 and 8 are each printed twice, with and without --window, and the texts of both runs
    // are compared item by item.
    for (const char* dive : {"2", "8"}) {
        SCOPED_TRACE(dive);
        // Collects the texts of five data-row labels by item name. Every non-empty text whose item
        // name contains Buzzer, Alarm or Warning goes into one "buzzer box" entry.
        const auto texts = [&](const QStringList& extra) {
            const tooltest::TRun r = run(QStringList{demo, "--report", "profile", "--dive", dive} +
                                         extra + QStringList{"--dump", pdf()});
            EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
            std::map<QString, QString> out;
            QStringList buzzer;
            for (const QJsonValue& v : QJsonDocument::fromJson(r.Out).array()) {
                const QJsonObject o = v.toObject();
                const QString item = o["item"].toString();
                for (const char* name : {"QRLabelInterval", "QRLabelAvDepth", "QRLabelCNS",
                                         "QRLabelDesat", "QRLabelSL"})
                    if (item == QLatin1String(name))
                        out[item] = o["text"].toString();
                if (QRegularExpression(QStringLiteral("Buzzer|Alarm|Warning"))
                        .match(item)
                        .hasMatch() &&
                    !o["text"].toString().isEmpty())
                    buzzer << o["text"].toString();
            }
            // The buzzer texts are sorted before joining, so the box compares equal however the
            // two runs order their items in the dump.
            buzzer.sort();
            out[QStringLiteral("buzzer box")] = buzzer.join(QLatin1Char(' '));
            return out;
        };
        const std::map<QString, QString> window = texts({"--window"});
        const std::map<QString, QString> standIn = texts({});
        // The --window run must have buzzer texts at all; otherwise two empty boxes would compare
        // equal and prove nothing.
        ASSERT_FALSE(window.at(QStringLiteral("buzzer box")).isEmpty());
        // Only keys the --window run produced are checked. Each must exist in the other run with
        // the same text, and keys found only in the other run are not compared.
        for (const auto& [item, text] : window) {
            SCOPED_TRACE(item.toStdString());
            ASSERT_TRUE(standIn.count(item));
            EXPECT_EQ(standIn.at(item).toStdString(), text.toStdString());
        }
    }
}

// What a profile report's dump shows wrong: a later page that does not say which dive it
// continues, a condition wrapped inside its text beside the icon, picture captions and remarks
// below 6 points; one per line.
QStringList ProfileFaults(const QByteArray& dump) {
    // pages gathers every page any item is on. continued gathers pages whose ContinuationDive text
    // contains "2", which fits only the dive-2 profiles the caller passes.
    QStringList faults;
    QSet<int> pages, continued;
    QStringList whole, conditions;
    for (const QJsonValue& v : QJsonDocument::fromJson(dump).array()) {
        const QJsonObject o = v.toObject();
        const QString item = o["item"].toString();
        pages << o["page"].toInt();
        if (item == "ContinuationDive" && o["text"].toString().contains("2"))
            continued << o["page"].toInt();
        // WholeConditionMemo gives the conditions unwrapped. Each line of ConditionMemo must
        // either be one of those lines or end in an ellipsis, so a condition split over two lines
        // is reported.
        if (item == "WholeConditionMemo")
            whole << o["text"].toString().split('\n');
        if (item == "ConditionMemo")
            conditions << o["text"].toString().split('\n');
        // Picture captions and remarks are reported when their font size is below 6 points. An
        // item with no font reads as size 0 and is also reported.
        if ((item.startsWith("PictureCaption") || item == "RemarksText") &&
            o["font"].toObject()["size"].toDouble() < 6)
            faults << QStringLiteral("%1 in %2 points")
                          .arg(item)
                          .arg(o["font"].toObject()["size"].toDouble());
    }
    // Page 1 is never checked, and every page after it must carry a continuation line naming the
    // dive.
    for (const int page : pages)
        if (page > 1 && !continued.contains(page))
            faults << QStringLiteral("page %1 does not name the dive").arg(page);
    for (const QString& line : conditions)
        if (!line.endsWith(QChar(0x2026)) && !whole.contains(line) && !whole.isEmpty())
            faults << QStringLiteral("condition wrapped: %1").arg(line);
    return faults;
}

// What a dump shows wrong: items off the sheet (A4 portrait unless given), texts over each
// other and values cut by an ellipsis, one per line.
QStringList SheetFaults(const QByteArray& dump, double width = 210, double length = 297) {
    // One dumped item with its box in millimetres: width and length are compared with right and
    // bottom, and the defaults are A4's 210 by 297.
    struct Item {
        QString name, kind, text;
        int page;
        double left, top, right, bottom;
    };
    std::vector<Item> items;
    for (const QJsonValue& v : QJsonDocument::fromJson(dump).array()) {
        const QJsonObject o = v.toObject();
        items.push_back({o["item"].toString(), o["kind"].toString(), o["text"].toString(),
                         o["page"].toInt(), o["left"].toDouble(), o["top"].toDouble(),
                         o["right"].toDouble(), o["bottom"].toDouble()});
    }
    QStringList faults;
    // An empty or unparsable dump yields no items. It is still reported, so it can never pass for
    // a clean sheet.
    if (items.empty())
        faults << "no items";
    // Names an item with its first 60 characters of text and its box, so a failure message points
    // at the item in question.
    const auto describe = [](const Item& i) {
        return QStringLiteral("%1 \"%2\" [%3, %4, %5, %6]")
            .arg(i.name, i.text.left(60))
            .arg(i.left)
            .arg(i.top)
            .arg(i.right)
            .arg(i.bottom);
    };
    // A tolerance of 0.01 mm. Boxes that only touch, or overlap by less than that, count as apart,
    // and an edge lying exactly on the paper's border counts as on the paper.
    const double hair = 0.01;
    for (std::size_t a = 0; a < items.size(); ++a) {
        const Item& i = items[a];
        // The paper check runs before the empty-text skip, so even an item with no text must stay
        // on the sheet.
        if (i.left < -hair || i.top < -hair || i.right > width + hair || i.bottom > length + hair)
            faults << "off the paper: " + describe(i);
        if (i.text.trimmed().isEmpty())
            continue;
        // Memo texts are exempt from the cut check; every other non-empty text is tested with
        // IsCutValue.
        if (i.kind != QLatin1String("memo") && test_support::IsCutValue(i.text))
            faults << "value cut: " + describe(i);
        // Each pair is compared once, from a to every later b, and only if both have text and
        // share a page.
        for (std::size_t b = a + 1; b < items.size(); ++b) {
            const Item& j = items[b];
            if (j.text.trimmed().isEmpty() || j.page != i.page)
                continue;
            // Two boxes overlap when the overlap is over 0.01 on both axes. For example,
            // left/right 10–50 against 40–80 gives min(50,80) − max(10,40) = 10, so if their tops
            // and bottoms also cross, it is a fault.
            if (std::min(i.right, j.right) - std::max(i.left, j.left) > hair &&
                std::min(i.bottom, j.bottom) - std::max(i.top, j.top) > hair)
                faults << describe(i) + " over " + describe(j);
        }
    }
    return faults;
}

// Every report of the demo logbook, each dive as the dive window shows it, and the attentions
// sheet: on an A4 sheet (no printer setup stored), nothing off the paper, no text over another.
TEST_F(PrintPdfTool, EveryReportStaysOnThePaperWithItsTextsApart) {
    const QString demo = QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLIni.cfg");
    // That makes five runs, and the dive loop below adds 8 dives × 2 reports with --window, for 21
    // runs in all.
    std::vector<QStringList> lines = {{demo, "--report", "logbook"},
                                      {demo, "--report", "statistics"},
                                      {demo, "--report", "profile", "--dive", "2"},
                                      {demo, "--report", "logpage", "--dive", "2"},
                                      {snapshot(R"({"modelCode": 17,
                                          "attentions": {"useSelected": true}})"),
                                       "--report", "attentions"}};
    for (int dive = 1; dive <= 8; ++dive)
        for (const char* report : {"profile", "logpage"})
            lines.push_back(
                {demo, "--report", report, "--dive", QString::number(dive), "--window"});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // XDG_CONFIG_HOME points to a folder under the test's folder that is never created here, so no
    // stored printer setup is found and the sheet stays A4 portrait, the SheetFaults default.
    environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
    for (const QStringList& line : lines) {
        const tooltest::TRun r =
            tooltest::Run(QStringLiteral(FL_TOOL_PRINTPDF), line + QStringList{"--dump", pdf()},
                          folder.path(), environment);
        ASSERT_TRUE(r.Finished);
        EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
        const QStringList faults = SheetFaults(r.Out);
        // mid(1) drops the logbook or snapshot path, so the message names just the report and its
        // options.
        EXPECT_TRUE(faults.isEmpty()) << line.mid(1).join(' ').toStdString() << ":\n"
                                      << faults.join('\n').toStdString();
    }
}

// Every report of a logbook whose every text holds its longest value (names of fifty wide
// letters, remarks of forty lines with a word longer than any line), on A4 and Letter, upright
// and across: nothing off the paper, no text over another.
TEST_F(PrintPdfTool, LongestTextsStayOnEveryPaperApart) {
    const QString demo = QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLIni.cfg");
    // The wide logbook's file name is 46 W's. mkwidebook derives it from the demo, and the run
    // must succeed before any report is printed.
    const QString wide = folder.filePath(QString(46, QLatin1Char('W')) + ".flb");
    const tooltest::TRun made =
        tooltest::Run(QStringLiteral(FL_TOOL_MKWIDEBOOK), {demo, wide}, folder.path(),
                      QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(made.Finished && made.Status == 0) << made.Err.toStdString();
    struct Paper {
        const char* name;
        int code; // the printer's paper code
        double width, length;
    };
    // The paper code is what PaperSize is set to in the stored [Print] section. Width and length
    // are in millimetres for the upright sheet.
    const Paper papers[] = {{"A4", 9, 210, 297}, {"Letter", 1, 215.9, 279.4}};
    const QStringList reports[] = {{"--report", "logbook"},
                                   {"--report", "statistics"},
                                   {"--report", "profile", "--dive", "2"},
                                   {"--report", "logpage", "--dive", "2"},
                                   {"--report", "profile", "--dive", "2", "--window"},
                                   {"--report", "logpage", "--dive", "2", "--window"}};
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
    // The settings file the tool reads under XDG_CONFIG_HOME. Its folder is created once, and the
    // file itself is rewritten for each paper and orientation.
    const QString settings = folder.filePath("config/Fathomlog/Fathomlog.ini");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
    for (const Paper& paper : papers) {
        for (const bool across : {false, true}) {
            QFile ini(settings);
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Orientation 1 prints across and 0 upright. The file is written and closed before any
            // run of this batch starts, and is rewritten only after all six runs have been waited
            // for.
            ini.write(QStringLiteral("[Print]\nPaperSize=%1\nOrientation=%2\n")
                          .arg(paper.code)
                          .arg(across ? 1 : 0)
                          .toUtf8());
            ini.close();
            // The reports of one paper run side by side, each writing its own file.
            std::vector<std::unique_ptr<QProcess>> runs;
            for (std::size_t i = 0; i < std::size(reports); ++i) {
                auto p = std::make_unique<QProcess>();
                p->setWorkingDirectory(folder.path());
                p->setProcessEnvironment(environment);
                // All six reports of one paper run at once, each writing its own numbered PDF, so
                // a run's output file never collides with another's.
                p->start(
                    QStringLiteral(FL_TOOL_PRINTPDF),
                    QStringList{wide} + reports[i] +
                        QStringList{"--dump", folder.filePath(QStringLiteral("%1.pdf").arg(i))});
                runs.push_back(std::move(p));
            }
            for (std::size_t i = 0; i < runs.size(); ++i) {
                QProcess& p = *runs[i];
                const QString what =
                    QStringLiteral("%1 %2 %3")
                        .arg(paper.name, across ? "landscape" : "portrait", reports[i].join(' '));
                // A run counts as finished only when it exited normally, so a crash is never read
                // as an exit code.
                const bool finished =
                    p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit;
                ASSERT_TRUE(finished) << what.toStdString();
                const QByteArray out = p.readAllStandardOutput();
                EXPECT_EQ(p.exitCode(), 0)
                    << what.toStdString() << p.readAllStandardError().toStdString();
                // Across swaps the sheet's sides. For example, A4 landscape is checked as 297 wide
                // by 210 long.
                const QStringList faults = SheetFaults(out, across ? paper.length : paper.width,
                                                       across ? paper.width : paper.length);
                EXPECT_TRUE(faults.isEmpty()) << what.toStdString() << ":\n"
                                              << faults.join('\n').toStdString();
                // The dump must hold ten W's in a row somewhere, so the long values reach the
                // sheet and are not dropped.
                EXPECT_TRUE(out.contains("WWWWWWWWWW")) << what.toStdString();
                // QStringList::contains compares whole elements. Only the two profile runs are
                // checked with ProfileFaults, and the log pages are not.
                if (reports[i].contains("profile")) {
                    const QStringList wrong = ProfileFaults(out);
                    EXPECT_TRUE(wrong.isEmpty()) << what.toStdString() << ":\n"
                                                 << wrong.join('\n').toStdString();
                }
            }
        }
    }
}

// The demo logbook's list as a first start shows it, on A4 and Letter, upright and across, at
// the smallest, the usual and the largest font: the columns printed are the start of the shown
// ones (at the usual font on A4 upright at least up to the depth), every page names the rest in
// one line, and nothing is cut, off the paper or over another text.
TEST_F(PrintPdfTool, ListNamesTheColumnsItLeavesOutOnEveryPaper) {
    const QString demo = QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLIni.cfg");
    struct Paper {
        const char* name;
        int code; // the printer's paper code
        double width, length;
    };
    const Paper papers[] = {{"A4", 9, 210, 297}, {"Letter", 1, 215.9, 279.4}};
    const QString lead = QStringLiteral("No room on the page for the columns: ");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
    const QString settings = folder.filePath("config/Fathomlog/Fathomlog.ini");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
    // Filled from the first case, A4 upright at font 5. Every later case must print and name the
    // same columns in the same order.
    QStringList shown; // every column the list shows, the same in every case
    for (const Paper& paper : papers)
        for (const bool across : {false, true})
            for (const int fontSize : {5, 10, 20}) {
                const std::string what = QStringLiteral("%1 %2, font %3")
                                             .arg(paper.name, across ? "landscape" : "portrait")
                                             .arg(fontSize)
                                             .toStdString();
                QFile ini(settings);
                ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
                ini.write(QStringLiteral("[Print]\nPaperSize=%1\nOrientation=%2\n"
                                         "UpDown2_Position=%3\n")
                              .arg(paper.code)
                              .arg(across ? 1 : 0)
                              .arg(fontSize)
                              .toUtf8());
                ini.close();
                const tooltest::TRun r = tooltest::Run(
                    QStringLiteral(FL_TOOL_PRINTPDF),
                    {demo, "--report", "logbook", "--dump", pdf()}, folder.path(), environment);
                ASSERT_TRUE(r.Finished) << what;
                ASSERT_EQ(r.Status, 0) << what << r.Err.toStdString();
                const QStringList faults = SheetFaults(r.Out, across ? paper.length : paper.width,
                                                       across ? paper.width : paper.length);
                EXPECT_TRUE(faults.isEmpty()) << what << ":\n" << faults.join('\n').toStdString();

                QStringList printed, leftOut;
                QSet<int> pages, named;
                for (const QJsonValue& v : QJsonDocument::fromJson(r.Out).array()) {
                    const QJsonObject o = v.toObject();
                    const QString item = o["item"].toString();
                    const int page = o["page"].toInt();
                    pages << page;
                    // Only page 1's column titles count as printed. Items whose names contain
                    // "Frame" are left out, since they are not titles.
                    if (page == 1 && item.startsWith("ColumnTitle") && !item.contains("Frame"))
                        printed << o["text"].toString();
                    if (item == "QRLabelLeftOut2") {
                        // The wrapped lines joined by line breaks, each title's blanks unbroken.
                        const QString text =
                            o["text"].toString().replace(QChar(0xA0), ' ').replace('\n', ' ');
                        EXPECT_TRUE(text.startsWith(lead)) << what << ": " << text.toStdString();
                        // The first label found gives the left-out list. Later pages' labels are
                        // only checked for the lead and for not repeating a page.
                        if (named.isEmpty())
                            leftOut = text.mid(lead.size()).split(", ");
                        EXPECT_FALSE(named.contains(page)) << what << ": twice on page " << page;
                        named << page;
                    }
                }
                ASSERT_FALSE(printed.isEmpty()) << what;
                if (!leftOut.isEmpty())
                    EXPECT_EQ(named, pages) << what << ": a page does not name what is left out";
                if (shown.isEmpty())
                    shown = printed + leftOut;
                // The printed columns and the left-out columns together must equal the shown list.
                // For example, if the shown list is A, B, C, D and the run prints A, B, it must
                // name C, D in that order.
                EXPECT_EQ((printed + leftOut).join(", ").toStdString(),
                          shown.join(", ").toStdString())
                    << what << ": printed " << printed.join(", ").toStdString() << "; left out "
                    << leftOut.join(", ").toStdString();
                // Paper code 9 here is the A4 entry of the table above.
                if (paper.code == 9 && !across && fontSize == 10)
                    EXPECT_TRUE(printed.contains("Max. Depth")) << printed.join(", ").toStdString();
            }
    // The shown list must hold at least ten columns, so the cases above really had columns to
    // leave out.
    EXPECT_GE(shown.size(), 10);
}

// The dive window of a dive whose lists hold the longest names: on paper its texts beside the
// icons and its site line keep a legible size (6 points, the window's least 8 pixels at 96 per
// inch), as do its date line, data row and buzzer box, and every buddy, gear item and type, the
// site and the location the logbook stores for the dive reach the PDF's text whole.
TEST_F(PrintPdfTool, WidestListsPrintLegibleAndWhole) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // Without pdftotext the test is skipped, not failed, since the whole-name check at the end
    // needs it.
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils, installed by scripts/setup) is missing";
    const QString demo = QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLIni.cfg");
    const QString wide = folder.filePath("wide.flb");
    const tooltest::TRun made =
        tooltest::Run(QStringLiteral(FL_TOOL_MKWIDEBOOK), {demo, wide}, folder.path());
    ASSERT_TRUE(made.Finished && made.Status == 0) << made.Err.toStdString();
    // The texts the logbook stores for dive 2: every buddy, gear item and type row, then its site
    // and location. The connection lives only inside this block.
    QStringList stored;
    {
        platform::db::Connection connection;
        connection.open(wide, QString::fromLatin1(DefaultDatabasePassword));
        for (const char* view : {"BuddyQuery", "GearQuery", "TypeQuery"}) {
            platform::db::Statement names(
                connection,
                QStringLiteral("SELECT \"Text\" FROM \"%1\" WHERE \"Idx\" = "
                               "(SELECT \"Idx\" FROM \"Dives\" WHERE \"DiveNumber\" = 2)")
                    .arg(QLatin1String(view)));
            while (names.step())
                stored << names.value(0).toString();
        }
        platform::db::Statement site(
            connection, QStringLiteral("SELECT Site.\"Text\", Location.\"Text\" FROM \"Dives\" "
                                       "JOIN Site ON Site.Idx = Dives.SiteIdx "
                                       "JOIN Location ON Location.Idx = Site.LocationIdx "
                                       "WHERE \"DiveNumber\" = 2"));
        ASSERT_TRUE(site.step());
        stored << site.value(0).toString() << site.value(1).toString();
    }
    // Fourteen texts in all, so the three views hold twelve rows between them.
    ASSERT_EQ(stored.size(), 14);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
    const tooltest::TRun r =
        tooltest::Run(QStringLiteral(FL_TOOL_PRINTPDF),
                      {wide, "--report", "profile", "--dive", "2", "--window", "--dump", pdf()},
                      folder.path(), environment, 120000);
    ASSERT_TRUE(r.Finished);
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    int texts = 0;
    for (const QJsonValue& v : QJsonDocument::fromJson(r.Out).array()) {
        const QJsonObject o = v.toObject();
        // The eight items beside the icons must each be dumped with a font of at least 6 points,
        // and their count must come to exactly eight.
        static const QStringList beside = {"BuddyMemo",  "ConditionMemo", "QRDBTextSuit",
                                           "GearMemo",   "QRDBTextO2",    "QRDBTextTank",
                                           "QRDBTextDP", "TypeMemo"};
        if (!beside.contains(o["item"].toString()))
            continue;
        ++texts;
        EXPECT_GE(o["font"].toObject()["size"].toDouble(), 6) << o["item"].toString().toStdString();
    }
    EXPECT_EQ(texts, 8);
    for (const QJsonValue& v : QJsonDocument::fromJson(r.Out).array()) {
        const QJsonObject o = v.toObject();
        // Site and location must also be at least 6 points when present. Their count is not
        // checked.
        if (o["item"] == "DBSite" || o["item"] == "DBLocation") {
            EXPECT_GE(o["font"].toObject()["size"].toDouble(), 6)
                << o["item"].toString().toStdString();
        }
    }
    // So do the date line, the dive's data row and the buzzer box.
    static const QStringList rows = {"LabelNb",
                                     "DBNumber",
                                     "QRLbDate",
                                     "DBDate",
                                     "DBAltitude",
                                     "QRLabelSL",
                                     "LBIntvl",
                                     "QRLabelInterval",
                                     "LBMaxDepth",
                                     "QRLabelAvDepth",
                                     "QRLabelDesat",
                                     "LBDesatAfter",
                                     "LBImmersion",
                                     "LBDiveTime",
                                     "QRLabelCNS",
                                     "LBOutTime",
                                     "QRLabelBuzzer",
                                     "QRLabelAlarmCaption",
                                     "QRLabelWarningCaption"};
    int rowTexts = 0;
    for (const QJsonValue& v : QJsonDocument::fromJson(r.Out).array()) {
        const QJsonObject o = v.toObject();
        if (!rows.contains(o["item"].toString()))
            continue;
        ++rowTexts;
        EXPECT_GE(o["font"].toObject()["size"].toDouble(), 6) << o["item"].toString().toStdString();
    }
    // Every row item must appear, since the number of matches has to equal the list's length.
    EXPECT_EQ(rowTexts, int(rows.size()));

    QProcess text;
    // -layout keeps pdftotext's text in its printed arrangement. The output goes to "-", its
    // standard output, which is then searched for each stored name.
    text.start(pdftotext, {"-layout", pdf(), "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    for (const QString& name : stored)
        EXPECT_TRUE(printed.contains(name)) << name.toStdString();
}

// A stored paper the reports have no room on (A10, a sheet 30 mm long, A8 for the log page) is
// refused naming the report, the paper and what it lacks, and no PDF is written; the paper is
// read by its name or size where it has no code. A table's rows need their repeated heading on
// the same sheet. The sheet the refusal names is one the report prints on.
TEST_F(PrintPdfTool, ReportsTheStoredPaperHasNoRoomForAreRefused) {
    const QString demo = QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLIni.cfg");
    // stored is the rest of the [Print] section. paper is the name the refusal must give, and
    // needs is a text the error must also contain; the empty needs of the A8 case matches any
    // error.
    struct Case {
        const char* stored; // the [Print] section
        const char* paper;
        QStringList report;
        const char* needs;
    };
    const char* const wider = "mm. Nothing";
    // PaperSize=0 with a FormName means a paper read by name. PaperSize=256 gives the size in
    // tenths of a millimetre, so 2100 and 300 become the "210 x 30 mm" the error must name.
    const Case cases[] = {
        {"PaperSize=0\nFormName=\" A10\"\n", "A10", {"--report", "logbook"}, wider},
        {"PaperSize=0\nFormName=\" A10\"\n", "A10", {"--report", "statistics"}, wider},
        {"PaperSize=0\nFormName=\" A10\"\n", "A10", {"--report", "profile", "--dive", "2"}, wider},
        {"PaperSize=0\nFormName=\" A8\"\n", "A8", {"--report", "logpage", "--dive", "2"}, ""},
        {"PaperSize=256\nPaperWidth=2100\nPaperLength=300\n",
         "Custom 210 x 30 mm",
         {"--report", "logbook"},
         " x "},
        {"PaperSize=256\nPaperWidth=2100\nPaperLength=300\n",
         "Custom 210 x 30 mm",
         {"--report", "statistics"},
         " x "},
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
    const QString settings = folder.filePath("config/Fathomlog/Fathomlog.ini");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report.join(' ').toStdString() + " on " + c.paper);
        QFile ini(settings);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QByteArray("[Print]\n") + c.stored);
        ini.close();
        const tooltest::TRun r = tooltest::Run(QStringLiteral(FL_TOOL_PRINTPDF),
                                               QStringList{demo} + c.report + QStringList{pdf()},
                                               folder.path(), environment, 60000);
        ASSERT_TRUE(r.Finished);
        EXPECT_EQ(r.Status, 1);
        // The refusal must say the report does not fit and name the paper, followed by a blank.
        EXPECT_TRUE(r.Err.contains(
            QStringLiteral("does not fit on the paper %1 ").arg(QLatin1String(c.paper)).toUtf8()))
            << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(c.needs)) << r.Err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf()));
        // When the error names a least size such as "at least 190 x 120 mm", that size is stored
        // as a custom paper and the same report is run again.
        const QRegularExpressionMatch named =
            QRegularExpression(QStringLiteral("at least (\\d+) x (\\d+) mm"))
                .match(QString::fromUtf8(r.Err));
        if (!named.hasMatch())
            continue;
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Millimetres become tenths for PaperWidth and PaperLength. For example, 190 x 120 is
        // stored as 1900 and 1200.
        ini.write(QStringLiteral("[Print]\nPaperSize=256\nPaperWidth=%1\nPaperLength=%2\n")
                      .arg(named.captured(1).toInt() * 10)
                      .arg(named.captured(2).toInt() * 10)
                      .toUtf8());
        ini.close();
        const tooltest::TRun there = tooltest::Run(
            QStringLiteral(FL_TOOL_PRINTPDF), QStringList{demo} + c.report + QStringList{pdf()},
            folder.path(), environment, 60000);
        ASSERT_TRUE(there.Finished);
        // The report must now succeed, proving that the least size the refusal named is one the
        // report prints on. The PDF is then removed for the next case.
        EXPECT_EQ(there.Status, 0) << there.Err.toStdString();
        QFile::remove(pdf());
    }
}

// A dive's picture as the program stores it, its file's path in the BLOB column, prints as the
// picture: the PDF holds the image itself, not the "not found" stand-in.
TEST_F(PrintPdfTool, PicturesPrintAsTheProgramStoresThem) {
    const QString pdfimages = QStandardPaths::findExecutable("pdfimages");
    // Without pdfimages the test is skipped, not failed.
    if (pdfimages.isEmpty())
        GTEST_SKIP() << "pdfimages (poppler-utils, installed by scripts/setup) is missing";
    const QString demo = QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLIni.cfg");
    const QString book = folder.filePath("pictures.flb");
    ASSERT_TRUE(QFile::copy(demo, book));
    const QString picture = folder.filePath("reef.png");
    // A 37 by 23 pixel picture is made, and those pixel dimensions are what the pdfimages listing
    // is searched for below.
    QImage image(37, 23, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture));
    {
        platform::db::Connection connection;
        connection.open(book, QString::fromLatin1(DefaultDatabasePassword));
        // The row stores the picture file's path in the Picture column, not its bytes, and is tied
        // to dive 2 through the Dives table.
        platform::db::Statement insert(
            connection, QStringLiteral("INSERT INTO \"DivePictures\" (\"DiveIdx\", \"Picture\", "
                                       "\"Text\") SELECT \"Idx\", :path, 'Reef' FROM \"Dives\" "
                                       "WHERE \"DiveNumber\" = 2"));
        insert.bind(QStringLiteral("path"), picture);
        insert.step();
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
    const tooltest::TRun r = tooltest::Run(QStringLiteral(FL_TOOL_PRINTPDF),
                                           {book, "--report", "profile", "--dive", "2", pdf()},
                                           folder.path(), environment, 60000);
    ASSERT_TRUE(r.Finished);
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    QProcess list;
    list.start(pdfimages, {"-list", pdf()});
    ASSERT_TRUE(list.waitForFinished(60000));
    const QString images = QString::fromUtf8(list.readAllStandardOutput());
    // Matches the listing's image type, then width 37 and height 23, so the PDF must hold an image
    // of exactly the size saved above.
    EXPECT_TRUE(images.contains(QRegularExpression(QStringLiteral("image\\s+37\\s+23\\s"))))
        << images.toStdString();
}

// The dive computer's line on the profile and the log page reads in the stand-in as the dive
// window's title names the computer: "---" for a dive without one.
TEST_F(PrintPdfTool, StandInNamesTheDiveComputerAsTheDiveWindow) {
    const QString demo = QDir(qEnvironmentVariable("FL_BIN_DIR")).filePath("FLIni.cfg");
    const QString book = folder.filePath("nocomputer.flb");
    ASSERT_TRUE(QFile::copy(demo, book));
    {
        platform::db::Connection connection;
        connection.open(book, QString::fromLatin1(DefaultDatabasePassword));
        // Dive 8 loses its computer type, number and profile, so it prints as a dive made without
        // a computer.
        platform::db::Statement update(
            connection, QStringLiteral("UPDATE \"Dives\" SET \"DiveComputerType\" = 0, "
                                       "\"DiveComputerNumber\" = NULL, \"Profile\" = NULL "
                                       "WHERE \"DiveNumber\" = 8"));
        update.step();
    }
    // Returns the text of the first dumped item whose name starts with QRLabelDC, or "(none)" when
    // there is none. Two runs that both lack the line would therefore still compare equal.
    const auto line = [&](const char* report, const char* dive, const QStringList& extra) {
        const tooltest::TRun r = run(QStringList{book, "--report", report, "--dive", dive} + extra +
                                     QStringList{"--dump", pdf()});
        EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
        for (const QJsonValue& v : QJsonDocument::fromJson(r.Out).array())
            if (v.toObject()["item"].toString().startsWith("QRLabelDC"))
                return v.toObject()["text"].toString();
        return QStringLiteral("(none)");
    };
    for (const char* report : {"profile", "logpage"})
        for (const char* dive : {"8", "2"}) {
            SCOPED_TRACE(testing::Message() << report << " of dive " << dive);
            const QString standIn = line(report, dive, {});
            // The run without --window must name the computer exactly as the --window run does,
            // for both reports and both dives.
            EXPECT_EQ(standIn.toStdString(), line(report, dive, {"--window"}).toStdString());
            // Comparing as QByteArray tests the characters, where comparing two const char* values
            // would only test pointers.
            if (QByteArray(dive) == "8") {
                // The trim allows for surrounding blanks, and the text must then read exactly
                // "Dive Computer: ---".
                EXPECT_EQ(standIn.trimmed().toStdString(), "Dive Computer: ---");
            }
        }
}

} // namespace
