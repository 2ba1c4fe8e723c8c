/*
 * Drives the main window offscreen and checks its start-up settings: the defaults on a first
 * start, the corrections applied to stored values that are out of range or unreadable, and the
 * choices that survive into the next window. It checks how command actions get enabled by trace
 * choice, by binding, by the link's busy signal and by the logbook's presence, and that bound
 * commands run a pre-step first. It checks the layout of the navigator and of document windows
 * when tiled, maximized and restored. It also covers first-show dialog placement, the about box,
 * tool-tip hints tied to their context, and navigator buttons over a small list counted in
 * reverse.
 */
#include "core/base/AppContext.h"
#include "core/shell/ui/ActionRegistry.h"
#include "core/ui/AboutBox.h"
#include "core/ui/DBNav.h"
#include "core/ui/DialogPlacement.h"
#include "core/ui/HintFilter.h"
#include "core/ui/Main.h"
#include "core/ui/SetUnits.h"
#include "core/units/Units.h"
#include "link/session/LinkSession.h"
#include "link/ui/LinkCommands.h"
#include "link/ui/LinkForms.h"
#include "platform/dialogs/Prompts.h"
#include "support/ui/FormsTestApp.h"

#include <QAction>
#include <QHelpEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// A document window named like the dive list window or the dive window.
QMdiSubWindow* addDocument(TMainForm& main, const char* name, int minHeight, int minWidth = 100) {
    // A bare widget with only a minimum size stands in for the form, so tiling is judged by that
    // size alone.
    auto* form = new QWidget;
    form->setObjectName(QLatin1String(name));
    form->setMinimumSize(minWidth, minHeight);
    QMdiSubWindow* w = main.mdiArea()->addSubWindow(form);
    w->show();
    return w;
}

} // namespace

TEST_F(FormsTest, FirstStartDefaults) {
    // Both units are set to 1 before the window is built, so the zeros expected below show the
    // first start writing its own defaults over them.
    context.Units.LengthUnit = context.Units.PressureUnit = 1;
    TMainForm& main = *Own(context, std::make_unique<TMainForm>());
    // The transfer forms and the link's commands are registered so that the transfer action exists
    // and can be found by name below.
    CreateTransferForms(context, &main);
    RegisterLinkCommands(main, *LinkSession());
    main.show();
    EXPECT_TRUE(ApplicationHints());
    EXPECT_EQ(LengthUnit(), 0);
    EXPECT_EQ(PressureUnit(), 0);
    EXPECT_TRUE(main.ReopenMenu->actions().isEmpty());
    EXPECT_TRUE(main.CursorLine->isChecked());
    EXPECT_FALSE(main.CursorCross->isChecked() || main.CursorDiver->isChecked());
    EXPECT_TRUE(main.ViewPanels->isChecked() && main.ViewRemarks->isChecked());
    EXPECT_FALSE(main.ViewTemperature->isChecked() || main.ViewPictures->isChecked() ||
                 main.ViewFish->isChecked());
    EXPECT_TRUE(main.BackgroundColor1->isChecked());
    EXPECT_EQ(main.TraceChoice, tcTemperature);
    EXPECT_FALSE(main.Temperature->isEnabled());
    EXPECT_TRUE(main.WorkLoad->isEnabled() && main.Heartrate->isEnabled());
    // Commands of later areas stay disabled until bound; the window's own work.
    EXPECT_FALSE(main.NewAction->isEnabled() || main.EditAction->isEnabled());
    // Transfer comes with the link's commands, with the logbook open.
    EXPECT_TRUE(main.Actions().Action("TransferAction")->isEnabled());
    EXPECT_TRUE(main.ExitAction->isEnabled() && main.WinTileHorizontal->isEnabled());
    EXPECT_TRUE(main.ProgressBarDB->isHidden() && main.LbDB->isHidden());
    EXPECT_EQ(main.ProgressBarDB->maximum(), 30);
    // 626 is also the width the narrow-window navigator test relies on.
    EXPECT_EQ(main.minimumSize(), QSize(626, 152));
}

