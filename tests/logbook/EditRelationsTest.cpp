// The editor's relation pages, wreck list and consumption panels offscreen on a small logbook:
// checking an item and the summary, a refused delete told to the user, the wrecks following the
// dive's site, and the dive window reloaded once per pressure edit or tank choice.

#include "logbook/editor/ui/EditRelations.h"
#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "logbook/editor/ui/DBFieldEdit.h"
#include "logbook/editor/ui/DBLookupCombo.h"
#include "logbook/editor/ui/EditForm.h"
#include "logbook/editor/ui/EditLookups.h"
#include "logbook/ui/ListBox.h"
#include "platform/db/Statement.h"
#include "platform/settings/FormStorage.h"
#include "support/LogbookFixture.h"
#include "support/ui/FormsTestApp.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <map>

namespace {

// Every test starts from a fresh logbook. Buddies are Anna (Switzerland) and Ben (Atlantis), and
// fish are Cod, on dive 10, and Eel, on dive 20. Gear Mask is on dive 10 and Fins on dive 20.
// Sites Reef, Wall and Cove carry notes, with wreck Alpha on Reef, Beta and Gamma on Wall and none
// on Cove. The tanks are 12l and 15l. Dive 10, which every edit opens, uses the 12l tank with
// pressures 200 and 50, 32 % oxygen and a 1.4 limit.
class EditRelationsTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        data = OpenNewContextLogbook(
            context, dir.filePath("relations.flb"),
            {"DELETE FROM Gear", "DELETE FROM GearRelation", "DELETE FROM Site",
             "DELETE FROM Wreck", "DELETE FROM Tank", "DELETE FROM Buddy",
             "DELETE FROM BuddyRelation", "DELETE FROM Fish", "DELETE FROM FishRelation",
             "INSERT INTO Buddy (Idx, Text, FirstName, Country) VALUES (1, 'Anna', 'Ann', "
             "'Switzerland'), (2, 'Ben', 'Benjamin', 'Atlantis')",
             "INSERT INTO Fish (Idx, Text, LatinName) VALUES (1, 'Cod', 'Gadus'), "
             "(2, 'Eel', 'Anguilla')",
             "INSERT INTO FishRelation (DiveIdx, Idx, Length, Amount, Shoal, Notes) VALUES "
             "(10, 1, 25, 3, 1, 'near the wall'), (20, 2, 1, 1, 0, '')",
             "INSERT INTO Gear (Idx, Text) VALUES (1, 'Mask'), (2, 'Fins')",
             "INSERT INTO GearRelation (DiveIdx, Idx) VALUES (10, 1), (20, 2)",
             "INSERT INTO Site (Idx, Text, Notes) VALUES (1, 'Reef', 'Shallow reef'), "
             "(2, 'Wall', 'Steep wall'), (3, 'Cove', 'Sandy cove')",
             "INSERT INTO Wreck (Idx, SiteIdx, Text, Notes, Cargo) VALUES "
             "(1, 1, 'Alpha', 'Alpha lies upright', 'Coal'), (2, 2, 'Beta', 'Beta broke up', ''), "
             "(3, 2, 'Gamma', 'Gamma on its side', '')",
             "INSERT INTO Tank (Idx, Text, Volume, NominalPressure, GasType) VALUES "
             "(1, '12l', 12, 200, 0), (2, '15l', 15, 232, 1)",
             "INSERT INTO Dives (Idx, DiveNumber, Date, Immersion, SiteIdx, Tank1Idx, PStart, "
             "PEnd, O2Fraction, PPO2Limit) VALUES (10, 1, 45001, 0.5, 1, 1, 200, 50, 32, 1.4), "
             "(20, 2, 45002, 0.5, 2, 2, 0, 0, 21, 1.4)"});
        ASSERT_NE(data, nullptr) << prompts.texts().join("|").toStdString();
        form = Own(context, std::make_unique<TEditForm>(
                                *data, platform::settings::FormStorage(store, "Edit"), nullptr));
        InstallEditLookups(*form, *data);
        relations = InstallEditRelations(*form, *data);
        // The dive window is replaced by a counter, so a test can tell how many reloads an edit
        // caused.
        form->RefreshDiveWindow = [this] { ++reloads; };
    }
    // Opens the editor on dive 10 at `page`, runs `inside` and closes it with OK or Cancel.
    void edit(int page, const std::function<void()>& inside, bool ok = false) {
        ASSERT_TRUE(data->tblDive.locate("Idx", 10));
        form->SelectPage(page);
        // The body runs from a zero-delay timer inside the editor's event loop, because
        // EditCurrentDive returns only once OK or Cancel is clicked; Cancel is the default.
        QTimer::singleShot(0, form, [this, inside, ok] {
            inside();
            (ok ? form->ButtonOK : form->ButtonCancel)->click();
        });
        form->EditCurrentDive();
    }
    // Maps the table names the cases use to the data module's datasets; an unknown name throws
    // from at().
    platform::db::Dataset& dataset(const char* table) {
        const std::map<QString, platform::db::Dataset*> tables = {
            {"Buddy", &data->tblBuddy},
            {"Fish", &data->tblFish},
            {"FishRelation", &data->tblFishRel},
            {"Wreck", &data->tblWreck},
            {"Dives", &data->tblDive}};
        return *tables.at(QString::fromLatin1(table));
    }
    template <class T> T* child(const char* name) {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Returns the first column as an integer, or -1 when the query yields no row.
    qint64 count(const char* sql) {
        platform::db::Statement s(data->Connection, QString::fromLatin1(sql));
        return s.step() ? s.integer(0) : -1;
    }
    QString text(const char* sql) {
        platform::db::Statement s(data->Connection, QString::fromLatin1(sql));
        return s.step() ? s.value(0).toString() : QStringLiteral("<none>");
    }
    void exec(const char* sql) {
        platform::db::Statement s(data->Connection, QString::fromLatin1(sql));
        s.execute();
    }
    // Offscreen the dialog never holds the focus: the focus a click would give is told.
    static void focusIn(QWidget* w) {
        QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(w, &event);
    }
    // Clicks the centre of the tab in the tab bar, as the user does, so whatever the editor does
    // on a tab click runs; setCurrentIndex would not go through the tab bar.
    static void clickTab(QTabWidget* pages, int tab) {
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                          pages->tabBar()->tabRect(tab).center());
    }
    // Types into a data-aware edit as the user does.
    static void type(TDBFieldEdit* edit, const char* text) {
        // Selecting everything first makes the keys replace the text.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    // Types into the named edit or memo as the user does; what it shows.
    void typeInto(const char* name, const char* text) {
        // A memo gets the keys at its cursor with nothing selected, so its text grows, while a
        // field edit is replaced; this is why checks on memos use contains.
        QWidget* w = child<QWidget>(name);
        ASSERT_NE(w, nullptr);
        if (auto* memo = qobject_cast<TDBFieldMemo*>(w))
            QTest::keyClicks(memo, QString::fromLatin1(text));
        else
            type(static_cast<TDBFieldEdit*>(w), text);
    }
    QString shown(const char* name) {
        QWidget* w = child<QWidget>(name);
        if (auto* memo = qobject_cast<TDBFieldMemo*>(w))
            return memo->toPlainText();
        auto* edit = qobject_cast<QLineEdit*>(w);
        return edit ? edit->text() : QStringLiteral("<none>");
    }
    // The item texts in list order.
    QStringList texts(QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    QTemporaryDir dir;
    platform::settings::SettingsStore store{dir.filePath("edit.ini")};
    TDiveData* data = nullptr;
    TEditForm* form = nullptr;
    TEditRelations* relations = nullptr;
    // Counts dive window reloads through RefreshDiveWindow.
    int reloads = 0;
};

TEST_F(EditRelationsTest, CheckingGearLinksTheDiveAndDeleteRefusalsAreTold) {
    edit(GearSheet, [&] {
        auto* list = child<TCheckListBoxU>("clbGear");
        auto* summary = child<QLineEdit>("EditGears");
        // Dive 10 links only Mask, so Mask starts ticked and fills both the summary and the name
        // edit.
        ASSERT_EQ(texts(list), QStringList({"Mask", "Fins"}));
        EXPECT_EQ(summary->text(), "Mask");
        EXPECT_EQ(child<QLineEdit>("EditGear")->text(), "Mask");
        // Ticking Fins links it at once: dive 10 has two relation rows before anything is closed.
        list->item(1)->setCheckState(Qt::Checked);
        EXPECT_EQ(summary->text(), "Mask, Fins");
        EXPECT_EQ(count("SELECT COUNT(*) FROM GearRelation WHERE DiveIdx = 10"), 2);
        list->setCurrentRow(1);
        // Fins is now linked to dives 10 and 20, the count of 2 that the refusal names, and the
        // list keeps it.
        child<QPushButton>("DeleteGearBtn")->click();
        EXPECT_EQ(prompts.texts("information"),
                  QStringList({"Can not delete this value, still used in other dives. Used: 2"}));
        EXPECT_EQ(texts(list), QStringList({"Mask", "Fins"}));
        list->setCurrentRow(0);
        // Mask is linked only to dive 10, the dive being edited, and is deleted; the summary drops
        // it.
        child<QPushButton>("DeleteGearBtn")->click();
        EXPECT_EQ(texts(list), QStringList({"Fins"}));
        EXPECT_EQ(summary->text(), "Fins");
    });
}

// The item ticked becomes the one Change, Delete and the default box act on.
TEST_F(EditRelationsTest, TickingAnItemMakesItTheOneTheButtonsActOn) {
    edit(GearSheet, [&] {
        auto* list = child<TCheckListBoxU>("clbGear");
        ASSERT_EQ(list->currentRow(), 0);
        list->item(1)->setCheckState(Qt::Checked);
        EXPECT_EQ(list->currentRow(), 1);
        EXPECT_EQ(child<QLineEdit>("EditGear")->text(), "Fins");
        // The default box acts on the ticked item, and no other row keeps the flag: one default in
        // the table, on Fins (Idx 2).
        child<QCheckBox>("DefaultGearCheckBox")->click();
        EXPECT_EQ(count("SELECT COUNT(*) FROM Gear WHERE DefaultItem = 1 AND Idx = 2"), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Gear WHERE DefaultItem = 1"), 1);
        child<QLineEdit>("EditGear")->setText("Flippers");
        child<QPushButton>("ChangeGearBtn")->click();
        EXPECT_EQ(texts(list), QStringList({"Mask", "Flippers"}));
        // Any prompts shown appear in the failure message.
        EXPECT_TRUE(prompts.texts("error").isEmpty()) << prompts.texts().join("|").toStdString();
    });
}

// A name that differs from another item's only in letter case is refused, and the user is told.
TEST_F(EditRelationsTest, ANameThatDiffersOnlyInCaseIsRefusedWithAMessage) {
    const QString taken = "The name already exists in the database. Choose another name!";
    edit(BuddiesSheet, [&] {
        auto* list = child<TCheckListBoxU>("clbBuddies");
        auto* name = child<QLineEdit>("EditBuddy");
        // Inserting "anna" is refused against Anna.
        name->setText("anna");
        child<QPushButton>("InsertBuddyBtn")->click();
        EXPECT_EQ(prompts.texts("error"), QStringList({taken}));
        EXPECT_EQ(texts(list), QStringList({"Anna", "Ben"}));
        list->setCurrentRow(1);
        // Renaming Ben to "ANNA" is refused the same way.
        name->setText("ANNA");
        child<QPushButton>("ChangeBuddyBtn")->click();
        EXPECT_EQ(prompts.texts("error"), QStringList({taken, taken}));
        EXPECT_EQ(texts(list), QStringList({"Anna", "Ben"}));
        // Its own name in another case.
        list->setCurrentRow(0);
        // Renaming Anna herself to "ANNA" is allowed because only other rows count; the error
        // count stays at 2.
        name->setText("ANNA");
        child<QPushButton>("ChangeBuddyBtn")->click();
        EXPECT_EQ(texts(list), QStringList({"ANNA", "Ben"}));
        EXPECT_EQ(prompts.texts("error").size(), 2);
    });
    edit(LocationSheet, [&] {
        auto* wrecks = child<QListWidget>("clbWreck");
        // Delta is added to site 1 outside the editor; the dataset is reopened and the list
        // rebuilt so it shows.
        exec("INSERT INTO Wreck (Idx, SiteIdx, Text) VALUES (4, 1, 'Delta')");
        ReopenDataSet(data->tblWreck);
        relations->ShowWreckList(-1);
        ASSERT_EQ(texts(wrecks), QStringList({"Alpha", "Delta"}));
        auto* name = child<QLineEdit>("EditWreck");
        // The current wreck, Alpha, renamed to "delta" clashes with Delta, and "BETA" clashes with
        // Beta, a wreck of another site, so wreck names are checked across sites.
        name->setText("delta");
        child<QPushButton>("ChangeWreckBtn")->click();
        name->setText("BETA");
        child<QPushButton>("InsertWreckBtn")->click();
        // Prompts are not cleared between the two edits, so the wreck page's two refusals follow
        // the buddy page's two.
        EXPECT_EQ(prompts.texts("error"), QStringList({taken, taken, taken, taken}));
        EXPECT_EQ(texts(wrecks), QStringList({"Alpha", "Delta"}));
    });
}

TEST_F(EditRelationsTest, DeleteAfterCtrlClickClearedTheHighlightAsksForAnItem) {
    edit(GearSheet, [&] {
        auto* list = child<TCheckListBoxU>("clbGear");
        // The first click selects Fins; the Ctrl+click on it clears the selection and leaves
        // nothing highlighted.
        const QPoint fins = list->visualItemRect(list->item(1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, fins);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, fins);
        ASSERT_TRUE(list->selectedItems().isEmpty());
        // Delete with nothing selected asks for an item and deletes nothing.
        QTest::keyClick(list, Qt::Key_Delete);
        EXPECT_EQ(prompts.texts("information"),
                  QStringList({"You have to choose an item to be deleted first!"}));
        EXPECT_EQ(texts(list), QStringList({"Mask", "Fins"}));
    });
}

TEST_F(EditRelationsTest, TheWrecksFollowTheDivesSite) {
    edit(LocationSheet, [&] {
        auto* wrecks = child<QListWidget>("clbWreck");
        EXPECT_EQ(texts(wrecks), QStringList({"Alpha"}));
        auto* sites = child<TDBLookupCombo>("DBLookupComboPlusSites");
        const int wall = sites->findText("Wall");
        sites->setCurrentIndex(wall);
        // activated is emitted by hand because setCurrentIndex alone does not emit it, and the
        // editor reacts to the user's choice.
        emit sites->activated(wall);
        // Wall's wrecks replace Reef's and the first becomes current, filling the name edit and
        // the group title, which ends in a space.
        EXPECT_EQ(texts(wrecks), QStringList({"Beta", "Gamma"}));
        EXPECT_EQ(child<QLineEdit>("EditWreck")->text(), "Beta");
        EXPECT_EQ(child<QGroupBox>("GroupBoxWreck")->title(), "Wreck: Beta ");
        wrecks->setCurrentRow(1);
        // Deleting Gamma, the last row, leaves Beta current at row 0.
        child<QPushButton>("DeleteWreckBtn")->click();
        EXPECT_EQ(texts(wrecks), QStringList({"Beta"}));
        EXPECT_EQ(wrecks->currentRow(), 0);
    });
}

TEST_F(EditRelationsTest, TheSiteSheetsComeInOrderAndShowTheNotesOfTheSiteAndTheWreck) {
    edit(LocationSheet, [&] {
        auto* pages = child<QTabWidget>("PageControlSite");
        QStringList tabs;
        // Only visible tabs are listed, so a hidden one does not count toward the order.
        for (int i = 0; i < pages->count(); ++i)
            if (pages->isTabVisible(i))
                tabs << pages->tabText(i);
        EXPECT_EQ(tabs,
                  QStringList({"Site", "Site Notes", "Wrecks", "Wreck Pictures", "Wreck Notes"}));
        struct Step {
            const char* site; // none: the wreck list's second item is clicked
            const char* siteNotes;
            const char* siteTitle;
            const char* wreckNotes;
            const char* wreckTitle;
            const char* cargo;
        };
        const Step steps[] = {
            {nullptr, "Shallow reef", "Dive Site: Reef ", "Alpha lies upright", "Wreck: Alpha ",
             "Coal"},
            {"Wall", "Steep wall", "Dive Site: Wall ", "Beta broke up", "Wreck: Beta ", ""},
            {nullptr, "Steep wall", "Dive Site: Wall ", "Gamma on its side", "Wreck: Gamma ", ""},
        };
        auto* sites = child<TDBLookupCombo>("DBLookupComboPlusSites");
        // Step one keeps Reef, which has one wreck, so nothing is clicked and Alpha shows. Step
        // two chooses Wall and its first wreck, Beta. Step three clicks Wall's second wreck,
        // Gamma, while the site notes stay Wall's.
        for (const Step& s : steps) {
            SCOPED_TRACE(s.wreckTitle);
            if (s.site) {
                const int item = sites->findText(QString::fromLatin1(s.site));
                sites->setCurrentIndex(item);
                emit sites->activated(item);
            } else if (child<QListWidget>("clbWreck")->count() > 1) {
                child<QListWidget>("clbWreck")->setCurrentRow(1);
            }
            EXPECT_EQ(shown("DBRichEditSiteNotes"), s.siteNotes);
            EXPECT_EQ(child<QGroupBox>("GroupBoxSiteNotes")->title(), s.siteTitle);
            EXPECT_EQ(shown("DBRichEditWreckNotes"), s.wreckNotes);
            EXPECT_EQ(child<QGroupBox>("GroupBoxWreckNotes")->title(), s.wreckTitle);
            EXPECT_EQ(shown("DBRichEditWreckCargo"), s.cargo);
        }
    });
}

TEST_F(EditRelationsTest, NotesAndWreckDetailsAreKeptAtAPageChangeAndOkAndDroppedAtCancel) {
    struct Case {
        const char* edit;
        const char* sql;
        const char* stored;
    };
    const Case cases[] = {
        {"DBRichEditSiteNotes", "SELECT Notes FROM Site WHERE Idx = 1", "Shallow reef"},
        {"DBRichEditWreckNotes", "SELECT Notes FROM Wreck WHERE Idx = 1", "Alpha lies upright"},
        {"DBRichEditWreckCargo", "SELECT Cargo FROM Wreck WHERE Idx = 1", "Coal"},
        {"DBEditWreckShipType", "SELECT ShipType FROM Wreck WHERE Idx = 1", ""},
    };
    // Each edit is tried once with OK and once with Cancel.
    for (const Case& c : cases)
        for (const bool ok : {true, false}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.edit).arg(ok).toStdString());
            edit(
                LocationSheet,
                [&] {
                    // Typed, never left: the page change writes and posts it.
                    typeInto(c.edit, "Cutter");
                    // The page change writes and posts the typed text: the database holds Cutter
                    // while the editor is still open.
                    form->SelectPage(NotesSheet);
                    EXPECT_TRUE(text(c.sql).contains("Cutter")) << text(c.sql).toStdString();
                    form->SelectPage(LocationSheet);
                    EXPECT_TRUE(shown(c.edit).contains("Cutter"));
                    // Typed again and closed at once: OK writes it too.
                    typeInto(c.edit, "Ketch");
                },
                ok);
            // After OK, Ketch is stored; after Cancel the original value is back, even though
            // Cutter had reached the database at the page change.
            const QString stored = text(c.sql);
            if (ok) {
                EXPECT_TRUE(stored.contains("Ketch")) << stored.toStdString();
            } else {
                EXPECT_EQ(stored, c.stored);
            }
            // The rows are reset after each case so the next case starts from the values SetUp
            // gave.
            exec("UPDATE Site SET Notes = 'Shallow reef' WHERE Idx = 1");
            exec("UPDATE Wreck SET Notes = 'Alpha lies upright', Cargo = 'Coal', "
                 "ShipType = NULL WHERE Idx = 1");
        }
}

