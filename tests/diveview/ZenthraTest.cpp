// The Zenthra dot-matrix display: texts (box, text, font height, inverted), filled boxes, frames
// and bars each value set draws; the state worked out once per readout; an inverted field on a
// raster.

#include "diveview/display/Zenthra.h"
#include "DisplayRecording.h"
#include "diveview/display/QRDisplay.h"
#include "platform/draw/Fonts.h"
#include "platform/draw/PainterCanvas.h"

#include <QPainter>
#include <algorithm>
#include <functional>
#include <set>

using platform::draw::DrawOp;
using platform::draw::RecordingCanvas;

namespace {

// One text as the test sees it: the name of the box it was drawn in, the text, its font height,
// and whether it was drawn in the glass colour on a filled field.
struct ZText {
    std::string box;
    QString text;
    int height;
    bool inverted;
    bool operator==(const ZText&) const = default;
};

// Google Test calls this to print a ZText in failure messages, as in {Z0, "12.3", 29} or {Z3,
// "DEPTH", 6, inv}.
void PrintTo(const ZText& z, std::ostream* os) {
    *os << "{" << z.box << ", \"" << z.text.toStdString() << "\", " << z.height
        << (z.inverted ? ", inv}" : "}");
}

// What one draw put on the canvas: texts, the names of filled and of framed rectangles.
struct Drawn {
    // Texts are kept in draw order, so a whole list can be compared to an expected one in
    // sequence.
    std::vector<ZText> texts;
    std::vector<std::string> filled, framed;
    // Matches box, text, height and inversion all at once.
    bool has(const ZText& t) const {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    }
    // Matches the text alone, in any box.
    bool hasText(const QString& s) const {
        return std::any_of(texts.begin(), texts.end(), [&](const ZText& t) { return t.text == s; });
    }
    // True when any text at all was drawn in the box, whatever it says.
    bool hasBox(const std::string& box) const {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const ZText& t) { return t.box == box; });
    }
};

// At design size: Scale 1, rectangles at their table positions.
struct ZenthraAtDesign {
    // The values describe a no-stop dive on the O2 page. Tests change single fields from here, so
    // every case starts from the same readout.
    ZenthraAtDesign() {
        z.DrawRect = {0, 0, 130, 81};
        // Through the trace the display tells the recorder which box each following draw operation
        // belongs to.
        z.Trace = &names;
        // 12.3 m, no stop, no PDIS, 150 bar with 30 minutes RBT, the O2 page.
        z.Temperature = 20, z.O2Percent = 21, z.Depth = 12.3, z.MaxDepth = 20, z.DiveTime = 5;
        z.StopTime = 45, z.StopDepth = 0, z.AscentTime = 1, z.AscentCns = 0;
        z.AscentShown = false, z.SlowSign = false, z.SurfaceState = 0, z.DepthUnit = 0;
        z.StopState = 2, z.Page = 3, z.PdisState = 4;
        z.PressureShown = 1, z.TankPressure = 150, z.Rbt = 30, z.PressureUnit = 0;
    }
    Drawn draw() {
        // Ops are cleared so that this draw's operations start again from index zero.
        canvas.ops.clear();
        z.Draw(canvas);
        Drawn d;
        std::string box;
        for (std::size_t i = 0; i < canvas.ops.size(); ++i) {
            const DrawOp& op = canvas.ops[i];
            // A box name takes effect at its op index and carries on to the later texts until the
            // next box name is recorded.
            if (const auto b = names.boxes.find(i); b != names.boxes.end())
                box = b->second;
            if (op.kind == DrawOp::Text) {
                EXPECT_EQ(op.font.face, "Arial");
                // Text drawn in the glass colour counts as inverted, because it only reads on a
                // filled black field. Every other text has to be black.
                const bool inverted = op.font.color == TZenthra::Background;
                EXPECT_TRUE(inverted || op.font.color == QColor(Qt::black));
                d.texts.push_back({box, op.text, op.font.height, inverted});
            }
            if (op.kind == DrawOp::Rectangle) {
                const std::string name = rectName(op.rect);
                // A rectangle with a brush set counts as filled, and one without as a frame only.
                if (op.brush.isValid())
                    d.filled.push_back(name);
                else
                    d.framed.push_back(name);
            }
        }
        return d;
    }
    // The rectangles share places (R20/R30, ...): named by the first of the table at that place.
    static std::string rectName(const QRect& r) {
        // At design size the drawn rectangles match the table coordinates exactly. The first entry
        // at a place wins, and a rectangle that matches no entry is named "?".
        for (const auto& f : TZenthra::Rects)
            if (QRect(f.X, f.Y, f.Width, f.Height) == r)
                return f.Name;
        return "?";
    }
    TZenthra z;
    RecordingCanvas canvas;
    BoxNames names{canvas};
};

