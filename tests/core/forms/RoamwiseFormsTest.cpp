// The main window's Roamwise CE commands on the open logbook: an export reported with its count,
// the archive imported back, and a damaged archive refused with one message and nothing added.

#include "core/base/AppContext.h"
#include "core/ui/Main.h"
#include "demodives/SyntheticDives.h"
#include "exchange/rules/ExchangeRules.h"
#include "exchange/ui/ExchangeCommands.h"
#include "platform/dialogs/FileDialogs.h"
#include "support/FakeCalc.h"
#include "support/LogbookFixture.h"
#include "support/ui/FormsTestApp.h"

#include <QFile>
#include <QSignalSpy>

TEST_F(FormsTest, MainWindowExportsAndImportsRoamwiseArchives) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    context.CalcFactory = fakeCalcFactory();
    QTemporaryDir dir;
    const QString file = dir.filePath("roamwise.flb");
    TDiveData* opened = OpenNewContextLogbook(context, file);
    ASSERT_NE(opened, nullptr) << prompts.texts().join("|").toStdString();
    TDiveData& data = *opened;
    TMainForm main;
    main.show();
    TExchangeCommands& exchange = RegisterExchangeCommands(main);

    demodives::TSyntheticDive a, b;
    a.Counter = 1000;
    b.Counter = 2000;
    TDCIdent ident;
    ident.ModelCode = 16;
    ident.SerialNumber = 5;
    ident.DeviceClock = 172800;
    // Two synthetic dives with different counters come from one image; the call returns how many
    // were stored, 2.
    ASSERT_EQ(main.StoreDownloadedDives(demodives::SyntheticImage({a, b}), ident, 45000, {}, 30, -1,
                                        false, false),
              2);
    // Messages from storing are cleared so the export's message is checked on its own.
    prompts.clear();

    std::vector<int> dives;
    // Every dive key in the logbook is collected so the export covers all stored dives.
    platform::db::Statement st(data.Connection, QStringLiteral(R"(SELECT "Idx" FROM "Dives")"));
    while (st.step())
        dives.push_back(int(st.integer(0)));
    // Export returns the number written and reports it after a default beep; the archive lands
    // beside out.txt as out.asd.
    EXPECT_EQ(exchange.ExportRoamwiseFile(dir.filePath("out.txt"), dives), 2);
    EXPECT_EQ(prompts.texts("information"), QStringList{"2 dives exported."});
    EXPECT_EQ(prompts.log().front().kind, QStringLiteral("beep:default"));
    const QString archive = dir.filePath("out.asd");
    ASSERT_TRUE(QFile::exists(archive));

    prompts.clear();
    // Importing the same two dives again adds none: the result is 0, and the message follows a
    // warning beep.
    EXPECT_EQ(exchange.ImportRoamwiseFile(archive), 0);
    EXPECT_EQ(prompts.texts("information"), QStringList{"0 new dives inserted."});
    EXPECT_EQ(prompts.log().front().kind, QStringLiteral("beep:warning"));

    QFile f(archive);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Dropping the last four bytes damages the archive. The import must return −1, give exactly
    // one error, leave no transaction open and keep 2 dives.
    f.resize(f.size() - 4);
    f.close();
    prompts.clear();
    EXPECT_EQ(exchange.ImportRoamwiseFile(archive), -1);
    ASSERT_EQ(prompts.texts("error").size(), 1);
    EXPECT_TRUE(prompts.texts("error")[0].startsWith("Invalid Roamwise logbook. Error: "));
    EXPECT_FALSE(data.Connection.inTransaction());
    data.tblDive.refresh();
    EXPECT_EQ(data.tblDive.recordCount(), 2);
}

// An import may have changed the dive the dive window shows (with "update existing dives" a known
// dive takes the archive's texts): the window reads it again, also when the list stays on it.
TEST_F(FormsTest, TheDiveWindowReadsItsDiveAgainAfterAnImport) {
    platform::ScriptedPrompts prompts;
    platform::ScriptedFileDialogs dialogs;
    TAppContext context(prompts, dialogs);
    context.CalcFactory = fakeCalcFactory();
    QTemporaryDir dir;
    TDiveData* opened = OpenNewContextLogbook(context, dir.filePath("shown.flb"));
    ASSERT_NE(opened, nullptr) << prompts.texts().join("|").toStdString();
    TDiveData& data = *opened;
    TMainForm main;
    main.show();
    TExchangeCommands& exchange = RegisterExchangeCommands(main);
    demodives::TSyntheticDive dive;
    dive.Counter = 1000;
    TDCIdent ident;
    ident.ModelCode = 16;
    ident.SerialNumber = 5;
    ident.DeviceClock = 172800;
    ASSERT_EQ(main.StoreDownloadedDives(demodives::SyntheticImage({dive}), ident, 45000, {}, 30, -1,
                                        false, false),
              1);
    // An empty key list still exports the one stored dive.
    ASSERT_EQ(exchange.ExportRoamwiseFile(dir.filePath("out.asd"), {}), 1);
    // With DiveWindowSync on, a data change makes the list take its current dive, whose key is
    // kept to compare after the import.
    data.List.DiveWindowSync = true;
    data.List.srcDive1DataChange();
    const std::int32_t shown = data.List.CurrentDiveIdx();
    prompts.clear();

    // The import must emit currentDiveChanged once even though the current key stays the same.
    QSignalSpy reloads(&data.List, &TDiveList::currentDiveChanged);
    // The scripted dialog answers the open-file prompt with the archive and the Roamwise CE filter
    // index, so ImportLogbookFile runs with no user input.
    dialogs.queuePath(dir.filePath("out.asd"), ImportFilterIndexOf(TImportFormat::RoamwiseCE));
    exchange.ImportLogbookFile();
    EXPECT_EQ(prompts.texts("information"), QStringList{"0 new dives inserted."});
    EXPECT_EQ(data.List.CurrentDiveIdx(), shown);
    EXPECT_EQ(reloads.count(), 1);
}
