/*
 * Tests FormStorage, which keeps component properties and a window placement in one section
 * ("\\Options") of a SettingsStore backed by a temporary App.ini. It also tests the helpers that
 * restore a QWidget from that placement and keep it inside the screen's available area. Properties
 * are stored under "Component_Property" keys, and booleans are written as "False"-style text. Text
 * that cannot be read falls back to the caller's default. The fit helpers move a rectangle into
 * the area and shrink it only where it is larger than the area.
 */
#include "platform/settings/FormStorage.h"
#include "platform/ui/FormPlacement.h"

#include "support/ui/TestApp.h"

#include <QMargins>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace platform::settings;

namespace {
// Members are built in declaration order: store needs dir's path, and form refers to store, so
// reordering them would break construction.
struct FormStorageTest : ::testing::Test {
    QTemporaryDir dir;
    SettingsStore store{dir.filePath("App.ini")};
    FormStorage form{store, "\\Options"};
};
} // namespace

TEST_F(FormStorageTest, PropertiesAreComponentUnderscorePropertyInTheFormsSection) {
    form.writeBool("CheckBoxSplash", "Checked", false);
    form.writeInteger("Edit1", "Tag", -3);
    form.writeString("Edit1", "Text", "a=b; c");
    EXPECT_EQ(store.value("\\Options", "CheckBoxSplash_Checked"), QString("False"));
    EXPECT_FALSE(form.readBool("CheckBoxSplash", "Checked", true));
    EXPECT_EQ(form.readInteger("Edit1", "Tag"), -3);
    EXPECT_EQ(form.readString("Edit1", "Text"), "a=b; c");

    // Unusable texts fall back.
    store.setValue("\\Options", "Box_Checked", "true");
    // "true" in lowercase is not read as a boolean, and "7x" is not a whole integer, so every read
    // below returns its default.
    store.setValue("\\Options", "Box_Tag", "7x");
    EXPECT_TRUE(form.readBool("Box", "Checked", true));
    EXPECT_FALSE(form.readBool("Box", "Checked", false));
    EXPECT_EQ(form.readInteger("Box", "Tag", 5), 5);
    EXPECT_FALSE(form.contains("Missing", "Checked"));
}

TEST_F(FormStorageTest, PlacementNeedsEveryNumberAndAPositiveSize) {
    // Nothing has been written yet, so no placement is returned.
    EXPECT_FALSE(form.readPlacement());
    // A negative coordinate is valid, because a window may sit left of or above the origin.
    form.writePlacement({10, -20, 300, 200, ShowCmd::Maximized});
    const auto p = form.readPlacement();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->left, 10);
    EXPECT_EQ(p->top, -20);
    EXPECT_EQ(p->width, 300);
    EXPECT_EQ(p->showCmd, ShowCmd::Maximized);

    // Width "0", a negative width, a non-numeric width and an empty width each make the whole
    // placement unreadable.
    for (const char* bad : {"0", "-5", "wide", ""}) {
        store.setValue("\\Options", "Width", bad);
        EXPECT_FALSE(form.readPlacement()) << bad;
    }
    // Only "1", "2" and "3" map to a ShowCmd. Anything else reads as absent.
    for (const auto& [text, expected] :
         std::vector<std::pair<QString, std::optional<ShowCmd>>>{{"1", ShowCmd::Normal},
                                                                 {"2", ShowCmd::Minimized},
                                                                 {"3", ShowCmd::Maximized},
                                                                 {"0", std::nullopt},
                                                                 {"4", std::nullopt},
                                                                 {"x", std::nullopt}}) {
        store.setValue("\\Options", "ShowCmd", text);
        EXPECT_EQ(form.readShowCmd(), expected) << text.toStdString();
    }
}