TEST_F(FormsTest, StoredValuesAreReadAndSettled) {
    WriteRegString("\\SetUnits", "rgLen_ItemIndex", "5"); // out of range -> 0
    WriteRegString("\\SetUnits", "rgPressure_ItemIndex", "1");
    // A value that is not a number stops the reading of the later unit entries, so the volume
    // stored as 1 still reads as 0 below.
    WriteRegString("\\SetUnits", "rgTemp_ItemIndex", "abc"); // ends the block
    WriteRegString("\\SetUnits", "rgVolume_ItemIndex", "1");
    WriteRegString("\\UserName", "CheckBoxToolTips_Checked", "False");
    WriteRegString("\\Main", "CursorLine_Checked", "True");
    // Both cursor forms are stored as checked; only the line stays checked, and the cursor signal
    // fires once, with cfLine.
    WriteRegString("\\Main", "CursorCross_Checked", "True");
    WriteRegString("\\Main", "BackgroundColor1_Checked", "False");
    WriteRegString("\\Main", "BackgroundColor2_Checked", "False");
    WriteRegString("\\Main", "BackgroundColor3_Checked", "False");
    // Because entry 1 lies under this folder, it is listed without the folder part. The empty
    // entry 2 is left out, but entry 3 keeps its number.
    WriteRegString("\\Main", "MyDocuments", "/home/diver/Documents/");
    WriteRegString("\\Main", "OldFileName1", "/home/diver/Documents/My Logbooks/a.flb");
    WriteRegString("\\Main", "OldFileName2", "");
    WriteRegString("\\Main", "OldFileName3", "/data/b.flb");

    TMainForm main;
    // The spies exist before show, so the signals sent while stored values are applied are caught.
    QSignalSpy cursor(&main, &TMainForm::CursorFormChosen);
    QSignalSpy background(&main, &TMainForm::BackgroundChosen);
    main.show();
    EXPECT_EQ(LengthUnit(), 0);
    EXPECT_EQ(PressureUnit(), 1);
    EXPECT_EQ(TemperatureUnit(), 0);
    EXPECT_EQ(VolumeUnit(), 0);
    EXPECT_FALSE(ApplicationHints());
    EXPECT_TRUE(main.CursorLine->isChecked());
    EXPECT_FALSE(main.CursorCross->isChecked());
    ASSERT_EQ(cursor.count(), 1);
    EXPECT_EQ(cursor.at(0).at(0).toInt(), cfLine);
    EXPECT_TRUE(main.BackgroundColor3->isChecked()); // none marked: the third
    // The value sent is 2 for the third colour, so the index counts from 0.
    EXPECT_EQ(background.at(0).at(0).toInt(), 2);
    QStringList items;
    for (QAction* a : main.ReopenMenu->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{"1. My Logbooks/a.flb", "3. /data/b.flb"}));
}

TEST_F(FormsTest, ViewChoicesAreExclusiveAndSurviveTheRun) {
    {
        TMainForm main;
        main.show();
        QSignalSpy pictures(&main, &TMainForm::PicturesShown);
        main.ViewFish->trigger();
        EXPECT_TRUE(main.ViewFish->isChecked());
        main.ViewPictures->trigger();
        EXPECT_TRUE(main.ViewPictures->isChecked());
        EXPECT_FALSE(main.ViewFish->isChecked());
        // Two emissions, one for fish and one for pictures. The second carries true and then
        // false.
        ASSERT_EQ(pictures.count(), 2);
        EXPECT_EQ(pictures.at(1).at(0).toBool(), true);
        EXPECT_EQ(pictures.at(1).at(1).toBool(), false);
        main.ViewFish->trigger();
        EXPECT_FALSE(main.ViewPictures->isChecked());

        main.CursorDiver->trigger();
        EXPECT_FALSE(main.CursorLine->isChecked());
        EXPECT_TRUE(main.CursorDiver->isChecked());
        main.BackgroundColor2->trigger();
        EXPECT_FALSE(main.BackgroundColor1->isChecked());
        main.ViewPanels->trigger();
        EXPECT_FALSE(main.ViewPanels->isChecked());
        main.WorkLoad->trigger(); // not stored: every start begins with temperature
        // Closing stores the choices, and the enclosing block destroys this window before the next
        // one reads them.
        main.close();
    }
    // Closing also wrote the SWVersion value at the top level of the stored settings.
    EXPECT_EQ(ReadRegString("", "SWVersion"), "00004F4D");
    TMainForm again;
    again.show();
    EXPECT_TRUE(again.ViewFish->isChecked());
    EXPECT_FALSE(again.ViewPictures->isChecked());
    EXPECT_TRUE(again.CursorDiver->isChecked());
    EXPECT_FALSE(again.CursorLine->isChecked());
    EXPECT_TRUE(again.BackgroundColor2->isChecked());
    EXPECT_FALSE(again.ViewPanels->isChecked());
    // Work load was chosen in the first window, yet the trace begins with temperature again, as
    // the work-load line notes.
    EXPECT_EQ(again.TraceChoice, tcTemperature);
}

