/*
 * Runs the whole program in this process through RunFathomlog and checks its start-up and its
 * windows from inside its own event loop. Each such test prepares the program folder and the
 * stored settings, then starts a 20 ms timer whose lambda waits for the main window to show,
 * records what it sees or drives commands, and closes the main window so that RunFathomlog
 * returns; a 60 s deadline closes it anyway so a stuck start still ends. The checks run after the
 * return, on what the lambda captured by reference, since MainForm is null by then. Two tests
 * instead call a window-state helper or the splash screen directly.
 */
#include "app/ui/ProgramBlock.h"
#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "core/shell/Startup.h"
#include "core/shell/ui/ActionRegistry.h"
#include "core/ui/Main.h"
#include "core/ui/Splash.h"
#include "diveview/ui/DiveForm.h"
#include "logbook/ui/DiveTable.h"
#include "logbook/ui/Query.h"

#include "StartupFixture.h"
#include "core/data/LogbookCheck.h"
#include "support/LogbookFixture.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QProcess>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <map>

using ProgramBlock = StartupFixture;

TEST_F(ProgramBlock, StartsShowsTheMainWindowAndHandsASecondCopyOver) {
    installGoodServers();
    // The configuration and the splash picture are copied beside the program, where it looks for
    // them.
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("FL_BIN_DIR") + "/FLLog.cfg",
                            programFolder + "FLLog.cfg"));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("FL_BIN_DIR") + "/Fathomlog.gif",
                            programFolder + "Fathomlog.gif"));
    WriteRegString({}, "InstallationTime", InstallationTimeText()); // not a first start

    // A second copy of the program, started while this one runs; its output goes to the test's own
    // output.
    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    bool shown = false;
    bool raised = false;
    bool splashLeft = false;
    bool splashFound = false;
    int documentWindows = 0, withoutIcon = 0;
    std::vector<QRect> frames; // the document windows on the first start
    QString logbook;           // the program's own context, read while it runs
    // 0 waits for the main window; 1 waits for the second copy to exit and the first to leave the
    // minimised state; 2 means both were seen.
    int step = 0;
    const QDeadlineTimer deadline(60000);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // On timeout the main window is closed only once it exists, so RunFathomlog can return and
        // the checks fail on what was not seen.
        if (deadline.hasExpired() && MainForm()) {
            MainForm()->close();
            return;
        }
        if (step == 0 && MainForm() && MainForm()->isVisible()) {
            shown = true;
            // Read while the program runs, because after RunFathomlog returns MainForm and
            // DiveData are null.
            splashFound = AppContext().Switches.SplashPictureFound;
            logbook = AppContext().Switches.LogbookFileName;
            for (const QMdiSubWindow* w : MainForm()->findChildren<QMdiSubWindow*>()) {
                ++documentWindows;
                withoutIcon += w->windowIcon().isNull() ? 1 : 0;
                frames.push_back(w->geometry());
            }
            for (QWidget* w : QApplication::topLevelWidgets())
                splashLeft = splashLeft || qobject_cast<TSplashScreen*>(w);
            // Minimised first, so that leaving the minimised state can only come from the second
            // copy handing over to this one.
            MainForm()->setWindowState(Qt::WindowMinimized);
            second.start(qEnvironmentVariable("FL_BIN_DIR") + "/Fathomlog", QStringList{});
            step = 1;
        } else if (step == 1 && second.state() == QProcess::NotRunning &&
                   !(MainForm()->windowState() & Qt::WindowMinimized)) {
            raised = true;
            step = 2;
            // Closing the main window lets RunFathomlog return.
            MainForm()->close();
        }
    });
    poll.start(20);

    EXPECT_EQ(RunFathomlog(programFolder + "Fathomlog", {}, prompts, dialogs), 0);
    poll.stop();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(splashFound);
    EXPECT_FALSE(splashLeft) << "the splash goes once the forms exist";
    EXPECT_TRUE(raised) << "the running copy came to the front";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(MainForm(), nullptr);
    EXPECT_EQ(DiveData(), nullptr);
    EXPECT_FALSE(logbook.isEmpty()) << "the start-up opened a logbook";
    EXPECT_GE(documentWindows, 2) << "the dive list and the dive window";
    EXPECT_EQ(withoutIcon, 0) << "every window shows the program's icon, not Qt's";
    ASSERT_GE(frames.size(), 2u);
    EXPECT_FALSE(frames[0].intersects(frames[1])) << "the dive window leaves the dive list usable";
    EXPECT_TRUE(prompts.log().empty()) << prompts.texts().join("\n").toStdString();
    // A write beyond a file-size limit fails as a write error instead of ending the program.
    struct sigaction xfsz {};
    // A null new action only reads the handler already in place, which must be SIG_IGN after the
    // run.
    sigaction(SIGXFSZ, nullptr, &xfsz);
    EXPECT_EQ(xfsz.sa_handler, SIG_IGN);
}

