// The emulated display: fitting the picture, the boxes, texts and font heights each value set
// writes (on a recording canvas), the display types, the print copy.

#include "DisplayRecording.h"
#include "diveview/display/QRDisplay.h"
#include "platform/draw/GlyphFace.h"
#include "platform/draw/RecordingCanvas.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>

using platform::draw::DrawOp;
using platform::draw::RecordingCanvas;

namespace {

// Orvisto at half its design size: DrawRect 491 wide, so Scale is 0.5.
struct HalfOrvisto {
    // The base value set for the Orvisto cases; the DrawRect 491 pixels wide gives a Scale of 0.5.
    HalfOrvisto() {
        o.DrawRect = {10, 20, 501, 370};
        // Trace can point at names here: members are built in declaration order, and the
        // constructor body runs after all of them exist.
        o.Trace = &names;
        // A dive at 12.3 m with nothing else lit.
        o.Temperature = 20, o.InfoMode = 3, o.O2Percent = 21, o.SafetyFactorSign = false;
        o.NoProfileSign = false, o.MaxDepth = 0, o.DiveTime = 5, o.SurfaceState = 0;
        o.WarningSign = false, o.SlowSign = false, o.Depth = 12.3, o.StopState = 2;
        o.StopDepth = 0, o.StopTime = 45, o.AscentTime = 1, o.AscentShown = false;
        o.CnsShown = false, o.LevelShown = false, o.DepthUnit = 0;
    }
    // Clears the recorded ops first, so each call returns only the texts of its own drawing, in
    // the Orvisto face and with no rectangle checks.
    std::vector<Written> draw() {
        canvas.ops.clear();
        o.Draw(canvas);
        return written(canvas, names);
    }
    // The declaration order matters: names keeps a reference to canvas, so canvas must be built
    // before it.
    TOrvisto o;
    RecordingCanvas canvas;
    BoxNames names{canvas};
};

// The one-character text the stop icon box gets with the base StopState of 2; other stop states
// give other characters in the cases below.
const QString kNoStop = QString(QChar(0x90));

// Builds a QRect from its left, top, right and bottom edges, the right and bottom lying just
// outside it: edges(16, 28, 111, 74) is QRect(16, 28, 95, 46).
QRect edges(int l, int t, int r, int b) {
    return QRect(l, t, r - l, b - t);
}

} // namespace

// FormatTenths takes an integer count of tenths: 123 gives "12.3".
TEST(DisplayFormats, TenthsAndDepths) {
    EXPECT_EQ(FormatTenths(123), "12.3");
    EXPECT_EQ(FormatTenths(5), "0.5");
    // The sign goes in front, never between the digits.
    EXPECT_EQ(FormatTenths(-5), "-0.5");
    EXPECT_EQ(FormatTenths(-123), "-12.3");
    // DepthFormat gives one decimal below 100 in metres and none from 100 up, rounding first:
    // 99.94 gives "99.9", but 99.95 rounds to 100.0 and gives "100". In unit 1 it rounds to whole
    // numbers: 12.5 gives "13".
    struct Case {
        double v;
        int unit;
        const char* text;
    } cases[] = {{105.26, 0, "105"}, {99.94, 0, "99.9"}, {99.95, 0, "100"}, {0.04, 0, "0.0"},
                 {12.3, 0, "12.3"},  {105.6, 1, "106"},  {12.5, 1, "13"},   {-0.5, 0, "-0.5"}};
    for (const auto& c : cases)
        EXPECT_EQ(DepthFormat(c.v, c.unit), c.text) << c.v;
}

// In the tall rectangle the picture is 96 x 68 in each mode. Mode 1 puts it 4 rows below the top
// (20 + 4 = 24), mode 2 4 rows above the bottom (300 - 4 = 296), and mode 0 centres it around row
// 160 (126 to 194).
TEST(DisplayFit, FitLCDPictureCases) {
    struct Case {
        TRect r;
        int mode;
        TRect drawRect;
        int result;
    } cases[] = {
        // Wider than the picture: the width follows the height, centred both ways.
        {{0, 0, 150, 100}, 0, {7, 2, 142, 98}, 67},
        // Narrower: the height follows the width, at the top or the bottom of the rectangle.
        {{10, 20, 110, 300}, 1, {12, 24, 108, 92}, 47},
        {{10, 20, 110, 300}, 2, {12, 228, 108, 296}, 47},
        {{10, 20, 110, 300}, 0, {12, 126, 108, 194}, 47},
        // Nothing to draw in: a rectangle without area.
        {{0, 0, 0, 0}, 0, {0, 0, -1, -1}, 0},
    };
    // A new model for each case, so no DrawRect carries over from the case before.
    for (const auto& c : cases) {
        TOrvisto o;
        EXPECT_EQ(o.FitLCDPicture(c.r, c.mode), c.result) << c.r.Right << " " << c.mode;
        EXPECT_EQ(o.DrawRect, c.drawRect) << c.r.Right << " " << c.mode;
    }
}

