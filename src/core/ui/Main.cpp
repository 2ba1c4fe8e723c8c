/*
 * Builds and runs the program's main MDI window: its commands, menus, tool bar with dive
 * navigator, status bar with clock and store progress, and the frames that hold the document
 * windows. The constructor creates the actions before the menus and tool bar that list them, then
 * reads the settings. The first showEvent connects the global dive data module and restores the
 * stored placement, because those forms exist only after construction. The View struct holds the
 * cursor, background and panel choices; SyncViewChecks copies it onto the checkable actions, and
 * signals pass each change to the windows. On close, the owned windows close first, then the
 * logbook, and then the settings are written once.
 */
#include "core/ui/Main.h"

#include "core/base/AppContext.h"
#include "core/base/LocaleFormats.h"

#include "core/base/ProgramIdentity.h"
#include "core/base/ProgramOptions.h"
#include "core/base/Registry.h"
#include "core/base/settings/EditSettings.h"
#include "core/base/settings/InstallationSettings.h"
#include "core/base/settings/MainSettings.h"
#include "core/base/settings/SettingsSections.h"
#include "core/data/DataModul.h"
#include "core/data/LogbookFileRules.h"
#include "core/shell/CommandBoundary.h"
#include "core/shell/HelpPages.h"
#include "core/shell/MainViewSettings.h"
#include "core/shell/ui/ActionRegistry.h"
#include "core/ui/AboutBox.h"
#include "core/ui/BtnImages.h"
#include "core/ui/DBNav.h"
#include "core/ui/HelpViewer.h"
#include "core/ui/HintFilter.h"
#include "core/ui/SetUnits.h"
#include "core/ui/StdWinAct.h"
#include "core/ui/UserName.h"
#include "core/units/UnitSettings.h"
#include "core/units/Units.h"
#include "platform/dialogs/Prompts.h"
#include "platform/settings/FormStorage.h"
#include "platform/sys/Desktop.h"
#include "platform/sys/Process.h"
#include "platform/time/DateTime.h"
#include "platform/ui/FormPlacement.h"
#include "platform/ui/OwnedWindows.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>

namespace {
// Each call builds a new storage over the user settings' main section; reading and writing the
// placement both go through it.
platform::settings::FormStorage mainStorage() {
    return platform::settings::FormStorage(UserSettings(), MainSection);
}

// A document window lives for the whole run: its close box minimises it, as an MDI child's
// does, so that Restore All and the dive window bring it back whole, in its place.
class TDocumentFrame final : public QMdiSubWindow {
protected:
    // Ignoring the event keeps the frame and its widget alive; showMinimized then reduces it to an
    // icon inside the MDI area.
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        showMinimized();
    }
};
} // namespace

// The order of the calls matters: FActions must exist before CreateActions binds handlers, the
// actions must exist before CreateMenus and CreateToolBar add them, and FormCreate comes last
// because ReadViewSettings sets WorkLoad's icon and the checks of the view actions.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), FMdiArea(new QMdiArea(this)) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Fathomlog"));
    setCentralWidget(FMdiArea);
    // A document window keeps the least size its contents need; in a small main window the area
    // scrolls to the part it cannot hold.
    FMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setMinimumSize(626, 152);
    FActions = new TActionRegistry(this);
    // Before every bound command runs, the hook posts any unsaved dive edit through the poster
    // that ConnectDataModule installs; until then it does nothing.
    FActions->SetBeforeCommand([this] { ActionList1Execute(); });
    FHelp = new THelpViewer(GuideFolder(QCoreApplication::applicationDirPath()), OpenPageInBrowser,
                            this);
    // A context of 0 on the main window gives every widget under it that has no context of its own
    // the contents page on F1.
    setProperty(HelpContextProperty, 0);
    // The filter sits on the application, not on this window, so F1 also works inside dialogs and
    // other top-level windows.
    qApp->installEventFilter(FHelp);
    PlaceFirstStart();
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusArea();
    FormCreate();
}

// closeEvent already called SavePlacement, which sets FSaved, so settings are written here only
// when the window is destroyed without a normal close.
TMainForm::~TMainForm() {
    if (!FSaved)
        SavePlacement();
}

QAction* TMainForm::MakeAction(const QString& name, const QString& caption, int image,
                               const QString& hint) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    // A negative image index leaves the action without an icon.
    if (image >= 0)
        a->setIcon(BtnImage(image));
    if (!hint.isEmpty())
        a->setToolTip(hint);
    a->setEnabled(false); // until a handler is bound
    return a;
}

void TMainForm::Bind(QAction* a, std::function<void()> handler) {
    FActions->Bind(a, std::move(handler));
}

QIcon TMainForm::ButtonImage(int index) const {
    return BtnImage(index);
}

