// The Kesto Rul display, both variants: boxes, texts and font heights each value set writes.

#include "diveview/display/KestoRul.h"
#include "DisplayRecording.h"

#include <functional>

using platform::draw::RecordingCanvas;

namespace {

// At design size (Scale 1): the font heights are the table's.
struct KestoAtDesign {
    // Sets every value the drawing reads, so each test changes only the fields it names. The
    // DrawRect is the picture size that InitialValuesAreTheTestPattern checks, and Trace gives the
    // display the BoxNames that later tell which box each recorded operation belongs to.
    KestoAtDesign() {
        k.DrawRect = {0, 0, 982, 700};
        k.Trace = &names;
        // 12.3 m, no stop, nothing else lit; 150 bar, no RBT.
        k.Temperature = 20, k.InfoMode = 0, k.O2Percent = 21, k.SafetyFactorSign = false;
        k.NoProfileSign = false, k.MaxDepth = 0, k.DiveTime = 5, k.SurfaceState = 0;
        k.WarningSign = false, k.SlowSign = false, k.Depth = 12.3, k.StopState = 2;
        k.StopDepth = 0, k.StopTime = 45, k.AscentTime = 1, k.AscentShown = false;
        k.CnsShown = false, k.LevelShown = false, k.DepthUnit = 0;
        k.TankPressure = 150, k.PressureShown = 1, k.Rbt = -1, k.ReserveSign = false;
        k.WorkloadSign = false, k.PressureUnit = 0, k.SafetyStopShown = false;
        k.NoPressureSignal = false, k.TankSymbols = 0;
    }
    // Clears the operations of any earlier call first, so the result holds only this drawing: each
    // text written, with its box name and font height, in drawing order. The tests below expect
    // variant 3 to draw the Z layout and 4, 0, 5 and 255 the T layout.
    std::vector<Written> draw(int variant) {
        canvas.ops.clear();
        k.Draw(canvas, variant);
        return written(canvas, names);
    }
    TKestoRul k;
    RecordingCanvas canvas;
    // Built on the canvas it names, so its boxes map an operation's index in canvas.ops to the box
    // whose drawing starts there.
    BoxNames names{canvas};
};

// One value set: a label for failure messages, the change made to a freshly built fixture, and the
// texts expected from that drawing, in order.
struct Case {
    const char* name;
    std::function<void(TKestoRul&)> set;
    std::vector<Written> expected;
};

// The icon text written for the fixture's StopState 2, in box 30 on Z and box 10 on T; other stop
// states write other characters or a blank.
const QString kNoStop = QString(QChar(0x90));

} // namespace

// A TKestoRul built without the fixture starts from these values, not from the ones KestoAtDesign
// sets.
TEST(KestoRulDraw, InitialValuesAreTheTestPattern) {
    TKestoRul k;
    EXPECT_EQ(k.PicWidth, 982);
    EXPECT_EQ(k.Picture().Height(), 700);
    EXPECT_EQ(k.InfoMode, 10);
    EXPECT_EQ(k.StopTime, 188);
    EXPECT_EQ(k.AscentTime, 188);
    EXPECT_EQ(k.DiveTime, 888);
    EXPECT_EQ(k.StopState, 2);
    EXPECT_EQ(k.TankPressure, 8880);
    EXPECT_EQ(k.PressureUnit, 1);
    EXPECT_EQ(k.TankSymbols, 7);
    EXPECT_EQ(k.Temperature, 188); // the rest as Orvisto
}

