/*
 * Renders a picture painted by a callback in its own width-by-height coordinates into an image of
 * any requested size, reusing the last rendering when the same size is asked for again.
 */
#include "diveview/display/LCDPicture.h"

#include <QPainter>

TLCDPicture::TLCDPicture(int width, int height, Painter paint)
    : FWidth(width), FHeight(height), FPaint(std::move(paint)) {}

QImage TLCDPicture::Rendered(const QSize& size) const {
    if (Empty() || size.isEmpty())
        return {};
    if (FCache->size() == size)
        return *FCache;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Scaling maps design coordinates onto the image, so the painter draws at the picture's own
    // size.
    painter.scale(double(size.width()) / FWidth, double(size.height()) / FHeight);
    FPaint(painter);
    painter.end();
    *FCache = image;
    return image;
}
