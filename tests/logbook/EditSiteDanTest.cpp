// The DAN page and the site detail sheets offscreen on a small logbook: the DAN combos read and
// write the dive (an empty choice, the symptoms flag, Escape, the altitude combo of a dive with a
// profile); Site Edit's Cancel of an existing and of a new site, Site Edit 2's Cancel after a
// new water, and leaving the page while a sheet is open.

#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "logbook/editor/ui/DBFieldEdit.h"
#include "logbook/editor/ui/DBLookupCombo.h"
#include "logbook/editor/ui/EditDan.h"
#include "logbook/editor/ui/EditForm.h"
#include "logbook/editor/ui/EditLookups.h"
#include "platform/db/Statement.h"
#include "platform/settings/FormStorage.h"
#include "support/LogbookFixture.h"
#include "support/ui/FormsTestApp.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <optional>

namespace {

// Each test runs on a logbook made here. Locations: Egypt has a province, a country and a depth of
// 12.5, while Malta has none of these. Waters: Sea (Type 2) and Lake (Type 1). Sites: Reef
// (location 1, water 1) and Wall (location 2, water 2, no position or altitude). Dives: dive 10 is
// at Reef with DAN answers and no profile; dive 20 is at Wall with NULL answers and a two-byte
// profile.
class EditSiteDanTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The statements run in order, so the DELETEs empty the site, location and water tables
        // before the rows below are inserted with known Idx values. Reef's latitude and altitude
        // carry more digits than the sheets show, so the exact comparisons after a Cancel would
        // catch a value written back rounded.
        data = OpenNewContextLogbook(
            context, dir.filePath("sitedan.flb"),
            {"DELETE FROM Site", "DELETE FROM Location", "DELETE FROM Water",
             "INSERT INTO Location (Idx, Text, Province, Country, Depth) VALUES "
             "(1, 'Egypt', 'Red Sea', 'Egypt', 12.5), (2, 'Malta', NULL, NULL, NULL)",
             "INSERT INTO Water (Idx, Text, Type) VALUES (1, 'Sea', 2), (2, 'Lake', 1)",
             "INSERT INTO Site (Idx, Text, LocationIdx, WaterIdx, Latitude, Altitude) VALUES "
             "(1, 'Reef', 1, 1, 27.123456789012345, 1.0 / 3.0), (2, 'Wall', 2, 2, NULL, NULL)",
             "INSERT INTO Dives (Idx, DiveNumber, Date, Immersion, SiteIdx, Purpose, Symptoms, "
             "Workload, AltitudeIdx, Profile) VALUES "
             "(10, 1, 45001, 0.5, 1, 0, 1, 3, 2, NULL), (20, 2, 45002, 0.5, 2, NULL, NULL, "
             "NULL, 3, X'0102')"});
        // A logbook that does not open reports its reason only through the prompts, so they are
        // printed with the failure.
        ASSERT_NE(data, nullptr) << prompts.texts().join("|").toStdString();
        // The form is handed to the context to own; its layout settings go to the "Edit" section
        // of the ini file in the temporary folder.
        form = Own(context, std::make_unique<TEditForm>(
                                *data, platform::settings::FormStorage(store, "Edit"), nullptr));
        // The lookups object is kept so a test can read which lookup a click made active.
        lookups = InstallEditLookups(*form, *data);
        InstallEditDan(*form, *data);
    }
    // Runs inside() while the editor is showing, then closes it with Cancel. The zero timer is set
    // before EditCurrentDive, so it fires once that call is running the event loop. A failed
    // ASSERT inside only returns from the lambda, so Cancel is still clicked and the editor
    // closes. Cancel rolls the edit back, so each call starts from the dive values SetUp stored.
    void edit(int dive, int page, const std::function<void()>& inside) {
        ASSERT_TRUE(data->tblDive.locate("Idx", dive));
        form->SelectPage(page);
        QTimer::singleShot(0, form, [this, inside] {
            inside();
            form->ButtonCancel->click();
        });
        form->EditCurrentDive();
    }
    // Looks the widget up by object name. The check is non-fatal, so a wrong name is reported and
    // the null pointer is returned to the caller.
    template <class T> T* child(const char* name) {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // setCurrentIndex alone does not emit activated, which Qt emits only for a user's choice, so
    // the signal is emitted by hand to run what a real choice runs.
    void choose(QComboBox* combo, int item) {
        combo->setCurrentIndex(item);
        emit combo->activated(item);
    }
    // selectAll makes the typed text replace the field's content, and Return confirms it as a user
    // would.
    void type(const char* edit, const char* text) {
        auto* e = child<QLineEdit>(edit);
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // Reads the column straight from the database on the form's own connection, so the result
    // includes writes made inside the open edit transaction. Table and column names cannot be
    // bound, so they are spliced into the text. A missing row gives an invalid QVariant.
    QVariant stored(const char* table, const char* column, int idx) {
        platform::db::Statement s(
            data->Connection,
            QStringLiteral("SELECT %1 FROM %2 WHERE Idx = :i").arg(column).arg(table));
        s.bind("i", idx);
        return s.step() ? s.value(0) : QVariant();
    }
    // Gives each row as "Idx:Text" in Idx order, for example "1:Reef".
    QStringList rows(const char* table) {
        QStringList out;
        platform::db::Statement s(
            data->Connection, QStringLiteral("SELECT Idx, Text FROM %1 ORDER BY Idx").arg(table));
        while (s.step())
            out << QStringLiteral("%1:%2").arg(s.integer(0)).arg(s.value(1).toString());
        return out;
    }
    QWidget* siteSheet() { return child<QTabWidget>("PageControlSite")->currentWidget(); }
    void openSiteEdit() {
        child<QToolButton>("SpeedButtonSiteEdit")->click();
        // An ASSERT in a helper only returns from the helper, so the caller goes on after a
        // failure here.
        ASSERT_EQ(siteSheet(), child<QWidget>("TabSheetSiteEdit"));
    }

    // Members are built in declaration order. The prompts must exist before the context that takes
    // them, and dir before the store whose path comes from it.
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    QTemporaryDir dir;
    platform::settings::SettingsStore store{dir.filePath("edit.ini")};
    // Not owned here; OpenNewContextLogbook gives it out, and it stays null if the logbook failed
    // to open.
    TDiveData* data = nullptr;
    TEditForm* form = nullptr;
    TEditLookups* lookups = nullptr;
};

TEST_F(EditSiteDanTest, DanCombosShowAndStoreTheDivesAnswers) {
    // In these cases the stored value is the item index plus one: Purpose item 8 writes 9, and
    // Workload's stored 3 shows as item 2. Both 0 and NULL show no item (-1). Symptoms maps item 0
    // to false and item 1 to true. Dive 10 inserts no Malfunctions value, so that column starts
    // NULL.
    struct Case {
        int dive;
        const char* combo;
        const char* field;
        int shown; // item shown for the stored value
        int chosen;
        QVariant written;
    } cases[] = {
        {10, "ComboBoxPurpose", "Purpose", -1, 0, 1}, // stored 0: not answered
        {20, "ComboBoxPurpose", "Purpose", -1, 8, 9}, // stored NULL
        {10, "ComboBoxSymptoms", "Symptoms", 1, 0, false},
        {20, "ComboBoxSymptoms", "Symptoms", -1, 1, true},
        {10, "ComboBoxWorkload", "Workload", 2, 4, 5},
        {10, "ComboBoxMalfunctions", "Malfunctions", -1, 11, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.combo) + " of dive " + std::to_string(c.dive));
        edit(c.dive, DANSheet, [&] {
            auto* combo = child<QComboBox>(c.combo);
            EXPECT_EQ(combo->currentIndex(), c.shown);
            choose(combo, c.chosen);
            // Posted with the dive when the page changes.
            form->SelectPage(NotesSheet);
            // written is a bool for Symptoms and an int otherwise, so the stored value is
            // converted to the same kind before comparing.
            const QVariant written = stored("Dives", c.field, c.dive);
            EXPECT_EQ(c.written.typeId() == QMetaType::Bool ? QVariant(written.toBool())
                                                            : QVariant(written.toInt()),
                      c.written);
            // Coming back to the page, the combo still shows the choice, so the page shows the
            // posted value.
            form->SelectPage(DANSheet);
            EXPECT_EQ(combo->currentIndex(), c.chosen);
        });
    }
}

