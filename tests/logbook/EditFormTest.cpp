// The dive editor offscreen on a small logbook: Cancel and the close box putting an edit back, OK
// renumbering after a date change and only then, the page tables of the pages shown, the
// read-only rules on a computer's dive, Escape in a field, a refused post keeping the editor open,
// and the Edit command and the dive list's double click opening it.

#include "logbook/editor/ui/EditForm.h"
#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "core/shell/MainRules.h"
#include "core/ui/Main.h"
#include "logbook/editor/ui/DBFieldEdit.h"
#include "logbook/editor/ui/EditorCommands.h"
#include "logbook/ui/DiveTable.h"
#include "platform/db/Statement.h"
#include "platform/settings/FormStorage.h"
#include "support/LogbookFixture.h"
#include "support/ui/FocusTakingPrompts.h"
#include "support/ui/FormsTestApp.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// Each test gets a fresh logbook file in its own temporary directory, prompts that record every
// message instead of showing it, and one editor form kept alive by the context.
class EditFormTest : public FormsTest {
protected:
    // The four dives are numbered 3, 4, 5, 8; the trigger aborts any update that sets MaxDepth
    // above 400 with 'too deep', so 450 is refused below and 90 is not.
    void SetUp() override {
        FormsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Four dives a day apart numbered 3, 4, 5, 8; the oldest starts later in its day than
        // the others, so another dive moved to its date comes before it.
        data = OpenNewContextLogbook(
            context, dir.filePath("edit.flb"),
            {"INSERT INTO Dives (Idx, DiveNumber, Date, Immersion, MaxDepth) VALUES "
             "(10, 3, 45001, 0.6, 10), (20, 4, 45002, 0.5, 20), (30, 5, 45003, 0.5, 30), "
             "(40, 8, 45004, 0.5, 40)",
             "CREATE TRIGGER NoDeepDives BEFORE UPDATE ON Dives WHEN NEW.MaxDepth > 400 "
             "BEGIN SELECT RAISE(ABORT, 'too deep'); END"});
        // If the logbook does not open, the recorded prompt texts joined by '|' are printed to
        // show why.
        ASSERT_NE(data, nullptr) << prompts.texts().join("|").toStdString();
        data->List.SetOrderDirection(false);
        // Own hands the form to the context, which keeps it alive; the fixture keeps only the raw
        // pointer, and the form has no parent widget.
        form = Own(context, std::make_unique<TEditForm>(
                                *data, platform::settings::FormStorage(store, "Edit"), nullptr));
    }

