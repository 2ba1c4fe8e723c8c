/*
 * Draws one readout of the Zenthra dot-matrix display from the TZenthraValues fields onto a
 * canvas, with box and rectangle positions taken from the TextBoxes and Rects tables. Prepare must
 * run first on each readout: it adjusts Page, the held maximum and MessageWasShown, and Draw then
 * only reads state. Draw picks the rows by StopState (0 and 1 gauge rows, 2 to 6 the stop fields),
 * by the surface flag and by Family, and hands each row to a helper. Every helper writes through
 * text, fill and frame, which scale picture units by Scale from DrawRect. Inverted fields rely on
 * fill drawing the black box before text writes in Background on top of it.
 */
#include "diveview/display/Zenthra.h"

#include "diveview/display/DisplayArtwork.h"
#include "diveview/display/HockeyPuck.h"
#include "diveview/display/KestoRul.h"

#include <cmath>

// Indexed by number in every text call, so an entry's place in the table is its meaning;
// reordering entries moves fields on the display.
const TLCDBox TZenthra::TextBoxes[60] = {
    {"Z0", {7, 10, 56, 29, -29, 0}},   {"Z1", {62, 28, 11, 9, -9, 1}},
    {"Z2", {58, 28, 12, 9, -9, 1}},    {"Z3", {7, 8, 23, 6, -6, 1}},
    {"Z4", {70, 10, 53, 29, -29, 0}},  {"Z5", {72, 8, 35, 6, -6, 1}},
    {"Z6", {80, 42, 45, 21, -21, 0}},  {"Z7", {68, 35, 56, 29, -29, 0}},
    {"Z8", {16, 42, 23, 21, -21, 0}},  {"Z9", {46, 42, 35, 21, -21, 0}},
    {"Z10", {10, 51, 19, 12, -12, 0}}, {"Z11", {7, 51, 18, 12, -12, 1}},
    {"Z12", {29, 56, 12, 7, -6, 1}},   {"Z13", {7, 70, 116, 9, -9, 1}},
    {"Z14", {7, 48, 116, 9, -9, 1}},   {"Z15", {12, 45, 116, 9, -9, 1}},
    {"Z16", {12, 59, 116, 7, -6, 1}},  {"Z17", {13, 66, 22, 9, -9, 0}},
    {"Z18", {46, 66, 35, 9, -9, 0}},   {"Z19", {88, 66, 27, 9, -9, 0}},
    {"Z20", {7, 70, 36, 9, -9, 1}},    {"Z21", {7, 64, 36, 7, -6, 1}},
    {"Z22", {96, 70, 26, 9, -9, 1}},   {"Z23", {96, 64, 24, 7, -6, 1}},
    {"Z24", {69, 70, 25, 9, -9, 0}},   {"Z25", {46, 70, 24, 9, -9, 1}},
    {"Z26", {46, 64, 24, 7, -6, 1}},   {"Z27", {72, 70, 24, 9, -9, 1}},
    {"Z28", {72, 64, 24, 7, -6, 1}},   {"Z29", {72, 70, 24, 9, -9, 1}},
    {"Z30", {72, 64, 30, 7, -6, 1}},   {"Z31", {98, 70, 24, 9, -9, 0}},
    {"Z32", {107, 64, 24, 7, -6, 1}},  {"Z33", {7, 70, 36, 9, -9, 1}},
    {"Z34", {34, 70, 35, 9, -9, 0}},   {"Z35", {18, 70, 35, 9, -9, 0}},
    {"Z36", {54, 72, 20, 7, -6, 1}},   {"Z37", {36, 64, 24, 7, -6, 1}},
    {"Z38", {72, 19, 10, 6, -6, 0}},   {"Z39", {73, 28, 10, 9, -9, 0}},
    {"Z40", {72, 64, 21, 7, -6, 1}},   {"Z41", {72, 70, 19, 9, -9, 0}},
    {"Z42", {96, 64, 31, 7, -6, 1}},   {"Z43", {96, 70, 27, 9, -9, 0}},
    {"Z44", {54, 42, 81, 20, -20, 1}}, {"Z45", {54, 38, 42, 7, -6, 1}},
    {"Z46", {7, 42, 60, 20, -20, 1}},  {"Z47", {7, 38, 21, 7, -6, 1}},
    {"Z48", {44, 38, 20, 7, -6, 1}},   {"Z49", {1, 42, 38, 20, -20, 0}},
    {"Z50", {40, 54, 20, 7, -6, 1}},   {"Z51", {7, 38, 75, 6, -6, 1}},
    {"Z52", {7, 38, 116, 8, -6, 1}},   {"Z53", {81, 38, 40, 6, -6, 0}},
    {"Z54", {7, 46, 13, 7, -6, 1}},    {"Z55", {38, 55, 13, 7, -6, 1}},
    {"Z56", {35, 45, 16, 7, -6, 0}},   {"Z57", {22, 48, 44, 7, -6, 0}},
    {"Z58", {119, 1, 10, 6, -6, 0}},   {"Z59", {1, 1, 10, 6, -6, 1}},
};

