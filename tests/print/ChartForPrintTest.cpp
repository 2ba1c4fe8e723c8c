// The printed chart's pens and grey levels, taken from the dive chart's pens.

#include "print/ChartForPrint.h"

#include <gtest/gtest.h>

namespace {

// A dive chart with trace pens 1..4, one marker pen 2, alarm pen 3 and its report copy.
struct Charts {
    TMultGraph dive, report;
    TGraphCursor reportCursor{&report};
    Charts() {
        for (TMultGraph* g : {&dive, &report}) {
            g->SetNTraces(5);
            for (int i = 0; i < 4; ++i)
                g->Trace(i)->SetTraceStyle({Qt::red, i + 1});
            g->AddMarker(3, Qt::blue, g->Trace(0))->MarkerStyle.width = 2;
            g->Alarms.AlarmStyle = {Qt::red, 3};
            g->Alarms.WarnStyle = {Qt::yellow, 3};
        }
    }
};

TEST(ChartForPrint, PenWidthsScaleFromTheDiveChartHalvesToEven) {
    struct Case {
        double unit, dot;
        bool grey;
        int trace0, trace2, marker, alarm, cursor;
    };
    // x = 0.3 k / (2 dot): 2.5 with k 1, dot 0.06; 5 with dot 0.03.
    const Case cases[] = {
        {1, 0.06, false, 2, 8, 5, 8, 2},  // 2.5 -> 2; 7.5 -> 8; 5; 7.5 -> 8; cursor 2 x 2.5 / 2
        {1, 0.06, true, 2, 16, 5, 11, 5}, // traces 2, 3 doubled; alarms 3 x 3 x 2.5 / 2 = 11.25
        {1, 0.03, false, 5, 15, 10, 15, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << " " << c.dot << " " << c.grey);
        Charts g;
        print::ScalePenWidths(g.report, g.reportCursor, g.dive, {c.unit, c.dot, c.grey, 2});
        EXPECT_EQ(g.report.Trace(0)->TraceStyle().width, c.trace0);
        EXPECT_EQ(g.report.Trace(2)->TraceStyle().width, c.trace2);
        EXPECT_EQ(g.report.Markers[0]->MarkerStyle.width, c.marker);
        EXPECT_EQ(g.report.Alarms.AlarmStyle.width, c.alarm);
        EXPECT_EQ(g.report.Alarms.WarnStyle.width, c.alarm);
        EXPECT_EQ(g.reportCursor.CursorStyle().width, c.cursor);
        EXPECT_EQ(g.report.Trace(0)->TraceStyle().color,
                  c.grey ? QColor(Qt::black) : QColor(Qt::red));
    }
}

TEST(ChartForPrint, GreyScaleKeepsWarningsAndAlarmsApart) {
    Charts g;
    print::ApplyGreyScale(g.report, g.reportCursor);
    EXPECT_EQ(g.report.Trace(1)->TraceStyle().color, QColor(Qt::black));
    EXPECT_EQ(g.report.Trace(1)->TextColor(), QColor(Qt::black));
    EXPECT_EQ(g.report.Trace(2)->TraceStyle().color, QColor(128, 128, 128));
    EXPECT_EQ(g.report.Trace(3)->TraceStyle().color, QColor(64, 64, 64));
    EXPECT_EQ(g.report.Alarms.WarnStyle.color, QColor(128, 128, 128));
    EXPECT_EQ(g.report.Alarms.AlarmStyle.color, QColor(64, 64, 64));
    EXPECT_EQ(g.reportCursor.CursorStyle().color, QColor(128, 128, 128));
    EXPECT_EQ(g.report.Trace(4)->TraceStyle(), g.dive.Trace(4)->TraceStyle()) << "untouched";
}

} // namespace