TEST_F(EditRelationsTest, ASiteWithoutWrecksLeavesTheWreckNotesBlankAndReadOnly) {
    edit(
        LocationSheet,
        [&] {
            auto* sites = child<TDBLookupCombo>("DBLookupComboPlusSites");
            const int cove = sites->findText("Cove");
            sites->setCurrentIndex(cove);
            emit sites->activated(cove);
            // Cove has no wreck: the list is empty and the wreck group's title has nothing between
            // "Wreck:" and its trailing space.
            EXPECT_EQ(child<QListWidget>("clbWreck")->count(), 0);
            EXPECT_EQ(shown("DBRichEditSiteNotes"), "Sandy cove");
            EXPECT_EQ(child<QGroupBox>("GroupBoxWreckNotes")->title(), "Wreck:  ");
            for (const char* name :
                 {"DBRichEditWreckNotes", "DBRichEditWreckCargo", "DBEditWreckReason"}) {
                SCOPED_TRACE(name);
                EXPECT_EQ(shown(name), "");
                // The wreck table still stands on a wreck of another site: nothing typed may
                // reach it.
                typeInto(name, "Lost");
                // The edit goes on showing nothing after the typing.
                EXPECT_EQ(shown(name), "");
            }
            // The wreck dataset never left Browse, so nothing is pending for OK to post.
            EXPECT_EQ(data->tblWreck.state(), platform::db::DatasetState::Browse);
            // Back at a site with a wreck, its notes show and take input again.
            const int reef = sites->findText("Reef");
            sites->setCurrentIndex(reef);
            emit sites->activated(reef);
            EXPECT_EQ(shown("DBRichEditWreckNotes"), "Alpha lies upright");
            // The memo appends, so Alpha's notes keep their text with " fine" after it, which OK
            // stores.
            typeInto("DBRichEditWreckNotes", " fine");
        },
        true);
    // No wreck row of any site got "Lost" in any of the three fields.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Wreck WHERE Notes LIKE '%Lost%' OR Cargo LIKE "
                    "'%Lost%' OR Reason LIKE '%Lost%'"),
              0);
    const QString alpha = text("SELECT Notes FROM Wreck WHERE Idx = 1");
    EXPECT_TRUE(alpha.contains("Alpha lies upright") && alpha.contains(" fine"))
        << alpha.toStdString();
}

