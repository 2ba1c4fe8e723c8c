/*
 * Builds the marker editor panel as a child of the chart widget, plus a yellow drag outline and
 * the chart menu's "Marker" submenu. It then turns chart and panel events, caught in eventFilter,
 * into TDiveMarkers calls. AddMarker and EditMarker open the panel through showEditorAt, and ok
 * and cancel both end in closed. A drag starts either from a marker label pressed on the chart (a
 * label move) or from the panel's title bar (beginEditorDrag). Both kinds run through dragTo and
 * endDrag and share FDragging, FGrab, FDrop and FTextCentre. The title bar's colours follow the
 * activation of the dive window.
 */
#include "diveview/ui/MarkerForm.h"

#include "diveview/ui/DiveForm.h"
#include "platform/draw/PainterCanvas.h"

#include <QBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace {
constexpr int kPanelWidth = 173, kPanelHeight = 66;
// Put into the editor by AddMarker only when the line is empty, so text left from an earlier edit
// is kept.
const QString kDefaultText = QStringLiteral("I saw a Red Fish!");
// The title bar's caption colours (background, text) of an active and an inactive window.
const QColor kActiveCaption(10, 36, 106), kActiveCaptionText(255, 255, 255);
const QColor kInactiveCaption(128, 128, 128), kInactiveCaptionText(212, 208, 200);
} // namespace

