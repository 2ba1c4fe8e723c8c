#pragma once
// The dive window: an MDI child created once (closing it only hides it) that shows the current
// dive of the dive list: the profile chart with its zoom and pan tool bar, the emulated display,
// the tissue and physiology panels, the summary and buzzer labels and the profile-shift panel.
// Its rules are TDiveView's; the window hands them its parts and shows what they set.
// Owned by the application context; UI thread only.

#include "diveview/form/DiveView.h"
#include "diveview/form/ShiftRepeat.h"
#include "diveview/form/TopTexts.h"
#include "diveview/layout/DiveLayout.h"
#include "diveview/layout/StoredLayout.h"
#include "diveview/ui/FormDisplay.h"
#include "diveview/ui/FormMultGraph.h"
#include "diveview/ui/PhData.h"
#include "diveview/ui/Tissue.h"

#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QBoxLayout;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class TDBLinkedImage;
class TDBViewGrid;
class TPictureCaption;
class TSplitBar;
class TTemperaturePanel;
namespace platform::db {
class DataSource;
}

// What the window asks of the dive list: set by CreateDiveForm, left empty by tests.
struct TDiveFormLinks {
    // None when the list has no current dive (empty, or closed).
    std::function<std::optional<TDiveRecord>()> CurrentDive;
    // Moves the dive list: -2 first, -1 prior, +1 next, +2 last (in the list's own order).
    std::function<void(int move)> MoveDive;
    // The mouse wheel pages the dive list's grid (true: Page Down).
    std::function<void(bool down)> PageDiveList;
    // The main window's dive-count label, where -ddata writes the cursor's raw values.
    std::function<QString()> CountText;
    std::function<void(const QString&)> SetCountText;
    // Whether the list runs newest first (the navigator's OrderDir).
    std::function<bool()> ListDescending;
    std::function<TTopTexts()> TopTexts;
    // A double click in the chart where no marker label takes it shows the dive list's window.
    std::function<void()> ShowDiveList;
};

// The picture strip's data: set by CreateDiveForm, by tests with their own tables.
struct TPictureStripLinks {
    platform::db::DataSource* Pictures = nullptr; // the dive's own pictures
    platform::db::DataSource* Fish = nullptr;     // the pictures of the fish seen on the dive
    // A picture was found in `folder` after its stored path went missing: the other stored paths
    // are repaired and the table reopened when that changed rows.
    std::function<void(const QString& folder)> RepairPicturePaths;
    // Shows the picture viewer anew for the context's LinkedImagePath.
    std::function<void()> ShowImageViewer;
};

class TDiveForm : public QWidget {
    Q_OBJECT
public:
    explicit TDiveForm(TCalcFactory calcFactory, QWidget* parent = nullptr);
    ~TDiveForm() override;

    TDiveFormLinks Links;

    // Made first: the view works on their models.
    TFormMultGraph* FMGraph = new TFormMultGraph(this);
    TFormDisplay* Display = new TFormDisplay(this);
    TPhData* PhData = new TPhData(this);
    TTissue* Tissue = new TTissue(this);
    QLabel *LbAvDepth = nullptr, *vCns = nullptr, *LbSecFactD = nullptr;
    QLabel *LabelAirMax = nullptr, *LabelAirAverage = nullptr;
    QLabel* LabelHiddenValues = nullptr; // "…" while the row has no room for some values
    QLabel *LabelAirMaxT = nullptr, *LabelAirAverageT = nullptr;
    // The data row above the chart (DiveFormInfo.cpp): interval and immersion on the left; depth,
    // dive time, CNS and gas consumption in the middle block; desaturation and out time right.
    QWidget *ProfileInfoPanel = nullptr, *DiveInfoPanel = nullptr;
    QLabel *Label1 = nullptr, *Label4 = nullptr, *Label10 = nullptr;
    QLabel *DBText3 = nullptr, *DBText4 = nullptr, *DBText5 = nullptr, *DBText11 = nullptr,
           *DBText16 = nullptr, *DBText17 = nullptr;
    QLabel *Image2 = nullptr, *Image3 = nullptr, *Image4 = nullptr, *Image5 = nullptr;
    QFrame* PanelBuzzer = nullptr;
    QLabel *LabelAlarm = nullptr, *LabelWarning = nullptr, *LabelBuzzer = nullptr;
    // The buzzer panel's own caption ("OFF" when the computer's buzzer is off).
    QLabel* PanelBuzzerCaption = nullptr;
    QToolButton *ToolButtonPanLeft = nullptr, *ToolButtonZoomIn = nullptr,
                *ToolButtonReset = nullptr, *ToolButtonZoomOut = nullptr,
                *ToolButtonPanRight = nullptr;
    QFrame* PanelShift = nullptr;
    QToolButton *SpeedButtonShiftL = nullptr, *SpeedButtonShiftC = nullptr,
                *SpeedButtonShiftR = nullptr, *SpeedButtonShift = nullptr;
    // The chart's right-click menu (the marker editor puts its "Marker" submenu in).
    QMenu* PopupMenu = nullptr;

