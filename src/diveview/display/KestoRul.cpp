/*
 * Draws the Kesto Rul display's values over its picture in one of two box layouts. Draw first
 * calls BeginDraw, which lays the picture down and sets the scale, then hands over to drawZ or
 * drawT. Both read the same value fields and write them into numbered boxes of the one Boxes
 * table, each layout using its own box numbers; the pressure group goes through drawPressure for
 * both. The ascent time overlaps the stop-depth box, so it goes through ascentText, which keeps
 * its ink clear of that box.
 */
#include "diveview/display/KestoRul.h"

#include "diveview/display/DisplayArtwork.h"

// Coordinates are picture pixels of the design width; the fifth value is the negative em size and
// the last is 1 for left-aligned text.
const TLCDBox TKestoRul::Boxes[39] = {
    {"0", {415, 125, 148, 120, -150, 0}},  {"1", {308, 143, 81, 240, -312, 0}},
    {"2", {148, 139, 125, 240, -306, 0}},  {"3", {17, 55, 290, 200, -241, 0}},
    {"4", {676, 53, 290, 170, -209, 0}},   {"5", {688, 227, 278, 130, -152, 0}},
    {"6", {520, 224, 278, 130, -152, 0}},  {"7", {582, 387, 195, 140, -175, 0}},
    {"8", {734, 387, 240, 140, -175, 1}},  {"9", {4, 396, 310, 140, -164, 0}},
    {"10", {304, 386, 255, 160, -177, 0}}, {"11", {257, 37, 172, 90, -120, 0}},
    {"12", {506, 37, 172, 90, -120, 0}},   {"13", {-22, 580, 220, 94, -122, 1}},
    {"14", {419, 248, 140, 110, -130, 0}}, {"15", {358, 191, 240, 200, -247, 0}},
    {"16", {308, 560, 340, 120, -153, 1}}, {"17", {602, 565, 140, 140, -139, 0}},
    {"18", {690, 560, 196, 120, -153, 0}}, {"19", {838, 565, 130, 160, -124, 0}},
    {"20", {410, 247, 278, 130, -118, 0}}, {"21", {334, 90, 246, 120, -118, 0}},
    {"22", {97, 498, 200, 100, -122, 0}},  {"23", {96, 590, 200, 160, -106, 0}},
    {"24", {445, 125, 148, 120, -150, 0}}, {"25", {127, 139, 81, 240, -312, 0}},
    {"26", {213, 244, 125, 240, -306, 0}}, {"27", {550, 224, 278, 130, -152, 0}},
    {"28", {606, 387, 195, 140, -175, 0}}, {"29", {-26, 560, 260, 120, -153, 1}},
    {"30", {330, 386, 255, 160, -177, 0}}, {"31", {418, 59, 190, 90, -119, 0}},
    {"32", {20, 396, 310, 140, -164, 0}},  {"33", {259, 180, 172, 90, -120, 0}},
    {"34", {259, 109, 172, 90, -120, 0}},  {"35", {452, 248, 140, 110, -130, 0}},
    {"36", {390, 191, 240, 200, -247, 0}}, {"37", {182, 291, 246, 120, -118, 0}},
    {"38", {82, 570, 200, 100, -132, 0}},
};

// For psi (unit 1) adds 5 and truncates to tens: 2344 gives 2340 and 2345 gives 2350. Other units
// pass through unchanged. The division truncates toward zero, so -14 gives 0.
int RoundedPressure(int tankPressure, int pressureUnit) {
    if (pressureUnit != 1)
        return tankPressure;
    // In 64 bits: a pressure near the int32 limit must not wrap when rounded.
    const long long rounded = (static_cast<long long>(tankPressure) + 5) / 10 * 10;
    // Only the top end can overflow: 2147483647 rounds to 2147483650 and is capped. The lowest int
    // rounds to -2147483640, which fits.
    return rounded > INT32_MAX ? INT32_MAX : int(rounded);
}

TKestoRul::TKestoRul() {
    SetPicture(KestoRulPicture());
}

void TKestoRul::text(platform::draw::Canvas& canvas, int box, const QString& s) {
    DrawLCDText(canvas, s, Boxes[box]);
}

void TKestoRul::ascentText(platform::draw::Canvas& canvas, int stopDepthBox, const QString& s) {
    // Box 8 holds the ascent time; its ink starts one blank column right of the given stop-depth
    // box's right edge.
    DrawLCDTextClearOf(canvas, s, Boxes[8], Boxes[stopDepthBox], TClearSide::RightOf);
}