// X, Y, Width and Height in picture units, scaled by scaled(). R0-R9 run from y 74 up to y 11, so
// filling indices from 0 upward grows the N2 bar from the bottom; R10-R19 do the same for the O2
// bar on the left edge.
const TZenthra::FrameBox TZenthra::Rects[44] = {
    {"R0", 125, 74, 4, 6},   {"R1", 125, 67, 4, 6},   {"R2", 125, 60, 4, 6},
    {"R3", 125, 53, 4, 6},   {"R4", 125, 46, 4, 6},   {"R5", 125, 39, 4, 6},
    {"R6", 125, 32, 4, 6},   {"R7", 125, 25, 4, 6},   {"R8", 125, 18, 4, 6},
    {"R9", 125, 11, 4, 6},   {"R10", 1, 74, 4, 6},    {"R11", 1, 67, 4, 6},
    {"R12", 1, 60, 4, 6},    {"R13", 1, 53, 4, 6},    {"R14", 1, 46, 4, 6},
    {"R15", 1, 39, 4, 6},    {"R16", 1, 32, 4, 6},    {"R17", 1, 25, 4, 6},
    {"R18", 1, 18, 4, 6},    {"R19", 1, 11, 4, 6},    {"R20", 6, 8, 65, 30},
    {"R21", 71, 8, 53, 30},  {"R22", 6, 64, 39, 16},  {"R23", 95, 64, 29, 16},
    {"R24", 6, 64, 29, 16},  {"R25", 6, 38, 118, 26}, {"R26", 6, 38, 118, 26},
    {"R27", 6, 64, 118, 16}, {"R28", 45, 64, 26, 16}, {"R29", 71, 64, 24, 16},
    {"R30", 6, 8, 65, 30},   {"R31", 71, 8, 53, 30},  {"R32", 6, 38, 118, 26},
    {"R33", 6, 64, 39, 16},  {"R34", 45, 64, 26, 16}, {"R35", 71, 64, 53, 16},
    {"R36", 6, 8, 118, 72},  {"R37", 6, 38, 47, 26},  {"R38", 53, 38, 71, 26},
    {"R39", 6, 64, 29, 16},  {"R40", 35, 64, 36, 16}, {"R41", 71, 64, 24, 16},
    {"R42", 71, 64, 24, 16}, {"R43", 95, 64, 29, 16},
};

// Inverted text is drawn in this colour so it reads as picture showing through a black box.
const QColor TZenthra::Background(163, 194, 146);

namespace {

// Indexed by StopState 0-6; stopTitle guards the range.
const char* const kStopTitles[7] = {"GAUGE",     " ",          "NO STOP ",         "LEVEL STOP",
                                    "DECO STOP", "LEVEL STOP", "LEVEL + DECO STOP"};

// Any StopState outside 0-6 gives an empty title instead of reading past the table.
QString stopTitle(int stopState) {
    return stopState >= 0 && stopState <= 6 ? QString::fromLatin1(kStopTitles[stopState])
                                            : QString();
}

// Zero-pads to at least two digits, so 5 gives "05" and 125 stays "125".
QString twoDigits(long long n) {
    return QString::asprintf("%02lld", n);
}

// Two decimals then the unit, e.g. 1.4 gives "1.40BAR".
QString ppO2Text(double ppO2) {
    return QString::asprintf("%3.2fBAR", ppO2);
}

} // namespace

// Starts in StopState 2, the no-stop state, so the first draw shows dive-mode rows.
TZenthra::TZenthra() {
    SetPicture(ZenthraPicture());
    StopState = 2;
}

// Counts thresholds 5, 15, ... 95 reached, ten in all. CNS 37 reaches 5, 15, 25 and 35 and lights
// 4 segments; 0-4 lights none; 95 and above lights all 10.
int TZenthra::O2Segments(int cnsPercent) {
    int n = 0;
    for (int threshold = 5; threshold <= 95; threshold += 10)
        n += cnsPercent >= threshold ? 1 : 0;
    return n;
}