TEST_F(EditRelationsTest, APressureEditReloadsTheDiveWindowOnce) {
    edit(GasTankSheet, [&] {
        EXPECT_EQ(reloads, 0);
        auto* start = child<TDBFieldEdit>("PStart");
        // Leaving the edit (offscreen the dialog never holds the focus, so it is told).
        start->selectAll();
        QTest::keyClicks(start, "210");
        // After 210 is typed and the edit is left, the window reloads once and dive 10's PStart is
        // already stored as 210.
        emit start->editingFinished();
        EXPECT_EQ(reloads, 1);
        EXPECT_EQ(count("SELECT PStart FROM Dives WHERE Idx = 10"), 210);
        // A read-only pressure leaves the dive window alone.
        start->setReadOnly(true);
        emit start->editingFinished();
        EXPECT_EQ(reloads, 1);
        // Another tank chosen for the slot.
        auto* tank = child<TDBLookupCombo>("DBLookupComboPlusTank");
        const int other = tank->findText("15l");
        tank->setCurrentIndex(other);
        // Choosing the 15l tank reloads the window once more.
        emit tank->activated(other);
        EXPECT_EQ(reloads, 2);
        // Panel4 is the panel the consumption test reads as slot 2's average; no figures are
        // supplied here, and it shows the not-set text.
        EXPECT_EQ(child<QLabel>("Panel4")->text(), "--- ");
    });
}

} // namespace

