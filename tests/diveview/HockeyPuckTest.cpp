// The hockey-puck display: boxes, texts and font heights each value set writes.

#include "diveview/display/HockeyPuck.h"
#include "DisplayRecording.h"
#include "diveview/display/SegmentGlyphs.h"
#include "platform/draw/GlyphFace.h"

#include <functional>

using platform::draw::RecordingCanvas;

namespace {

struct PuckAtDesign {
    PuckAtDesign() {
        // Puts a THockeyPuck at its design size of 903 by 651 with plain dive values and records
        // what it draws. The box names are traced into names, so each recorded op can be reported
        // as a box name, a text and a font height.
        p.DrawRect = {0, 0, 903, 651};
        // Trace points at this fixture's own names member, so a copy of the fixture would still
        // trace into the original's names. Each test therefore builds the fixture in place.
        p.Trace = &names;
        // 12.3 m, no stop, nothing else lit; the dive began at 10:15.
        p.Temperature = 20, p.InfoMode = 0, p.O2Percent = 21, p.SafetyFactorSign = false;
        // StopState 2 is the no-stop state behind the plain case's "n" sign in box 10, and
        // DiveTime 5 is written as "5:" in box 3.
        p.NoProfileSign = false, p.MaxDepth = 0, p.DiveTime = 5, p.SurfaceState = 0;
        p.WarningSign = false, p.SlowSign = false, p.Depth = 12.3, p.StopState = 2;
        p.StopDepth = 0, p.StopTime = 45, p.AscentTime = 1, p.AscentShown = false;
        p.CnsShown = false, p.LevelShown = false, p.DepthUnit = 0;
        p.SafetyStopShown = false, p.IndicatorMode = 0, p.CnsPercent = 0;
        // A fixed immersion time feeds the clock pages. With SampleIndex 100, ClockSeconds turns
        // it into 10:21:40, which the clock page case expects as "10:", "21," and "40;".
        p.Immersion = QDateTime(QDate(2024, 5, 1), QTime(10, 15, 0));
    }
    // Clearing the ops first means each call reports only its own drawing, not that of an earlier
    // draw on the same fixture.
    std::vector<Written> draw() {
        canvas.ops.clear();
        p.Draw(canvas);
        return written(canvas, names);
    }
    // Members are built in declaration order, so canvas already exists when names is constructed
    // from it.
    THockeyPuck p;
    RecordingCanvas canvas;
    BoxNames names{canvas};
};

// Builds a one-character string from a code point. The nitrogen bar cases use it for their segment
// glyphs 0x80 to 0x85, which the face covers. The cast to char16_t keeps only the low 16 bits.
QString segment(int codePoint) {
    return QString(QChar(char16_t(codePoint)));
}

} // namespace

// The defaults of a fresh THockeyPuck differ from the fixture's values, for example InfoMode 3,
// IndicatorMode 1, CnsPercent 188 and SafetyStopShown true. Every draw case in this file starts
// from the fixture's overrides instead.
TEST(HockeyPuckDraw, InitialValues) {
    THockeyPuck p;
    EXPECT_EQ(p.PicWidth, 903);
    EXPECT_EQ(p.Picture().Height(), 651);
    EXPECT_EQ(p.StopState, 2);
    EXPECT_EQ(p.InfoMode, 3);
    EXPECT_TRUE(p.SafetyStopShown);
    EXPECT_EQ(p.N2Bar, 0);
    EXPECT_EQ(p.IndicatorMode, 1);
    EXPECT_EQ(p.CnsPercent, 188);
    EXPECT_FALSE(p.FlagSign);
}

TEST(HockeyPuckDraw, NitrogenBarSegmentsStayInsideTheirBox) {
    // Drawn right-aligned at one place: each segment's ink lies inside the bar box and above the
    // one before it.
    const LCDTextBox& bar = THockeyPuck::Boxes[17].Box;
    // The box keeps its font height negated, so the em is its negation. Box 17's expected writes
    // carry a font height of 774.
    const int em = -bar.FontHeight;
    // Segment 0's advance is the width every segment must share, so all six can be drawn
    // right-aligned at one place.
    const int advance = OrvistoTextWidth(THockeyPuck::N2Segment(0), em);
    ASSERT_LE(advance, bar.Width);
    // Starting far below the box lets the first segment pass. After that, each segment's bottom
    // must lie above the previous segment's top, so the ink climbs as i grows and no two segments
    // overlap.
    double below = 1e9;
    for (int i = 0; i < 6; ++i) {
        const QChar c = THockeyPuck::N2Segment(i);
        EXPECT_EQ(OrvistoTextWidth(c, em), advance) << i;
        const QRectF ink = OrvistoGlyphs().outline(c, em).boundingRect();
        EXPECT_GE(ink.left(), 0) << i;
        EXPECT_LE(ink.right(), advance) << i;
        EXPECT_GE(ink.top(), 0) << i;
        EXPECT_LE(ink.bottom(), bar.Height) << i;
        EXPECT_LT(ink.bottom(), below) << i;
        below = ink.top();
    }
}

