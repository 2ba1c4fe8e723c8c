// The drawing conventions of the canvas, checked on the pixels of an image, and the stored colour
// integers.

#include "platform/draw/Colors.h"
#include "platform/draw/Fonts.h"
#include "platform/draw/PainterCanvas.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <gtest/gtest.h>

using namespace platform::draw;

namespace {

struct Surface {
    // The comma expression fills the image white before the painter opens on it. The members are
    // declared image, painter, canvas, so each exists before the next one takes it.
    Surface() : image(120, 120, QImage::Format_RGB32), painter((image.fill(Qt::white), &image)) {
        RegisterArialStandIn();
    }
    // Ends the painter so that everything drawn reaches the image before its pixels are read. Call
    // it once per surface, after the last drawing call.
    QImage& done() {
        painter.end();
        return image;
    }
    QImage image;
    QPainter painter;
    PainterCanvas canvas{painter};
};

// A pixel counts as ink when its grey level is below 128. The untouched white background is 255,
// so it never counts.
bool inked(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

int inkCount(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += inked(image, x, y);
    return n;
}

// Unites a 1×1 rectangle for every inked pixel. An image with no ink gives an empty QRect.
QRect inkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (inked(image, x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// Each case draws one line from p1 towards p2 and counts its pixels. {2,5,8,5} inks x 2..7 on row
// 5, which is 6 pixels, and leaves (8,5) white. The reversed line leaves (2,5) out instead. A
// zero-length line draws nothing.
TEST(Canvas, LinesLeaveOutTheirEndPixelAlsoWhenDrawnTogether) {
    struct Case {
        QLine line;
        int pixels;
    } cases[] = {
        {{2, 5, 8, 5}, 6}, {{8, 5, 2, 5}, 6}, {{5, 2, 5, 8}, 6},
        {{2, 2, 8, 8}, 6}, {{3, 3, 4, 3}, 1}, {{3, 3, 3, 3}, 0},
    };
    for (const auto& c : cases) {
        Surface one;
        one.canvas.line(c.line.x1(), c.line.y1(), c.line.x2(), c.line.y2());
        const QImage& image = one.done();
        EXPECT_EQ(inkCount(image), c.pixels) << c.line.x1() << "," << c.line.y1();
        EXPECT_FALSE(inked(image, c.line.x2(), c.line.y2()));
        // The start pixel is inked exactly when the line drew anything, so only the zero-length
        // case leaves it white.
        EXPECT_EQ(inked(image, c.line.x1(), c.line.y1()), c.pixels > 0);
    }
    // The batch draws the same pixels as the lines one by one, a polyline with a break included.
    std::vector<QLine> all;
    // Shifts case k down by 20·k pixels so that no two lines overlap. The last case, at index 5,
    // lands on row 103.
    for (const auto& c : cases)
        all.push_back(c.line.translated(0, 20 * int(all.size())));
    // Three segments sharing their ends, with a one-pixel segment between the long ones.
    all.push_back({10, 0, 30, 4});
    all.push_back({30, 4, 31, 4});
    all.push_back({31, 4, 50, 0});
    Surface single, batch;
    for (const QLine& l : all)
        single.canvas.line(l.x1(), l.y1(), l.x2(), l.y2());
    batch.canvas.lines(all);
    // QImage equality compares every pixel, so one pixel of difference fails the test.
    EXPECT_EQ(single.done(), batch.done());
}

// A dense trace in one call leaves the pixels of its lines drawn one by one, whatever the pen:
// level, upright and slanted lines, single pixels and lines running off the image.
TEST(Canvas, BatchOfADenseTraceDrawsItsLinesPixels) {
    std::vector<QLine> trace;
    QPoint at(-3, 60);
    for (int i = 0; i < 400; ++i) {
        // Multiplying by 7919 modulo 13 gives a scrambled step in 0..12. Steps 0–3 move upright by
        // -9, -4, 1 or 6. Steps 4–5 move level by 1 or 2. Steps 6–7 move one pixel diagonally. The
        // rest slant with dy in -8..8.
        const int step = i * 7919 % 13;
        const QPoint next = step < 4   ? at + QPoint(0, step * 5 - 9)
                            : step < 6 ? at + QPoint(step - 3, 0)
                            : step < 8 ? at + QPoint(1, 1)
                                       : at + QPoint(1, (i * 31 % 17) - 8);
        // Wrapping x modulo 130 sends the trace back leftwards in long lines. Clamping y to
        // -5..125 lets lines leave the 120-pixel image. When a clamp cancels the whole step, for
        // example at y 125 with dy +6, the line has zero length.
        trace.emplace_back(at, QPoint(next.x() % 130, std::clamp(next.y(), -5, 125)));
        // The next segment starts where the clamped one ended, so the trace stays connected.
        at = trace.back().p2();
    }
    struct Case {
        Pen pen;
        QPoint offset;
    } cases[] = {
        {{Qt::black, 1}, {0, 0}},
        {{QColor(255, 0, 0, 120), 1}, {0, 0}},
        {{Qt::blue, 3}, {0, 0}},
        {{Qt::darkGreen, 1}, {2, -3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pen.color.name(QColor::HexArgb).toStdString());
        Surface single, batch;
        // Both surfaces get the same transform and pen before drawing, so any difference comes
        // from batching alone.
        for (Surface* s : {&single, &batch}) {
            s->painter.translate(c.offset);
            s->canvas.setPen(c.pen);
        }
        for (const QLine& l : trace)
            single.canvas.line(l.x1(), l.y1(), l.x2(), l.y2());
        batch.canvas.lines(trace);
        EXPECT_EQ(single.done(), batch.done());
    }
}

// Dashed level and upright lines keep their pattern wherever they lie and whichever way they run,
// also when the same line is drawn again; the reference is stroked under a clip of the whole image.
TEST(Canvas, DashedLinesKeepTheirPatternAnywhere) {
    // The lines include reversed twins, and neighbours on rows 30 and 31 that overlap in x. One
    // line starts left of the image, and the first line is repeated.
    const std::vector<QLine> lines = {{3, 10, 110, 10}, {110, 14, 3, 14}, {5, 20, 5, 117},
                                      {9, 117, 9, 20},  {4, 30, 40, 30},  {17, 31, 53, 31},
                                      {60, 2, 60, 37},  {-8, 50, 70, 50}, {3, 10, 110, 10}};
    for (const Qt::PenStyle style : {Qt::DotLine, Qt::DashLine, Qt::DashDotLine}) {
        SCOPED_TRACE(int(style));
        Surface stamped, stroked;
        // Only the stroked surface gets the clip. The stamped one must match it pixel for pixel.
        stroked.canvas.setClip(QRect(0, 0, 120, 120));
        for (Surface* s : {&stamped, &stroked}) {
            s->canvas.setPen({Qt::darkBlue, 1, style});
            for (const QLine& l : lines)
                s->canvas.line(l.x1(), l.y1(), l.x2(), l.y2());
            // A translated line checks that the pattern also holds under a painter transform.
            s->painter.translate(1, 2);
            s->canvas.line(30, 90, 90, 90);
        }
        EXPECT_EQ(stamped.done(), stroked.done());
    }
}

// A wide pen joins a trace's segments as a printer's pen does: no pixel is left out between them.
TEST(Canvas, WidePenSegmentsJoinWithoutGaps) {
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch);
        Surface s;
        s.canvas.setPen({Qt::black, 4});
        // The segments share endpoints. Under the end-pixel rule a thin pen would leave each joint
        // pixel white.
        const std::vector<QLine> trace = {{10, 50, 14, 50},
                                          {14, 50, 18, 50},
                                          {18, 50, 22, 58},
                                          {22, 58, 26, 58},
                                          {26, 58, 40, 58}};
        if (batch) {
            s.canvas.lines(trace);
        } else {
            for (const QLine& l : trace)
                s.canvas.line(l.x1(), l.y1(), l.x2(), l.y2());
        }
        const QImage& image = s.done();
        // These columns span the level joints at 14 and 26 but stop short of the trace ends and
        // the slanted joints.
        for (int x = 11; x < 18; ++x)
            EXPECT_TRUE(inked(image, x, 50)) << x;
        for (int x = 23; x < 39; ++x)
            EXPECT_TRUE(inked(image, x, 58)) << x;
    }
}

TEST(Canvas, RectanglesLeaveOutTheirRightAndBottomEdges) {
    struct Case {
        int penWidth;
        QColor brush;
        int pixels;
    } cases[] = {{1, QColor(), 14}, {2, QColor(), 20}, {1, Qt::black, 20}};
    for (const auto& c : cases) {
        Surface s;
        s.canvas.setPen({Qt::black, c.penWidth});
        s.canvas.setBrush(c.brush);
        s.canvas.rectangle(QRect(2, 3, 5, 4));
        const QImage& image = s.done();
        // The ink box equals the QRect itself, so no pixel lands at x 7 or y 7.
        EXPECT_EQ(inkBox(image), QRect(2, 3, 5, 4)) << c.penWidth;
        EXPECT_EQ(inkCount(image), c.pixels) << c.penWidth;
    }
}

TEST(Canvas, TextCellTopIsAtYAndVerticalTextReadsUpwards) {
    Surface flat;
    flat.canvas.setFont({QStringLiteral("Arial"), 30});
    // Taken from the same font before drawing, so the expectations follow whatever metrics the
    // font gives.
    const int ascent = flat.canvas.ascent(), height = flat.canvas.textHeight();
    flat.canvas.textOut(10, 20, QStringLiteral("H"));
    const QRect h = inkBox(flat.done());
    EXPECT_GE(h.top(), 20);
    EXPECT_NEAR(h.bottom(), 20 + ascent - 1, 1); // standing on the baseline
    EXPECT_LT(h.bottom(), 20 + height);

    // Rotated: the cell's top is at x, the text starts at y and runs upwards.
    auto vertical = [&](const QString& text, QRect& cell) {
        Surface s;
        s.canvas.setFont({QStringLiteral("Arial"), 30});
        const int w = s.canvas.textWidth(text);
        s.canvas.textOutVertical(40, 110, text);
        // The expected cell runs from x 40 rightwards by the text height and upwards from y 110 by
        // the text width.
        cell = QRect(40, 110 - w, height, w);
        return inkBox(s.done());
    };
    QRect first, last;
    const QRect hFirst = vertical(QStringLiteral("H   "), first);
    const QRect hLast = vertical(QStringLiteral("   H"), last);
    EXPECT_TRUE(first.contains(hFirst)) << hFirst.top();
    EXPECT_TRUE(last.contains(hLast));
    // The letter drawn first sits lower, with its centre at a larger y, so the text reads bottom
    // to top.
    EXPECT_GT(hFirst.center().y(), hLast.center().y()); // the first letter at the bottom
    EXPECT_GE(hFirst.left(), 40);
    EXPECT_NEAR(hFirst.right(), 40 + ascent - 1, 1); // the baseline on the right
}

TEST(Colors, LowByteIsRedAndSystemColoursFollowThePalette) {
    struct Case {
        std::int32_t value;
        QColor color;
    } plain[] = {{0x0000FF, QColor(255, 0, 0)},
                 {0x00FF00, QColor(0, 255, 0)},
                 {0xFF0000, QColor(0, 0, 255)},
                 {0x123456, QColor(0x56, 0x34, 0x12)}};
    // Each value is checked both ways: from integer to colour and back.
    for (const auto& c : plain) {
        EXPECT_EQ(ColorFromInt(c.value), c.color) << c.value;
        EXPECT_EQ(ColorToInt(c.color), c.value);
    }

    // The application palette is restored at the end so that later tests see the original. A
    // failing EXPECT does not return early, so the restore still runs.
    const QPalette saved = QGuiApplication::palette();
    QPalette palette = saved;
    struct Role {
        std::int32_t value;
        QPalette::ColorRole role;
        QColor color;
    } roles[] = {{clBtnFace, QPalette::Button, QColor(1, 2, 3)},
                 {clWindow, QPalette::Base, QColor(4, 5, 6)},
                 {clWindowText, QPalette::Text, QColor(7, 8, 9)},
                 {kSystemColor | 13, QPalette::Highlight, QColor(10, 11, 12)}};
    for (const auto& r : roles)
        palette.setColor(r.role, r.color);
    QGuiApplication::setPalette(palette);
    for (const auto& r : roles)
        EXPECT_EQ(ColorFromInt(r.value), r.color) << (r.value & 0xFF);
    QGuiApplication::setPalette(saved);
}