// Names R<from> up to R<to-1>: range(0, 3) gives R0, R1, R2.
std::vector<std::string> range(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i < to; ++i)
        out.push_back("R" + std::to_string(i));
    return out;
}

} // namespace

TEST(ZenthraDraw, InitialValues) {
    TZenthra z;
    EXPECT_EQ(z.PicWidth, 130);
    EXPECT_EQ(z.Picture().Height(), 81);
    EXPECT_EQ(z.StopState, 2);
    EXPECT_EQ(z.CnsPercent, 0);
    EXPECT_EQ(z.Depth, 88.8); // the Orvisto test pattern
    // Only the TZenthraValues part of the display is compared, against a value-initialised set.
    EXPECT_EQ(static_cast<const TZenthraValues&>(z), TZenthraValues{});
}

TEST(ZenthraDraw, NoStopDiveInFull) {
    ZenthraAtDesign h;
    const Drawn d = h.draw();
    const std::vector<ZText> expected{{"Z5", "DIVE TIME", 6, false},   {"Z3", "DEPTH", 6, false},
                                      {"Z4", "5:", 29, false},         {"Z0", "12.3", 29, false},
                                      {"Z1", "M", 9, false},           {"Z57", "NO STOP", 6, false},
                                      {"Z6", "45:", 21, false},        {"Z7", "  1:", 29, false},
                                      {"Z26", "TEMP", 6, false},       {"Z25", "20°C", 9, false},
                                      {"Z21", "O2        ", 6, false}, {"Z20", "21%", 9, false},
                                      {"Z30", "BAR    ", 6, false},    {"Z32", "RBT", 6, false},
                                      {"Z29", "150", 9, false},        {"Z31", "30:", 9, false},
                                      {"Z58", "N2", 6, false},         {"Z59", "O2", 6, false}};
    // Texts are compared exactly and in order, so a change in draw order also fails this test.
    EXPECT_EQ(d.texts, expected);
    std::vector<std::string> frames{"R20", "R21", "R25", "R22", "R28", "R35"};
    // R30-R34 share their places with earlier rectangles; the bars follow.
    for (const auto& r : range(0, 20))
        frames.push_back(r);
    // Frames are listed in the order drawn: the field frames first, then the twenty bar frames R0
    // to R19.
    EXPECT_EQ(d.framed, frames);
    EXPECT_TRUE(d.filled.empty());
}

