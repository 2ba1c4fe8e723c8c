#pragma once
// The background pictures of the Orvisto display (982 x 700) and of the air-integration display
// Brev (815 x 451), of the Kesto Rul (982 x 700), of the round hockey-puck display (903 x 651) and
// the dot-matrix Zenthra display (130 x 81, its background colour), drawn in code: the glass, the
// bezel, the dividers and the unlit segments of the number fields, at the places the models' text
// boxes assume.

#include "diveview/display/LCDPicture.h"

TLCDPicture OrvistoPicture();
TLCDPicture BrevPicture();
TLCDPicture KestoRulPicture();
TLCDPicture HockeyPuckPicture();
TLCDPicture ZenthraPicture();
