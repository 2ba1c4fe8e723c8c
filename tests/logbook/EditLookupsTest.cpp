// The editor's lookups offscreen on a small logbook: a suit inserted and escaped, the one tank
// combo following the tank buttons, the tank sheet's Cancel after a new and after an existing
// tank, and a refused delete told to the user.

#include "logbook/editor/ui/EditLookups.h"
#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "logbook/editor/ui/DBFieldEdit.h"
#include "logbook/editor/ui/DBLookupCombo.h"
#include "logbook/editor/ui/EditForm.h"
#include "platform/db/Statement.h"
#include "platform/settings/FormStorage.h"
#include "support/LogbookFixture.h"
#include "support/ui/FocusTakingPrompts.h"
#include "support/ui/FormsTestApp.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Every lookup table is refilled with two rows; dive 10 uses suit Dry, weather Sunny, tank 1 in
// slot 1 and tank 2 (15l) in slot 3, and site Reef in Egypt, while dive 20 has no tank in slot 3.
class EditLookupsTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        data = OpenNewContextLogbook(
            context, dir.filePath("lookups.flb"),
            {"DELETE FROM Suit", "DELETE FROM Tank", "DELETE FROM Weather", "DELETE FROM Site",
             "DELETE FROM Location",
             "INSERT INTO Location (Idx, Text) VALUES (1, 'Egypt'), (2, 'Malta')",
             "INSERT INTO Site (Idx, Text, LocationIdx) VALUES (1, 'Reef', 1), (2, 'Wall', 1)",
             "INSERT INTO Suit (Idx, Text) VALUES (1, 'Dry'), (2, 'Wet')",
             "INSERT INTO Weather (Idx, Text) VALUES (1, 'Sunny'), (2, 'Cloudy')",
             "INSERT INTO Tank (Idx, Text, Volume, NominalPressure, GasType) VALUES "
             "(1, '12l', 12, 200, 0), (2, '15l', 15, 232, 1)",
             "INSERT INTO Dives (Idx, DiveNumber, Date, Immersion, SuitIdx, WeatherIdx, Tank1Idx, "
             "Tank3Idx, SiteIdx) VALUES (10, 1, 45001, 0.5, 1, 1, 1, 2, 1), "
             "(20, 2, 45002, 0.5, 2, 1, 2, NULL, 2)"});
        ASSERT_NE(data, nullptr) << prompts.texts().join("|").toStdString();
        form = Own(context, std::make_unique<TEditForm>(
                                *data, platform::settings::FormStorage(store, "Edit"), nullptr));
        // The installed lookups are kept to read which lookup is active.
        lookups = InstallEditLookups(*form, *data);
    }
    // Opens the editor on dive 10 at `page` and runs `inside` once it is shown; the editor is
    // cancelled afterwards.
    void edit(int page, const std::function<void()>& inside) {
        // Every test edits dive 10, and the page is chosen before the editor opens.
        ASSERT_TRUE(data->tblDive.locate("Idx", 10));
        form->SelectPage(page);
        QTimer::singleShot(0, form, [this, inside] {
            inside();
            // Cancel after `inside` rolls back what the test did; it does nothing when the test
            // has already closed the editor with OK.
            form->ButtonCancel->click();
        });
        form->EditCurrentDive();
    }
    // A missing child is reported with its name; the caller still gets the null.
    template <class T> T* child(const char* name) {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Fires the form's action found by object name, as choosing it from the popup menu would.
    void menu(const char* item) { child<QAction>(item)->trigger(); }
    // Each entry is "Idx:Text" in Idx order.
    QStringList rows(const char* table) {
        QStringList out;
        platform::db::Statement s(
            data->Connection, QStringLiteral("SELECT Idx, Text FROM %1 ORDER BY Idx").arg(table));
        while (s.step())
            out << QStringLiteral("%1:%2").arg(s.integer(0)).arg(s.value(1).toString());
        return out;
    }
    // Reads one column of one row of any table straight from the database.
    QVariant stored(const char* table, const char* column, int idx) {
        platform::db::Statement s(
            data->Connection,
            QStringLiteral("SELECT %1 FROM %2 WHERE Idx = :i").arg(column).arg(table));
        s.bind("i", idx);
        return s.step() ? s.value(0) : QVariant();
    }

    // Member order matters: the context takes the prompts, and the store needs the directory.
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    QTemporaryDir dir;
    platform::settings::SettingsStore store{dir.filePath("edit.ini")};
    TDiveData* data = nullptr;
    TEditForm* form = nullptr;
    TEditLookups* lookups = nullptr;
};

