// The layout manager offscreen: its view boxes drive the main window's actions, Pictures and
// Fish exclude each other, Cancel returns to what was in force when it was shown, and a black
// colour changes nothing.

#include "diveview/ui/LayoutForm.h"
#include "diveview/layout/DiveLayout.h"
#include "diveview/panels/BackgroundStyles.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds a TLayoutForm over checkable actions and lambdas that read and write the fields below.
// Each test presses the form's controls, then checks the actions' states, the stored colours and
// what was applied.
class LayoutFormTest : public ::testing::Test {
protected:
    // Stand-ins for the main window's actions and stored colours.
    QActionGroup cursors{nullptr}, backgrounds{nullptr};
    QAction panels, remarks, temperature, pictures, fish;
    QAction line, cross, diver;
    std::array<QAction, 3> styles;
    int cursorColour = 16776960;
    // Every value passed to SetCursorColour, in order.
    std::vector<int> cursorColours;
    // The stored colour for each of the three background styles, indexed like styles; the Cancel
    // tests expect these starting values back.
    std::array<int, 3> styleColours{16777215, 15780518, 12632256};
    // Each picture passed to SetBackground; the last one is the background in force.
    std::vector<QImage> applied;
    std::vector<QString> triggered;
    // What ChooseColour returns for the next colour button press; it stays empty until a test sets
    // it.
    std::optional<int> chosen;
    int remarksFont = 10;
    std::unique_ptr<TLayoutForm> form;

    void SetUp() override {
        for (QAction* a : {&panels, &remarks, &temperature, &pictures, &fish, &line, &cross, &diver,
                           &styles[0], &styles[1], &styles[2]})
            a->setCheckable(true);
        // Triggers of these actions are recorded by name in triggered; temperature's are not.
        const std::pair<QAction*, const char*> named[] = {
            {&panels, "Panels"},   {&remarks, "Remarks"},  {&pictures, "Pictures"},
            {&fish, "Fish"},       {&line, "Line"},        {&cross, "Cross"},
            {&diver, "Diver"},     {&styles[0], "Style1"}, {&styles[1], "Style2"},
            {&styles[2], "Style3"}};
        for (const auto& [action, name] : named)
            QObject::connect(action, &QAction::triggered,
                             [this, n = QString::fromLatin1(name)] { triggered.push_back(n); });
        // The groups make the three cursors, and the three styles, exclusive, so checking one
        // unchecks the rest of its group.
        for (QAction* a : {&line, &cross, &diver})
            cursors.addAction(a);
        for (QAction& a : styles)
            backgrounds.addAction(&a);
        // This is the starting state the form must copy when shown: panels, remarks, pictures, the
        // line cursor and style 1 on, fish off.
        panels.setChecked(true);
        remarks.setChecked(true);
        pictures.setChecked(true);
        line.setChecked(true);
        styles[0].setChecked(true);

        TLayoutLinks links;
        links.ViewPanels = &panels;
        links.ViewRemarks = &remarks;
        links.ViewTemperature = &temperature;
        links.ViewPictures = &pictures;
        links.ViewFish = &fish;
        links.CursorLine = &line;
        links.CursorCross = &cross;
        links.CursorDiver = &diver;
        links.Background = {&styles[0], &styles[1], &styles[2]};
        links.CursorColour = [this] { return cursorColour; };
        links.SetCursorColour = [this](int c) {
            cursorColour = c;
            cursorColours.push_back(c);
        };
        links.StyleColour = [this](int s) { return styleColours[s]; };
        links.SetStyleColour = [this](int s, int c) { styleColours[s] = c; };
        links.SetBackground = [this](const QImage& p) { applied.push_back(p); };
        links.RemarksFontSize = [this] { return remarksFont; };
        links.SetRemarksFontSize = [this](int s) { remarksFont = s; };
        links.ChooseColour = [this](int) { return chosen; };
        form = std::make_unique<TLayoutForm>(links, nullptr, nullptr);
        form->show();
        // Clearing here leaves only the triggers that a test's own clicks cause.
        triggered.clear();
    }
};

TEST_F(LayoutFormTest, ShowingFollowsTheActions) {
    EXPECT_TRUE(form->PicturesCheckBox->isChecked());
    EXPECT_FALSE(form->FishCheckBox->isChecked());
    EXPECT_EQ(form->ComboBoxFontSize->currentText(), QStringLiteral("10"));
}

// Checking Fish unchecks the Pictures box and action, yet only Fish is reported as triggered.
TEST_F(LayoutFormTest, FishUnchecksPictures) {
    QTest::mouseClick(form->FishCheckBox, Qt::LeftButton);
    EXPECT_TRUE(form->FishCheckBox->isChecked());
    EXPECT_FALSE(form->PicturesCheckBox->isChecked());
    EXPECT_FALSE(pictures.isChecked());
    EXPECT_TRUE(fish.isChecked());
    EXPECT_EQ(triggered, std::vector<QString>{QStringLiteral("Fish")});
}