// A picture with no width gives a fit of 0 and leaves the DrawRect as it was; Draw then records no
// op at all.
TEST(DisplayFit, AnEmptyPictureFitsToNothingAndDrawsNothing) {
    TOrvisto o;
    o.DrawRect = {1, 2, 3, 4};
    o.SetPicture(TLCDPicture());
    EXPECT_EQ(o.PicWidth, 0);
    EXPECT_EQ(o.FitLCDPicture({0, 0, 300, 200}, 0), 0);
    EXPECT_EQ(o.DrawRect, (TRect{1, 2, 3, 4}));
    RecordingCanvas canvas;
    o.Draw(canvas);
    EXPECT_TRUE(canvas.ops.empty());
}

TEST(DisplayFit, NoDrawingAreaDrawsNothing) {
    // Three rectangles with no room to draw in: empty, one pixel, and one whose right and bottom
    // lie before its left and top.
    for (const TRect r : {TRect{0, 0, 0, 0}, TRect{0, 0, 1, 1}, TRect{50, 50, 40, 30}}) {
        TOrvisto o;
        TBrev b;
        o.FitLCDPicture(r, 0);
        b.FitLCDPicture(r, 1);
        RecordingCanvas canvas;
        o.Draw(canvas);
        b.Draw(canvas);
        // Both models draw onto the same canvas, so an empty canvas means neither drew anything.
        EXPECT_TRUE(canvas.ops.empty()) << r.Right;
    }
}

