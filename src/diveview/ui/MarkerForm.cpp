#include "diveview/ui/MarkerForm.h"

#include "diveview/ui/DiveForm.h"
#include "platform/draw/PainterCanvas.h"

#include <QBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace {
constexpr int kPanelWidth = 173, kPanelHeight = 66;
const QString kDefaultText = QStringLiteral("I saw a Red Fish!");
} // namespace

TMarkerForm::TMarkerForm(TDiveForm& diveForm, std::function<platform::db::Connection*()> db)
    : QFrame(diveForm.FMGraph), FDiveForm(diveForm),
      FMarkers(diveForm.FMGraph->MultGraph, std::move(db)) {
    setObjectName(QStringLiteral("MaEdPanel"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setFixedSize(kPanelWidth, kPanelHeight);
    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("MaEdTopPanel"));
    top->setAutoFillBackground(true);
    QPalette p = top->palette();
    p.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    p.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
    top->setPalette(p);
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
    hide();
    connect(OkButton, &QPushButton::clicked, this, &TMarkerForm::ok);
    connect(CancelButton, &QPushButton::clicked, this, &TMarkerForm::cancel);
    connect(close, &QToolButton::clicked, this, &TMarkerForm::cancel);
    connect(RichEdit1, &QLineEdit::returnPressed, this, &TMarkerForm::ok);
    RichEdit1->installEventFilter(this);

    // The outline shown while a label is dragged over the chart.
    FOutline = new QFrame(diveForm.FMGraph);
    FOutline->setObjectName(QStringLiteral("MarkerDragOutline"));
    FOutline->setStyleSheet(QStringLiteral("QFrame { border: 2px solid yellow; }"));
    FOutline->setAttribute(Qt::WA_TransparentForMouseEvents);
    FOutline->resize(size());
    FOutline->hide();
    diveForm.FMGraph->installEventFilter(this);
    ensurePolished();
    adjustSize();
}

void TMarkerForm::redraw() {
    FDiveForm.FMGraph->Redraw();
}

void TMarkerForm::LoadMarkers(int diveIdx, int lengthUnit, bool show) {
    HideEditor();
    FMarkers.Reset();
    FMarkers.DiveIdx = diveIdx;
    FMarkers.LengthUnit = lengthUnit;
    TMultGraph& g = FDiveForm.FMGraph->MultGraph;
    g.ClearMarkers();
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
    if (!FMarkers.Idle() || host.MultGraph.XAxis()->Max() <= 0)
        return;
    FTextCentre = RichEdit1->y() + RichEdit1->height() / 2;
    const double x = host.GraphCursor.xPosition(), y = host.GraphCursor.yPosition();
    const QPointF anchor = NewLabelAnchor(host.MultGraph, x, y, width(), FTextCentre);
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
    if (!FMarkers.BeginEdit(MarkerUnderMouse(), moving))
        return;
    RichEdit1->setText(FMarkers.CurrentMarker()->InfoStr);
    if (!moving)
        showEditorAt(*FMarkers.CurrentMarker());
}

void TMarkerForm::DeleteMarker() {
    if (!FMarkers.Idle())
        return;
    FMarkers.Delete(MarkerUnderMouse());
    redraw();
}

void TMarkerForm::showEditorAt(const TMarker& marker) {
    const TMultGraph& g = FDiveForm.FMGraph->MultGraph;
    FTextCentre = RichEdit1->y() + RichEdit1->height() / 2;
    int left = g.XToPixel(marker.xConnect);
    int top = g.YToPixel(*g.Trace(0), marker.yConnect) - FTextCentre;
    left = std::clamp(left, 0, std::max(0, parentWidget()->width() - width()));
    top = std::clamp(top, 0, std::max(0, parentWidget()->height() - height()));
    move(left, top);
    show();
    raise();
    RichEdit1->selectAll();
    RichEdit1->setFocus();
    FDiveForm.ToolButtonZoomIn->setEnabled(false);
}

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
    FDragging = false;
}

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
        if (mouse->button() == Qt::LeftButton && FMarkers.Idle() && isHidden() &&
            g.MarkerAt(at.x(), at.y())) {
            EditMarker(true);
            const TMarker& m = *FMarkers.CurrentMarker();
            FTextCentre = RichEdit1->y() + RichEdit1->height() / 2;
            FGrab = at - QPoint(g.XToPixel(m.xConnect),
                                g.YToPixel(*g.Trace(0), m.yConnect) - FTextCentre);
            FDragging = true;
            host.setCursor(Qt::ClosedHandCursor);
            return true;
        }
        return false;
    case QEvent::MouseMove: {
        if (!FDragging) {
            const bool over = FMarkers.Idle() && g.MarkerAt(at.x(), at.y());
            host.setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
            return false;
        }
        const QPoint topLeft = at - FGrab;
        // The label and its editor stay inside the plot.
        if (!g.InPlotRect(topLeft.x() - 1, topLeft.y() + RichEdit1->y() + 2) ||
            !g.InPlotRect(topLeft.x() + 2 + RichEdit1->width(), topLeft.y() + OkButton->y() - 1))
            return true;
        FMarkers.DragTo(
            {g.PixelToX(topLeft.x()), g.PixelToY(topLeft.y() + FTextCentre, *g.Trace(0))},
            RichEdit1->text());
        redraw();
        FOutline->move(topLeft);
        FOutline->show();
        FOutline->raise();
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!FDragging)
            return false;
        FDragging = false;
        FOutline->hide();
        host.unsetCursor();
        FMarkers.Drop();
        redraw();
        return true;
    default:
        return false;
    }
}

bool TMarkerForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == RichEdit1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cancel();
        return true;
    }
    if (watched == FDiveForm.FMGraph) {
        switch (event->type()) {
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
