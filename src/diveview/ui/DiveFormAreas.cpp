// The dive window's areas around the profile: the top panel's splitter, the temperature panel on
// the left, the instrument panel on the right with the splitters between its parts, and the
// bottom panel with the remarks and the picture strip. Every splitter asks the layout rules
// before it moves, since a move may be refused.

#include "core/base/Registry.h"
#include "core/base/settings/SettingsSections.h"
#include "diveview/layout/DiveLayout.h"
#include "diveview/ui/DiveForm.h"
#include "diveview/ui/SplitBar.h"
#include "diveview/ui/TemperaturePanel.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QToolButton>
#include <limits>

namespace {

constexpr int kInfoPanelWidth = 230;
constexpr int kDisplayMinHeight = 60; // the emulated display itself, above its lines
constexpr int kTempPanelWidth = 49;
constexpr int kTempMinWidth = 30;
// The instrument panel's design heights, shared out until the user drags a splitter.
constexpr divelayout::TInfoStack kInfoDesign{260, 110, 110};

} // namespace

QWidget* TDiveForm::buildInfoPanel(QLayout* values) {
    auto* panel = new QWidget(this);
    panel->setFixedWidth(kInfoPanelWidth);
    DisplayPart = new QWidget(panel);
    DisplayPart->setObjectName(QStringLiteral("DisplayPart"));
    Display->setParent(DisplayPart);
    PanelBuzzer->setParent(DisplayPart);
    auto* lines = new QWidget(DisplayPart);
    lines->setObjectName(QStringLiteral("DisplayLines"));
    lines->setLayout(values);
    DisplayPart->installEventFilter(this);
    Splitter2 = new TSplitBar(
        Qt::Horizontal, [this](int y) { moveUpperInfoSplitter(y); }, panel);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter3 = new TSplitBar(
        Qt::Horizontal, [this](int y) { moveLowerInfoSplitter(y); }, panel);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));
    Tissue->setParent(panel);
    PhData->setParent(panel);
    FInfoTags = kInfoDesign;
    panel->installEventFilter(this);
    return panel;
}

void TDiveForm::buildAreas(QLayout* profile, QWidget* instruments) {
    InfoPanel = instruments;
    InfoPanel->setObjectName(QStringLiteral("InfoPanel"));
    InfoSplitter = new TSplitBar(
        Qt::Vertical, [this](int x) { moveInfoSplitter(x); }, this);
    InfoSplitter->setObjectName(QStringLiteral("InfoSplitter"));
    TopSplitter = new TSplitBar(
        Qt::Horizontal, [this](int y) { moveTopSplitter(y); }, this);
    TopSplitter->setObjectName(QStringLiteral("TopSplitter"));

    TempPanel = new TTemperaturePanel(this);
    TempPanel->setObjectName(QStringLiteral("TempPanel"));
    TempPanel->setFixedWidth(kTempPanelWidth);
    TempSplitter = new TSplitBar(
        Qt::Vertical, [this](int x) { moveTempSplitter(x); }, this);
    TempSplitter->setObjectName(QStringLiteral("TempSplitter"));
    TempPanel->hide();
    TempSplitter->hide();

    auto* profilPanel = new QWidget(this);
    profilPanel->setObjectName(QStringLiteral("ProfilPanel"));
    profilPanel->setLayout(profile);
    // The chart's own least size below the data row and the tool bar: the panel's least size is
    // what its layout needs, never less than the profile's room.
    profilPanel->setMinimumSize(QSize(divelayout::kProfileMinWidth, divelayout::kProfileMinHeight)
                                    .expandedTo(profile->minimumSize()));
    FProfilPanel = profilPanel;

    BottomSplit = new TSplitBar(
        Qt::Horizontal, [this](int y) { moveBottomSplitter(y); }, this);
    BottomSplit->setObjectName(QStringLiteral("BottomSplit"));
    BottomPanel = new QWidget(this);
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    BottomPanel->setFixedHeight(divelayout::kProfileRoom);
    FBottomChoice = divelayout::kProfileRoom;
    RemarksPanel = new QWidget(BottomPanel);
    RemarksPanel->setObjectName(QStringLiteral("RemarksPanel"));
    DBRichEdit1 = new QPlainTextEdit(RemarksPanel);
    DBRichEdit1->setObjectName(QStringLiteral("DBRichEdit1"));
    DBRichEdit1->setReadOnly(true);
    DBRichEdit1->setMinimumHeight(divelayout::kRemarksMinHeight);
    auto* remarks = new QVBoxLayout(RemarksPanel);
    remarks->setContentsMargins(0, 0, 0, 0);
    remarks->addWidget(DBRichEdit1);
    PicturePanel = new QWidget(BottomPanel);
    PicturePanel->setObjectName(QStringLiteral("PicturePanel"));
    PicturePanel->installEventFilter(this);
    PictureSplit = new TSplitBar(
        Qt::Horizontal, [this](int y) { movePictureSplitter(y); }, BottomPanel);
    PictureSplit->setObjectName(QStringLiteral("PictureSplit"));
    PicturePanel->hide();
    PictureSplit->hide();
    // Pictures above, remarks at the bottom.
    auto* bottom = new QVBoxLayout(BottomPanel);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    bottom->addWidget(PicturePanel);
    bottom->addWidget(PictureSplit);
    bottom->addWidget(RemarksPanel);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(TempPanel);
    middle->addWidget(TempSplitter);
    middle->addWidget(profilPanel, 1);
    middle->addWidget(InfoSplitter);
    middle->addWidget(InfoPanel);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(TopPanel);
    main->addWidget(TopSplitter);
    main->addLayout(middle, 1);
    main->addWidget(BottomSplit);
    main->addWidget(BottomPanel);
    takeLegibleSizes();
}

