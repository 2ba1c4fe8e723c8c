/*
 * Draws the air-integration values as LCD text into named boxes over the Brev picture. Box finds a
 * box by name in the fixed table and aborts on an unknown name.
 */
#include "diveview/display/Brev.h"

#include "diveview/display/DisplayArtwork.h"

#include <cstdlib>
#include <cstring>

const TLCDBox TBrev::Boxes[6] = {
    {"pressure", {272, 76, 260, 120, -154, 0}},    {"pressure unit", {556, 72, 120, 120, -160, 0}},
    {"reserve sign", {51, 74, 140, 140, -173, 0}}, {"RBT", {329, 230, 196, 160, -213, 0}},
    {"RBT sign", {576, 228, 140, 160, -213, 0}},   {"workload sign", {106, 230, 130, 160, -213, 0}},
};

const TLCDBox& TBrev::Box(const char* name) {
    for (const TLCDBox& b : Boxes)
        if (std::strcmp(b.Name, name) == 0)
            return b;
    std::abort(); // a name of this file's own table
}

TBrev::TBrev() {
    SetPicture(BrevPicture());
}

void TBrev::Draw(platform::draw::Canvas& canvas) {
    if (!BeginDraw(canvas))
        return;
    auto text = [&](const char* box, const QString& s) { DrawLCDText(canvas, s, Box(box)); };
    // With no pressure shown, only dashes are drawn: four when PressureUnit is 1, three otherwise.
    // The unit, the RBT and the signs are left undrawn.
    if (PressureShown == 0) {
        text("pressure", PressureUnit == 1 ? QStringLiteral("----") : QStringLiteral("---"));
        return;
    }
    text("pressure", QString::number(TankPressure));
    text("pressure unit", PressureUnit == 1 ? QStringLiteral("P") : QStringLiteral("B"));
    // A negative Rbt hides both the time and its sign.
    if (Rbt >= 0) {
        text("RBT", QString::number(Rbt) + u':');
        text("RBT sign", QStringLiteral("R"));
    }
    if (ReserveSign)
        text("reserve sign", QStringLiteral("N"));
    if (WorkloadSign)
        text("workload sign", QStringLiteral("W"));
}