    // Opens the editor on the dive `idx` and runs `inside` once it is shown; the editor must be
    // closed when `inside` returns.
    void edit(int idx, const std::function<void()>& inside) {
        // The editor works on the dataset's current row, so dive `idx` is located first; an
        // unknown idx ends the helper before the editor opens.
        ASSERT_TRUE(data->tblDive.locate("Idx", idx));
        // EditCurrentDive returns only once the editor is closed, so `inside` is queued as a zero
        // timer that runs from within that call; an editor still visible afterwards is reported
        // and cancelled so the test cannot hang.
        QTimer::singleShot(0, form, [this, inside] {
            inside();
            if (form->isVisible()) {
                ADD_FAILURE() << "the editor is still open";
                form->ButtonCancel->click();
            }
        });
        form->EditCurrentDive();
    }
    // Fields are found by object name, which here is the same as the column name; the result is
    // null when no such field exists.
    TDBFieldEdit* field(const char* name) { return form->findChild<TDBFieldEdit*>(name); }
    // Focus and select all come first, so the typed text replaces the field's contents as a user's
    // typing would.
    void type(const char* name, const QString& text) {
        TDBFieldEdit* e = field(name);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // The value is read straight from the database rather than from the dataset, so it shows only
    // what has been posted; it is an invalid QVariant when no row has that Idx.
    QVariant stored(const char* column, int idx) {
        platform::db::Statement s(
            data->Connection, QStringLiteral("SELECT %1 FROM Dives WHERE Idx = :i").arg(column));
        s.bind("i", idx);
        return s.step() ? s.value(0) : QVariant();
    }
    // Each entry is "Idx:DiveNumber" in date then immersion order, so the fresh logbook gives
    // "10:3", "20:4", "30:5", "40:8".
    QStringList numbers() {
        QStringList out;
        platform::db::Statement s(data->Connection,
                                  "SELECT Idx, DiveNumber FROM Dives ORDER BY Date, Immersion");
        while (s.step())
            out << QStringLiteral("%1:%2").arg(s.integer(0)).arg(s.integer(1));
        return out;
    }

    platform::ScriptedPrompts prompts;
    // Members are built in declaration order: the context takes the prompts above, and the
    // settings store below needs the temporary directory before it.
    TAppContext context{prompts};
    QTemporaryDir dir;
    platform::settings::SettingsStore store{dir.filePath("edit.ini")};
    TDiveData* data = nullptr;
    TEditForm* form = nullptr;
};

// Both ways out of the editor must undo a depth already posted to the database inside the editor's
// transaction; the two passes reuse one form, so the second pass also checks that a form closed
// once opens again cleanly.
TEST_F(EditFormTest, CancelAndTheCloseBoxPutTheDepthAndTheRowBack) {
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        // The dataset row number of dive 30 is taken before opening, so the check after closing
        // can show that the cursor came back to the same row and not just to some dive.
        const int recNo = [&] {
            data->tblDive.locate("Idx", 30);
            return data->tblDive.recNo();
        }();
        edit(30, [&] {
            EXPECT_EQ(form->windowTitle(), "Edit dive [nr. 5]");
            // The editor is shown with a transaction already open on the connection; the posted 42
            // below lives only inside it.
            EXPECT_TRUE(data->Connection.inTransaction());
            type("MaxDepth", "42");
            form->PageControl1->setCurrentIndex(NotesSheet); // posts the page's values
            EXPECT_DOUBLE_EQ(stored("MaxDepth", 30).toDouble(), 42.0);
            if (closeBox)
                form->close();
            else
                QTest::mouseClick(form->ButtonCancel, Qt::LeftButton);
        });
        // After either way out, the transaction is gone, the database holds 30 again, the cursor
        // and the list's current dive are back on dive 30, the field shows the dataset's value and
        // the list is kept in step with the dive window again.
        EXPECT_FALSE(form->isVisible());
        EXPECT_FALSE(data->Connection.inTransaction());
        EXPECT_DOUBLE_EQ(stored("MaxDepth", 30).toDouble(), 30.0);
        EXPECT_EQ(data->tblDive.recNo(), recNo);
        EXPECT_EQ(data->List.CurrentDiveIdx(), 30);
        EXPECT_EQ(field("MaxDepth")->text(), data->tblDive.field("MaxDepth").text());
        EXPECT_TRUE(data->List.DiveWindowSync);
        // The next pass must open on the Log page again, where the MaxDepth field is typed.
        form->PageControl1->setCurrentIndex(LogSheet);
    }
}

// Dive 40 takes dive 10's date; dive 10 starts later that day (immersion 0.6 against 0.5), so dive
// 40 sorts first, and OK renumbers in that order from 3: 40:3, 10:4, 20:5, 30:6, which also closes
// the gap at 8.
TEST_F(EditFormTest, OkAfterMovingTheDateBeforeAnOlderDiveRenumbers) {
    data->tblDive.locate("Idx", 10);
    // The date is taken as the field shows it, so typing that text into Date gives exactly dive
    // 10's date.
    const QString oldestDate = data->tblDive.field("Date").text();
    edit(40, [&] {
        type("Date", oldestDate);
        QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
    });
    EXPECT_FALSE(data->Connection.inTransaction());
    EXPECT_EQ(numbers(), QStringList({"40:3", "10:4", "20:5", "30:6"}));
    EXPECT_EQ(data->List.CurrentDiveIdx(), 40);
}

// A depth change alone leaves every number, the gap at 8 included, untouched, because renumbering
// follows only a date change.
TEST_F(EditFormTest, OkWithoutADateChangeKeepsTheNumbers) {
    edit(20, [&] {
        type("MaxDepth", "25");
        QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
    });
    EXPECT_DOUBLE_EQ(stored("MaxDepth", 20).toDouble(), 25.0);
    EXPECT_EQ(numbers(), QStringList({"10:3", "20:4", "30:5", "40:8"}));
    EXPECT_EQ(data->List.CurrentDiveIdx(), 20);
}

