#pragma once
// Colour conversion between red, green, blue bytes and hue, lightness, saturation bytes. Pure
// functions; both programs build this unit in.
//
// The two directions do not share scales: RGBToHLS gives hue on a circle of 240 steps and
// lightness and saturation from 0 to 240, but the lightness of a grey on the 0 to 255 scale;
// HLSToRGB reads all three bytes as fractions of 255. Callers rely on exactly these scales.

#include <cstdint>

struct TRGBTriple {
    std::uint8_t Red = 0, Green = 0, Blue = 0;
    friend bool operator==(const TRGBTriple&, const TRGBTriple&) = default;
};

struct THLSTriple {
    std::uint8_t Hue = 0, Lightness = 0, Saturation = 0;
    friend bool operator==(const THLSTriple&, const THLSTriple&) = default;
};

THLSTriple RGBToHLS(TRGBTriple colour);
TRGBTriple HLSToRGB(THLSTriple colour);