TEST(ZenthraDraw, EdgeCasesForEachValueSet) {
    struct Case {
        // Each case lists texts that must be present exactly, boxes that must hold no text, and
        // texts that must appear in no box.
        const char* name;
        std::function<void(TZenthra&)> set;
        std::vector<ZText> present;
        std::vector<std::string> absentBoxes;
        std::vector<QString> absentTexts;
    } cases[] = {
        {"421 m", [](TZenthra& z) { z.Depth = 421; }, {{"Z0", "* * *", 29, false}}, {}, {}},
        {"420 m", [](TZenthra& z) { z.Depth = 420; }, {{"Z0", "420", 29, false}}, {}, {"* * *"}},
        {"1381 ft",
         [](TZenthra& z) { z.Depth = 1381, z.DepthUnit = 1; },
         {{"Z0", "* * *", 29, false}, {"Z2", "FT", 9, false}},
         {"Z1"},
         {}},
        {"feet: whole with a blank",
         [](TZenthra& z) { z.Depth = 40.4, z.DepthUnit = 1; },
         {{"Z0", "40 ", 29, false}},
         {},
         {}},
        {"shallow: no unit",
         [](TZenthra& z) { z.SurfaceState = 1; },
         {{"Z0", "- - -", 29, false}},
         {"Z1", "Z2"},
         {}},
        {"depth limit inverts the depth field",
         [](TZenthra& z) { z.DepthLimitShown = true; },
         {{"Z3", "DEPTH", 6, true}, {"Z0", "12.3", 29, true}, {"Z1", "M", 9, true}},
         {},
         {}},
        {"ascent alarm wins over a gas switch",
         [](TZenthra& z) { z.SlowSign = true, z.GasSwitch = 4, z.AscentCns = 120; },
         {{"Z14", "ASCENT TOO FAST!", 9, true},
          {"Z52", "ALARM", 6, true},
          {"Z26", "SPEED", 6, true},
          {"Z25", "120%", 9, true},
          {"Z58", "N2", 6, false}},
         {"Z15", "Z16"},
         {}},
        {"no pressure signal",
         [](TZenthra& z) { z.NoPressureSignal = true; },
         {{"Z52", "WARNING", 6, true}, {"Z14", "NO PRESSURE SIGNAL", 9, true}},
         {"Z6", "Z57"},
         {}},
        {"gas switch while diving",
         [](TZenthra& z) { z.GasSwitch = 6, z.PpO2 = 1.6, z.Mod = 21.04, z.O2Percent = 50; },
         {{"Z15", "SWITCH TO GAS TD", 9, false},
          {"Z16", "O2              PPO2MX           MOD", 6, false},
          {"Z17", "50%", 9, false},
          {"Z18", "1.60BAR", 8, false},
          {"Z19", "21.0M", 9, false}},
         {"Z58", "Z29", "Z20"},
         {}},
        {"deco stop inverted",
         [](TZenthra& z) { z.StopState = 4, z.StopDepth = 6, z.StopTime = 3, z.AscentTime = 12; },
         {{"Z51", "DECO STOP", 6, true},
          {"Z54", "AT", 6, true},
          {"Z56", "FOR", 6, true},
          {"Z53", "TAT", 6, true},
          {"Z6", " 3:", 21, true},
          {"Z9", " 12:", 21, true},
          {"Z8", "6", 21, true},
          {"Z55", "M", 6, true}},
         {"Z57"},
         {}},
        {"level stop, long stop time, long ascent",
         [](TZenthra& z) {
             // A stop time of 201 and an ascent time of 100 are shown as dashes, while the stop
             // time 199 in the next case still shows as digits.
             z.StopState = 3, z.StopDepth = 6, z.StopTime = 201, z.AscentTime = 100;
         },
         {{"Z51", "LEVEL STOP", 6, false}, {"Z6", "- - -:", 21, false}, {"Z9", "- -:", 21, false}},
         {},
         {}},
        {"stop time 199",
         [](TZenthra& z) { z.StopState = 3, z.StopTime = 199; },
         {{"Z6", "199:", 21, false}},
         {},
         {}},
        {"stop time 255 leaves the field empty",
         [](TZenthra& z) { z.StopState = 3, z.StopTime = 255; },
         {},
         {"Z6"},
         {}},
        {"PDIS stop with timer",
         [](TZenthra& z) { z.PdisState = 0, z.PdisDepth = 15, z.PdisTimer = 65; },
         {{"Z51", "PDIS", 6, false},
          {"Z10", "15", 12, false},
          {"Z12", "M", 6, false},
          {"Z57", "PDIS TIMER", 6, false},
          {"Z7", "1.05", 29, false}},
         {"Z6"},
         {"NO STOP"}},
        {"PDIS OK, level 0 page",
         [](TZenthra& z) { z.PdisState = 1, z.Page = 7, z.MbLevel = 2; },
         {{"Z11", "OK", 12, false},
          {"Z57", "L0 NO STOP ", 6, false},
          {"Z21", "MB LVL", 6, false},
          {"Z20", "L0", 9, false}},
         {},
         {}},
        {"safety stop countdown",
         [](TZenthra& z) { z.SafetyStopShown = true, z.StopDepth = 2, z.StopTime = 7; },
         {{"Z57", "SAFETY STOP", 6, false}, {"Z7", "2.07", 29, false}},
         {"Z6", "Z51"},
         {}},
        {"no stop depth", [](TZenthra& z) { z.StopDepth = 100; }, {}, {"Z6", "Z7", "Z57"}, {}},
        {"pressure shown 5: neither value nor dashes",
         [](TZenthra& z) { z.PressureShown = 5; },
         {{"Z30", "BAR    ", 6, false}},
         {"Z29", "Z31"},
         {}},
        {"RBT -1 and psi rounded",
         [](TZenthra& z) { z.Rbt = -1, z.PressureUnit = 1, z.TankPressure = 3005; },
         {{"Z29", "3010", 9, false}, {"Z31", "- -:", 9, false}, {"Z30", "PSI    ", 6, false}},
         {},
         {}},
        {"pressure dashes with the tank label",
         [](TZenthra& z) { z.PressureShown = 2, z.MultiGas = true, z.TankLabel = 3; },
         {{"Z29", "- - -", 9, false}, {"Z31", "- -:", 9, false}, {"Z30", "BAR    TD", 6, false}},
         {},
         {}},
        {"CNS page inverted at 75",
         [](TZenthra& z) { z.Page = 9, z.CnsPercent = 75; },
         {{"Z21", "CNSO2", 6, true}, {"Z20", "75%", 9, true}},
         {},
         {}},
        {"CNS page at 74",
         [](TZenthra& z) { z.Page = 9, z.CnsPercent = 74; },
         {{"Z21", "CNSO2", 6, false}, {"Z20", "74%", 9, false}},
         {},
         {}},
        {"MOD page inverted",
         [](TZenthra& z) { z.Page = 1, z.Mod = 56.4; },
         {{"Z21", "MOD", 6, true}, {"Z20", "56.4M", 9, true}},
         {},
         {}},
        {"depth limit page",
         [](TZenthra& z) { z.Page = 2, z.DepthLimitShown = true, z.DepthLimit = 30; },
         {{"Z21", "MAX", 6, true}, {"Z20", "30.0M", 9, true}},
         {},
         {}},
        {"ppO2 page",
         [](TZenthra& z) { z.Page = 11, z.PpO2 = 1.234; },
         {{"Z21", "PPO2", 6, false}, {"Z20", "1.23BAR", 9, false}},
         {},
         {}},
        {"stopwatch page",
         [](TZenthra& z) { z.Page = 5, z.Stopwatch = 3725; },
         {{"Z21", "SW", 6, false}, {"Z20", "01:02.05", 9, false}},
         {},
         {}},
        {"PDIS page at a level stop",
         [](TZenthra& z) { z.Page = 12, z.PdisState = 3, z.PdisDepth = 9, z.StopState = 3; },
         {{"Z21", "PDIS", 6, false}, {"Z20", "9M", 9, false}},
         {},
         {}},
        {"ascent speed",
         [](TZenthra& z) { z.AscentShown = true, z.AscentCns = 60; },
         {{"Z26", "SPEED", 6, false}, {"Z25", "60%", 9, false}},
         {},
         {"TEMP"}},
        {"very cold in Fahrenheit",
         [](TZenthra& z) { z.FahrenheitUnit = true, z.Temperature = -120; },
         {{"Z25", "-99°F", 9, false}},
         {},
         {}},
        {"dive time limit",
         [](TZenthra& z) { z.DiveTimeLimitShown = true; },
         {{"Z5", "DIVE TIME", 6, true}, {"Z4", "5:", 29, true}},
         {},
         {}},
        {"family 2: its own bottom row",
         [](TZenthra& z) { z.Family = 2, z.CnsPercent = 80, z.Page = 9; },
         {{"Z30", "CNSO2", 6, true},
          {"Z24", " 80%", 9, true},
          {"Z23", "MAX", 6, false},
          {"Z22", "20.0M", 9, false},
          {"Z21", "O2        ", 6, false}},
         {"Z29", "Z31", "Z32"},
         {}},
        {"family 2: ppO2 high shows the MOD",
         [](TZenthra& z) { z.Family = 2, z.PpO2High = true, z.Mod = 40, z.Page = 8; },
         {{"Z23", "MOD", 6, true}, {"Z22", "40.0M", 9, true}, {"Z21", "TIME", 6, false}},
         {},
         {}},
        {"surface",
         [](TZenthra& z) { z.SurfaceState = 2, z.PdisState = 2; },
         {{"Z0", "- - -", 29, false},
          {"Z4", "5:", 29, false},
          {"Z51", "PDIS", 6, false},
          {"Z11", "NO", 12, false},
          {"Z6", "- - -:", 21, false}},
         {"Z1"},
         {}},
    };
    // Every case starts from the design readout. Prepare works out the readout's state before the
    // draw, so the draw shows what the set values lead to.
    for (const auto& c : cases) {
        ZenthraAtDesign h;
        c.set(h.z);
        h.z.Prepare();
        const Drawn d = h.draw();
        for (const auto& t : c.present)
            EXPECT_TRUE(d.has(t)) << c.name << ": " << ::testing::PrintToString(t);
        for (const auto& b : c.absentBoxes)
            EXPECT_FALSE(d.hasBox(b)) << c.name << ": " << b;
        for (const auto& s : c.absentTexts)
            EXPECT_FALSE(d.hasText(s)) << c.name << ": " << s.toStdString();
    }
}

