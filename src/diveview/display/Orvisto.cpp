/*
 * Writes the Orvisto display's values as glyph strings into named text boxes over its picture.
 * Draw stops early when BeginDraw fails, then sends each string to DrawLCDText with a box that Box
 * finds by name in the Boxes table. Which fields appear depends on InfoMode, LevelShown,
 * SurfaceState, StopState and the sign flags. When SurfaceState is 2, drawing stops once the depth
 * dashes and the ascent/CNS fields are written.
 */
#include "diveview/display/Orvisto.h"

#include "diveview/display/DisplayArtwork.h"

#include <cstdlib>
#include <cstring>

// Box matches entries by Name with strcmp and returns the first hit, so each name here must be
// unique and spelled exactly as Draw spells it.
const TLCDBox TOrvisto::Boxes[16] = {
    {"CNS sign", {446, 184, 148, 130, -160, 0}},
    {"slow sign", {302, 222, 100, 260, -332, 0}},
    {"attention sign", {188, 224, 125, 260, -330, 0}},
    {"depth", {38, 151, 324, 220, -258, 0}},
    {"dive time", {638, 150, 295, 171, -220, 0}},
    {"stop time", {660, 337, 278, 130, -164, 0}},
    {"stop depth", {538, 502, 220, 142, -184, 0}},
    {"ascent time", {758, 502, 180, 141, -184, 0}},
    {"maximum depth", {34, 509, 229, 141, -176, 0}},
    {"stop icon", {279, 503, 255, 160, -207, 0}},
    {"temperature", {12, 17, 190, 90, -119, 0}},
    {"no-profile sign", {270, 16, 172, 90, -120, 0}},
    {"O2 side sign", {515, 16, 172, 90, -120, 0}},
    {"O2", {749, 16, 200, 90, -120, 1}},
    {"ascent/CNS value", {448, 325, 140, 110, -136, 0}},
    {"ascent/CNS sign", {394, 266, 240, 200, -260, 0}},
};

// Box scans the table in order on every call. A name with no entry aborts the program, so renaming
// a box here means changing every Draw call that uses it.
const TLCDBox& TOrvisto::Box(const char* name) {
    for (const TLCDBox& b : Boxes)
        if (std::strcmp(b.Name, name) == 0)
            return b;
    std::abort(); // a name of this file's own table
}

TOrvisto::TOrvisto() {
    SetPicture(OrvistoPicture());
}

QChar TOrvisto::DepthUnitGlyph() const {
    return DepthUnit == 1 ? QChar(u'f') : QChar(u'm');
}

// Stop states 2 to 6 map onto glyphs 0x90 to 0x94; for example, state 4 gives 0x92. Any other
// state gives a blank.
QChar TOrvisto::StopIcon(int stopState) {
    return stopState >= 2 && stopState <= 6 ? QChar(char16_t(0x90 + stopState - 2)) : QChar(u' ');
}

void TOrvisto::Draw(platform::draw::Canvas& canvas) {
    if (!BeginDraw(canvas))
        return;
    auto text = [&](const char* box, const QString& s) { DrawLCDText(canvas, s, Box(box)); };
    const QString unit = DepthUnitGlyph();
    if (InfoMode == 3 || InfoMode == 4) {
        const QChar u = InfoMode == 3 ? u'C' : u'F';
        QString t;
        // Out-of-range readings are clamped: 200 or more shows "199", below -99 shows "_99". Other
        // negatives put '_' (the minus glyph) before the magnitude, so -5 becomes "_5".
        if (!TemperatureShown)
            t = QStringLiteral("--");
        else if (Temperature >= 200)
            t = QStringLiteral("199");
        else if (Temperature < -99)
            t = QStringLiteral("_99");
        else if (Temperature < 0)
            t = QStringLiteral("_") + QString::number(-Temperature);
        else
            t = QString::number(Temperature);
        text("temperature", t + u);
    }
    if (LevelShown) {
        text("O2", QStringLiteral(" L") + QString::number(MbLevel));
        text("O2 side sign", QStringLiteral("v"));
    } else {
        // The O2 percent is right-aligned in three places and followed by the O2 sign, so 21
        // becomes " 21O".
        text("O2", QString::asprintf("%3dO", int(O2Percent)));
        if (SafetyFactorSign)
            text("O2 side sign", QStringLiteral("b"));
    }
    if (NoProfileSign)
        text("no-profile sign", QStringLiteral("g"));
    if (MaxDepth > 0)
        text("maximum depth", DepthFormat(MaxDepth, DepthUnit));
    text("dive time", QString::number(DiveTime) + u':');
    // Both the surface branch and the final ascent/CNS choice use this lambda, so the two branches
    // draw the same three CNS fields.
    auto cnsSign = [&] {
        text("ascent/CNS sign", QStringLiteral("%"));
        text("CNS sign", QStringLiteral("c"));
        text("ascent/CNS value", QString::number(AscentCns));
    };
    // Surface state 2 writes only depth dashes, the ascent dashes and the CNS fields, then
    // returns. The warning, slow and stop fields and the stop icon are not drawn.
    if (SurfaceState == 2) {
        text("depth", QStringLiteral("---"));
        if (StopState != 0) {
            if (StopState != 1)
                text("ascent time", QStringLiteral("--:"));
            if (CnsShown)
                cnsSign();
        }
        return;
    }
    if (WarningSign)
        text("attention sign", QStringLiteral("a"));
    if (SlowSign)
        text("slow sign", QStringLiteral("s"));
    text("depth", SurfaceState == 1 ? QStringLiteral("---") : DepthFormat(Depth, DepthUnit));
    if (StopState >= 2) {
        // A stop depth above 99 replaces all three stop fields with dashes instead of numbers.
        if (StopDepth > 99) {
            text("stop time", QStringLiteral("l--:"));
            text("ascent time", QStringLiteral("--:"));
            text("stop depth", QStringLiteral("--") + unit);
        } else {
            // A stop time above 99 is left out. Below 10, a space follows the hourglass 'l', so 5
            // gives "l 5:".
            if (StopTime <= 99)
                text("stop time", (StopTime < 10 ? QStringLiteral("l ") : QStringLiteral("l")) +
                                      QString::number(StopTime) + u':');
            text("ascent time",
                 AscentTime < 100 ? QString::number(AscentTime) + u':' : QStringLiteral("99:"));
            if (StopDepth != 0)
                text("stop depth", QString::number(StopDepth) + unit);
        }
    }
    text("stop icon", StopIcon(StopState));
    // When the ascent sign is shown, it takes the shared ascent/CNS boxes, and CNS is not drawn.
    if (AscentShown) {
        text("ascent/CNS sign", QStringLiteral("p"));
        text("ascent/CNS value", QString::number(AscentCns));
    } else if (CnsShown && StopState != 0) {
        cnsSign();
    }
}