// Each case starts from HalfOrvisto's base values and changes a few fields. The expected list
// holds every text written, in drawing order, with its box and its em height at Scale 0.5; a box
// left out of a list is one the case does not draw.
TEST(OrvistoDraw, BoxTextAndFontHeightForEachValueSet) {
    struct Case {
        const char* name;
        std::function<void(TOrvisto&)> set;
        std::vector<Written> expected;
    };
    // The texts shared by most cases, all taken from the base value set.
    const Written temp20{"temperature", "20C", 60}, o2{"O2", " 21O", 60},
        time5{"dive time", "5:", 110}, depth{"depth", "12.3", 129}, stop45{"stop time", "l45:", 82},
        asc1{"ascent time", "1:", 92}, icon{"stop icon", kNoStop, 104};
    // Temperatures are held to two digits: 250 is written "199C" and -120 "_99C". InfoMode 10
    // leaves the temperature out. A MaxDepth of 0 is not written, but 105.26 and 99.94 are.
    const Case cases[] = {
        {"plain", [](TOrvisto&) {}, {temp20, o2, time5, depth, stop45, asc1, icon}},
        {"hot",
         [](TOrvisto& o) { o.Temperature = 250; },
         {{"temperature", "199C", 60}, o2, time5, depth, stop45, asc1, icon}},
        {"very cold",
         [](TOrvisto& o) { o.Temperature = -120; },
         {{"temperature", "_99C", 60}, o2, time5, depth, stop45, asc1, icon}},
        {"cold",
         [](TOrvisto& o) { o.Temperature = -5; },
         {{"temperature", "_5C", 60}, o2, time5, depth, stop45, asc1, icon}},
        {"not measured",
         [](TOrvisto& o) { o.TemperatureShown = false; },
         {{"temperature", "--C", 60}, o2, time5, depth, stop45, asc1, icon}},
        {"Fahrenheit",
         [](TOrvisto& o) { o.InfoMode = 4, o.Temperature = 68; },
         {{"temperature", "68F", 60}, o2, time5, depth, stop45, asc1, icon}},
        {"info mode 10",
         [](TOrvisto& o) { o.InfoMode = 10; },
         {o2, time5, depth, stop45, asc1, icon}},
        {"maximum depth over 100 m",
         [](TOrvisto& o) { o.MaxDepth = 105.26; },
         {temp20, o2, {"maximum depth", "105", 88}, time5, depth, stop45, asc1, icon}},
        {"maximum depth below 100 m",
         [](TOrvisto& o) { o.MaxDepth = 99.94; },
         {temp20, o2, {"maximum depth", "99.9", 88}, time5, depth, stop45, asc1, icon}},
        {"no stop depth",
         [](TOrvisto& o) { o.StopDepth = 100, o.StopState = 4; },
         {temp20,
          o2,
          time5,
          depth,
          {"stop time", "l--:", 82},
          {"ascent time", "--:", 92},
          {"stop depth", "--m", 92},
          {"stop icon", QString(QChar(0x92)), 104}}},
        {"stop time too long",
         [](TOrvisto& o) { o.StopTime = 150, o.StopDepth = 3, o.StopState = 5; },
         {temp20,
          o2,
          time5,
          depth,
          asc1,
          {"stop depth", "3m", 92},
          {"stop icon", QString(QChar(0x93)), 104}}},
        {"short stop, long ascent, feet",
         [](TOrvisto& o) {
             // A stop time of 7 is padded to "l 7:", an ascent of 120 is held at "99:", and in
             // feet the depth 40.4 becomes "40", with "f" after the stop depth.
             o.StopTime = 7, o.AscentTime = 120, o.StopDepth = 10, o.StopState = 6;
             o.DepthUnit = 1, o.Depth = 40.4;
         },
         {temp20,
          o2,
          time5,
          {"depth", "40", 129},
          {"stop time", "l 7:", 82},
          {"ascent time", "99:", 92},
          {"stop depth", "10f", 92},
          {"stop icon", QString(QChar(0x94)), 104}}},
        {"gauge",
         [](TOrvisto& o) { o.StopState = 0; },
         {temp20, o2, time5, depth, {"stop icon", " ", 104}}},
        {"surface, altitude class",
         [](TOrvisto& o) {
             // At the surface (SurfaceState 2) the depth becomes "---" and no stop, ascent or icon
             // is drawn, while CNS still is. The warning and slow signs set here do not appear in
             // the expected list.
             o.SurfaceState = 2, o.StopState = 1, o.CnsShown = true, o.AscentCns = 12;
             o.WarningSign = true, o.SlowSign = true;
         },
         {temp20,
          o2,
          time5,
          {"depth", "---", 129},
          {"ascent/CNS sign", "%", 130},
          {"CNS sign", "c", 80},
          {"ascent/CNS value", "12", 68}}},
        {"surface, no stop",
         [](TOrvisto& o) { o.SurfaceState = 2; },
         {temp20, o2, time5, {"depth", "---", 129}, {"ascent time", "--:", 92}}},
        {"shallow",
         [](TOrvisto& o) { o.SurfaceState = 1; },
         {temp20, o2, time5, {"depth", "---", 129}, stop45, asc1, icon}},
        {"ascent wins over CNS",
         [](TOrvisto& o) { o.AscentShown = true, o.CnsShown = true, o.AscentCns = 40; },
         {temp20,
          o2,
          time5,
          depth,
          stop45,
          asc1,
          icon,
          {"ascent/CNS sign", "p", 130},
          {"ascent/CNS value", "40", 68}}},
        {"CNS",
         [](TOrvisto& o) { o.CnsShown = true, o.AscentCns = 188; },
         {temp20,
          o2,
          time5,
          depth,
          stop45,
          asc1,
          icon,
          {"ascent/CNS sign", "%", 130},
          {"CNS sign", "c", 80},
          {"ascent/CNS value", "188", 68}}},
        {"MB level and signs",
         [](TOrvisto& o) {
             // With LevelShown set, the O2 box shows the MB level (" L2") instead of the oxygen
             // percentage.
             o.LevelShown = true, o.MbLevel = 2, o.NoProfileSign = true, o.WarningSign = true;
             o.SlowSign = true;
         },
         {temp20,
          {"O2", " L2", 60},
          {"O2 side sign", "v", 60},
          {"no-profile sign", "g", 60},
          time5,
          {"attention sign", "a", 165},
          {"slow sign", "s", 166},
          depth,
          stop45,
          asc1,
          icon}},
        {"safety factor",
         [](TOrvisto& o) { o.SafetyFactorSign = true, o.O2Percent = 100; },
         {temp20, {"O2", "100O", 60}, {"O2 side sign", "b", 60}, time5, depth, stop45, asc1, icon}},
    };
    // A fresh HalfOrvisto for each case; Scale must still be 0.5 after drawing, whatever the
    // values.
    for (const auto& c : cases) {
        HalfOrvisto h;
        c.set(h.o);
        EXPECT_EQ(h.draw(), c.expected) << c.name;
        EXPECT_DOUBLE_EQ(h.o.Scale, 0.5);
    }
}

// MaxDepth 20 is set so that the maximum depth box is drawn and its clip can be checked.
TEST(OrvistoDraw, BoxesAreScaledFromTheDrawRect) {
    HalfOrvisto h;
    h.o.MaxDepth = 20;
    h.canvas.ops.clear();
    h.o.Draw(h.canvas);
    // Left = 10 + round(X x 0.5), Top = 20 + round(Y x 0.5), right and bottom from X + Width.
    const std::map<std::string, QRect> rects{
        {"temperature", edges(16, 28, 111, 74)}, // 8.5 -> 8, 53.5 -> 54
        {"O2", edges(384, 28, 484, 73)},         // 374.5 -> 374, 474.5 -> 474
        {"depth", edges(29, 96, 191, 206)},
        {"maximum depth", edges(27, 274, 142, 345)}};
    // written is called here only for its clip checks against rects; the texts it returns are not
    // used.
    written(h.canvas, h.names, rects);
    // Right-aligned texts end at the box's right edge, O2 starts at its left.
    for (const DrawOp& op : h.canvas.ops) {
        if (op.kind != DrawOp::Text)
            continue;
        // "12.3" is right-aligned: its run ends at 191, the right edge of the depth box.
        if (op.text == "12.3") {
            EXPECT_EQ(op.rect.x() + op.rect.width(), 191);
        }
        // " 21O" is left-aligned: it starts at 384, the left edge of the O2 box.
        if (op.text == " 21O") {
            EXPECT_EQ(op.x1, 384);
        }
    }
}