// The three trace buttons get their enabled state from TraceChoice, so after one of them is bound,
// ApplyTraceChoice sets that state again from the current choice.
void TMainForm::SetActionHandler(QAction* action, std::function<void()> handler) {
    Bind(action, std::move(handler));
    if (action == Temperature || action == WorkLoad || action == Heartrate)
        ApplyTraceChoice();
}

void TMainForm::SetPendingEditPoster(std::function<void()> poster) {
    FPendingEditPoster = std::move(poster);
}

void TMainForm::ActionList1Execute() {
    if (FPendingEditPoster)
        FPendingEditPoster();
}

void TMainForm::CreateActions() {
    NewAction = MakeAction("NewAction", "&New...", 0, "New Logbook");
    OpenAction = MakeAction("OpenAction", "&Open...", 1, "Open Logbook");
    SaveAsAction = MakeAction("SaveAsAction", "&Save As...", 2);
    PrintAction = MakeAction("PrintAction", "Print", 3, "Print");
    PrintDialogAction = MakeAction("PrintDialogAction", "&Print...", 3);
    InsertAction = MakeAction("InsertAction", "Insert", 6, "Insert Dive");
    DeleteDiveAction = MakeAction("DeleteDiveAction", "Delete", 7, "Delete Dive");
    EditAction = MakeAction("EditAction", "Edit", 5, "Edit");
    SelectAction = MakeAction("SelectAction", "&Select", 8, "Select Dives");
    StatisticAction = MakeAction("StatisticAction", "Statistic", 9, "Statistic");
    AdjustTimeZoneAction =
        MakeAction("AdjustTimeZoneAction", "Adjust Time &Zone", 13, "Adjust Time Zone");
    LayoutAction = MakeAction("LayoutAction", "&Layout...", 11, "Layout Manager");
    AddMarkerAction = MakeAction("AddMarkerAction", "Insert", 12, "Add Marker");
    UnitsAction = MakeAction("UnitsAction", "&Units...", 22, "Change Units");
    ExitAction = MakeAction("ExitAction", "E&xit", 15);
    WindowCascade1 = MakeAction("WindowCascade1", "&Cascade", 16);
    WindowMinimizeAll1 = MakeAction("WindowMinimizeAll1", "&Minimize All", 21);
    WindowTileHorizontal1 = MakeAction("WindowTileHorizontal1", "Tile &Horizontally", 17);
    WindowTileVertical1 = MakeAction("WindowTileVertical1", "Tile &Vertically", 18);
    WinTileHorizontal = MakeAction("WinTileHorizontal", "Tile &Horizontally", 17);
    WinTileVertical = MakeAction("WinTileVertical", "Tile &Vertically", 18);
    WindowMaximizeAll1 = MakeAction("WindowMaximizeAll1", "Ma&ximize", 19, "Maximize/Swap Windows");
    WindowRestoreAll1 = MakeAction("WindowRestoreAll1", "&Restore All", 20, "Restore Windows");
    CursorLine = MakeAction("CursorLine", "Line");
    CursorCross = MakeAction("CursorCross", "Cross");
    CursorDiver = MakeAction("CursorDiver", "Diver");
    ViewPanels = MakeAction("ViewPanels", "Panels");
    ViewRemarks = MakeAction("ViewRemarks", "Remarks");
    ViewTemperature = MakeAction("ViewTemperature", "Temperature");
    ViewPictures = MakeAction("ViewPictures", "Pictures");
    ViewFish = MakeAction("ViewFish", "Fish");
    BackgroundColor1 = MakeAction("BackgroundColor1", "Color 1");
    BackgroundColor2 = MakeAction("BackgroundColor2", "Color 2");
    BackgroundColor3 = MakeAction("BackgroundColor3", "Color 3");
    DeleteMarker = MakeAction("DeleteMarker", "Delete");
    EditMarker = MakeAction("EditMarker", "Edit");
    DCSettingsAction = MakeAction("DCSettingsAction", "Dive Computer &Settings", 31,
                                  "Open Dive Computer Settings");
    CorvaneHomePage = MakeAction("CorvaneHomePage", "&Corvane Home Page", 35);
    Temperature = MakeAction("Temperature", "Temperature", 23, "Show temperature profile");
    WorkLoad = MakeAction("WorkLoad", "Workload", 24, "Show workload profile");
    Heartrate = MakeAction("Heartrate", "Heart rate", 37, "Show heart rate profile");

    Renumber1 = MakeAction("Renumber1", "Renu&mber...", 25);
    InsertPartnerProfile1 = MakeAction("InsertPartnerProfile1", "Insert &Partner Profile", 29);
    ClearPartnerProfile1 = MakeAction("ClearPartnerProfile1", "Clear Partner Profile", 30);
    DiveTemplate1 = MakeAction("DiveTemplate1", "Dive Te&mplate", 33);
    ProgramOptions1 = MakeAction("ProgramOptions1", "Program &Options", 32);
    ZenthraSetup1 = MakeAction("ZenthraSetup1", "&Zenthra setup", 38);
    FathomlogHelp1 = MakeAction("FathomlogHelp1", "Fathomlog &Help", 34);
    About1 = MakeAction("About1", "&About...", 36);
    ShowTemperatureProfile1 =
        MakeAction("ShowTemperatureProfile1", "Show &temperature profile", 23);
    ShowWorkloadProfile1 = MakeAction("ShowWorkloadProfile1", "Show &workload profile", 24);
    ShowHeartRateProfile1 = MakeAction("ShowHeartRateProfile1", "Show &heart rate profile", 37);

    // The window's own commands.
    Bind(ExitAction, [this] { close(); });
    Bind(WindowCascade1, [this] { FMdiArea->cascadeSubWindows(); });
    Bind(WindowMinimizeAll1, [this] {
        for (QMdiSubWindow* w : FMdiArea->subWindowList())
            w->showMinimized();
    });
    Bind(WindowTileHorizontal1, [this] { WindowTileHorizontal(); });
    Bind(WindowTileVertical1, [this] { WindowTileVertical(); });
    Bind(WinTileHorizontal, [this] { WinTileHorizontalExecute(); });
    Bind(WinTileVertical, [this] { WinTileVerticalExecute(); });
    Bind(WindowMaximizeAll1, [this] { TWindowMaximizeAll::ExecuteTarget(FMdiArea); });
    Bind(WindowRestoreAll1, [this] { TWindowRestoreAll::ExecuteTarget(FMdiArea); });

    // The group is exclusive, so checking one cursor form unchecks the others. The loop index is
    // passed to SetCursorForm as the form number, so this array's order must match cfLine, cfCross
    // and cfDiver.
    auto* cursors = new QActionGroup(this);
    const std::array<QAction*, 3> cursorActions{CursorLine, CursorCross, CursorDiver};
    for (int i = 0; i < 3; ++i) {
        cursorActions[i]->setCheckable(true);
        cursors->addAction(cursorActions[i]);
        Bind(cursorActions[i], [this, i] { SetCursorForm(i); });
    }
    // Works like the cursor group: index i becomes the background number that SetBackground sets
    // alone in View.Background.
    auto* backgrounds = new QActionGroup(this);
    const std::array<QAction*, 3> backgroundActions{BackgroundColor1, BackgroundColor2,
                                                    BackgroundColor3};
    for (int i = 0; i < 3; ++i) {
        backgroundActions[i]->setCheckable(true);
        backgrounds->addAction(backgroundActions[i]);
        Bind(backgroundActions[i], [this, i] { SetBackground(i); });
    }
    for (QAction* a : {ViewPanels, ViewRemarks, ViewTemperature, ViewPictures, ViewFish})
        a->setCheckable(true);
    // The handler reads the check state the action already holds, copies it into View so it is
    // saved at close, and sends it to the windows.
    Bind(ViewPanels, [this] {
        View.ViewPanels = ViewPanels->isChecked();
        emit PanelsShown(View.ViewPanels);
    });
    Bind(ViewRemarks, [this] {
        View.ViewRemarks = ViewRemarks->isChecked();
        emit RemarksShown(View.ViewRemarks);
    });
    Bind(ViewTemperature, [this] {
        View.ViewTemperature = ViewTemperature->isChecked();
        emit TemperatureShown(View.ViewTemperature);
    });
    // The toggle works on the whole View, and the new state is then copied back onto both checks.
    // A single signal carries both flags, so listeners always get pictures and fish together.
    Bind(ViewPictures, [this] {
        TogglePictures(View);
        SyncViewChecks();
        emit PicturesShown(View.ViewPictures, View.ViewFish);
    });
    Bind(ViewFish, [this] {
        ToggleFish(View);
        SyncViewChecks();
        emit PicturesShown(View.ViewPictures, View.ViewFish);
    });

    // Each tool button and its Options menu item lead to the same choice, so both stay in step
    // through ApplyTraceChoice.
    Bind(Temperature, [this] { ChooseTrace(tcTemperature); });
    Bind(WorkLoad, [this] { ChooseTrace(tcWorkLoad); });
    Bind(Heartrate, [this] { ChooseTrace(tcHeartRate); });
    Bind(ShowTemperatureProfile1, [this] { ChooseTrace(tcTemperature); });
    Bind(ShowWorkloadProfile1, [this] { ChooseTrace(tcWorkLoad); });
    Bind(ShowHeartRateProfile1, [this] { ChooseTrace(tcHeartRate); });

    Bind(CorvaneHomePage, [this] { OpenHomePage(); });
    Bind(ZenthraSetup1, [this] { StartSetupTool(); });
    Bind(About1, [this] { ShowAbout(); });
    Bind(FathomlogHelp1, [this] { FHelp->Show(0); });
    Bind(ProgramOptions1, [this] { ShowUserForm(); });
}