// --- the instrument panel

divelayout::TInfoStack TDiveForm::infoMinimum(bool legible) const {
    const auto* lines = DisplayPart->findChild<QWidget*>(QStringLiteral("DisplayLines"));
    const int buzzer = PanelBuzzer->isHidden() ? 0 : PanelBuzzer->sizeHint().height();
    const int around = buzzer + lines->sizeHint().height();
    // A splitter the user drags is held to the splitter's own limits; a height the window gives
    // the panel keeps what the display and the panels need to be read.
    if (!legible)
        return {kDisplayMinHeight + around, divelayout::kInfoMinHeight, divelayout::kInfoMinHeight};
    return {Display->Display.LegibleHeight(InfoPanel->minimumWidth()) + around,
            std::max(divelayout::kInfoMinHeight, Tissue->minimumSizeHint().height()),
            std::max(divelayout::kInfoMinHeight, PhData->minimumSizeHint().height())};
}

void TDiveForm::takeLegibleSizes() {
    // What the display and the panels draw sets their least heights (the display's changes with
    // its type and width): the window's least size follows, and the instrument panel shares its
    // height out again. A shown window of its own (the dump tool's, offscreen) keeps the least
    // size it was shown with: its platform takes no new size hints.
    const QSize least = leastSize();
    holdLeastSizeInFrame(least);
    if (least != minimumSize() && !(isWindow() && testAttribute(Qt::WA_WState_Created)))
        setMinimumSize(least);
    FInfoPanelHeight = 0;
    layOutInfoPanel();
}

void TDiveForm::holdLeastSizeInFrame(const QSize& least) {
    // The document window's frame does not grow with what its contents need: grown first, it
    // holds the window whole, as the window's first placing does.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!frame || frame->isMaximized() || frame->isMinimized())
        return;
    const QSize room = frame->contentsRect().size();
    const QSize need = room.expandedTo(least);
    if (need == room)
        return;
    QRect placed(frame->pos(), frame->size() - room + need);
    if (const QMdiArea* area = frame->mdiArea())
        placed =
            divelayout::GrownWithin(frame->geometry(), placed.size(), area->viewport()->rect());
    frame->setGeometry(placed);
}

void TDiveForm::layOutDisplayPart() {
    if (!DisplayPart)
        return;
    auto* lines = DisplayPart->findChild<QWidget*>(QStringLiteral("DisplayLines"));
    const int buzzer = PanelBuzzer->isHidden() ? 0 : PanelBuzzer->sizeHint().height();
    const int lineHeight = lines->sizeHint().height();
    const divelayout::TDisplayPart p =
        divelayout::PlaceDisplayPart(DisplayPart->height(), buzzer, lineHeight);
    const int w = DisplayPart->width();
    Display->setGeometry(0, 0, w, p.DisplayHeight);
    PanelBuzzer->setGeometry(0, p.BuzzerTop, w, buzzer);
    lines->setGeometry(0, p.LinesTop, w, lineHeight);
}

