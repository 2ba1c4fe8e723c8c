// The main window's Import and Export commands offscreen, with scripted file dialogs: logbook and
// Pelagrin files imported by the filter and the file's first word, selected dives exported to a
// new logbook, the current dive's profile as text, and a cancelled dialog that changes nothing.

#include "MainWindowLogbookFixture.h"
#include "core/base/AppContext.h"
#include "core/data/LogbookFileRules.h"
#include "core/data/ProfileText.h"
#include "core/decode/ShownProfile.h"
#include "core/shell/ui/ActionRegistry.h"
#include "core/ui/Main.h"
#include "exchange/rules/ExchangeRules.h"
#include "exchange/ui/ExchangeCommands.h"
#include "platform/dialogs/FileDialogs.h"
#include "support/LogbookFixture.h"
#include "support/OldFixtures.h"
#include "support/ProfileFixtures.h"
#include "support/ui/FormsTestApp.h"

#include <QAction>
#include <QFile>

namespace {

class ExchangeFormsTest : public MainWindowLogbookTest {
protected:
    void SetUp() override {
        own.CalcFactory = fakeCalcFactory();
        MainWindowLogbookTest::SetUp();
        // The test keeps the commands object so it can call ImportLogbookFile directly. It points
        // ShownProfile at the fixture's profile, which the profile export reads.
        exchange = &RegisterExchangeCommands(*main);
        exchange->ShownProfile = &shown;
        // Prompts raised during set-up are dropped, so each test sees only its own messages.
        prompts.clear();
    }
    TShownProfile shown; // what the dive window shows
    QAction* action(const char* name) { return main->Actions().Action(QLatin1String(name)); }
    TExchangeCommands* exchange = nullptr;
    int diveCount(platform::db::Connection& c) {
        platform::db::Statement s(c, "SELECT COUNT(*) FROM Dives");
        // Returns -1 when the query gives no row, which keeps it apart from an empty table's 0.
        return s.step() ? int(s.integer(0)) : -1;
    }
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString& name) {
        QFile f(path(name));
        // A missing file reads as an empty array, so tests that need to prove a file is absent use
        // QFile::exists instead.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(ExchangeFormsTest, ImportsALogbookFileAndReportsTheNewDives) {
    make("other.flb");
    Exec(db("other.flb"), "INSERT INTO Dives (Idx, DiveNumber, Date, Immersion) VALUES "
                          "(21, 7, 45101, 0.5), (22, 8, 45102, 0.5)");
    // This closes the helper connection that filled other.flb before the import opens that file.
    m_db.close();
    dialogs.queuePath(path("other.flb"), 1);
    action("ImportAction")->trigger();
    EXPECT_EQ(prompts.texts("information"), QStringList{"2 new dives inserted."});
    // The three dives the fixture starts with, plus the two imported, make 5.
    EXPECT_EQ(diveCount(data->Connection), 5);
    EXPECT_EQ(data->tblDive.recordCount(), 5) << "the dive list is reloaded";
    ASSERT_EQ(dialogs.requests().size(), 1u);
    const platform::FileDialogOptions& o = dialogs.requests()[0].options;
    EXPECT_EQ(dialogs.requests()[0].kind, "open");
    EXPECT_EQ(o.title, "Import");
    EXPECT_EQ(o.filter, ImportFilterText());
    EXPECT_EQ(o.defaultExt, ".flb");
    // Comparing QDir objects rather than strings keeps differences in trailing separators from
    // failing the check.
    EXPECT_EQ(QDir(o.initialDir), QDir(dir.path()));
}

// The first word decides, not the name or the filter.
TEST_F(ExchangeFormsTest, ImportsAPelagrinFileChosenUnderAllFiles) {
    old::TDiveRec dive = old::TDiveRec::Default();
    dive.Date = oldtest::Day(1998, 6, 1);
    dive.Immersion = 10 * 60;
    dive.Location = "Harbour";
    dive.Flags = 0x10;
    const std::vector<uint8_t> bytes = oldtest::LogbookBytes(4711, {dive});
    writeFile("pelagrin.flb",
              QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    // The file is offered under the All filter. ImportLogbookFile returns that filter's format,
    // and the count rises from 3 to 4.
    dialogs.queuePath(path("pelagrin.flb"), ImportFilterIndexOf(TImportFormat::All));
    EXPECT_EQ(exchange->ImportLogbookFile(), int(TImportFormat::All));
    EXPECT_EQ(prompts.texts("information"), QStringList{"1 new dive inserted."})
        << prompts.texts().join('|').toStdString();
    EXPECT_EQ(diveCount(data->Connection), 4);
}

TEST_F(ExchangeFormsTest, ExportsTheSelectedDivesToANewLogbook) {
    data->List.LocateDive(11);
    // The selection holds bookmarks of dives 11 and 13, so dive 12 is left out of the export.
    main->DiveSelection.push_back(data->tblDive.bookmark());
    data->List.LocateDive(13);
    main->DiveSelection.push_back(data->tblDive.bookmark());
    dialogs.queuePath(path("out.flb"), 1);
    action("ExportAction")->trigger();
    EXPECT_EQ(prompts.texts("information"), QStringList{"2 dives exported."});
    // The copy numbers the dives anew; their dates tell which they are.
    platform::db::Statement s(db("out.flb"), "SELECT Date FROM Dives ORDER BY Date");
    QList<double> dates;
    while (s.step())
        dates << s.real(0);
    // Only the two selected dives arrive, identified by their fixture dates, since their numbers
    // are not kept.
    EXPECT_EQ(dates, (QList<double>{45001, 45003}));
    EXPECT_EQ(dialogs.requests()[0].kind, "save");
    EXPECT_EQ(dialogs.requests()[0].options.title, "Export");
    EXPECT_EQ(dialogs.requests()[0].options.filter, ExportFilterText());
}

TEST_F(ExchangeFormsTest, ARoamwiseCEExportTakesTheExtensionAsd) {
    data->List.LocateDive(12);
    dialogs.queuePath(path("dives.2007.txt"), 2);
    action("ExportAction")->trigger();
    EXPECT_EQ(prompts.texts("information"), QStringList{"1 dive exported."})
        << prompts.texts().join('|').toStdString();
    // Filter 2 turns "dives.2007.txt" into "dives.asd". Everything after the first dot is
    // replaced, not only the last suffix.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"a.flb", "dives.asd"}));
}

TEST_F(ExchangeFormsTest, AnExportNameWithoutExtensionTakesItsTypes) {
    using namespace fixtures;
    Exec(data->Connection,
         "UPDATE Dives SET Profile = :p, Log = :l, DiveComputerType = 0 WHERE Idx = 12",
         {{"p", bytes({0xF1, 0x01, 0xF4, 0x10, 0x10, 0x10})}, {"l", Block(0).bytes}});
    data->List.ReloadAll();
    data->List.LocateDive(12);
    // The profile export reads the window's profile, so the shown profile must hold one for the
    // export to write anything.
    shown.Replace(decode(0, Block(0).bytes, bytes({0xF1, 0x01, 0xF4, 0x10, 0x10, 0x10})));
    const int profileText = 6;
    dialogs.queuePath(path("profile"), profileText);
    action("ExportAction")->trigger();
    EXPECT_EQ(prompts.texts("information"), QStringList{"1 dive exported."})
        << prompts.texts().join('|').toStdString();
    // Filter 6 adds ".txt" to a name that has no extension, and never the logbook's ".flb".
    EXPECT_TRUE(QFile::exists(path("profile.txt")));
    EXPECT_FALSE(QFile::exists(path("profile.flb")));
}

TEST_F(ExchangeFormsTest, ExportsTheProfileTheDiveWindowShowsAsText) {
    using namespace fixtures;
    const QByteArray block = Block(0).bytes;
    const QByteArray stored = bytes({0xF1, 0x01, 0xF4, 0x10, 0x10, 0x10});
    Exec(data->Connection,
         "UPDATE Dives SET Profile = :p, Log = :l, DiveComputerType = 0 "
         "WHERE Idx = 12",
         {{"p", stored}, {"l", block}});
    data->List.ReloadAll();
    const int profileText = 6;
    ASSERT_EQ(ExportFormatOf(profileText), TExportFormat::ProfileText);
    // The window's profile is not decoded again from the row: it has more samples here.
    const auto storedProfile = decode(0, block, stored);
    // The window's profile is decoded from two more samples than the stored one. The assertion
    // below proves the two texts differ, so a match later shows the export used the window.
    shown.Replace(decode(0, block, bytes({0xF1, 0x01, 0xF4, 0x10, 0x10, 0x10, 0x10, 0x10})));
    const QByteArray expected = ProfileText(*shown.Dive(), {});
    ASSERT_NE(expected, ProfileText(*storedProfile, {}));
    // Only dive 12 has a stored profile. For dive 11 nothing is written, even though the window
    // still holds a profile.
    for (const int idx : {12, 11}) {
        SCOPED_TRACE(idx);
        prompts.clear();
        data->List.LocateDive(idx);
        const QString name = QStringLiteral("dive%1.txt").arg(idx);
        dialogs.queuePath(path(name), profileText);
        action("ExportAction")->trigger();
        if (idx == 12) {
            EXPECT_EQ(prompts.texts("information"), QStringList{"1 dive exported."});
            EXPECT_EQ(readFile(name), expected);
        } else {
            EXPECT_EQ(prompts.texts("information"), QStringList{"0 dives exported."});
            EXPECT_FALSE(QFile::exists(path(name)));
        }
    }
    // Each export here went through the one current dive, and afterwards no selection is left.
    EXPECT_TRUE(main->DiveSelection.empty()) << "a selection of one dive is cleared";

    // A window without a profile writes nothing.
    shown = TShownProfile();
    prompts.clear();
    data->List.LocateDive(12);
    dialogs.queuePath(path("none.txt"), profileText);
    action("ExportAction")->trigger();
    EXPECT_EQ(prompts.texts("information"), QStringList{"0 dives exported."});
    EXPECT_FALSE(QFile::exists(path("none.txt")));
}

// An existing DL7 file is replaced only on Yes: No shows the dialog again, Cancel ends.
TEST_F(ExchangeFormsTest, ADl7ExportAsksBeforeReplacingAFile) {
    using namespace fixtures;
    Exec(data->Connection,
         "UPDATE Dives SET Profile = :p, Log = :l, DiveComputerType = 16 WHERE Idx = 12",
         {{"p", wordRec(6, 512) + rec(0, 50) + rec(0, 0) + rec(0, 0x7F - 49)},
          {"l", Block(16).bytes}});
    data->List.ReloadAll();
    data->List.LocateDive(12);
    writeFile("dives.zxu", "old");
    const int level1 = 4;
    const QString question = ReplaceFileQuestion(path("dives.zxu"));
    // The first choice is answered No, which opens the dialog again. The second is answered
    // Cancel, which ends the command. That gives two dialog requests and two identical questions,
    // and the old file stays.
    dialogs.queuePath(path("dives.zxu"), level1);
    prompts.queue(platform::Answer::No);
    dialogs.queuePath(path("dives.zxu"), level1);
    prompts.queue(platform::Answer::Cancel);
    action("ExportAction")->trigger();
    EXPECT_EQ(dialogs.requests().size(), 2u);
    EXPECT_EQ(prompts.texts("yesNoCancel"), QStringList({question, question}));
    EXPECT_EQ(readFile("dives.zxu"), "old");

    prompts.clear();
    dialogs.queuePath(path("dives.zxu"), level1);
    prompts.queue(platform::Answer::Yes);
    action("ExportAction")->trigger();
    // The dialog request log is not reset by prompts.clear(), so the count here is cumulative: 2
    // earlier plus 1.
    EXPECT_EQ(dialogs.requests().size(), 3u);
    EXPECT_EQ(prompts.texts("information"), QStringList{"1 dive exported."})
        << prompts.texts().join('|').toStdString();
    // Only the start of the written file is checked, to confirm the old content was replaced by a
    // DL7 file.
    EXPECT_TRUE(readFile("dives.zxu").startsWith("FSH|^~\\&{}|QFLw01^"));
}

TEST_F(ExchangeFormsTest, ACancelledDialogChangesNothing) {
    dialogs.queueCancel();
    // A cancelled open dialog makes ImportLogbookFile return -1, with no message and no change to
    // the dives.
    EXPECT_EQ(exchange->ImportLogbookFile(), -1);
    dialogs.queueCancel();
    action("ExportAction")->trigger();
    EXPECT_EQ(dialogs.requests().size(), 2u);
    EXPECT_TRUE(prompts.log().empty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(diveCount(data->Connection), 3);
    // The temporary folder still holds only the open logbook.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.flb"});
}

// The open logbook is never an export's target, whatever format would write it, also under
// another name of the same file: the refusal names it, the dialog comes back, the file stays.
TEST_F(ExchangeFormsTest, AnExportOntoTheOpenLogbookIsRefusedByName) {
    using namespace fixtures;
    Exec(data->Connection,
         "UPDATE Dives SET Profile = :p, Log = :l, DiveComputerType = 0 WHERE Idx = 12",
         {{"p", bytes({0xF1, 0x01, 0xF4, 0x10, 0x10, 0x10})}, {"l", Block(0).bytes}});
    data->List.ReloadAll();
    shown.Replace(decode(0, Block(0).bytes, bytes({0xF1, 0x01, 0xF4, 0x10, 0x10, 0x10})));
    // The alias is a link to the open logbook, so the alias cases show the refusal follows the
    // file, not the name typed.
    ASSERT_TRUE(QFile::link(path("a.flb"), path("alias.flb")));
    const QByteArray before = readFile("a.flb");
    const struct {
        TExportFormat format;
        const char* chosen;
    } cases[] = {
        {TExportFormat::Logbook, "a.flb"},     {TExportFormat::All, "a.flb"},
        {TExportFormat::ProfileText, "a.flb"}, {TExportFormat::ProfileText, "alias.flb"},
        {TExportFormat::DL7Level3, "a.flb"},   {TExportFormat::DL7Level1, "alias.flb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(int(c.format)).arg(c.chosen).toStdString());
        prompts.clear();
        const std::size_t asked = dialogs.requests().size();
        data->List.LocateDive(12);
        dialogs.queuePath(path(c.chosen), int(c.format));
        // The refused path brings the dialog back, and the queued cancel then ends the command, so
        // each case adds exactly two dialog requests.
        dialogs.queueCancel();
        action("ExportAction")->trigger();
        EXPECT_EQ(dialogs.requests().size() - asked, 2u) << "the dialog comes back";
        const QStringList errors = prompts.texts("error");
        ASSERT_EQ(errors.size(), 1) << prompts.texts().join('|').toStdString();
        // The error quotes the name exactly as chosen, including the alias name.
        EXPECT_TRUE(errors[0].contains(QStringLiteral("'%1'").arg(c.chosen)))
            << errors[0].toStdString();
        EXPECT_TRUE(prompts.texts("information").isEmpty());
        EXPECT_TRUE(prompts.texts("yesNoCancel").isEmpty()) << "no replace question first";
        EXPECT_EQ(readFile("a.flb"), before);
        EXPECT_EQ(diveCount(data->Connection), 3);
    }
}

// Another program holds the open logbook locked: a logbook import or export tells its failure
// once, the lists stay as they were and the window goes on; once the lock is gone, it goes through.
TEST_F(ExchangeFormsTest, ALockedLogbookFailsAnExchangeOnceAndKeepsTheLists) {
    make("other.flb");
    Exec(db("other.flb"), "INSERT INTO Dives (Idx, DiveNumber, Date, Immersion) VALUES "
                          "(21, 7, 45101, 0.5), (22, 8, 45102, 0.5)");
    const struct {
        const char* action;
        const char* file;
        const char* failure;
    } cases[] = {
        {"ImportAction", "other.flb", "The dives could not be copied: "},
        {"ExportAction", "new.flb", "The dives could not be copied into '"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        data->List.LocateDive(12);
        // The exclusive transaction on another connection, held open by the read, keeps the open
        // logbook locked during the command.
        db("a.flb").executeScript("BEGIN EXCLUSIVE; SELECT count(*) FROM Dives;");
        prompts.clear();
        dialogs.queuePath(path(c.file), 1);
        action(c.action)->trigger();
        const QStringList errors = prompts.texts("error");
        ASSERT_EQ(errors.size(), 1) << prompts.texts().join('|').toStdString();
        EXPECT_TRUE(errors[0].startsWith(c.failure)) << errors[0].toStdString();
        EXPECT_TRUE(prompts.texts("information").isEmpty());
        // After the failure the dive list must still be open with its three rows and dive 12
        // current.
        ASSERT_TRUE(data->tblDive.isActive());
        EXPECT_EQ(data->tblDive.recordCount(), 3);
        EXPECT_EQ(data->List.CurrentDiveIdx(), 12);
        // Repainting and processing events checks that the window can still draw after the failed
        // command.
        main->repaint();
        QCoreApplication::processEvents();
        // Committing and closing releases the lock before the next case, and before the final
        // import, which must then succeed.
        m_db.executeScript("COMMIT;");
        m_db.close();
    }
    EXPECT_FALSE(QFile::exists(path("new.flb"))) << "a failed export leaves no new file";

    prompts.clear();
    dialogs.queuePath(path("other.flb"), 1);
    action("ImportAction")->trigger();
    EXPECT_EQ(prompts.texts("information"), QStringList{"2 new dives inserted."})
        << prompts.texts().join('|').toStdString();
    // Once the lock is released, the same import adds its two dives: 3 plus 2 gives 5.
    EXPECT_EQ(data->tblDive.recordCount(), 5);
}