TEST(KestoRulDraw, PressureRoundsPsiToTensAndShowsBarAsItIs) {
    // Each row gives pressure, PressureUnit, PressureShown and the texts from boxes 16 to 19. With
    // unit 1 the value rounds half up to tens: 3004 gives 3000, 3005 gives 3010, and 5 gives 10,
    // right-aligned in five columns. Unit 0 writes the value unchanged with " B". PressureShown 0
    // writes dashes, and 2 writes nothing.
    struct P {
        int pressure, unit, shown;
        std::vector<Written> texts; // after the dive time
    } cases[] = {
        {3004, 1, 1, {{"16", "3000P", 153}}},
        {3005, 1, 1, {{"16", "3010P", 153}}},
        {5, 1, 1, {{"16", "  10P", 153}}},
        {3004, 0, 1, {{"16", "3004 B", 153}}},
        {42, 0, 1, {{"16", " 42 B", 153}}},
        {42, 0, 0, {{"16", "---", 153}}},
        {42, 0, 2, {}}, // neither value nor dashes
    };
    for (const auto& c : cases) {
        // Both layouts must write the same pressure texts, so every row is checked with variant 3
        // and with variant 4.
        for (int variant : {3, 4}) {
            KestoAtDesign h;
            h.k.TankPressure = c.pressure, h.k.PressureUnit = c.unit, h.k.PressureShown = c.shown;
            const auto w = h.draw(variant);
            std::vector<Written> pressure;
            // Keeps only the pressure box and its three companions, so the fixture's other fields
            // do not affect the comparison.
            for (const auto& t : w)
                if (t.box == "16" || t.box == "17" || t.box == "18" || t.box == "19")
                    pressure.push_back(t);
            EXPECT_EQ(pressure, c.texts) << c.pressure << " unit " << c.unit << " v" << variant;
        }
    }
}

TEST(KestoRulDraw, PressureCompanions) {
    KestoAtDesign h;
    h.k.Rbt = 0, h.k.ReserveSign = true, h.k.WorkloadSign = true;
    const auto w = h.draw(4);
    // Skips the first two texts, which in variant T are the O2 and the dive time. With RBT 0 and
    // both signs on, the pressure is followed by "0:" in box 18, the reserve sign in 17 and the
    // workload sign in 19, each at its own font height.
    const std::vector<Written> pressure(w.begin() + 2, w.begin() + 6);
    EXPECT_EQ(pressure,
              (std::vector<Written>{
                  {"16", "150 B", 153}, {"18", "0:", 153}, {"17", "H", 139}, {"19", "W", 124}}));
}