// Each page opens only its own tables when it is shown and closes them when it is left; SelectPage
// before opening picks the page the editor starts on.
TEST_F(EditFormTest, EachPageOpensItsTables) {
    form->SelectPage(LocationSheet);
    edit(10, [&] {
        EXPECT_TRUE(data->tblSite.isActive());
        EXPECT_TRUE(data->tblWreckPictures.isActive());
        EXPECT_FALSE(data->tblBuddy.isActive());
        form->PageControl1->setCurrentIndex(BuddiesSheet);
        EXPECT_TRUE(data->tblBuddy.isActive());
        EXPECT_TRUE(data->tblBuddyRel.isActive());
        EXPECT_FALSE(data->tblSite.isActive());
        form->PageControl1->setCurrentIndex(GasTankSheet);
        EXPECT_TRUE(data->tblTank.isActive());
        EXPECT_FALSE(data->tblBuddy.isActive());
        // The DAN page needs no tank table, so leaving the tank page for it closes the tank table.
        form->PageControl1->setCurrentIndex(DANSheet);
        EXPECT_FALSE(data->tblTank.isActive());
        form->PageControl1->setCurrentIndex(TabSheetFish);
        EXPECT_TRUE(data->tblFish.isActive());
        QTest::mouseClick(form->ButtonCancel, Qt::LeftButton);
    });
    // Closing the editor also closes the tables of the page it was on.
    EXPECT_FALSE(data->tblFish.isActive());
    EXPECT_FALSE(data->tblFishRel.isActive());
    // The next showing opens at the page last left.
    edit(10, [&] {
        EXPECT_EQ(form->PageControl1->currentIndex(), TabSheetFish);
        EXPECT_TRUE(data->tblFish.isActive());
        form->close();
    });
}

// Direct SQL turns dive 20 into a computer's dive with a profile and an altitude; RefreshDiveList
// makes the dataset see those columns before the editor opens.
TEST_F(EditFormTest, AComputersDiveKeepsItsFieldsReadOnly) {
    platform::db::Statement(data->Connection,
                            "UPDATE Dives SET Profile = X'0102', DiveComputerType = 20, "
                            "AltitudeIdx = 2 WHERE Idx = 20")
        .execute();
    data->List.RefreshDiveList();
    edit(20, [&] {
        // Values coming from the computer are read-only and drawn on another base colour, while
        // RepetitiveNo stays editable.
        for (const char* name : {"Date", "MaxDepth", "NoFly", "OutTime", "CNSAfter"})
            EXPECT_TRUE(field(name)->isReadOnly()) << name;
        EXPECT_FALSE(field("RepetitiveNo")->isReadOnly());
        EXPECT_NE(field("MaxDepth")->palette().color(QPalette::Base),
                  field("RepetitiveNo")->palette().color(QPalette::Base));
        // For a computer's dive the altitude combo holds only the stored choice, so it cannot be
        // changed.
        EXPECT_EQ(form->ComboBoxAltitude->count(), 1);
        EXPECT_EQ(form->ComboBoxAltitude->currentText(), "1650m ... 2650m");
        form->close();
    });
    // Dive 30, entered by hand, has an editable depth, yet OutTime stays read-only, and the
    // altitude combo lists five choices.
    edit(30, [&] {
        EXPECT_FALSE(field("MaxDepth")->isReadOnly());
        EXPECT_TRUE(field("OutTime")->isReadOnly());
        EXPECT_EQ(form->ComboBoxAltitude->count(), 5);
        // setCurrentIndex alone does not emit activated, so the signal is sent by hand as a user's
        // pick would, and OK stores 3.
        form->ComboBoxAltitude->setCurrentIndex(3);
        emit form->ComboBoxAltitude->activated(3);
        QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
    });
    EXPECT_EQ(stored("AltitudeIdx", 30).toInt(), 3);
}

// Escape in a field puts back the field's value and ends the dataset's edit, but never closes the
// editor.
TEST_F(EditFormTest, EscapeInAFieldDropsItsChangeAndStaysOpen) {
    edit(30, [&] {
        type("MaxDepth", "77");
        QTest::keyClick(field("MaxDepth"), Qt::Key_Escape);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(data->tblDive.state(), platform::db::DatasetState::Browse);
        EXPECT_EQ(field("MaxDepth")->text(), data->tblDive.field("MaxDepth").text());
        QTest::keyClick(form->ButtonOK, Qt::Key_Escape); // nor does Escape elsewhere close it
        EXPECT_TRUE(form->isVisible());
        // Enter in a field only takes the focus to OK.
        type("MaxDepth", "31");
        QTest::keyClick(field("MaxDepth"), Qt::Key_Return);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->focusWidget(), form->ButtonOK);
        // Escape drops the 31 before OK, so OK stores nothing and the depth stays 30.
        QTest::keyClick(field("MaxDepth"), Qt::Key_Escape);
        QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
    });
    EXPECT_DOUBLE_EQ(stored("MaxDepth", 30).toDouble(), 30.0);
}