TEST_F(FormStorageTest, WindowPlacementRoundTrips) {
    testApp();
    QWidget window;
    window.setGeometry(40, 50, 320, 240);
    platform::storeFormPlacement(form, window);
    QWidget other;
    ASSERT_TRUE(platform::restoreFormPlacement(form, other));
    EXPECT_EQ(other.geometry().size(), QSize(320, 240));
    EXPECT_FALSE(other.isMaximized());

    // Changing only ShowCmd to 3 is enough for the restored window to come back maximized.
    store.setValue("\\Options", "ShowCmd", "3");
    QWidget third;
    ASSERT_TRUE(platform::restoreFormPlacement(form, third));
    EXPECT_TRUE(third.windowState() & Qt::WindowMaximized);
}

TEST(WindowFitTest, EveryPlacementEndsInsideTheArea) {
    const QRect area(0, 30, 1280, 770);
    struct Case {
        QRect wanted, expected;
    };
    // Worked example for the lower-right case: x = 1280 - 800 = 480 and y = 30 + 770 - 600 = 200.
    // The upper-left case is clamped to the area's corner (0, 30). In the last case, width 1536 is
    // cut to 1280, which forces x to 0, while y = 40 already fits.
    const Case cases[] = {
        {{100, 100, 800, 600}, {100, 100, 800, 600}},   // fits: unchanged
        {{3000, 2000, 800, 600}, {480, 200, 800, 600}}, // off to the lower right
        {{-500, -400, 800, 600}, {0, 30, 800, 600}},    // off to the upper left
        {{200, 100, 5000, 4000}, {0, 30, 1280, 770}},   // larger than the screen
        {{900, 40, 1536, 300}, {0, 40, 1280, 300}},     // a size stored under another scale
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::fitToArea(c.wanted, area), c.expected) << c.wanted.x();
    // An empty area leaves the rectangle unchanged.
    EXPECT_EQ(platform::fitToArea({5, 5, 10, 10}, {}), QRect(5, 5, 10, 10));
}

TEST(WindowFitTest, TheWholeFrameEndsInsideTheArea) {
    const QRect area(0, 30, 1280, 770);
    const QMargins frame(4, 28, 4, 4);
    struct Case {
        QRect wanted, expected;
    };
    // The frame is 4, 28, 4, 4. For the oversized case, x = 0 + 4, y = 30 + 28 = 58, width = 1280
    // - 8 = 1272 and height = 770 - 32 = 738. At y = 35 only the 28-pixel title bar would stick
    // out above the area, so y moves to 58.
    const Case cases[] = {
        {{100, 100, 800, 600}, {100, 100, 800, 600}}, // fits with its frame: unchanged
        {{200, 100, 5000, 4000}, {4, 58, 1272, 738}}, // larger than the screen
        {{100, 35, 800, 600}, {100, 58, 800, 600}},   // only the title bar above the area
    };
    for (const Case& c : cases) {
        const QRect fitted = platform::fitFrameToArea(c.wanted, area, frame);
        EXPECT_EQ(fitted, c.expected) << c.wanted.x();
        EXPECT_TRUE(area.contains(fitted.marginsAdded(frame))) << c.wanted.x();
    }
}

TEST_F(FormStorageTest, AStoredPlacementOffTheScreenIsFittedToIt) {
    testApp();
    // The first rectangle is far off the screen and too large. The second starts at the origin but
    // is too large.
    for (const QRect stored : {QRect(3000, 2000, 5000, 4000), QRect(0, 0, 5000, 4000)}) {
        form.writePlacement(
            {stored.x(), stored.y(), stored.width(), stored.height(), ShowCmd::Normal});
        QWidget window;
        ASSERT_TRUE(platform::restoreFormPlacement(form, window));
        const QRect area = platform::availableAreaFor(window.geometry());
        ASSERT_FALSE(area.isEmpty());
        const QMargins frame = platform::frameMarginsOf(window);
        // The frame margins are allowed for before the window is shown.
        EXPECT_GT(frame.top(), 0); // a title bar is allowed for before the window has one
        EXPECT_TRUE(area.contains(window.geometry().marginsAdded(frame))) << stored.x();
    }
}