void TDiveForm::layOutInfoPanel() {
    const int h = InfoPanel->height();
    const int w = InfoPanel->width();
    if (h != FInfoPanelHeight) {
        FInfoHeights = divelayout::FitInfoStack(h, FInfoTags, infoMinimum(true));
        FInfoPanelHeight = h;
    }
    const divelayout::TInfoStack& s = FInfoHeights;
    const int room = divelayout::kInfoSplitterRoom;
    DisplayPart->setGeometry(0, 0, w, s.Display);
    Splitter2->setGeometry(0, s.Display, w, room);
    Tissue->setGeometry(0, s.Display + room, w, s.Tissue);
    Splitter3->setGeometry(0, s.Display + room + s.Tissue, w, room);
    PhData->setGeometry(0, s.Display + 2 * room + s.Tissue, w, s.PhData);
}

void TDiveForm::takeInfoHeights() {
    // A drag keeps what the user chose: the heights as they are become the stored ones.
    FInfoTags = FInfoHeights;
}

void TDiveForm::moveUpperInfoSplitter(int y) {
    const int top = InfoPanel->mapTo(this, QPoint(0, 0)).y();
    const std::optional<divelayout::TInfoStack> next =
        divelayout::DragUpperInfoSplitter(FInfoHeights, y - top, infoMinimum(false));
    if (!next)
        return;
    FInfoHeights = *next;
    takeInfoHeights();
    layOutInfoPanel();
}

void TDiveForm::moveLowerInfoSplitter(int y) {
    const int top = InfoPanel->mapTo(this, QPoint(0, 0)).y();
    const int phData = InfoPanel->height() - (y - top) - divelayout::kInfoSplitterRoom;
    const std::optional<divelayout::TInfoStack> next =
        divelayout::DragLowerInfoSplitter(FInfoHeights, phData, infoMinimum(false));
    if (!next)
        return;
    FInfoHeights = *next;
    takeInfoHeights();
    layOutInfoPanel();
}

void TDiveForm::moveInfoSplitter(int x) {
    const int newWidth = width() - x - InfoSplitter->width();
    if (newWidth < InfoPanel->minimumSizeHint().width() ||
        divelayout::InfoSplitterRefused(newWidth, width()) ||
        width() - newWidth - InfoSplitter->width() < FProfilPanel->minimumWidth())
        return;
    InfoPanel->setFixedWidth(newWidth);
    takeLegibleSizes();
}

// --- top, temperature and bottom splitters

void TDiveForm::moveTopSplitter(int y) {
    const int newHeight = y - TopPanel->y();
    const int bottom = BottomPanel->isHidden() ? 0 : BottomPanel->height();
    if (newHeight < divelayout::kTopMinHeight ||
        divelayout::TopSplitterRefused(newHeight, height(), bottom))
        return;
    TopPanel->setFixedHeight(newHeight);
    const divelayout::TTopButtons b = divelayout::TopButtonsAfterDrag(
        newHeight, TopPanelTag, {!SpeedButton1->isHidden(), !SpeedButton2->isHidden()});
    SpeedButton1->setVisible(b.Collapse);
    SpeedButton2->setVisible(b.Expand);
    setMinimumSize(leastSize());
    arrangeTopPanel();
}

void TDiveForm::moveTempSplitter(int x) {
    const int newWidth = x - TempPanel->x();
    const int info = InfoPanel->isHidden() ? 0 : InfoPanel->width() + InfoSplitter->width();
    if (newWidth < kTempMinWidth ||
        width() - newWidth - TempSplitter->width() - info < FProfilPanel->minimumWidth())
        return;
    TempPanel->setFixedWidth(newWidth);
    setMinimumSize(leastSize());
}

void TDiveForm::moveBottomSplitter(int y) {
    const int newHeight = height() - y - BottomSplit->height();
    if (newHeight < divelayout::kBottomMinHeight ||
        divelayout::BottomSplitterRefused(newHeight, height(), TopPanel->height()))
        return;
    BottomPanel->setFixedHeight(newHeight);
    FBottomChoice = newHeight;
    layOutBottom();
}

