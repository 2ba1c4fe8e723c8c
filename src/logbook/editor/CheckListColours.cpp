/*
 * Makes the check lists' two text colours by turning each system colour to its opposite hue at
 * full saturation and mid lightness.
 */
#include "logbook/editor/CheckListColours.h"

namespace {

TRGBTriple Opposite(TRGBTriple colour, bool greyToBlue) {
    THLSTriple hls = RGBToHLS(colour);
    // Hue 0 with saturation 0 gets the fixed hue only for the background. Otherwise the hue moves
    // half its 256 steps, e.g. 40 to 168, 200 to 72.
    if (greyToBlue && hls.Hue == 0 && hls.Saturation == 0)
        hls.Hue = 171;
    else
        hls.Hue = std::uint8_t((hls.Hue + 128) % 256);
    hls.Lightness = 128;
    hls.Saturation = 255;
    return HLSToRGB(hls);
}

} // namespace

TCheckListColours CheckListColours(TRGBTriple background, TRGBTriple highlight) {
    return {Opposite(background, true), Opposite(highlight, false)};
}
