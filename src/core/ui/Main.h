#pragma once
// TMainForm: the MDI frame of the program (one instance, MainForm). Menus, tool bar, status area
// and the dive-list navigator around the document windows; its actions start every command.
//
// It is the shell the features plug into (core/shell/ui/Shell.h): their registration functions
// add their actions at the places it offers ("Logbook.Exchange", "Dives.Transfer",
// "ToolBar.Transfer"). Commands that other areas own are bound with SetActionHandler; until then
// their actions stay disabled. Every bound command first runs the common pre-execute step
// (SetPendingEditPoster: post a pending edit of the dive list).
// The view, cursor, background and trace choices are the window's own state; the dive window and
// the layout manager follow them through the signals below.
// Every command runs behind the command boundary (the shell's TActionRegistry): a failure rolls
// back what it began and shows one message. Thread: UI thread only.

#include "core/base/AppContext.h"
#include "core/shell/MainRules.h"
#include "core/shell/ui/Shell.h"
#include "core/store/DCIdent.h"
#include "core/store/DiveCommands.h"
#include "core/store/HandheldRecords.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QToolBar;
class QToolButton;
class QTimer;
class THelpViewer;
class TActionRegistry;
class TDBNavigatorU;
class TDiveData;
class TDiveTempl;
class TLogbookFileCommands;
class TLogbookStoreServices;

class TMainForm : public QMainWindow, public TShell {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    QMdiArea* mdiArea() const { return FMdiArea; }

    // --- services for other areas
    // Store and import progress in the status area; the callers step ProgressBarDB themselves.
    void ShowStoreProgress(bool show, int count);
    // Stores a download's memory image or an import's dives into the open logbook (TDiveStore);
    // the number of dives appended, -1 when the user refused a changed computer.
    int StoreDownloadedDives(const QByteArray& Image, const TDCIdent& Ident, double PCTime,
                             const THandheldRecords& Handheld, int Version, int StartNo,
                             bool CheckComputer, bool ProgressByPosition) override;
    std::size_t NewDiveCount(const QByteArray& Image, const TDCIdent& Ident, int Version) override;
    // --- the shell
    TActionRegistry& Actions() override { return *FActions; }
    // The user guide: the Help command and F1 in every window.
    THelpViewer& Help() { return *FHelp; }
    QWidget* ShellWindow() override { return this; }
    QIcon ButtonImage(int index) const override;
    bool LogbookOpen() const override { return FLogbookOpen; }
    TDiveSelection CommandSelection() override;
    void EndCommandSelection() override;
    void FollowStore(TLogbookStoreServices& services) override;
    void RefreshLogbookView() override;
    QString ShellTitle() const override { return windowTitle(); }
    void AddDocumentWindow(QWidget* window) override;
    void ShowDocumentWindow(QWidget* window) override;
    void SetMarkedDives(const TDiveSelection& dives) override { DiveSelection = dives; }
    void ShowMarkedCount(const QString& text) override;
    void DeleteMarkedDives() override;
    // What the dive window's second trace shows (TTraceChoice); temperature on every start.
    int TraceChoice = tcTemperature;
    void ApplyTraceChoice();
    // Binds a command owned elsewhere and enables its action (menu item). The handler runs after
    // the pre-execute step.
    void SetActionHandler(QAction* action, std::function<void()> handler);
    void SetPendingEditPoster(std::function<void()> poster);
    // Runs the pre-execute step (also for handlers that other areas call directly).
    void ActionList1Execute();
    // Binds the window to the data module: the navigator to the dive list, the pre-execute step
    // to posting the dive list's pending edit, the navigator to the module's navigator signals
    // and the options window's nickname to the UserName table. Done at the first showing when
    // DiveData exists.
    void ConnectDataModule(TDiveData& data);
    // The caption names the open logbook and its owner; the status area names the marked dives
    // while the dive list window has any ("  n dive(s) selected"), else counts the listed dives.
    void ShowLogbookCaption(const QString& path);
    void ShowDiveCount();
    // Shows the program options modally.
    void ShowUserForm();
    // Writes the stored view settings and the reopen list (also done when the window closes).
    void SavePlacement();
    // The "Reopen" submenu from ReopenFiles.
    void BuildReopenMenu();

    // --- logbook file and dive commands (MainCommands.cpp)
    // Caption: the logbook's file name, the program and the owner's nickname.
    void SetLogbookCaption(const QString& path);
    void Reopen1Click(int n);
    void InsertActionExecute();
    void DeleteDiveActionExecute();
    void RenumberClick();
    void AdjustTimeZoneActionExecute();
    void DiveTemplate1Click();
    // Commands that need an open logbook are enabled only while one is.
    void SetLogbookActionsEnabled(bool open);
    // The dive list window's marked rows (bookmarks of the data module's list); it keeps them
    // here. Empty: none marked, the commands take the current row.
    TDiveSelection DiveSelection;