void TDiveForm::movePictureSplitter(int y) {
    const int bottom = BottomPanel->height();
    const int pictures = y - BottomPanel->y();
    const int remarks = bottom - pictures - divelayout::kSplitterRoom;
    if (remarks < divelayout::kRemarksMinHeight ||
        divelayout::PictureSplitterRefused(remarks, bottom))
        return;
    RemarksShare = remarks;
    PicturesShare = pictures;
    layOutBottom();
}

// --- view switches

void TDiveForm::ShowPanels(bool visible) {
    InfoPanel->setVisible(visible);
    InfoSplitter->setVisible(visible);
    setMinimumSize(leastSize());
}

void TDiveForm::ShowTemperature(bool visible) {
    TempPanel->setVisible(visible);
    TempSplitter->setVisible(visible);
    takeLegibleSizes();
    showTemperatureAtCursor();
}

void TDiveForm::ShowRemarks(bool visible) {
    FRemarksShown = visible;
    layOutBottom();
}

int TDiveForm::ProfileExtra() const {
    // What the profile panel, or the instrument panel beside it, needs beyond the room the
    // window's least height counts for the profile.
    if (!FProfilPanel)
        return 0;
    int middle = FProfilPanel->minimumHeight();
    if (InfoPanel && !InfoPanel->isHidden()) {
        const divelayout::TInfoStack least = infoMinimum(true);
        middle = std::max(middle, least.Display + least.Tissue + least.PhData +
                                      2 * divelayout::kInfoSplitterRoom);
    }
    return std::max(0, middle - divelayout::kProfileMinHeight);
}

QSize TDiveForm::leastSize() const {
    // The profile panel's own least width (its data row) beyond the room the rule counts for it.
    const int extraWidth = std::max(0, FProfilPanel->minimumWidth() - divelayout::kProfileMinWidth);
    // The temperature panel, when shown, stands beside the profile's room.
    const int temperature =
        TempPanel->isHidden() ? 0 : TempPanel->minimumWidth() + TempSplitter->minimumWidth();
    return {divelayout::MinFormWidth(InfoPanel->minimumWidth()) + extraWidth + temperature,
            ProfileExtra() + divelayout::MinFormHeight(TopPanel->minimumHeight())};
}

void TDiveForm::keepProfileRoom() {
    if (!isVisible() || BottomPanel->isHidden())
        return;
    const int bottom =
        divelayout::BottomAfterShrink(height() - ProfileExtra(), TopPanel->height(), FBottomChoice);
    if (bottom == BottomPanel->height())
        return;
    BottomPanel->setFixedHeight(bottom);
    layOutBottom();
}

