/*
 * Draws the hockey-puck display's readout by writing glyph strings from the model's fields into a
 * fixed table of 19 text boxes over its 903 x 651 picture. InfoMode picks what the info area shows
 * (temperature, clock, gas, Mod, maximum depth, level). SurfaceState separates the surface view
 * from the dive view. StopState, StopDepth and StopTime choose among the stop layouts.
 */
#include "diveview/display/HockeyPuck.h"

#include "diveview/display/DisplayArtwork.h"

// Boxes 13 and 14 cover the same rectangle, and each draw fills at most one of them: 13 with the
// O2 value or 14 with a CNS value.
const TLCDBox THockeyPuck::Boxes[19] = {
    {"0", {537, 358, 173, 162, -207, 0}},  {"1", {441, 378, 80, 258, -345, 0}},
    {"2", {129, 41, 280, 210, -223, 0}},   {"3", {512, 41, 267, 210, -223, 0}},
    {"4", {552, 272, 245, 210, -223, 0}},  {"5", {746, 244, 96, 290, -230, 0}},
    {"6", {327, 272, 260, 210, -223, 0}},  {"7", {155, 272, 205, 210, -223, 0}},
    {"8", {80, 506, 345, 137, -184, 0}},   {"9", {8, 271, 144, 149, -223, 0}},
    {"10", {588, 130, 162, 130, -173, 0}}, {"11", {206, 434, 88, 90, -92, 0}},
    {"12", {22, 436, 85, 63, -90, 0}},     {"13", {463, 506, 300, 137, -184, 0}},
    {"14", {463, 506, 300, 137, -184, 0}}, {"15", {428, 197, 93, 130, -94, 0}},
    {"16", {400, 410, 138, 100, -115, 0}}, {"17", {709, 67, 192, 670, -774, 0}},
    {"18", {739, 82, 90, 210, -200, 0}},
};

// Seconds since midnight at a sample, adding four seconds per sample to the start's time of day
// (midnight if start is invalid) and wrapping into 0..86399. For example, 23:59:58 at sample 1
// gives 2, and midnight at sample -1 gives 86396.
int ClockSeconds(const QDateTime& start, std::int32_t sampleIndex) {
    const QTime t = start.isValid() ? start.time() : QTime(0, 0);
    const long long s = t.msecsSinceStartOfDay() / 1000 + 4LL * sampleIndex;
    return int(((s % 86400) + 86400) % 86400);
}

THockeyPuck::THockeyPuck() {
    SetPicture(HockeyPuckPicture());
    StopState = 2;
}

void THockeyPuck::text(platform::draw::Canvas& canvas, int box, const QString& s) {
    DrawLCDText(canvas, s, Boxes[box]);
}

namespace {

QString twoDigits(int n) {
    return QString::asprintf("%02d", n);
}

QChar stopIcon(int stopState) {
    static const char16_t icons[7] = {u' ', u' ', u' ', u'i', u'j', u'r', u'k'};
    return stopState >= 0 && stopState <= 6 ? QChar(icons[stopState]) : QChar(u' ');
}

} // namespace

