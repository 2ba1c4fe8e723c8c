#include "diveview/ui/PhData.h"

#include "diveview/panels/PanelArtwork.h"
#include "platform/draw/PainterCanvas.h"

#include <QPaintEvent>
#include <QPainter>

TPhData::TPhData(QWidget* parent) : QWidget(parent) {
    resize(150, 100);
    setAttribute(Qt::WA_OpaquePaintEvent);
    PhysGraph.PictTachoLb = DialLabelArtwork();
    PhysGraph.PictTachoMet = DialFaceArtwork(true);
    PhysGraph.PictTachoImp = DialFaceArtwork(false);
    PhysGraph.PictBarLb = BarLabelArtwork();
    PhysGraph.PictBarBack = BarGridArtwork();
}

QSize TPhData::minimumSizeHint() const {
    return {0, PhysGraph.LegibleHeight()};
}

void TPhData::render() {
    if (FRendered.size() != size())
        FRendered = QImage(size(), QImage::Format_RGB32);
    if (!FRendered.isNull()) {
        QPainter painter(&FRendered);
        platform::draw::PainterCanvas canvas(painter);
        PhysGraph.PaintScreen(canvas, rect());
    }
    FDrawnTacho = PhysGraph.TachoVisible;
    FDrawnMetric = PhysGraph.MetricTacho;
    FDirty = false;
}

void TPhData::SetTachoVisible(bool value) {
    // The dive window sets the graph's switch before it calls this: what counts is whether the
    // rendering was drawn with the dial, which moves every other part of the panel.
    PhysGraph.TachoVisible = value;
    if (FDrawnTacho == value)
        return;
    FDirty = true;
    update();
}

void TPhData::SetMetricTacho(bool value) {
    PhysGraph.MetricTacho = value;
    if (FDrawnMetric == value)
        return;
    FDrawnMetric = value;
    if (FDirty || FRendered.size() != size())
        return update();
    QPainter painter(&FRendered);
    platform::draw::PainterCanvas canvas(painter);
    PhysGraph.DrawDial(canvas);
    update(PhysGraph.DialRect());
}

void TPhData::SetBarBackground(const QImage& picture) {
    PhysGraph.PictBarBack = picture;
    PhysGraph.Bitmap = QImage();
    FDirty = true;
    update();
}

void TPhData::RedrawBars() {
    if (FDirty || FRendered.size() != size())
        return update();
    QPainter painter(&FRendered);
    platform::draw::PainterCanvas canvas(painter);
    PhysGraph.DrawBars(canvas);
    update();
}

void TPhData::RedrawDial() {
    if (!PhysGraph.TachoVisible || !PhysGraph.Drawable())
        return;
    if (FDirty || FRendered.size() != size() || PhysGraph.Bitmap.isNull())
        return update();
    // The dial is drawn on the background bitmap, where it stays until the next full paint, and
    // its square is copied onto the screen.
    {
        QPainter painter(&PhysGraph.Bitmap);
        platform::draw::PainterCanvas canvas(painter);
        PhysGraph.DrawDial(canvas);
    }
    const QRect dial = PhysGraph.DialRect();
    QPainter painter(&FRendered);
    painter.drawImage(dial.topLeft(), PhysGraph.Bitmap, dial);
    update(dial);
}

void TPhData::paintEvent(QPaintEvent* event) {
    if (FDirty || FRendered.size() != size())
        render();
    QPainter painter(this);
    painter.drawImage(event->rect(), FRendered, event->rect());
}

void TPhData::resizeEvent(QResizeEvent*) {
    FDirty = true;
}
