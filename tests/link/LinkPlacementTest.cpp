// The link windows come back where the user left them.

#include "core/base/Registry.h"
#include "link/Download.h"
#include "link/LinkMonitor.h"
#include "link/ui/DCSettingsWindow.h"
#include "link/ui/LinkMonitorWindow.h"
#include "link/ui/TransferSettingsDialog.h"
#include "link/ui/TransferWindow.h"
#include "platform/settings/FormStorage.h"
#include "support/ui/FormsTestApp.h"

#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

TEST_F(FormsTest, LinkWindowsRememberTheirPlacement) {
    TLinkMonitor monitor{TLinkTiming{}};
    TDownload download(monitor);
    struct Case {
        QString section;
        std::function<std::unique_ptr<QDialog>()> make;
    } cases[] = {
        {IrDAMonitorSection, [&] { return std::make_unique<TIrDAMonitorDialog>(monitor); }},
        {TransferSection, [&] { return std::make_unique<TTransferDialog>(download, monitor); }},
        {TransferSettingsSection, [] { return std::make_unique<TTransferSettingsDialog>(); }},
        // Smaller than its natural size, so the test screen holds it whole.
        {DCSettingsSection,
         [&] {
             auto w = std::make_unique<TDiveComputerSettings>(monitor);
             w->setMinimumSize(0, 0);
             w->resize(500, 400);
             return w;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section.toStdString());
        platform::settings::FormStorage stored(UserSettings(), c.section);
        QRect where;
        {
            auto window = c.make();
            window->show();
            window->move(140, 110);
            where = window->geometry();
            window->hide();
        }
        const auto p = stored.readPlacement();
        ASSERT_TRUE(p);
        EXPECT_EQ(QRect(p->left, p->top, p->width, p->height), where);

        auto again = c.make();
        again->show();
        EXPECT_EQ(again->geometry(), where);
        again->hide();
        // Shown again, it goes where the store says, not where it was last.
        stored.writePlacement(
            {200, 150, where.width(), where.height(), platform::settings::ShowCmd::Normal});
        again->show();
        EXPECT_EQ(again->geometry(), QRect(200, 150, where.width(), where.height()));
        again->hide();
    }
}

TEST(LinkPlacement, TheSettingsWindowFirstSitsOnTheMainWindow) {
    struct Case {
        QRect main;
        QSize window;
        QPoint place;
    } cases[] = {
        {{100, 50, 800, 600}, {400, 300}, {300, 200}}, // centred
        {{100, 50, 800, 200}, {400, 300}, {300, 116}}, // main window lower: 66 below its top
        {{100, 50, 300, 600}, {400, 300}, {108, 200}}, // narrower: 8 right of its left
        {{100, 50, 801, 601}, {400, 300}, {300, 200}}, // half the difference, truncated
    };
    for (const Case& c : cases)
        EXPECT_EQ(DCSettingsFirstPlace(c.main, c.window), c.place) << c.main.width();
}

TEST(LinkPlacement, TheMonitorKeepsOffTheWindowThatOpenedIt) {
    const QRect screen(0, 0, 1280, 900);
    const QSize monitor(300, 90);
    struct Case {
        QRect opener;
        QPoint place;
    } cases[] = {
        {{100, 100, 800, 560}, {908, 100}},  // right of it
        {{400, 100, 797, 564}, {92, 100}},   // no room on the right: left of it
        {{100, 100, 1100, 560}, {900, 668}}, // nor on the left: below
        {{100, 300, 1100, 600}, {900, 202}}, // nor below: above
    };
    for (const Case& c : cases) {
        const QPoint at = MonitorPlaceBeside(c.opener, monitor, screen);
        EXPECT_EQ(at, c.place) << c.opener.x() << "," << c.opener.y();
        EXPECT_FALSE(QRect(at, monitor).intersects(c.opener));
    }
    // Beside it on the screen and clear of the main window where a place is: the settings window
    // of a fresh profile (1016 x 564 at 401,210) beside main windows of three sizes.
    const QRect screen1600(0, 0, 1600, 1000);
    const QRect settings(400, 190, 1018, 585);
    const QSize monitor284(284, 90);
    struct MainCase {
        const char* what;
        QRect main;
        QPoint place;
    } mains[] = {
        {"none", {}, {108, 190}},
        {"under it, no place clear of it", {288, 130, 1026, 742}, {108, 190}},
        {"the whole screen", {0, 0, 1582, 982}, {108, 190}},
        {"small, at its left", {0, 0, 380, 300}, {1134, 783}}, // below it
    };
    for (const MainCase& c : mains) {
        const QPoint at = MonitorPlaceBeside(settings, monitor284, screen1600, c.main);
        EXPECT_EQ(at, c.place) << c.what;
        EXPECT_FALSE(QRect(at, monitor284).intersects(settings)) << c.what;
        EXPECT_TRUE(screen1600.contains(QRect(at, monitor284))) << c.what;
    }

    // Nowhere beside it on the screen: on the screen, covering as little of it as can be.
    const QRect whole(0, 0, 1280, 880);
    const QPoint at = MonitorPlaceBeside(whole, monitor, screen);
    EXPECT_TRUE(screen.contains(QRect(at, monitor)));
    EXPECT_EQ((QRect(at, monitor) & whole).height(), 70);
}

// No place beside the window on the screen: a place on the screen clear of it if there is one;
// else the spare part the window offers, at its lower right; else the window's lower right corner,
// covering as little as the screen lets it. Never its title bar.
TEST(LinkPlacement, WithoutRoomBesideTheMonitorKeepsOffTheWindowsControls) {
    const QRect screen(0, 0, 1600, 1000);
    const QSize monitor(303, 90);
    struct Case {
        const char* what;
        QRect opener, spare;
        QPoint place;
    } const cases[] = {
        // A strip of 90 pixels below it: the gap left out.
        {"strip below", {150, 80, 1300, 830}, {}, {1147, 910}},
        // Nearly the whole screen: the spare part of its pages.
        {"spare part", {40, 60, 1540, 900}, {300, 500, 1260, 420}, {1257, 830}},
        // A spare part too small: its lower right corner.
        {"small spare part", {40, 60, 1540, 900}, {300, 900, 100, 50}, {1277, 910}},
        {"no spare part", {40, 60, 1540, 900}, {}, {1277, 910}},
    };
    for (const Case& c : cases) {
        const QPoint at = MonitorPlaceBeside(c.opener, monitor, screen, QRect(), c.spare);
        EXPECT_EQ(at, c.place) << c.what;
        EXPECT_TRUE(screen.contains(QRect(at, monitor))) << c.what;
        // The title bar's height of the frame: 30 pixels.
        EXPECT_FALSE(
            QRect(at, monitor).intersects(QRect(c.opener.topLeft(), QSize(c.opener.width(), 30))))
            << c.what;
    }
}

// The monitor sits beside the link window it serves, whatever size that window takes (the
// settings window widens once its pages are filled), and goes when that window goes.
TEST_F(FormsTest, TheMonitorFollowsTheWindowItServes) {
    TLinkMonitor monitor{TLinkTiming{}};
    QWidget main;
    main.setGeometry(0, 0, 1000, 700);
    main.show();
    TIrDAMonitorDialog monitorWindow(monitor, &main);
    QDialog served(&main);
    const QRect screen = main.screen()->availableGeometry();
    const QPoint origin = screen.topLeft();
    served.setGeometry(QRect(origin + QPoint(100, 100), QSize(300, 200)));
    const auto apart = [&] {
        QCoreApplication::processEvents();
        return monitorWindow.isVisible() &&
               !monitorWindow.frameGeometry().intersects(served.frameGeometry());
    };
    served.show();
    monitorWindow.Serve(served);
    monitorWindow.show();
    EXPECT_TRUE(apart()) << "shown after the window it serves";

    struct Case {
        const char* what;
        QRect geometry;
    } cases[] = {
        {"wider", {origin + QPoint(100, 100), QSize(500, 200)}},
        {"taller and moved", {origin + QPoint(50, 50), QSize(400, 450)}},
    };
    for (const Case& c : cases) {
        served.setGeometry(c.geometry);
        EXPECT_TRUE(apart()) << c.what;
    }
    served.move(monitorWindow.pos());
    EXPECT_TRUE(apart()) << "moved under the monitor";
    // The monitor's own size changes (a state line of another height): it keeps off still.
    served.setGeometry(QRect(origin + QPoint(400, 100), QSize(300, 200)));
    ASSERT_TRUE(apart());
    monitorWindow.resize(monitorWindow.width() + 120, monitorWindow.height() + 60);
    EXPECT_TRUE(apart()) << "the monitor grew";

    // A window served from the start: the monitor, shown first, moves off it when it shows.
    served.hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(monitorWindow.isVisible()) << "gone with the window it serves";
    monitorWindow.show();
    monitorWindow.move(served.geometry().topLeft());
    monitorWindow.Serve(served);
    served.show();
    EXPECT_TRUE(apart()) << "the window shown over the monitor";
    served.close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(monitorWindow.isVisible()) << "gone when the window closes";
}

// The window system gives the served window its final place only after it shows (a window
// manager places and frames a window it maps), and may put the monitor back where it was shown:
// the monitor ends beside the window's final frame, over none of it.
TEST_F(FormsTest, TheMonitorTakesTheServedWindowsLateGeometry) {
    TLinkMonitor monitor{TLinkTiming{}};
    QWidget main;
    main.setGeometry(0, 0, 1000, 700);
    main.show();
    const QRect screen = main.screen()->availableGeometry();
    const QPoint origin = screen.topLeft();
    struct Case {
        const char* what;
        QRect shownAt;       // where the window shows first
        QRect finalPlace;    // where the window system puts it afterwards
        bool monitorPutBack; // the window system puts the monitor back where it was shown
        QPoint monitorShownAt;
    } cases[] = {
        {"moved onto the monitor",
         {origin + QPoint(600, 100), QSize(300, 200)},
         {origin + QPoint(300, 100), QSize(400, 300)},
         false,
         origin + QPoint(320, 120)},
        {"monitor put back over it",
         {origin + QPoint(600, 100), QSize(300, 200)},
         {origin + QPoint(300, 100), QSize(400, 300)},
         true,
         origin + QPoint(320, 120)},
        // Put back where it was shown, clear of the window: still not where the program put it.
        {"monitor put back clear of it",
         {origin + QPoint(600, 100), QSize(300, 200)},
         {origin + QPoint(600, 100), QSize(300, 200)},
         true,
         origin + QPoint(10, 350)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TIrDAMonitorDialog monitorWindow(monitor, &main);
        QDialog served(&main);
        monitorWindow.show();
        monitorWindow.move(c.monitorShownAt);
        const QPoint shownAt = monitorWindow.pos();
        QCoreApplication::processEvents();
        served.setGeometry(c.shownAt);
        monitorWindow.Serve(served);
        served.show();
        QCoreApplication::processEvents();
        ASSERT_NE(served.windowHandle(), nullptr);
        served.windowHandle()->setGeometry(c.finalPlace);
        if (c.monitorPutBack)
            monitorWindow.windowHandle()->setPosition(shownAt);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(served.geometry(), c.finalPlace);
        EXPECT_FALSE(monitorWindow.frameGeometry().intersects(served.frameGeometry()))
            << "monitor at " << monitorWindow.frameGeometry().x() << ","
            << monitorWindow.frameGeometry().y();
        // Where the program places it beside the window, and nowhere else.
        EXPECT_EQ(monitorWindow.frameGeometry().topLeft(),
                  MonitorPlaceBeside(served.frameGeometry(), monitorWindow.frameGeometry().size(),
                                     screen, main.frameGeometry()));
    }
}

// A loaded window manager frames and places the served window whenever it gets to it, long after
// the window showed, and the frame may arrive without a move the window sees: the monitor never
// ends over that frame, whenever the window is shown or activated; but where the user dragged it,
// it stays.
TEST_F(FormsTest, TheMonitorKeepsOffTheServedWindowsFrameHoweverLate) {
    TLinkMonitor monitor{TLinkTiming{}};
    QWidget main;
    main.setGeometry(0, 0, 300, 200);
    main.show();
    const QPoint origin = main.screen()->availableGeometry().topLeft();
    TIrDAMonitorDialog monitorWindow(monitor, &main);
    QDialog served(&main);
    served.setGeometry(QRect(origin + QPoint(600, 100), QSize(300, 200)));
    monitorWindow.show();
    monitorWindow.Serve(served);
    served.show();
    // Long past the window's showing: nothing of the monitor's own placing runs any more.
    const auto settled = [&] {
        for (const QTimer* t : monitorWindow.findChildren<QTimer*>())
            if (t->isActive())
                return false;
        return true;
    };
    while (!settled())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    ASSERT_NE(served.windowHandle(), nullptr);
    const auto servedFrame = [&] { return served.windowHandle()->frameGeometry(); };
    const auto monitorFrame = [&] { return monitorWindow.windowHandle()->frameGeometry(); };
    ASSERT_FALSE(monitorFrame().intersects(servedFrame()));

    // The window system's final frame, seen by the window only as it is activated.
    struct Unseen : QObject {
        bool eventFilter(QObject*, QEvent* e) override {
            return e->type() == QEvent::Move || e->type() == QEvent::Resize;
        }
    } unseen;
    served.installEventFilter(&unseen);
    served.windowHandle()->setGeometry(
        QRect(monitorFrame().topLeft() - QPoint(40, 30), QSize(500, 400)));
    QCoreApplication::processEvents();
    served.removeEventFilter(&unseen);
    main.activateWindow();
    QCoreApplication::processEvents();
    served.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_FALSE(monitorFrame().intersects(servedFrame()))
        << "monitor at " << monitorFrame().x() << "," << monitorFrame().y();

    // Dragged over the window by the user: it stays there, shown or activated.
    const QPoint grip = monitorWindow.rect().center();
    const QPoint from = monitorWindow.mapToGlobal(grip);
    const QPoint to = servedFrame().center();
    QMouseEvent press(QEvent::MouseButtonPress, grip, from, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&monitorWindow, &press);
    QMouseEvent drag(QEvent::MouseMove, grip, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&monitorWindow, &drag);
    QMouseEvent release(QEvent::MouseButtonRelease, grip, to, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&monitorWindow, &release);
    QCoreApplication::processEvents();
    const QPoint dropped = monitorFrame().topLeft();
    ASSERT_TRUE(monitorFrame().intersects(servedFrame()));
    main.activateWindow();
    QCoreApplication::processEvents();
    served.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(monitorFrame().topLeft(), dropped) << "where the user dragged it";
}
