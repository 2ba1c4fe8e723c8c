// The tissue panel: fitting the font and the grid, bars, labels and the report printable,
// checked on a recording canvas and on pixels.

#include "diveview/panels/QRTissue.h"
#include "platform/draw/Fonts.h"
#include "platform/draw/PainterCanvas.h"
#include "platform/draw/RecordingCanvas.h"

#include <QPainter>
#include <gtest/gtest.h>

using platform::draw::DrawOp;
using platform::draw::RecordingCanvas;

namespace {

// Builds a QRect from left, top, right and bottom edges, with right and bottom exclusive.
QRect edges(int l, int t, int r, int b) {
    return QRect(l, t, r - l, b - t);
}

// Keeps only the recorded operations of one kind, in drawing order.
std::vector<DrawOp> opsOf(const RecordingCanvas& canvas, DrawOp::Kind kind) {
    std::vector<DrawOp> out;
    for (const auto& op : canvas.ops)
        if (op.kind == kind)
            out.push_back(op);
    return out;
}

} // namespace

// FitGrid puts the grid at (3h, h, W - 2h, H - 2h) inside r, where h is the fitted font height,
// and returns u as the grid width divided by 25. In the roomy case h = 11 gives edges (33, 11,
// 478, 278) and u = 445 / 25 = 17.8; the offset case adds r's origin at (1, 1).
TEST(TissLayout, FitGridShrinksTheFontToThePanel) {
    struct Case {
        const char* name;
        QRect r;
        int h;
        const char* face;
        QRect grid;
        double u;
    };
    const Case cases[] = {
        {"roomy", {0, 0, 500, 300}, 11, "Arial", edges(33, 11, 478, 278), 17.8},
        // Lower than 10 heights, not wider than twice its height: width div 20 = 7 px, 5 points.
        {"low", {0, 0, 150, 100}, 7, "Small Fonts", edges(21, 7, 136, 86), 4.6},
        // Narrower than 20 heights: width div 20 = 6 px is 4.5 points, 4 to the even, so 5 px.
        {"narrow", {0, 0, 120, 300}, 5, "Small Fonts", edges(15, 5, 110, 290), 3.8},
        // Wider than twice its height: height div 10.
        {"wide", {0, 0, 400, 60}, 5, "Small Fonts", edges(15, 5, 390, 50), 15},
        {"offset", {1, 1, 147, 97}, 7, "Small Fonts", edges(22, 8, 134, 84), 4.48},
        // Width div 20 is 0: the font stays 1 px high.
        {"tiny", {0, 0, 10, 10}, 1, "Small Fonts", edges(3, 1, 8, 8), 0.2},
    };
    platform::draw::RegisterArialStandIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTissGraph g;
        RecordingCanvas canvas;
        EXPECT_DOUBLE_EQ(g.FitGrid(c.r, canvas), c.u);
        EXPECT_EQ(canvas.font().height, c.h);
        EXPECT_EQ(canvas.font().face, c.face);
        EXPECT_EQ(g.GridRect(), c.grid);
        // The fitted font goes only to the canvas, and the graph's TissFont keeps its height of
        // 11.
        EXPECT_EQ(g.TissFont.height, 11);
    }
}

TEST(TissLayout, ArrangePlacesEightBarsInPairs) {
    platform::draw::RegisterArialStandIn();
    TTissGraph g;
    RecordingCanvas canvas;
    g.Arrange(QRect(0, 0, 500, 300), canvas); // u = 17.8
    // Bar i starts at grid left + (3i + 1)u and is round(2u) = 36 px wide: bar 1 starts at 33 + 4
    // x 17.8 = 104.2, or 104, leaving a gap of u between bars.
    const int lefts[] = {51, 104, 158, 211, 264, 318, 371, 425};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(g.Bars[i].Rect, edges(lefts[i], 11, lefts[i] + 36, 278)) << i;
}