void TMainForm::CreateMenus() {
    QMenuBar* bar = menuBar();
    QMenu* logbook = bar->addMenu(QStringLiteral("&Logbook"));
    logbook->addAction(NewAction);
    logbook->addAction(OpenAction);
    ReopenMenu = logbook->addMenu(QStringLiteral("Reopen"));
    ReopenMenu->setObjectName(QStringLiteral("Reopen1"));
    logbook->addSeparator();
    logbook->addAction(SaveAsAction);
    logbook->addSeparator();
    // Registers a named place in the Logbook menu, anchored at the new separator, where commands
    // can be inserted later from outside this class.
    FActions->AddPlace(QStringLiteral("Logbook.Exchange"), logbook, logbook->addSeparator());
    logbook->addAction(Renumber1);
    logbook->addSeparator();
    logbook->addAction(PrintDialogAction);
    logbook->addSeparator();
    logbook->addAction(ExitAction);

    QMenu* dives = bar->addMenu(QStringLiteral("&Dives"));
    dives->addAction(InsertAction);
    // The Dives.Transfer place is anchored at InsertAction, the same action that anchors
    // ToolBar.Transfer on the tool bar.
    FActions->AddPlace(QStringLiteral("Dives.Transfer"), dives, InsertAction);
    dives->addAction(DeleteDiveAction);
    dives->addAction(EditAction);
    dives->addSeparator();
    dives->addAction(InsertPartnerProfile1);
    dives->addAction(ClearPartnerProfile1);
    dives->addSeparator();
    dives->addAction(SelectAction);
    dives->addAction(StatisticAction);
    dives->addSeparator();
    dives->addAction(DiveTemplate1);
    dives->addAction(AdjustTimeZoneAction);

    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    options->addAction(UnitsAction);
    options->addAction(LayoutAction);
    options->addAction(ShowTemperatureProfile1);
    options->addAction(ShowWorkloadProfile1);
    options->addAction(ShowHeartRateProfile1);
    options->addAction(DCSettingsAction);
    options->addSeparator();
    options->addAction(ProgramOptions1);
    options->addAction(ZenthraSetup1);

    QMenu* window = bar->addMenu(QStringLiteral("&Window"));
    window->addAction(WindowCascade1);
    window->addAction(WinTileHorizontal);
    window->addAction(WinTileVertical);
    window->addAction(WindowMaximizeAll1);
    window->addAction(WindowRestoreAll1);
    window->addAction(WindowMinimizeAll1);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->addAction(FathomlogHelp1);
    help->addAction(CorvaneHomePage);
    help->addAction(About1);
}