// Only outside gauge mode and below the surface; the slow sign outranks the pressure warning and
// the gas switch in the middle field.
bool TZenthra::ascentAlarm() const {
    return StopState != 0 && !surface() && SlowSign;
}

// Suppressed while the ascent alarm shows, matching the order of the checks in drawMiddle.
bool TZenthra::pressureWarning() const {
    return StopState != 0 && !surface() && !SlowSign && NoPressureSignal;
}

// A wanted gas switch shows only when neither the ascent alarm nor the pressure warning holds the
// middle field.
bool TZenthra::switchShown() const {
    return switchWanted() && !ascentAlarm() && !pressureWarning();
}

// At the surface any page but a PDIS state of 4 falls back to page 3. Underwater, page 12 falls
// back to page 3 only in a plain no-stop state with no alarm, warning, switch or safety stop and a
// stop depth of at most 99.
void TZenthra::Prepare() {
    if (surface()) {
        if (PdisState != 4)
            Page = 3;
    } else if (StopState == 2 && !SlowSign && !NoPressureSignal && !switchWanted() &&
               StopDepth <= 99 && !SafetyStopShown && PdisState != 4 && Page == 12) {
        Page = 3;
    }
    // The message counts only when the slow sign is off, the same test drawBottomRow uses before
    // replacing the bottom row.
    const bool message = MessageShown && !SlowSign;
    if (message && (MissedDecoAlarm || LevelReducedWarning))
        MessageWasShown = true;
    // The held maximum is only worked out in gauge mode with nothing covering the MAX field: no
    // switch, no page 2 and no message.
    if (StopState != 0 || switchShown() || Page == 2 || message)
        return;
    // Before any depth is recorded the field shows dashes, so the held values are left as they
    // are.
    if (MaxDepth == 0 && Depth == 0)
        return;
    // Feet get a wider band than metres. With metres, MaxDepth 20 and Depth 19.5, 20 is not above
    // 20.5, so the next branches decide.
    const double tolerance = DepthUnit == 1 ? 3 : 1;
    // Well short of the maximum the true maximum shows. Near it, a deeper depth or a sample index
    // at or before the held one (the cursor moved back) resets the held depth; otherwise the held
    // depth keeps showing.
    if (MaxDepth > Depth + tolerance) {
        ShownMaximum = MaxDepth;
    } else if (Depth > HeldDepth || HeldIndex >= SampleIndex) {
        HeldDepth = Depth;
        HeldIndex = SampleIndex;
        ShownMaximum = Depth;
    } else {
        ShownMaximum = HeldDepth;
    }
}

// The face is forced to Arial with no glyph face and not bold, so only the colour differs between
// plain and inverted text.
void TZenthra::text(Canvas& c, int box, const QString& s, bool inverted) {
    platform::draw::Font font = c.font();
    font.face = QStringLiteral("Arial");
    font.glyphs = nullptr;
    font.bold = false;
    font.color = inverted ? Background : QColor(Qt::black);
    DrawBoxText(c, s, TextBoxes[box], font);
}

namespace {

// Right and bottom are rounded from the far edge, not from the width, so two boxes whose edges
// meet in picture units also meet in pixels with no gap or overlap.
QRect scaled(const TRect& drawRect, double scale, int x, int y, int w, int h) {
    const int l = drawRect.Left + LCDRound(x * scale), t = drawRect.Top + LCDRound(y * scale);
    const int r = drawRect.Left + LCDRound((x + w) * scale);
    const int b = drawRect.Top + LCDRound((y + h) * scale);
    return QRect(l, t, r - l, b - t);
}

} // namespace

// Clears the brush afterwards so later rectangles on the canvas are outlines, not fills.
void TZenthra::fill(Canvas& c, int rect) {
    const FrameBox& f = Rects[rect];
    c.setPen({Qt::black, LCDRound(Scale * 0.1), Qt::SolidLine});
    c.setBrush(Qt::black);
    c.rectangle(scaled(DrawRect, Scale, f.X, f.Y, f.Width, f.Height));
    c.setBrushClear();
}

// Grey outline whose pen width grows with Scale; drawn after the text so frames sit on top of
// field contents.
void TZenthra::frame(Canvas& c, int rect) {
    const FrameBox& f = Rects[rect];
    c.setPen({QColor(128, 128, 128), LCDRound(Scale * 0.8), Qt::SolidLine});
    c.setBrushClear();
    c.rectangle(scaled(DrawRect, Scale, f.X, f.Y, f.Width, f.Height));
}

