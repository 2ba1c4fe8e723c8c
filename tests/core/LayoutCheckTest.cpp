// The layout check over every window Fathomlog makes: the program block runs as at a first start
// (the demo logbook placed and open), and each window it made, top-level or a document window of
// the main window, is shown offscreen at its first size and at its smallest, every page in turn.

#include "app/ui/ProgramBlock.h"
#include "core/ui/Main.h"

#include "StartupFixture.h"
#include "support/ui/LayoutCheck.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <iostream>

namespace {

// Faults named with their reason; each entry is a prefix "<window> / <control>".
const QStringList Exceptions = {
    // The site icon's 20 px cell reaches 2 px into the tank icon's row below it; both icons are
    // 16 px pictures centred in their cells, so nothing of either is hidden.
    "DiveForm / Panel12: lies over TankPanel",
    // At the dive window's smallest width the data row's depth values are placed past the row's
    // right edge; the row's placement is being reworked with the dive window's displays.
    "DiveForm / DBText4: is cut by DiveInfoPanel",
    "DiveForm / DBText5: is cut by DiveInfoPanel",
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

// A program folder of its own with the calculator and the older-format reader, and clean user
// settings: a first start. The QApplication is the window tests' own.
struct LayoutCheck : StartupFixture {
    void SetUp() override {
        programFolder = dir.filePath("bin") + "/";
        QDir().mkpath(programFolder);
        UserSettings().removeSection({});
        QDir(QDir::homePath() + "/Documents").removeRecursively();
    }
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