// Clicking the suit edit makes the suit the active lookup; Insert adds row 3 named "--" at once
// and shows its panel with OK and Cancel disabled; Escape deletes that row, hides the panel and
// brings back the buttons and the old suit.
TEST_F(EditLookupsTest, InsertingASuitAndEscapeLeavesNoRow) {
    edit(GearSheet, [&] {
        auto* suit = child<TDBLookupCombo>("DBLookupComboPlusSuit");
        EXPECT_EQ(suit->currentText(), "Dry");
        QTest::mouseClick(suit->lineEdit(), Qt::LeftButton);
        EXPECT_EQ(lookups->ActiveLookup, 3);
        menu("MenuItemInsert");
        auto* name = child<QLineEdit>("EditSuits");
        EXPECT_TRUE(name->isVisible());
        EXPECT_EQ(name->text(), "--");
        EXPECT_EQ(rows("Suit"), QStringList({"1:Dry", "2:Wet", "3:--"}));
        EXPECT_FALSE(form->ButtonOK->isEnabled());
        EXPECT_FALSE(form->ButtonCancel->isEnabled());
        QTest::keyClick(name, Qt::Key_Escape);
        EXPECT_TRUE(form->isVisible()); // Escape in the panel does not close the editor
        EXPECT_FALSE(child<QWidget>("SuitEditPanel")->isVisible());
        EXPECT_EQ(rows("Suit"), QStringList({"1:Dry", "2:Wet"}));
        EXPECT_TRUE(form->ButtonOK->isEnabled());
        EXPECT_TRUE(form->ButtonCancel->isEnabled());
        EXPECT_EQ(suit->currentText(), "Dry");
    });
}

// Return in the panel stores the name in the new row 3 and points the dive's SuitIdx at it.
TEST_F(EditLookupsTest, NamingANewSuitPointsTheDiveToIt) {
    edit(GearSheet, [&] {
        QTest::mouseClick(child<TDBLookupCombo>("DBLookupComboPlusSuit")->lineEdit(),
                          Qt::LeftButton);
        menu("MenuItemInsert");
        auto* name = child<QLineEdit>("EditSuits");
        name->selectAll();
        QTest::keyClicks(name, "Semi");
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(rows("Suit"), QStringList({"1:Dry", "2:Wet", "3:Semi"}));
        EXPECT_EQ(stored("Dives", "SuitIdx", 10).toInt(), 3);
        EXPECT_EQ(child<TDBLookupCombo>("DBLookupComboPlusSuit")->currentText(), "Semi");
    });
}

