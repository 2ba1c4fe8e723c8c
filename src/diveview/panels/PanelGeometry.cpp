/*
 * Rounds half to even, converts between pixels and points at 96 pixels an inch, and places bar
 * levels.
 */
#include "diveview/panels/PanelGeometry.h"

#include <algorithm>
#include <cmath>

namespace panels {

int RoundEven(double x) {
    return int(std::nearbyint(x));
}

int PointSizeOf(int pixelHeight) {
    return RoundEven(72.0 * pixelHeight / kFontPixelsPerInch);
}

int PixelHeightOf(int pointSize) {
    return RoundEven(double(pointSize) * kFontPixelsPerInch / 72.0);
}

int BarLevel(int top, int bottom, int value) {
    // Worked example: top 10, bottom 110, value 30 gives 10 + 70 = 80.
    const int level = top + RoundEven(double(bottom - top) / 100.0 * (100 - value));
    return std::clamp(level, top, std::max(top, bottom));
}

} // namespace panels