TMarkerForm::TMarkerForm(TDiveForm& diveForm, std::function<platform::db::Connection*()> db)
    : QFrame(diveForm.FMGraph), FDiveForm(diveForm),
      FMarkers(diveForm.FMGraph->MultGraph, std::move(db)) {
    setObjectName(QStringLiteral("MaEdPanel"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setFixedSize(kPanelWidth, kPanelHeight);
    // The title bar; its event filter lets a left press on it start a drag of the whole panel.
    auto* top = MaEdTopPanel = new QFrame(this);
    top->setObjectName(QStringLiteral("MaEdTopPanel"));
    top->setAutoFillBackground(true);
    top->installEventFilter(this);
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(2, 0, 0, 0);
    FTitle = new QLabel(QStringLiteral(" Marker"), top);
    QFont bold = FTitle->font();
    bold.setBold(true);
    FTitle->setFont(bold);
    auto* close = new QToolButton(top);
    close->setObjectName(QStringLiteral("SpeedButton3"));
    close->setText(QStringLiteral("×"));
    close->setFixedSize(16, 16);
    topRow->addWidget(FTitle, 1);
    topRow->addWidget(close);
    RichEdit1 = new QLineEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setMaxLength(50);
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(1);
    column->addWidget(top);
    column->addWidget(RichEdit1);
    column->addLayout(buttons);
    // Stays hidden until AddMarker or EditMarker places it next to a marker.
    hide();
    connect(OkButton, &QPushButton::clicked, this, &TMarkerForm::ok);
    connect(CancelButton, &QPushButton::clicked, this, &TMarkerForm::cancel);
    connect(close, &QToolButton::clicked, this, &TMarkerForm::cancel);
    // Return in the text line accepts, just as OK does.
    connect(RichEdit1, &QLineEdit::returnPressed, this, &TMarkerForm::ok);
    // Filtered so that Escape cancels the edit.
    RichEdit1->installEventFilter(this);

    // The outline shown while a label is dragged over the chart.
    FOutline = new QFrame(diveForm.FMGraph);
    FOutline->setObjectName(QStringLiteral("MarkerDragOutline"));
    FOutline->setStyleSheet(QStringLiteral("QFrame { border: 2px solid yellow; }"));
    // The chart keeps getting the moves and the release under the outline while a drag runs.
    FOutline->setAttribute(Qt::WA_TransparentForMouseEvents);
    FOutline->resize(size());
    FOutline->hide();
    // Through this filter a chart resize pulls the panel back inside, and the chart's mouse events
    // go to chartMouse.
    diveForm.FMGraph->installEventFilter(this);
    ensurePolished();
    adjustSize();

    // The chart's right-click menu starts with the "Marker" submenu, Add only.
    MarkerMenu = new QMenu(QStringLiteral("Marker"), diveForm.PopupMenu);
    MarkerMenu->menuAction()->setObjectName(QStringLiteral("Marker1"));
    const QList<QAction*> popup = diveForm.PopupMenu->actions();
    // Inserted before the first existing action, or appended when the menu is still empty.
    diveForm.PopupMenu->insertMenu(popup.isEmpty() ? nullptr : popup.first(), MarkerMenu);
    AddItem = MarkerMenu->addAction(QStringLiteral("Add"));
    EditItem = MarkerMenu->addAction(QStringLiteral("Edit"));
    DeleteItem = MarkerMenu->addAction(QStringLiteral("Delete"));
    AddItem->setObjectName(QStringLiteral("AddMarker1"));
    EditItem->setObjectName(QStringLiteral("EditMarker1"));
    DeleteItem->setObjectName(QStringLiteral("DeleteMarker1"));
    // Applies FMenu's starting value, so the submenu and its items are visible or hidden to match
    // it from the outset.
    showMenu(FMenu);

    // An MDI child is active while its frame is; a window of its own while it is the active one.
    FSubWindow = qobject_cast<QMdiSubWindow*>(diveForm.parentWidget());
    // Inside an MDI area, activation comes from the frame's window-state changes.
    if (FSubWindow)
        connect(FSubWindow, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates, Qt::WindowStates now) {
                    showActivation(now.testFlag(Qt::WindowActive));
                });
    else
        diveForm.installEventFilter(this);
    // Sets the starting colours, because neither source reports the state the window is already
    // in.
    showActivation(diveWindowActive());
}

bool TMarkerForm::diveWindowActive() const {
    return FSubWindow ? FSubWindow->windowState().testFlag(Qt::WindowActive)
                      : FDiveForm.isActiveWindow();
}

// The label gets the palette as well, so its text colour follows the caption.
void TMarkerForm::showActivation(bool active) {
    FCaptionActive = active;
    QPalette p = MaEdTopPanel->palette();
    p.setColor(QPalette::Window, active ? kActiveCaption : kInactiveCaption);
    p.setColor(QPalette::WindowText, active ? kActiveCaptionText : kInactiveCaptionText);
    MaEdTopPanel->setPalette(p);
    FTitle->setPalette(p);
}

// Kept so that chartMouse can pass the last items to MarkerMenuAfterMove on every hover.
void TMarkerForm::showMenu(const TMarkerMenuItems& items) {
    FMenu = items;
    MarkerMenu->menuAction()->setVisible(items.Submenu);
    AddItem->setVisible(items.Add);
    EditItem->setVisible(items.Edit);
    DeleteItem->setVisible(items.Delete);
}

void TMarkerForm::redraw() {
    FDiveForm.FMGraph->Redraw();
}

void TMarkerForm::LoadMarkers(int diveIdx, int lengthUnit, bool show) {
    // Closes the editor and ends any drag or mouse grab before the markers under it are replaced.
    HideEditor();
    FMarkers.Reset();
    FMarkers.DiveIdx = diveIdx;
    FMarkers.LengthUnit = lengthUnit;
    TMultGraph& g = FDiveForm.FMGraph->MultGraph;
    g.ClearMarkers();
    // A negative dive index, or show being false, leaves the chart with no markers.
    if (show && diveIdx >= 0) {
        // The anchors are checked against the chart as laid out on screen.
        QImage scratch(1, 1, QImage::Format_RGB32);
        QPainter painter(&scratch);
        platform::draw::PainterCanvas canvas(painter);
        g.Layout(FDiveForm.FMGraph->rect(), canvas);
        FMarkers.Load(canvas);
    }
    redraw();
}

void TMarkerForm::AddMarker() {
    TFormMultGraph& host = *FDiveForm.FMGraph;
    // Does nothing while a marker is being edited or moved, or when the x axis has no positive
    // extent.
    if (!FMarkers.Idle() || host.MultGraph.XAxis()->Max() <= 0)
        return;
    // The text line's vertical middle inside the panel: an edit at y 20 with height 22 gives 31.
    // The new label's anchor is placed level with it.
    FTextCentre = RichEdit1->y() + RichEdit1->height() / 2;
    const double x = host.GraphCursor.xPosition(), y = host.GraphCursor.yPosition();
    const QPointF anchor = NewLabelAnchor(host.MultGraph, x, y, width(), FTextCentre);
    // A negative result means Add created no marker, so the editor stays closed.
    if (FMarkers.Add(x, y, anchor) < 0)
        return;
    redraw();
    if (RichEdit1->text().isEmpty())
        RichEdit1->setText(kDefaultText);
    showEditorAt(*FMarkers.CurrentMarker());
}

int TMarkerForm::MarkerUnderMouse() const {
    return FMarkers.IndexOf(FDiveForm.FMGraph->MultGraph.HitMarker);
}

void TMarkerForm::EditMarker(bool moving) {
    // When BeginEdit refuses, nothing changes. With moving set, the text is still loaded because
    // dragTo hands it to DragTo.
    if (!FMarkers.BeginEdit(MarkerUnderMouse(), moving))
        return;
    RichEdit1->setText(FMarkers.CurrentMarker()->InfoStr);
    if (!moving)
        showEditorAt(*FMarkers.CurrentMarker());
}

void TMarkerForm::DeleteMarker() {
    // Deleting is ignored while an edit or move is in progress.
    if (!FMarkers.Idle())
        return;
    FMarkers.Delete(MarkerUnderMouse());
    redraw();
}

void TMarkerForm::showEditorAt(const TMarker& marker) {
    const TMultGraph& g = FDiveForm.FMGraph->MultGraph;
    FTextCentre = RichEdit1->y() + RichEdit1->height() / 2;
    // The panel's left edge sits at the connect point's x, and its text line is centred on the
    // connect y of trace 0's scale. For example, pixel y 200 with FTextCentre 31 gives a panel top
    // of 169.
    move(g.XToPixel(marker.xConnect), g.YToPixel(*g.Trace(0), marker.yConnect) - FTextCentre);
    keepOnChart();
    show();
    raise();
    RichEdit1->selectAll();
    RichEdit1->setFocus();
    // Zoom-in stays off while the editor is open; closed restores it from the view's button state.
    FDiveForm.ToolButtonZoomIn->setEnabled(false);
}

void TMarkerForm::keepOnChart() {
    const QSize chart = parentWidget()->size();
    // max(0, …) keeps the clamp range valid when the chart is smaller than the panel. A
    // 150-pixel-wide chart with the 173-pixel panel gives max(0, -23) = 0, so x is pinned at 0.
    move(std::clamp(x(), 0, std::max(0, chart.width() - width())),
         std::clamp(y(), 0, std::max(0, chart.height() - height())));
}

// The shared tail of ok and cancel, run after TDiveMarkers has accepted or cancelled.
void TMarkerForm::closed() {
    hide();
    FDiveForm.ToolButtonZoomIn->setEnabled(FDiveForm.View().Buttons().ZoomIn);
    redraw();
}

void TMarkerForm::ok() {
    FMarkers.Accept(RichEdit1->text());
    closed();
}

void TMarkerForm::cancel() {
    FMarkers.Cancel();
    closed();
}

void TMarkerForm::HideEditor() {
    hide();
    FOutline->hide();
    // Releases only a grab the chart holds, as beginEditorDrag makes; a label drag holds none.
    if (FDragging && QWidget::mouseGrabber() == FDiveForm.FMGraph)
        FDiveForm.FMGraph->releaseMouse();
    FDragging = false;
}

// Returning true consumes the chart's event; false lets the chart handle it as usual.
bool TMarkerForm::chartMouse(QEvent* event) {
    TFormMultGraph& host = *FDiveForm.FMGraph;
    TMultGraph& g = host.MultGraph;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (FMarkers.Idle() && g.MarkerAt(at.x(), at.y())) {
            EditMarker(false);
            return true;
        }
        return false;
    case QEvent::MouseButtonPress:
        // An open editor blocks label drags, because the press must land on a label while the
        // panel is hidden.
        if (mouse->button() == Qt::LeftButton && FMarkers.Idle() && isHidden() &&
            g.MarkerAt(at.x(), at.y())) {
            EditMarker(true);
            const TMarker& m = *FMarkers.CurrentMarker();
            FTextCentre = RichEdit1->y() + RichEdit1->height() / 2;
            // The panel position showEditorAt would use. FGrab is the press point's offset from
            // it, so the label follows the point that was grabbed.
            const QPoint panel(g.XToPixel(m.xConnect),
                               g.YToPixel(*g.Trace(0), m.yConnect) - FTextCentre);
            FGrab = at - panel;
            FDrop = at;
            FDragging = true;
            // No explicit grab: the chart received the press, so it also receives the following
            // moves and the release.
            host.setCursor(Qt::ClosedHandCursor);
            return true;
        }
        return false;
    case QEvent::MouseMove: {
        if (!FDragging) {
            // While hovering, the cursor and the submenu follow whether an idle marker is under
            // the mouse, given the current zoom level.
            const bool over = FMarkers.Idle() && g.MarkerAt(at.x(), at.y());
            host.setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
            showMenu(MarkerMenuAfterMove(FMenu, over, FDiveForm.View().Zoom().ZoomLevel));
            return false;
        }
        dragTo(at);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!FDragging)
            return false;
        endDrag();
        return true;
    default:
        return false;
    }
}