// At width 4 the font is 1 px high, so the grid would run from 3 to 4 - 2 = 2, which is empty, and
// nothing is drawn.
TEST(TissLayout, PanelWithoutRoomDrawsNothing) {
    platform::draw::RegisterArialStandIn();
    for (QRect client : {QRect(0, 0, 0, 100), QRect(0, 0, 150, 0), QRect(0, 0, 4, 100)}) {
        TTissGraph g;
        RecordingCanvas canvas;
        g.PaintScreen(canvas, client);
        EXPECT_FALSE(g.Drawable());
        EXPECT_TRUE(canvas.ops.empty()) << client.width();
    }
}

// Five percent labels come first, then four captions.
TEST(TissLabels, PercentScaleAndCaptions) {
    platform::draw::RegisterArialStandIn();
    TTissGraph g;
    RecordingCanvas canvas;
    g.Arrange(QRect(0, 0, 500, 300), canvas);
    g.DrawLabels(canvas);
    const auto texts = opsOf(canvas, DrawOp::Text);
    ASSERT_EQ(texts.size(), 9u);
    // Right-aligned at grid Left - h div 3, 67 px apart upwards from grid Bottom - h div 2.
    const char* percents[] = {"0%", "25%", "50%", "75%", "100%"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(texts[i].text, percents[i]);
        EXPECT_EQ(texts[i].rect.right() + 1, 30);
        // The step of 67 px is the grid height 267 / 4 = 66.75, rounded.
        EXPECT_EQ(texts[i].y1, 273 - 67 * i);
    }
    const char* captions[] = {"CNS", "Skin", "Musc", "Bone"};
    // Each caption is centred under a pair of bars: bars 0 and 1 cover 51..140, whose middle is
    // about 95.
    const int centres[] = {95, 202, 309, 416};
    for (int i = 0; i < 4; ++i) {
        const DrawOp& t = texts[5 + i];
        EXPECT_EQ(t.text, captions[i]);
        // 283 is 5 px, which is 11 div 2, below the grid bottom at 278.
        EXPECT_EQ(t.y1, 283);
        EXPECT_EQ(t.x1, centres[i] - t.rect.width() / 2);
    }
}

// The 5 px Small Fonts size fitted to the narrow panel applies to all nine labels, the scale and
// the captions alike.
TEST(TissLabels, NarrowPanelLabelsUseTheSmallerFont) {
    platform::draw::RegisterArialStandIn();
    TTissGraph g;
    RecordingCanvas canvas;
    g.Arrange(QRect(0, 0, 120, 300), canvas);
    g.DrawLabels(canvas);
    const auto texts = opsOf(canvas, DrawOp::Text);
    ASSERT_EQ(texts.size(), 9u);
    for (const auto& t : texts) {
        EXPECT_EQ(t.font.height, 5);
        EXPECT_EQ(t.font.face, "Small Fonts");
    }
}

// SetValue caps only from above; -5 is stored unchanged.
TEST(TissBars, ValuesAboveHundredAreHeldAtHundredWithNoLowerBound) {
    const std::pair<int, int> cases[] = {{101, 100}, {150, 100}, {100, 100}, {0, 0}, {-5, -5}};
    for (auto [value, stored] : cases) {
        TTissGraph g;
        g.Bars[3].SetValue(value);
        EXPECT_EQ(g.Bars[3].Value(), stored) << value;
    }
}

TEST(TissBars, FillBelowTheLevelAndGridAbove) {
    platform::draw::RegisterArialStandIn();
    TTissGraph g;
    // The blue grid picture and the gray image painted beforehand make it possible to tell the
    // grid, the fills and the untouched control area apart.
    QImage grid(4, 4, QImage::Format_RGB32);
    grid.fill(Qt::blue);
    g.TissGrid = grid;
    g.Bars[0].SetValue(50); // level 11 + round(267 / 100 x 50) = 145
    g.Bars[0].BarBrush = Qt::green;
    g.Bars[1].SetValue(0);
    g.Bars[7].SetValue(-40);
    QImage image(500, 300, QImage::Format_RGB32);
    image.fill(Qt::gray);
    {
        QPainter painter(&image);
        platform::draw::PainterCanvas canvas(painter);
        g.PaintScreen(canvas, image.rect());
    }
    EXPECT_EQ(image.pixelColor(60, 144), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(60, 145), QColor(Qt::green));
    // Bar 0 covers x 51..86, so x 60 falls within its fill from the level at 145 down to the grid
    // bottom.
    EXPECT_EQ(image.pixelColor(60, 276), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(120, 200), QColor(Qt::blue)); // value 0: grid only
    EXPECT_EQ(image.pixelColor(440, 276), QColor(Qt::blue)); // negative: grid only
    EXPECT_EQ(image.pixelColor(440, 290), QColor(Qt::gray)); // below the grid: the control
    EXPECT_EQ(image.pixelColor(33, 100), QColor(Qt::black)); // outline
    // 477 is the last column inside the grid, whose right edge at 478 is exclusive.
    EXPECT_EQ(image.pixelColor(477, 100), QColor(Qt::black));
}

