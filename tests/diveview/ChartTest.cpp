// The profile chart: layout, coordinates and the drawing rules, checked on a recording canvas and
// on pixels.

#include "diveview/QRMultGraph.h"
#include "diveview/ui/FormMultGraph.h"
#include "platform/draw/Fonts.h"
#include "platform/draw/PainterCanvas.h"
#include "platform/draw/RecordingCanvas.h"

#include <QPainter>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using platform::draw::DrawOp;
using platform::draw::RecordingCanvas;

namespace {

// A chart without scale texts, so that its rectangles follow from the font heights alone.
struct Chart {
    explicit Chart(QRect area = {0, 0, 400, 300}, int h = 10, int hc = 12) {
        platform::draw::RegisterArialStandIn();
        g.NumberFont.height = h;
        g.CaptionFont.height = hc;
        for (auto& t : g.Traces)
            t->SetVisible(vTrace);
        g.XAxis()->SetMin(0);
        g.XAxis()->SetMax(10);
        g.Trace(0)->SetMin(0);
        g.Trace(0)->SetMax(10);
        for (int i = 1; i < g.NTraces(); ++i)
            g.Trace(i)->SetVisible(0);
        this->area = area;
    }
    // Lays out into the stored area, so a change to area takes effect at the next call.
    void layout() { g.Layout(area, canvas); }
    std::vector<DrawOp> ops(DrawOp::Kind kind) const {
        std::vector<DrawOp> out;
        for (const auto& op : canvas.ops)
            if (op.kind == kind)
                out.push_back(op);
        return out;
    }
    TMultGraph g;
    RecordingCanvas canvas;
    QRect area;
};

// Builds a QRect from its edges: edges(6, 10, 395, 268) is QRect(6, 10, 389, 258). The chart
// counts column x + width as still inside the plot, so 395 is its last column, one past
// QRect::right().
QRect edges(int l, int t, int r, int b) {
    return QRect(l, t, r - l, b - t);
}

} // namespace

TEST(ChartLayout, PlotAndBandFollowTheAreaAndFonts) {
    struct Case {
        QRect area;
        int h, hc;
        unsigned alarms;
        QRect plot;
        int band;
    } cases[] = {
        {{0, 0, 400, 300}, 10, 12, 0, edges(6, 10, 395, 268), 0},
        {{0, 0, 400, 300}, 10, 12, 0b101, edges(6, 10, 395, 268), (258 / 20) * 4},
        {{10, 20, 200, 100}, 8, 8, 0b1, edges(15, 28, 206, 96), (68 / 20) * 3},
    };
    // Visible alarms leave the plot rectangle unchanged, and the band height comes from the plot's
    // height. In the second case, 258 / 20 is 12 in whole numbers, and 12 times 4 gives 48 pixels.
    // The plot's top lies one number-font height below the area's top: 0 + 10 = 10 and 20 + 8 =
    // 28.
    for (const auto& c : cases) {
        Chart chart(c.area, c.h, c.hc);
        chart.g.Alarms.Visible = c.alarms;
        chart.layout();
        EXPECT_EQ(chart.g.PlotRect, c.plot) << c.area.width();
        EXPECT_EQ(chart.g.AlarmBandHeight, c.band);
    }
}

TEST(ChartLayout, ScalesStackOutwardsFromTheFirstTrace) {
    Chart chart;
    chart.g.Trace(0)->SetVisible(vNumbers | vTrace);
    chart.g.Trace(3)->SetVisible(vNumbers | vTrace); // left, outermost
    chart.g.Trace(1)->SetVisible(vCaption | vTrace); // right
    chart.layout();
    const QRect s0 = chart.g.Trace(0)->ScaleRect, s3 = chart.g.Trace(3)->ScaleRect;
    // Trace 3's scale is outermost, at the area's left edge, and the first trace's scale overlaps
    // it by one column.
    EXPECT_EQ(s3.left(), 0);
    EXPECT_EQ(s0.left(), s3.width() - 1);
    // The plot begins five pixels after the inner scale. On the right it ends five pixels before
    // trace 1's caption-only scale, which is 12 + 1 pixels wide for its 12-pixel caption font.
    EXPECT_EQ(chart.g.PlotRect.left(), s0.x() + s0.width() + 5);
    EXPECT_EQ(chart.g.Trace(1)->ScaleRect, edges(400 - 12 - 1, 0, 400, 300));
    EXPECT_EQ(chart.g.PlotRect.x() + chart.g.PlotRect.width(), 400 - 12 - 5);
    // The 0..10 scale carries 11 legend entries.
    EXPECT_EQ(chart.g.Trace(0)->Legend.size(), 11);
}