// Each sample adds four seconds. For example, 100 samples are 400 s, or 6 min 40 s, and 10:15:00
// plus that is 10:21:40.
TEST(HockeyPuckDraw, ClockIsTheStartPlusFourSecondsASample) {
    const QDateTime start(QDate(2024, 5, 1), QTime(10, 15, 0));
    EXPECT_EQ(ClockSeconds(start, 100), 10 * 3600 + 21 * 60 + 40);
    // At 23:59:58, one sample reaches 00:00:02, so the result wraps to 2 at midnight rather than
    // growing past one day.
    EXPECT_EQ(ClockSeconds(QDateTime(QDate(2024, 5, 1), QTime(23, 59, 58)), 1), 2); // midnight
    // An invalid start gives 0. The extreme sample counts below must still give a non-negative
    // time of day.
    EXPECT_EQ(ClockSeconds(QDateTime(), 0), 0);
    EXPECT_GE(ClockSeconds(start, INT32_MAX), 0);
    EXPECT_GE(ClockSeconds(start, INT32_MIN), 0);
}

// Each case changes a fresh fixture and lists every write in draw order as a box name, a text and
// a font height. The lists are compared as vectors, so an extra, missing or reordered write fails
// the case.
TEST(HockeyPuckDraw, BoxTextAndFontHeightForEachValueSet) {
    const Written time5{"3", "5:", 223}, noDeco{"10", "n", 173}, depth{"2", "12.3", 223},
        stop45{"4", "45:", 223}, hourglass{"5", "u", 230}, asc1{"4", "  1:", 223},
        o2{"13", " 21@", 184};
    struct Case {
        const char* name;
        std::function<void(THockeyPuck&)> set;
        std::vector<Written> expected;
    } cases[] = {
        {"plain", [](THockeyPuck&) {}, {time5, noDeco, depth, stop45, hourglass, asc1, o2}},
        {"120 m is shown",
         [](THockeyPuck& p) { p.Depth = 120; },
         {time5, noDeco, {"2", "120", 223}, stop45, hourglass, asc1, o2}},
        {"130 m is too deep",
         [](THockeyPuck& p) { p.Depth = 130; },
         {time5, noDeco, {"2", "---", 223}, stop45, hourglass, asc1, o2}},
        {"394 ft is shown",
         [](THockeyPuck& p) { p.Depth = 394, p.DepthUnit = 1; },
         {time5, noDeco, {"2", "394", 223}, stop45, hourglass, asc1, o2}},
        {"394.2 ft is too deep",
         [](THockeyPuck& p) { p.Depth = 394.2, p.DepthUnit = 1; },
         {time5, noDeco, {"2", "---", 223}, stop45, hourglass, asc1, o2}},
        {"stop time 255 leaves stop time and sign empty",
         [](THockeyPuck& p) { p.StopTime = 255, p.StopState = 3; },
         {time5, {"9", "i", 153}, depth, {"7", "  1:", 223}, o2}},
        {"stop time 100 shows dashes",
         [](THockeyPuck& p) { p.StopTime = 100, p.StopState = 3; },
         {time5, {"9", "i", 153}, depth, {"4", "--:", 223}, hourglass, {"7", "  1:", 223}, o2}},
        {"short stop, long ascent, stop depth in feet",
         [](THockeyPuck& p) {
             // A stop time of 3 is padded to " 3:". An ascent time of 150 is written as "99:", as
             // the expected list shows. A stop depth of 10 with DepthUnit 1 is written "10Y", and
             // the nitrogen bar's segment 0x80 joins the writes.
             p.StopTime = 3, p.StopState = 4, p.AscentTime = 150, p.StopDepth = 10;
             p.DepthUnit = 1, p.Depth = 40;
         },
         {time5,
          {"9", "j", 153},
          {"2", "40", 223},
          {"4", " 3:", 223},
          hourglass,
          {"7", "99:", 223},
          {"6", "10Y", 223},
          o2,
          {"17", segment(0x80), 774}}},
        {"no stop depth",
         [](THockeyPuck& p) { p.StopDepth = 100, p.StopState = 6; },
         {time5,
          {"9", "k", 153},
          depth,
          {"4", "--:", 223},
          hourglass,
          {"7", "--:", 223},
          {"6", "--V", 223},
          o2,
          {"17", segment(0x80), 774}}},
        {"nitrogen bar 0 above the ceiling: only the top segment",
         [](THockeyPuck& p) { p.StopState = 5, p.N2Bar = 0; },
         {time5,
          {"9", "r", 153},
          depth,
          stop45,
          hourglass,
          {"7", "  1:", 223},
          o2,
          {"17", segment(0x80), 774}}},
        {"nitrogen bar 3: the first three segments at one place",
         [](THockeyPuck& p) { p.N2Bar = 3; },
         {time5,
          noDeco,
          depth,
          stop45,
          hourglass,
          asc1,
          o2,
          {"17", segment(0x85), 774},
          {"17", segment(0x84), 774},
          {"17", segment(0x83), 774}}},
        {"nitrogen bar 7 is out of range",
         [](THockeyPuck& p) { p.N2Bar = 7; },
         {time5, noDeco, depth, stop45, hourglass, asc1, o2}},
        {"clock page",
         [](THockeyPuck& p) { p.InfoMode = 1, p.SampleIndex = 100; },
         {time5,
          depth,
          {"7", "10:", 223},
          {"6", "21,", 223},
          {"4", "40;", 223},
          {"8", "20<", 184},
          o2}},
        {"clock page in Fahrenheit during a safety stop",
         [](THockeyPuck& p) { p.InfoMode = 2, p.SafetyStopShown = true, p.Temperature = -5; },
         {time5,
          depth,
          {"7", "10:", 223},
          {"6", "15,", 223},
          {"4", "00;", 223},
          {"8", "-5>", 184},
          {"15", "Q", 94},
          o2}},
        {"gas page",
         [](THockeyPuck& p) { p.InfoMode = 6, p.Mod = 33.2; },
         {time5,
          noDeco,
          depth,
          {"7", "GA", 223},
          {"6", "S ", 223},
          {"8", "33.2X", 184},
          {"4", "d ", 223},
          o2}},
        {"MOD page needs a stop state",
         [](THockeyPuck& p) { p.InfoMode = 9, p.Mod = 33.2; },
         {{"8", "33.2X", 184}, time5, noDeco, depth, stop45, hourglass, asc1, o2}},
        {"MOD page in gauge mode is empty",
         [](THockeyPuck& p) { p.InfoMode = 9, p.Mod = 33.2, p.StopState = 0; },
         {time5, {"16", "q", 115}, depth}},
        {"average depth at no stop shows nothing",
         [](THockeyPuck& p) { p.InfoMode = 11, p.AvgDepth = 7.5; },
         {time5, noDeco, depth, stop45, hourglass, asc1, o2}},
        {"average depth in gauge mode",
         [](THockeyPuck& p) { p.InfoMode = 11, p.AvgDepth = 7.5, p.StopState = 0; },
         {time5, {"16", "q", 115}, depth, {"8", "7.5U", 184}}},
        {"no average depth yet",
         [](THockeyPuck& p) { p.InfoMode = 11, p.StopState = 1; },
         {time5, {"9", " ", 223}, depth, stop45, hourglass, o2, {"8", "--U", 184}}},
        {"maximum depth, MB level, temperature pages",
         [](THockeyPuck& p) { p.InfoMode = 10, p.MaxDepth = 99.94; },
         {{"8", "99.9X", 184}, time5, noDeco, depth, stop45, hourglass, asc1, o2}},
        {"MB level page",
         [](THockeyPuck& p) { p.InfoMode = 13, p.MbLevel = 2; },
         {{"8", "L2 ", 184}, time5, noDeco, depth, stop45, hourglass, asc1, o2}},
        {"too hot",
         [](THockeyPuck& p) { p.InfoMode = 8, p.Temperature = 200; },
         {{"8", "199>", 184}, time5, noDeco, depth, stop45, hourglass, asc1, o2}},
        // The slow sign is written smaller, above the O2 value and the info field.
        {"level-0 page",
         [](THockeyPuck& p) { p.InfoMode = 15, p.SlowSign = true; },
         {time5, noDeco, depth, {"1", "s", 164}, {"8", " L0 ", 184}, stop45, hourglass, asc1, o2}},
        {"safety stop countdown",
         [](THockeyPuck& p) { p.SafetyStopShown = true, p.StopDepth = 3, p.StopTime = 5; },
         {time5, {"9", "i", 153}, depth, {"15", "Q", 94}, {"6", "3,", 223}, {"4", "05:", 223}, o2}},
        {"indicator: ascent value",
         [](THockeyPuck& p) { p.IndicatorMode = 1, p.AscentCns = 40; },
         {time5, noDeco, depth, stop45, hourglass, asc1, {"14", "40J", 184}}},
        {"indicator: CNS",
         [](THockeyPuck& p) { p.IndicatorMode = 2, p.CnsPercent = 12; },
         {time5, noDeco, depth, stop45, hourglass, asc1, {"0", "c", 196}, {"14", "12J", 184}}},
        {"indicator: CNS 0 shows nothing",
         [](THockeyPuck& p) { p.IndicatorMode = 2, p.CnsPercent = 0; },
         {time5, noDeco, depth, stop45, hourglass, asc1}},
        {"surface with CNS",
         [](THockeyPuck& p) {
             // At the surface, the depth and stop boxes show only dashes. CnsShown with
             // IndicatorMode 2 still writes the CNS sign and its value of 40.
             p.SurfaceState = 2, p.IndicatorMode = 2, p.CnsShown = true, p.CnsPercent = 40;
         },
         {time5, {"2", "---", 223}, {"4", "--:", 223}, {"0", "c", 196}, {"14", "40J", 184}}},
        {"surface in the altitude class shows only dashes",
         [](THockeyPuck& p) { p.SurfaceState = 2, p.StopState = 1; },
         {time5, {"9", " ", 223}, {"2", "---", 223}}},
        {"signs",
         [](THockeyPuck& p) {
             // Each sign has its own box and font height. The flag is written at 200 into box 18,
             // between the time and the no-stop sign.
             p.SafetyFactorSign = true, p.NoProfileSign = true, p.FlagSign = true;
         },
         {{"12", "v", 90},
          {"11", "g", 89},
          time5,
          {"18", "w", 200}, // the flag fits its box
          noDeco,
          depth,
          stop45,
          hourglass,
          asc1,
          o2}},
    };
    // Every case gets a new PuckAtDesign, so values set by one case never reach the next.
    for (const auto& c : cases) {
        PuckAtDesign h;
        c.set(h.p);
        EXPECT_EQ(h.draw(), c.expected) << c.name;
    }
}