// Brev's default values give the test pattern of every box lit; the other cases clear the parts
// they leave out.
TEST(BrevDraw, BoxTextAndFontHeightForEachValueSet) {
    struct Case {
        const char* name;
        std::function<void(TBrev&)> set;
        std::vector<Written> expected;
    } cases[] = {
        {"test pattern",
         [](TBrev&) {},
         {{"pressure", "8888", 77},
          {"pressure unit", "B", 80},
          {"RBT", "88:", 106},
          {"RBT sign", "R", 106},
          {"reserve sign", "N", 86},
          {"workload sign", "W", 104}}},
        {"psi, no RBT, no signs",
         [](TBrev& b) {
             b.PressureUnit = 1, b.Rbt = -1, b.ReserveSign = false, b.WorkloadSign = false;
             b.TankPressure = 2900;
         },
         {{"pressure", "2900", 77}, {"pressure unit", "P", 80}}},
        {"no pressure, psi",
         [](TBrev& b) { b.PressureShown = 0, b.PressureUnit = 1; },
         {{"pressure", "----", 77}}},
        {"no pressure, bar", [](TBrev& b) { b.PressureShown = 0; }, {{"pressure", "---", 77}}},
        {"RBT 0",
         [](TBrev& b) { b.Rbt = 0, b.ReserveSign = false, b.WorkloadSign = false; },
         {{"pressure", "8888", 77},
          {"pressure unit", "B", 80},
          {"RBT", "0:", 106},
          {"RBT sign", "R", 106}}},
    };
    for (const auto& c : cases) {
        TBrev b;
        RecordingCanvas canvas;
        BoxNames names(canvas);
        b.Trace = &names;
        b.DrawRect = {0, 0, 407, 225}; // 407 / 815: -154 x 0.4994 = -76.9
        c.set(b);
        b.Draw(canvas);
        EXPECT_EQ(written(canvas, names), c.expected) << c.name;
    }
}

namespace {

// The Picture ops of a drawing, in the order they were drawn.
std::vector<DrawOp> pictures(const RecordingCanvas& canvas) {
    std::vector<DrawOp> out;
    for (const auto& op : canvas.ops)
        if (op.kind == DrawOp::Picture)
            out.push_back(op);
    return out;
}

} // namespace

// dsDCKC draws two pictures, Orvisto first and Brev below it.
TEST(DisplayTypes, AirIntegratedHangsBrevBelowOrvisto) {
    TDisplay d;
    d.SetLCDType(dsDCKC);
    RecordingCanvas canvas;
    d.Paint(canvas, QRect(0, 0, 400, 200));
    const auto p = pictures(canvas);
    ASSERT_EQ(p.size(), 2u);
    // Upper 60 % = 120 rows; Orvisto 161 x 115 centred, 2 rows above the 60 % line.
    EXPECT_EQ(p[0].rect, edges(119, 3, 280, 118));
    // Brev in (0, 120, 400, 120 + 80): 80 = round(4 x 120 / 6) from fitting Orvisto.
    EXPECT_EQ(d.Brev.DrawRect, (TRect{130, 121, 269, 198}));
    EXPECT_EQ(p[1].rect, edges(130, 121, 269, 198));
}

// Types 7 and 255 fall back to a single picture, placed like dsDCZ and dsDCKP; at 150 x 100 this
// is the same centred rectangle as the first FitLCDPicture case.
TEST(DisplayTypes, EachTypeDrawsItsModels) {
    struct Case {
        int type;
        int pictures;
    } cases[] = {{dsDCZ, 1}, {dsDCKP, 1}, {dsDCKC, 2}, {7, 1}, {255, 1}};
    for (const auto& c : cases) {
        TDisplay d;
        d.SetLCDType(TDCom(c.type));
        RecordingCanvas canvas;
        d.Paint(canvas, QRect(0, 0, 150, 100));
        const auto p = pictures(canvas);
        ASSERT_EQ(int(p.size()), c.pictures) << c.type;
        if (c.pictures == 1) {
            EXPECT_EQ(p[0].rect, edges(7, 2, 142, 98)) << c.type;
        }
    }
}

