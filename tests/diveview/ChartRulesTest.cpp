// Marker labels kept inside the plot, the delayed alarm-row hint and the picture cursor at the
// plot's left edge.

#include "diveview/ui/FormMultGraph.h"
#include "platform/draw/Fonts.h"
#include "platform/draw/RecordingCanvas.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

using platform::draw::DrawOp;
using platform::draw::RecordingCanvas;

namespace {

// A depth-like chart: 0..10 minutes, the first trace from 40 at the bottom to 0 at the top.
void depthChart(TMultGraph& g) {
    platform::draw::RegisterArialStandIn();
    g.XAxis()->SetMin(0);
    g.XAxis()->SetMax(10);
    g.XAxis()->FullMin = 0;
    g.XAxis()->FullMax = 10;
    g.Trace(0)->SetMin(40);
    g.Trace(0)->SetMax(0);
    g.Trace(0)->X = {0, 5, 10};
    g.Trace(0)->Y = {0, 20, 0};
}

void moveTo(TFormMultGraph& form, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(form.mapToGlobal(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &move);
}

// Lets a due hint timer fire.
void settle(TFormMultGraph& form, const QString& awaited) {
    for (int i = 0; i < 100 && form.toolTip() != awaited; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(ChartMarkers, LabelIsKeptInsideThePlot) {
    struct Case {
        double xConnect, yConnect;
        bool moves;
    } cases[] = {{5, 20, false}, {9.9, 20, true}, {-1, 20, true}, {5, 39.9, true}, {5, 0.1, true}};
    for (const auto& c : cases) {
        TMultGraph g;
        depthChart(g);
        RecordingCanvas canvas;
        TMarker* m = g.AddMarker(3, Qt::blue, g.Trace(0));
        m->xPosition = 5, m->yPosition = 20;
        m->xConnect = c.xConnect, m->yConnect = c.yConnect;
        m->InfoStr = "Turtle";
        m->ShowLabel = 1;
        g.Layout({0, 0, 400, 300}, canvas);
        EXPECT_EQ(g.KeepMarkerLabelInside(*m, canvas), c.moves) << c.xConnect << "," << c.yConnect;
        g.Layout({0, 0, 400, 300}, canvas);
        const QRect inside(g.PlotRect.left(), g.PlotRect.top(), g.PlotRect.width(),
                           g.PlotRect.height() - g.AlarmBandHeight);
        EXPECT_TRUE(inside.contains(m->LabelRect)) << c.xConnect << "," << c.yConnect;
    }
    TMultGraph flat; // no plot width: nothing to keep inside
    depthChart(flat);
    RecordingCanvas canvas;
    TMarker* m = flat.AddMarker(3, Qt::blue, flat.Trace(0));
    m->xConnect = 99;
    flat.Layout({0, 0, 0, 300}, canvas);
    EXPECT_FALSE(flat.KeepMarkerLabelInside(*m, canvas));
    EXPECT_EQ(m->xConnect, 99);
}

TEST(ChartHosts, AlarmHintShowsOnlyAfterTheMouseRestsOnTheIcon) {
    TFormMultGraph form;
    EXPECT_EQ(form.AlarmHintMs, 500);
    depthChart(form.MultGraph);
    form.MultGraph.Alarms.Visible = 0b1;
    form.MultGraph.Alarms.Hints[0] = "Ascent";
    form.SetHint("Chart");
    form.resize(400, 300);
    form.Redraw();
    const QRect icon = form.MultGraph.Alarms.IconRects[0];
    ASSERT_FALSE(icon.isEmpty());
    const QPoint off = form.MultGraph.PlotRect.topLeft() + QPoint(5, 5);

    // Leaving before the delay ran out: no hint, not even later.
    form.AlarmHintMs = 3600 * 1000;
    moveTo(form, icon.center());
    moveTo(form, off);
    form.AlarmHintMs = 0;
    settle(form, "Ascent");
    EXPECT_EQ(form.toolTip(), "Chart");

    // Resting: the row's hint; moving within the icon keeps it; leaving brings the chart's back.
    moveTo(form, icon.center());
    settle(form, "Ascent");
    EXPECT_EQ(form.toolTip(), "Ascent");
    moveTo(form, icon.center() + QPoint(1, 0));
    EXPECT_EQ(form.toolTip(), "Ascent");
    moveTo(form, off);
    EXPECT_EQ(form.toolTip(), "Chart");
}

TEST(ChartCursor, PictureAtTheFirstSampleReachesLeftOfThePlotUnclipped) {
    TMultGraph g;
    depthChart(g);
    RecordingCanvas canvas;
    g.Layout({0, 0, 400, 300}, canvas);
    TGraphCursor cursor(&g);
    QImage diver(30, 20, QImage::Format_ARGB32);
    diver.fill(Qt::red);
    cursor.SetPicture(diver);
    cursor.SetCursorType(PictureRect);
    cursor.ValueIndex = 0;
    cursor.Draw(canvas);
    // The picture first, with no clip before it; the depth numbers it covers follow.
    ASSERT_GE(canvas.ops.size(), 1u);
    const DrawOp& op = canvas.ops[0];
    EXPECT_EQ(op.kind, DrawOp::Picture);
    EXPECT_EQ(cursor.PixelX, g.PlotRect.left());
    EXPECT_LT(op.rect.left(), g.PlotRect.left());
    EXPECT_GT(op.rect.right(), g.PlotRect.left());
    EXPECT_EQ(op.rect.left(), cursor.PixelX - qRound(2.0 * op.rect.width() / 3));
}