// Prepare can change the page: at the surface with PDIS OK the page moves from 7 to 3.
TEST(ZenthraDraw, SurfaceWithPdisGoesBackToTheO2Page) {
    ZenthraAtDesign h;
    h.z.SurfaceState = 2, h.z.PdisState = 1, h.z.Page = 7;
    h.z.Prepare();
    EXPECT_EQ(h.z.Page, 3);
    const Drawn d = h.draw();
    EXPECT_TRUE(d.has({"Z51", "PDIS", 6, false}));
    EXPECT_TRUE(d.has({"Z11", "OK", 12, false}));
    // Without PDIS the page stays.
    ZenthraAtDesign none;
    none.z.SurfaceState = 2, none.z.PdisState = 4, none.z.Page = 7;
    none.z.Prepare();
    EXPECT_EQ(none.z.Page, 7);
    // The PDIS page falls back in the no-stop field.
    ZenthraAtDesign pdis;
    pdis.z.Page = 12, pdis.z.PdisState = 1;
    pdis.z.Prepare();
    EXPECT_EQ(pdis.z.Page, 3);
}

// With no stop state (gauge mode) and a gas switch pending, both the O2 page and the MOD page hide
// the gauge rows, bars and gas columns. Only R20, R21 and R36 are framed.
TEST(ZenthraDraw, GaugeModeWithAGasSwitch) {
    for (int page : {3, 1}) {
        ZenthraAtDesign h;
        h.z.StopState = 0, h.z.GasSwitch = 5, h.z.Page = page, h.z.Mod = 21;
        h.z.Prepare();
        const Drawn d = h.draw();
        EXPECT_TRUE(d.has({"Z15", "SWITCH TO GAS TD", 9, false})) << page;
        for (const char* box :
             {"Z42", "Z43", "Z27", "Z28", "Z44", "Z45", "Z33", "Z58", "Z16", "Z46", "Z47"})
            EXPECT_FALSE(d.hasBox(box)) << page << " " << box;
        EXPECT_EQ(d.framed, (std::vector<std::string>{"R20", "R21", "R36"})) << page;
        if (page == 1) {
            EXPECT_TRUE(d.has({"Z21", "MOD", 6, true}));
            EXPECT_TRUE(d.has({"Z20", "21.0M", 9, true}));
            // On the MOD page the value field is inverted, and that shows as R22 filled behind its
            // texts.
            EXPECT_EQ(d.filled, std::vector<std::string>{"R22"});
        } else {
            EXPECT_TRUE(d.filled.empty());
            EXPECT_FALSE(d.hasBox("Z20"));
        }
    }
}