namespace {

// An emptied pressure is not set: it shows "---", and so does the pressure drop, which needs
// both pressures.
TEST_F(EditRelationsTest, AnEmptiedPressureIsStoredAsNotSet) {
    // PEnd is emptied first, then PStart, each in its own session; either one alone blanks the
    // pressure drop.
    for (const char* field : {"PEnd", "PStart"}) {
        SCOPED_TRACE(field);
        edit(
            GasTankSheet,
            [&] {
                auto* pressure = child<TDBFieldEdit>(field);
                pressure->selectAll();
                // Backspace on the selected text leaves the edit empty.
                QTest::keyClick(pressure, Qt::Key_Backspace);
                // Offscreen the dialog never holds the focus: leaving the edit is told.
                emit pressure->editingFinished();
                EXPECT_EQ(pressure->text(), "---");
                EXPECT_EQ(child<TDBFieldEdit>("DPressure")->text(), "---");
            },
            true);
        // COALESCE turns a stored NULL into 'null'; a stored 0 or empty string would not match.
        EXPECT_EQ(text(qPrintable(QStringLiteral("SELECT COALESCE(%1, 'null') FROM Dives WHERE "
                                                 "Idx = 10")
                                      .arg(field))),
                  "null");
        EXPECT_TRUE(prompts.texts("error").isEmpty()) << prompts.texts().join("|").toStdString();
        // Both pressures are put back and the dataset reopened, so the next field starts from 200
        // and 50.
        exec("UPDATE Dives SET PStart = 200, PEnd = 50 WHERE Idx = 10");
        ReopenDataSet(data->tblDive);
    }
}

TEST_F(EditRelationsTest, TheSizeChoiceOfTheShownSheetDrivesAllThreeAndCancelRestoresIt) {
    // Both unit flags start off, so each click below has something to change and Cancel has
    // something to restore.
    context.Units.ShowFullVolume = false;
    context.Units.UseVanDerWaals = false;
    edit(GasTankSheet, [&] {
        EXPECT_TRUE(child<QRadioButton>("RadioButtonEmpty2")->isChecked());
        // The van der Waals box is disabled while the empty size is chosen.
        EXPECT_FALSE(child<QCheckBox>("CheckBoxT1")->isEnabled());
        // Tank 2's sheet is not shown: its click changes nothing.
        child<QRadioButton>("RadioButtonFull2")->click();
        EXPECT_FALSE(context.Units.ShowFullVolume);
        // Full on the shown sheet sets the flag and also checks Full on the other two tank sheets.
        child<QRadioButton>("RadioButtonFull")->click();
        EXPECT_TRUE(context.Units.ShowFullVolume);
        for (const char* name : {"RadioButtonFull2", "RadioButtonFull3"})
            EXPECT_TRUE(child<QRadioButton>(name)->isChecked()) << name;
        EXPECT_TRUE(child<QCheckBox>("CheckBoxT3")->isEnabled());
        // Ticking tank 1's box sets UseVanDerWaals and ticks tank 2's box too.
        child<QCheckBox>("CheckBoxT1")->click();
        EXPECT_TRUE(context.Units.UseVanDerWaals);
        EXPECT_TRUE(child<QCheckBox>("CheckBoxT2")->isChecked());
    });
    // Cancel puts both flags and tank 1's controls back; the form is owned by the context and can
    // still be read after it closes.
    EXPECT_FALSE(context.Units.ShowFullVolume);
    EXPECT_FALSE(context.Units.UseVanDerWaals);
    EXPECT_TRUE(child<QRadioButton>("RadioButtonEmpty")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("CheckBoxT1")->isChecked());
}

} // namespace