TEST(KestoRulDraw, VariantZForEachValueSet) {
    // Texts the fixture's values give on the Z layout; the cases reuse them and differ only where
    // their setting changes a field. On Z the O2 goes to box 29, the hourglass to 27 and the icon
    // to 30.
    const Written time5{"4", "5:", 209}, bar{"16", "150 B", 153}, depth{"3", "12.3", 241},
        o2{"29", " 21O", 153}, stop45{"5", "45:", 152}, hourglass{"27", "l", 152},
        asc1{"8", "  1:", 175}, icon{"30", kNoStop, 177};
    // Worked examples: -5 in Celsius is written "_5C" with the segment minus. 250 in Fahrenheit is
    // capped to "199F". MaxDepth 30.04 gives "30.0?" in box 32. A stop time of 100 drops both the
    // stop time and the hourglass, since Z shows at most 99.
    const Case cases[] = {
        {"plain", [](TKestoRul&) {}, {o2, time5, bar, depth, stop45, hourglass, asc1, icon}},
        {"Celsius below zero: the segment minus",
         [](TKestoRul& k) { k.InfoMode = 3, k.Temperature = -5; },
         {{"31", "_5C", 119}, o2, time5, bar, depth, stop45, hourglass, asc1, icon}},
        {"Fahrenheit, too hot",
         [](TKestoRul& k) { k.InfoMode = 4, k.Temperature = 250; },
         {{"31", "199F", 119}, o2, time5, bar, depth, stop45, hourglass, asc1, icon}},
        {"info mode 10 shows nothing on Z, the maximum depth has its own box",
         [](TKestoRul& k) { k.InfoMode = 10, k.MaxDepth = 30.04; },
         {{"32", "30.0?", 164}, o2, time5, bar, depth, stop45, hourglass, asc1, icon}},
        {"stop time up to 99 only",
         [](TKestoRul& k) { k.StopTime = 100; },
         {o2, time5, bar, depth, asc1, icon}},
        {"stop time 99",
         [](TKestoRul& k) { k.StopTime = 99; },
         {o2, time5, bar, depth, {"5", "99:", 152}, hourglass, asc1, icon}},
        {"no stop depth",
         [](TKestoRul& k) { k.StopDepth = 100, k.StopState = 4; },
         {o2,
          time5,
          bar,
          depth,
          {"5", "l--:", 152},
          {"8", " --:", 175},
          {"28", "--m", 175},
          {"30", QString(QChar(0x92)), 177}}},
        {"level and safety factor, feet, stop depth",
         [](TKestoRul& k) {
             // The level replaces the O2 with " L3", and the safety factor then writes "v". With
             // DepthUnit 1 the depth 40.4 is written as "40" and the stop depth 10 as "10f".
             k.LevelShown = true, k.MbLevel = 3, k.StopState = 3, k.StopDepth = 10, k.DepthUnit = 1;
             k.SafetyFactorSign = true, k.Depth = 40.4;
         },
         {{"29", " L3", 153},
          {"34", "v", 120},
          time5,
          bar,
          {"3", "40", 241},
          stop45,
          hourglass,
          asc1,
          {"28", "10f", 175},
          {"30", QString(QChar(0x91)), 177}}},
        {"gauge: no O2, the gauge sign, no-pressure sign",
         [](TKestoRul& k) { k.StopState = 0, k.NoPressureSignal = true, k.NoProfileSign = true; },
         {{"33", "g", 120},
          time5,
          {"37", "q", 118},
          {"38", "!", 132},
          bar,
          depth,
          {"30", " ", 177}}},
        {"safety stop hides the stop fields",
         [](TKestoRul& k) { k.SafetyStopShown = true; },
         {o2, time5, bar, depth, icon}},
        {"surface",
         [](TKestoRul& k) {
             // At the surface the depth reads "---" and the stop time, hourglass and icon are not
             // written. The ascent time reads " --:" and the CNS appears as "%", "c" and its
             // value. The warning sign set here adds nothing to the expected texts.
             k.SurfaceState = 2, k.CnsShown = true, k.AscentCns = 12, k.WarningSign = true;
         },
         {o2,
          time5,
          bar,
          {"3", "---", 241},
          {"8", " --:", 175},
          {"36", "%", 247},
          {"24", "c", 150},
          {"35", "12", 130}}},
        {"signs, ascent",
         [](TKestoRul& k) {
             // Away from the surface the warning and slow signs are written in boxes 26 and 25 at
             // large heights. AscentShown writes "p" in box 36, where CnsShown writes "%", beside
             // the same AscentCns value.
             k.WarningSign = true, k.SlowSign = true, k.AscentShown = true, k.AscentCns = 40;
         },
         {o2,
          time5,
          bar,
          {"26", "a", 306},
          {"25", "s", 288},
          depth,
          stop45,
          hourglass,
          asc1,
          icon,
          {"36", "p", 247},
          {"35", "40", 130}}},
    };
    for (const auto& c : cases) {
        // A fresh fixture per case keeps one case's settings from reaching the next.
        KestoAtDesign h;
        c.set(h.k);
        EXPECT_EQ(h.draw(3), c.expected) << c.name;
    }
}