TEST(ZenthraDraw, GaugeModeRows) {
    ZenthraAtDesign h;
    // SampleIndex, together with Immersion, sets the clock in the TIME row. The average depth 7.46
    // is rounded to one decimal and shows as "7.5M".
    h.z.StopState = 0, h.z.AvgDepth = 7.46, h.z.Stopwatch = 3725, h.z.SampleIndex = 100;
    h.z.Immersion = QDateTime(QDate(2024, 5, 1), QTime(10, 15, 0));
    h.z.MultiGas = true, h.z.TankLabel = 1, h.z.Depth = 12.3, h.z.MaxDepth = 20;
    h.z.Prepare();
    const Drawn d = h.draw();
    for (const ZText& t : std::vector<ZText>{{"Z42", "AVG", 6, false},
                                             {"Z43", "7.5M", 9, false},
                                             {"Z28", "TIME", 6, false},
                                             {"Z27", "10:21", 9, false},
                                             {"Z45", "STOP WATCH", 6, false},
                                             {"Z44", "1:02.05", 20, false},
                                             {"Z4", "5:", 29, false},
                                             {"Z21", "MAX", 6, false},
                                             {"Z33", "20.0M", 9, false},
                                             {"Z37", "TEMP", 6, false},
                                             {"Z34", "20°C", 9, false},
                                             {"Z47", "BAR", 6, false},
                                             {"Z48", "T1", 6, false},
                                             {"Z46", "150", 20, false}})
        EXPECT_TRUE(d.has(t)) << ::testing::PrintToString(t);
    EXPECT_FALSE(d.hasBox("Z58")); // no bars
    // In gauge mode the bar frames are gone and the gauge rows' frames are drawn in this order.
    EXPECT_EQ(d.framed, (std::vector<std::string>{"R20", "R21", "R25", "R37", "R38", "R24", "R40",
                                                  "R29", "R23"}));
}