void TMainForm::CreateToolBar() {
    // The top panel: the tool bar takes the room left of the navigator, which stays at the right
    // edge however narrow the window is (the tool bar folds its last buttons away instead).
    QToolBar* panelBar = addToolBar(QStringLiteral("MainToolPanel"));
    // The outer bar can't be moved, floated or hidden through its context menu, so the navigator
    // is always shown at the top.
    panelBar->setObjectName(QStringLiteral("MainToolPanel"));
    panelBar->setMovable(false);
    panelBar->setFloatable(false);
    panelBar->toggleViewAction()->setEnabled(false);
    auto* panel = new QWidget(panelBar);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(4);
    panelBar->addWidget(panel);

    MainToolBar = new QToolBar(QStringLiteral("MainToolBar"), panel);
    MainToolBar->setObjectName(QStringLiteral("MainToolBar"));
    MainToolBar->setMovable(false);
    MainToolBar->setFloatable(false);
    MainToolBar->setIconSize(QSize(24, 24));
    const auto add = [this](std::initializer_list<QAction*> actions) {
        for (QAction* a : actions)
            MainToolBar->addAction(a);
    };
    add({NewAction, OpenAction, PrintAction});
    MainToolBar->addSeparator();
    add({InsertAction, DeleteDiveAction, EditAction});
    FActions->AddPlace(QStringLiteral("ToolBar.Transfer"), MainToolBar, InsertAction);
    MainToolBar->addSeparator();
    add({SelectAction, StatisticAction});
    MainToolBar->addSeparator();
    add({AdjustTimeZoneAction});
    MainToolBar->addSeparator();
    add({UnitsAction, LayoutAction, AddMarkerAction, Temperature, WorkLoad, Heartrate,
         DCSettingsAction});
    MainToolBar->addSeparator();
    add({WindowMaximizeAll1, WindowRestoreAll1});

    DBNavigatorU1 = new TDBNavigatorU(panel);
    DBNavigatorU1->SetHint(nbFirst, QStringLiteral("First Dive"));
    DBNavigatorU1->SetHint(nbPrior, QStringLiteral("Prior Dive"));
    DBNavigatorU1->SetHint(nbNext, QStringLiteral("Next Dive"));
    DBNavigatorU1->SetHint(nbLast, QStringLiteral("Last Dive"));
    // Stretch 1 against 0: all spare width goes to the tool bar, and the navigator keeps its own
    // width.
    panelLayout->addWidget(MainToolBar, 1);
    panelLayout->addWidget(DBNavigatorU1, 0, Qt::AlignVCenter);
}