TEST_F(FormsTest, TraceChoiceEnablesTheOtherTwo) {
    TMainForm main;
    QSignalSpy applied(&main, &TMainForm::TraceChoiceApplied);
    // The chosen trace has its command disabled both in the menu and in its profile item, while
    // the other two stay enabled.
    main.WorkLoad->trigger();
    EXPECT_EQ(main.TraceChoice, tcWorkLoad);
    EXPECT_FALSE(main.WorkLoad->isEnabled());
    EXPECT_FALSE(main.ShowWorkloadProfile1->isEnabled());
    EXPECT_TRUE(main.Temperature->isEnabled() && main.ShowTemperatureProfile1->isEnabled());
    EXPECT_TRUE(main.Heartrate->isEnabled() && main.ShowHeartRateProfile1->isEnabled());
    // The profile menu item selects the same choice as its toolbar command and disables heart rate
    // in turn.
    main.ShowHeartRateProfile1->trigger();
    EXPECT_EQ(main.TraceChoice, tcHeartRate);
    EXPECT_FALSE(main.Heartrate->isEnabled());
    ASSERT_EQ(applied.count(), 2);
    EXPECT_EQ(applied.last().at(0).toInt(), tcHeartRate);
}

TEST_F(FormsTest, UnitsCommandComesWithTheUnitsWindow) {
    TMainForm& main = *Own(context, std::make_unique<TMainForm>());
    Own(context, std::make_unique<TSetUnitsForm>(&main));
    main.show();
    EXPECT_TRUE(main.UnitsAction->isEnabled());
}

TEST_F(FormsTest, BoundCommandsRunThePreExecuteStepFirst) {
    TMainForm main;
    QStringList order;
    // The poster runs before every command, bound or the window's own: "new" gets "post" first,
    // and so does the cascade command.
    main.SetPendingEditPoster([&] { order << "post"; });
    main.SetActionHandler(main.NewAction, [&] { order << "new"; });
    EXPECT_TRUE(main.NewAction->isEnabled());
    main.NewAction->trigger();
    main.WindowCascade1->trigger();
    EXPECT_EQ(order, (QStringList{"post", "new", "post"}));
}

TEST_F(FormsTest, DeviceActionsAndStoreProgress) {
    TMainForm& main = *Own(context, std::make_unique<TMainForm>());
    CreateTransferForms(context, &main);
    RegisterLinkCommands(main, *LinkSession());
    main.show();
    QAction* transfer = main.Actions().Action("TransferAction");
    QAction* settings = main.Actions().Action("TransferSettingsAction");
    QAction* dcSettings = main.DCSettingsAction;
    EXPECT_TRUE(main.Actions().IsBound(dcSettings)) << "bound by the link's registration";
    EXPECT_TRUE(transfer->isEnabled() && settings->isEnabled() && dcSettings->isEnabled());
    // While the link reports busy, all three device actions are disabled; they come back once it
    // reports idle.
    emit LinkSession()->Monitor.deviceActionsBusy(true);
    EXPECT_FALSE(transfer->isEnabled() || settings->isEnabled() || dcSettings->isEnabled())
        << "busy while the link runs";
    emit LinkSession()->Monitor.deviceActionsBusy(false);
    EXPECT_TRUE(transfer->isEnabled() && settings->isEnabled() && dcSettings->isEnabled());
    main.SetLogbookActionsEnabled(false);
    EXPECT_FALSE(transfer->isEnabled()) << "Transfer needs an open logbook";
    EXPECT_TRUE(settings->isEnabled());
    EXPECT_TRUE(dcSettings->isEnabled()) << "the settings need no logbook";
    main.SetLogbookActionsEnabled(true);

    // Showing store progress swaps the dive count label for the bar and its label, and sets the
    // bar's maximum to the count given (12 here).
    main.ShowStoreProgress(true, 12);
    EXPECT_TRUE(main.RxLabelDives->isHidden());
    EXPECT_FALSE(main.ProgressBarDB->isHidden() || main.LbDB->isHidden());
    EXPECT_EQ(main.ProgressBarDB->maximum(), 12);
    main.ShowStoreProgress(false, 0);
    EXPECT_FALSE(main.RxLabelDives->isHidden());
    EXPECT_TRUE(main.ProgressBarDB->isHidden() && main.LbDB->isHidden());
}

