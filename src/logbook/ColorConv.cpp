/*
 * Converts colours between RGB bytes and HLS bytes using lightness bounds m1 and m2. HueValue
 * yields one RGB channel from those bounds and the hue fraction, which is shifted by a third of a
 * turn for red and blue. Every result goes through LowByte.
 */
#include "logbook/ColorConv.h"

#include <algorithm>
#include <cmath>

namespace {

// Results keep the low 8 bits of the integer, as the stored bytes always have.
std::uint8_t LowByte(double value) {
    // For example, 256.3 floors to 256 and is stored as 0: values wrap instead of stopping at 255.
    return std::uint8_t(static_cast<long long>(std::floor(value)) & 0xFF);
}

double HueValue(double m1, double m2, double t) {
    // The ±1/3 offsets move t at most one turn outside 0 to 1, so a single wrap suffices.
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (6 * t < 1)
        return m1 + (m2 - m1) * 6 * t;
    if (2 * t < 1)
        return m2;
    if (3 * t < 2)
        return m1 + (m2 - m1) * (2.0 / 3.0 - t) * 6;
    return m1;
}

} // namespace

THLSTriple RGBToHLS(TRGBTriple colour) {
    // Divisor 256, not 255: the lightness of a grey then comes back as the channel byte itself.
    const double r = colour.Red / 256.0, g = colour.Green / 256.0, b = colour.Blue / 256.0;
    const double mn = std::min(std::min(r, g), b);
    const double mx = std::max(std::max(r, g), b);
    const double l = (mx + mn) / 2;
    if (mx == mn)
        return {0, LowByte(l * 256 + 0.5), 0};
    const double d = mx - mn;
    const double s = l < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    double h;
    if (r == mx)
        h = (g - b) / d;
    else if (g == mx)
        h = 2 + (b - r) / d;
    else
        h = 4 + (r - g) / d;
    // h runs from -1 to 5 sixths of the circle, and times 40 gives 240 steps. Magenta (255, 0,
    // 255) gives h = -1, so -40, shifted a full turn to 200; pure blue gives 4·40 = 160.
    long long hue = static_cast<long long>(std::floor(h * 40 + 0.5));
    if (h < 0)
        hue += 240;
    return {std::uint8_t(hue & 0xFF), LowByte(l * 240 + 0.5), LowByte(s * 240 + 0.5)};
}

TRGBTriple HLSToRGB(THLSTriple colour) {
    const double h = colour.Hue / 255.0, l = colour.Lightness / 255.0,
                 s = colour.Saturation / 255.0;
    // Zero saturation is a grey: the lightness byte is copied to all three channels unscaled.
    if (s == 0)
        return {colour.Lightness, colour.Lightness, colour.Lightness};
    const double m2 = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double m1 = 2 * l - m2;
    return {LowByte(HueValue(m1, m2, h + 1.0 / 3.0) * 255 + 0.5),
            LowByte(HueValue(m1, m2, h) * 255 + 0.5),
            LowByte(HueValue(m1, m2, h - 1.0 / 3.0) * 255 + 0.5)};
}
