// The layout check over every window Fathomlog makes: the program block runs as at a first start
// (the demo logbook placed and open), and each window it made, top-level or a document window of
// the main window, is shown offscreen at its first size and at its smallest, every page in turn.
// The windows made on demand are reached where the program makes them: every command bound in
// the shell's registry is run, every button of each window shown is pressed, and the program's
// progress window factory is used; whatever window shows is caught and checked the same way.

#include "app/ui/ProgramBlock.h"
#include "core/base/AppContext.h"
#include "core/shell/ui/ActionRegistry.h"
#include "core/ui/Main.h"
#include "dcsim/DcSimulator.h"
#include "link/ui/DCSettingsWindow.h"
#include "link/ui/LinkMonitorWindow.h"

#include "StartupFixture.h"
#include "support/ui/LayoutCheck.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <iostream>

bool RunUntil(const std::function<bool()>& done);

namespace {

// Faults named with their reason; each entry is a prefix "<window> / <control>".
const QStringList Exceptions = {
    // The site icon's 20 px cell reaches 2 px into the tank icon's row below it; both icons are
    // 16 px pictures centred in their cells, so nothing of either is hidden.
    "DiveForm / Panel12: lies over TankPanel",
    // While the alarm is off, a cover showing "--" lies over the alarm time's picker on purpose.
    "DiveComputerSettings / dtpAlarmTm: lies over eAlarmClockCover",
};

// Commands the check does not run, each with its reason; every other bound command is run.
const QStringList Skipped = {
    "ExitAction",           // ends the program
    "ZenthraSetup1",        // starts the other program, whose windows its own test checks
    "CorvaneHomePage",      // opens the web browser
    "FathomlogHelp1",       // opens the user guide in the web browser
    "DeleteDiveAction",     // only deletes
    "ClearPartnerProfile1", // only deletes
    "DeleteMarker",         // only deletes
    // opens the link for the settings window, checked and its buttons pressed above after it
    // read the computer: opened again here, it would be closed while it reads
    "DCSettingsAction",
};

// A window's buttons the check does not press, by their text: they answer or close the window,
// add, change, delete or clear the logbook's records it shows, save, talk to the dive computer
// (Read, Write) or print on paper ("Print..." and the like). Every other button is pressed.
const QStringList Answers = {"OK",     "Cancel", "Close", "Apply", "Yes",  "No",   "Add New",
                             "Change", "Delete", "Clear", "Save",  "Read", "Write"};

// Presses the buttons shown now in turn so that the windows they open show (and are caught);
// a check box left changed is set back (a choice stays as pressed; its window is answered
// or closed after).
void PressShownButtons(QWidget& window) {
    const QPointer<QWidget> alive(&window);
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!alive || !window.isVisible())
            return;
        if (!button->isVisibleTo(&window) || !button->isEnabled())
            continue;
        if (auto* box = qobject_cast<QDialogButtonBox*>(button->parentWidget());
            box && box->buttonRole(button) != QDialogButtonBox::ActionRole)
            continue;
        QString text = button->text();
        text.remove(QLatin1Char('&'));
        if (Answers.contains(text) || text.startsWith(QLatin1String("Print")))
            continue;
        const QPointer<QAbstractButton> pressed(button);
        const bool was = button->isChecked();
        button->click();
        if (pressed && pressed->isCheckable() && pressed->isChecked() != was &&
            !qobject_cast<QRadioButton*>(pressed.data()))
            pressed->click();
    }
}

// Presses the window's buttons on every page of its tab widgets, the pages shown before shown
// again afterwards.
void PressButtons(QWidget& window) {
    const QPointer<QWidget> alive(&window);
    PressShownButtons(window);
    for (const QPointer<QTabWidget> tabs : window.findChildren<QTabWidget*>()) {
        if (!alive || !window.isVisible())
            return;
        if (!tabs || !tabs->isVisibleTo(&window))
            continue;
        const int shown = tabs->currentIndex();
        for (int i = 0; tabs && i < tabs->count(); ++i)
            if (i != shown && tabs->isTabVisible(i) && tabs->isTabEnabled(i)) {
                tabs->setCurrentIndex(i);
                PressShownButtons(window);
            }
        if (tabs)
            tabs->setCurrentIndex(shown);
    }
}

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

// The windows the program makes on demand: every command bound in the shell's registry is run in
// turn, and each window that shows as a result, a modal dialog included, is checked once, its
// own buttons pressed for the windows they open, and closed. A command that fails shows an error:
// that is a fault too. `checked` names the windows checked before and gets the new ones.
// Every way out of the settings window asks whether to save what the check's button presses
// changed there: the check answers No, as a user leaving without saving does.
void AnswerTheSaveQuestion(QWidget* window, platform::ScriptedPrompts& prompts) {
    auto* settings = qobject_cast<TDiveComputerSettings*>(window);
    if (settings && settings->isVisible() && settings->Editable() &&
        (settings->DefaultsPending() || !settings->IsUnchanged()))
        prompts.queue(platform::Answer::No);
}

