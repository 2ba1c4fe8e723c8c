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

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

class EditRelationsTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        data = OpenNewContextLogbook(
            context, dir.filePath("relations.flb"),
            {"DELETE FROM Gear", "DELETE FROM GearRelation", "DELETE FROM Site",
             "DELETE FROM Wreck", "DELETE FROM Tank",
             "INSERT INTO Gear (Idx, Text) VALUES (1, 'Mask'), (2, 'Fins')",
             "INSERT INTO GearRelation (DiveIdx, Idx) VALUES (10, 1), (20, 2)",
             "INSERT INTO Site (Idx, Text) VALUES (1, 'Reef'), (2, 'Wall')",
             "INSERT INTO Wreck (Idx, SiteIdx, Text) VALUES (1, 1, 'Alpha'), (2, 2, 'Beta'), "
             "(3, 2, 'Gamma')",
             "INSERT INTO Tank (Idx, Text, Volume, NominalPressure, GasType) VALUES "
             "(1, '12l', 12, 200, 0), (2, '15l', 15, 232, 1)",
             "INSERT INTO Dives (Idx, DiveNumber, Date, Immersion, SiteIdx, Tank1Idx, PStart, "
             "PEnd) VALUES (10, 1, 45001, 0.5, 1, 1, 200, 50), (20, 2, 45002, 0.5, 2, 2, 0, 0)"});
        ASSERT_NE(data, nullptr) << prompts.texts().join("|").toStdString();
        form = Own(context, std::make_unique<TEditForm>(
                                *data, platform::settings::FormStorage(store, "Edit"), nullptr));
        InstallEditLookups(*form, *data);
        relations = InstallEditRelations(*form, *data);
        form->RefreshDiveWindow = [this] { ++reloads; };
    }
    void edit(int page, const std::function<void()>& inside) {
        ASSERT_TRUE(data->tblDive.locate("Idx", 10));
        form->SelectPage(page);
        QTimer::singleShot(0, form, [this, inside] {
            inside();
            form->ButtonCancel->click();
        });
        form->EditCurrentDive();
    }
    template <class T> T* child(const char* name) {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    qint64 count(const char* sql) {
        platform::db::Statement s(data->Connection, QString::fromLatin1(sql));
        return s.step() ? s.integer(0) : -1;
    }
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
    int reloads = 0;
};

TEST_F(EditRelationsTest, CheckingGearLinksTheDiveAndDeleteRefusalsAreTold) {
    edit(GearSheet, [&] {
        auto* list = child<TCheckListBoxU>("clbGear");
        auto* summary = child<QLineEdit>("EditGears");
        ASSERT_EQ(texts(list), QStringList({"Mask", "Fins"}));
        EXPECT_EQ(summary->text(), "Mask");
        EXPECT_EQ(child<QLineEdit>("EditGear")->text(), "Mask");
        list->item(1)->setCheckState(Qt::Checked);
        EXPECT_EQ(summary->text(), "Mask, Fins");
        EXPECT_EQ(count("SELECT COUNT(*) FROM GearRelation WHERE DiveIdx = 10"), 2);
        list->setCurrentRow(1);
        child<QPushButton>("DeleteGearBtn")->click();
        EXPECT_EQ(prompts.texts("information"),
                  QStringList({"Can not delete this value, still used in other dives. Used: 2"}));
        EXPECT_EQ(texts(list), QStringList({"Mask", "Fins"}));
        list->setCurrentRow(0);
        child<QPushButton>("DeleteGearBtn")->click();
        EXPECT_EQ(texts(list), QStringList({"Fins"}));
        EXPECT_EQ(summary->text(), "Fins");
    });
}

TEST_F(EditRelationsTest, TheWrecksFollowTheDivesSite) {
    edit(LocationSheet, [&] {
        auto* wrecks = child<QListWidget>("clbWreck");
        EXPECT_EQ(texts(wrecks), QStringList({"Alpha"}));
        auto* sites = child<TDBLookupCombo>("DBLookupComboPlusSites");
        const int wall = sites->findText("Wall");
        sites->setCurrentIndex(wall);
        emit sites->activated(wall);
        EXPECT_EQ(texts(wrecks), QStringList({"Beta", "Gamma"}));
        EXPECT_EQ(child<QLineEdit>("EditWreck")->text(), "Beta");
        EXPECT_EQ(child<QGroupBox>("GroupBoxWreck")->title(), "Wreck: Beta ");
        wrecks->setCurrentRow(1);
        child<QPushButton>("DeleteWreckBtn")->click();
        EXPECT_EQ(texts(wrecks), QStringList({"Beta"}));
        EXPECT_EQ(wrecks->currentRow(), 0);
    });
}

TEST_F(EditRelationsTest, APressureEditReloadsTheDiveWindowOnce) {
    edit(GasTankSheet, [&] {
        EXPECT_EQ(reloads, 0);
        auto* start = child<TDBFieldEdit>("PStart");
        // Leaving the edit (offscreen the dialog never holds the focus, so it is told).
        start->selectAll();
        QTest::keyClicks(start, "210");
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
        emit tank->activated(other);
        EXPECT_EQ(reloads, 2);
        EXPECT_EQ(child<QLabel>("Panel4")->text(), "--- ");
    });
}

} // namespace

namespace {

TEST_F(EditRelationsTest, TheSizeChoiceOfTheShownSheetDrivesAllThreeAndCancelRestoresIt) {
    context.Units.ShowFullVolume = false;
    context.Units.UseVanDerWaals = false;
    edit(GasTankSheet, [&] {
        EXPECT_TRUE(child<QRadioButton>("RadioButtonEmpty2")->isChecked());
        EXPECT_FALSE(child<QCheckBox>("CheckBoxT1")->isEnabled());
        // Tank 2's sheet is not shown: its click changes nothing.
        child<QRadioButton>("RadioButtonFull2")->click();
        EXPECT_FALSE(context.Units.ShowFullVolume);
        child<QRadioButton>("RadioButtonFull")->click();
        EXPECT_TRUE(context.Units.ShowFullVolume);
        for (const char* name : {"RadioButtonFull2", "RadioButtonFull3"})
            EXPECT_TRUE(child<QRadioButton>(name)->isChecked()) << name;
        EXPECT_TRUE(child<QCheckBox>("CheckBoxT3")->isEnabled());
        child<QCheckBox>("CheckBoxT1")->click();
        EXPECT_TRUE(context.Units.UseVanDerWaals);
        EXPECT_TRUE(child<QCheckBox>("CheckBoxT2")->isChecked());
    });
    EXPECT_FALSE(context.Units.ShowFullVolume);
    EXPECT_FALSE(context.Units.UseVanDerWaals);
    EXPECT_TRUE(child<QRadioButton>("RadioButtonEmpty")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("CheckBoxT1")->isChecked());
}

} // namespace