void TMainForm::CreateStatusArea() {
    QStatusBar* bottom = statusBar();
    bottom->setObjectName(QStringLiteral("BottomPanel"));
    bottom->setSizeGripEnabled(true);
    RxClock1 = new QLabel(bottom);
    RxClock1->setObjectName(QStringLiteral("RxClock1"));
    RxClock1->setFrameShape(QFrame::Panel);
    RxClock1->setFrameShadow(QFrame::Sunken);
    RxClock1->setAlignment(Qt::AlignCenter);
    RxClock1->setMinimumWidth(70);
    RxLabelDives = new QLabel(bottom);
    RxLabelDives->setObjectName(QStringLiteral("RxLabelDives"));
    ProgressBarDB = new QProgressBar(bottom);
    ProgressBarDB->setObjectName(QStringLiteral("ProgressBarDB"));
    // The maximum of 30 is only a starting value; ShowStoreProgress sets the real maximum to the
    // number of dives being stored.
    ProgressBarDB->setRange(0, 30);
    ProgressBarDB->setTextVisible(false);
    ProgressBarDB->setMaximumWidth(200);
    ProgressBarDB->hide();
    LbDB = new QLabel(QStringLiteral("Writing dive data"), bottom);
    LbDB->setObjectName(QStringLiteral("LbDB"));
    LbDB->hide();
    bottom->addWidget(RxClock1);
    bottom->addWidget(RxLabelDives, 1);
    bottom->addWidget(ProgressBarDB);
    bottom->addWidget(LbDB, 1);

    FClockTimer = new QTimer(this);
    connect(FClockTimer, &QTimer::timeout, this, &TMainForm::UpdateClock);
    // The first UpdateClock call fills the label at once instead of leaving it empty for the first
    // second.
    FClockTimer->start(1000);
    UpdateClock();
}

void TMainForm::UpdateClock() {
    // Hours and minutes only: the locale's short time format without its seconds.
    RxClock1->setText(QLocale().toString(QTime::currentTime(), localeFormats().ShortTimeFormat));
}

void TMainForm::FormCreate() {
    // Hints are switched first, which also installs the tool-tip filter, before any window can
    // show a tool tip.
    SetApplicationHints(TProgramOptions::ReadShowToolTips());

    MyDocumentsFolder = TMainSettings::MyDocumentsFolder();
    ReopenFiles = TReopenSettings::Read().Files;
    BuildReopenMenu();

    ReadUnitSettings();

    const TEditSettings edit = TEditSettings::Read();
    AppContext().Units.ShowFullVolume = edit.ShowFullVolume;
    AppContext().Units.UseVanDerWaals = edit.UseVanDerWaals;

    ReadViewSettings();
    ApplyTraceChoice();
}

void TMainForm::ReadViewSettings() {
    TMainViewSettings defaults;
    // The current index is the default, so when nothing is stored the WorkLoad button keeps its
    // starting icon.
    defaults.WorkLoadImageIndex = ToolButton21ImageIndex;
    const TMainViewSettings stored = TMainViewSettings::Read(defaults);
    ToolButton21ImageIndex = stored.WorkLoadImageIndex;
    WorkLoad->setIcon(BtnImage(ToolButton21ImageIndex));
    View = stored.View;
    SyncViewChecks();
}

void TMainForm::SyncViewChecks() {
    CursorLine->setChecked(View.CursorLine);
    CursorCross->setChecked(View.CursorCross);
    CursorDiver->setChecked(View.CursorDiver);
    ViewPanels->setChecked(View.ViewPanels);
    ViewRemarks->setChecked(View.ViewRemarks);
    ViewTemperature->setChecked(View.ViewTemperature);
    ViewPictures->setChecked(View.ViewPictures);
    ViewFish->setChecked(View.ViewFish);
    BackgroundColor1->setChecked(View.Background[0]);
    BackgroundColor2->setChecked(View.Background[1]);
    BackgroundColor3->setChecked(View.Background[2]);
}

