// The layout check over every window Fathomlog makes: the program block runs as at a first start
// (the demo logbook placed and open), and each window it made, top-level or a document window of
// the main window, is shown offscreen at its first size and at its smallest, every page in turn.

#include "app/ui/ProgramBlock.h"
#include "core/ui/Main.h"
#include "dcsim/DcSimulator.h"
#include "link/ui/DCSettingsWindow.h"
#include "link/ui/LinkMonitorWindow.h"

#include "StartupFixture.h"
#include "support/ui/LayoutCheck.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <iostream>

namespace {

// Faults named with their reason; each entry is a prefix "<window> / <control>".
const QStringList Exceptions = {
    // The site icon's 20 px cell reaches 2 px into the tank icon's row below it; both icons are
    // 16 px pictures centred in their cells, so nothing of either is hidden.
    "DiveForm / Panel12: lies over TankPanel",
    // While the alarm is off, a cover showing "--" lies over the alarm time's picker on purpose.
    "DiveComputerSettings / dtpAlarmTm: lies over eAlarmClockCover",
};

// Every window the program made: its top-level windows and the main window's document windows.
QList<QWidget*> ProgramWindows() {
    QList<QWidget*> windows;
    // Qt's own pop-ups (menus, combo box lists, tool tips) are not the program's windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->metaObject()->className()[0] != 'Q')
            windows << w;
    if (auto* area = MainForm()->findChild<QMdiArea*>())
        for (QMdiSubWindow* sub : area->subWindowList())
            if (sub->widget())
                windows << sub->widget();
    return windows;
}

} // namespace

// Runs the event loop until `done` holds (false after 30 s).
bool RunUntil(const std::function<bool()>& done) {
    QElapsedTimer since;
    since.start();
    while (!done() && since.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// A program folder of its own with the calculator and the older-format reader, and clean user
// settings: a first start. The QApplication is the window tests' own.
// A simulated computer is connected for the link windows.
struct LayoutCheck : StartupFixture {
    void SetUp() override {
        programFolder = dir.filePath("bin") + "/";
        QDir().mkpath(programFolder);
        UserSettings().removeSection({});
        QDir(QDir::homePath() + "/Documents").removeRecursively();
        char irda[] = "/tmp/fl-layout-XXXXXX"; // the rendezvous wants a private folder
        ASSERT_NE(::mkdtemp(irda), nullptr);
        irdaDir = irda;
        ::setenv("FATHOMLOG_IRDA_DIR", irda, 1);
        dcsim::Options o;
        bool help = false;
        std::string error;
        ASSERT_TRUE(dcsim::ParseOptions({"--model", "18", "--serial", "1234567"}, o, help, error))
            << error;
        sim = std::make_unique<dcsim::Simulator>(o);
        ASSERT_TRUE(sim->Start(error)) << error;
    }
    void TearDown() override {
        sim.reset();
        ::unsetenv("FATHOMLOG_IRDA_DIR");
        QDir(irdaDir).removeRecursively();
    }
    QString irdaDir;
    std::unique_ptr<dcsim::Simulator> sim;
};

TEST_F(LayoutCheck, EveryWindowShowsItsWholeTextAtItsFirstAndSmallestSize) {
    installGoodServers();
    for (const char* file : {"FLLog.cfg", "FLIni.cfg"})
        ASSERT_TRUE(
            QFile::copy(qEnvironmentVariable("FL_BIN_DIR") + "/" + file, programFolder + file));
    QDir(QDir::homePath() + "/Documents").mkpath(".");

    QStringList faults;
    QStringList checked;
    bool ran = false;
    QTimer::singleShot(0, [&] {
        // Runs inside the program's message loop once the main window shows.
        auto check = [&] {
            ran = true;
            // The settings window as the user gets it: its command, the computer's values read.
            auto* settings = MainForm()->findChild<QAction*>(QStringLiteral("DCSettingsAction"));
            EXPECT_NE(settings, nullptr);
            if (settings)
                settings->trigger();
            auto* window = MainForm()->findChild<TDiveComputerSettings*>();
            const bool read = RunUntil([&] {
                return window && window->isVisible() && !window->Busy() &&
                       window->ReadBtn->isEnabled();
            });
            EXPECT_TRUE(read) << "the settings window read the simulated computer";
            // The link monitor, shown while the link is open, covers nothing of the window
            // that opened it.
            auto* monitor = MainForm()->findChild<TIrDAMonitorDialog*>();
            EXPECT_TRUE(monitor && monitor->isVisible());
            if (window && monitor && monitor->isVisible())
                EXPECT_FALSE(monitor->frameGeometry().intersects(window->frameGeometry()))
                    << "monitor " << monitor->frameGeometry().x() << ","
                    << monitor->frameGeometry().y() << " settings " << window->frameGeometry().x()
                    << "," << window->frameGeometry().y();
            for (QWidget* window : ProgramWindows()) {
                if (window == MainForm())
                    continue;
                const bool wasShown = window->isVisible();
                window->show();
                checked << layoutcheck::WindowName(*window);
                faults << layoutcheck::FaultsAtBothSizes(*window);
                if (!wasShown)
                    window->hide();
            }
            checked << layoutcheck::WindowName(*MainForm());
            faults << layoutcheck::FaultsAtBothSizes(*MainForm());
            // A small main window: the document windows keep what they need to be read.
            MainForm()->resize(640, 420);
            for (QWidget* window : ProgramWindows())
                if (window->parentWidget() && window->parentWidget()->inherits("QMdiSubWindow"))
                    for (const QString& f : layoutcheck::FaultsAtBothSizes(*window))
                        faults << QStringLiteral("in a 640x420 main window ") + f;
            MainForm()->close();
        };
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, check] {
            if (MainForm() && MainForm()->isVisible()) {
                poll->stop();
                poll->deleteLater();
                check();
            }
        });
        poll->start(10);
    });
    EXPECT_EQ(RunFathomlog(programFolder + "Fathomlog", {}, prompts, dialogs), 0);
    ASSERT_TRUE(ran) << prompts.texts().join("\n").toStdString();
    std::cout << "checked: " << checked.join(", ").toStdString() << "\n";
    const QStringList left = layoutcheck::Unexcused(faults, Exceptions);
    EXPECT_TRUE(left.isEmpty()) << left.join("\n").toStdString();
}