namespace {

TEST_F(EditRelationsTest, TheFishOnThisDiveSheetShowsTheDivesRelationRow) {
    struct Case {
        const char* fish; // selected; none: the list is empty
        bool shown;
    };
    // Cod has a relation row on dive 10, so its sheet shows; Eel's row belongs to dive 20, so the
    // sheet is hidden; with no fish at all it is hidden too.
    const Case cases[] = {{"Cod", true}, {"Eel", false}, {nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fish ? c.fish : "no fish");
        // The fish table is emptied only for the last case, so the earlier cases still see both
        // fish.
        if (!c.fish)
            exec("DELETE FROM Fish");
        edit(TabSheetFish, [&] {
            auto* list = child<TCheckListBoxU>("clbFish");
            auto* pages = child<QTabWidget>("PageControlFish");
            const int tab = pages->indexOf(child<QWidget>("TabSheetDive"));
            if (c.fish)
                list->setCurrentRow(texts(list).indexOf(c.fish));
            EXPECT_EQ(pages->isTabVisible(tab), c.shown);
            if (!c.shown)
                return;
            // The relation's 3 and 25 show with their units, and Shoal 1 ticks the box.
            EXPECT_EQ(child<TDBFieldEdit>("DBEditFishRelAmount")->text(), "3 pieces");
            EXPECT_EQ(child<TDBFieldEdit>("DBEditFishRelLength")->text(), "25 cm");
            EXPECT_TRUE(child<QCheckBox>("DBCheckBoxShoal")->isChecked());
            EXPECT_EQ(child<TDBFieldMemo>("DBRichEditFishRelNotes")->toPlainText(),
                      "near the wall");
        });
    }
}

TEST_F(EditRelationsTest, TickingTheSelectedFishShowsItsOnThisDiveSheet) {
    edit(TabSheetFish, [&] {
        auto* list = child<TCheckListBoxU>("clbFish");
        auto* pages = child<QTabWidget>("PageControlFish");
        const int tab = pages->indexOf(child<QWidget>("TabSheetDive"));
        const int eel = texts(list).indexOf("Eel");
        // Eel is not on dive 10; ticking it gives the dive a relation and shows the sheet, and
        // unticking hides it again.
        list->setCurrentRow(eel);
        ASSERT_FALSE(pages->isTabVisible(tab));
        list->item(eel)->setCheckState(Qt::Checked);
        EXPECT_TRUE(pages->isTabVisible(tab));
        list->item(eel)->setCheckState(Qt::Unchecked);
        EXPECT_FALSE(pages->isTabVisible(tab));
    });
}

TEST_F(EditRelationsTest, TheDetailSheetsStayWhileTheListIsEmpty) {
    struct Case {
        int page;
        const char* table;
        const char* pages;
        const char* insert;
    };
    const Case cases[] = {{BuddiesSheet, "Buddy", "PageControlBuddy", "InsertBuddyBtn"},
                          {TabSheetFish, "Fish", "PageControlFish", "InsertFishBtn"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Emptying the table leaves the list without items.
        exec(QStringLiteral("DELETE FROM %1").arg(c.table).toLatin1().constData());
        edit(c.page, [&] {
            auto* pages = child<QTabWidget>(c.pages);
            // While the list is empty, the click on the second tab leaves the first sheet current;
            // after Insert makes an item, the same click reaches it.
            clickTab(pages, 1);
            EXPECT_EQ(pages->currentIndex(), 0);
            child<QPushButton>(c.insert)->click();
            clickTab(pages, 1);
            EXPECT_EQ(pages->currentIndex(), 1);
        });
    }
}

TEST_F(EditRelationsTest, EscapeRedrawsTheDefaultMarkOfTheDroppedFlag) {
    // Buddies and fish keep a default flag pending with the page's other edits; Escape in the
    // name edit or in a detail edit drops it, and the list's mark and the box follow.
    struct Case {
        int page;
        const char* table;
        const char* list;
        const char* box;
        const char* escapeIn;
    };
    const Case cases[] = {
        {BuddiesSheet, "Buddy", "clbBuddies", "DefaultBuddyCheckBox", "EditBuddy"},
        {BuddiesSheet, "Buddy", "clbBuddies", "DefaultBuddyCheckBox", "DBEditBuddyFirstName"},
        {TabSheetFish, "Fish", "clbFish", "DefaultFishCheckBox", "EditFish"},
        {TabSheetFish, "Fish", "clbFish", "DefaultFishCheckBox", "DBRichEditFishNotes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escapeIn);
        edit(c.page, [&] {
            auto* list = child<TCheckListBoxU>(c.list);
            auto* box = child<QCheckBox>(c.box);
            // Each list starts on its first row with no default mark.
            ASSERT_EQ(list->currentRow(), 0);
            ASSERT_FALSE(list->Marked(0));
            // The click only makes the flag pending: the row is marked and the dataset leaves
            // Browse.
            box->click();
            ASSERT_TRUE(list->Marked(0));
            ASSERT_NE(dataset(c.table).state(), platform::db::DatasetState::Browse);
            // Escape in the name edit or in a detail edit cancels the dataset, and the mark and
            // the box follow.
            QTest::keyClick(child<QWidget>(c.escapeIn), Qt::Key_Escape);
            EXPECT_EQ(dataset(c.table).state(), platform::db::DatasetState::Browse);
            EXPECT_FALSE(list->Marked(0));
            EXPECT_FALSE(box->isChecked());
        });
        // Closed with Cancel, no row of the table holds a default flag.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DefaultItem <> 0")
                            .arg(c.table)
                            .toLatin1()
                            .constData()),
                  0);
    }
}

// How a pending edit of a page's row comes about: typed into a detail edit, or (no edit for it
// on the page) written into the row.
struct PendingCase {
    int page;
    const char* table;
    const char* edit; // none: the row's field is written
    const char* field;
    // Idx of the row the field is read from; for FishRelation it is the fish's Idx on dive 10.
    int idx;
    // What the field holds before the edit, as read back through the dataset.
    const char* stored;
};

// The wreck's Reason appears twice, once written into the row and once typed into its edit; Weight
// on the gear page is a field of the dive row itself.
const PendingCase kPending[] = {
    {BuddiesSheet, "Buddy", "DBEditBuddyFirstName", "FirstName", 1, "Ann"},
    {TabSheetFish, "Fish", "DBEditFishLatinName", "LatinName", 1, "Gadus"},
    {TabSheetFish, "FishRelation", "DBRichEditFishRelNotes", "Notes", 1, "near the wall"},
    {LocationSheet, "Wreck", nullptr, "Reason", 1, ""},
    {LocationSheet, "Wreck", "DBEditWreckReason", "Reason", 1, ""},
    {LocationSheet, "Wreck", "DBRichEditWreckNotes", "Notes", 1, "Alpha lies upright"},
    {GearSheet, "Dives", "Weight", "Weight", 10, "0"},
};

TEST_F(EditRelationsTest, EscapeInTheNameEditDropsThePendingEditOfTheRow) {
    // The name edit of each page, where Escape is pressed.
    const std::map<int, const char*> names = {{BuddiesSheet, "EditBuddy"},
                                              {TabSheetFish, "EditFish"},
                                              {LocationSheet, "EditWreck"},
                                              {GearSheet, "EditGear"}};
    for (const PendingCase& c : kPending) {
        // The fish relation case is left out here.
        if (QLatin1String(c.table) == QLatin1String("FishRelation"))
            continue; // its Escape is the sheet's own
        SCOPED_TRACE(c.edit ? c.edit : c.table);
        edit(c.page, [&] {
            platform::db::Dataset& row = dataset(c.table);
            if (c.edit) {
                // typeInto replaces an edit's text with "7" or appends it to a memo; either leaves
                // the row in an edit state.
                typeInto(c.edit, "7");
            } else {
                row.edit();
                row.field(c.field).setValue("Storm");
            }
            ASSERT_NE(row.state(), platform::db::DatasetState::Browse);
            // Escape returns the row to Browse with its stored value, the edit shows the field's
            // text again, and the editor itself stays open.
            QTest::keyClick(child<QLineEdit>(names.at(c.page)), Qt::Key_Escape);
            EXPECT_EQ(row.state(), platform::db::DatasetState::Browse);
            EXPECT_EQ(row.value(c.field).toString(), c.stored);
            if (c.edit) {
                EXPECT_EQ(shown(c.edit), row.field(c.field).text());
            }
            EXPECT_TRUE(form->isVisible());
        });
    }
}

TEST_F(EditRelationsTest, EnteringTheListPostsWhatItsDetailsHold) {
    const std::map<int, const char*> lists = {
        {BuddiesSheet, "clbBuddies"}, {TabSheetFish, "clbFish"}, {LocationSheet, "clbWreck"}};
    for (const PendingCase& c : kPending) {
        // The gear page has no entry in the map, so the dive's Weight case is skipped.
        if (!lists.count(c.page))
            continue;
        SCOPED_TRACE(c.table);
        edit(c.page, [&] {
            if (c.edit) {
                typeInto(c.edit, "7");
            } else {
                platform::db::Dataset& row = dataset(c.table);
                row.edit();
                row.field(c.field).setValue("7");
            }
            // focusIn stands for the click into the list, which must post the row.
            focusIn(child<QWidget>(lists.at(c.page)));
            // For the buddy case this gives SELECT FirstName FROM Buddy WHERE Idx = 1; for the
            // fish relation it gives SELECT Notes FROM FishRelation WHERE DiveIdx = 10 AND Idx =
            // 1.
            const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                                    .arg(c.field, c.table,
                                         QLatin1String(c.table) == QLatin1String("FishRelation")
                                             ? QStringLiteral("DiveIdx = 10 AND Idx")
                                             : QStringLiteral("Idx"))
                                    .arg(c.idx);
            // contains is used because a memo keeps its old text ahead of the typed 7.
            EXPECT_TRUE(text(sql.toLatin1().constData()).contains("7"));
        });
    }
}

TEST_F(EditRelationsTest, APageChangeAndOkPostTheTypedDetails) {
    ASSERT_TRUE(data->tblDive.locate("Idx", 10));
    // One session moves from the buddy page to the fish page before OK, so it is set up here
    // without edit().
    form->SelectPage(BuddiesSheet);
    QTimer::singleShot(0, form, [this] {
        // Typed, never left: the editor writes it before it posts.
        type(child<TDBFieldEdit>("DBEditBuddyFirstName"), "Anne");
        // The page change writes and posts Anne before any OK.
        form->SelectPage(NotesSheet);
        EXPECT_EQ(text("SELECT FirstName FROM Buddy WHERE Idx = 1"), "Anne");
        form->SelectPage(TabSheetFish);
        type(child<TDBFieldEdit>("DBEditFishLatinName"), "Gadus morhua");
        // OK writes the Latin name that was typed and never left.
        form->ButtonOK->click();
    });
    form->EditCurrentDive();
    EXPECT_EQ(text("SELECT LatinName FROM Fish WHERE Idx = 1"), "Gadus morhua");
    EXPECT_EQ(text("SELECT FirstName FROM Buddy WHERE Idx = 1"), "Anne");
}

TEST_F(EditRelationsTest, TheBuddysAddressShowsItsCountry) {
    struct Case {
        int buddy;
        const char* shown;
        bool inList;
    };
    // Switzerland is one of the combo's items, but Atlantis is not and is added to the list,
    // giving one item more: 240 against 241.
    const Case cases[] = {{0, "Switzerland", true}, {1, "Atlantis", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        edit(BuddiesSheet, [&] {
            child<TCheckListBoxU>("clbBuddies")->setCurrentRow(c.buddy);
            auto* pages = child<QTabWidget>("PageControlBuddy");
            pages->setCurrentWidget(child<QWidget>("TabSheet5"));
            auto* country = child<QComboBox>("DBComboBoxBCountry");
            EXPECT_EQ(country->currentText(), c.shown);
            EXPECT_EQ(country->count(), c.inList ? 240 : 241);
            // Entering it selects the text, cut to the field's size.
            country->setEditText(QString(60, QLatin1Char('x')));
            focusIn(country);
            EXPECT_EQ(country->lineEdit()->selectedText(), QString(50, QLatin1Char('x')));
            const int spain = country->findText("Spain");
            country->setCurrentIndex(spain);
            // A chosen list item is written to the buddy row at once.
            emit country->activated(spain);
            EXPECT_EQ(data->tblBuddy.value("Country").toString(), "Spain");
        });
    }
}

// A buddy's country typed or pasted longer than the column is refused naming the field and its
// length, the stored country kept and shown again; a list item is taken as it stands.
TEST_F(EditRelationsTest, ACountryTooLongForTheBuddyIsRefused) {
    edit(BuddiesSheet, [&] {
        child<TCheckListBoxU>("clbBuddies")->setCurrentRow(0);
        child<QTabWidget>("PageControlBuddy")->setCurrentWidget(child<QWidget>("TabSheet5"));
        auto* country = child<QComboBox>("DBComboBoxBCountry");
        ASSERT_EQ(country->currentText(), "Switzerland");
        prompts.clear();
        country->lineEdit()->selectAll();
        // 54 characters are pasted through the clipboard and the paste key, as the user pastes.
        QApplication::clipboard()->setText(QString(54, QLatin1Char('x')));
        QTest::keySequence(country->lineEdit(), QKeySequence::Paste);
        EXPECT_EQ(prompts.texts("error"),
                  QStringList{"Country: the text is longer than 50 characters."});
        // After the refusal, the stored Switzerland is shown again and the row keeps it.
        EXPECT_EQ(country->currentText(), "Switzerland");
        EXPECT_EQ(data->tblBuddy.value("Country").toString(), "Switzerland");
        // A typed character is added and reaches the row at once, giving Switzerlande.
        QTest::keyClicks(country->lineEdit(), "e");
        EXPECT_EQ(data->tblBuddy.value("Country").toString(), "Switzerlande");
    });
}

TEST_F(EditRelationsTest, TheTankSheetShowsTheTanksValuesReadOnlyAndItsGasEditable) {
    // Capacity display, so the volume shows as 12.
    context.Units.ShowFullVolume = false;
    edit(GasTankSheet, [&] {
        struct Case {
            const char* field;
            const char* shown; // the start of the text
            bool readOnly;
        };
        // DPressure is 200 - 50 = 150; MODT1 is 1.4 / 0.32 = 4.375 bar, or 43.75 m, less 10, which
        // gives 33.75 and starts with 33. The computed values are read-only, and the pressures and
        // gas are editable.
        const Case cases[] = {
            {"Tank1Query.Volume", "12", true},
            {"Tank1Query.NominalPressure", "200", true},
            {"DPressure", "150", true},
            {"PStart", "200", false},
            {"PEnd", "50", false},
            {"O2Fraction", "32", false},
            {"PPO2Limit", "1.4", false},
            {"MODT1", "33", true},
        };
        for (const Case& c : cases) {
            auto* e = child<TDBFieldEdit>(c.field);
            EXPECT_TRUE(e->text().startsWith(c.shown)) << c.field << " " << e->text().toStdString();
            EXPECT_EQ(e->isReadOnly(), c.readOnly) << c.field;
        }
    });
}

// The values the data module computes from the gas and the pressures follow each edit of the
// values they come from, on every tank's sheet, before anything is stored.
TEST_F(EditRelationsTest, TheModAndThePressureDropFollowTheirEdits) {
    // Tanks 2 and 3 get the same gas and pressures as tank 1, so one table of expected values
    // serves all three tanks.
    exec("UPDATE Dives SET O2Fraction2 = 32, PPO2Limit2 = 1.4, O2Fraction3 = 32, "
         "PPO2Limit3 = 1.4, PStart2 = 200, PEnd2 = 50, PStart3 = 200, PEnd3 = 50 WHERE Idx = 10");
    ReopenDataSet(data->tblDive);
    struct Case {
        QByteArray typedField;
        const char* typed;
        QByteArray computed;
        const char* shown; // the start of the computed field's text
    };
    // n is the suffix of the typed fields, empty for tank 1, and t is the suffix of the MOD field,
    // which is 1 for tank 1.
    for (const char* s : {"", "2", "3"}) {
        const QByteArray n(s);
        const QByteArray t = n.isEmpty() ? QByteArray("1") : n;
        // The cases run in order in one session and build on each other: 50 % under the 1.6 limit
        // set before gives 3.2 bar, 32 m less 10, so 22; PEnd 80 against PStart 200 gives 120; and
        // PStart 230 against that 80 gives 150.
        const Case cases[] = {
            {"O2Fraction" + n, "28", "MODT" + t, "40"}, // 1.4 bar / 28 % - 10 m
            {"PPO2Limit" + n, "1.6", "MODT" + t, "47"}, // 1.6 bar / 28 %
            {"O2Fraction" + n, "50", "MODT" + t, "22"},
            {"PEnd" + n, "80", "DPressure" + n, "120"},
            {"PStart" + n, "230", "DPressure" + n, "150"},
        };
        edit(GasTankSheet, [&] {
            for (const Case& c : cases) {
                SCOPED_TRACE(c.typedField.toStdString() + " " + c.typed);
                auto* typed = child<TDBFieldEdit>(c.typedField);
                type(typed, c.typed);
                // Offscreen the dialog never holds the focus: leaving the edit is told.
                emit typed->editingFinished();
                const QString shown = child<TDBFieldEdit>(c.computed)->text();
                EXPECT_TRUE(shown.startsWith(QString::fromLatin1(c.shown))) << shown.toStdString();
            }
        });
    }
    // No error prompt is expected across the three sessions.
    EXPECT_TRUE(prompts.texts("error").isEmpty()) << prompts.texts().join("|").toStdString();
}

TEST_F(EditRelationsTest, TheSizeChoiceSwitchesTheNominalPressuresAndTheEquation) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "capacity" : "volume");
        // The flag starts opposite to the choice, so the click changes it.
        context.Units.ShowFullVolume = !full;
        context.Units.UseVanDerWaals = true;
        edit(
            GasTankSheet,
            [&] {
                child<QRadioButton>(full ? "RadioButtonFull" : "RadioButtonEmpty")->click();
                // The size follows: the free-gas volume at the nominal pressure (by the van der
                // Waals equation), or the capacity.
                EXPECT_EQ(child<TDBFieldEdit>("Tank1Query.Volume")->text(),
                          full ? "2436 liter" : "12.0 liter");
                // The per-tank van der Waals boxes and the nominal-pressure labels and fields are
                // enabled only with the full size; the common box and its label show only then,
                // and here it is ticked and disabled.
                for (const char* name :
                     {"CheckBoxT1", "CheckBoxT2", "CheckBoxT3", "LabelNominalPressure1",
                      "LabelNominalPressure3", "Tank1Query.NominalPressure",
                      "Tank2Query.NominalPressure"})
                    EXPECT_EQ(child<QWidget>(name)->isEnabled(), full) << name;
                for (const char* name : {"CheckBoxTEdit", "LabelTEdit"})
                    EXPECT_EQ(child<QWidget>(name)->isHidden(), !full) << name;
                EXPECT_TRUE(child<QCheckBox>("CheckBoxTEdit")->isChecked());
                EXPECT_FALSE(child<QCheckBox>("CheckBoxTEdit")->isEnabled());
                // The tank's name panel holds the page still and gives the choice back as it
                // was.
                child<QAction>("MenuItemEdit")->trigger();
                EXPECT_FALSE(child<QWidget>("RadioButtonFull")->isEnabled());
                EXPECT_FALSE(child<QWidget>("CheckBoxT1")->isEnabled());
                // Cancel on the name panel enables the size choice again and puts tank 2's box
                // back to what the size allows.
                child<QPushButton>("TankEditCancelBtn")->click();
                EXPECT_TRUE(child<QWidget>("RadioButtonFull")->isEnabled());
                EXPECT_EQ(child<QWidget>("CheckBoxT2")->isEnabled(), full);
                if (full) {
                    // Unticking tank 3's box clears the common box and tank 1's: all three follow
                    // one flag.
                    child<QCheckBox>("CheckBoxT3")->click();
                    EXPECT_FALSE(child<QCheckBox>("CheckBoxTEdit")->isChecked());
                    EXPECT_FALSE(child<QCheckBox>("CheckBoxT1")->isChecked());
                }
            },
            true);
        // After OK the choices are read back from the settings; each default is the opposite of
        // the expected value, so a missing key fails.
        const platform::settings::FormStorage kept(store, "Edit");
        EXPECT_EQ(kept.readBool("RadioButtonFull", "Checked", !full), full);
        // Tank 1's box ends unticked in the full case, cleared by tank 3, and ticked in the volume
        // case, where UseVanDerWaals stayed on.
        EXPECT_EQ(kept.readBool("CheckBoxT1", "Checked", full), !full);
    }
}