// The guard keeps this work to the first show; a later minimise and restore must not connect the
// data module twice or reset the placement.
void TMainForm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!FPlacementRestored) {
        FPlacementRestored = true;
        // The program block has created the global forms by now.
        if (DiveData())
            ConnectDataModule(*DiveData());
        // Units is bound here only when no other code has bound it already. After an accepted
        // change, the list, the navigator and the listeners of UnitsChanged are refreshed.
        if (SetUnitsForm() && !FActions->IsBound(UnitsAction))
            SetActionHandler(UnitsAction, [this] {
                if (SetUnitsForm()->exec() != QDialog::Accepted)
                    return;
                // The list is reopened at the same row so that it shows the new units.
                if (DiveData())
                    DiveData()->List.RefreshDiveList();
                DBNavigatorU1->RefreshButtons();
                emit UnitsChanged();
            });
        // This runs after PlaceFirstStart, so a stored placement replaces the centred default;
        // when none is stored, the default stays.
        platform::restoreFormPlacement(mainStorage(), *this);
        RestorePlacement();
    }
}

void TMainForm::PlaceFirstStart() {
    // A 1024 by 700 rectangle is centred in the available area of the screen it falls on, then
    // fitted to that screen by placeOnScreen.
    QRect r(0, 0, 1024, 700);
    r.moveCenter(platform::availableAreaFor(r).center());
    platform::placeOnScreen(*this, r);
}

// Sends the restored View to windows that now exist. ResolveCursor and ResolveBackground run
// before SyncViewChecks, so the checks show the View they leave behind. The final ChooseTrace
// makes every start begin with the temperature trace and resets the WorkLoad icon.
void TMainForm::RestorePlacement() {
    emit PanelsShown(View.ViewPanels);
    emit RemarksShown(View.ViewRemarks);
    emit TemperatureShown(View.ViewTemperature);
    emit PicturesShown(View.ViewPictures, View.ViewFish);
    const TCursorForm cursor = ResolveCursor(View);
    emit BackgroundColoursSet(View.BackgroundTag[0], View.BackgroundTag[1], View.BackgroundTag[2]);
    const int background = ResolveBackground(View);
    SyncViewChecks();
    emit CursorFormChosen(cursor);
    emit BackgroundChosen(background);
    emit CursorColourSet(View.CursorLineTag);
    ChooseTrace(tcTemperature);
}

void TMainForm::SavePlacement() {
    FSaved = true;
    // One rewrite of the settings file for everything stored at close.
    const platform::settings::SettingsStore::Batch batch(UserSettings());
    // The placement is stored only if it was restored; a window closed before its first show would
    // otherwise overwrite the stored placement with the first-start default.
    if (FPlacementRestored) {
        auto storage = mainStorage();
        platform::storeFormPlacement(storage, *this);
    }
    TMainViewSettings{View, ToolButton21ImageIndex}.Write();
    TInstallationSettings::WriteSoftwareVersion(ProgramVersion);
    TReopenSettings{ReopenFiles}.Write();
}

void TMainForm::closeEvent(QCloseEvent* e) {
    // Each open window closes its own way first; one that stays open keeps the program running.
    // A window that closes once its work is done lets the exit go on then.
    if (!platform::closeOwnedWindows(*this, [this] { close(); })) {
        e->ignore();
        return;
    }
    // The logbook is closed before the settings are written, after every owned window has agreed
    // to close.
    CloseQueryLogbook();
    SavePlacement();
    e->accept();
}

void TMainForm::BuildReopenMenu() {
    ReopenMenu->clear();
    // The list holds slots 1 to 9. Empty slots are skipped, so the menu can have gaps in numbering
    // but no blank items. Each item passes its own slot number to Reopen1Click.
    for (int n = 1; n <= 9; ++n) {
        if (ReopenFiles[n].isEmpty())
            continue;
        QAction* item = ReopenMenu->addAction(ReopenCaption(n, ReopenFiles[n], MyDocumentsFolder));
        item->setData(n);
        connect(item, &QAction::triggered, this, [this, n] { Reopen1Click(n); });
    }
}

// With show true, the dive count label makes room for the progress bar and its caption, and the
// bar restarts at its minimum with count steps. repaint paints at once rather than at the next
// event loop turn. With show false, the label comes back.
void TMainForm::ShowStoreProgress(bool show, int count) {
    if (show) {
        RxLabelDives->hide();
        RxLabelDives->repaint();
        ProgressBarDB->setMaximum(count);
        ProgressBarDB->setValue(ProgressBarDB->minimum());
        ProgressBarDB->show();
        LbDB->show();
    } else {
        ProgressBarDB->hide();
        LbDB->hide();
        RxLabelDives->show();
    }
}