    // --- window commands
    void WindowTileHorizontal(); // plain tilings
    void WindowTileVertical();
    void WinTileHorizontalExecute(); // adapted to the dive list window and the dive window
    void WinTileVerticalExecute();

    // --- fields
    QString MyDocumentsFolder;
    std::array<QString, 10> ReopenFiles; // 1..9 used; 1 the logbook left last
    TViewChoices View;                   // check marks of the view, cursor and background actions
    int ToolButton21ImageIndex = 24;     // picture of the workload tool button (stored)

    // --- controls
    QLabel* RxClock1 = nullptr;
    QLabel* RxLabelDives = nullptr;
    QProgressBar* ProgressBarDB = nullptr;
    QLabel* LbDB = nullptr;
    QToolBar* MainToolBar = nullptr;
    TDBNavigatorU* DBNavigatorU1 = nullptr;
    QMenu* ReopenMenu = nullptr;

    // --- actions (names as the commands are known by)
    QAction *NewAction, *OpenAction, *SaveAsAction, *PrintAction, *PrintDialogAction;
    QAction *InsertAction, *DeleteDiveAction;
    QAction *EditAction, *SelectAction, *StatisticAction, *AdjustTimeZoneAction, *LayoutAction;
    QAction *AddMarkerAction, *UnitsAction, *ExitAction;
    QAction *WindowCascade1, *WindowMinimizeAll1, *WindowTileHorizontal1, *WindowTileVertical1;
    QAction *WinTileHorizontal, *WinTileVertical, *WindowMaximizeAll1, *WindowRestoreAll1;
    QAction *CursorLine, *CursorCross, *CursorDiver;
    QAction *ViewPanels, *ViewRemarks, *ViewTemperature, *ViewPictures, *ViewFish;
    QAction *BackgroundColor1, *BackgroundColor2, *BackgroundColor3;
    QAction *DeleteMarker, *EditMarker, *DCSettingsAction, *CorvaneHomePage;
    QAction *Temperature, *WorkLoad, *Heartrate;
    // Menu items without an action of their own.
    QAction *Renumber1, *InsertPartnerProfile1, *ClearPartnerProfile1, *DiveTemplate1;
    QAction *ProgramOptions1, *ZenthraSetup1, *FathomlogHelp1, *About1;
    QAction *ShowTemperatureProfile1, *ShowWorkloadProfile1, *ShowHeartRateProfile1;

signals:
    // The dive window and the layout manager follow these.
    void PanelsShown(bool visible);
    void RemarksShown(bool visible);
    void TemperatureShown(bool visible);
    void PicturesShown(bool pictures, bool fish);
    void CursorFormChosen(int form);  // TCursorForm
    void BackgroundChosen(int index); // 0..2, style colour in View.BackgroundTag
    void BackgroundColoursSet(int colour1, int colour2, int colour3);
    void CursorColourSet(int colour);    // BGR colour value
    void TraceChoiceApplied(int choice); // the dive window reloads its dive
    // The units dialog closed with OK: every open window that shows a unit redraws in them.
    void UnitsChanged();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FormCreate();
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusArea();
    void ReadViewSettings();
    void RestorePlacement();
    // 1024 x 700 in the middle of the screen, fitted to a smaller one.
    void PlaceFirstStart();
    void ConnectLogbookStatus(TDiveData& data);
    QString m_markedCountText; // the dive list window's text for its marks; empty: none
    void UpdateClock();
    void ChooseTrace(int choice);
    void OpenHomePage();
    void StartSetupTool();
    void ShowAbout();
    void SetCursorForm(int form);
    void SetBackground(int index);
    void SyncViewChecks();
    QAction* MakeAction(const QString& name, const QString& caption, int image = -1,
                        const QString& hint = {});
    void Bind(QAction* a, std::function<void()> handler);
    QMdiSubWindow* DocumentWindow(const char* name) const;
    void ConnectLogbookCommands(TDiveData& data);
    void CloseQueryLogbook();

    QMdiArea* FMdiArea = nullptr;
    QTimer* FClockTimer = nullptr;
    std::function<void()> FPendingEditPoster;
    TActionRegistry* FActions = nullptr;
    THelpViewer* FHelp = nullptr;
    bool FPlacementRestored = false;
    bool FSaved = false;
    bool FLogbookOpen = true;
    QString FOpenedPath; // the logbook the caption names
    TLogbookFileCommands* FFileCommands = nullptr;
    TDiveTempl* FDiveTempl = nullptr; // created at its first use
};

// The application context's instance; null until the program block creates it.
inline TMainForm* MainForm() {
    return AppContext().Window<TMainForm>();
}