void THockeyPuck::Draw(platform::draw::Canvas& c) {
    if (!BeginDraw(c))
        return;
    // InfoMode 1, 3 and 7 take the '<' temperature glyph and every other mode takes '>'. DepthUnit
    // 1 takes 'Y' as the depth unit and any other value takes 'V'.
    const bool celsius = InfoMode == 1 || InfoMode == 3 || InfoMode == 7;
    const QString u = celsius ? QStringLiteral("<") : QStringLiteral(">");
    const QString unit = DepthUnit == 1 ? QStringLiteral("Y") : QStringLiteral("V");
    const bool clockPage = InfoMode == 1 || InfoMode == 2;
    const bool gasPage = InfoMode == 5 || InfoMode == 6;
    // This switch fills info box 8 for the temperature, Mod, maximum-depth and level modes. The
    // clock and gas pages write box 8 in their own branches below.
    switch (InfoMode) {
    case 3:
    case 4:
    case 7:
    case 8:
        text(c, 8, SignedTemperature(Temperature, u));
        break;
    case 9:
        if (StopState != 0)
            text(c, 8, DepthFormat(Mod, DepthUnit) + u'X');
        break;
    case 10:
        text(c, 8, DepthFormat(MaxDepth, DepthUnit) + u'X');
        break;
    case 12:
    case 13:
        text(c, 8, QStringLiteral("L") + QString::number(MbLevel) + u' ');
        break;
    default:
        break;
    }
    if (LevelShown || SafetyFactorSign)
        text(c, 12, QStringLiteral("v"));
    if (NoProfileSign)
        text(c, 11, QStringLiteral("g"));
    text(c, 3, QString::number(DiveTime) + u':');
    if (FlagSign)
        text(c, 18, QStringLiteral("w"));
    // For the stop sign, state 0 writes box 16. Otherwise, off the clock pages, box 9 takes the
    // state's icon (blank for states 1 and 2). In state 2 box 9 takes the safety-stop sign, or
    // away from the surface box 10 takes its sign instead.
    if (StopState == 0) {
        text(c, 16, QStringLiteral("q"));
    } else if (!clockPage) {
        if (StopState != 2)
            text(c, 9, stopIcon(StopState));
        else if (SafetyStopShown)
            text(c, 9, QStringLiteral("i"));
        else if (SurfaceState != 2)
            text(c, 10, QStringLiteral("n"));
    }
    auto clock = [&] {
        // Hours are unpadded, and minutes and seconds use two digits, so 3725 s draws "1:", "02,"
        // and "05;".
        const int s = ClockSeconds(Immersion, SampleIndex);
        text(c, 7, QString::number(s / 3600) + u':');
        text(c, 6, twoDigits(s / 60 % 60) + u',');
        text(c, 4, twoDigits(s % 60) + u';');
        text(c, 8, SignedTemperature(Temperature, u));
    };
    auto gas = [&] {
        text(c, 7, QStringLiteral("GA"));
        text(c, 6, QStringLiteral("S "));
        text(c, 8, DepthFormat(Mod, DepthUnit) + u'X');
        text(c, 4, InfoMode == 5 ? QStringLiteral("1 ") : QStringLiteral("d "));
    };
    const QString o2 = QString::asprintf("%3d@", int(O2Percent));
    // At the surface the depth reads dashes, and the pages and the O2 or CNS value are drawn only
    // from stop state 2 on.
    if (SurfaceState == 2) {
        text(c, 2, QStringLiteral("---"));
        if (StopState >= 2) {
            if (clockPage) {
                clock();
            } else if (gasPage) {
                gas();
            } else {
                if (InfoMode == 14 || InfoMode == 15)
                    text(c, 8, QStringLiteral(" L0 "));
                text(c, 4, QStringLiteral("--:"));
            }
            if (CnsShown && IndicatorMode == 2) {
                text(c, 0, QStringLiteral("c"));
                text(c, 14, QString::number(CnsPercent) + u'J');
            } else {
                text(c, 13, o2);
            }
        }
    } else {
        const bool tooDeep = DepthUnit == 1 ? Depth > 394 : Depth > 120;
        text(c, 2,
             SurfaceState == 1 || tooDeep ? QStringLiteral("---") : DepthFormat(Depth, DepthUnit));
        if (StopState != 0) {
            // The slow sign's box reaches down over the O2 value's first digit and the info
            // field's last: the arrow is kept above them.
            if (SlowSign)
                DrawLCDTextClearOf(c, QStringLiteral("s"), Boxes[1], Boxes[13], TClearSide::Above);
            if (InfoMode == 14 || InfoMode == 15)
                text(c, 8, QStringLiteral(" L0 "));
            if (clockPage) {
                clock();
                if (SafetyStopShown)
                    text(c, 15, QStringLiteral("Q"));
            } else if (gasPage) {
                gas();
            } else if (StopDepth > 99) {
                text(c, 4, QStringLiteral("--:"));
                text(c, 5, QStringLiteral("u"));
                text(c, 7, QStringLiteral("--:"));
                text(c, 6, QStringLiteral("--") + unit);
            } else if (!SafetyStopShown) {
                // StopTime 255 writes neither box 4 nor box 5. Below 10 it is padded to two places
                // (7 draws " 7:"), and 100 or more draws dashes.
                if (StopTime != 255) {
                    if (StopTime < 10)
                        text(c, 4, QStringLiteral(" ") + QString::number(StopTime) + u':');
                    else if (StopTime < 100)
                        text(c, 4, QString::number(StopTime) + u':');
                    else
                        text(c, 4, QStringLiteral("--:"));
                    text(c, 5, QStringLiteral("u"));
                }
                // In state 2, box 4 is written again after the stop time with the ascent time
                // padded to three places. From state 3 on, the ascent time goes to box 7, capped
                // at "99:".
                if (StopState == 2) {
                    text(c, 4, QString::asprintf("%3d:", int(AscentTime)));
                } else if (StopState >= 3) {
                    text(c, 7,
                         AscentTime < 100 ? QString::asprintf("%3d:", int(AscentTime))
                                          : QStringLiteral("99:"));
                    if (StopDepth != 0)
                        text(c, 6, QString::number(StopDepth) + unit);
                }
            } else if (StopState == 2) {
                text(c, 15, QStringLiteral("Q"));
                text(c, 6, QString::number(StopDepth) + u',');
                text(c, 4, twoDigits(StopTime) + u':');
            }
            if (IndicatorMode == 0) {
                text(c, 13, o2);
            } else if (IndicatorMode == 1) {
                text(c, 14, QString::number(AscentCns) + u'J');
            } else if (IndicatorMode == 2 && CnsPercent != 0) {
                text(c, 0, QStringLiteral("c"));
                text(c, 14, QString::number(CnsPercent) + u'J');
            }
            // Values above 6 draw no segments. From state 4 on, segment 5 is added whenever fewer
            // than six are drawn, so N2Bar 2 in state 4 draws segments 0, 1 and 5.
            const int segments = N2Bar <= 6 ? N2Bar : 0;
            for (int i = 0; i < segments; ++i)
                text(c, 17, N2Segment(i));
            if (StopState > 3 && segments < 6)
                text(c, 17, N2Segment(5));
        }
    }
    // The surface branch draws no page below stop state 2, so in states 0 and 1 this block draws
    // the average-depth page (dashes when AvgDepth is 0) or the clock.
    if (StopState == 0 || StopState == 1) {
        if (InfoMode == 11)
            text(c, 8,
                 AvgDepth == 0 ? QStringLiteral("--U") : DepthFormat(AvgDepth, DepthUnit) + u'U');
        else if (clockPage)
            clock();
    }
}
