// The main window's Import command with Roamwise Palm logbooks: a logbook chosen under its filter
// stored with the count shown, a refused file shown with nothing added, and the import that opens
// by itself after a synchronisation, which keeps the file waiting when its dialog is cancelled.

#include "PalmFixture.h"
#include "core/base/AppContext.h"
#include "core/base/settings/PalmSettings.h"
#include "core/ui/Main.h"
#include "exchange/rules/ExchangeRules.h"
#include "exchange/ui/ExchangeCommands.h"
#include "platform/dialogs/FileDialogs.h"
#include "support/FakeCalc.h"
#include "support/LogbookFixture.h"
#include "support/ui/FormsTestApp.h"

#include <QFile>
#include <QTest>

namespace {

// Opens a new logbook in an application context of its own, wired to scripted prompts and file
// dialogs, and writes the palm fixture beside it. Each test then drives the main window's commands
// and reads back what the recorders caught.
class PalmFormsTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        // Set before the logbook is opened, since OpenNewContextLogbook receives this context.
        own.CalcFactory = fakeCalcFactory();
        data = OpenNewContextLogbook(own, dir.filePath("log.flb"));
        // If opening failed, the recorded prompt texts say why.
        ASSERT_NE(data, nullptr) << prompts.texts().join("|").toStdString();
        palmFile = Write("palm.xml", palmfixture::Logbook());
        // Drops messages from creating the logbook, so assertions count only those of the import.
        prompts.clear();
    }
    // Writes the text as UTF-8 into the temporary directory and returns the full path for a dialog
    // answer.
    QString Write(const char* name, const QString& text) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
        return path;
    }
    // Counts rows straight from the connection, independent of the form's loaded table. It returns
    // -1 only when the query yields no row.
    int DiveCount() {
        platform::db::Statement st(data->Connection, "SELECT COUNT(*) FROM Dives");
        return st.step() ? int(st.integer(0)) : -1;
    }

    QTemporaryDir dir;
    platform::ScriptedPrompts prompts;
    platform::ScriptedFileDialogs dialogs;
    // Declared after prompts and dialogs because members are built in declaration order and the
    // context takes both. Every message and file request of the commands therefore lands in these
    // recorders.
    TAppContext own{prompts, dialogs};
    TDiveData* data = nullptr;
    QString palmFile;
    // One-based filter index of the palm entry. It is queued with each path so the command sees
    // the palm filter as chosen.
    const int palm = ImportFilterIndexOf(TImportFormat::RoamwisePalm);
};

// A good file is stored and reported by one information message, and the form's dive table is
// reloaded. A file with an impossible date is then refused with a single error, leaving no
// transaction open and the dive count unchanged.
TEST_F(PalmFormsTest, ImportStoresAPalmLogbookAndRefusesABadOne) {
    TMainForm main;
    TExchangeCommands& exchange = RegisterExchangeCommands(main);
    main.show();

    // Answers the next open-file dialog with this path, as if chosen under the palm filter.
    dialogs.queuePath(palmFile, palm);
    EXPECT_EQ(exchange.ImportLogbookFile(), int(TImportFormat::RoamwisePalm));
    EXPECT_EQ(prompts.texts("information"), QStringList{"2 new dives inserted."});
    EXPECT_TRUE(prompts.texts("error").isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(data->tblDive.recordCount(), 2) << "the dive list is reloaded";

    prompts.clear();
    // Day 40 cannot be a date, so the whole document is refused before any dive is stored.
    const QString bad = Write("bad.xml", palmfixture::Document("<dive><date><day>40</day>"
                                                               "</date></dive>"));
    dialogs.queuePath(bad, palm);
    exchange.ImportLogbookFile();
    ASSERT_EQ(prompts.texts("error").size(), 1);
    EXPECT_TRUE(prompts.texts("error")[0].startsWith("Invalid Roamwise Palm logbook:\r\n"));
    EXPECT_TRUE(prompts.texts("information").isEmpty()) << "the refusal is the one message";
    // The refused import must have ended the transaction it began, or later writes would join it.
    EXPECT_FALSE(data->Connection.inTransaction());
    EXPECT_EQ(DiveCount(), 2);
}

// Two refusals in one test. A file without a UDDF root gives exactly one error and no information.
// Then a stored dive of the same model but another serial makes the import ask yes/no, and
// answering No ends with "Nothing was imported."
TEST_F(PalmFormsTest, AFileThatIsNoPalmLogbookOrAComputerRefusedSaysSoOnce) {
    TMainForm main;
    TExchangeCommands& exchange = RegisterExchangeCommands(main);
    main.show();

    dialogs.queuePath(Write("other.xml", "<?xml version=\"1.0\"?><logbook><dive/></logbook>"),
                      palm);
    exchange.ImportLogbookFile();
    EXPECT_EQ(prompts.texts("error"),
              QStringList{"Invalid Roamwise Palm logbook:\r\nUDDF block not found."});
    EXPECT_TRUE(prompts.texts("information").isEmpty());

    // Model code 20 matches the fixture's record, but serial 4711 differs from the 12345 the file
    // yields, which is what prompts the single yes/no question.
    platform::db::Statement(data->Connection,
                            "INSERT INTO Dives (DiveNumber, Date, DiveComputerType, "
                            "DiveComputerNumber) VALUES (1, 40000, 20, 4711)")
        .execute();
    prompts.clear();
    // The queued No answers that question. DiveCount staying 1 shows neither file dive was added.
    prompts.queue(platform::Answer::No);
    dialogs.queuePath(palmFile, palm);
    exchange.ImportLogbookFile();
    EXPECT_EQ(prompts.texts("yesNo").size(), 1);
    EXPECT_EQ(prompts.texts("information"), QStringList{"Nothing was imported."});
    EXPECT_EQ(DiveCount(), 1);
}

TEST_F(PalmFormsTest, AfterASynchronisationTheImportOpensByItselfUntilItImports) {
    // ImportStatus 1 marks the synchronised file as waiting. It must be written before the window
    // exists, since showing the window is what starts the import.
    TPalmSettings{palmFile, QString(), 1}.Write();
    TMainForm main;
    TExchangeCommands& exchange = RegisterExchangeCommands(main);
    // Queued before show, so the dialog that opens by itself meets a cancel.
    dialogs.queueCancel();
    main.show();
    // QTRY_COMPARE runs the event loop until the dialog has been requested, because the automatic
    // import may start only after show returns.
    QTRY_COMPARE(dialogs.requests().size(), std::size_t(1));
    EXPECT_EQ(dialogs.requests()[0].options.filterIndex, palm);
    EXPECT_EQ(dialogs.requests()[0].options.fileName, palmFile);
    // Cancelling leaves the status at 1, so the import opens again next time.
    EXPECT_EQ(TPalmSettings::Read().ImportStatus, 1) << "cancelled: the file still waits";
    EXPECT_EQ(DiveCount(), 0);

    dialogs.queuePath(palmFile, palm);
    // Called directly with the path queued: both dives are stored and the status drops to 0,
    // matching AfterAutomaticPalmImport's rule for a complete import.
    EXPECT_EQ(exchange.AutomaticPalmImport(), int(TImportFormat::RoamwisePalm));
    EXPECT_EQ(TPalmSettings::Read().ImportStatus, 0);
    EXPECT_EQ(DiveCount(), 2);
}

} // namespace