TEST_F(EditSiteDanTest, EscapeReadsTheDanFieldsAndTheEditableAltitudeAgain) {
    struct Case {
        int dive;
        int altitudeShown; // after Escape
    } cases[] = {
        {10, 2}, // no profile: the stored class is selected again
        {20, 0}, // with a profile the combo holds the one stored class, left as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dive);
        edit(c.dive, DANSheet, [&] {
            // Only dive 10 gets a new altitude choice below. With a profile, dive 20's combo is
            // left untouched, as the cases say.
            QComboBox* altitude = form->ComboBoxAltitude;
            const QString before = altitude->currentText();
            if (c.dive == 10)
                choose(altitude, 4);
            auto* purpose = child<QComboBox>("ComboBoxPurpose");
            choose(purpose, 3);
            // Escape on the page puts the DAN fields back as stored without closing the editor.
            // Purpose returns to no item because its stored 0 shows none.
            QTest::keyClick(purpose, Qt::Key_Escape);
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(purpose->currentIndex(), -1);
            EXPECT_EQ(altitude->currentIndex(), c.altitudeShown);
            EXPECT_EQ(altitude->currentText(), before);
            form->SelectPage(NotesSheet);
            // Moving to another page posts the dive, and the Purpose chosen before Escape must not
            // reach the logbook.
            EXPECT_EQ(stored("Dives", "Purpose", c.dive).toInt(), 0);
        });
    }
}