TEST(ChartCoordinates, ConvertBothWaysWithHalvesToEven) {
    Chart chart;
    chart.layout(); // plot 6..395, rows 10..268
    const TTrace& t = *chart.g.Trace(0);
    struct Case {
        double x;
        int column;
        double y;
        int row;
    } cases[] = {{0, 6, 0, 268}, {10, 395, 10, 10}, {5, 200, 5, 139}, {2.5, 103, 2.5, 204}};
    for (const auto& c : cases) {
        EXPECT_EQ(chart.g.XToPixel(c.x), c.column) << c.x;
        EXPECT_EQ(chart.g.YToPixel(t, c.y), c.row) << c.y;
    }
    EXPECT_DOUBLE_EQ(chart.g.PixelToX(395), 10);
    EXPECT_DOUBLE_EQ(chart.g.PixelToY(10, t), 10);
    EXPECT_TRUE(chart.g.InPlotRect(395, 268));
    EXPECT_FALSE(chart.g.InPlotRect(396, 268));
    // An empty x range, with Min and Max both 0, gives the left column 6 for any value.
    chart.g.XAxis()->SetMax(0);
    EXPECT_EQ(chart.g.XToPixel(7), 6);
    // Likewise, an empty y range puts every value on the bottom row, 268.
    chart.g.Trace(0)->SetMax(0);
    EXPECT_EQ(chart.g.YToPixel(t, 7), 268);
}

TEST(ChartAlarms, IntervalsAreCutToTheRangeAndRowsHitByIcon) {
    Chart chart;
    chart.g.XAxis()->SetMin(4);
    chart.g.Alarms.Visible = 0b10;
    // Only the stretch from 4 to 5 is drawn, as a single line: its start, before the axis minimum
    // of 4, is cut to 4. The other entries produce no warning line in the 4..10 range.
    chart.g.Alarms.WarningIntervals[1] = {-1, 5, -1, 3, 5, -1, 12, 14};
    chart.layout();
    chart.g.DrawAlarms(chart.canvas);
    std::vector<std::pair<int, int>> warned;
    for (const auto& op : chart.ops(DrawOp::Line))
        if (op.pen == chart.g.Alarms.WarnStyle)
            warned.push_back({op.x1, op.x2});
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_EQ(warned[0], std::make_pair(chart.g.XToPixel(4), chart.g.XToPixel(5)));
    const QRect icon = chart.g.Alarms.IconRects[1];
    EXPECT_EQ(chart.g.Alarms.RowAt(icon.center().x(), icon.center().y()), 1);
    // The icon's own left column counts as outside it.
    EXPECT_EQ(chart.g.Alarms.RowAt(icon.left(), icon.center().y()), -1);

    Chart none;
    none.layout();
    EXPECT_EQ(none.g.AlarmBandHeight, 0);
    // With no alarm rows the band has no height and no point hits a row.
    EXPECT_EQ(none.g.Alarms.RowAt(none.g.PlotRect.center().x(), 267), -1);
}

TEST(ChartLabels, NumbersAreFormattedAsStoredFormatsAsk) {
    struct Case {
        double value;
        TFloatFormat format;
        int precision, digits;
        const char* text;
    } cases[] = {
        {1.5, ffGeneral, 15, 0, "1.5"},
        {-0.0, ffGeneral, 15, 0, "0"},
        {1e20, ffGeneral, 15, 0, "1E20"},
        {1e-6, ffGeneral, 15, 0, "1E-6"},
        {0.00001, ffGeneral, 15, 0, "0.00001"},
        {0.000025, ffGeneral, 15, 0, "0.000025"},
        {-0.00009999, ffGeneral, 15, 0, "-0.00009999"},
        {0.0001, ffGeneral, 15, 0, "0.0001"},
        {0.0000099, ffGeneral, 15, 0, "9.9E-6"},
        {0.000012345, ffGeneral, 3, 0, "0.0000123"},
        {2.5, ffFixed, 15, 1, "2.5"},
        {1234.5, ffNumber, 15, 2, "1,234.50"},
        {150, ffExponent, 3, 2, "1.50E+02"},
        {150, ffExponent, 3, 0, "1.50E+2"},
        {-0.00123, ffExponent, 4, 3, "-1.230E-003"},
    };
    // The cases fix the switch points. In general format 0.00001 stays fixed but 0.0000099 becomes
    // 9.9E-6, and -0.0 prints as 0. For ffExponent, the digits argument sets the minimum number of
    // exponent digits: 2 gives E+02, 0 gives E+2 and 3 gives E-003.
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits).toStdString(), c.text);
}