QString TZenthra::unit() const {
    return DepthUnit == 1 ? QStringLiteral("FT") : QStringLiteral("M");
}

// No separator: 12 metres gives the DepthFormat text followed directly by "M".
QString TZenthra::withUnit(double depth) const {
    return DepthFormat(depth, DepthUnit) + unit();
}

QString TZenthra::temperatureText() const {
    return SignedTemperature(Temperature,
                             FahrenheitUnit ? QStringLiteral("°F") : QStringLiteral("°C"));
}

// Single-gas dives show no label, and so does any TankLabel other than 1-3.
QString TZenthra::tankLabel() const {
    if (!MultiGas)
        return {};
    switch (TankLabel) {
    case 1:
        return QStringLiteral("T1");
    case 2:
        return QStringLiteral("T2");
    case 3:
        return QStringLiteral("TD");
    default:
        return {};
    }
}

// Hours unpadded and minutes two digits: 3725 seconds gives "1:02"; seconds are dropped.
QString TZenthra::clockText() const {
    const int s = ClockSeconds(Immersion, SampleIndex);
    return QString::number(s / 3600) + u':' + twoDigits(s / 60 % 60);
}

// PdisTimer in seconds: 125 gives "2.05".
QString TZenthra::pdisTimerText() const {
    return QString::number(PdisTimer / 60) + u'.' + twoDigits(PdisTimer % 60);
}

// Right-aligned in four columns for PSI and three for bar, so digits stay in place as the value
// shrinks.
QString TZenthra::pressureText() const {
    const int p = RoundedPressure(TankPressure, PressureUnit);
    return PressureUnit == 1 ? QString::asprintf("%4d", p) : QString::asprintf("%3d", p);
}

// Fills come before the texts they invert, and frames and bars come last, so the order of these
// calls decides what covers what.
void TZenthra::Draw(Canvas& c) {
    if (!BeginDraw(c))
        return;
    if (DiveTimeLimitShown)
        fill(c, 21);
    text(c, 5, QStringLiteral("DIVE TIME"), DiveTimeLimitShown);
    text(c, 3, QStringLiteral("DEPTH"));
    // At the surface the depth shows dashes and the dive time only in the stop states 2-6; gauge
    // mode writes its own dive time in drawGaugeRows.
    if (surface()) {
        text(c, 0, QStringLiteral("- - -"));
        if (StopState >= 2 && StopState <= 6)
            text(c, 4, QString::number(DiveTime) + u':', DiveTimeLimitShown);
        if (PdisState != 4) {
            text(c, 51, QStringLiteral("PDIS"));
            if (PdisState == 1)
                text(c, 11, QStringLiteral("OK"));
            else if (PdisState == 2)
                text(c, 11, QStringLiteral("NO"));
        }
    } else {
        if (StopState != 0)
            text(c, 4, QString::number(DiveTime) + u':', DiveTimeLimitShown);
        drawDepthRow(c);
        if (StopState != 0)
            drawMiddle(c);
    }
    if (StopState == 0 || StopState == 1)
        drawGaugeRows(c);
    // Worked out once and passed down so the middle, bottom and frame helpers agree on whether the
    // gas switch holds the screen.
    const bool shown = switchShown();
    if (StopState != 0)
        drawSpeedOrTemperature(c, shown);
    drawBottomRow(c, shown);
    // Family 2 has its own bottom row, suppressed by a switch or by a message shown without the
    // slow sign.
    if (Family == 2 && StopState != 0 && !shown && (!MessageShown || SlowSign))
        drawFamily2Row(c);
    if (!shown && !MessageShown && Family != 2)
        drawPressure(c);
    drawFrames(c, shown);
    if (StopState != 0 && !shown)
        drawBars(c);
}

void TZenthra::drawDepthRow(Canvas& c) {
    // Only while SurfaceState is 0 and not in gauge mode; the depth or ppO2 limit then turns the
    // depth field black.
    const bool inverted = SurfaceState == 0 && StopState != 0 && (DepthLimitShown || PpO2High);
    if (inverted) {
        fill(c, 20);
        text(c, 3, QStringLiteral("DEPTH"), true);
    }
    QString depth;
    // SurfaceState 1 shows dashes with no unit. Beyond 1380 ft or 420 m the depth shows stars;
    // feet get a trailing blank.
    if (SurfaceState == 1)
        depth = QStringLiteral("- - -");
    else if (Depth > (DepthUnit == 1 ? 1380 : 420))
        depth = QStringLiteral("* * *");
    else if (DepthUnit == 1)
        depth = DepthFormat(Depth, 1) + u' ';
    else
        depth = DepthFormat(Depth, 0);
    text(c, 0, depth, inverted);
    if (SurfaceState != 1) {
        if (DepthUnit == 1)
            text(c, 2, QStringLiteral("FT"), inverted);
        else
            text(c, 1, QStringLiteral("M"), inverted);
    }
}