// Only the boxes of the dive time are collected. Here 60 minutes shows as hour "1" and "00:", and
// 5939 minutes (98 x 60 + 59) as hour "98" and "59:".
TEST(ZenthraDraw, GaugeModeDiveTimeInHours) {
    struct Case {
        int minutes;
        std::vector<ZText> texts;
    } cases[] = {
        {59, {{"Z4", "59:", 29, false}}},
        {60, {{"Z38", "h", 6, false}, {"Z39", "1", 9, false}, {"Z4", "00:", 29, false}}},
        {5939, {{"Z38", "h", 6, false}, {"Z39", "98", 9, false}, {"Z4", "59:", 29, false}}},
        {5940, {{"Z4", "0:", 29, false}}},
        {6000, {{"Z38", "h", 6, false}, {"Z39", "1", 9, false}, {"Z4", "00:", 29, false}}},
    };
    for (const auto& c : cases) {
        ZenthraAtDesign h;
        h.z.StopState = 0, h.z.DiveTime = c.minutes;
        h.z.Prepare();
        std::vector<ZText> time;
        for (const auto& t : h.draw().texts)
            if (t.box == "Z4" || t.box == "Z38" || t.box == "Z39")
                time.push_back(t);
        EXPECT_EQ(time, c.texts) << c.minutes;
    }
}

// The CNS bar count rises by one for each step it passes: 4 gives 0, 5 gives 1, 75 gives 8 and 94
// gives 9. From 95 up, 255 included, it stays at 10.
TEST(ZenthraDraw, BarsFromNitrogenAndCns) {
    EXPECT_EQ(TZenthra::O2Segments(4), 0);
    EXPECT_EQ(TZenthra::O2Segments(5), 1);
    EXPECT_EQ(TZenthra::O2Segments(75), 8);
    EXPECT_EQ(TZenthra::O2Segments(94), 9);
    EXPECT_EQ(TZenthra::O2Segments(95), 10);
    EXPECT_EQ(TZenthra::O2Segments(255), 10);
    struct Case {
        int n2, cns;
        std::vector<std::string> filled;
    } cases[] = {
        {0, 4, {}},
        {3, 75, {"R0", "R1", "R2", "R10", "R11", "R12", "R13", "R14", "R15", "R16", "R17"}},
        {12, 0, range(0, 10)},
    };
    for (const auto& c : cases) {
        ZenthraAtDesign h;
        h.z.N2Bar = c.n2, h.z.CnsPercent = c.cns;
        h.z.Prepare();
        EXPECT_EQ(h.draw().filled, c.filled) << c.n2 << " " << c.cns;
    }
}