TEST(ChartLabels, GridValuesKeepToTheDecimalsOfTheStep) {
    struct Case {
        double min, step;
        int j;
        double value;
    } cases[] = {
        {-3, 26.0 / 7, 1, 0.7},  // two significant digits of an endless step
        {0, 0.04 / 3, 2, 0.027}, // the same for a small one
        {-4, 3.375, 1, -0.625},  // a short step as it is
        {10.5, 1, 2, 12.5},      // and the decimals of the start
        {0, 1e-20, 3, 3e-20},    // nothing rounded away past 15 digits
        {1e300, 1e299 / 3, 1, 1e300 + 1e299 / 3},
        {5, 0, 3, 5}, // a flat scale
    };
    // The value is min + j × step, rounded to the decimals that two significant digits of the step
    // need. So 0 + 2 × 0.01333 = 0.02667 becomes 0.027, and -3 + 3.714 = 0.714 becomes 0.7. An
    // exact short step such as 3.375 keeps its decimals, and a zero step returns min.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(GridValue(c.min, c.step, c.j), c.value) << c.min << " " << c.step;
}

TEST(ChartChanges, SettingsThatChangeThePictureReachTheHost) {
    TMultGraph g;
    TPen pen{Qt::blue, 3};
    TFont font;
    font.height = 20;
    struct Case {
        const char* name;
        std::function<void()> set;
        int fires;
    } cases[] = {
        {"xGrids", [&] { g.SetxGrids(5); }, 1},
        {"yGrids", [&] { g.SetyGrids(5); }, 1},
        {"ShowGrid", [&] { g.SetShowGrid(gX); }, 1},
        {"Color", [&] { g.SetColor(Qt::white); }, 1},
        {"TImage", [&] { g.SetTImage(QImage(4, 4, QImage::Format_RGB32)); }, 1},
        {"FrameStyle", [&] { g.SetFrameStyle(pen); }, 1},
        {"GridStyle", [&] { g.SetGridStyle(pen); }, 1},
        {"NumberFont", [&] { g.SetNumberFont(font); }, 1},
        {"CaptionFont", [&] { g.SetCaptionFont(font); }, 1},
        {"x axis", [&] { g.XAxis()->SetVisible(vxNumbers); }, 1},
        {"first trace", [&] { g.Trace(0)->SetCaption("Depth"); }, 1},
        {"fourth trace", [&] { g.Trace(3)->SetCaption("Spare"); }, 0},
    };
    // Every setting that changes the picture emits changed exactly once. A caption change on the
    // fourth trace emits nothing, while the same change on the first trace does emit.
    for (const auto& c : cases) {
        int fired = 0;
        // Each setter is counted on its own (connect, call, disconnect), so no count carries over
        // between cases.
        const auto connection = QObject::connect(&g, &TMultGraph::changed, [&] { ++fired; });
        c.set();
        QObject::disconnect(connection);
        EXPECT_EQ(fired, c.fires) << c.name;
    }
    // The setters also keep the values they were given.
    EXPECT_EQ(g.FrameStyle, pen);
    EXPECT_EQ(g.GridStyle, pen);
    EXPECT_EQ(g.NumberFont, font);
    EXPECT_EQ(g.CaptionFont, font);
}

TEST(ChartTraces, NumberOfTracesStaysAtLeastFour) {
    TMultGraph g;
    int fired = 0;
    QObject::connect(&g, &TMultGraph::changed, [&] { ++fired; });
    g.SetNTraces(3);
    // A request for fewer than four traces is not honoured: asking for 3 leaves 4.
    EXPECT_EQ(g.NTraces(), 4);
    g.SetNTraces(6);
    EXPECT_EQ(g.NTraces(), 6);
    EXPECT_EQ(g.Trace(5)->Caption(), "Trace #5");
    // A trace added by SetNTraces comes with 21 samples ending at x = 10, and a maximum of 10.
    EXPECT_EQ(g.Trace(5)->X.size(), 21u);
    EXPECT_EQ(g.Trace(5)->X.back(), 10.0);
    EXPECT_EQ(g.Trace(5)->Max(), 10.0);
    // Dark green (0, 128, 0), not the bright one.
    EXPECT_EQ(g.Trace(5)->TraceStyle().color, QColor(0, 128, 0));
    EXPECT_EQ(g.Trace(5)->TextColor(), QColor(0, 128, 0));
    g.SetNTraces(4);
    EXPECT_EQ(g.NTraces(), 4);
    // Three calls give three emissions, including the call that asked for too few traces.
    EXPECT_EQ(fired, 3);
}

