/*
 * Checks RGBToHLS and HLSToRGB against fixed byte vectors, each pairing an input triple with the
 * exact triple expected. A mismatch prints both sides as integers, so a result off by one in
 * rounding shows at once.
 */
#include "logbook/ColorConv.h"

#include <gtest/gtest.h>

namespace {

struct ToHls {
    TRGBTriple In;
    THLSTriple Out;
};

// Pure red, green and blue give hues 0, 80 and 160, so these vectors put the full circle at 240,
// with lightness on 0-255 and full saturation at 240.
TEST(ColorConv, RGBToHLSVectors) {
    const ToHls cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{255, 255, 255}, {0, 255, 0}}, // grey: lightness on the 0-255 scale
        {{128, 128, 128}, {0, 128, 0}},
        {{255, 255, 254}, {40, 239, 80}},
        {{255, 0, 0}, {0, 120, 240}},
        {{0, 255, 0}, {80, 120, 240}},
        {{0, 0, 255}, {160, 120, 240}},
        {{255, 0, 1}, {240, 120, 240}}, // negative hue rounds to 0, then 240 is added
        {{255, 0, 10}, {238, 120, 240}},
    };
    for (const auto& c : cases) {
        const THLSTriple got = RGBToHLS(c.In);
        EXPECT_EQ(got, c.Out) << int(c.In.Red) << "," << int(c.In.Green) << "," << int(c.In.Blue)
                              << " -> " << int(got.Hue) << "," << int(got.Lightness) << ","
                              << int(got.Saturation);
    }
}

struct ToRgb {
    THLSTriple In;
    TRGBTriple Out;
};

// Here hue 85 yields green, a third of 255, and lightness 64 at full saturation gives red 64 x (1
// + 1) = 128.
TEST(ColorConv, HLSToRGBVectors) {
    const ToRgb cases[] = {
        {{0, 128, 0}, {128, 128, 128}}, // no saturation: the lightness byte unchanged
        {{77, 3, 0}, {3, 3, 3}},        {{0, 128, 255}, {255, 1, 1}},
        {{85, 128, 255}, {1, 255, 1}}, // a third of the circle: green
        {{0, 64, 255}, {128, 0, 0}},   // dark side: m2 = l(1 + s)
    };
    for (const auto& c : cases) {
        const TRGBTriple got = HLSToRGB(c.In);
        EXPECT_EQ(got, c.Out) << int(c.In.Hue) << "," << int(c.In.Lightness) << ","
                              << int(c.In.Saturation) << " -> " << int(got.Red) << ","
                              << int(got.Green) << "," << int(got.Blue);
    }
}

} // namespace