// Return (or the keypad's Enter) on the focused OK or Cancel presses it, as Space does; Return in
// a field takes the focus to OK, so a second Return stores the dive.
TEST_F(EditFormTest, ReturnOnTheFocusedOkOrCancelPressesIt) {
    // Each case gives the key, whether OK keeps the focus that the field's Return gave it, and the
    // depth expected afterwards: 31 through OK, 30 through Cancel.
    struct Case {
        Qt::Key key;
        bool ok; // OK focused by the field's Return; else Cancel focused
        double stored;
    } const cases[] = {
        {Qt::Key_Return, true, 31},
        {Qt::Key_Enter, true, 31},
        {Qt::Key_Return, false, 30},
        {Qt::Key_Enter, false, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.key)) + (c.ok ? " OK" : " Cancel"));
        edit(30, [&] {
            type("MaxDepth", "31");
            QTest::keyClick(field("MaxDepth"), c.key);
            ASSERT_EQ(form->focusWidget(), form->ButtonOK);
            // For the Cancel cases, the focus is moved to Cancel after the field's Return has put
            // it on OK.
            if (!c.ok)
                form->ButtonCancel->setFocus();
            QTest::keyClick(form->focusWidget(), c.key);
            EXPECT_FALSE(form->isVisible());
        });
        EXPECT_DOUBLE_EQ(stored("MaxDepth", 30).toDouble(), c.stored);
        // The depth is reset in the database and the dataset reopened, so every case starts from
        // 30 as the dataset sees it.
        platform::db::Statement(data->Connection, "UPDATE Dives SET MaxDepth = 30 WHERE Idx = 30")
            .execute();
        ReopenDataSet(data->tblDive);
    }
}

// The trigger refuses 450: the editor stays open, the message carries the trigger's 'too deep',
// and the dataset still holds 450 unposted, so the user can correct it; 90 is then accepted.
TEST_F(EditFormTest, ARefusedPostKeepsTheEditorOpenWithTheValues) {
    edit(30, [&] {
        type("MaxDepth", "450");
        QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(prompts.texts().join("|").contains("too deep"));
        EXPECT_EQ(field("MaxDepth")->text(), data->tblDive.field("MaxDepth").text());
        EXPECT_DOUBLE_EQ(data->tblDive.field("MaxDepth").asFloat(), 450.0);
        type("MaxDepth", "90");
        QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
    });
    EXPECT_DOUBLE_EQ(stored("MaxDepth", 30).toDouble(), 90.0);
}

// Another program keeps the logbook locked after a commit of its own failed: OK without a change
// (which ends the editor's transaction, then reads) and Cancel (which rolls back, then reads) say
// the file is locked and close the editor, the transaction ended; the program goes on.
TEST_F(EditFormTest, ALogbookLockedElsewhereStillLetsOkAndCancelCloseTheEditor) {
    // Both ways out run against the same lock, and the prompts are cleared each pass, so the error
    // found belongs to that pass.
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        prompts.clear();
        edit(30, [&] {
            // A second connection to the same file with the same password starts a write
            // transaction, standing in for the other program.
            platform::db::Connection writer;
            writer.open(dir.filePath("edit.flb"), QString::fromLatin1(DefaultDatabasePassword));
            writer.executeScript("BEGIN; UPDATE Dives SET Remarks = 'elsewhere' WHERE Idx = 40;");
            // The editor reads the file: the other program's commit fails and keeps its lock.
            EXPECT_THROW(writer.executeScript("COMMIT"), platform::db::Error);
            // Even with the file locked, OK or Cancel must close the editor and end its
            // transaction, with a locked-file error told to the user.
            QTest::mouseClick(ok ? form->ButtonOK : form->ButtonCancel, Qt::LeftButton);
            EXPECT_FALSE(form->isVisible());
            EXPECT_FALSE(data->Connection.inTransaction());
            EXPECT_TRUE(prompts.texts("error").join("|").contains("locked by another program"))
                << prompts.texts().join("|").toStdString();
            // The writer's rollback frees the file; no change was made, so the depth stays 30.
            writer.executeScript("ROLLBACK");
        });
        EXPECT_DOUBLE_EQ(stored("MaxDepth", 30).toDouble(), 30.0);
    }
}