// After a damaged logbook, cancelling the open dialog leaves the program running with no logbook
// open: the main window shows, its logbook commands off and its caption the program's name.
TEST_F(ProgramBlock, CancelAfterADamagedLogbookShowsTheMainWindowWithNoLogbook) {
    installGoodServers();
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("FL_BIN_DIR") + "/FLLog.cfg",
                            programFolder + "FLLog.cfg"));
    WriteRegString({}, "InstallationTime", InstallationTimeText()); // not a first start
    const QString damaged = dir.filePath("damaged.flb");
    // The damaged logbook is stored as the last one opened, so start-up tries it first.
    ASSERT_TRUE(MakeLogbookWithDamagedDivePage(damaged));
    WriteRegString("\\Main", "FileName_Caption", damaged);

    bool shown = false;
    QString caption;
    std::map<QString, bool> enabled;
    const QDeadlineTimer deadline(60000);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!MainForm())
            return;
        if (MainForm()->isVisible()) {
            shown = true;
            caption = MainForm()->windowTitle();
            TActionRegistry& actions = MainForm()->Actions();
            for (QAction* a : {MainForm()->NewAction, MainForm()->OpenAction,
                               MainForm()->SaveAsAction, actions.Action("ImportAction"),
                               actions.Action("ExportAction"), MainForm()->InsertAction}) {
                // An action the registry lacks leaves no entry, and the map comparison below then
                // fails.
                if (a)
                    enabled[a->objectName()] = a->isEnabled();
            }
            MainForm()->close();
        } else if (deadline.hasExpired()) {
            MainForm()->close();
        }
    });
    poll.start(20);

    // The scripted open dialog has no answer queued: it is cancelled.
    EXPECT_EQ(RunFathomlog(programFolder + "Fathomlog", {}, prompts, dialogs), 0);
    poll.stop();
    // Exactly one open-dialog request: the one cancelled after the damaged logbook.
    EXPECT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(prompts.texts("error"), QStringList{LogbookDamagedText(damaged)});
    ASSERT_TRUE(shown) << "the program went on after the cancelled dialog";
    EXPECT_EQ(caption, "Fathomlog");
    EXPECT_EQ(enabled, (std::map<QString, bool>{{"NewAction", true},
                                                {"OpenAction", true},
                                                {"SaveAsAction", false},
                                                {"ImportAction", false},
                                                {"ExportAction", false},
                                                {"InsertAction", false}}));
    // Cancelling does not drop the damaged logbook from the stored settings.
    EXPECT_EQ(ReadRegString("\\Main", "FileName_Caption"), damaged);
}