    // The instrument panel on the right and the remarks below, each with its splitter; the
    // instrument panel's parts with the two splitters between them; the temperature panel on the
    // left; the top panel's splitter.
    QWidget *InfoPanel = nullptr, *BottomPanel = nullptr;
    TSplitBar *InfoSplitter = nullptr, *BottomSplit = nullptr;
    QPlainTextEdit* DBRichEdit1 = nullptr;
    QWidget* DisplayPart = nullptr; // the display with its buzzer and value lines
    TSplitBar *Splitter2 = nullptr, *Splitter3 = nullptr, *TopSplitter = nullptr;
    TTemperaturePanel* TempPanel = nullptr;
    TSplitBar* TempSplitter = nullptr;

    // The bottom panel's remarks and picture strip, the splitter between them.
    TPictureStripLinks PictureLinks;
    QWidget *RemarksPanel = nullptr, *PicturePanel = nullptr;
    TSplitBar* PictureSplit = nullptr;
    TDBViewGrid* DBCtrlGrid1 = nullptr;
    TDBLinkedImage* DBLinkedImage1 = nullptr;
    TPictureCaption* DBEdit1 = nullptr;
    QMenu* ImagePopupMenu = nullptr;
    QAction *ImageLoad = nullptr, *ImageDelete = nullptr, *ImageShow = nullptr;
    // The height shares of remarks and pictures.
    int RemarksShare = 56, PicturesShare = 94;

    // The top panel: the dive's lookup texts in columns behind their icons; a click on a column
    // opens the dive editor at its page. Two heights, swapped by the collapse/expand buttons.
    QFrame* TopPanel = nullptr;
    QLabel *LabelDiveNumber = nullptr, *LabelDate = nullptr, *LabelSite = nullptr,
           *LabelLocation = nullptr, *LabelAltitude = nullptr;
    QLabel *BuddyPanel = nullptr, *ConditionsPanel = nullptr, *GearPanel = nullptr,
           *TankPanel = nullptr, *TypePanel = nullptr, *Panel12 = nullptr;
    QLabel *BuddyViewGrid = nullptr, *LabelWeather = nullptr, *LabelSurface = nullptr,
           *LabelUnderwater = nullptr, *GearViewGrid = nullptr, *LabelSuit = nullptr,
           *LabelO2Fraction = nullptr, *LabelTankVolume = nullptr, *LabelDPressure = nullptr,
           *TypeViewGrid = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr;
    // The top panel's other height (shown after the next collapse or expand).
    int TopPanelTag = 125;

    // The view switches of the main window and the layout manager.
    void ShowPanels(bool visible);
    void ShowRemarks(bool visible);
    void ShowTemperature(bool visible);
    // The dive's own pictures, or (fish) the pictures of the fish seen on the dive, or neither.
    void ShowPictures(bool pictures, bool fish);
    // The picture strip's commands.
    void ImageLoadExecute();
    void ImageDeleteExecute();
    void ImageShowExecute();
    // The layout as kept in the form storage, and put back from it.
    divelayout::TStoredLayout StoredLayout() const;
    void ApplyStoredLayout(const divelayout::TStoredLayout& layout);
    int RemarksFontSize() const;
    void SetRemarksFontSize(int size);
    // The background style's picture behind the chart, the tissue grid and the physiology bars.
    void SetBackgroundPicture(const QImage& picture);

    TDiveView& View() { return FView; }
    // The held shift button's repeat (stopped whenever the partner traces go or the panel hides).
    TShiftRepeat& ShiftRepeat() { return FShiftRepeat; }