void TKestoRul::drawPressure(platform::draw::Canvas& canvas) {
    // PressureShown 0 writes only dashes. Any value other than 0 or 1 leaves all four pressure
    // boxes (16 to 19) empty.
    if (PressureShown == 0) {
        text(canvas, 16, QStringLiteral("---"));
        return;
    }
    if (PressureShown != 1)
        return;
    const int p = RoundedPressure(TankPressure, PressureUnit);
    // Psi gets four digits and P, bar gets three digits, a blank and B. For example, 2350 psi
    // shows as "2350P" and 200 bar as "200 B".
    text(canvas, 16,
         PressureUnit == 1 ? QString::asprintf("%4dP", p) : QString::asprintf("%3d B", p));
    // A negative Rbt leaves box 18 blank.
    if (Rbt >= 0)
        text(canvas, 18, QString::number(Rbt) + u':');
    if (ReserveSign)
        text(canvas, 17, QStringLiteral("H"));
    if (WorkloadSign)
        text(canvas, 19, QStringLiteral("W"));
}

namespace {

// Clamped like SignedTemperature but with an underscore in place of the minus: -5 gives "_5", -150
// gives "_99" and 250 gives "199", each followed by the unit letter.
QString temperatureSegment(int t, QChar unit) {
    if (t >= 200)
        return QStringLiteral("199") + unit;
    if (t < -99)
        return QStringLiteral("_99") + unit;
    if (t < 0)
        return QStringLiteral("_") + QString::number(-t) + unit;
    return QString::number(t) + unit;
}

// Indexed by the tank-sign code; 0 and any code outside 1-7 give an empty string.
QString tankSigns(int symbols) {
    static const char* const signs[8] = {"", "x**", "y*", "z", "xy*", "x*z", "yz", "xyz"};
    return symbols >= 1 && symbols <= 7 ? QString::fromLatin1(signs[symbols]) : QString();
}

} // namespace

void TKestoRul::Draw(platform::draw::Canvas& canvas, int variant) {
    // BeginDraw resets TextsLeftOut and draws the picture. When it returns false there is no area
    // to write in, so no text is drawn.
    if (!BeginDraw(canvas))
        return;
    if (variant == 3)
        drawZ(canvas);
    else
        drawT(canvas);
}

void TKestoRul::drawZ(platform::draw::Canvas& c) {
    const QString unit = DepthUnit == 1 ? QStringLiteral("f") : QStringLiteral("m");
    if (InfoMode == 3 || InfoMode == 4)
        text(c, 31, temperatureSegment(Temperature, InfoMode == 3 ? u'C' : u'F'));
    if (MaxDepth > 0)
        text(c, 32, DepthFormat(MaxDepth, DepthUnit) + u'?');
    // With a stop state, LevelShown puts the MB level in box 29 and always sets box 34's sign.
    // Otherwise box 29 shows the O2 percentage, and box 34's sign appears only with
    // SafetyFactorSign.
    if (StopState != 0) {
        if (LevelShown) {
            text(c, 29, QStringLiteral(" L") + QString::number(MbLevel));
            text(c, 34, QStringLiteral("v"));
        } else {
            text(c, 29, QString::asprintf("%3dO", int(O2Percent)));
            if (SafetyFactorSign)
                text(c, 34, QStringLiteral("v"));
        }
    }
    if (NoProfileSign)
        text(c, 33, QStringLiteral("g"));
    text(c, 4, QString::number(DiveTime) + u':');
    if (StopState == 0)
        text(c, 37, QStringLiteral("q"));
    if (NoPressureSignal)
        text(c, 38, QStringLiteral("!"));
    drawPressure(c);
    // The CNS readout shares boxes 36 and 35 with the ascent readout further down. Each path below
    // calls at most one of them, so they never both write.
    auto cns = [&] {
        text(c, 36, QStringLiteral("%"));
        text(c, 24, QStringLiteral("c"));
        text(c, 35, QString::number(AscentCns));
    };
    // SurfaceState 2 ends the draw here. Depth shows dashes, and the warning, slow sign, stop
    // fields and stop icon are skipped, while the time, pressure and signs written above remain.
    if (SurfaceState == 2) {
        text(c, 3, QStringLiteral("---"));
        if (StopState != 0) {
            if (StopState != 1)
                ascentText(c, 28, QStringLiteral(" --:"));
            if (CnsShown)
                cns();
        }
        return;
    }
    if (WarningSign)
        text(c, 26, QStringLiteral("a"));
    if (SlowSign)
        text(c, 25, QStringLiteral("s"));
    text(c, 3, SurfaceState == 1 ? QStringLiteral("---") : DepthFormat(Depth, DepthUnit));
    // Stop fields appear only for stop states 2 and up, and only while the safety-stop countdown
    // is off.
    if (StopState >= 2 && !SafetyStopShown) {
        // A stop depth above 99 cannot be shown, so the stop time, ascent time and stop depth all
        // become dashes.
        if (StopDepth > 99) {
            text(c, 5, QStringLiteral("l--:"));
            ascentText(c, 28, QStringLiteral(" --:"));
            text(c, 28, QStringLiteral("--") + unit);
        } else {
            // A stop time above 99 leaves box 5 and its sign blank, while the ascent time and
            // depth are still drawn.
            if (StopTime <= 99) {
                text(c, 5, QString::number(StopTime) + u':');
                text(c, 27, QStringLiteral("l"));
            }
            // The ascent time is written first, kept right of box 28. The stop depth then goes
            // into box 28 itself, and a zero stop depth leaves it blank.
            ascentText(c, 28, QString::asprintf("%3d:", int(AscentTime)));
            if (StopDepth != 0)
                text(c, 28, QString::number(StopDepth) + unit);
        }
    }
    text(c, 30, TOrvisto::StopIcon(StopState));
    // AscentShown takes boxes 36 and 35 from the CNS readout, writing the same AscentCns value
    // with a different sign.
    if (AscentShown) {
        text(c, 36, QStringLiteral("p"));
        text(c, 35, QString::number(AscentCns));
    } else if (CnsShown && StopState != 0) {
        cns();
    }
}