bool TMarkerForm::fitsAt(const QPoint& topLeft) const {
    const TMultGraph& g = FDiveForm.FMGraph->MultGraph;
    // The label's text line stays inside the plot...
    if (!g.InPlotRect(topLeft.x() - 1, topLeft.y() + RichEdit1->y() + 2) ||
        !g.InPlotRect(topLeft.x() + 2 + RichEdit1->width(), topLeft.y() + OkButton->y() - 1))
        return false;
    // ...and an editor that is shown again where it is dropped stays whole on the chart.
    return FMarkers.Moving() || parentWidget()->rect().contains(QRect(topLeft, size()));
}

// inPanel is in panel coordinates. The panel hides so that only the outline shows during the drag.
void TMarkerForm::beginEditorDrag(const QPoint& inPanel) {
    FTextCentre = RichEdit1->y() + RichEdit1->height() / 2;
    FGrab = inPanel;
    FDrop = pos() + inPanel; // dropped without a move, the panel stays where it was
    hide();
    FDragging = true;
    // The panel is hidden: the chart takes the mouse until the button comes up.
    FDiveForm.FMGraph->grabMouse(Qt::ClosedHandCursor);
}

void TMarkerForm::dragTo(const QPoint& at) {
    const QPoint topLeft = at - FGrab;
    // A position that does not fit is skipped, so the outline and FDrop stay at the last position
    // that fitted.
    if (!fitsAt(topLeft))
        return;
    TMultGraph& g = FDiveForm.FMGraph->MultGraph;
    FDrop = at;
    // Converts the new top-left's x and the text line's centre y into chart values on trace 0's
    // scale, along with the current text.
    FMarkers.DragTo({g.PixelToX(topLeft.x()), g.PixelToY(topLeft.y() + FTextCentre, *g.Trace(0))},
                    RichEdit1->text());
    redraw();
    FOutline->move(topLeft);
    FOutline->show();
    FOutline->raise();
}