// Each of these four types must draw exactly one model, and the first box it fills must hold the
// value given here.
TEST(DisplayTypes, TypesThreeToSixDrawTheirModels) {
    struct Case {
        TDCom type;
        const char* model;
        std::string firstText;               // the box of the first value drawn
    } cases[] = {{dsDCKZ, "KestoRul", "32"}, // variant Z: the maximum depth
                 {dsDCKT, "KestoRul", "9"},  // variant T: the info field (maximum depth)
                 {dsDCHP, "HockeyPuck", "8"},
                 {dsDCKL, "Zenthra", "Z5"}};
    for (const auto& c : cases) {
        TDisplay d;
        d.SetLCDType(c.type);
        RecordingCanvas canvas;
        BoxNames names(canvas);
        for (TLCD* m : std::initializer_list<TLCD*>{&d.Orvisto, &d.Brev, &d.KestoRul, &d.HockeyPuck,
                                                    &d.Zenthra})
            m->Trace = &names;
        d.Paint(canvas, QRect(0, 0, 300, 200));
        // Only one ModelBegins is recorded, so no other model drew on this canvas.
        ASSERT_EQ(names.models.size(), 1u) << c.model;
        EXPECT_EQ(names.models.begin()->second, c.model);
        ASSERT_FALSE(names.boxes.empty()) << c.model;
        EXPECT_EQ(names.boxes.begin()->second, c.firstText) << c.model;
        const auto p = pictures(canvas);
        ASSERT_EQ(p.size(), 1u);
        // Centred, mode 0, in the whole control.
        const TLCD& model = c.type == dsDCHP   ? static_cast<const TLCD&>(d.HockeyPuck)
                            : c.type == dsDCKL ? static_cast<const TLCD&>(d.Zenthra)
                                               : static_cast<const TLCD&>(d.KestoRul);
        EXPECT_EQ(p[0].rect, model.DrawRect.toQRect()) << c.model;
        // Top plus bottom equal to 199 means the picture is centred vertically in rows 0 to 199.
        EXPECT_EQ(model.DrawRect.Top + model.DrawRect.Bottom, 200 - 1) << c.model;

        // Drawn again without fitting: the same models and places.
        RecordingCanvas again;
        // DrawValues refits nothing; it draws with the DrawRect left by the Paint above.
        d.DrawValues(again);
        const auto q = pictures(again);
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0].rect, p[0].rect) << c.model;
        // The traces are cleared because names is destroyed before d at the end of each pass, and
        // the models would otherwise point at it while d is destroyed.
        for (TLCD* m : std::initializer_list<TLCD*>{&d.Orvisto, &d.Brev, &d.KestoRul, &d.HockeyPuck,
                                                    &d.Zenthra})
            m->Trace = nullptr;
    }
}

// The copies pass the Orvisto and Brev values on to the other models and leave each model's own
// fields alone. For Zenthra, InfoMode, AscentShown and AscentCns keep their own values (9, true,
// 77) instead of Orvisto's.
TEST(DisplayTypes, CopiesFromTheMasterValues) {
    TDisplay d;
    TOrvistoValues o;
    o.Temperature = 21, o.MbLevel = 3, o.O2Percent = 32, o.Depth = 17.2, o.MaxDepth = 25.5;
    o.DiveTime = 34, o.StopTime = 5, o.StopDepth = 6, o.AscentTime = 7, o.AscentCns = 9;
    o.CnsShown = false, o.InfoMode = 4, o.AscentShown = false, o.SlowSign = false;
    o.LevelShown = true, o.SafetyFactorSign = false, o.NoProfileSign = false;
    o.WarningSign = false, o.StopState = 5, o.DepthUnit = 1, o.SurfaceState = 1;
    static_cast<TOrvistoValues&>(d.Orvisto) = o;
    // TBrevValues in order: tank pressure 180, PressureShown 2, RBT 33, reserve and workload signs
    // off, PressureUnit 1, as the checks below read them.
    static_cast<TBrevValues&>(d.Brev) = TBrevValues{180, 2, 33, false, false, 1};
    // The readout's own fields of the models stay.
    d.KestoRul.SafetyStopShown = false, d.KestoRul.NoPressureSignal = false;
    d.KestoRul.TankSymbols = 3;
    d.HockeyPuck.N2Bar = 4;
    d.Zenthra.InfoMode = 9, d.Zenthra.AscentShown = true, d.Zenthra.AscentCns = 77;
    d.Zenthra.GasSwitch = 4;
    d.CopyToKestoRul();
    d.CopyToHockeyPuck();
    d.CopyToZenthra();

    EXPECT_EQ(static_cast<const TOrvistoValues&>(d.KestoRul), o);
    EXPECT_EQ(d.KestoRul.TankPressure, 180);
    EXPECT_EQ(d.KestoRul.PressureShown, 2);
    EXPECT_EQ(d.KestoRul.Rbt, 33);
    EXPECT_FALSE(d.KestoRul.ReserveSign);
    EXPECT_FALSE(d.KestoRul.WorkloadSign);
    EXPECT_EQ(d.KestoRul.PressureUnit, 1);
    EXPECT_FALSE(d.KestoRul.SafetyStopShown);
    EXPECT_EQ(d.KestoRul.TankSymbols, 3);

    EXPECT_EQ(static_cast<const TOrvistoValues&>(d.HockeyPuck), o);
    EXPECT_EQ(d.HockeyPuck.N2Bar, 4);

    TOrvistoValues z = o;
    z.InfoMode = 9, z.AscentShown = true, z.AscentCns = 77;
    EXPECT_EQ(static_cast<const TOrvistoValues&>(d.Zenthra), z);
    EXPECT_EQ(d.Zenthra.TankPressure, 180);
    EXPECT_EQ(d.Zenthra.PressureShown, 2);
    EXPECT_EQ(d.Zenthra.Rbt, 33);
    EXPECT_EQ(d.Zenthra.PressureUnit, 1);
    EXPECT_EQ(d.Zenthra.GasSwitch, 4);
}