// Checks in priority order, each returning once its field is drawn: slow sign, missing pressure
// signal, gas switch, then the stop fields. A stop depth above 99 leaves the middle field empty.
void TZenthra::drawMiddle(Canvas& c) {
    if (SlowSign) {
        fill(c, 25);
        text(c, 14, QStringLiteral("ASCENT TOO FAST!"), true);
        text(c, 52, QStringLiteral("ALARM"), true);
        fill(c, 28);
        text(c, 26, QStringLiteral("SPEED"), true);
        text(c, 25, QString::number(AscentCns) + u'%', true);
        return;
    }
    if (NoPressureSignal) {
        fill(c, 25);
        text(c, 52, QStringLiteral("WARNING"), true);
        text(c, 14, QStringLiteral("NO PRESSURE SIGNAL"), true);
        return;
    }
    if (switchWanted()) {
        drawGasSwitch(c);
        return;
    }
    if (StopDepth > 99)
        return;
    const bool deco = StopState >= 4 && StopState <= 6;
    // The no-stop state without a safety stop gets the PDIS field; other states get a title row,
    // drawn inverted for the deco states 4-6.
    if (StopState == 2 && !SafetyStopShown) {
        drawNoStopField(c);
    } else if (!SafetyStopShown) {
        if (deco)
            fill(c, 26);
        text(c, 51, stopTitle(StopState), deco);
        text(c, 54, QStringLiteral("AT"), deco);
        text(c, 56, QStringLiteral("FOR"), deco);
        text(c, 53, QStringLiteral("TAT"), deco);
    }
    // In the plain no-stop state with PDIS state 0 the stop fields are left out, since
    // drawNoStopField already filled boxes 7 and 57.
    if (PdisState != 0 || StopState != 2)
        drawStopFields(c);
}

void TZenthra::drawNoStopField(Canvas& c) {
    // PDIS state 4 shows no PDIS field at all; state 0 adds the countdown in the boxes the stop
    // time uses otherwise.
    if (PdisState != 4) {
        text(c, 51, QStringLiteral("PDIS"));
        switch (PdisState) {
        case 1:
            text(c, 11, QStringLiteral("OK"));
            break;
        case 2:
            text(c, 11, QStringLiteral("NO"));
            break;
        case 3:
            text(c, 10, QString::number(PdisDepth));
            text(c, 12, unit());
            break;
        case 0:
            text(c, 10, QString::number(PdisDepth));
            text(c, 12, unit());
            text(c, 57, QStringLiteral("PDIS TIMER"));
            text(c, 7, pdisTimerText());
            break;
        default:
            break;
        }
    }
    // With a PDIS state of 0 box 57 holds the PDIS TIMER caption, so the no-stop title is written
    // only for other states.
    if (PdisState != 0)
        text(c, 57,
             Page == 7 && MbLevel != 0 ? QStringLiteral("L0 ") + stopTitle(StopState)
                                       : QStringLiteral("NO STOP"));
}

void TZenthra::drawStopFields(Canvas& c) {
    const bool deco = StopState >= 4 && StopState <= 6;
    // During a safety stop StopDepth holds minutes and StopTime seconds, so 2 and 5 show "2.05";
    // other stop fields are skipped.
    if (SafetyStopShown) {
        if (StopState == 2) {
            text(c, 57, QStringLiteral("SAFETY STOP"));
            text(c, 7, QString::number(StopDepth) + u'.' + twoDigits(StopTime));
        }
        return;
    }
    // 255 draws no stop time at all. Below 10 a leading blank keeps the colon in place, 10-199
    // show as is and 200 and above show dashes.
    if (StopTime != 255) {
        QString t;
        if (StopTime < 10)
            t = QStringLiteral(" ") + QString::number(StopTime) + u':';
        else if (StopTime < 200)
            t = QString::number(StopTime) + u':';
        else
            t = QStringLiteral("- - -:");
        text(c, 6, t, deco);
    }
    if (StopState == 2) {
        text(c, 7, QString::asprintf("%3d:", int(AscentTime)));
    } else if (StopState >= 3) {
        text(c, 9,
             AscentTime < 100 ? QString::asprintf("%3d:", int(AscentTime)) : QStringLiteral("- -:"),
             deco);
        if (StopDepth != 0) {
            text(c, 8, QString::number(StopDepth), deco);
            text(c, 55, unit(), deco);
        }
    }
}