// Each case gives a field, a text it cannot store (letters, a number too large, a lone minus) and
// the caption the error must name.
TEST_F(EditFormTest, ATextThatCannotBeStoredIsRefusedAndKeepsTheValue) {
    struct Case {
        const char* field;
        const char* text;
        const char* name;
    };
    const Case cases[] = {{"MaxDepth", "abc", "Max. Depth"},
                          {"Date", "abc", "Date"},
                          {"MaxWaterTemperature", "99999999999999999999", "Max. Temp."},
                          {"DiveTime", "-", "Dive Time"},
                          {"RepetitiveNo", "-", "Rep. No"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The value before editing is read from the database, so the final check shows that
        // nothing was stored.
        const QVariant before = stored(c.field, 30);
        edit(30, [&] {
            prompts.clear();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form)); // Tab moves the focus
            type(c.field, QString::fromLatin1(c.text));
            QTest::keyClick(field(c.field), Qt::Key_Tab);
            // Leaving the field with the bad text gives exactly one error, and the focus stays on
            // that field.
            ASSERT_EQ(prompts.texts("error").size(), 1);
            EXPECT_TRUE(prompts.texts("error").first().contains(QString::fromLatin1(c.name)));
            EXPECT_EQ(form->focusWidget(), field(c.field));
            QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
            // While the field holds the refused text, neither OK nor a page change leaves it: the
            // page stays on Log.
            EXPECT_TRUE(form->isVisible()); // OK does not close over the refused text
            EXPECT_EQ(form->focusWidget(), field(c.field));
            form->PageControl1->setCurrentIndex(NotesSheet);
            EXPECT_EQ(form->PageControl1->currentIndex(), LogSheet);
            // Escape puts the field's value back, so the following OK closes the editor and stores
            // nothing.
            QTest::keyClick(field(c.field), Qt::Key_Escape);
            QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
        });
        EXPECT_EQ(stored(c.field, 30), before);
    }
}

// With these prompts in use, one Return on a bad value must give exactly one error, not a second
// one as the field loses the focus.
TEST_F(EditFormTest, ARefusalIsShownOnceForOneEnter) {
    FocusTakingPrompts modal;
    context.UsePrompts(modal);
    edit(30, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        type("MaxDepth", "abc");
        QTest::keyClick(field("MaxDepth"), Qt::Key_Return);
        EXPECT_EQ(modal.texts("error").size(), 1) << modal.texts("error").join("|").toStdString();
        QTest::keyClick(field("MaxDepth"), Qt::Key_Escape);
        form->ButtonCancel->click();
    });
    // The scripted prompts are put back so the rest of the fixture reports through them again.
    context.UsePrompts(prompts);
}

// Ten values of dive 10 show "---" while not set; each is typed, stored, then emptied with
// Backspace and Return, which must store NULL without any error and show "---" again.
TEST_F(EditFormTest, AnEmptiedValueIsStoredAsNotSetAndShowsNoValue) {
    struct Case {
        const char* field;
        const char* typed;
    } const cases[] = {
        {"MaxWaterTemperature", "21"},
        {"MinWaterTemperature", "18"},
        {"DiveTime", "45"},
        {"Intvl", "1:30"},
        {"TimeLimit", "50"},
        {"SecFact", "2"},
        {"DepthLimit", "30"},
        {"RepetitiveNo", "2"},
        {"DesatBefore", "2:00"},
        {"NoFly", "12:00"},
    };
    // Dive 10 was entered by hand with none of these values.
    edit(10, [&] {
        for (const Case& c : cases) {
            EXPECT_EQ(field(c.field)->text(), "---") << c.field;
            type(c.field, QString::fromLatin1(c.typed));
            QTest::keyClick(field(c.field), Qt::Key_Return);
        }
        form->ButtonOK->click();
    });
    // This check proves the first round really stored values, so the NULL found after emptying is
    // caused by the emptying.
    for (const Case& c : cases)
        EXPECT_FALSE(stored(c.field, 10).isNull()) << c.field;
    edit(10, [&] {
        for (const Case& c : cases) {
            TDBFieldEdit* e = field(c.field);
            e->setFocus();
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Backspace);
            QTest::keyClick(e, Qt::Key_Return);
        }
        form->ButtonOK->click();
    });
    EXPECT_TRUE(prompts.texts("error").isEmpty()) << prompts.texts().join("|").toStdString();
    for (const Case& c : cases)
        EXPECT_TRUE(stored(c.field, 10).isNull())
            << c.field << " holds " << stored(c.field, 10).toString().toStdString();
    edit(10, [&] {
        for (const Case& c : cases)
            EXPECT_EQ(field(c.field)->text(), "---") << c.field;
        form->ButtonCancel->click();
    });
}