// The number of drinks is a whole number: a fraction or a number too large is refused naming the
// field as soon as the field is left, the stored number kept; digits grouped are read grouped.
TEST_F(EditSiteDanTest, TheAlcoholEditTakesAWholeNumberAndRefusesTheRestWhenLeft) {
    const struct {
        const char* text;
        // This value is used only when the text is accepted.
        int stored;   // what the logbook holds after the field is left
        bool refused; // then the logbook keeps what it held
    } cases[] = {
        {"25", 25, false}, {"18,5", 0, true},  {"18.5", 0, true},
        {"2x.5", 0, true}, {"32768", 0, true}, {"1,500", 1500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared before each case, so the count below holds only this case's errors.
        prompts.clear();
        // Read before the editor opens, so a refused text can be compared against the value kept.
        const QVariant before = stored("Dives", "AlcoholBeforeDive", 10);
        edit(10, DANSheet, [&] {
            auto* alcohol = child<QLineEdit>("DBEditAlcohol");
            // The field must have the focus for Tab to leave it, and leaving it is what runs the
            // check.
            alcohol->setFocus();
            alcohol->selectAll();
            QTest::keyClicks(alcohol, c.text);
            EXPECT_EQ(alcohol->text(), c.text); // no mark dropped on the way
            QTest::keyClick(alcohol, Qt::Key_Tab);
            const QStringList errors = prompts.texts("error");
            // A refused text gives exactly one error, and an accepted one gives none.
            ASSERT_EQ(errors.size(), c.refused ? 1 : 0) << errors.join("|").toStdString();
            if (c.refused) {
                EXPECT_TRUE(errors[0].startsWith("Alcohol Before Dive: "))
                    << errors[0].toStdString();
                alcohol->setText(before.toString()); // the user gives up on the text
            }
            form->SelectPage(NotesSheet);
            const QVariant v = stored("Dives", "AlcoholBeforeDive", 10);
            if (c.refused) {
                EXPECT_EQ(v, before);
            } else {
                // An accepted text is stored as an integer: "1,500" gives 1500, not a string or a
                // real.
                EXPECT_EQ(v.typeId(), QMetaType::LongLong);
                EXPECT_EQ(v.toInt(), c.stored);
            }
        });
    }
}

TEST_F(EditSiteDanTest, SiteEditCancelPutsTheSiteBack) {
    struct Case {
        int dive, site;
    } cases[] = {{10, 1}, {20, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dive);
        // These are read before editing, straight from the logbook, to compare with after Cancel.
        const QVariant altitude = stored("Site", "Altitude", c.site);
        const QVariant latitude = stored("Site", "Latitude", c.site);
        const QVariant location = stored("Site", "LocationIdx", c.site);
        edit(c.dive, LocationSheet, [&] {
            openSiteEdit();
            // While Site Edit is open, the editor's own OK and Cancel are disabled until the sheet
            // is closed.
            EXPECT_FALSE(form->ButtonOK->isEnabled());
            EXPECT_FALSE(form->ButtonCancel->isEnabled());
            type("DBEditSAltitude", "950.25");
            type("DBEditSLatitude", "0");
            auto* loc = child<TDBLookupCombo>("DBLookupComboPlusLocation");
            choose(loc, loc->findText(c.site == 1 ? "Malta" : "Egypt"));
            // The sheet writes to the Site row while it is still open, so Cancel has stored values
            // to put back.
            EXPECT_DOUBLE_EQ(stored("Site", "Altitude", c.site).toDouble(), 950.25);
            child<QPushButton>("ButtonSEditCancel")->click();
            EXPECT_EQ(siteSheet(), child<QWidget>("TabSheetSite"));
            EXPECT_TRUE(form->ButtonOK->isEnabled());
            EXPECT_TRUE(form->ButtonCancel->isEnabled());
            EXPECT_EQ(stored("Site", "Altitude", c.site), altitude);
            EXPECT_EQ(stored("Site", "Latitude", c.site), latitude);
            // Wall's latitude is NULL, so this checks that Cancel puts NULL back rather than the
            // typed 0.
            EXPECT_EQ(stored("Site", "Latitude", c.site).isNull(), latitude.isNull());
            EXPECT_EQ(stored("Site", "LocationIdx", c.site), location);
        });
    }
}

TEST_F(EditSiteDanTest, TheSiteSheetsShowEmptyValuesAsNotSet) {
    // The wall has no position, altitude or depth.
    for (const std::uint8_t format : {0, 1}) {
        SCOPED_TRACE(int(format));
        // The coordinate format is a context setting and is not reset between cases.
        context.Units.CoordinateFormat = format;
        edit(20, LocationSheet, [&] {
            openSiteEdit();
            for (const char* name :
                 {"DBEditSLatitude", "DBEditSLongitude", "DBEditSAltitude", "DBEditSDepth"})
                EXPECT_EQ(child<QLineEdit>(name)->text(), "---") << name;
            // This button opens Site Edit 2 on top of Site Edit. The two Cancels below close the
            // sheets inner first.
            child<QToolButton>("SpeedButtonLocEdit")->click();
            ASSERT_EQ(siteSheet(), child<QWidget>("TabSheetSiteEdit2"));
            for (const char* name :
                 {"DBEditS2Latitude", "DBEditS2Longitude", "DBEditS2Altitude", "DBEditS2Depth"})
                EXPECT_EQ(child<QLineEdit>(name)->text(), "---") << name;
            child<QPushButton>("ButtonSEdit2Cancel")->click();
            child<QPushButton>("ButtonSEditCancel")->click();
        });
    }
}

TEST_F(EditSiteDanTest, APositionIsStoredAsTypedOrRefusedAndAnEmptiedOneIsNotSet) {
    // 47 degrees 06 minutes is 47 + 6/60 = 47.1. Likewise "8 30 W" is 8 + 30/60 = 8.5, negated for
    // west, and south negates a latitude.
    const double d4706 = 47 + 6 / 60.0;
    struct Case {
        const char* edit;
        const char* column;
        const char* typed;
        std::optional<QVariant> stored; // none: refused, the site keeps its value
    } const cases[] = {
        {"DBEditSLatitude", "Latitude", "4706.000'", QVariant(d4706)},
        {"DBEditSLatitude", "Latitude", "47 06.000'", QVariant(d4706)},
        {"DBEditSLatitude", "Latitude", "47 06.000 S", QVariant(-d4706)},
        {"DBEditSLongitude", "Longitude", "00830.000'", QVariant(8.5)},
        {"DBEditSLongitude", "Longitude", "8 30 W", QVariant(-8.5)},
        {"DBEditSLatitude", "Latitude", "", QVariant()},
        {"DBEditSLongitude", "Longitude", "", QVariant()},
        {"DBEditSLatitude", "Latitude", "47d06", std::nullopt},
        {"DBEditSLatitude", "Latitude", "4706", std::nullopt},
        {"DBEditSLongitude", "Longitude", "8 30 N", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.typed);
        edit(10, LocationSheet, [&] {
            // A position to begin with, so that emptying it has something to clear.
            openSiteEdit();
            // Stores 10.5 first, replacing Reef's latitude, so every case starts from a known
            // value that can be compared or cleared.
            type(c.edit, "10.5");
            child<QPushButton>("ButtonSEditOK")->click();
            const QVariant before = stored("Site", c.column, 1);
            ASSERT_DOUBLE_EQ(before.toDouble(), 10.5);
            // Errors from setting the starting value are dropped, so only the typed text's errors
            // are counted.
            prompts.clear();
            openSiteEdit();
            auto* e = child<QLineEdit>(c.edit);
            e->selectAll();
            // Backspace after selecting all empties the field, so the "" cases type nothing into
            // an empty field.
            QTest::keyClick(e, Qt::Key_Backspace);
            QTest::keyClicks(e, QString::fromUtf8(c.typed));
            QTest::keyClick(e, Qt::Key_Return);
            if (!c.stored) {
                ASSERT_EQ(prompts.texts("error").size(), 1);
                EXPECT_TRUE(
                    prompts.texts("error").first().startsWith(QString::fromLatin1(c.column) + ":"))
                    << prompts.texts("error").first().toStdString();
                // Escape puts the field back to its shown value, so the OK below keeps what was
                // stored before.
                QTest::keyClick(e, Qt::Key_Escape);
            } else {
                EXPECT_TRUE(prompts.texts("error").isEmpty())
                    << prompts.texts("error").join("|").toStdString();
            }
            child<QPushButton>("ButtonSEditOK")->click();
            const QVariant after = stored("Site", c.column, 1);
            const QVariant expected = c.stored ? *c.stored : before;
            // A NULL column converts to 0.0, so nullness is compared first and the number after,
            // within 1e-12.
            EXPECT_EQ(after.isNull(), expected.isNull()) << after.toString().toStdString();
            EXPECT_NEAR(after.toDouble(), expected.toDouble(), 1e-12);
            openSiteEdit();
            // A position emptied to NULL shows as "---" when the sheet opens again.
            if (c.stored && c.stored->isNull()) {
                EXPECT_EQ(child<QLineEdit>(c.edit)->text(), "---");
            }
            child<QPushButton>("ButtonSEditOK")->click();
        });
    }
}

// A length the site sheets would show as not set ("---" for 0 or less) is refused naming the field
// and its range, the site or location keeping its value: an altitude below sea level as a
// negative depth.
TEST_F(EditSiteDanTest, ASiteLengthShownAsNotSetIsRefusedAndTheValueKept) {
    struct Case {
        const char* edit;
        const char* table;
        const char* column;
        const char* typed;
        const char* refusal;
    } const cases[] = {
        {"DBEditSAltitude", "Site", "Altitude", "-430",
         "Altitude: -430 is outside the range 0.0 m to 9000.0 m"},
        {"DBEditSAltitude", "Site", "Altitude", "-0.5",
         "Altitude: -0.5 is outside the range 0.0 m to 9000.0 m"},
        {"DBEditSDepth", "Site", "Depth", "-5", "Depth: -5 is outside the range 0.0 m to 600.0 m"},
        {"DBEditLDepth2", "Location", "Depth", "-5",
         "Depth: -5 is outside the range 0.0 m to 600.0 m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.typed);
        // The location's depth edit is on Site Edit 2, so that case opens the second sheet and
        // later closes it with its own OK.
        const bool location = QByteArray(c.table) == "Location";
        // This is read outside the editor, from the row with Idx 1 of the case's table.
        const QVariant before = stored(c.table, c.column, 1);
        edit(10, LocationSheet, [&] {
            openSiteEdit();
            if (location)
                child<QToolButton>("SpeedButtonLocEdit")->click();
            prompts.clear();
            type(c.edit, c.typed);
            ASSERT_EQ(prompts.texts("error").size(), 1);
            EXPECT_TRUE(prompts.texts("error").first().startsWith(QString::fromUtf8(c.refusal)))
                << prompts.texts("error").first().toStdString();
            // Escape gives up the refused text, so the OKs that follow store nothing new for this
            // column.
            QTest::keyClick(child<QLineEdit>(c.edit), Qt::Key_Escape);
            if (location)
                child<QPushButton>("ButtonSEdit2OK")->click();
            child<QPushButton>("ButtonSEditOK")->click();
            EXPECT_EQ(stored(c.table, c.column, 1), before);
        });
    }
}

TEST_F(EditSiteDanTest, CancelOfANewSiteReturnsTheDiveToItsFormerSite) {
    edit(10, LocationSheet, [&] {
        auto* sites = child<TDBLookupCombo>("DBLookupComboPlusSites");
        // A click on the sites combo makes it the lookup that the Insert menu item acts on.
        QTest::mouseClick(sites->lineEdit(), Qt::LeftButton);
        child<QAction>("MenuItemInsert")->trigger();
        type("EditSites", "Canyon");
        ASSERT_EQ(siteSheet(), child<QWidget>("TabSheetSiteEdit"));
        EXPECT_FALSE(form->ButtonOK->isEnabled());
        EXPECT_EQ(child<QLineEdit>("DBEditSName")->text(), "Canyon");
        // The new site is inserted and assigned to the dive while the sheet is still open. Idx 3
        // follows the two SetUp sites.
        EXPECT_EQ(stored("Dives", "SiteIdx", 10).toInt(), 3);
        child<QPushButton>("ButtonSEditCancel")->click();
        // Cancel points the dive back to Reef and deletes the inserted Canyon row.
        EXPECT_EQ(stored("Dives", "SiteIdx", 10).toInt(), 1);
        EXPECT_EQ(rows("Site"), QStringList({"1:Reef", "2:Wall"}));
        EXPECT_EQ(sites->currentText(), "Reef");
        EXPECT_TRUE(form->ButtonOK->isEnabled());
    });
}

TEST_F(EditSiteDanTest, SiteEdit2CancelAfterANewWater) {
    edit(10, LocationSheet, [&] {
        openSiteEdit();
        // Reef's water is Sea, whose stored Type 2 shows as this text.
        EXPECT_EQ(child<QLineEdit>("EditWaterTypeShown")->text(), "Salt water");
        QTest::mouseClick(child<TDBLookupCombo>("DBLookupComboPlusWater")->lineEdit(),
                          Qt::LeftButton);
        EXPECT_EQ(lookups->ActiveLookup, 7);
        child<QAction>("MenuItemInsert")->trigger();
        type("EditSites", "Pond");
        ASSERT_EQ(siteSheet(), child<QWidget>("TabSheetSiteEdit2"));
        // The new water gets Idx 3 and is set on site 1 at once. It has no type yet, which the
        // next check shows.
        EXPECT_EQ(stored("Site", "WaterIdx", 1).toInt(), 3);
        auto* water = child<QComboBox>("ComboBoxWaterType");
        EXPECT_EQ(water->currentIndex(), -1); // a new water has no type
        // Item 0 stores Type 1 on the new water row.
        choose(water, 0);
        EXPECT_EQ(stored("Water", "Type", 3).toInt(), 1);
        type("DBEditProvince2", "Sinai");
        // setText does not emit textEdited, so the signal is sent by hand to run what typing a
        // country runs.
        child<QComboBox>("DBComboBoxCountry2")->lineEdit()->setText("Jordan");
        emit child<QComboBox>("DBComboBoxCountry2")->lineEdit()->textEdited("Jordan");
        // This Cancel closes only Site Edit 2. It removes the new water, puts site 1's water back,
        // and restores the location's province and country, with the depth unchanged.
        child<QPushButton>("ButtonSEdit2Cancel")->click();
        EXPECT_EQ(siteSheet(), child<QWidget>("TabSheetSiteEdit"));
        EXPECT_EQ(stored("Site", "WaterIdx", 1).toInt(), 1);
        EXPECT_EQ(rows("Water"), QStringList({"1:Sea", "2:Lake"}));
        EXPECT_EQ(stored("Location", "Province", 1).toString(), "Red Sea");
        EXPECT_EQ(stored("Location", "Country", 1).toString(), "Egypt");
        EXPECT_DOUBLE_EQ(stored("Location", "Depth", 1).toDouble(), 12.5);
        EXPECT_EQ(child<QLineEdit>("EditWaterTypeShown")->text(), "Salt water");
        // The outer sheet is closed with OK; the editor's closing Cancel still rolls all of it
        // back.
        child<QPushButton>("ButtonSEditOK")->click();
    });
}

TEST_F(EditSiteDanTest, LeavingThePageKeepsTheSheetsChanges) {
    edit(10, LocationSheet, [&] {
        openSiteEdit();
        child<QToolButton>("SpeedButtonLocEdit")->click();
        ASSERT_EQ(siteSheet(), child<QWidget>("TabSheetSiteEdit2"));
        EXPECT_EQ(child<QComboBox>("DBComboBoxCountry2")->currentText(), "Egypt");
        type("DBEditProvince2", "Sinai");
        // Changing the page while Site Edit 2 is open posts the province, closes both sheets to
        // the site view and enables OK again.
        form->SelectPage(NotesSheet);
        EXPECT_EQ(stored("Location", "Province", 1).toString(), "Sinai");
        EXPECT_TRUE(form->ButtonOK->isEnabled());
        EXPECT_EQ(siteSheet(), child<QWidget>("TabSheetSite"));
    });
}

// One-line fields keep one line: a pasted text's line breaks and tabs are stored as blanks; a text
// longer than the column is refused naming the field and its length, the old value kept, never
// cut without a word. The same for a location's province and the dive's medication.
TEST_F(EditSiteDanTest, APastedTextKeepsOneLineAndATooLongOneIsRefused) {
    // Pastes through the clipboard and the Paste key, so the edit gets the text as a user's paste.
    // The Tab at the end leaves the field, which runs the check.
    const auto paste = [](QLineEdit* e, const QString& text) {
        e->setFocus();
        e->selectAll();
        QApplication::clipboard()->setText(text);
        QTest::keySequence(e, QKeySequence::Paste);
        QTest::keyClick(e, Qt::Key_Tab);
    };
    // 60 characters is more than the 50 the message below names for the column.
    const QString tooLong = QString(60, QLatin1Char('p'));
    edit(10, LocationSheet, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(form)); // Tab moves the focus
        openSiteEdit();
        child<QToolButton>("SpeedButtonLocEdit")->click();
        ASSERT_EQ(siteSheet(), child<QWidget>("TabSheetSiteEdit2"));
        auto* province = child<QLineEdit>("DBEditProvince2");
        // The line breaks and the tab are each taken as a blank, so this gives no error.
        paste(province, "Stann\nCreek\tDistrict\n");
        EXPECT_TRUE(prompts.texts("error").isEmpty()) << prompts.texts().join("|").toStdString();
        prompts.clear();
        paste(province, tooLong);
        EXPECT_EQ(prompts.texts("error"),
                  QStringList{"Province: the text is longer than 50 characters."});
        EXPECT_EQ(province->text(), tooLong); // stays to be corrected
        // Correcting the text by hand, the page change stores the corrected province.
        province->setText("Stann Creek District");
        form->SelectPage(NotesSheet);
        EXPECT_EQ(stored("Location", "Province", 1).toString(), "Stann Creek District");
    });
    prompts.clear();
    edit(10, DANSheet, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        auto* medication = child<QLineEdit>("DBEditMedication");
        // The CR LF pair becomes a single blank, as the stored "Aspirin 100 mg" shows.
        paste(medication, "Aspirin\r\n100 mg");
        form->SelectPage(NotesSheet);
        EXPECT_TRUE(prompts.texts("error").isEmpty()) << prompts.texts().join("|").toStdString();
        EXPECT_EQ(stored("Dives", "Medication", 10).toString(), "Aspirin 100 mg");
    });
}