TEST(TissPrintable, TakesTheScreenValuesAndLeavesEmptyPartsBlank) {
    platform::draw::RegisterArialStandIn();
    TTissGraph screen;
    for (int i = 0; i < 8; ++i) {
        screen.Bars[i].SetValue(10 * i + 10);
        screen.Bars[i].BarBrush = QColor(i, 0, 0);
    }
    screen.Bone = "B";
    screen.TissFont.height = 20;
    QImage grid(4, 4, QImage::Format_RGB32);
    grid.fill(Qt::blue);
    screen.TissGrid = grid;
    TQRTissue printable;
    // Before assignment, the printable shows its own values, with bar 3 at 20.
    EXPECT_EQ(printable.TissGraph.Bars[3].Value(), 20);
    printable.AssignTissGraph(screen);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(printable.TissGraph.Bars[i].Value(), 10 * i + 10);
        EXPECT_EQ(printable.TissGraph.Bars[i].BarBrush, QColor(i, 0, 0));
    }
    EXPECT_EQ(printable.TissGraph.Bone, "B");
    // The font height is reset to 11 and the grid picture is dropped rather than copied from the
    // screen graph.
    EXPECT_EQ(printable.TissGraph.TissFont.height, 11);
    EXPECT_TRUE(printable.TissGraph.TissGrid.isNull());

    RecordingCanvas canvas;
    printable.Paint(canvas);
    EXPECT_TRUE(opsOf(canvas, DrawOp::Picture).empty());
    // With no grid picture, Paint draws one fill for each of the eight bars and a single outline
    // rectangle.
    EXPECT_EQ(opsOf(canvas, DrawOp::Fill).size(), 8u);
    EXPECT_EQ(opsOf(canvas, DrawOp::Rectangle).size(), 1u);
    // The printable's default bounds give the same grid as the offset case of FitGrid.
    EXPECT_EQ(printable.TissGraph.GridRect(), edges(22, 8, 134, 84)); // in (1, 1, 148, 98)

    // Once a grid picture is set again, Paint draws it as one picture covering exactly the grid
    // rectangle.
    printable.TissGraph.TissGrid = grid;
    RecordingCanvas withGrid;
    printable.Paint(withGrid);
    const auto pictures = opsOf(withGrid, DrawOp::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].rect, printable.TissGraph.GridRect());

    printable.Visible = false;
    RecordingCanvas hidden;
    printable.Paint(hidden);
    EXPECT_TRUE(hidden.ops.empty());
}

// FitGrid at LegibleHeight in a 1000 px wide panel must reach the wanted font height, and one
// pixel lower must fall below it.
TEST(TissLayout, LegibleHeightIsTheLeastThatKeepsTheCaptionsLegible) {
    platform::draw::RegisterArialStandIn();
    struct Case {
        int fontHeight, wanted;
    } const cases[] = {{11, platform::draw::kLegibleTextHeight}, {6, 6}}; // a smaller font: its own
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fontHeight);
        TTissGraph g;
        g.TissFont.height = c.fontHeight;
        const int height = g.LegibleHeight();
        // In a panel wide enough that only its height counts.
        RecordingCanvas at, below;
        g.FitGrid(QRect(0, 0, 1000, height), at);
        g.FitGrid(QRect(0, 0, 1000, height - 1), below);
        EXPECT_GE(at.font().height, c.wanted);
        EXPECT_LT(below.font().height, c.wanted);
    }
}