void TKestoRul::drawT(platform::draw::Canvas& c) {
    const QString unit = DepthUnit == 1 ? QStringLiteral("f") : QStringLiteral("m");
    // Box 9 shows one info value. Modes 3 and 4 show the temperature with its minus sign kept,
    // mode 10 shows the maximum depth when above zero, and mode 12 shows the MB level; any other
    // mode leaves it empty.
    if (InfoMode == 3 || InfoMode == 4)
        text(c, 9,
             SignedTemperature(Temperature,
                               InfoMode == 3 ? QStringLiteral("D") : QStringLiteral("e")));
    else if (InfoMode == 10 && MaxDepth > 0)
        text(c, 9, DepthFormat(MaxDepth, DepthUnit) + u'M');
    else if (InfoMode == 12)
        text(c, 9, QStringLiteral(" L") + QString::number(MbLevel) + u'o');
    if (StopState != 0)
        text(c, 13, QString::asprintf("%3dO", int(O2Percent)));
    if (SafetyFactorSign)
        text(c, 12, LevelShown ? QStringLiteral("v") : QStringLiteral("b"));
    if (NoProfileSign)
        text(c, 11, QStringLiteral("g"));
    text(c, 4, QString::number(DiveTime) + u':');
    if (StopState == 0)
        text(c, 21, QStringLiteral("q"));
    if (NoPressureSignal)
        text(c, 22, QStringLiteral("Z"));
    if (TankSymbols >= 1 && TankSymbols <= 7)
        text(c, 23, tankSigns(TankSymbols));
    drawPressure(c);
    auto cns = [&] {
        text(c, 15, QStringLiteral("%"));
        text(c, 0, QStringLiteral("c"));
        text(c, 14, QString::number(AscentCns));
    };
    // This is the same surface cut-off as in drawZ, in this layout's boxes.
    if (SurfaceState == 2) {
        text(c, 3, QStringLiteral("---"));
        if (StopState != 0) {
            if (StopState != 1)
                ascentText(c, 7, QStringLiteral(" --:"));
            if (CnsShown)
                cns();
        }
        return;
    }
    if (WarningSign)
        text(c, 2, QStringLiteral("a"));
    if (SlowSign)
        text(c, 1, QStringLiteral("s"));
    text(c, 3, SurfaceState == 1 ? QStringLiteral("---") : DepthFormat(Depth, DepthUnit));
    if (StopState >= 2 && !SafetyStopShown) {
        if (StopDepth > 99) {
            text(c, 5, QStringLiteral("l--:"));
            ascentText(c, 7, QStringLiteral(" --:"));
            text(c, 7, QStringLiteral("--") + unit);
        } else {
            // This layout writes stop times up to 199 in box 5.
            if (StopTime <= 199) {
                text(c, 5, QString::number(StopTime) + u':');
                text(c, 6, QStringLiteral("l"));
            }
            ascentText(c, 7, QString::asprintf("%3d:", int(AscentTime)));
            if (StopDepth != 0)
                text(c, 7, QString::number(StopDepth) + unit);
        }
    }
    text(c, 10, TOrvisto::StopIcon(StopState));
    if (AscentShown) {
        text(c, 15, QStringLiteral("p"));
        text(c, 14, QString::number(AscentCns));
    } else if (CnsShown && StopState != 0) {
        cns();
    }
    // The countdown is drawn last, over box 5 and the ascent area. StopTime is written as two
    // zero-padded digits (5 gives "05:"), AscentTime follows without a colon, and the sign goes in
    // box 20.
    if ((StopState == 1 || StopState == 2) && SafetyStopShown) {
        text(c, 20, QStringLiteral("t"));
        text(c, 5, QString::asprintf("%2.2d:", int(StopTime)));
        ascentText(c, 7, QString::asprintf("%3d", int(AscentTime)));
    }
}
