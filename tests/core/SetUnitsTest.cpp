/*
 * Tests drive the units dialog through its radio groups and buttons, then check both the global
 * unit getters and the texts stored in the \SetUnits section. Widgets need a QApplication, which
 * app() creates on first use and keeps for the whole test run. Each test gets its own base key,
 * whose file is cleared before and after the test. Each test also gets a context whose units start
 * at index 0.
 */
#include "core/ui/SetUnits.h"
#include "core/base/AppContext.h"
#include "core/base/Registry.h"
#include "core/ui/Main.h"
#include "core/units/UnitSettings.h"
#include "core/units/Units.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// QApplication keeps references to argc and argv, so both are static and outlive it.
QApplication& app() {
    static int argc = 1;
    static char name[] = "units_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// A settings file of its own, cleared, and a fresh context with metric units.
class UnitSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        app();
        context.Switches.RegistryBaseKey = "Software\\FathomlogUnitsTest";
        UserSettings().removeSection({});
    }
    void TearDown() override { UserSettings().removeSection({}); }

    TAppContext context; // metric units
};

TEST_F(UnitSettingsTest, ChoosingFeetAndOkSetsAndStoresTheLengthUnit) {
    TSetUnitsForm form;
    form.show();
    ASSERT_EQ(form.rgLen->itemIndex(), 0); // shows the global
    form.rgLen->item(1)->click();
    form.BitBtnOK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // OK applies the choice at once and writes every group's index as text, including the
    // unchanged ones.
    EXPECT_EQ(LengthUnit(), 1);
    EXPECT_EQ(PressureUnit(), 0);
    EXPECT_EQ(ReadRegString("\\SetUnits", "rgLen_ItemIndex"), "1");
    EXPECT_EQ(ReadRegString("\\SetUnits", "rgPressure_ItemIndex"), "0");

    // Resetting the global first shows that ReadUnitSettings takes the 1 from the file.
    context.Units.LengthUnit = 0;
    ReadUnitSettings();
    EXPECT_EQ(LengthUnit(), 1);
}

TEST_F(UnitSettingsTest, CentredOnTheMainWindowOnlyTheFirstTime) {
    TMainForm& main = *Own(context, std::make_unique<TMainForm>());
    main.setGeometry(100, 100, 1000, 800);
    {
        TSetUnitsForm form;
        form.show();
        const QRect shown = form.frameGeometry();
        // Centring is checked within one pixel to allow for integer halving of odd sizes.
        EXPECT_LE(std::abs(shown.center().x() - main.frameGeometry().center().x()), 1);
        EXPECT_LE(std::abs(shown.center().y() - main.frameGeometry().center().y()), 1);
        form.move(20, 30);
        form.BitBtnCancel->click();
    }
    // Cancel still records the first-show flag, so the next dialog uses its stored position
    // instead of centring.
    EXPECT_EQ(ReadRegString("\\SetUnits", "BitBtnOK_Tag"), "1");
    TSetUnitsForm again;
    again.show();
    EXPECT_EQ(again.pos(), QPoint(20, 30)); // the stored position, not centred again
    again.reject();
}

TEST_F(UnitSettingsTest, FirstPlacementOffsetsOnlyTheAxisWhereTheDialogIsLarger) {
    TMainForm& main = *Own(context, std::make_unique<TMainForm>());
    main.setGeometry(100, 100, 1000, 152); // lower than the dialog, wider than it
    TSetUnitsForm form;
    form.show();
    const QRect frame = main.frameGeometry();
    const QRect shown = form.frameGeometry();
    ASSERT_GT(shown.height(), frame.height());
    ASSERT_LT(shown.width(), frame.width());
    // The main frame is only 152 high, so the dialog is not centred vertically: its top sits 150
    // below the main frame's top, while it stays centred horizontally.
    EXPECT_EQ(shown.top(), frame.top() + 150);
    EXPECT_LE(std::abs(shown.center().x() - frame.center().x()), 1);
    form.reject();
}

TEST_F(UnitSettingsTest, CancelChangesNothingNowOrAtTheNextStart) {
    TSetUnitsForm form;
    form.show();
    form.rgTemp->item(1)->click();
    form.BitBtnCancel->click();
    EXPECT_EQ(TemperatureUnit(), 0);
    ReadUnitSettings();
    EXPECT_EQ(TemperatureUnit(), 0);
}

TEST_F(UnitSettingsTest, ReadingClampsAndStopsAtTheFirstValueThatIsNoNumber) {
    WriteRegString("\\SetUnits", "rgLen_ItemIndex", "1");
    WriteRegString("\\SetUnits", "rgPressure_ItemIndex", "7"); // out of range: 0
    WriteRegString("\\SetUnits", "rgTemp_ItemIndex", "1");
    WriteRegString("\\SetUnits", "rgVolume_ItemIndex", "x"); // stops here
    WriteRegString("\\SetUnits", "rgWeight_ItemIndex", "1");
    // Presets of 1 for the first three units show which values the reader overwrote. Pressure goes
    // from 1 to 0 because 7 is out of range. Weight keeps 0 because reading ended at the x stored
    // for Volume.
    context.Units = {1, 1, 1, 0, 0, 0};
    ReadUnitSettings();
    EXPECT_EQ(LengthUnit(), 1);
    EXPECT_EQ(PressureUnit(), 0);
    EXPECT_EQ(TemperatureUnit(), 1);
    EXPECT_EQ(VolumeUnit(), 0);
    EXPECT_EQ(WeightUnit(), 0); // not read
}

} // namespace