TEST_F(EditRelationsTest, TheGasTypeStoresItsItemIndex) {
    // Each of the six items in turn: the tank sheet's OK stores the item's index as GasType.
    for (int item = 0; item < 6; ++item) {
        SCOPED_TRACE(item);
        edit(GasTankSheet, [&] {
            child<QToolButton>("SpeedButtonTank1Edit")->click();
            auto* gas = child<QComboBox>("ComboBoxGasType");
            ASSERT_EQ(gas->count(), 6);
            gas->setCurrentIndex(item);
            emit gas->activated(item);
            child<QPushButton>("ButtonTankOK")->click();
            EXPECT_EQ(count("SELECT GasType FROM Tank WHERE Idx = 1"), item);
        });
    }
}

} // namespace

namespace {

// The consumption panels show the dive window's figures for a tank with a size and a pressure
// drop; a tank given a size in this session (chosen on the combo, or sized on its sheet) shows them
// at once, and still after a page change, not only once the editor is opened again.
TEST_F(EditRelationsTest, ATankGivenASizeInTheSessionShowsItsConsumptionAtOnce) {
    // Tank 3 has no size, so a dive using it shows no consumption until it gets one.
    exec("INSERT INTO Tank (Idx, Text, Volume, NominalPressure, GasType) VALUES "
         "(3, 'bare', 0, 200, 0)");
    // The figures are supplied directly; entry n - 1 of each array belongs to slot n.
    form->ShownConsumption = [](TConsumptionFacts& facts) {
        facts.Average = {12.9, 14.1, 0};
        facts.Maximum = {13.6, 15.2, 0};
    };
    struct Case {
        int slot;     // 1, 2
        bool bySheet; // sized on the tank sheet; else another tank chosen on the combo
        const char* average;
        const char* maximum;
    } const cases[] = {
        {1, false, "12.9 l/min ", "13.6 l/min "},
        {1, true, "12.9 l/min ", "13.6 l/min "},
        {2, false, "14.1 l/min ", "15.2 l/min "},
        {2, true, "14.1 l/min ", "15.2 l/min "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slot) + (c.bySheet ? " sheet" : " combo"));
        // Each case puts tank 3 back to no size, because the sheet cases store 12 for it, and
        // gives both slots tank 3 with pressure drops of 150 and 100.
        exec("UPDATE Tank SET Volume = 0 WHERE Idx = 3");
        exec("UPDATE Dives SET Tank1Idx = 3, Tank2Idx = 3, PStart = 200, PEnd = 50, "
             "PStart2 = 200, PEnd2 = 100, Profile = x'0102030405060708' WHERE Idx = 10");
        ReopenDataSet(data->tblDive);
        const QString n = QString::number(c.slot);
        // Reads the slot's two panels, average then maximum: Panel2 and Panel3 for slot 1, Panel4
        // and Panel5 for slot 2.
        const auto panels = [&] {
            const auto panel = [&](int i) {
                return child<QLabel>(qPrintable(QStringLiteral("Panel%1").arg(i)))->text();
            };
            return (panel(2 * c.slot) + "|" + panel(2 * c.slot + 1)).toStdString();
        };
        edit(
            GasTankSheet,
            [&] {
                // The speed button shows the slot's tank sheet; without a size, both panels show
                // the not-set text.
                child<QToolButton>(qPrintable("SpeedButton" + n))->click();
                EXPECT_EQ(panels(), "--- |--- ");
                if (c.bySheet) {
                    child<QToolButton>(qPrintable("SpeedButtonTank" + n + "Edit"))->click();
                    auto* pages = child<QTabWidget>("PageControlTank");
                    // The Volume edit is looked up on the current tank page, since each page can
                    // hold one of that name.
                    auto* volume = pages->currentWidget()->findChild<TDBFieldEdit*>("Volume");
                    ASSERT_NE(volume, nullptr);
                    type(volume, "12");
                    child<QPushButton>("ButtonTankOK")->click();
                } else {
                    auto* tank = child<TDBLookupCombo>("DBLookupComboPlusTank");
                    const int sized = tank->findText("12l");
                    tank->setCurrentIndex(sized);
                    emit tank->activated(sized);
                }
                EXPECT_EQ(panels(), std::string(c.average) + "|" + c.maximum);
                // Leaving the page and coming back must keep the figures, not only show them the
                // first time.
                form->SelectPage(NotesSheet);
                form->SelectPage(GasTankSheet);
                child<QToolButton>(qPrintable("SpeedButton" + n))->click();
                EXPECT_EQ(panels(), std::string(c.average) + "|" + c.maximum);
            },
            true);
    }
    EXPECT_TRUE(prompts.texts("error").isEmpty()) << prompts.texts().join("|").toStdString();
}

} // namespace