// Emptied by select all, Delete and Tab, as by Return: a value of a dive entered by hand is
// cleared, never kept without a word.
TEST_F(EditFormTest, AFieldEmptiedAndLeftByTabIsCleared) {
    // Dive 30 already has a MaxDepth of 30, so only the other five fields are given 12 first.
    const char* const fields[] = {"MaxDepth",  "MinWaterTemperature",
                                  "DiveTime",  "MaxWaterTemperature",
                                  "TimeLimit", "DepthLimit"};
    edit(30, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(form)); // Tab moves the focus
        for (const char* f : {"MinWaterTemperature", "DiveTime", "MaxWaterTemperature", "TimeLimit",
                              "DepthLimit"}) {
            type(f, "12");
            QTest::keyClick(field(f), Qt::Key_Tab);
        }
        form->ButtonOK->click();
    });
    for (const char* f : fields)
        ASSERT_FALSE(stored(f, 30).isNull()) << f;
    edit(30, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        for (const char* f : fields) {
            TDBFieldEdit* e = field(f);
            e->setFocus();
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Delete);
            QTest::keyClick(e, Qt::Key_Tab);
            // The focus moving on shows that the empty text was accepted, not refused.
            EXPECT_NE(form->focusWidget(), e) << f;
        }
        QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
    });
    EXPECT_TRUE(prompts.texts("error").isEmpty()) << prompts.texts().join("|").toStdString();
    for (const char* f : fields)
        EXPECT_TRUE(stored(f, 30).isNull())
            << f << " holds " << stored(f, 30).toString().toStdString();
}

// The form calls these hooks for behaviour that depends on the page; each records its call, so the
// order of the calls can be checked; ActiveLookup answers 5, which the panel and delete hooks then
// receive.
TEST_F(EditFormTest, ThePagesPlugInThroughItsHooks) {
    QStringList calls;
    form->Hooks.PageShown = [&](int page) { calls << QStringLiteral("shown %1").arg(page); };
    form->Hooks.SelectTankPage = [&](int tank) { calls << QStringLiteral("tank %1").arg(tank); };
    form->Hooks.CloseEditPanels = [&] { calls << "panels"; };
    form->Hooks.ShowDANFields = [&] { calls << "dan"; };
    form->Hooks.TankOptionsRestored = [&] { calls << "tank options"; };
    form->Hooks.ActiveLookup = [] { return 5; };
    form->Hooks.OpenLookupPanel = [&](int code, bool newRow) {
        calls << QStringLiteral("panel %1 %2").arg(code).arg(newRow);
    };
    form->Hooks.DeleteLookup = [&](int code) { calls << QStringLiteral("delete %1").arg(code); };
    // A three-gas computer's tank page: tank 2's gas follows the profile, tank 3's pressure not.
    form->ShownProfile = [] {
        return std::optional<TShownProfileFacts>(
            {1, 0x01800000u, 0x40000000u, {true, true, false}});
    };
    // Two extra controls on the tank page, registered through AddDiveControl so the read-only
    // rules for a computer's dive cover them: tank 2's gas follows the profile, tank 3's pressure
    // does not.
    auto* gas2 = new TDBFieldEdit(data->tblDive, "O2Fraction2", form->Sheet(GasTankSheet));
    auto* pressure3 = new TDBFieldEdit(data->tblDive, "PStart3", form->Sheet(GasTankSheet));
    form->AddDiveControl(gas2);
    form->AddDiveControl(pressure3);
    // The sub-tabs are left on their second page; AddSubPages makes the next showing start them on
    // the first.
    auto* sub = new QTabWidget(form->Sheet(BuddiesSheet));
    sub->addTab(new QWidget, "Name");
    sub->addTab(new QWidget, "Notes");
    sub->setCurrentIndex(1);
    form->AddSubPages(sub);
    platform::db::Statement(data->Connection,
                            "UPDATE Dives SET Profile = X'01', DiveComputerType = 1 WHERE Idx = 20")
        .execute();
    data->List.RefreshDiveList();

    edit(20, [&] {
        EXPECT_EQ(sub->currentIndex(), 0);
        EXPECT_TRUE(gas2->isReadOnly());
        EXPECT_FALSE(pressure3->isReadOnly());
        form->PageControl1->setCurrentIndex(GasTankSheet);
        // Every item of the popup menu is fired on the tank page, which gives the two panel calls
        // (new row, then not) and the delete.
        for (QAction* item : form->PopupMenuEditer->actions())
            item->trigger();
        form->close();
    });
    // The DAN fields are read on every activation, which the window system may repeat.
    EXPECT_EQ(calls.indexOf("dan"), 2);
    calls.removeAll("dan");
    // In order: the first page shown, the tank selected, the panels closed, the tank page shown,
    // the three menu calls, then the panels closed and the tank options restored when the editor
    // closes.
    EXPECT_EQ(calls, QStringList({"shown 0", "tank 1", "panels", "shown 4", "panel 5 1",
                                  "panel 5 0", "delete 5", "panels", "tank options"}));
}