// Paint must not change the models; only RedrawValues moves Zenthra on (Page 7 to 3,
// MessageWasShown set). After that, two DrawValues calls must write the same texts.
TEST(DisplayTypes, RedrawValuesPreparesOnceAndRepaintsShowTheSame) {
    TDisplay d;
    d.SetLCDType(dsDCKL);
    d.Zenthra.SurfaceState = 2, d.Zenthra.PdisState = 1, d.Zenthra.Page = 7;
    d.Zenthra.MessageShown = true, d.Zenthra.MissedDecoAlarm = true, d.Zenthra.SlowSign = false;
    RecordingCanvas first;
    d.Paint(first, QRect(0, 0, 300, 200));
    // Painting changes nothing.
    EXPECT_EQ(d.Zenthra.Page, 7);
    EXPECT_FALSE(d.Zenthra.MessageWasShown);
    d.RedrawValues();
    EXPECT_EQ(d.Zenthra.Page, 3);
    EXPECT_TRUE(d.Zenthra.MessageWasShown);
    RecordingCanvas a, b;
    d.DrawValues(a);
    d.DrawValues(b);
    ASSERT_EQ(a.ops.size(), b.ops.size());
    for (std::size_t i = 0; i < a.ops.size(); ++i)
        EXPECT_EQ(a.ops[i].text, b.ops[i].text) << i;
}

// The default type is dsDCKP; lcdTypeChanged is emitted only when the type actually changes.
TEST(DisplayTypes, SettingTheSameTypeNeitherClearsNorRepaints) {
    TDisplay d;
    int changes = 0;
    QObject::connect(&d, &TDisplay::lcdTypeChanged, [&] { ++changes; });
    EXPECT_EQ(d.LCDType(), dsDCKP);
    d.SetLCDType(dsDCKP);
    EXPECT_EQ(changes, 0);
    d.SetLCDType(dsDCZ);
    EXPECT_EQ(changes, 1);
    d.SetLCDType(dsDCZ);
    EXPECT_EQ(changes, 1);
}

// RedrawValues asks for one redraw. DrawValues then uses the rectangles fitted by the 400 x 200
// Paint (the same as in the air-integrated test) and shows the new dive time 42.
TEST(DisplayTypes, RedrawValuesDrawsInTheLastRectWithoutFitting) {
    TDisplay d;
    d.SetLCDType(dsDCKC);
    RecordingCanvas first;
    d.Paint(first, QRect(0, 0, 400, 200));
    int asked = 0;
    QObject::connect(&d, &TDisplay::redrawRequested, [&] { ++asked; });
    d.Orvisto.DiveTime = 42;
    d.RedrawValues();
    EXPECT_EQ(asked, 1);
    RecordingCanvas again;
    d.DrawValues(again);
    const auto p = pictures(again);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].rect, edges(119, 3, 280, 118));
    EXPECT_EQ(p[1].rect, edges(130, 121, 269, 198));
    bool found = false;
    for (const auto& op : again.ops)
        found = found || (op.kind == DrawOp::Text && op.text == "42:");
    EXPECT_TRUE(found);
}

// AssignDisplay must carry over the Orvisto and Brev values and the display type.
TEST(PrintedDisplay, AssignCopiesEveryValueAndTheType) {
    TDisplay screen;
    screen.SetLCDType(dsDCKC);
    TOrvistoValues o;
    o.Temperature = 21, o.MbLevel = 3, o.O2Percent = 32, o.Depth = 17.2, o.MaxDepth = 25.5;
    o.DiveTime = 34, o.StopTime = 5, o.StopDepth = 6, o.AscentTime = 7, o.AscentCns = 9;
    o.CnsShown = false, o.InfoMode = 4, o.AscentShown = false, o.SlowSign = false;
    o.LevelShown = true, o.SafetyFactorSign = false, o.NoProfileSign = false;
    o.WarningSign = false, o.StopState = 5, o.DepthUnit = 1, o.SurfaceState = 1;
    static_cast<TOrvistoValues&>(screen.Orvisto) = o;
    const TBrevValues b{180, 2, 33, false, false, 1};
    static_cast<TBrevValues&>(screen.Brev) = b;

    TQRDisplay printed;
    printed.AssignDisplay(screen);
    EXPECT_EQ(static_cast<const TOrvistoValues&>(printed.Orvisto), o);
    EXPECT_EQ(static_cast<const TBrevValues&>(printed.Brev), b);
    EXPECT_EQ(printed.LCDType(), dsDCKC);

    // Printed into the printable's rectangle, it draws what the screen draws there.
    RecordingCanvas onScreen, onPrinter;
    // The screen is painted into the rectangle the printed copy is expected to draw in: one pixel
    // in from the left and top, two in from the right and bottom of the print rectangle.
    screen.Paint(onScreen, edges(11, 21, 308, 218));
    printed.Print(onPrinter, QRect(10, 20, 300, 200));
    ASSERT_EQ(onScreen.ops.size(), onPrinter.ops.size());
    for (std::size_t i = 0; i < onScreen.ops.size(); ++i) {
        EXPECT_EQ(onScreen.ops[i].kind, onPrinter.ops[i].kind) << i;
        EXPECT_EQ(onScreen.ops[i].rect, onPrinter.ops[i].rect) << i;
        EXPECT_EQ(onScreen.ops[i].text, onPrinter.ops[i].text) << i;
    }
}