namespace {

// Return on a focused button of the editor's sheets presses it, as Space does: the tank sheet's
// button and its OK and Cancel, the site sheet's OK.
TEST_F(EditRelationsTest, ReturnOnAFocusedButtonOfASheetPressesIt) {
    struct Case {
        int page;
        const char* opener; // the button that shows the sheet, when one is needed
        const char* button;
    } const cases[] = {
        {GasTankSheet, nullptr, "SpeedButtonTank1Edit"},
        {GasTankSheet, "SpeedButtonTank1Edit", "ButtonTankOK"},
        {GasTankSheet, "SpeedButtonTank1Edit", "ButtonTankCancel"},
        {LocationSheet, "SpeedButtonSiteEdit", "ButtonSEditOK"},
    };
    // Both Return and the keypad Enter are tried on each button.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.button) + " " + std::to_string(int(key)));
            edit(c.page, [&] {
                if (c.opener)
                    child<QAbstractButton>(c.opener)->click();
                auto* button = child<QAbstractButton>(c.button);
                ASSERT_NE(button, nullptr);
                ASSERT_TRUE(button->isVisible());
                // The spy counts clicked signals, so a press that fired twice or not at all fails.
                QSignalSpy pressed(button, &QAbstractButton::clicked);
                button->setFocus();
                QTest::keyClick(button, key);
                EXPECT_EQ(pressed.count(), 1);
                // The key must not reach the editor's own default button and close the dialog.
                EXPECT_TRUE(form->isVisible());
                // A sheet left open keeps the editor's Cancel disabled.
                for (const char* close : {"ButtonTankCancel", "ButtonSEditOK"})
                    if (auto* b = form->findChild<QAbstractButton*>(close);
                        b->isVisible() && b->isEnabled())
                        b->click();
                ASSERT_TRUE(form->ButtonCancel->isEnabled());
            });
        }
    EXPECT_TRUE(prompts.texts("error").isEmpty()) << prompts.texts().join("|").toStdString();
}

} // namespace
