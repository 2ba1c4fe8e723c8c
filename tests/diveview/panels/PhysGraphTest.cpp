// The physiology panel: layout, captions, arrow, bar levels and the report printable, checked on a
// recording canvas and on pixels.

#include "diveview/panels/QRPhData.h"
#include "platform/draw/Fonts.h"
#include "platform/draw/PainterCanvas.h"
#include "platform/draw/RecordingCanvas.h"

#include <QPainter>
#include <gtest/gtest.h>

using platform::draw::DrawOp;
using platform::draw::RecordingCanvas;

namespace {

// Builds a QRect from left, top, right and bottom edges where right and bottom are exclusive, so
// edges(50, 5, 150, 105) is 100 x 100 and its right() is 149.
QRect edges(int l, int t, int r, int b) {
    return QRect(l, t, r - l, b - t);
}

// Keeps only the recorded operations of one kind, in drawing order, so the tests can index
// captions or pictures by the position in which they were drawn.
std::vector<DrawOp> opsOf(const RecordingCanvas& canvas, DrawOp::Kind kind) {
    std::vector<DrawOp> out;
    for (const auto& op : canvas.ops)
        if (op.kind == kind)
            out.push_back(op);
    return out;
}

// Returns a w x h image in a single colour; as a bar background or label picture it lets a pixel
// check tell which picture reached a given spot.
QImage solid(const QColor& color, int w = 8, int h = 8) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

} // namespace

