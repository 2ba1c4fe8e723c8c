#pragma once
// The text colours of the editor's check lists, made from the system colours so that they stand
// out on the list's background and on the highlight: the opposite hue at full saturation and mid
// lightness (a blue for a grey background).

#include "logbook/ColorConv.h"

struct TCheckListColours {
    TRGBTriple TextNormal;
    TRGBTriple TextSelected;
};

TCheckListColours CheckListColours(TRGBTriple background, TRGBTriple highlight);