// Cancel puts back the colour and cursor type that were in force when the form was shown, triggers
// Line to do so, and closes the form.
TEST_F(LayoutFormTest, CancelAfterACursorColourChangeRestoresColourAndType) {
    chosen = 255;
    QTest::mouseClick(form->CursorColorBtn, Qt::LeftButton);
    EXPECT_EQ(cursorColour, 255);
    form->CursorRadioGroup[1]->click();
    EXPECT_TRUE(cross.isChecked());
    triggered.clear();
    QTest::mouseClick(form->BitBtnCancel, Qt::LeftButton);
    EXPECT_EQ(cursorColour, 16776960);
    EXPECT_TRUE(line.isChecked());
    EXPECT_NE(std::find(triggered.begin(), triggered.end(), QStringLiteral("Line")),
              triggered.end());
    EXPECT_FALSE(form->isVisible());
}

// The colour button acts on style 2, the one just selected, changing both its stored colour and
// its picture. Cancel restores all of it and applies style 1's picture again.
TEST_F(LayoutFormTest, CancelRestoresViewsAndBackground) {
    QTest::mouseClick(form->PanelsCheckBox, Qt::LeftButton);
    QTest::mouseClick(form->FishCheckBox, Qt::LeftButton);
    chosen = 0x0000C8; // RGB(200, 0, 0)
    form->RadioBtn[1]->click();
    EXPECT_TRUE(styles[1].isChecked());
    QTest::mouseClick(form->BGColorButton, Qt::LeftButton);
    EXPECT_EQ(styleColours[1], 0x0000C8);
    EXPECT_EQ(form->StylePicture[1].pixelColor(0, 0), QColor(200, 0, 0));
    QTest::mouseClick(form->BitBtnCancel, Qt::LeftButton);
    EXPECT_TRUE(panels.isChecked());
    EXPECT_TRUE(pictures.isChecked());
    EXPECT_FALSE(fish.isChecked());
    EXPECT_TRUE(styles[0].isChecked());
    EXPECT_EQ(styleColours[1], 15780518);
    ASSERT_FALSE(applied.empty());
    EXPECT_EQ(applied.back(), form->StylePicture[0]); // the saved style stays in force
}

// Colouring style 3 and then moving back to style 1 must not leave the new colour in place after
// Cancel.
TEST_F(LayoutFormTest, CancelKeepsTheSavedStyleAfterAStyle3ColourChange) {
    chosen = 0x00FF00;
    form->RadioBtn[2]->click();
    QTest::mouseClick(form->BGColorButton, Qt::LeftButton);
    form->RadioBtn[0]->click();
    QTest::mouseClick(form->BitBtnCancel, Qt::LeftButton);
    EXPECT_EQ(styleColours[2], 12632256);
    EXPECT_EQ(form->StylePicture[2].pixelColor(1, 1), QColor(192, 192, 192));
    ASSERT_FALSE(applied.empty());
    EXPECT_EQ(applied.back(), form->StylePicture[0]);
}

// Cancel here rebuilds style 3 as BackgroundStyle3Picture rather than painting the saved 0 into
// it.
TEST_F(LayoutFormTest, ASavedColourOfZeroRestoresTheDesign) {
    styleColours[2] = 0;
    form->hide();
    form->show(); // a new undo point with no colour of the user's for style 3
    chosen = 0x00FF00;
    form->RadioBtn[2]->click();
    QTest::mouseClick(form->BGColorButton, Qt::LeftButton);
    EXPECT_EQ(form->StylePicture[2].pixelColor(1, 1), QColor(0, 255, 0));
    QTest::mouseClick(form->BitBtnCancel, Qt::LeftButton);
    EXPECT_EQ(form->StylePicture[2], BackgroundStyle3Picture());
}

// Choosing black is ignored: no picture, stored colour or applied background changes.
TEST_F(LayoutFormTest, BlackChangesNothing) {
    chosen = 0;
    const QImage before = form->StylePicture[0];
    QTest::mouseClick(form->BGColorButton, Qt::LeftButton);
    EXPECT_EQ(form->StylePicture[0], before);
    EXPECT_EQ(styleColours[0], 16777215);
    EXPECT_TRUE(applied.empty());
}

// The font size chosen in the combo box is passed on when Ok is pressed.
TEST_F(LayoutFormTest, OkAppliesTheRemarksFontSize) {
    form->ComboBoxFontSize->setCurrentIndex(form->ComboBoxFontSize->findText("14"));
    QTest::mouseClick(form->BitBtnOk, Qt::LeftButton);
    EXPECT_EQ(remarksFont, 14);
}

// Both forms read and write one settings file, each through a new FormStorage under the Layout
// group. The first form is placed at the centre of main, moved, and closed with Ok inside its own
// scope. The second form then does not open centred.
TEST(LayoutFormPlace, OnlyTheVeryFirstShowingIsCentred) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    auto storage = [&file] {
        return std::make_unique<platform::settings::FormStorage>(
            platform::settings::SettingsStore(file), QStringLiteral("Layout"));
    };
    QWidget main;
    main.setGeometry(100, 100, 900, 700);
    main.show();
    {
        TLayoutForm form({}, storage(), &main);
        form.show();
        const QPoint centred =
            divelayout::CentredOnMain(main.frameGeometry(), form.frameGeometry().size());
        EXPECT_EQ(form.frameGeometry().topLeft(), centred);
        form.move(centred + QPoint(40, 30));
        form.BitBtnOk->click();
    }
    TLayoutForm again({}, storage(), &main);
    again.show();
    EXPECT_NE(again.frameGeometry().topLeft(),
              divelayout::CentredOnMain(main.frameGeometry(), again.frameGeometry().size()));
}

} // namespace