// The values of the later models and the state they hold between redraws, such as Zenthra's held
// maximum, must also reach the printed copy.
TEST(PrintedDisplay, AssignCopiesTheLaterModelsAndTheirHeldState) {
    TDisplay screen;
    screen.SetLCDType(dsDCKL);
    screen.KestoRul.Depth = 31, screen.KestoRul.TankSymbols = 2, screen.KestoRul.TankPressure = 99;
    screen.HockeyPuck.N2Bar = 5, screen.HockeyPuck.AvgDepth = 9.5, screen.HockeyPuck.Mod = 33;
    screen.HockeyPuck.SampleIndex = 100, screen.HockeyPuck.FlagSign = true;
    screen.HockeyPuck.WarningSign = false;
    screen.HockeyPuck.Immersion = QDateTime(QDate(2024, 5, 1), QTime(10, 15));
    screen.Zenthra.StopState = 0, screen.Zenthra.Depth = 19.5, screen.Zenthra.MaxDepth = 20;
    screen.Zenthra.SampleIndex = 10, screen.Zenthra.Family = 1, screen.Zenthra.PdisState = 4;
    screen.Zenthra.DepthLimit = 40, screen.Zenthra.InfoMode = 7, screen.Zenthra.WarningSign = false;
    // The first redraw takes the held maximum. The second, a sample later at a shallower depth,
    // keeps 19.5 as ShownMaximum.
    screen.RedrawValues(); // the readout: the held maximum is taken
    screen.Zenthra.Depth = 19.0, screen.Zenthra.SampleIndex = 11;
    screen.RedrawValues(); // forward: 19.5 is held
    ASSERT_EQ(screen.Zenthra.ShownMaximum, 19.5);

    TQRDisplay printed;
    printed.AssignDisplay(screen);
    EXPECT_EQ(static_cast<const TKestoRulValues&>(printed.KestoRul),
              static_cast<const TKestoRulValues&>(screen.KestoRul));
    EXPECT_EQ(static_cast<const TOrvistoValues&>(printed.HockeyPuck),
              static_cast<const TOrvistoValues&>(screen.HockeyPuck));
    EXPECT_EQ(static_cast<const THockeyPuckValues&>(printed.HockeyPuck),
              static_cast<const THockeyPuckValues&>(screen.HockeyPuck));
    EXPECT_EQ(static_cast<const TOrvistoValues&>(printed.Zenthra),
              static_cast<const TOrvistoValues&>(screen.Zenthra));
    EXPECT_EQ(static_cast<const TZenthraValues&>(printed.Zenthra),
              static_cast<const TZenthraValues&>(screen.Zenthra));
    EXPECT_EQ(printed.LCDType(), dsDCKL);

    // Each later type prints what the screen shows.
    for (TDCom type : {dsDCKZ, dsDCKT, dsDCHP, dsDCKL}) {
        screen.SetLCDType(type);
        printed.AssignDisplay(screen);
        RecordingCanvas onScreen, onPrinter;
        screen.Paint(onScreen, edges(11, 21, 308, 218));
        printed.Print(onPrinter, QRect(10, 20, 300, 200));
        ASSERT_EQ(onScreen.ops.size(), onPrinter.ops.size()) << int(type);
        for (std::size_t i = 0; i < onScreen.ops.size(); ++i) {
            EXPECT_EQ(onScreen.ops[i].kind, onPrinter.ops[i].kind) << i;
            EXPECT_EQ(onScreen.ops[i].rect, onPrinter.ops[i].rect) << i;
            EXPECT_EQ(onScreen.ops[i].text, onPrinter.ops[i].text) << i;
        }
    }
}

// Bounds of 152 x 102 give the 149 x 99 rectangle the comment below names; the expected picture is
// an Orvisto fitted there in mode 0.
TEST(PrintedDisplay, PreviewUsesItsOwnRectangle) {
    TQRDisplay printed;
    printed.Bounds = QRect(0, 0, 152, 102);
    RecordingCanvas canvas;
    printed.Paint(canvas);
    // (1, 1, 150, 100): a 149 x 99 rectangle; after construction the type is dsDCZ.
    const auto p = pictures(canvas);
    ASSERT_EQ(p.size(), 1u);
    TOrvisto o;
    o.FitLCDPicture({1, 1, 150, 100}, 0);
    EXPECT_EQ(p[0].rect, o.DrawRect.toQRect());
}