TEST_F(ProgramBlock, ChildWindowStatesComeFromTheirSections) {
    QWidget table, dive;
    // ShowCmd is read from each window's own section: 3 maximises the dive list, while 7 is not a
    // known value.
    WriteRegString("\\DiveTable", "ShowCmd", "3");
    WriteRegString("\\Dive", "ShowCmd", "7");
    dive.setWindowState(Qt::WindowMinimized);
    RestoreChildWindowStates(&table, &dive);
    EXPECT_TRUE(table.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(dive.windowState() & Qt::WindowMinimized) << "unknown value changes nothing";
    WriteRegString("\\Dive", "ShowCmd", "1");
    // A null dive-list pointer is accepted and only the dive window is restored, 1 giving the
    // normal state.
    RestoreChildWindowStates(nullptr, &dive);
    EXPECT_EQ(dive.windowState(), Qt::WindowNoState);
}

TEST_F(ProgramBlock, SplashShowsThePictureNextToTheProgram) {
    TSplashScreen splash;
    // A fixed 480 x 300 size, no frame, and kept on top while the program starts.
    EXPECT_EQ(splash.size(), QSize(480, 300));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_TRUE(splash.LoadPicture(qEnvironmentVariable("FL_BIN_DIR") + "/Fathomlog.gif"));
    // The loaded picture fills the splash: its label holds it at full size from the origin.
    EXPECT_EQ(splash.ProgramIcon->pixmap().size(), QSize(480, 300));
    EXPECT_EQ(splash.ProgramIcon->geometry(), QRect(0, 0, 480, 300));
    // A missing picture is reported by returning false.
    EXPECT_FALSE(splash.LoadPicture(dir.filePath("missing.gif")));
}

// The modeless windows that keep above the program (selection, statistics, layout manager) are
// owned by the main window, which keeps them above it, and are not above every window: a modal
// dialog opened while they are shown (Set Units, the dive editor, a colour choice) comes above
// them instead of underneath.
TEST_F(ProgramBlock, ModelessWindowsKeepAboveTheMainWindowOnly) {
    installGoodServers();
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("FL_BIN_DIR") + "/FLLog.cfg",
                            programFolder + "FLLog.cfg"));
    WriteRegString({}, "InstallationTime", InstallationTimeText()); // not a first start
    // Windows are matched by objectName; found records those met, so a window never created shows
    // up as missing.
    const QStringList names = {"SelectForm", "StatisticForm", "LayoutForm"};
    QStringList found, faults;
    const QDeadlineTimer deadline(60000);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!MainForm())
            return;
        if (MainForm()->isVisible()) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!names.contains(w->objectName()))
                    continue;
                found << w->objectName();
                // Shown first so the widget gets its native window, since windowHandle is null
                // until then and the transient parent cannot be read without it.
                w->show();
                // A window kept above every other window would cover modal dialogs opened while it
                // is shown.
                if (w->windowFlags() & Qt::WindowStaysOnTopHint)
                    faults << w->objectName() + " stays above every window";
                // Ownership is checked as the native window's transient parent being the main
                // window's native window.
                if (!w->windowHandle() ||
                    w->windowHandle()->transientParent() != MainForm()->windowHandle())
                    faults << w->objectName() + " is not owned by the main window";
                w->close();
            }
            MainForm()->close();
        } else if (deadline.hasExpired()) {
            MainForm()->close();
        }
    });
    poll.start(20);
    EXPECT_EQ(RunFathomlog(programFolder + "Fathomlog", {}, prompts, dialogs), 0);
    poll.stop();
    // Sorted, because topLevelWidgets gives no fixed order.
    found.sort();
    EXPECT_EQ(found, QStringList({"LayoutForm", "SelectForm", "StatisticForm"}));
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