TEST_F(FormsTest, NavigatorStaysAtTheRightOfANarrowWindow) {
    TMainForm main;
    main.resize(626, 300); // the minimum width: the tool bar does not fit
    main.show();
    QApplication::processEvents();
    const QWidget* nav = main.DBNavigatorU1;
    ASSERT_TRUE(nav->isVisible());
    // The navigator's rectangle is mapped into the main window's coordinates so it can be compared
    // with the window's own rectangle.
    const QRect r(nav->mapTo(&main, QPoint(0, 0)), nav->size());
    EXPECT_TRUE(main.rect().contains(r)) << r.x() << "," << r.y() << " " << r.width();
    EXPECT_GT(r.right(), main.width() - 40);                               // aligned right
    EXPECT_LT(r.bottom(), main.mdiArea()->mapTo(&main, QPoint(0, 0)).y()); // above the client
}

TEST_F(FormsTest, TilingAtMinimumHeightsStacksBothWindows) {
    TMainForm main;
    main.resize(700, 300);
    main.show();
    QMdiSubWindow* L = addDocument(main, "DiveTableForm", 120);
    QMdiSubWindow* D = addDocument(main, "DiveForm", 150);
    const int area = main.mdiArea()->viewport()->height();
    // The viewport is shorter than both minimum heights plus 150, so tiling cannot give either
    // window much more than its minimum.
    ASSERT_LT(area, L->minimumSizeHint().height() + D->minimumSizeHint().height() + 150);
    main.WinTileHorizontal->trigger();
    // The frame overhead is the window's height minus its content height, so each window is
    // expected at its content minimum plus its frame.
    const int overhead = L->height() - L->contentsRect().height();
    EXPECT_EQ(L->height(), 120 + overhead);
    EXPECT_EQ(D->height(), 150 + (D->height() - D->contentsRect().height()));
    // The lower one sits right below the upper one.
    const QMdiSubWindow* upper = L->y() < D->y() ? L : D;
    const QMdiSubWindow* lower = upper == L ? D : L;
    // The lower window starts exactly where the upper one ends, so the upper one sits at y 0.
    EXPECT_EQ(lower->y(), upper->height());
    EXPECT_EQ(L->width(), main.mdiArea()->viewport()->width());

    main.resize(1000, 700);
    main.WinTileVertical->trigger();
    // After enlarging, vertical tiling splits the viewport's width between the two and gives each
    // the full height.
    EXPECT_EQ(L->width() + D->width(), main.mdiArea()->viewport()->width());
    EXPECT_EQ(L->height(), main.mdiArea()->viewport()->height());
}

TEST_F(FormsTest, MaximizeSwapsAndRestoreAll) {
    TMainForm main;
    main.show();
    QMdiSubWindow* L = addDocument(main, "DiveTableForm", 50);
    QMdiSubWindow* D = addDocument(main, "DiveForm", 50);
    main.mdiArea()->setActiveSubWindow(D);
    D->showMaximized();
    // Maximize-all swaps which window is maximized: D maximized makes L maximized and D not, and a
    // second trigger swaps back.
    main.WindowMaximizeAll1->trigger();
    EXPECT_TRUE(L->isMaximized());
    EXPECT_FALSE(D->isMaximized());
    main.WindowMaximizeAll1->trigger();
    EXPECT_TRUE(D->isMaximized());
    EXPECT_FALSE(L->isMaximized());
    main.WindowRestoreAll1->trigger();
    EXPECT_FALSE(L->isMaximized() || D->isMaximized());
    main.WindowMinimizeAll1->trigger();
    EXPECT_TRUE(L->isMinimized() && D->isMinimized());
}

TEST_F(FormsTest, DialogIsPlacedOnlyOnItsFirstShow) {
    QWidget main;
    main.setGeometry(100, 100, 800, 600);
    QWidget dialog;
    dialog.resize(200, 100);
    // The first call places the dialog at FirstShowPosition for the main window's frame and stores
    // "1" under the key. A second call returns false and leaves a moved dialog where it is.
    ASSERT_TRUE(PlaceOnFirstShow(&dialog, &main, "\\About", "ButtonOK_Tag"));
    EXPECT_EQ(dialog.pos(), FirstShowPosition(main.frameGeometry(), dialog.frameGeometry().size()));
    EXPECT_EQ(ReadRegString("\\About", "ButtonOK_Tag"), "1");
    dialog.move(5, 5);
    EXPECT_FALSE(PlaceOnFirstShow(&dialog, &main, "\\About", "ButtonOK_Tag"));
    EXPECT_EQ(dialog.pos(), QPoint(5, 5));
}

