/*
 * Builds and repaints the 4 x 256 background pictures. The starting pictures come from gradient, a
 * rounded linear blend per row, or from a plain fill. Styles 1 and 2 are repainted by
 * drawGradient, which lightens a colour row by row away from the bottom or top edge. Style 3 is
 * repainted by flood-filling the region around the top-left pixel. Every function works on a
 * QImage the caller owns.
 */
#include "diveview/panels/BackgroundStyles.h"

#include "platform/draw/Colors.h"

#include <QColor>
#include <algorithm>
#include <vector>

namespace {

QImage gradient(const QColor& top, const QColor& bottom) {
    QImage picture(kBackgroundWidth, kBackgroundHeight, QImage::Format_RGB888);
    const int last = kBackgroundHeight - 1;
    auto mix = [last](int a, int b, int row) {
        // Row 0 gives top and row 255 gives bottom exactly; red blended from 255 to 10 is 132 at
        // row 128.
        return (a * (last - row) + b * row + last / 2) / last;
    };
    for (int row = 0; row < kBackgroundHeight; ++row) {
        const QColor c(mix(top.red(), bottom.red(), row), mix(top.green(), bottom.green(), row),
                       mix(top.blue(), bottom.blue(), row));
        for (int x = 0; x < kBackgroundWidth; ++x)
            picture.setPixelColor(x, row, c);
    }
    return picture;
}

// Rows in the given order, the first in the pure colour; every d-th row further lightens.
void drawGradient(QImage& picture, std::int32_t color, bool fromBottom) {
    if (color <= 0 || picture.isNull())
        return;
    const QColor pure = platform::draw::ColorFromInt(color);
    int rgb[3] = {pure.red(), pure.green(), pure.blue()};
    const int h = picture.height();
    const int m = std::min({rgb[0], rgb[1], rgb[2]});
    int n = 255 - m;
    // n is how many one-step lightenings bring the darkest component to 255, capped by the height;
    // white uses the height. The null check keeps h, and so n, at least 1, so h / n never divides
    // by zero.
    if (h < n || m == 255)
        n = h;
    const int d = h / n;
    int counter = 0;
    for (int i = 0; i < h; ++i) {
        // Components rise once every d + 1 rows. For (200, 220, 240) over 256 rows, n is 55 and d
        // is 4, so every fifth row lightens by one.
        if (counter == d) {
            for (int& component : rgb)
                if (component < 255)
                    ++component;
            counter = 0;
        } else {
            ++counter;
        }
        const int row = fromBottom ? h - 1 - i : i;
        const QColor c(rgb[0], rgb[1], rgb[2]);
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, row, c);
    }
}

} // namespace

QImage BackgroundStyle1Picture() {
    return gradient(Qt::white, QColor(10, 108, 163));
}

QImage BackgroundStyle2Picture() {
    return gradient(QColor(127, 196, 36), Qt::white);
}

QImage BackgroundStyle3Picture() {
    QImage picture(kBackgroundWidth, kBackgroundHeight, QImage::Format_RGB888);
    picture.fill(QColor(233, 254, 192));
    return picture;
}

void DrawBackgroundStyle1(QImage& picture, std::int32_t color) {
    drawGradient(picture, color, true);
}

void DrawBackgroundStyle2(QImage& picture, std::int32_t color) {
    drawGradient(picture, color, false);
}

bool DrawBackgroundStyle3(QImage& picture, std::int32_t color) {
    if (color < 1)
        return false;
    FloodFill(picture, QPoint(0, 0), platform::draw::ColorFromInt(color));
    return true;
}

void FloodFill(QImage& picture, QPoint start, const QColor& fill) {
    if (!picture.rect().contains(start))
        return;
    // In a format that stores fewer bits the fill colour could read back as the old one.
    if (picture.depth() < 24)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb target = picture.pixel(start);
    const QRgb wanted = fill.rgb();
    // Without this return, each filled pixel would still match the target and be pushed again
    // without end.
    if (target == wanted)
        return;
    picture.setPixel(start, wanted);
    // Each pixel is pushed once at most: it takes the fill colour as it is pushed.
    std::vector<QPoint> pending{start};
    while (!pending.empty()) {
        const QPoint p = pending.back();
        pending.pop_back();
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint q = p + step;
            if (picture.rect().contains(q) && picture.pixel(q) == target) {
                picture.setPixel(q, wanted);
                pending.push_back(q);
            }
        }
    }
}