// The location's country takes a typed or pasted text as it stands; one longer than the column is
// refused naming the field and its length, the stored country kept and shown again, never cut
// without a word.
TEST_F(EditSiteDanTest, ACountryTooLongForTheLocationIsRefused) {
    // This text is 54 characters, four more than the 50 the message names.
    const QString tooLong =
        QStringLiteral("United Kingdom of Great Britain and Northern Ireland X");
    // No Tab here: the country's error comes on the paste itself, as the check right after it
    // shows.
    const auto paste = [](QComboBox* combo, const QString& text) {
        combo->lineEdit()->selectAll();
        QApplication::clipboard()->setText(text);
        QTest::keySequence(combo->lineEdit(), QKeySequence::Paste);
    };
    edit(10, LocationSheet, [&] {
        openSiteEdit();
        child<QToolButton>("SpeedButtonLocEdit")->click();
        ASSERT_EQ(siteSheet(), child<QWidget>("TabSheetSiteEdit2"));
        auto* country = child<QComboBox>("DBComboBoxCountry2");
        prompts.clear();
        paste(country, tooLong);
        EXPECT_EQ(prompts.texts("error"),
                  QStringList{"Country: the text is longer than 50 characters."});
        // After the refusal the combo shows the stored country again, not the pasted text.
        EXPECT_EQ(country->currentText(), "Egypt");
        child<QPushButton>("ButtonSEdit2OK")->click();
        child<QPushButton>("ButtonSEditOK")->click();
        form->SelectPage(NotesSheet);
        EXPECT_EQ(stored("Location", "Country", 1).toString(), "Egypt");
        // The sheets are opened again to try a text that fits.
        form->SelectPage(LocationSheet);
        openSiteEdit();
        child<QToolButton>("SpeedButtonLocEdit")->click();
        prompts.clear();
        // The first 50 characters fill the column exactly, and they are accepted and stored whole.
        paste(country, tooLong.left(50));
        EXPECT_TRUE(prompts.texts("error").isEmpty()) << prompts.texts().join("|").toStdString();
        child<QPushButton>("ButtonSEdit2OK")->click();
        child<QPushButton>("ButtonSEditOK")->click();
        form->SelectPage(NotesSheet);
        EXPECT_EQ(stored("Location", "Country", 1).toString(), tooLong.left(50));
    });
}

} // namespace