QStringList OnDemandWindowFaults(QStringList& checked, platform::ScriptedPrompts& prompts) {
    QStringList faults;
    QStringList pressed;
    const auto onShown = [&](QWidget& window) {
        const QString name = layoutcheck::WindowName(window);
        if (pressed.contains(name))
            return;
        pressed << name;
        if (!checked.contains(name)) {
            checked << name;
            faults << layoutcheck::FaultsAtBothSizes(window);
        }
        PressButtons(window);
    };
    layoutcheck::ShownWindows shown(onShown);
    const auto failed = [&](const QString& what, qsizetype errorsBefore) {
        for (const QString& error : prompts.texts(QStringLiteral("error")).mid(errorsBefore))
            faults << what + QStringLiteral(": failed: ") + error;
    };
    // The windows open now open others from their buttons too.
    const qsizetype errorsBefore = prompts.texts(QStringLiteral("error")).size();
    QList<QWidget*> open;
    for (QWidget* window : ProgramWindows())
        if (window != MainForm() && window->isVisible())
            open << window;
    // In a fixed order: what one window's buttons do may change what another's find.
    std::sort(open.begin(), open.end(), [](const QWidget* a, const QWidget* b) {
        return layoutcheck::WindowName(*a) < layoutcheck::WindowName(*b);
    });
    for (QWidget* window : open)
        onShown(*window);
    if (!RunUntil([&] { return shown.Waiting() == 0; }))
        faults << QStringLiteral("a window never came to be checked");
    failed(QStringLiteral("the buttons of the open windows"), errorsBefore);
    // Closed, the windows let the commands they hold back run; a command held back by one that
    // opened a window is run in the next round.
    const auto otherWindowShown = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
            return window != MainForm() && window->isVisible();
        });
    };
    const auto closeOpenWindows = [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != MainForm() && window->isVisible()) {
                AnswerTheSaveQuestion(window, prompts);
                window->close();
            }
        // The link monitor goes once the link it shows is closed.
        if (!RunUntil([&] { return !otherWindowShown(); }))
            faults << QStringLiteral("a window stayed open after it was closed");
    };
    // The windows the program's factories make for long work.
    if (const std::unique_ptr<IReadProgress> progress = CreateReadProgress()) {
        progress->ShowProgress();
        RunUntil([&] { return shown.Waiting() == 0; });
        progress->HideProgress();
    } else {
        faults << QStringLiteral("the read progress window could not be made");
    }
    TActionRegistry& actions = MainForm()->Actions();
    QList<QAction*> left;
    for (QAction* action : actions.BoundActions())
        if (!Skipped.contains(action->objectName()))
            left << action;
    const auto enabled = [&actions](QAction* action) {
        actions.UpdateEnabled();
        return action->isEnabled();
    };
    while (!left.isEmpty()) {
        closeOpenWindows();
        // A command held back by another's work (the link's while it is open) waits for it.
        if (!RunUntil([&] { return std::any_of(left.begin(), left.end(), enabled); })) {
            for (const QAction* action : left)
                faults << action->objectName() + QStringLiteral(": never enabled to be run");
            break;
        }
        for (QAction* action : QList<QAction*>(left)) {
            if (!enabled(action))
                continue;
            left.removeOne(action);
            const qsizetype errors = prompts.texts(QStringLiteral("error")).size();
            action->trigger();
            if (!RunUntil([&] { return shown.Waiting() == 0; }))
                faults << action->objectName() +
                              QStringLiteral(": a window never came to be checked");
            failed(action->objectName(), errors);
        }
    }
    closeOpenWindows();
    return faults;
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
    // The program's own calculator: the commands run below recalculate profiles with it.
    for (const char* file : {"FLLog.cfg", "FLIni.cfg", "libCalculate.so", "libOld.so"})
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
            if (window && monitor && monitor->isVisible()) {
                EXPECT_FALSE(monitor->frameGeometry().intersects(window->frameGeometry()))
                    << "monitor " << monitor->frameGeometry().x() << ","
                    << monitor->frameGeometry().y() << " settings " << window->frameGeometry().x()
                    << "," << window->frameGeometry().y();
            }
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
            faults << OnDemandWindowFaults(checked, prompts);
            // A small main window: the document windows keep what they need to be read.
            MainForm()->resize(640, 420);
            for (QWidget* window : ProgramWindows())
                if (window->parentWidget() && window->parentWidget()->inherits("QMdiSubWindow"))
                    for (const QString& f : layoutcheck::FaultsAtBothSizes(*window))
                        faults << QStringLiteral("in a 640x420 main window ") + f;
            // A document window the area cannot hold is reached by scrolling the area.
            if (auto* area = MainForm()->findChild<QMdiArea*>()) {
                QCoreApplication::processEvents();
                for (QMdiSubWindow* sub : area->subWindowList()) {
                    const QRect inArea = sub->geometry();
                    const QRect view = area->viewport()->rect();
                    const bool wide = inArea.right() > view.right();
                    const bool tall = inArea.bottom() > view.bottom();
                    if ((wide && !area->horizontalScrollBar()->isVisible()) ||
                        (tall && !area->verticalScrollBar()->isVisible()))
                        faults << QStringLiteral("in a 640x420 main window %1 reaches past the "
                                                 "area (%2x%3 in %4x%5) with no scroll bar")
                                      .arg(layoutcheck::WindowName(*sub->widget()))
                                      .arg(inArea.width())
                                      .arg(inArea.height())
                                      .arg(view.width())
                                      .arg(view.height());
                }
            }
            AnswerTheSaveQuestion(MainForm()->findChild<TDiveComputerSettings*>(), prompts);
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