void TMarkerForm::endDrag() {
    TFormMultGraph& host = *FDiveForm.FMGraph;
    FDragging = false;
    FOutline->hide();
    if (QWidget::mouseGrabber() == &host)
        host.releaseMouse();
    host.unsetCursor();
    // Read before Drop, which ends the edit state that Moving reports.
    const bool editor = !FMarkers.Moving();
    FMarkers.Drop();
    if (editor) {
        // Back to the last accepted top-left, or to the starting position when no move fitted.
        move(FDrop - FGrab);
        show();
        raise();
        RichEdit1->setFocus();
    }
    redraw();
}

bool TMarkerForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MaEdTopPanel && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A press while a drag already runs is left to the title bar.
        if (mouse->button() != Qt::LeftButton || FDragging)
            return false;
        beginEditorDrag(MaEdTopPanel->mapTo(this, mouse->position().toPoint()));
        return true;
    }
    // Not consumed: the base filter still sees the activation change.
    if (watched == &FDiveForm && event->type() == QEvent::ActivationChange)
        showActivation(diveWindowActive());
    if (watched == RichEdit1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cancel();
        return true;
    }
    if (watched == FDiveForm.FMGraph) {
        switch (event->type()) {
        case QEvent::Resize:
            // Falls through to the base filter after the panel is pulled back inside.
            keepOnChart();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::MouseButtonDblClick:
            return chartMouse(event);
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}