// Choosing temperature puts image 24 back on the WorkLoad button. Any other choice leaves whatever
// icon the button has, for example one read from the view settings.
void TMainForm::ChooseTrace(int choice) {
    if (choice == tcTemperature) {
        ToolButton21ImageIndex = 24;
        WorkLoad->setIcon(BtnImage(ToolButton21ImageIndex));
    }
    TraceChoice = choice;
    ApplyTraceChoice();
}

void TMainForm::ApplyTraceChoice() {
    // TraceCommandsEnabled returns one flag per trace, in the order temperature, workload, heart
    // rate. Each tool button and its menu item share the same flag.
    const auto enabled = TraceCommandsEnabled(TraceChoice);
    const std::array<QAction*, 3> buttons{Temperature, WorkLoad, Heartrate};
    const std::array<QAction*, 3> items{ShowTemperatureProfile1, ShowWorkloadProfile1,
                                        ShowHeartRateProfile1};
    for (int i = 0; i < 3; ++i) {
        buttons[i]->setEnabled(enabled[i]);
        items[i]->setEnabled(enabled[i]);
    }
    emit TraceChoiceApplied(TraceChoice);
}

void TMainForm::SetCursorForm(int form) {
    // For form == cfCross, only View.CursorCross becomes true; a number matching no form clears
    // all three.
    View.CursorLine = form == cfLine;
    View.CursorCross = form == cfCross;
    View.CursorDiver = form == cfDiver;
    SyncViewChecks();
    emit CursorFormChosen(form);
}

void TMainForm::SetBackground(int index) {
    for (int i = 0; i < 3; ++i)
        View.Background[i] = (i == index);
    SyncViewChecks();
    emit BackgroundChosen(index);
}

void TMainForm::AddDocumentWindow(QWidget* window) {
    // The wanted size is read before the window is embedded, since putting it in the frame can
    // resize it.
    const QSize wanted = window->size();
    auto* sub = new TDocumentFrame;
    // The window belongs to its owner, never to its frame.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setWidget(window);
    FMdiArea->addSubWindow(sub);
    window->show();
    // The frame keeps the size the window asked for its contents.
    sub->resize(sub->size() - window->size() + wanted);
}

void TMainForm::ShowDocumentWindow(QWidget* window) {
    // Only windows embedded by AddDocumentWindow have an MDI frame as parent; any other window is
    // ignored. A minimised frame, for example one whose close box was used, is shown normal again.
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!frame)
        return;
    if (frame->isMinimized())
        frame->showNormal();
    else
        frame->show();
    FMdiArea->setActiveSubWindow(frame);
}

void TMainForm::ShowMarkedCount(const QString& text) {
    m_markedCountText = text;
    // The text is kept for ShowDiveCount, which builds the status label from it.
    ShowDiveCount();
}

void TMainForm::DeleteMarkedDives() {
    // Triggering the action runs the before-command hook and the bound handler, just as a click
    // would.
    DeleteDiveAction->trigger();
}

// Returns the first frame whose widget has that object name, or null when no such window has been
// added.
QMdiSubWindow* TMainForm::DocumentWindow(const char* name) const {
    for (QMdiSubWindow* w : FMdiArea->subWindowList())
        if (w->widget() && w->widget()->objectName() == QLatin1String(name))
            return w;
    return nullptr;
}

namespace {
QList<QMdiSubWindow*> tileable(QMdiArea* area) {
    QList<QMdiSubWindow*> list;
    // Windows are taken active first. Hidden and minimised frames are left out, so minimised icons
    // stay where they are and do not get a tile.
    for (QMdiSubWindow* w : ChildrenActiveFirst(area))
        if (w->isVisible() && !w->isMinimized())
            list.append(w);
    return list;
}

TTileWindow tileWindow(const QMdiSubWindow* w) {
    // Overhead is the frame size minus its contents rect. For example, a frame 300 high with
    // contents 276 high has an overhead of 24, so a form with a minimum height of 200 needs 224,
    // unless the frame's own minimum is larger.
    const int overheadH = w->height() - w->contentsRect().height();
    const int overheadW = w->width() - w->contentsRect().width();
    const QWidget* form = w->widget();
    const int minH = std::max(w->minimumHeight(), form ? form->minimumHeight() + overheadH : 0);
    const int minW = std::max(w->minimumWidth(), form ? form->minimumWidth() + overheadW : 0);
    return {w->geometry(), w->contentsRect().height(), minW, minH};
}

// A document window keeps its minimum size, as its constraints demand.
void place(QMdiSubWindow* w, const QRect& r) {
    // A maximised frame is made normal first, so that the new geometry takes effect.
    if (w->isMaximized())
        w->showNormal();
    const TTileWindow t = tileWindow(w);
    // The tile is widened or lengthened to the window's minimum, so a tile can overlap its
    // neighbours or go past the viewport, which then scrolls.
    w->setGeometry(QRect(
        r.topLeft(), QSize(std::max(r.width(), t.minWidth), std::max(r.height(), t.minHeight))));
}
} // namespace