TEST(ZenthraDraw, AlternatingMessageRow) {
    ZenthraAtDesign h;
    h.z.MessageShown = true, h.z.MissedDecoAlarm = true;
    h.z.Prepare();
    // Prepare records whether this readout shows the message, and the draw follows that record.
    EXPECT_TRUE(h.z.MessageWasShown);
    Drawn d = h.draw();
    EXPECT_TRUE(d.has({"Z21", "ALARM", 6, true}));
    EXPECT_TRUE(d.has({"Z13", "MISSED DECO STOP!", 9, true}));
    // The message row is drawn on the filled R27, which takes the place of the pressure, O2 and
    // temperature boxes.
    EXPECT_EQ(d.filled, std::vector<std::string>{"R27"});
    for (const char* box : {"Z29", "Z30", "Z31", "Z32", "Z20", "Z25", "Z26"})
        EXPECT_FALSE(d.hasBox(box)) << box;
    // The field frames R30, R31, R32, R36; the bars stay.
    std::vector<std::string> frames{"R20", "R21", "R25", "R36"};
    for (const auto& r : range(0, 20))
        frames.push_back(r);
    EXPECT_EQ(d.framed, frames);

    // The next readout shows the normal row: the message toggle is the readout's.
    h.z.MessageShown = false;
    h.z.Prepare();
    d = h.draw();
    EXPECT_FALSE(d.hasText("MISSED DECO STOP!"));
    EXPECT_TRUE(d.hasBox("Z29"));

    ZenthraAtDesign level;
    level.z.MessageShown = true, level.z.LevelReducedWarning = true;
    level.z.Prepare();
    d = level.draw();
    EXPECT_TRUE(d.has({"Z21", "WARNING", 6, true}));
    EXPECT_TRUE(d.has({"Z13", "MB LEVEL REDUCED", 9, true}));

    // The ascent alarm keeps the normal row even with a message pending.
    ZenthraAtDesign slow;
    slow.z.MessageShown = true, slow.z.MissedDecoAlarm = true, slow.z.SlowSign = true;
    slow.z.Prepare();
    // Prepare leaves the message unshown when the slow sign is up, even though one is pending.
    EXPECT_FALSE(slow.z.MessageWasShown);
    EXPECT_FALSE(slow.draw().hasText("MISSED DECO STOP!"));
}

TEST(ZenthraDraw, HeldMaximumMovesOnlyWithTheReadout) {
    ZenthraAtDesign h;
    h.z.StopState = 0;
    // Returns the first text drawn in the maximum-depth box Z33, or an empty string when nothing
    // is drawn there.
    auto shown = [&] {
        for (const auto& t : h.draw().texts)
            if (t.box == "Z33")
                return t.text;
        return QString();
    };
    struct Step {
        double depth, maxDepth;
        int sample;
        const char* shown;
    } steps[] = {
        {19.5, 20, 10, "19.5M"}, // near the maximum: the depth, held
        {19.0, 20, 11, "19.5M"}, // forward, shallower: the held depth stays
        {19.8, 20, 12, "19.8M"}, // deeper: held anew
        {19.2, 20, 11, "19.2M"}, // moving back resets it
        {10.0, 20, 13, "20.0M"}, // far from the maximum: the maximum
    };
    for (const auto& s : steps) {
        h.z.Depth = s.depth, h.z.MaxDepth = s.maxDepth, h.z.SampleIndex = s.sample;
        h.z.Prepare();
        // The held value changes only on Prepare, with the sample index deciding whether the
        // readout moved on, went back or stayed put.
        EXPECT_EQ(shown(), s.shown) << s.sample;
        // A repaint shows the same.
        EXPECT_EQ(shown(), s.shown) << s.sample;
    }
    h.z.Depth = 0, h.z.MaxDepth = 0;
    h.z.Prepare();
    // With depth and maximum both zero the field shows dashes.
    EXPECT_EQ(shown(), " - -");
}

