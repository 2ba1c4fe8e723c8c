// The chart's right-click menu offscreen: its View, Cursor and Background submenus hold the main
// window's commands and run them; the trace choices have no images, follow the main window's
// enabled states and check the trace the chart shows.

#include "diveview/ui/ChartPopupMenu.h"
#include "core/base/Registry.h"
#include "core/ui/Main.h"
#include "diveview/panels/BackgroundStyles.h"
#include "diveview/ui/DiveForm.h"
#include "platform/dialogs/Prompts.h"
#include "support/FakeCalc.h"

#include <QAction>
#include <QMenu>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Builds a main window and a chart form that uses a fake calculator factory. It links them through
// AddChartPopupSubmenus and the trace-choice signal, and provides helpers that find the popup's
// items by object name or caption.
class ChartPopupMenuTest : public ::testing::Test {
protected:
    platform::ScriptedPrompts prompts;
    // The context is built from the scripted prompts, so it must be declared after them: members
    // are initialised in the order they are declared.
    TAppContext context{prompts};
    std::unique_ptr<TMainForm> mainWindow;
    TDiveForm form{fakeCalcFactory()};

    // The main window reads its view choices from the settings and writes them back when it
    // goes: each test starts from the design state and leaves none behind.
    void SetUp() override {
        UserSettings().removeSection(QString());
        mainWindow = std::make_unique<TMainForm>();
        TMainForm& main = *mainWindow;
        // A trace choice made in the main window is passed on to the chart form, and the trace
        // cases read it back from form.View().SecondTrace.
        QObject::connect(&main, &TMainForm::TraceChoiceApplied, &form, &TDiveForm::SetTraceChoice);
        AddChartPopupSubmenus(form, main);
    }
    void TearDown() override {
        // The main window is destroyed first, so the settings it writes as it goes are among those
        // removed next.
        mainWindow.reset();
        UserSettings().removeSection(QString());
    }
    // Finds a submenu by the object name of its action in the popup, and returns nullptr when no
    // action matches.
    QMenu* submenu(const char* name) {
        for (QAction* a : form.PopupMenu->actions())
            if (a->objectName() == QLatin1String(name))
                return a->menu();
        return nullptr;
    }
    QAction* item(QMenu* menu, const QString& caption) {
        for (QAction* a : menu->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }
    QAction* popupItem(const char* name) {
        // findChild searches recursively, so items inside submenus are found by object name as
        // well.
        return form.PopupMenu->findChild<QAction*>(QLatin1String(name));
    }
    // Only emits aboutToShow, which is where the menu brings its check marks and enabled states up
    // to date. No window is shown.
    void open() { emit form.PopupMenu->aboutToShow(); }
};

TEST_F(ChartPopupMenuTest, TheSubmenusHoldTheMainWindowsViewCursorAndBackgroundCommands) {
    const struct {
        const char* submenu;
        QString caption;
        QStringList items;
    } menus[] = {
        {"View1", "View", {"Panels", "Remarks", "Temperature", "Pictures", "Fish"}},
        {"Cursor1", "Cursor", {"Line", "Cross", "Diver"}},
        {"Background1", "Background", {"Color 1", "Color 2", "Color 3"}},
    };
    for (const auto& m : menus) {
        QMenu* menu = submenu(m.submenu);
        ASSERT_NE(menu, nullptr) << m.submenu;
        EXPECT_EQ(menu->title(), m.caption);
        QStringList captions;
        for (QAction* a : menu->actions())
            captions << a->text();
        EXPECT_EQ(captions, m.items) << m.submenu;
    }
}

TEST_F(ChartPopupMenuTest, AnItemRunsTheMainWindowsCommand) {
    const TMainForm& main = *mainWindow;
    const struct {
        const char* submenu;
        QString item;
        bool checked; // the item's check mark afterwards
        std::function<bool(const TMainForm&)> ran;
    } cases[] = {
        {"View1", "Panels", false, [](const TMainForm& m) { return !m.View.ViewPanels; }},
        {"View1", "Remarks", false, [](const TMainForm& m) { return !m.View.ViewRemarks; }},
        {"View1", "Temperature", true, [](const TMainForm& m) { return m.View.ViewTemperature; }},
        {"View1", "Fish", true,
         [](const TMainForm& m) { return m.View.ViewFish && !m.View.ViewPictures; }},
        {"View1", "Pictures", true,
         [](const TMainForm& m) { return m.View.ViewPictures && !m.View.ViewFish; }},
        {"Cursor1", "Cross", true,
         [](const TMainForm& m) { return m.View.CursorCross && !m.View.CursorLine; }},
        {"Cursor1", "Diver", true,
         [](const TMainForm& m) { return m.View.CursorDiver && !m.View.CursorCross; }},
        {"Cursor1", "Line", true,
         [](const TMainForm& m) { return m.View.CursorLine && !m.View.CursorDiver; }},
        {"Background1", "Color 3", true,
         [](const TMainForm& m) { return m.View.Background[2] && !m.View.Background[0]; }},
        {"Background1", "Color 2", true,
         [](const TMainForm& m) { return m.View.Background[1] && !m.View.Background[2]; }},
    };
    // The cases below depend on this starting state. Panels and Remarks start on and Temperature
    // off, so the first three triggers give off, off and on.
    ASSERT_TRUE(main.View.ViewPanels && main.View.ViewRemarks && !main.View.ViewTemperature);
    // The cases run one after another on the same main window, so later cases depend on earlier
    // ones. After Fish, choosing Pictures must clear it, and the Cursor and Background items each
    // act as a one-of-many group.
    for (const auto& c : cases) {
        QMenu* menu = submenu(c.submenu);
        ASSERT_NE(menu, nullptr) << c.submenu;
        QAction* a = item(menu, c.item);
        ASSERT_NE(a, nullptr) << c.item.toStdString();
        ASSERT_TRUE(a->isEnabled()) << c.item.toStdString();
        // trigger runs the action as a click would, without the menu being shown.
        a->trigger();
        EXPECT_TRUE(c.ran(main)) << c.submenu << " " << c.item.toStdString();
        EXPECT_EQ(a->isChecked(), c.checked) << c.item.toStdString();
    }
}

TEST_F(ChartPopupMenuTest, TheTraceChoicesCheckTheTraceShownAndRunTheMainWindowsChoice) {
    const TMainForm& main = *mainWindow;
    const struct {
        const char* item;
        int choice;
    } cases[] = {
        {"WorkLoad1", tcWorkLoad}, {"Heartrate1", tcHeartRate}, {"Temperature1", tcTemperature}};
    // Index i is compared with the choice value, so this order must follow the values of the tc
    // constants.
    const char* items[] = {"Temperature1", "WorkLoad1", "Heartrate1"};
    for (const char* name : items) {
        ASSERT_NE(popupItem(name), nullptr) << name;
        EXPECT_TRUE(popupItem(name)->icon().isNull()) << name;
    }
    for (const auto& c : cases) {
        open();
        popupItem(c.item)->trigger();
        EXPECT_EQ(main.TraceChoice, c.choice) << c.item;
        EXPECT_EQ(form.View().SecondTrace, c.choice) << c.item;
        open();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(popupItem(items[i])->isChecked(), i == c.choice) << c.item << " " << items[i];
            // The trace that is shown is checked and disabled. The other two are unchecked and
            // enabled.
            EXPECT_EQ(popupItem(items[i])->isEnabled(), i != c.choice) << c.item << " " << items[i];
        }
    }
}

// Drawing each style in the colours a new main window holds must leave the designed picture
// unchanged.
TEST_F(ChartPopupMenuTest, ANewUserSeesTheDesignedBackgroundPictures) {
    // The main window hands its stored style colours to the layout manager at start.
    const std::array<int, 3>& colours = mainWindow->View.BackgroundTag;
    QImage pictures[] = {BackgroundStyle1Picture(), BackgroundStyle2Picture(),
                         BackgroundStyle3Picture()};
    DrawBackgroundStyle1(pictures[0], colours[0]);
    DrawBackgroundStyle2(pictures[1], colours[1]);
    DrawBackgroundStyle3(pictures[2], colours[2]);
    EXPECT_EQ(pictures[0], BackgroundStyle1Picture());
    EXPECT_EQ(pictures[1], BackgroundStyle2Picture());
    EXPECT_EQ(pictures[2], BackgroundStyle3Picture());
}

} // namespace