TEST(KestoRulDraw, VariantTForEachValueSet) {
    // The same fields on the T layout: the O2 is in box 13 at height 122, the hourglass in 6 and
    // the icon in 10. The other texts match the Z layout's.
    const Written time5{"4", "5:", 209}, bar{"16", "150 B", 153}, depth{"3", "12.3", 241},
        o2{"13", " 21O", 122}, stop45{"5", "45:", 152}, hourglass{"6", "l", 152},
        asc1{"8", "  1:", 175}, icon{"10", kNoStop, 177};
    // Worked examples: T keeps the ordinary minus ("-5D"). -120 Fahrenheit is capped to "-99e".
    // MaxDepth 105.26 is written "105M", and a MaxDepth of 0 writes no info field. Stop times are
    // shown up to 199, so 200 drops the stop time and the hourglass.
    const Case cases[] = {
        {"plain", [](TKestoRul&) {}, {o2, time5, bar, depth, stop45, hourglass, asc1, icon}},
        {"Celsius below zero keeps its minus",
         [](TKestoRul& k) { k.InfoMode = 3, k.Temperature = -5; },
         {{"9", "-5D", 164}, o2, time5, bar, depth, stop45, hourglass, asc1, icon}},
        {"very cold Fahrenheit",
         [](TKestoRul& k) { k.InfoMode = 4, k.Temperature = -120; },
         {{"9", "-99e", 164}, o2, time5, bar, depth, stop45, hourglass, asc1, icon}},
        {"maximum depth in the info field",
         [](TKestoRul& k) { k.InfoMode = 10, k.MaxDepth = 105.26; },
         {{"9", "105M", 164}, o2, time5, bar, depth, stop45, hourglass, asc1, icon}},
        {"info mode 10 without a maximum depth",
         [](TKestoRul& k) { k.InfoMode = 10, k.MaxDepth = 0; },
         {o2, time5, bar, depth, stop45, hourglass, asc1, icon}},
        {"MB level in the info field",
         [](TKestoRul& k) { k.InfoMode = 12, k.MbLevel = 2; },
         {{"9", " L2o", 164}, o2, time5, bar, depth, stop45, hourglass, asc1, icon}},
        {"stop time up to 199",
         [](TKestoRul& k) { k.StopTime = 199; },
         {o2, time5, bar, depth, {"5", "199:", 152}, hourglass, asc1, icon}},
        {"stop time 200 is not shown",
         [](TKestoRul& k) { k.StopTime = 200; },
         {o2, time5, bar, depth, asc1, icon}},
        {"safety factor sign: b, or v with the level",
         [](TKestoRul& k) { k.SafetyFactorSign = true, k.LevelShown = true; },
         {o2, {"12", "v", 120}, time5, bar, depth, stop45, hourglass, asc1, icon}},
        {"tank signs and the no-pressure sign",
         [](TKestoRul& k) { k.TankSymbols = 5, k.NoPressureSignal = true; },
         {o2,
          time5,
          {"22", "Z", 122},
          {"23", "x*z", 106},
          bar,
          depth,
          stop45,
          hourglass,
          asc1,
          icon}},
        {"one tank",
         [](TKestoRul& k) { k.TankSymbols = 1; },
         {o2, time5, {"23", "x**", 106}, bar, depth, stop45, hourglass, asc1, icon}},
        {"tank signs 8 draw none",
         [](TKestoRul& k) { k.TankSymbols = 8; },
         {o2, time5, bar, depth, stop45, hourglass, asc1, icon}},
        {"safety stop countdown",
         [](TKestoRul& k) { k.SafetyStopShown = true, k.StopTime = 5, k.AscentTime = 3; },
         {o2, time5, bar, depth, icon, {"20", "t", 118}, {"5", "05:", 152}, {"8", "  3", 175}}},
        {"safety stop in the altitude class",
         [](TKestoRul& k) { k.SafetyStopShown = true, k.StopState = 1, k.StopTime = 30; },
         {o2,
          time5,
          bar,
          depth,
          {"10", " ", 177},
          {"20", "t", 118},
          {"5", "30:", 152},
          {"8", "  1", 175}}},
        {"CNS in its boxes",
         [](TKestoRul& k) { k.CnsShown = true, k.AscentCns = 7; },
         {o2,
          time5,
          bar,
          depth,
          stop45,
          hourglass,
          asc1,
          icon,
          {"15", "%", 247},
          {"0", "c", 150},
          {"14", "7", 130}}},
        {"surface, altitude class: no ascent time",
         [](TKestoRul& k) { k.SurfaceState = 2, k.StopState = 1; },
         {o2, time5, bar, {"3", "---", 241}}},
        {"shallow",
         [](TKestoRul& k) { k.SurfaceState = 1; },
         {o2, time5, bar, {"3", "---", 241}, stop45, hourglass, asc1, icon}},
    };
    for (const auto& c : cases) {
        // Includes 0 and 255 as well as 4 and 5; each must give identical texts.
        for (int variant : {4, 0, 5, 255}) { // every type but dsDCKZ draws variant T
            KestoAtDesign h;
            c.set(h.k);
            EXPECT_EQ(h.draw(variant), c.expected) << c.name << " " << variant;
        }
    }
}