void TDiveForm::layOutBottom() {
    divelayout::TBottomInput in;
    in.Remarks = FRemarksShown;
    in.Pictures = FPicturesShown || FFishShown;
    in.BottomHeight = BottomPanel->height();
    // A window not shown yet has no height of its own to keep the profile's room in: the rule
    // holds from its first showing.
    in.ClientHeight = isVisible() ? height() - ProfileExtra() : std::numeric_limits<int>::max() / 2;
    in.TopHeight = TopPanel->height();
    in.RemarksShare = RemarksShare;
    in.PicturesShare = PicturesShare;
    const divelayout::TBottomPlan plan = divelayout::PlanBottom(in);
    const bool both = plan.RemarksVisible && plan.PicturesVisible;
    BottomPanel->setFixedHeight(plan.BottomHeight);
    // Both shown: pictures, their splitter, the remarks and 3 pixels below them.
    BottomPanel->layout()->setContentsMargins(0, 0, 0, both ? PictureSplit->height() : 0);
    if (both)
        PicturePanel->setFixedHeight(plan.PicturesHeight);
    else {
        PicturePanel->setMinimumHeight(divelayout::kPicturesMinHeight);
        PicturePanel->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    RemarksPanel->setVisible(plan.RemarksVisible);
    PicturePanel->setVisible(plan.PicturesVisible);
    PictureSplit->setVisible(both);
    BottomPanel->setVisible(plan.BottomVisible);
    BottomSplit->setVisible(plan.BottomVisible);
    // Laid out now, not at the next turn of the event loop: a switch's heights hold at once.
    BottomPanel->layout()->activate();
    layout()->activate();
    redrawPanels();
}

int TDiveForm::RemarksFontSize() const {
    return DBRichEdit1->font().pointSize();
}

void TDiveForm::SetRemarksFontSize(int size) {
    if (size <= 0)
        return;
    QFont font = DBRichEdit1->font();
    font.setPointSize(size);
    DBRichEdit1->setFont(font);
}

void TDiveForm::showRemarks(const QString& text) {
    DBRichEdit1->setPlainText(text);
}

void TDiveForm::SetBackgroundPicture(const QImage& picture) {
    FMGraph->MultGraph.SetTImage(picture);
    FMGraph->Redraw();
    Tissue->SetGrid(picture);
    PhData->SetBarBackground(picture);
}

// --- the stored layout

divelayout::TStoredLayout TDiveForm::StoredLayout() const {
    divelayout::TStoredLayout l;
    l.TopPanelHeight = TopPanel->height();
    l.TopPanelTag = TopPanelTag;
    l.CollapseShown = !SpeedButton1->isHidden();
    l.ExpandShown = !SpeedButton2->isHidden();
    l.DisplayTag = FInfoTags.Display;
    l.TissueTag = FInfoTags.Tissue;
    l.PhDataTag = FInfoTags.PhData;
    l.InfoPanelWidth = InfoPanel->width();
    l.BottomPanelHeight = FBottomChoice;
    l.RemarksShare = RemarksShare;
    l.PicturesShare = PicturesShare;
    l.PanelShiftLeft = PanelShift->x();
    l.PanelShiftTop = PanelShift->y();
    l.RemarksFontSize = RemarksFontSize();
    return l;
}

void TDiveForm::ApplyStoredLayout(const divelayout::TStoredLayout& l) {
    TopPanel->setFixedHeight(l.TopPanelHeight);
    TopPanelTag = l.TopPanelTag;
    SpeedButton1->setVisible(l.CollapseShown);
    SpeedButton2->setVisible(l.ExpandShown);
    // Heights not yet taken keep the design ones until a splitter is dragged.
    FInfoTags = {l.DisplayTag > 0 ? l.DisplayTag : kInfoDesign.Display,
                 l.TissueTag > 0 ? l.TissueTag : kInfoDesign.Tissue,
                 l.PhDataTag > 0 ? l.PhDataTag : kInfoDesign.PhData};
    FInfoPanelHeight = 0;
    InfoPanel->setFixedWidth(l.InfoPanelWidth);
    takeLegibleSizes();
    BottomPanel->setFixedHeight(l.BottomPanelHeight);
    FBottomChoice = l.BottomPanelHeight;
    RemarksShare = l.RemarksShare;
    PicturesShare = l.PicturesShare;
    PanelShift->move(l.PanelShiftLeft, l.PanelShiftTop);
    SetRemarksFontSize(l.RemarksFontSize);
    setMinimumSize(leastSize());
    layOutBottom();
    layOutInfoPanel();
    arrangeTopPanel();
    // The shift panel stays on the chart.
    const int left = std::min(PanelShift->x(), FMGraph->width() - PanelShift->width());
    const int top = std::min(PanelShift->y(), FMGraph->height() - PanelShift->height());
    PanelShift->move(std::max(left, 0), std::max(top, 0));
}

void KeepDiveLayout(TDiveForm& form) {
    auto storage = std::make_shared<platform::settings::FormStorage>(UserSettings(), DiveSection);
    form.ApplyStoredLayout(divelayout::ReadStoredLayout(*storage, form.StoredLayout()));
    QWidget* frame = form.parentWidget();
    if (frame) {
        if (const auto placed = storage->readPlacement()) {
            const QSize least = form.minimumSize();
            frame->setGeometry(placed->left, placed->top, std::max(placed->width, least.width()),
                               std::max(placed->height, least.height()));
        }
    }
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &form, [storage, &form] {
        const platform::settings::SettingsStore::Batch batch(UserSettings());
        divelayout::WriteStoredLayout(*storage, form.StoredLayout());
        if (QWidget* f = form.parentWidget()) {
            // The normal place, also while maximised or minimised, and the state.
            const QRect g = f->normalGeometry().isValid() ? f->normalGeometry() : f->geometry();
            using platform::settings::ShowCmd;
            const ShowCmd cmd = f->isMaximized()   ? ShowCmd::Maximized
                                : f->isMinimized() ? ShowCmd::Minimized
                                                   : ShowCmd::Normal;
            storage->writePlacement({g.left(), g.top(), g.width(), g.height(), cmd});
        }
    });
}