// A name that no row has, typed into the combo and confirmed with Return, becomes a new row 3, and
// the dive points at it.
TEST_F(EditLookupsTest, ANameTypedIntoTheSuitComboBecomesItsValue) {
    edit(GearSheet, [&] {
        auto* suit = child<TDBLookupCombo>("DBLookupComboPlusSuit");
        suit->lineEdit()->selectAll();
        QTest::keyClicks(suit->lineEdit(), "Shorty");
        QTest::keyClick(suit->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(rows("Suit"), QStringList({"1:Dry", "2:Wet", "3:Shorty"}));
        EXPECT_EQ(stored("Dives", "SuitIdx", 10).toInt(), 3);
        EXPECT_EQ(suit->currentText(), "Shorty");
    });
}

// Leaving the site combo with Tab makes the new site row 3; OK keeps both the row and the dive's
// SiteIdx without an error.
TEST_F(EditLookupsTest, ATypedSiteNameMakesASiteTheDivePointsTo) {
    edit(LocationSheet, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(form)); // Tab moves the focus
        auto* site = child<TDBLookupCombo>("DBLookupComboPlusSites");
        site->setFocus();
        site->lineEdit()->selectAll();
        QTest::keyClicks(site->lineEdit(), "Blue Hole");
        QTest::keyClick(site->lineEdit(), Qt::Key_Tab);
        EXPECT_EQ(rows("Site"), QStringList({"1:Reef", "2:Wall", "3:Blue Hole"}));
        QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_EQ(rows("Site"), QStringList({"1:Reef", "2:Wall", "3:Blue Hole"}));
    EXPECT_EQ(stored("Dives", "SiteIdx", 10).toInt(), 3);
    EXPECT_TRUE(prompts.texts("error").isEmpty()) << prompts.texts().join("|").toStdString();
}

// An exact match wins; otherwise the first row matching without regard to case is taken: "waves"
// gives 3 (Waves before WAVES), "WAVES" gives 4, "Sunny" gives 1; no new row is ever made.
TEST_F(EditLookupsTest, ATypedNameTakesTheRowThatDiffersOnlyInCase) {
    platform::db::Statement(data->Connection,
                            "INSERT INTO Weather (Idx, Text) VALUES (3, 'Waves'), (4, 'WAVES')")
        .execute();
    struct Case {
        const char* typed;
        int idx;
    };
    for (const Case c : {Case{"waves", 3}, Case{"WAVES", 4}, Case{"Sunny", 1}}) {
        SCOPED_TRACE(c.typed);
        edit(ConditionsSheet, [&] {
            auto* weather = child<TDBLookupCombo>("DBLookupComboPlusWeather");
            weather->setFocus();
            weather->lineEdit()->selectAll();
            QTest::keyClicks(weather->lineEdit(), QString::fromLatin1(c.typed));
            QTest::keyClick(weather->lineEdit(), Qt::Key_Return);
            EXPECT_EQ(stored("Dives", "WeatherIdx", 10).toInt(), c.idx);
        });
        EXPECT_EQ(rows("Weather"), QStringList({"1:Sunny", "2:Cloudy", "3:Waves", "4:WAVES"}));
    }
}

// The typed " wall " is trimmed and matched to Wall without regard to case, so the dive points at
// site 2 and no row is added.
TEST_F(EditLookupsTest, ATypedSiteNameTakesTheSiteThatDiffersOnlyInCase) {
    edit(LocationSheet, [&] {
        auto* site = child<TDBLookupCombo>("DBLookupComboPlusSites");
        site->setFocus();
        site->lineEdit()->selectAll();
        QTest::keyClicks(site->lineEdit(), " wall ");
        QTest::keyClick(site->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(rows("Site"), QStringList({"1:Reef", "2:Wall"}));
        EXPECT_EQ(stored("Dives", "SiteIdx", 10).toInt(), 2);
    });
}

// 51 characters are refused from the combo with one error starting "Suit:", and the dive keeps
// suit 1; the panel refuses the name too and stays on it with the focus.
TEST_F(EditLookupsTest, ANameLongerThanItsColumnIsRefused) {
    const QString longName(51, QLatin1Char('s'));
    edit(GearSheet, [&] {
        auto* suit = child<TDBLookupCombo>("DBLookupComboPlusSuit");
        suit->setFocus();
        suit->lineEdit()->selectAll();
        QTest::keyClicks(suit->lineEdit(), longName);
        QTest::keyClick(suit->lineEdit(), Qt::Key_Return);
        ASSERT_EQ(prompts.texts("error").size(), 1);
        EXPECT_TRUE(prompts.texts("error").first().startsWith("Suit:"));
        EXPECT_EQ(stored("Dives", "SuitIdx", 10).toInt(), 1);
        // Through the edit panel too.
        QTest::mouseClick(suit->lineEdit(), Qt::LeftButton);
        menu("MenuItemEdit");
        auto* name = child<QLineEdit>("EditSuits");
        name->selectAll();
        QTest::keyClicks(name, longName);
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_EQ(prompts.texts("error").size(), 2);
        EXPECT_TRUE(name->isVisible()); // the panel stays on the name
        EXPECT_EQ(form->focusWidget(), name);
        QTest::keyClick(name, Qt::Key_Escape);
    });
    // Neither refusal left a row behind.
    EXPECT_EQ(rows("Suit"), QStringList({"1:Dry", "2:Wet"}));
}

// A refusal names the field as the label beside the edit reads: the Conditions page's temperatures
// by their own captions, the Logbook page's by its short ones.
TEST_F(EditLookupsTest, ARefusalNamesTheFieldByTheLabelBesideIt) {
    // The same field name is on two sheets, so each case searches within its own sheet's widget,
    // and 99 is refused in each.
    struct Case {
        int page;
        const char* sheet;
        const char* field;
        const char* name;
    } const cases[] = {
        {ConditionsSheet, "ConditionsSheet", "MinWaterTemperature", "Min. Water Temperature: "},
        {ConditionsSheet, "ConditionsSheet", "MaxWaterTemperature", "Max. Water Temperature: "},
        {ConditionsSheet, "ConditionsSheet", "AirTemperature", "Air Temperature: "},
        {LogSheet, "LogSheet", "MinWaterTemperature", "Min. Temp.: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sheet) + " " + c.field);
        edit(c.page, [&] {
            auto* e = child<QWidget>(c.sheet)->findChild<QLineEdit*>(c.field);
            ASSERT_NE(e, nullptr);
            prompts.clear();
            e->selectAll();
            QTest::keyClicks(e, "99");
            QTest::keyClick(e, Qt::Key_Return);
            ASSERT_EQ(prompts.texts("error").size(), 1);
            EXPECT_TRUE(prompts.texts("error").first().startsWith(c.name))
                << prompts.texts("error").first().toStdString();
            QTest::keyClick(e, Qt::Key_Escape);
        });
    }
}

// In both the combo and the panel, one Return on a name that is too long gives exactly one error.
TEST_F(EditLookupsTest, ATooLongNameIsRefusedOnceForOneEnter) {
    FocusTakingPrompts modal;
    context.UsePrompts(modal);
    const QString longName(51, QLatin1Char('s'));
    struct Case {
        const char* Where;
        bool Panel; // the edit panel's name edit, else the combo's own edit
    } const cases[] = {{"combo", false}, {"panel", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Where);
        modal.clear();
        edit(GearSheet, [&] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(form));
            auto* suit = child<TDBLookupCombo>("DBLookupComboPlusSuit");
            QLineEdit* name = suit->lineEdit();
            suit->setFocus();
            if (c.Panel) {
                QTest::mouseClick(suit->lineEdit(), Qt::LeftButton);
                menu("MenuItemEdit");
                name = child<QLineEdit>("EditSuits");
            }
            name->selectAll();
            QTest::keyClicks(name, longName);
            QTest::keyClick(name, Qt::Key_Return);
            EXPECT_EQ(modal.texts("error").size(), 1)
                << modal.texts("error").join("|").toStdString();
            if (c.Panel)
                QTest::keyClick(name, Qt::Key_Escape);
        });
        EXPECT_EQ(rows("Suit"), QStringList({"1:Dry", "2:Wet"}));
    }
    context.UsePrompts(prompts);
}

// One combo serves all tank slots: each button moves it into that slot's panel, switches its data
// field and the tab page, and changes the active lookup, 9 for slot 1 and 11 for slot 3; slot 2 of
// dive 10 holds no tank.
TEST_F(EditLookupsTest, TheTankButtonsMoveTheOneTankCombo) {
    edit(GasTankSheet, [&] {
        auto* tank = child<TDBLookupCombo>("DBLookupComboPlusTank");
        auto* pages = child<QTabWidget>("PageControlTank");
        EXPECT_EQ(tank->DataField(), "Tank1Idx");
        EXPECT_EQ(tank->currentText(), "12l");
        EXPECT_EQ(lookups->ActiveLookup, 9);
        child<QToolButton>("SpeedButton3")->click();
        EXPECT_EQ(tank->DataField(), "Tank3Idx");
        EXPECT_EQ(tank->parentWidget(), child<QWidget>("PanelTank3"));
        EXPECT_EQ(pages->currentWidget(), child<QWidget>("TabSheetTank3"));
        EXPECT_EQ(tank->currentText(), "15l");
        EXPECT_EQ(lookups->ActiveLookup, 11);
        child<QToolButton>("SpeedButton2")->click(); // an empty slot shows no tank
        EXPECT_EQ(tank->currentText(), "");
    });
}

// Insert on the tank page adds tank 3 and shows the tank edit sheet with the dive pointing at it
// and OK disabled; the sheet's Cancel deletes the row, points slot 1 back at tank 1 and brings
// back the slot page and OK.
TEST_F(EditLookupsTest, TankSheetCancelDropsANewTank) {
    edit(GasTankSheet, [&] {
        menu("MenuItemInsert");
        auto* name = child<QLineEdit>("EditTanks");
        EXPECT_EQ(name->text(), "--");
        name->selectAll();
        QTest::keyClicks(name, "7l");
        QTest::keyClick(name, Qt::Key_Return);
        auto* pages = child<QTabWidget>("PageControlTank");
        EXPECT_EQ(pages->currentWidget(), child<QWidget>("TabSheetTankEdit"));
        EXPECT_EQ(stored("Dives", "Tank1Idx", 10).toInt(), 3);
        EXPECT_FALSE(form->ButtonOK->isEnabled());
        child<QPushButton>("ButtonTankCancel")->click();
        EXPECT_EQ(rows("Tank"), QStringList({"1:12l", "2:15l"}));
        EXPECT_EQ(stored("Dives", "Tank1Idx", 10).toInt(), 1);
        EXPECT_EQ(pages->currentWidget(), child<QWidget>("TabSheetTank1"));
        EXPECT_TRUE(form->ButtonOK->isEnabled());
        EXPECT_EQ(child<TDBLookupCombo>("DBLookupComboPlusTank")->currentText(), "12l");
    });
}

// Changes to an existing tank, even ones already posted (volume 18, gas type 1), are put back by
// the sheet's Cancel to 12 and 0.
TEST_F(EditLookupsTest, TankSheetCancelPutsAnExistingTankBack) {
    edit(GasTankSheet, [&] {
        child<QToolButton>("SpeedButtonTank1Edit")->click();
        auto* pages = child<QTabWidget>("PageControlTank");
        ASSERT_EQ(pages->currentWidget(), child<QWidget>("TabSheetTankEdit"));
        auto* gas = child<QComboBox>("ComboBoxGasType");
        EXPECT_EQ(gas->currentIndex(), 0);
        auto* volume = pages->currentWidget()->findChild<TDBFieldEdit*>("Volume");
        ASSERT_NE(volume, nullptr);
        EXPECT_TRUE(volume->text().startsWith("12")) << volume->text().toStdString();
        volume->selectAll();
        QTest::keyClicks(volume, "18");
        // UpdateRecord moves the typed text into the dataset field; activated is sent by hand
        // because setCurrentIndex does not emit it.
        volume->UpdateRecord();
        gas->setCurrentIndex(1);
        emit gas->activated(1);
        data->tblTank.post();
        EXPECT_DOUBLE_EQ(stored("Tank", "Volume", 1).toDouble(), 18.0);
        child<QPushButton>("ButtonTankCancel")->click();
        EXPECT_DOUBLE_EQ(stored("Tank", "Volume", 1).toDouble(), 12.0);
        EXPECT_EQ(stored("Tank", "GasType", 1).toInt(), 0);
        EXPECT_EQ(gas->currentIndex(), 0);
        EXPECT_EQ(rows("Tank"), QStringList({"1:12l", "2:15l"}));
        EXPECT_EQ(stored("Dives", "Tank1Idx", 10).toInt(), 1);
    });
}

// What is typed on the tank sheet is the tank row's once the sheet is left: by its OK, or by the
// page being left while the sheet is shown.
TEST_F(EditLookupsTest, TankSheetValuesAreStored) {
    for (const bool byOk : {true, false}) {
        SCOPED_TRACE(byOk ? "OK" : "page left");
        edit(GasTankSheet, [&] {
            child<QToolButton>("SpeedButtonTank1Edit")->click();
            auto* pages = child<QTabWidget>("PageControlTank");
            ASSERT_EQ(pages->currentWidget(), child<QWidget>("TabSheetTankEdit"));
            QWidget* sheet = pages->currentWidget();
            // A line edit is left with Tab so its value is taken; a plain text edit gets no Tab,
            // which there would type a tab character.
            const auto type = [&](const char* field, const char* text) {
                QWidget* w = sheet->findChild<QWidget*>(QString::fromLatin1(field));
                ASSERT_NE(w, nullptr) << field;
                w->setFocus();
                if (auto* line = qobject_cast<QLineEdit*>(w)) {
                    line->selectAll();
                    QTest::keyClicks(line, QString::fromLatin1(text));
                    QTest::keyClick(line, Qt::Key_Tab);
                } else {
                    auto* memo = qobject_cast<QPlainTextEdit*>(w);
                    ASSERT_NE(memo, nullptr) << field;
                    memo->selectAll();
                    QTest::keyClicks(memo, QString::fromLatin1(text));
                }
            };
            type("NominalPressure", "300");
            type("Volume", "15");
            type("Notes", "Twin set");
            if (byOk)
                child<QPushButton>("ButtonTankOK")->click();
            else
                form->SelectPage(LocationSheet);
            EXPECT_DOUBLE_EQ(stored("Tank", "NominalPressure", 1).toDouble(), 300.0);
            EXPECT_DOUBLE_EQ(stored("Tank", "Volume", 1).toDouble(), 15.0);
            EXPECT_EQ(stored("Tank", "Notes", 1).toString(), "Twin set");
            EXPECT_TRUE(form->ButtonOK->isEnabled());
        });
    }
}

// Choosing Malta writes the location of the dive's site, Reef, not of the dive; Wall stays in
// Egypt; deleting Malta then moves Reef to Egypt, the only location left.
TEST_F(EditLookupsTest, ChoosingALocationWritesTheDivesSite) {
    edit(LocationSheet, [&] {
        auto* sites = child<TDBLookupCombo>("DBLookupComboPlusSites");
        EXPECT_EQ(sites->currentText(), "Reef");
        auto* location = child<TDBLookupCombo>("DBLookupComboPlusLocation");
        EXPECT_EQ(location->currentText(), "Egypt");
        const int malta = location->findText("Malta");
        location->setCurrentIndex(malta);
        emit location->activated(malta);
        EXPECT_EQ(stored("Site", "LocationIdx", 1).toInt(), 2);
        EXPECT_EQ(stored("Site", "LocationIdx", 2).toInt(), 1);
        // Malta, now Reef's alone, may go: the site takes the first other location.
        QTest::mouseClick(location->lineEdit(), Qt::LeftButton);
        EXPECT_EQ(lookups->ActiveLookup, 5);
        menu("MenuItemDelete");
        EXPECT_EQ(rows("Location"), QStringList({"1:Egypt"}));
        EXPECT_EQ(stored("Site", "LocationIdx", 1).toInt(), 1);
        EXPECT_EQ(location->currentText(), "Egypt");
    });
}

// Sunny is still used by dives, so the delete is refused with one information message and both
// weather rows stay.
TEST_F(EditLookupsTest, ARefusedDeleteIsTold) {
    edit(ConditionsSheet, [&] {
        QTest::mouseClick(child<TDBLookupCombo>("DBLookupComboPlusWeather")->lineEdit(),
                          Qt::LeftButton);
        menu("MenuItemDelete");
        EXPECT_EQ(prompts.texts("information"),
                  QStringList({"Can not delete this value, still used in other dives. Used:1"}));
        EXPECT_EQ(rows("Weather"), QStringList({"1:Sunny", "2:Cloudy"}));
    });
}

} // namespace