// This test checks placement only. It draws each sign-bearing state and leaves it to
// ExpectTextsInsideTheirBoxes to check that every written text lies wholly inside its box.
TEST(HockeyPuckDraw, EverySignShowsWholeInItsBox) {
    struct Case {
        const char* name;
        std::function<void(THockeyPuck&)> set;
    } const cases[] = {
        {"stop here", [](THockeyPuck& p) { p.StopState = 3; }},
        {"deco stop", [](THockeyPuck& p) { p.StopState = 4; }},
        {"level stop", [](THockeyPuck& p) { p.StopState = 5; }},
        {"level and deco stop", [](THockeyPuck& p) { p.StopState = 6; }},
        {"safety stop", [](THockeyPuck& p) { p.SafetyStopShown = true; }},
        {"slow", [](THockeyPuck& p) { p.SlowSign = true; }},
        {"flag", [](THockeyPuck& p) { p.FlagSign = true; }},
        {"no profile, level and surface",
         [](THockeyPuck& p) { p.NoProfileSign = true, p.LevelShown = true, p.StopState = 0; }},
    };
    // The second rectangle is about a third of the design size and is offset from the origin.
    // Boxes must scale and shift with DrawRect and still hold their texts, not only at 903 by 651.
    for (const TRect rect : {TRect{0, 0, 903, 651}, TRect{4, 2, 304, 218}}) {
        for (const Case& c : cases) {
            // Labels any failure with the case name and the draw width, since one loop covers both
            // rectangles.
            SCOPED_TRACE(testing::Message() << c.name << " in " << rect.Width() << " px");
            PuckAtDesign d;
            // DrawRect is set before the case's changes and before drawing, replacing the
            // fixture's design-size rectangle.
            d.p.DrawRect = rect;
            c.set(d.p);
            d.draw();
            ExpectTextsInsideTheirBoxes(d.canvas, d.names);
        }
    }
}