TEST_F(FormsTest, AboutBoxVersionAndComponents) {
    TAboutBox box;
    EXPECT_EQ(box.Version->text(), AboutVersionText(20301));
    EXPECT_TRUE(box.OldVersion.caption->isHidden());
    // Ctrl+Shift+A leaves the hidden rows hidden; only Ctrl+A alone reveals them.
    QTest::keyClick(box.ButtonOK, Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(box.OldVersion.caption->isHidden()); // Ctrl alone, nothing else
    QTest::keyClick(box.ButtonOK, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(box.OldVersion.caption->isHidden() || box.CalculateVersion.value->isHidden());
    EXPECT_FALSE(box.CalculateVersion.value->text().isEmpty());
    EXPECT_TRUE(box.SqliteVersion.value->text().startsWith("3."))
        << box.SqliteVersion.value->text().toStdString();
}

namespace {

// Counts the tool-tip events that reach it.
struct TipCounter : QWidget {
    // Counts only ToolTip events and still passes every event on to QWidget.
    int tips = 0;
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ToolTip)
            ++tips;
        return QWidget::event(e);
    }
};

} // namespace

TEST_F(FormsTest, HintsOffSwallowsToolTips) {
    TipCounter w;
    QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    // With hints off, the tool tip never reaches the widget's event handler, so the count stays 0.
    SetApplicationHints(false);
    QApplication::sendEvent(&w, &tip);
    EXPECT_EQ(w.tips, 0);
    SetApplicationHints(true);
    QApplication::sendEvent(&w, &tip);
    EXPECT_EQ(w.tips, 1);
}

// Hints switched off belong to the run that switched them: a fresh context shows tool tips.
TEST_F(FormsTest, HintsEndWithTheirContext) {
    TipCounter w;
    QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    {
        // Hints switched off inside this inner context are on again once it is destroyed, and the
        // next tool tip is counted.
        TAppContext run;
        SetApplicationHints(false);
        QApplication::sendEvent(&w, &tip);
        EXPECT_FALSE(ApplicationHints());
    }
    EXPECT_TRUE(ApplicationHints());
    QApplication::sendEvent(&w, &tip);
    EXPECT_EQ(w.tips, 1);
}

namespace {
// Records are numbered 1 to n, and rec is 0 when the list is empty. Prior and Next clamp to
// 1..count, and Delete only lowers the count.
class ListData : public TNavigatorDataset {
public:
    explicit ListData(int n) : count(n), rec(n ? 1 : 0) {}
    bool Active() const override { return true; }
    int RecNo() const override { return rec; }
    int RecordCount() const override { return count; }
    bool CanModify() const override { return true; }
    bool IsEmpty() const override { return count == 0; }
    void First() override { rec = 1; }
    void Prior() override { rec = std::max(1, rec - 1); }
    void Next() override { rec = std::min(count, rec + 1); }
    void Last() override { rec = count; }
    void Insert() override {}
    void Delete() override { --count; }
    void Edit() override {}
    void Post() override {}
    void Cancel() override {}
    void Refresh() override {}
    int count, rec;
};
} // namespace

TEST_F(FormsTest, NavigatorButtonsAtTheEndsOfADescendingList) {
    platform::ScriptedPrompts prompts;
    // The navigator's delete question goes through these scripted prompts, which record it and,
    // with nothing queued, answer Cancel.
    TAppContext context(prompts);
    ListData list(3);
    TDBNavigatorU nav(nullptr, {nbFirst, nbPrior, nbNext, nbLast, nbDelete});
    // With OrderDir set, First and Prior move towards higher record numbers. From rec 1, Prior
    // gives 2 and First gives 3.
    nav.OrderDir = true;
    nav.SetDataSource(&list);
    // Row 1 of a newest-first list: towards older dives only.
    EXPECT_TRUE(nav.Button(nbFirst)->isEnabled() && nav.Button(nbPrior)->isEnabled());
    EXPECT_FALSE(nav.Button(nbNext)->isEnabled() || nav.Button(nbLast)->isEnabled());
    nav.Button(nbPrior)->click();
    EXPECT_EQ(list.rec, 2);
    nav.Button(nbFirst)->click();
    EXPECT_EQ(list.rec, 3);
    EXPECT_FALSE(nav.Button(nbFirst)->isEnabled() || nav.Button(nbPrior)->isEnabled());
    // At rec 3, the last record, the buttons swap: First and Prior are disabled, and Next and Last
    // are enabled.
    EXPECT_TRUE(nav.Button(nbNext)->isEnabled() && nav.Button(nbLast)->isEnabled());

    nav.Button(nbDelete)->click(); // the question is answered Cancel
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(prompts.texts("okCancel"), QStringList{"Delete record?"});
}