void TMainForm::WindowTileHorizontal() {
    const QList<QMdiSubWindow*> list = tileable(FMdiArea);
    // One rectangle is asked for per tileable window, and the loop indexes the rectangles in the
    // same order as the list.
    const auto rects = StandardTileHorizontal(FMdiArea->viewport()->size(), int(list.size()));
    for (int i = 0; i < list.size(); ++i)
        place(list[i], rects[i]);
}

void TMainForm::WindowTileVertical() {
    const QList<QMdiSubWindow*> list = tileable(FMdiArea);
    const auto rects = StandardTileVertical(FMdiArea->viewport()->size(), int(list.size()));
    for (int i = 0; i < list.size(); ++i)
        place(list[i], rects[i]);
}

void TMainForm::WinTileHorizontalExecute() {
    // After the standard tiling, the dive table and the dive form get an adapted pair of
    // rectangles, but only when both exist and neither is minimised. All other windows keep their
    // standard tiles.
    WindowTileHorizontal();
    QMdiSubWindow* L = DocumentWindow("DiveTableForm");
    QMdiSubWindow* D = DocumentWindow("DiveForm");
    if (!L || !D || L->isMinimized() || D->isMinimized())
        return;
    const auto r =
        AdaptedTileHorizontal(FMdiArea->viewport()->size(), tileWindow(L), tileWindow(D));
    L->setGeometry(r[0]);
    D->setGeometry(r[1]);
}

void TMainForm::WinTileVerticalExecute() {
    WindowTileVertical();
    QMdiSubWindow* L = DocumentWindow("DiveTableForm");
    QMdiSubWindow* D = DocumentWindow("DiveForm");
    if (!L || !D || L->isMinimized() || D->isMinimized())
        return;
    const auto r = AdaptedTileVertical(FMdiArea->viewport()->size(), tileWindow(L), tileWindow(D));
    L->setGeometry(r[0]);
    D->setGeometry(r[1]);
}

void TMainForm::OpenHomePage() {
    // When no program opens the home page address, the user hears an error beep and sees an error
    // message.
    if (!platform::sys::openUrl(QString::fromLatin1(CorvaneHomePageUrl))) {
        prompts().beep(platform::Beep::Error);
        prompts().error(QStringLiteral(
            "There is no application associated with the given filename extension."));
    }
}

void TMainForm::StartSetupTool() {
    // The setup tool is looked for next to the program's executable; when it can't be started, the
    // message names that folder.
    const QString path =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ZenthraSetup"));
    if (!platform::sys::startProgram(path, {}))
        prompts().error(
            QStringLiteral("ZenthraSetup NOT found! Please copy that file from the Zenthra CD into "
                           "folder %1.")
                .arg(QDir::toNativeSeparators(QCoreApplication::applicationDirPath())));
}

void TMainForm::ShowAbout() {
    TAboutBox box(this);
    box.exec();
}

void TMainForm::ConnectDataModule(TDiveData& data) {
    // The navigator starts with the list's current sort direction and follows later changes
    // through orderDirectionChanged.
    DBNavigatorU1->OrderDir = data.List.Descending;
    DBNavigatorU1->SetDataSource(&data.tblDive);
    // The lambdas and the timer keep a reference to data, so the data module must stay alive as
    // long as this window. Posting happens only when the dive table is open and not in Browse
    // state, that is while an edit or insert is pending.
    SetPendingEditPoster([&data] {
        if (data.tblDive.isActive() && data.tblDive.state() != platform::db::DatasetState::Browse)
            data.tblDive.post();
    });
    connect(&data, &TDiveData::navigatorStateChanged, DBNavigatorU1,
            [this] { DBNavigatorU1->RefreshButtons(); });
    connect(&data, &TDiveData::orderDirectionChanged, DBNavigatorU1, [this](bool descending) {
        DBNavigatorU1->OrderDir = descending;
        DBNavigatorU1->RefreshButtons();
    });
    if (UserNameForm())
        UserNameForm()->SetUserNameTable(&data.tblUserName);
    ConnectLogbookCommands(data);
    ConnectLogbookStatus(data);
    // Another program may commit to the logbook (a second instance downloading, a tool): the
    // windows follow between the user's own steps, never inside a dialog's work.
    auto* changesElsewhere = new QTimer(this);
    connect(changesElsewhere, &QTimer::timeout, &data, [&data] {
        if (!QApplication::activeModalWidget() && !QApplication::activePopupWidget())
            data.FollowChangesElsewhere();
    });
    changesElsewhere->start(1000);
}

void TMainForm::ShowUserForm() {
    if (UserNameForm())
        UserNameForm()->exec();
}