// The units dialog's OK reaches the windows open meanwhile: the dive window shows its dive again,
// the selection dialog relabels its depth bounds and shows them in the new unit, so that what is
// typed next is read in the unit shown.
TEST_F(ProgramBlock, AUnitsChangeReachesTheOpenWindows) {
    installGoodServers();
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("FL_BIN_DIR") + "/FLLog.cfg",
                            programFolder + "FLLog.cfg"));
    WriteRegString({}, "InstallationTime", InstallationTimeText()); // not a first start
    int before = -1, after = -1;
    QString unitBefore, unitAfter, boundAfter;
    const QDeadlineTimer deadline(60000);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!MainForm())
            return;
        if (MainForm()->isVisible()) {
            TDiveForm* dive = AppContext().Window<TDiveForm>();
            TSelectForm* select = AppContext().Window<TSelectForm>();
            if (dive && select) {
                // The dive window keeps its own copy of the units, which changes only when the
                // window is told of the change.
                before = dive->View().Units.LengthUnit;
                select->ShowFrom(false);
                unitBefore = select->DepthUnit->text();
                // A bound of 10 typed while the unit is metres.
                select->FromDepth->setText("10");
                // What the units dialog's OK leaves behind.
                AppContext().Units.LengthUnit = 1;
                // Only the signal is emitted; no window is called directly, so the dive and
                // selection windows must be connected to it.
                emit MainForm()->UnitsChanged();
                after = dive->View().Units.LengthUnit;
                unitAfter = select->DepthUnit->text();
                boundAfter = select->FromDepth->text();
                select->close();
            }
            MainForm()->close();
        } else if (deadline.hasExpired()) {
            MainForm()->close();
        }
    });
    poll.start(20);
    EXPECT_EQ(RunFathomlog(programFolder + "Fathomlog", {}, prompts, dialogs), 0);
    poll.stop();
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 1) << "the dive window shows the dive again in the new units";
    EXPECT_EQ(unitBefore, "m");
    EXPECT_EQ(unitAfter, "ft");
    EXPECT_EQ(boundAfter, "33") << "10 m in feet, as the list rounds it";
}