void TZenthra::drawGaugeRows(Canvas& c) {
    // In gauge mode a wanted switch replaces every gauge row with one line; GasSwitch 4 names T2,
    // 5 and 6 TD.
    if (StopState == 0 && switchWanted()) {
        text(c, 15,
             QStringLiteral("SWITCH TO GAS T") +
                 (GasSwitch == 4 ? QStringLiteral("2") : QStringLiteral("D")));
        return;
    }
    text(c, 42, QStringLiteral("AVG"));
    text(c, 43, AvgDepth == 0 ? QStringLiteral("- -     ") : withUnit(AvgDepth));
    if (HeartRateOn) {
        text(c, 40, QStringLiteral("HEART"));
        text(c, 41, HeartRate == 0 ? QStringLiteral("- - -") : QString::number(HeartRate));
    } else {
        text(c, 28, QStringLiteral("TIME"));
        text(c, 27, clockText());
    }
    text(c, 45, QStringLiteral("STOP WATCH"));
    // Stopwatch seconds as h:mm.ss, hours unpadded: 3725 gives "1:02.05".
    const long long sw = Stopwatch;
    text(c, 44,
         QString::number(sw / 3600) + u':' + twoDigits(sw / 60 % 60) + u'.' + twoDigits(sw % 60));
    const bool inv = DiveTimeLimitShown;
    const int minutes = DiveTime % 60;
    // From 5940 minutes the hours wrap modulo 99: 6000 minutes gives 100 % 99 = 1, so "1" "h" and
    // "00:"; 5940 itself gives 0 hours and shows only "0:". Under 60 minutes the bare count shows;
    // otherwise 125 gives "2" "h" and "05:".
    if (DiveTime >= 5940) {
        const int hours = DiveTime / 60 % 99;
        if (hours != 0) {
            text(c, 38, QStringLiteral("h"), inv);
            text(c, 39, QString::number(hours), inv);
            text(c, 4, twoDigits(minutes) + u':', inv);
        } else {
            text(c, 4, QString::number(minutes) + u':', inv);
        }
    } else if (DiveTime < 60) {
        text(c, 4, QString::number(DiveTime) + u':', inv);
    } else {
        text(c, 38, QStringLiteral("h"), inv);
        text(c, 39, QString::number(DiveTime / 60), inv);
        text(c, 4, twoDigits(minutes) + u':', inv);
    }
}

void TZenthra::drawSpeedOrTemperature(Canvas& c, bool switchShown) {
    // At the surface the stop-time box shows dashes unless the switch holds the screen.
    if (surface() && !switchShown)
        text(c, 6, QStringLiteral("- - -:"));
    // Ascent speed replaces the temperature when shown and no alarm or switch takes the field.
    if (AscentShown && !SlowSign && !switchShown) {
        text(c, 26, QStringLiteral("SPEED"));
        text(c, 25, QString::number(AscentCns) + u'%');
        return;
    }
    if (!((SlowSign && !surface()) || MessageShown || switchShown)) {
        text(c, 26, QStringLiteral("TEMP"));
        text(c, 25, temperatureText());
    }
    if (switchShown)
        drawGasSwitch(c);
}