TEST(ZenthraDraw, InvertedFieldOnARaster) {
    platform::draw::RegisterArialStandIn();
    TZenthra z;
    // Only the value parts are copied from a design fixture, so this display has no trace
    // attached.
    static_cast<TZenthraValues&>(z) = ZenthraAtDesign().z;
    static_cast<TOrvistoValues&>(z) = ZenthraAtDesign().z;
    z.DepthLimitShown = true, z.Depth = 88.8;
    QImage image(520, 324, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        platform::draw::PainterCanvas canvas(painter);
        // The picture is fitted to 520 x 324, four times the design size of 130 x 81.
        z.FitLCDPicture({0, 0, 520, 324}, 0);
        z.Draw(canvas);
    }
    // R20 (6, 8, 65, 30) is filled black; the depth's strokes in it are the glass colour.
    const QRect r20(z.DrawRect.Left + LCDRound(6 * z.Scale), z.DrawRect.Top + LCDRound(8 * z.Scale),
                    LCDRound(65 * z.Scale), LCDRound(30 * z.Scale));
    int black = 0, glass = 0;
    for (int y = r20.top() + 2; y < r20.bottom() - 2; ++y)
        for (int x = r20.left() + 2; x < r20.right() - 2; ++x) {
            const QColor c = image.pixelColor(x, y);
            black += c == QColor(Qt::black);
            glass += c == TZenthra::Background;
        }
    const int all = (r20.width() - 4) * (r20.height() - 5);
    // More than half of the inner field is black fill, and more than one fiftieth is
    // glass-coloured strokes of the depth.
    EXPECT_GT(black, all / 2);
    EXPECT_GT(glass, all / 50);
    // The dive-time field beside it is not inverted: glass with dark text.
    const QRect r21(z.DrawRect.Left + LCDRound(71 * z.Scale), r20.top(), LCDRound(53 * z.Scale),
                    r20.height());
    int glassBeside = 0, blackBeside = 0;
    for (int y = r21.top() + 4; y < r21.bottom() - 4; ++y)
        for (int x = r21.left() + 4; x < r21.right() - 4; ++x) {
            const QColor c = image.pixelColor(x, y);
            glassBeside += c == TZenthra::Background;
            blackBeside += c == QColor(Qt::black);
        }
    // The field beside it is mostly glass, with some black strokes from its text.
    EXPECT_GT(glassBeside, blackBeside);
    EXPECT_GT(blackBeside, 0);
}

TEST(ZenthraDraw, EveryValueShowsWholeInItsBox) {
    struct Case {
        const char* name;
        std::function<void(TZenthra&)> set;
    } const cases[] = {
        {"1000 ft", [](TZenthra& z) { z.DepthUnit = 1, z.Depth = 1000, z.MaxDepth = 1000; }},
        {"1380 ft", [](TZenthra& z) { z.DepthUnit = 1, z.Depth = 1380, z.MaxDepth = 1380; }},
        {"gas switch at 1.60 bar",
         [](TZenthra& z) { z.GasSwitch = 4, z.PpO2 = 1.6, z.Mod = 33.2, z.O2Percent = 32; }},
        {"a long dive time", [](TZenthra& z) { z.DiveTime = 150; }},
    };
    // At design size and at the size of a dive window's display.
    for (const TRect rect : {TRect{0, 0, 130, 81}, TRect{5, 3, 395, 246}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " in " << rect.Width() << " px");
            ZenthraAtDesign d;
            d.z.DrawRect = rect;
            c.set(d.z);
            d.z.Prepare();
            d.draw();
            // Checks that each recorded text lies within the box its name was traced to, both at
            // design size and at about three times design size.
            ExpectTextsInsideTheirBoxes(d.canvas, d.names);
        }
    }
}

TEST(ZenthraDraw, TheDiveTimeStaysClearOfTheBars) {
    // The bars are drawn after the texts: a text reaching under them would lose its right end.
    for (const int diveTime : {5, 40, 150}) {
        ZenthraAtDesign d;
        d.z.DrawRect = {5, 3, 395, 246};
        d.z.DiveTime = diveTime;
        d.z.Prepare();
        const Drawn drawn = d.draw();
        ASSERT_TRUE(drawn.hasBox("Z4")) << diveTime;
        QRect bars;
        // Only upright rectangles right of the picture's centre are taken as bars, and their union
        // gives the column's left edge.
        for (const DrawOp& op : d.canvas.ops)
            if (op.kind == DrawOp::Rectangle && op.rect.width() < op.rect.height() &&
                op.rect.left() > d.z.DrawRect.toQRect().center().x())
                bars |= op.rect; // the nitrogen column at the right
        ASSERT_FALSE(bars.isEmpty());
        // Entry 4 of the text-box table is the dive-time box. Its right edge is scaled the same
        // way as the drawn one, so it is compared in the same pixels as the bars.
        const LCDTextBox& box = TZenthra::TextBoxes[4].Box;
        const int right = d.z.DrawRect.Left + LCDRound((box.X + box.Width) * d.z.Scale);
        EXPECT_LE(right, bars.left()) << diveTime;
    }
}
