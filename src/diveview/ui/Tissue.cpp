#include "diveview/ui/Tissue.h"

#include "diveview/panels/PanelArtwork.h"
#include "platform/draw/Colors.h"
#include "platform/draw/PainterCanvas.h"

#include <QPaintEvent>
#include <QPainter>

TTissue::TTissue(QWidget* parent) : QWidget(parent) {
    resize(150, 100);
    setAttribute(Qt::WA_OpaquePaintEvent);
    TissGraph.TissGrid = BarGridArtwork();
    // A look at design time, until the readout sets the values.
    const int values[] = {5, 10, 15, 5, 10, 15, 5, 10};
    for (int i = 0; i < 8; ++i)
        TissGraph.Bars[i].SetValue(values[i]);
}

QSize TTissue::minimumSizeHint() const {
    return {0, TissGraph.LegibleHeight()};
}

void TTissue::render() {
    if (FRendered.size() != size())
        FRendered = QImage(size(), QImage::Format_RGB32);
    if (!FRendered.isNull()) {
        // The control shows the button face wherever the panel does not draw.
        FRendered.fill(platform::draw::ColorFromInt(platform::draw::clBtnFace));
        QPainter painter(&FRendered);
        platform::draw::PainterCanvas canvas(painter);
        TissGraph.PaintScreen(canvas, rect());
    }
    FDirty = false;
}

void TTissue::RedrawBars() {
    if (FDirty || FRendered.size() != size())
        return update();
    QPainter painter(&FRendered);
    platform::draw::PainterCanvas canvas(painter);
    TissGraph.DrawBars(canvas);
    update();
}

void TTissue::SetGrid(const QImage& picture) {
    TissGraph.TissGrid = picture;
    TissGraph.Bitmap = QImage(); // the grid is drawn into it once per size
    FDirty = true;
    update();
}

void TTissue::paintEvent(QPaintEvent* event) {
    if (FDirty || FRendered.size() != size())
        render();
    QPainter painter(this);
    painter.drawImage(event->rect(), FRendered, event->rect());
}

void TTissue::resizeEvent(QResizeEvent*) {
    FDirty = true;
}