void TZenthra::drawBottomRow(Canvas& c, bool switchShown) {
    // An alarm message takes the whole bottom row; with neither flag set the row stays empty.
    if (MessageShown && !SlowSign) {
        if (MissedDecoAlarm || LevelReducedWarning) {
            fill(c, 27);
            text(c, 21, MissedDecoAlarm ? QStringLiteral("ALARM") : QStringLiteral("WARNING"),
                 true);
            text(c, 13,
                 MissedDecoAlarm ? QStringLiteral("MISSED DECO STOP!")
                                 : QStringLiteral("MB LEVEL REDUCED"),
                 true);
        }
        return;
    }
    // Dive mode, or any mode while switching: page 1 shows MOD inverted, page 2 MAX or the depth
    // limit, other pages go through drawInfoPage. Family 2 draws its own row instead.
    if (StopState != 0 || switchShown) {
        if (Page == 1 && Family != 2) {
            fill(c, 22);
            text(c, 21, QStringLiteral("MOD"), true);
            text(c, 20, withUnit(Mod), true);
        } else if (Page == 2 && !switchShown && Family != 2) {
            if (DepthLimitShown)
                fill(c, 22);
            text(c, 21, QStringLiteral("MAX"), DepthLimitShown);
            text(c, 20, withUnit(DepthLimitShown ? DepthLimit : MaxDepth), DepthLimitShown);
        } else if (!switchShown && StopState != 0 && Family != 2) {
            drawInfoPage(c, Page);
        }
    }
    if (StopState != 0 || switchShown)
        return;
    // Gauge mode; the MAX box shows ShownMaximum, so Prepare must have run on this readout.
    if (Page == 2) {
        if (DepthLimitShown)
            fill(c, 24);
        text(c, 21, QStringLiteral("MAX"), DepthLimitShown);
        text(c, 33, withUnit(DepthLimitShown ? DepthLimit : MaxDepth), DepthLimitShown);
    } else {
        text(c, 21, QStringLiteral("MAX"));
        text(c, 33, MaxDepth == 0 && Depth == 0 ? QStringLiteral(" - -") : withUnit(ShownMaximum));
    }
    const QString speedUnit = DepthUnit == 1 ? QStringLiteral("FT/M") : QStringLiteral("M/M");
    // Below the surface family 2 shows speed in separate boxes and always shows the temperature
    // beside it.
    if (Family != 2 || surface()) {
        if (AscentShown && !surface()) {
            text(c, 37, QStringLiteral("SPEED"));
            text(c, 35, QString::number(AscentCns));
            text(c, 36, speedUnit);
        } else {
            text(c, 37, QStringLiteral("TEMP"));
            text(c, 34, temperatureText());
        }
        return;
    }
    if (AscentShown) {
        text(c, 47, QStringLiteral("SPEED"));
        text(c, 49, QString::number(AscentCns));
        text(c, 50, speedUnit);
    }
    text(c, 37, QStringLiteral("TEMP"));
    text(c, 34, temperatureText());
}

void TZenthra::drawFamily2Row(Canvas& c) {
    // CNS above 74% inverts the CNS field, as page 9 does in drawInfoPage.
    const bool high = CnsPercent > 74;
    if (high)
        fill(c, 29);
    text(c, 30, QStringLiteral("CNSO2"), high);
    text(c, 24, QStringLiteral(" ") + QString::number(CnsPercent) + u'%', high);
    // A ppO2 alarm shows MOD before the depth limit; only with neither does the plain maximum
    // show.
    if (PpO2High) {
        fill(c, 23);
        text(c, 23, QStringLiteral("MOD"), true);
        text(c, 22, withUnit(Mod), true);
    } else if (DepthLimitShown) {
        fill(c, 23);
        text(c, 23, QStringLiteral("MAX"), true);
        text(c, 22, withUnit(DepthLimit), true);
    } else {
        text(c, 23, QStringLiteral("MAX"));
        text(c, 22, MaxDepth == 0 && Depth == 0 ? QStringLiteral(" - -") : withUnit(MaxDepth));
    }
    // Pages 1, 2, 3 and 9 all show the O2 page here; others pass through, and unknown ones fall to
    // MAX in drawInfoPage.
    const bool o2Page = Page == 1 || Page == 2 || Page == 3 || Page == 9;
    drawInfoPage(c, o2Page ? 3 : Page);
}

void TZenthra::drawPressure(Canvas& c) {
    // Any PressureShown value besides 0-3 leaves the value boxes empty while the captions still
    // show.
    const bool value = PressureShown == 1;
    const bool dashes = PressureShown == 0 || PressureShown == 2 || PressureShown == 3;
    const bool psi = PressureUnit == 1;
    if (StopState != 0) {
        text(c, 30, (psi ? QStringLiteral("PSI    ") : QStringLiteral("BAR    ")) + tankLabel());
        text(c, 32, QStringLiteral("RBT"));
        if (value) {
            text(c, 29, pressureText());
            // A negative remaining bottom time shows dashes.
            text(c, 31, Rbt < 0 ? QStringLiteral("- -:") : QString::number(Rbt) + u':');
        } else if (dashes) {
            text(c, 29, QStringLiteral("- - -"));
            text(c, 31, QStringLiteral("- -:"));
        }
        return;
    }
    // Gauge mode puts pressure in its own boxes 46-48 with no RBT.
    text(c, 47, psi ? QStringLiteral("PSI") : QStringLiteral("BAR"));
    text(c, 48, tankLabel());
    if (value)
        text(c, 46, pressureText());
    else if (dashes)
        text(c, 46, QStringLiteral("- - -"));
}

