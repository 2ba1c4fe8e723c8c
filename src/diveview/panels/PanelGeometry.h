#pragma once
// Arithmetic shared by the panels' layouts: rounding half to even, rectangles given by their edges
// (right and bottom excluded), and font sizes that pass through whole points.

#include <QRect>

namespace panels {

int RoundEven(double x);

// The rectangle from (left, top) up to, not including, (right, bottom).
inline QRect Edges(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}
inline int RightOf(const QRect& r) {
    return r.left() + r.width();
}
inline int BottomOf(const QRect& r) {
    return r.top() + r.height();
}

// Fonts are measured at screen resolution.
constexpr int kFontPixelsPerInch = 96;
int PointSizeOf(int pixelHeight);
int PixelHeightOf(int pointSize);
// Captions below 8 points switch to this face.
inline constexpr const char* kSmallFontsFace = "Small Fonts";

// Level of a bar's value inside [top, bottom]: the row where the filled part begins. Held inside
// the bar whatever the value, so a negative value never reaches below the bar.
int BarLevel(int top, int bottom, int value);

} // namespace panels