    // Shows the dive list's current dive, or no dive when the list has none.
    void RefreshDive();
    // Every change of the current dive: level 0, whole dive.
    void ResetZoom();
    // The main window's trace choice: the second trace shows it from now on.
    void SetTraceChoice(int choice);
    // The main window's cursor colour (a BGR colour value) and form (0 line, 1 cross, 2 the diver
    // picture).
    void SetCursorColour(int bgr);
    void SetCursorForm(int form);
    // The commands of the tool bar.
    void ZoomInExecute();
    void ZoomOutExecute();
    void PanLeftExecute();
    void PanRightExecute();
    void ResetProfileExecute();
    // Puts the cursor on a sample (held to the dive) and fills the readout.
    void MoveCursorTo(int index);
    // The keys the chart takes after a click (cursor moves and dive list moves).
    void ArrowKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // The clicks that open the dive editor at a page call this.
    void RequestEdit(int page);
    // Hides the shift panel; the repeat stops with it.
    void HideShiftPanel();
    void ShiftPartnerProfile(double minutes);

signals:
    // The dive editor is wanted at a page of its own.
    void editRequested(int page);
    // RefreshDive has shown a dive (its markers come after it).
    void diveShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildWidgets();
    // The data row (DiveFormInfo.cpp), placed at the top of the profile side.
    void buildProfileInfo(QBoxLayout* profile);
    void layOutProfileInfo();
    void showProfileInfo(const TTopTexts& texts);
    // Arranges the profile, the instrument panel and the bottom panel (DiveFormAreas.cpp).
    void buildAreas(QLayout* profile, QWidget* instruments);
    // The top panel (DiveFormTop.cpp).
    void buildTopPanel();
    void arrangeTopPanel();
    void showTopTexts(const TTopTexts& texts);
    void swapTopPanelHeight();
    void layOutBottom();
    // The window shrank: the bottom panel gives up height before the profile does.
    void keepProfileRoom();
    int ProfileExtra() const;
    // The window's least size: the profile's, the instrument panel's and the top panel's needs.
    QSize leastSize() const;
    void moveInfoSplitter(int x);
    void moveBottomSplitter(int y);
    void moveTopSplitter(int y);
    void movePictureSplitter(int y);
    void moveTempSplitter(int x);
    // The instrument panel (DiveFormAreas.cpp): its parts and the splitters between them.
    QWidget* buildInfoPanel(QLayout* values);
    void layOutInfoPanel();
    void layOutDisplayPart();
    void moveUpperInfoSplitter(int y);
    void moveLowerInfoSplitter(int y);
    void takeInfoHeights();
    // The parts' least heights: where the window places them (legible) or for a drag.
    divelayout::TInfoStack infoMinimum(bool legible) const;
    // The window's least size and the instrument panel's heights after the display's or the
    // panels' needs changed.
    void takeLegibleSizes();
    // Grows the document window's frame to hold the window's least size.
    void holdLeastSizeInFrame(const QSize& least);
    // The picture strip (DiveFormPictures.cpp) and the temperature panel (DiveFormTemperature.cpp).
    void buildPictureStrip();
    void layOutPictureStrip();
    void bindPictureStrip(bool fish);
    bool pictureKeyPressed(QObject* watched, QKeyEvent* event);
    void showTemperatureAtCursor();
    // The picture tables shown anew; a closed one is opened only when reopenClosed.
    void refreshPictureTables(bool reopenClosed);
    void showLabels();
    void showRemarks(const QString& text);
    void showButtons();
    void redrawPanels();
    void removePartnerProfiles();
    void chartMouseMoved();

    TDiveView FView;
    TShiftRepeat FShiftRepeat;
    QWidget* FToolBar = nullptr;
    double FLastCursorX = 0;
    bool FRemarksShown = true;
    // The bottom panel's height as the user chose it (splitter, stored layout): a window made
    // small shows less of it for a while but does not make it the choice that is stored.
    int FBottomChoice = 0;
    QWidget* FProfilPanel = nullptr;
    bool FPicturesShown = false;
    bool FFishShown = false;
    // The instrument panel's parts: their last chosen heights (0 = not yet taken) and now.
    divelayout::TInfoStack FInfoTags;
    divelayout::TInfoStack FInfoHeights;
    int FInfoPanelHeight = 0;
};

class TAppContext;
class TDiveData;
class TShell;

// Creates the dive window, kept by the context, in the main window's document area, wired to
// the dive list (FollowDiveList) and the main window.
TDiveForm* CreateDiveForm(TAppContext& context, TShell& shell, TDiveData& data);
// The window reads the data module's dive list: its current dive, order and top texts; another
// current dive, or none left (a new or empty logbook, a filter or delete that leaves no dive),
// resets the zoom and shows it.
void FollowDiveList(TDiveForm& form, TDiveData& data);
// Parts of CreateDiveForm: the picture strip on the logbook's picture tables and the viewer; the
// layout (and the window's place in the document area) read from the form storage now and
// written back when the program closes.
void ConnectPictureStrip(TDiveForm& form, TDiveData& data);
void KeepDiveLayout(TDiveForm& form);
