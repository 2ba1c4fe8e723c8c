/*
 * Shows a TDisplay through a cached image. A full render clears the image with the button-face
 * colour and paints the whole display. It runs at the next paint after a type change, a resize, or
 * whenever the image size differs from the widget. A request to redraw values paints only
 * DrawValues over the cached image.
 */
#include "diveview/ui/FormDisplay.h"

#include "platform/draw/Colors.h"
#include "platform/draw/PainterCanvas.h"

#include <QPainter>
#include <algorithm>

TFormDisplay::TFormDisplay(QWidget* parent) : QWidget(parent) {
    resize(Display.Width, Display.Height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&Display, &TDisplay::lcdTypeChanged, this, [this] {
        FDirty = true;
        update();
    });
    connect(&Display, &TDisplay::redrawRequested, this, &TFormDisplay::redrawValues);
}

QSize TFormDisplay::minimumSizeHint() const {
    // The height is asked at the current width, but never at less than the legible width.
    const int least = Display.LegibleWidth();
    return {least, Display.LegibleHeight(std::max(width(), least))};
}

void TFormDisplay::render() {
    FRendered = QImage(size(), QImage::Format_RGB32);
    FRendered.fill(platform::draw::ColorFromInt(platform::draw::clBtnFace));
    QPainter painter(&FRendered);
    platform::draw::PainterCanvas canvas(painter);
    Display.Paint(canvas, rect());
    FDirty = false;
}

void TFormDisplay::redrawValues() {
    // A stale or missing cache is left to paintEvent's full render, because values drawn onto it
    // now would be painted over.
    if (FDirty || FRendered.isNull()) {
        update();
        return;
    }
    {
        QPainter painter(&FRendered);
        platform::draw::PainterCanvas canvas(painter);
        Display.DrawValues(canvas);
    }
    update();
}

void TFormDisplay::paintEvent(QPaintEvent*) {
    if (FDirty || FRendered.size() != size())
        render();
    QPainter(this).drawImage(0, 0, FRendered);
}

void TFormDisplay::resizeEvent(QResizeEvent*) {
    // The display takes the widget's size, so the next render lays it out at that size.
    Display.Width = width();
    Display.Height = height();
    FDirty = true;
}