TEST(PrintedDisplay, HiddenDrawsNothing) {
    TQRDisplay printed;
    int invalidated = 0;
    QObject::connect(&printed, &TQRDisplay::invalidated, [&] { ++invalidated; });
    // Hiding invalidates once; after that, neither Paint nor Print records anything.
    printed.SetVisible(false);
    EXPECT_EQ(invalidated, 1);
    RecordingCanvas canvas;
    printed.Paint(canvas);
    printed.Print(canvas, QRect(0, 0, 500, 400));
    EXPECT_TRUE(canvas.ops.empty());
}

namespace {} // namespace

// The least width: at it, with a height of twice that width so height does not limit, every digit
// is legible, and one pixel narrower the smallest digit is not. LegibleHeight is checked the same
// way, row by row.
TEST(DisplayTypes, LegibleSizesAreTheLeastThatDrawEveryDigitLegibly) {
    for (const TDCom type : {dsDCZ, dsDCKP, dsDCKC, dsDCKZ, dsDCKT, dsDCHP, dsDCKL}) {
        TDisplay d;
        d.SetLCDType(type);
        const int least = d.LegibleWidth();
        SCOPED_TRACE(testing::Message() << "type " << int(type) << " least width " << least);
        // A pixel less, the digits drawn are too small or some digit or letter of the display is
        // no longer laid whole (the readback tests read them at the least sizes).
        EXPECT_GE(SmallestDigitDrawn(d, least, 2 * least), platform::draw::kLegibleTextHeight);
        EXPECT_GE(d.SmallestDigitInk(least, 2 * least), platform::draw::kLegibleTextHeight);
        EXPECT_LT(d.SmallestDigitInk(least - 1, 2 * least), platform::draw::kLegibleTextHeight);
        for (const int width : {least, 230, 400}) {
            // This skips 230 or 400 when a type's least width is larger than they are.
            if (width < least)
                continue;
            SCOPED_TRACE(testing::Message() << "width " << width);
            const int height = d.LegibleHeight(width);
            EXPECT_GE(SmallestDigitDrawn(d, width, height), platform::draw::kLegibleTextHeight);
            EXPECT_GE(d.SmallestDigitInk(width, height), platform::draw::kLegibleTextHeight);
            EXPECT_LT(d.SmallestDigitInk(width, height - 1), platform::draw::kLegibleTextHeight);
        }
    }
}

// Twenty pixels under the least width the digits cannot be legible. LegibleHeight then gives the
// least height at which they are as large as that width allows: the same size as at twice the
// width in height, and smaller a row lower.
TEST(DisplayTypes, TooNarrowADisplayGetsTheHeightOfItsLargestDigits) {
    TDisplay d;
    d.SetLCDType(dsDCKL);
    const int width = d.LegibleWidth() - 20;
    const int height = d.LegibleHeight(width);
    // Its digits, and the captions read beside them, as large as the width lets them be.
    EXPECT_LT(SmallestDigitDrawn(d, width, 2 * width), platform::draw::kLegibleTextHeight);
    EXPECT_DOUBLE_EQ(SmallestDigitDrawn(d, width, height), SmallestDigitDrawn(d, width, 2 * width));
    EXPECT_DOUBLE_EQ(d.SmallestDigitInk(width, height), d.SmallestDigitInk(width, 2 * width));
    EXPECT_LT(d.SmallestDigitInk(width, height - 1), d.SmallestDigitInk(width, 2 * width));
}

// A type's least size is its own: what another type left out when it was last drawn too small
// (a dive shown in too small a panel, a splitter dragged) does not count against it.
TEST(DisplayTypes, ATypesLeastSizeDoesNotHangOnWhatAnotherTypeLeftOut) {
    // A fresh display of each type gives the reference. Every other type is then painted first at
    // 100 x 60, too small for its texts, and the display is switched over; the least height at 230
    // must come out the same.
    const TDCom types[] = {dsDCKP, dsDCKC, dsDCKZ, dsDCKT, dsDCHP, dsDCKL};
    for (const TDCom type : types) {
        TDisplay fresh;
        fresh.SetLCDType(type);
        const int least = fresh.LegibleHeight(230);
        for (const TDCom before : types) {
            if (before == type)
                continue;
            SCOPED_TRACE(testing::Message() << "type " << int(type) << " after " << int(before));
            TDisplay d;
            d.SetLCDType(before);
            RecordingCanvas canvas;
            d.Paint(canvas, QRect(0, 0, 100, 60));
            d.SetLCDType(type);
            EXPECT_EQ(d.LegibleHeight(230), least);
        }
    }
}