// A document window lives for the whole run: its close box leaves it in the main window, never
// out of sight while the commands act on its dive, and recoverable whole. Restore All (also after
// the print dialog, which may reopen the dive list), and for the dive list a double click in an
// empty part of the dive window's chart, brings it back in its place with its grid or chart, the
// list on the dive the dive window shows.
TEST_F(ProgramBlock, AClosedDocumentWindowComesBackWholeInItsPlace) {
    installGoodServers();
    // A first start: the demo logbook, its dives shown.
    for (const char* file : {"FLLog.cfg", "FLIni.cfg"})
        ASSERT_TRUE(
            QFile::copy(qEnvironmentVariable("FL_BIN_DIR") + "/" + file, programFolder + file));
    // How the closed window is brought back in each case.
    enum Way { RestoreAll, ChartDoubleClick, PrintDialogThenRestoreAll };
    struct Case {
        const char* window;
        const char* content; // what an empty frame lacks
        Way way;
        const char* label;
    };
    const Case cases[] = {
        {"DiveTableForm", "DBGridDive", RestoreAll, "dive list, Restore All"},
        {"DiveTableForm", "DBGridDive", ChartDoubleClick, "dive list, chart double click"},
        {"DiveTableForm", "DBGridDive", PrintDialogThenRestoreAll, "dive list, print dialog"},
        {"DiveForm", "FMGraph", RestoreAll, "dive window, Restore All"},
    };
    QStringList faults;
    bool ran = false, busy = false;
    const QDeadlineTimer deadline(60000);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!MainForm() || busy)
            return;
        auto* diveForm = AppContext().Window<TDiveForm>();
        auto* table = AppContext().Window<TDiveTableForm>();
        if (MainForm()->isVisible() && diveForm && table) {
            busy = true; // the print dialog's own event loop runs this timer too
            // The demo logbook must hold dives for the checks on the current dive to mean
            // anything.
            ran = DiveData()->tblDive.recordCount() > 1;
            DiveData()->tblDive.setRecNo(3); // a dive inside the list
            // Finds the MDI frame whose widget has the given objectName, or null if none does.
            const auto frameOf = [](const char* name) -> QMdiSubWindow* {
                for (QMdiSubWindow* w : MainForm()->mdiArea()->subWindowList())
                    if (w->widget() && w->widget()->objectName() == QLatin1String(name))
                        return w;
                return nullptr;
            };
            for (const Case& c : cases) {
                const QString label = QString::fromLatin1(c.label) + ": ";
                QMdiSubWindow* frame = frameOf(c.window);
                if (!frame) {
                    faults << label + "no document window";
                    continue;
                }
                // Place and current dive before closing, compared after the window is brought
                // back.
                const QRect placed = frame->geometry();
                const int recNo = DiveData()->tblDive.recNo();
                frame->close(); // the close box
                // The frame must still be visible after its close box.
                if (!frame->isVisible())
                    faults << label + "gone from the main window";
                switch (c.way) {
                case ChartDoubleClick: {
                    TFormMultGraph* chart = diveForm->FMGraph;
                    QPoint at(chart->width() / 2, chart->height() / 2);
                    // Moves up 8 pixels at a time while a marker lies under the point, so the
                    // double click lands on empty chart; it stops at the top edge.
                    while (at.y() > 0 && chart->MultGraph.MarkerAt(at.x(), at.y()))
                        at.ry() -= 8;
                    QMouseEvent click(QEvent::MouseButtonDblClick, at, chart->mapToGlobal(at),
                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                    // sendEvent delivers the event at once, so the checks below already see its
                    // effect.
                    QCoreApplication::sendEvent(chart, &click);
                    break;
                }
                case PrintDialogThenRestoreAll: {
                    // Closed as soon as its own loop runs.
                    bool shown = false;
                    // Queued before the trigger, so it runs inside the print dialog's modal loop
                    // and closes the dialog; if no modal dialog opens, shown stays false.
                    QTimer::singleShot(0, [&shown] {
                        if (QWidget* dialog = QApplication::activeModalWidget()) {
                            shown = true;
                            dialog->close();
                        }
                    });
                    // Returns only after the print dialog's loop has ended.
                    MainForm()->PrintDialogAction->trigger();
                    if (!shown)
                        faults << label + "no print dialog";
                    MainForm()->WindowRestoreAll1->trigger();
                    break;
                }
                case RestoreAll:
                    MainForm()->WindowRestoreAll1->trigger();
                    break;
                }
                QWidget* form = frame->widget();
                auto* content = form ? form->findChild<QWidget*>(c.content) : nullptr;
                // The same frame object must come back, not a new frame in its place.
                if (frameOf(c.window) != frame)
                    faults << label + "another frame took its place";
                if (!frame->isVisible() || frame->isMinimized())
                    faults << label + "the frame is not back";
                if (!form || !form->isVisible() || !content || !content->isVisible())
                    faults << label + "the frame came back empty";
                if (frame->geometry() != placed)
                    faults << label + "not in its place";
                // Only the double click must also make the frame the active one.
                if (c.way == ChartDoubleClick && MainForm()->mdiArea()->activeSubWindow() != frame)
                    faults << label + "not brought to the front";
                if (DiveData()->tblDive.recNo() != recNo)
                    faults << label + "the list left its dive";
                // recNo counts from 1 and the grid's rows from 0, hence the + 1.
                if (table->DBGridDive->currentIndex().row() + 1 != recNo)
                    faults << label + "the list's row is not the current dive";
                // The dive window must still show the dive number of the current record.
                if (diveForm->LabelDiveNumber->text() !=
                    DiveData()->tblDive.value("DiveNumber").toString())
                    faults << label + "the dive window shows another dive";
            }
            MainForm()->close();
        } else if (deadline.hasExpired()) {
            MainForm()->close();
        }
    });
    poll.start(20);
    EXPECT_EQ(RunFathomlog(programFolder + "Fathomlog", {}, prompts, dialogs), 0);
    poll.stop();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}