TEST(ChartTraces, FlatRangeZoomAndUnequalArrays) {
    Chart chart;
    TTrace& t = *chart.g.Trace(0);
    t.X = {0, 10};
    t.Y = {2, 8};
    // Min is 0 from the Chart setup, so the range is empty and the line from 2 to 8 lies flat on
    // the bottom row, 268.
    t.SetMax(0); // equal Min and Max: on the line B
    chart.g.Trace(3)->SetVisible(vTrace);
    chart.g.Trace(3)->X = {0, 1, 2};
    chart.g.Trace(3)->Y = {1, 2}; // skipped, the others still drawn
    chart.layout();
    chart.g.DrawTraces(chart.canvas);
    auto lines = chart.ops(DrawOp::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].y1, 268);
    EXPECT_EQ(lines[0].y2, 268);

    // Zoomed into the middle: the segment is cut at the plot's left and right edges.
    t.SetMax(10);
    chart.g.XAxis()->SetMin(2);
    chart.g.XAxis()->SetMax(8);
    chart.canvas.ops.clear();
    chart.layout();
    chart.g.DrawTraces(chart.canvas);
    lines = chart.ops(DrawOp::Line);
    ASSERT_EQ(lines.size(), 1u);
    // With x shown from 2 to 8, the 0..10 segment is cut to the plot's columns 6 and 395.
    EXPECT_EQ(std::min(lines[0].x1, lines[0].x2), 6);
    EXPECT_EQ(std::max(lines[0].x1, lines[0].x2), 395);
}

TEST(ChartTraces, ZoomedTraceLeavesNoPixelOutsideThePlot) {
    Chart chart;
    TTrace& t = *chart.g.Trace(0);
    t.X.clear();
    t.Y.clear();
    for (int i = 0; i <= 200; ++i)
        t.AddPoint(i * 0.05, (i % 7) * 3.0 - 5);
    t.SetTraceStyle(TPen{Qt::red, 1});
    chart.g.XAxis()->SetMin(3.3);
    chart.g.XAxis()->SetMax(6.1);
    t.SetMin(1);
    t.SetMax(9);
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    platform::draw::PainterCanvas canvas(painter);
    chart.g.Layout(chart.area, canvas);
    chart.g.DrawTraces(canvas);
    painter.end();
    // Widened by one because the chart counts column x + width and row y + height as inside the
    // plot.
    const QRect plot = chart.g.PlotRect.adjusted(0, 0, 1, 1); // edges included
    int inside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != QColor(Qt::white).rgb()) {
                ASSERT_TRUE(plot.contains(x, y)) << x << "," << y;
                ++inside;
            }
    // More than 100 inked pixels are required, so an empty picture cannot pass.
    EXPECT_GT(inside, 100);
}

TEST(ChartTraces, DeepZoomCutsSegmentsWithoutOverflow) {
    // Zoomed so far that the ends of a segment lie millions of pixels outside the plot: the
    // products of the edge crossings exceed 32 bits.
    struct Case {
        double xMin, xMax;
        double y1, y2;
    } cases[] = {
        {4.99999, 5.00001, 0, 10},
        {4.99999, 5.00001, 10, 0},
        {4.9999, 5.0001, 1, 9},
        {4.99999999999, 5.00000000001, 0, 10}, // the ends beyond the range of a pixel number
    };
    // Worked numbers: for 4.99999..5.00001 the plot's 389 columns span 0.00002 minutes, about
    // 19.45 million pixels a minute. The ends at 0 and 10 therefore lie about 97 million pixels
    // out, and times the 258-row height that is some 2.5e10, beyond 2^31. In the last case the
    // ends lie near 1e14 pixels out, beyond any int.
    for (const auto& c : cases) {
        Chart chart;
        TTrace& t = *chart.g.Trace(0);
        t.X = {0, 10};
        t.Y = {c.y1, c.y2};
        chart.g.XAxis()->SetMin(c.xMin);
        chart.g.XAxis()->SetMax(c.xMax);
        chart.layout();
        chart.g.DrawTraces(chart.canvas);
        const auto lines = chart.ops(DrawOp::Line);
        ASSERT_EQ(lines.size(), 1u) << c.xMin;
        const QRect& p = chart.g.PlotRect;
        // The line must still span exactly the plot's columns, from the left edge to x + width.
        EXPECT_EQ(std::min(lines[0].x1, lines[0].x2), p.left()) << c.xMin;
        EXPECT_EQ(std::max(lines[0].x1, lines[0].x2), p.left() + p.width()) << c.xMin;
        // Nearly flat at this zoom: both ends near the middle value's row.
        const int mid = chart.g.YToPixel(t, (c.y1 + c.y2) / 2);
        EXPECT_NEAR(lines[0].y1, mid, 1) << c.xMin;
        EXPECT_NEAR(lines[0].y2, mid, 1) << c.xMin;
    }
}