// The ascent time's box reaches left over the stop depth's, whose unit ends at that box's edge:
// an ascent time of any digits keeps a blank column right of it, a third digit included (which
// the variant Z, with its stop depth further right, writes smaller to fit).
TEST(KestoRulDraw, AscentTimeKeepsRightOfTheStopDepthUnit) {
    // Each display type paired with the box its stop depth is written in: 28 on Z and 7 on T.
    struct Variant {
        int type;
        const char* stopDepthBox;
    } const variants[] = {{3, "28"}, {4, "7"}};
    // Covers the design size and a much smaller rect offset from the origin, ascent times of one
    // to three digits, and both depth units.
    for (const Variant& v : variants)
        for (const TRect rect : {TRect{0, 0, 982, 700}, TRect{2, 1, 123, 87}})
            for (const int ascent : {8, 28, 88, 100, 188, 255})
                for (const int unit : {0, 1}) {
                    SCOPED_TRACE(testing::Message()
                                 << "type " << v.type << ", " << rect.Width() << " px, ascent "
                                 << ascent << ", unit " << unit);
                    KestoAtDesign h;
                    h.k.DrawRect = rect;
                    // StopState 4 with StopDepth 88 gives a stop depth whose box the ascent time
                    // must clear; the asserts below require both to be written.
                    h.k.StopState = 4, h.k.StopDepth = 88, h.k.DepthUnit = std::uint8_t(unit);
                    h.k.AscentTime = std::uint8_t(ascent);
                    h.draw(v.type);
                    ExpectTextsInsideTheirBoxes(h.canvas, h.names);
                    // Each box's clip and the ink written in it.
                    std::map<std::string, std::pair<QRect, QRectF>> ink;
                    // Box and clip carry over from one operation to the next. A box starts where
                    // names.boxes has an entry for the operation's index, and the clip is the last
                    // Clip seen.
                    std::string box;
                    QRect clip;
                    for (std::size_t i = 0; i < h.canvas.ops.size(); ++i) {
                        const platform::draw::DrawOp& op = h.canvas.ops[i];
                        if (const auto b = h.names.boxes.find(i); b != h.names.boxes.end())
                            box = b->second;
                        if (op.kind == platform::draw::DrawOp::Clip)
                            clip = op.rect;
                        if (op.kind != platform::draw::DrawOp::Text)
                            continue;
                        // The ink is the union of each glyph's outline bounds, placed at the pen
                        // position, with the pen then moved on by the glyph's advance. Empty
                        // outlines such as a space add nothing, so blanks do not widen the reach.
                        QRectF reach;
                        int x = op.x1;
                        for (const QChar c : op.text) {
                            const QRectF r =
                                op.font.glyphs->outline(c, op.font.height).boundingRect();
                            if (!r.isEmpty())
                                reach |= r.translated(x, op.y1);
                            x += op.font.glyphs->advance(c, op.font.height);
                        }
                        // A later text in the same box replaces the earlier entry.
                        ink[box] = {clip, reach};
                    }
                    ASSERT_TRUE(ink.count("8")) << "the ascent time is written";
                    ASSERT_TRUE(ink.count(v.stopDepthBox)) << "the stop depth is written";
                    const QRect stopDepth = ink[v.stopDepthBox].first;
                    // x() + width() is the first column past the stop depth's clip, so the + 1
                    // demands one blank column. For example, with a clip at x 500 and width 100,
                    // the ascent time's ink must start at 601 or later.
                    EXPECT_GE(ink["8"].second.left(), stopDepth.x() + stopDepth.width() + 1);
                }
}