// The top two frames always show; the rest depend on the same message, switch and mode tests as
// the rows they surround.
void TZenthra::drawFrames(Canvas& c, bool switchShown) {
    frame(c, 30);
    frame(c, 31);
    if (MessageShown && !SlowSign) {
        frame(c, 32);
        frame(c, 36);
        return;
    }
    if (switchShown) {
        frame(c, 36);
        return;
    }
    frame(c, 32);
    if (StopState != 0) {
        if (Family == 2) {
            frame(c, 42);
            frame(c, 43);
        }
        for (int r : {33, 34, 35})
            frame(c, r);
        return;
    }
    for (int r : {37, 38, 39, 40})
        frame(c, r);
    if (HeartRateOn) {
        frame(c, 35);
        frame(c, 42);
    } else {
        frame(c, 41);
    }
    frame(c, 43);
}

// Frames are drawn first and then filled up to the count, so unlit segments stay as outlines;
// N2Bar above 10 is clamped to 10.
void TZenthra::drawBars(Canvas& c) {
    text(c, 58, QStringLiteral("N2"));
    for (int r = 0; r < 10; ++r)
        frame(c, r);
    text(c, 59, QStringLiteral("O2"));
    for (int r = 10; r < 20; ++r)
        frame(c, r);
    const int n2 = N2Bar < 10 ? N2Bar : 10;
    for (int r = 0; r < n2; ++r)
        fill(c, r);
    const int o2 = O2Segments(CnsPercent);
    for (int r = 0; r < o2; ++r)
        fill(c, 10 + r);
}

void TZenthra::drawInfoPage(Canvas& c, int page) {
    // Every info page shares boxes 20 and 21 and rectangle R22 for its inverted form.
    auto page2 = [&](const QString& caption, const QString& value, bool inverted = false) {
        if (inverted)
            fill(c, 22);
        text(c, 21, caption, inverted);
        text(c, 20, value, inverted);
    };
    switch (page) {
    case 3:
        page2(QStringLiteral("O2        ") + tankLabel(), QString::number(O2Percent) + u'%');
        break;
    case 4:
        page2(HeartPlusMode ? QStringLiteral("HEART+") : QStringLiteral("HEART"),
              HeartRate == 0 ? QStringLiteral("- - -") : QString::number(HeartRate));
        break;
    case 5: {
        const long long sw = Stopwatch;
        // Hours here are zero-padded, unlike the gauge-mode stopwatch.
        page2(QStringLiteral("SW"),
              twoDigits(sw / 3600) + u':' + twoDigits(sw / 60 % 60) + u'.' + twoDigits(sw % 60));
        break;
    }
    case 6:
        page2(QStringLiteral("MB LVL"), QStringLiteral("L") + QString::number(MbLevel),
              LevelReducedWarning);
        break;
    case 7:
        page2(QStringLiteral("MB LVL"), QStringLiteral("L0"));
        break;
    case 8:
        page2(QStringLiteral("TIME"), clockText());
        break;
    case 9:
        page2(QStringLiteral("CNSO2"), QString::number(CnsPercent) + u'%', CnsPercent > 74);
        break;
    case 10:
        page2(QStringLiteral("AVG"), AvgDepth == 0 ? QStringLiteral("- -") : withUnit(AvgDepth));
        break;
    case 11:
        page2(QStringLiteral("PPO2"), ppO2Text(PpO2));
        break;
    case 12:
        // PDIS state 4 or any other value draws nothing on page 12.
        switch (PdisState) {
        case 0:
            page2(QStringLiteral("PDIS     ") + pdisTimerText(),
                  QString::number(PdisDepth) + unit());
            break;
        case 1:
            page2(QStringLiteral("PDIS"), QStringLiteral("OK"));
            break;
        case 2:
            page2(QStringLiteral("PDIS"), QStringLiteral("NO"));
            break;
        case 3:
            page2(QStringLiteral("PDIS"), QString::number(PdisDepth) + unit());
            break;
        default:
            break;
        }
        break;
    // Pages 1 and 2 and any unknown page show the plain maximum.
    default:
        page2(QStringLiteral("MAX"), withUnit(MaxDepth));
    }
}

void TZenthra::drawGasSwitch(Canvas& c) {
    text(c, 15,
         QStringLiteral("SWITCH TO GAS T") +
             (GasSwitch == 4 ? QStringLiteral("2") : QStringLiteral("D")));
    // The blanks space the captions over boxes 17, 18 and 19 below.
    text(c, 16, QStringLiteral("O2              PPO2MX           MOD"));
    text(c, 17, QString::number(O2Percent) + u'%');
    text(c, 18, ppO2Text(PpO2));
    text(c, 19, withUnit(Mod));
}