TEST(ChartTraces, DenseTraceDrawsTheSamePixelsAsItsSegments) {
    // Many samples per pixel column. The reference draws every segment on its own; the whole
    // trace may differ from it only inside a column's drawn extremes. A thin pen's dense columns
    // are folded into few lines.
    struct Case {
        int pen;
        double xMin, xMax;
        bool folded;
    } cases[] = {{1, 0, 10, true}, {1, 2.5, 7.3, true}, {3, 0, 10, false}, {1, 4.9, 5.1, false}};
    for (const auto& c : cases) {
        Chart chart;
        TTrace& t = *chart.g.Trace(0);
        t.X.clear();
        t.Y.clear();
        for (int i = 0; i <= 4000; ++i)
            t.AddPoint(i / 400.0, i == 2222 ? -1 : 5 + 4.5 * std::sin(i / 7.0) + (i % 13) * 0.2);
        t.SetRegularMin(0);
        t.SetRegularMax(20);
        t.SetMax(9); // some samples above the scale: clamped
        t.SetTraceStyle(TPen{Qt::black, c.pen});
        chart.g.XAxis()->SetMin(c.xMin);
        chart.g.XAxis()->SetMax(c.xMax);
        // The full arrays are kept, because the reference draw below swaps in one segment at a
        // time and then puts them back.
        const TDoubleArray x = t.X, y = t.Y;
        auto draw = [&](bool segmentwise) {
            QImage image(400, 300, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            platform::draw::PainterCanvas canvas(painter);
            chart.g.Layout(chart.area, canvas);
            if (!segmentwise) {
                chart.g.DrawTraces(canvas);
                return image;
            }
            for (size_t i = 0; i + 1 < x.size(); ++i) {
                t.X = {x[i], x[i + 1]};
                t.Y = {y[i], y[i + 1]};
                chart.g.DrawTraces(canvas);
            }
            t.X = x, t.Y = y;
            return image;
        };
        const QImage whole = draw(false), reference = draw(true);
        const QRgb white = QColor(Qt::white).rgb();
        int painted = 0;
        for (int px = 0; px < 400; ++px) {
            int top = 300, bottom = -1;
            for (int py = 0; py < 300; ++py)
                if (reference.pixel(px, py) != white) {
                    top = std::min(top, py);
                    bottom = py;
                    ++painted;
                }
            for (int py = 0; py < 300; ++py)
                if (whole.pixel(px, py) != reference.pixel(px, py)) {
                    // A pixel may differ from the reference only strictly between the topmost and
                    // bottommost pixels the reference inked in that column, so the column's
                    // extremes must match.
                    ASSERT_TRUE(py > top && py < bottom)
                        << c.pen << " " << c.xMin << ": " << px << "," << py;
                }
        }
        EXPECT_GT(painted, 1000) << c.pen << " " << c.xMin;
        chart.canvas.ops.clear();
        chart.layout();
        chart.g.DrawTraces(chart.canvas);
        const size_t lines = chart.ops(DrawOp::Line).size();
        // Folding is checked only in the thin-pen cases at wide zooms. The 3-pixel pen, and the
        // 4.9..5.1 zoom with about 80 samples over 389 columns, are not checked.
        if (c.folded) {
            EXPECT_LT(lines, 2000u) << c.xMin; // of 4000 samples
        }
    }
}

TEST(ChartTraces, RedrawAfterAChangeDrawsWhatAFreshChartDraws) {
    // The chart keeps a trace's segments between paints: each change that moves the trace must
    // show in the next paint just as in a chart drawn for the first time.
    const auto setUp = [](Chart& chart) {
        TTrace& t = *chart.g.Trace(0);
        t.X.clear();
        t.Y.clear();
        // Worked numbers: 120 samples a minute against 38.9 columns a minute gives 120 / 38.9,
        // about 3.1 samples per column.
        for (int i = 0; i <= 1200; ++i) // about three samples a pixel column
            t.AddPoint(i / 120.0, 5 + 4 * std::sin(i / 36.0));
    };
    struct Case {
        const char* name;
        std::function<void(Chart&)> change;
    } cases[] = {
        {"zoom", [](Chart& c) { c.g.XAxis()->SetMax(4); }},
        {"pan", [](Chart& c) { c.g.XAxis()->SetMin(1), c.g.XAxis()->SetMax(11); }},
        {"size", [](Chart& c) { c.area = QRect(0, 0, 300, 200); }},
        {"scale", [](Chart& c) { c.g.Trace(0)->SetMin(2); }},
        {"regular range",
         [](Chart& c) { c.g.Trace(0)->SetRegularMin(3), c.g.Trace(0)->SetRegularMax(7); }},
        {"alarm band", [](Chart& c) { c.g.Alarms.Visible = 0b101; }},
        {"wide pen",
         [](Chart& c) {
             c.g.Trace(0)->SetTraceStyle(TPen{Qt::black, 3});
         }},
        {"sample changed in place", [](Chart& c) { c.g.Trace(0)->Y[600] = 9.5; }},
        {"sample removed",
         [](Chart& c) { c.g.Trace(0)->X.pop_back(), c.g.Trace(0)->Y.pop_back(); }},
        {"other dive",
         [](Chart& c) {
             for (double& y : c.g.Trace(0)->Y)
                 y = 10 - y;
         }},
    };
    const auto lines = [](Chart& chart) {
        chart.canvas.ops.clear();
        chart.layout();
        chart.g.DrawTraces(chart.canvas);
        std::vector<std::array<int, 4>> ends;
        for (const DrawOp& op : chart.ops(DrawOp::Line))
            ends.push_back({op.x1, op.y1, op.x2, op.y2});
        return ends;
    };
    for (const auto& c : cases) {
        // Both charts get the same samples and the same change. Only redrawn has painted before
        // the change.
        Chart redrawn, fresh;
        setUp(redrawn);
        setUp(fresh);
        const auto before = lines(redrawn);
        c.change(redrawn);
        c.change(fresh);
        const auto after = lines(redrawn);
        EXPECT_EQ(after, lines(fresh)) << c.name;
        // The change must also move the lines, so a case whose change had no effect on the lines
        // cannot pass by accident.
        EXPECT_NE(after, before) << c.name;
    }
}

TEST(ChartMarkers, CircleAtTheLeftEdgeIsLeftOutButItsLabelStays) {
    Chart chart;
    TMarker* m = chart.g.AddMarker(3, Qt::blue, chart.g.Trace(0));
    m->xPosition = 0;
    m->yPosition = 5;
    m->xConnect = 3;
    m->yConnect = 7;
    m->InfoStr = "Mark";
    m->ShowLabel = 1;
    chart.layout();
    chart.g.DrawMarkers(chart.canvas);
    // A marker at x = 0 sits on the plot's left edge: no circle is drawn, but its label text is.
    EXPECT_TRUE(chart.ops(DrawOp::Ellipse).empty());
    ASSERT_EQ(chart.ops(DrawOp::Text).size(), 1u);
    const QRect label = m->LabelRect;
    // MarkerAt hits the label's centre and records the marker in HitMarker. The label's left
    // column misses.
    EXPECT_TRUE(chart.g.MarkerAt(label.center().x(), label.center().y()));
    EXPECT_EQ(chart.g.HitMarker, m);
    EXPECT_FALSE(chart.g.MarkerAt(label.left(), label.center().y()));

    m->xPosition = 5; // fully inside: drawn
    chart.canvas.ops.clear();
    chart.layout();
    chart.g.DrawMarkers(chart.canvas);
    EXPECT_EQ(chart.ops(DrawOp::Ellipse).size(), 1u);
}

TEST(ChartMarkers, PrintCopyTakesColoursAndBindsToTheFirstTrace) {
    TMultGraph screen, print;
    TMarker* m = screen.AddMarker(3, Qt::blue, screen.Trace(2));
    m->MarkerStyle = TPen{Qt::magenta, 4, Qt::DashLine};
    m->Brush = Qt::yellow;
    m->InfoStr = "Deco";
    m->xPosition = 3, m->yPosition = 4, m->xConnect = 5, m->yConnect = 6;
    m->ShowLabel = 1;
    m->Visible = false;
    print.AddMarker(1, Qt::red, print.Trace(0));
    // The print chart's own marker is replaced, not added to. The copy binds to print's first
    // trace even though the screen marker belongs to trace 2.
    print.AssignMarkers(screen);
    ASSERT_EQ(print.Markers.size(), 1u);
    const TMarker& c = *print.Markers[0];
    EXPECT_EQ(c.Kind, 3);
    EXPECT_EQ(c.Trace, print.Trace(0));
    // The pen's width of 4 and its dash style are dropped.
    EXPECT_EQ(c.MarkerStyle, (TPen{Qt::magenta})); // the colour only
    EXPECT_EQ(c.Brush, QColor(Qt::yellow));
    EXPECT_EQ(c.InfoFont, m->InfoFont);
    EXPECT_EQ(c.InfoStr, "Deco");
    EXPECT_EQ(std::vector<double>({c.xPosition, c.yPosition, c.xConnect, c.yConnect}),
              std::vector<double>({3, 4, 5, 6}));
    EXPECT_EQ(c.ShowLabel, 1);
    EXPECT_FALSE(c.Visible);
}

TEST(ChartCursor, NearestSampleTakesTheRightOneOnATie) {
    Chart chart;
    chart.layout(); // 38.9 pixels per minute
    TGraphCursor cursor(&chart.g);
    TTrace& t = *chart.g.Trace(0);
    t.X = {0, 10.0 / 389 * 10, 10.0 / 389 * 20};
    t.Y = {1, 2, 3}; // columns 6, 16, 26
    struct Case {
        int column, index;
    } cases[] = {{0, 0}, {6, 0}, {10, 0}, {11, 1}, {12, 1}, {21, 2}, {200, 2}};
    // Column 11 lies 5 columns from both 6 and 16 and takes index 1, and column 21 likewise takes
    // 2, so ties go to the right. Columns left of the plot give the first sample, and columns far
    // to the right give the last.
    for (const auto& c : cases) {
        cursor.NearestValueIndex(c.column);
        EXPECT_EQ(cursor.ValueIndex, c.index) << c.column;
    }
    t.X.clear();
    t.Y.clear();
    cursor.NearestValueIndex(6);
    // With the trace emptied, the index keeps its last value, 2.
    EXPECT_EQ(cursor.ValueIndex, 2);
}

TEST(ChartHosts, ClickOnTheCursorColumnRedrawsNothing) {
    TFormMultGraph form;
    form.resize(400, 300);
    form.Redraw();
    const int column = form.GraphCursor.PixelX;
    // MoveCursorTo returns the region to repaint. When the cursor does not move, there is nothing
    // to repaint.
    EXPECT_TRUE(form.MoveCursorTo(column).isEmpty());
    const QRegion strips = form.MoveCursorTo(form.MultGraph.PlotRect.center().x());
    int repainted = 0;
    for (const QRect& r : strips)
        repainted += r.width();
    EXPECT_GT(repainted, 0);
    EXPECT_LE(repainted, 6); // the old and the new cursor strip, not the chart
}

TEST(ChartHosts, MovedCursorLeavesThePictureOfAFullRedraw) {
    QImage diver(30, 20, QImage::Format_ARGB32);
    diver.fill(Qt::red);
    for (TCursorType type : {VerticalLine, CrossLine, PictureRect}) {
        TFormMultGraph form;
        form.resize(400, 300);
        form.GraphCursor.SetPicture(diver);
        form.GraphCursor.SetCursorType(type);
        form.GraphCursor.SetCursorStyle(TPen{Qt::blue, 3});
        form.Redraw();
        const QRect plot = form.MultGraph.PlotRect;
        // The plot's middle and columns near both of its edges, where the cursor's picture or wide
        // pen meets the plot's border.
        for (int column : {plot.center().x(), plot.left() + 3, plot.right() - 2}) {
            form.MoveCursorTo(column);
            // copy() holds the pixels of the moved cursor before Redraw paints the form again.
            const QImage moved = form.Rendered().copy();
            form.Redraw();
            EXPECT_EQ(moved, form.Rendered()) << type << " " << column;
        }
    }
}

// The diver picture at the dive's first sample reaches left of the plot over the depth scale, at
// the smallest window's size as at a large one: the scale's numbers stay readable over it.
TEST(ChartHosts, DiverAtTheSurfaceLeavesTheDepthNumbersReadable) {
    platform::draw::RegisterArialStandIn();
    QImage diver(96, 64, QImage::Format_ARGB32);
    diver.fill(Qt::red);
    for (const QSize size : {QSize(440, 140), QSize(800, 400)}) {
        SCOPED_TRACE(size.width());
        TFormMultGraph form;
        form.resize(size);
        TTrace& depth = *form.MultGraph.Trace(0);
        depth.SetTextColor(Qt::blue);
        depth.SetMin(0);
        depth.SetMax(10);
        depth.AddPoint(0, 0);
        depth.AddPoint(10, 5);
        form.GraphCursor.SetPicture(diver);
        form.GraphCursor.SetCursorType(PictureRect);
        // A first render with the cursor off gives the bare chart, and its blue scale pixels are
        // located below.
        form.GraphCursor.SetCursorEnabled(false);
        form.Redraw();
        const QImage bare = form.Rendered().copy();
        form.GraphCursor.SetCursorEnabled(true);
        form.Redraw();
        const QImage shown = form.Rendered();
        const QRect plot = form.MultGraph.PlotRect;
        // Precondition: the picture must actually reach left of the plot, otherwise the checks
        // below would prove nothing.
        ASSERT_LT(form.GraphCursor.PixelX - 2 * 96 / 3 / 2, plot.left()) << "reaches left";
        int numberPixels = 0, hidden = 0;
        for (int y = 0; y < bare.height(); ++y)
            for (int x = 0; x < plot.left(); ++x)
                // The numbers' and caption's inked pixels, not their smoothed edges.
                if (const QColor ink = bare.pixelColor(x, y); ink.blue() > 200 && ink.red() < 60) {
                    ++numberPixels;
                    // A pixel counts as hidden when the red diver shows where the bare chart had
                    // blue ink.
                    hidden += shown.pixelColor(x, y).red() > 128;
                }
        EXPECT_GT(numberPixels, 0);
        EXPECT_EQ(hidden, 0);
    }
}

TEST(ChartHosts, ReportDrawsTheSameChartIntoItsRectangle) {
    TQRMultGraph report;
    RecordingCanvas canvas;
    report.Print(canvas, QRect(100, 200, 700, 440));
    // The chart is laid out one pixel inside the given rectangle on every side: 100, 200, 700 ×
    // 440 becomes 101, 201, 698 × 438.
    EXPECT_EQ(report.MultGraph.AreaRect, QRect(101, 201, 698, 438));
    EXPECT_FALSE(canvas.ops.empty());
    // An invisible report prints nothing at all.
    report.SetVisible(false);
    canvas.ops.clear();
    report.Print(canvas, QRect(100, 200, 700, 440));
    EXPECT_TRUE(canvas.ops.empty());
}

TEST(ChartHosts, ReportKeepsItsFontsInPointsOnAFinerDevice) {
    TQRMultGraph report;
    TMarker* marker = report.MultGraph.AddMarker(3, Qt::red, report.MultGraph.Trace(0));
    marker->ShowLabel = 1;
    marker->InfoStr = QStringLiteral("M1");
    marker->InfoFont.height = 9;
    marker->xPosition = marker->xConnect = 5;
    const int numbers = report.MultGraph.NumberFont.height;
    // The texts drawn, in order, with their heights.
    const auto texts = [&report](double scale) {
        RecordingCanvas canvas;
        report.Print(canvas, QRect(0, 0, int(700 * scale), int(440 * scale)), scale);
        std::vector<std::pair<QString, int>> heights;
        for (const DrawOp& op : canvas.ops)
            if (op.kind == DrawOp::Text || op.kind == DrawOp::VerticalText)
                heights.emplace_back(op.text, op.font.height);
        return heights;
    };
    // The device has 6.25 times the resolution of the screen.
    const double scale = 600 / 96.0;
    const auto screen = texts(1);
    const auto printer = texts(scale);
    ASSERT_EQ(screen.size(), printer.size());
    bool markerDrawn = false;
    for (size_t i = 0; i < screen.size(); ++i) {
        SCOPED_TRACE(screen[i].first.toStdString());
        EXPECT_EQ(printer[i].first, screen[i].first);
        // Each text keeps its place in the order, and its height grows by the scale, within one
        // scale step. A 10-pixel font on screen gives about 62.5 on the printer.
        EXPECT_NEAR(printer[i].second, screen[i].second * scale, scale);
        markerDrawn |= screen[i].first == QLatin1String("M1");
    }
    EXPECT_TRUE(markerDrawn);
    // The chart keeps its fonts for the next device.
    EXPECT_EQ(report.MultGraph.NumberFont.height, numbers);
    EXPECT_EQ(marker->InfoFont.height, 9);
}