// The first showing is placed by FirstShowPosition against the main window's frame; where the user
// moves it is stored and used by later editors.
TEST_F(EditFormTest, TheFirstShowingEverIsPlacedOnTheMainWindow) {
    QWidget main;
    main.setGeometry(0, 0, 800, 600); // the offscreen screen
    main.show();
    // Like the fixture's edit, but on a local editor, which is always closed after `inside`.
    auto run = [&](TEditForm& editor, const std::function<void()>& inside) {
        QTimer::singleShot(0, &editor, [&] {
            inside();
            editor.close();
        });
        editor.EditCurrentDive();
    };
    QPoint placed;
    {
        // This editor is destroyed at the end of the block, and its settings are then in the
        // store.
        TEditForm editor(*data, platform::settings::FormStorage(store, "Edit"), &main);
        run(editor, [&] { placed = editor.frameGeometry().topLeft(); });
        EXPECT_EQ(placed, FirstShowPosition(main.frameGeometry(), editor.frameGeometry().size()));
        run(editor, [&] { editor.move(placed + QPoint(10, 5)); });
    }
    // The settings written by the destroyed editor are read back; ButtonOK's Tag entry reads 2.
    EXPECT_EQ(platform::settings::FormStorage(store, "Edit").readInteger("ButtonOK", "Tag"), 2);
    // Later runs keep where the user put it.
    TEditForm editor(*data, platform::settings::FormStorage(store, "Edit"), &main);
    run(editor, [&] { EXPECT_EQ(editor.pos(), placed + QPoint(10, 5)); });
}

// The Edit command opens the editor on the Log page even when another page was selected before;
// the dive list's double click opens it on the page last left.
TEST_F(EditFormTest, TheEditCommandAndTheDoubleClickOpenIt) {
    TMainForm& main = *Own(context, std::make_unique<TMainForm>());
    TDiveTableForm* table = CreateDiveTableForm(context, main, *data);
    RegisterDiveEditorCommands(context, main);
    main.show();
    form->SelectPage(GearSheet);
    // The command is found by object name and must be enabled for the current dive.
    QAction* editAction = main.findChild<QAction*>("EditAction");
    ASSERT_TRUE(editAction->isEnabled());
    int shownAt = -1;
    QTimer::singleShot(0, form, [&] {
        shownAt = form->PageControl1->currentIndex();
        form->PageControl1->setCurrentIndex(TypeSheet);
        form->close();
    });
    editAction->trigger();
    EXPECT_EQ(shownAt, LogSheet);

    QTimer::singleShot(0, form, [&] {
        shownAt = form->PageControl1->currentIndex();
        form->close();
    });
    // Reset so that only a showing caused by the clicks below can set it.
    shownAt = -1;
    table->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table));
    TDBGridU* grid = table->DBGridDive;
    // Hidden columns have no cell to click, so the first visible one is used.
    int column = 0;
    while (grid->isColumnHidden(column))
        ++column;
    const QRect cell = grid->visualRect(grid->model()->index(0, column));
    // A double click as the window system delivers it: a whole click first, then the second press.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    // A single click must not open the editor; only the second press of the double click does.
    ASSERT_EQ(shownAt, -1);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(shownAt, TypeSheet);
}

} // namespace