// Each case fixes a client rectangle and whether the dial is shown, then compares every rectangle
// Arrange derives against edges worked out by hand from the column width c and row height e.
TEST(PhysLayout, ArrangeFollowsColumnsAndRows) {
    struct Case {
        const char* name;
        QRect r;
        bool dial;
        int columns;
        QRect barBack, barLabel, bubble, temp, power, dialRect, dialLabel;
        QPoint centre;
        int length;
    };
    // Edges are rounded multiples of c and e: in the low-dial case c = 290 / 26 = 11.15, so the
    // bar back's left 5c = 55.8 becomes 56 and its right 15c = 167.3 becomes 168, while the tall
    // case has c = 290 / 29 = 10 and e = 280 / 14 = 20.
    const Case cases[] = {
        // c = 10, e = 10.
        {"no dial",
         {0, 0, 180, 140},
         false,
         18,
         edges(50, 5, 150, 105),
         edges(60, 110, 140, 135),
         edges(60, 10, 80, 100),
         edges(90, 10, 110, 100),
         edges(120, 10, 140, 100),
         {},
         {},
         {},
         0},
        // c = 10, e = 20: 9e is at least 12c, the dial is 12 columns wide.
        {"tall dial",
         {0, 0, 290, 280},
         true,
         29,
         edges(50, 10, 150, 210),
         edges(60, 220, 140, 270),
         edges(60, 20, 80, 200),
         edges(90, 20, 110, 200),
         edges(120, 20, 140, 200),
         edges(160, 80, 280, 200),
         edges(200, 220, 240, 270),
         {220, 140},
         48},
        // c = 10, e = 10: too low, three columns go and the dial is 9 rows high (c = 290 / 26).
        {"low dial",
         {0, 0, 290, 140},
         true,
         26,
         edges(56, 5, 168, 105),
         edges(67, 110, 156, 135),
         edges(67, 10, 89, 100),
         edges(100, 10, 122, 100),
         edges(134, 10, 156, 100),
         edges(178, 10, 268, 100),
         edges(208, 110, 238, 135),
         {223, 55},
         36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh graph for each case keeps one case's layout from carrying into the next.
        TPhysGraph g;
        g.TachoVisible = c.dial;
        g.Arrange(c.r);
        EXPECT_TRUE(g.Drawable());
        EXPECT_EQ(g.Columns(), c.columns);
        EXPECT_EQ(g.BarBackRect(), c.barBack);
        EXPECT_EQ(g.BarLabelRect(), c.barLabel);
        EXPECT_EQ(g.Bubble.Rect, c.bubble);
        EXPECT_EQ(g.Temp.Rect, c.temp);
        EXPECT_EQ(g.Power.Rect, c.power);
        EXPECT_EQ(g.DialRect(), c.dialRect);
        EXPECT_EQ(g.DialLabelRect(), c.dialLabel);
        // The arrow's centre and length are compared only when the dial is shown; without it,
        // Arrange's arrow values are left unchecked.
        if (c.dial) {
            EXPECT_EQ(QPoint(g.Arrow.CenterX, g.Arrow.CenterY), c.centre);
            EXPECT_EQ(g.Arrow.Length, c.length);
        }
    }
}

// Zero width and zero height must each leave Drawable false, and even DrawDial and DrawBars called
// directly after PaintScreen must record nothing.
TEST(PhysLayout, PanelWithoutWidthOrHeightDrawsNothing) {
    for (QRect client : {QRect(0, 0, 0, 100), QRect(0, 0, 150, 0)}) {
        platform::draw::RegisterArialStandIn();
        TPhysGraph g;
        g.TachoVisible = true;
        RecordingCanvas canvas;
        g.PaintScreen(canvas, client);
        EXPECT_FALSE(g.Drawable());
        g.DrawDial(canvas);
        g.DrawBars(canvas);
        EXPECT_TRUE(canvas.ops.empty());
    }
    TQRPhData printable;
    printable.Bounds = QRect(0, 0, 3, 100); // (1, 1, Width - 2, ...) is no wider than 0
    RecordingCanvas canvas;
    printable.Paint(canvas);
    // Not even a background fill may be recorded when the inset panel has no width.
    EXPECT_TRUE(canvas.ops.empty());
}

TEST(PhysLabels, CaptionsShrinkToThreeQuartersOfAColumn) {
    platform::draw::RegisterArialStandIn();
    TPhysGraph g;
    // A font taller than the space left of the bars allows sends DrawLabels down its shrinking
    // path.
    g.PhysFont.height = 11;
    const QRect r(0, 0, 180, 140); // c = 10, e = 10
    g.Arrange(r);
    RecordingCanvas canvas;
    g.DrawLabels(canvas, r);
    const auto texts = opsOf(canvas, DrawOp::Text);
    // Three captions come out, in the order High, Significant, Normal.
    ASSERT_EQ(texts.size(), 3u);
    // "Significant" at 11 px is wider than 4 columns: round(7.5) = 8 px, 6 points: Small Fonts.
    for (const auto& t : texts) {
        EXPECT_EQ(t.font.height, 8);
        EXPECT_EQ(t.font.face, "Small Fonts");
        EXPECT_EQ(t.rect.right() + 1, 50) << t.text.toStdString(); // right-aligned at 5 columns
    }
    EXPECT_EQ(texts[0].text, "High");
    // High's top sits at the bar top 10; Significant is centred on the bar's middle 55 by
    // subtracting half the 8 px font; Normal ends at the bar bottom 100, so its top is 100 - 8 =
    // 92.
    EXPECT_EQ(texts[0].y1, 10);
    EXPECT_EQ(texts[1].text, "Significant");
    EXPECT_EQ(texts[1].y1, 55 - 4);
    EXPECT_EQ(texts[2].text, "Normal");
    EXPECT_EQ(texts[2].y1, 140 - 40 - 8);
    EXPECT_EQ(g.PhysFont.height, 11); // the graph's own font is left as it was
}

// The 360 x 280 panel has 20 px columns, enough room that every caption keeps the graph's font
// unchanged.
TEST(PhysLabels, RoomyPanelKeepsTheFontAndATinyOneNeverGoesBelowOnePixel) {
    platform::draw::RegisterArialStandIn();
    {
        TPhysGraph g;
        g.LbBig = "Big";
        const QRect r(0, 0, 360, 280); // c = 20, e = 20
        g.Arrange(r);
        RecordingCanvas canvas;
        g.DrawLabels(canvas, r);
        for (const auto& t : opsOf(canvas, DrawOp::Text))
            EXPECT_EQ(t.font, g.PhysFont);
    }
    {
        TPhysGraph g;
        const QRect r(0, 0, 18, 1); // f := round(2e) = 0
        g.Arrange(r);
        RecordingCanvas canvas;
        g.DrawLabels(canvas, r);
        // Here the shrunk height would be round(2e) = 0; it is raised to 1 so that no caption gets
        // a zero font height.
        for (const auto& t : opsOf(canvas, DrawOp::Text))
            EXPECT_EQ(t.font.height, 1);
    }
}

// Position is in degrees, turning clockwise on screen from straight down: at 0 the tip lies 40 px
// below the centre, at 90 it lies 40 px to the left, at 180 40 px above, and at 45 the offsets are
// 40 x sin 45° = 28.3, giving (72, 128).
TEST(PhysArrow, TipsTurnClockwiseFromStraightDown) {
    struct Case {
        int position;
        QPoint tip;
    };
    const Case cases[] = {{0, {100, 140}}, {45, {72, 128}}, {90, {60, 100}}, {180, {100, 60}}};
    for (const Case& c : cases) {
        TArrow arrow;
        arrow.CenterX = 100, arrow.CenterY = 100, arrow.Length = 40;
        arrow.Position = c.position;
        EXPECT_EQ(arrow.Tip(), c.tip) << c.position;
    }
}

// With MinValue equal to MaxValue, the tip stays straight down at (100, 140) even though Position
// is 90.
TEST(PhysArrow, EqualRangeLimitsStandAtZero) {
    TArrow arrow;
    arrow.CenterX = 100, arrow.CenterY = 100, arrow.Length = 40;
    arrow.MinValue = arrow.MaxValue = 50;
    arrow.Position = 90;
    EXPECT_EQ(arrow.Tip(), QPoint(100, 140));
}

// Draw records exactly three operations: a shaft from the edge of the 4 px hub at y 104 to the
// notch at 132, 8 px short of the tip at 140; a four-point head from the tip through the notch;
// and the 8 x 8 hub around the centre.
TEST(PhysArrow, DrawsShaftHeadAndHubInTheArrowColour) {
    TArrow arrow;
    arrow.CenterX = 100, arrow.CenterY = 100, arrow.Length = 40;
    arrow.ArrowBrush = Qt::blue;
    RecordingCanvas canvas;
    canvas.setBrush(Qt::yellow);
    arrow.Draw(canvas);
    ASSERT_EQ(canvas.ops.size(), 3u);
    EXPECT_EQ(canvas.ops[0].kind, DrawOp::Line); // the shaft, from the hub's edge to the notch
    EXPECT_EQ(QPoint(canvas.ops[0].x1, canvas.ops[0].y1), QPoint(100, 104));
    EXPECT_EQ(QPoint(canvas.ops[0].x2, canvas.ops[0].y2), QPoint(100, 132));
    const DrawOp& head = canvas.ops[1];
    EXPECT_EQ(head.kind, DrawOp::Polygon);
    ASSERT_EQ(head.points.size(), 4u);
    EXPECT_EQ(head.points[0], QPoint(100, 140));
    EXPECT_EQ(head.points[2], QPoint(100, 132));
    EXPECT_EQ(head.brush, QColor(Qt::blue));
    EXPECT_EQ(head.pen.color, QColor(Qt::blue));
    EXPECT_EQ(canvas.ops[2].kind, DrawOp::Ellipse);
    EXPECT_EQ(canvas.ops[2].rect, edges(96, 96, 104, 104));
    // The brush set before Draw is back afterwards and the pen ends black, so later drawing on the
    // same canvas is not tinted with the arrow colour.
    EXPECT_EQ(canvas.brush(), QColor(Qt::yellow));
    EXPECT_EQ(canvas.pen().color, QColor(Qt::black));
}

// SetValue caps only from above: 150 and 101 are stored as 100, while -20 is kept as it is.
TEST(PhysBars, ValuesAboveHundredAreHeldAtHundredWithNoLowerBound) {
    const std::pair<int, int> cases[] = {{150, 100}, {101, 100}, {100, 100}, {0, 0}, {-20, -20}};
    for (auto [value, stored] : cases) {
        TPhysGraph g;
        g.Bubble.SetValue(value);
        EXPECT_EQ(g.Bubble.Value(), stored) << value;
    }
}

// TachoPosition turns consumption into dial degrees held to 0..355; in metric units 10 gives 60,
// which is 6° per unit, so 59 gives 354, and 59.5 would give 357 but is held at 355. The imperial
// case lands exactly on 180, and any value below zero gives 0.
TEST(PhysBars, TachoPositionIsHeldToTheDial) {
    struct Case {
        double consumption;
        bool metric;
        int position;
    };
    const Case cases[] = {
        {10, true, 60}, {59, true, 354},  {59.5, true, 355},           {200, true, 355},
        {-3, true, 0},  {-128, false, 0}, {33.9802159104, false, 180}, {100, false, 355}};
    for (const Case& c : cases)
        EXPECT_EQ(TachoPosition(c.consumption, c.metric), c.position) << c.consumption;
}

namespace {

// The screen picture of a panel 180 x 140 (c = 10, e = 10) with a plain blue bar background
// and the bubble bar (60..80 x 10..100) set to a value.
QImage screenPanel(int value) {
    // The panel colour gray, the blue bar background, the dark yellow label picture and the green
    // bubble fill are all distinct, so each pixel check below names the layer that painted it.
    platform::draw::RegisterArialStandIn();
    TPhysGraph g;
    g.Color = Qt::gray;
    g.PictBarBack = solid(Qt::blue);
    g.PictBarLb = solid(Qt::darkYellow);
    g.Bubble.SetValue(value);
    g.Bubble.BarBrush = Qt::green;
    // The image is fresh and uninitialised; only what PaintScreen paints through the PainterCanvas
    // is checked.
    QImage image(180, 140, QImage::Format_RGB32);
    QPainter painter(&image);
    platform::draw::PainterCanvas canvas(painter);
    g.PaintScreen(canvas, image.rect());
    return image;
}

} // namespace

// At value 50 the level is 55: row 54 still shows the blue background and rows 55 to 99 show the
// green fill. The black outline also covers the exclusive edges x 80 and y 100.
TEST(PhysBars, FillBelowTheLevelAndBackgroundAbove) {
    const QImage image = screenPanel(50); // level 10 + round(90 / 100 x 50) = 55
    EXPECT_EQ(image.pixelColor(70, 54), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(70, 55), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(70, 99), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(60, 70), QColor(Qt::black));  // outline, left
    EXPECT_EQ(image.pixelColor(80, 70), QColor(Qt::black));  // outline, right edge
    EXPECT_EQ(image.pixelColor(70, 100), QColor(Qt::black)); // outline, bottom edge
    EXPECT_EQ(image.pixelColor(20, 130), QColor(Qt::gray));  // panel colour outside
}

TEST(PhysBars, NegativeValueKeepsTheLevelInsideTheBar) {
    platform::draw::RegisterArialStandIn();
    TPhysGraph g;
    g.Arrange(QRect(0, 0, 180, 140));
    g.Bubble.SetValue(-50);
    RecordingCanvas canvas;
    g.Bubble.Draw(canvas);
    for (const auto& op : opsOf(canvas, DrawOp::Picture))
        EXPECT_TRUE(g.Bubble.Rect.contains(op.rect)) << op.rect.bottom();
    EXPECT_TRUE(opsOf(canvas, DrawOp::Fill).empty());
    // On pixels: the bar label picture under the bar stays.
    const QImage image = screenPanel(-50);
    EXPECT_EQ(image.pixelColor(70, 99), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(70, 112), QColor(Qt::darkYellow));
}

// AssignPhysGraph copies the values, brushes, arrow position, dial flags and captions. It resets
// Color to white and drops PictBarBack, so the printable paints no bar background.
TEST(PhysPrintable, BarsLeaveTheirEmptyPartBlankAndTakeTheScreenValues) {
    platform::draw::RegisterArialStandIn();
    TPhysGraph screen;
    screen.Bubble.SetValue(30);
    screen.Temp.SetValue(60);
    screen.Power.SetValue(90);
    screen.Power.BarBrush = Qt::magenta;
    screen.Arrow.Position = 120;
    screen.TachoVisible = true;
    screen.MetricTacho = true;
    screen.LbHuge = "A";
    screen.Color = Qt::gray;
    screen.PictBarBack = solid(Qt::blue);
    TQRPhData printable;
    printable.AssignPhysGraph(screen);
    const TPhysGraph& g = printable.PhysGraph;
    EXPECT_EQ(g.Bubble.Value(), 30);
    EXPECT_EQ(g.Power.Value(), 90);
    EXPECT_EQ(g.Power.BarBrush, QColor(Qt::magenta));
    EXPECT_EQ(g.Arrow.Position, 120);
    EXPECT_TRUE(g.TachoVisible);
    EXPECT_TRUE(g.MetricTacho);
    EXPECT_EQ(g.LbHuge, "A");
    EXPECT_EQ(g.Color, QColor(Qt::white));
    EXPECT_TRUE(g.PictBarBack.isNull());

    RecordingCanvas canvas;
    printable.Paint(canvas);
    // Pictures: the bar labels, the dial face and the dial label; no bar copies background.
    const auto pictures = opsOf(canvas, DrawOp::Picture);
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0].rect, g.BarLabelRect());
    EXPECT_EQ(pictures[1].rect, g.DialRect());
    EXPECT_EQ(pictures[2].rect, g.DialLabelRect());
    // There is one fill for each of the three bars and a single polygon for the arrow head.
    EXPECT_EQ(opsOf(canvas, DrawOp::Fill).size(), 3u);
    EXPECT_EQ(opsOf(canvas, DrawOp::Polygon).size(), 1u);
    // The panel lies in (1, 1, Width - 2, Height - 2) of 150 x 100: e = 97 / 14.
    EXPECT_EQ(g.BarLabelRect().bottom() + 1, 98 - 3);

    RecordingCanvas printer;
    // Print lays the panel out again for the printer rectangle, so BarLabelRect reflects the
    // rectangle of the last call.
    printable.Print(printer, QRect(100, 200, 1500, 1000));
    // One pixel inside the printable's rectangle: e = 998 / 14, round(0.5e) = 36.
    EXPECT_EQ(printable.PhysGraph.BarLabelRect().bottom() + 1, 1199 - 36);
}

// LegibleHeight is the least panel height whose smallest caption reaches the wanted height, so one
// pixel less must fall short. A font already below the legible size sets its own height as the
// target.
TEST(PhysLabels, LegibleHeightIsTheLeastThatKeepsTheCaptionsLegible) {
    platform::draw::RegisterArialStandIn();
    struct Case {
        int fontHeight, wanted;
    } const cases[] = {{11, platform::draw::kLegibleTextHeight}, {6, 6}}; // a smaller font: its own
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fontHeight);
        TPhysGraph g;
        g.PhysFont.height = c.fontHeight;
        const int height = g.LegibleHeight();
        // In a panel wide enough that only its height counts.
        const auto captions = [&g](int h) {
            const QRect r(0, 0, 1000, h);
            g.Arrange(r);
            RecordingCanvas canvas;
            g.DrawLabels(canvas, r);
            int least = 1000;
            for (const auto& t : opsOf(canvas, DrawOp::Text))
                least = std::min(least, t.font.height);
            return least;
        };
        EXPECT_GE(captions(height), c.wanted);
        EXPECT_LT(captions(height - 1), c.wanted);
    }
}
