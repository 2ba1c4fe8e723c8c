// The printed chart's pens, grey levels and marker fonts, taken from the dive chart's.

#include "print/ChartForPrint.h"

#include <gtest/gtest.h>

namespace {

// A dive chart with trace pens 1..4, one marker pen 2, alarm pen 3 and its report copy.
struct Charts {
    TMultGraph dive, report;
    // Members are built in declaration order, so report exists before reportCursor takes its
    // address.
    TGraphCursor reportCursor{&report};
    Charts() {
        // Both charts get the same styles, so the report starts as a copy of the dive chart and
        // every width the test reads can only come from scaling.
        for (TMultGraph* g : {&dive, &report}) {
            g->SetNTraces(5);
            for (int i = 0; i < 4; ++i)
                g->Trace(i)->SetTraceStyle({Qt::red, i + 1});
            // AddMarker returns the new marker, so its pen width is set after it is added.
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
    // Each case builds a fresh Charts, so widths scaled in one case never feed the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << " " << c.dot << " " << c.grey);
        Charts g;
        // The dive chart is the source of the widths and the report chart with its cursor is the
        // target. With dot 0.03, x is 5, so trace 2 becomes 3 x 5 = 15 and the marker becomes 2 x
        // 5 = 10.
        print::ScalePenWidths(g.report, g.reportCursor, g.dive, {c.unit, c.dot, c.grey, 2});
        EXPECT_EQ(g.report.Trace(0)->TraceStyle().width, c.trace0);
        EXPECT_EQ(g.report.Trace(2)->TraceStyle().width, c.trace2);
        EXPECT_EQ(g.report.Markers[0]->MarkerStyle.width, c.marker);
        EXPECT_EQ(g.report.Alarms.AlarmStyle.width, c.alarm);
        EXPECT_EQ(g.report.Alarms.WarnStyle.width, c.alarm);
        EXPECT_EQ(g.reportCursor.CursorStyle().width, c.cursor);
        // Only the grey cases turn trace 0 black; otherwise the dive chart's red stays.
        EXPECT_EQ(g.report.Trace(0)->TraceStyle().color,
                  c.grey ? QColor(Qt::black) : QColor(Qt::red));
    }
}

// Grey levels are 0, 128 and 64. Warnings and alarms get different levels, so they stay apart on a
// grey print.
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
    // The dive chart is never passed here, so matching it proves that trace 4 was not restyled.
    EXPECT_EQ(g.report.Trace(4)->TraceStyle(), g.dive.Trace(4)->TraceStyle()) << "untouched";
}

// The dive window's chart as the snapshot copies it: trace pens 1..4 in red, one marker with
// pen 2 and an 11 pixel (8 point) info font, cursor pen 2.
std::shared_ptr<TQRMultGraph> DiveChart() {
    // The chart is shared because ProfileChart and LogPageChart take it by reference and return
    // new charts.
    auto dive = std::make_shared<TQRMultGraph>();
    TMultGraph& g = dive->MultGraph;
    g.SetNTraces(5);
    for (int i = 0; i < 4; ++i)
        g.Trace(i)->SetTraceStyle({Qt::red, i + 1});
    TMarker* marker = g.AddMarker(3, Qt::blue, g.Trace(0));
    marker->MarkerStyle.width = 2;
    marker->InfoFont.face = QStringLiteral("Tahoma");
    marker->InfoFont.height = 11;
    g.Alarms.AlarmStyle = {Qt::red, 3};
    dive->GraphCursor.SetCursorStyle({Qt::green, 2});
    return dive;
}

// The preview keeps the screen's widths. The printer scales them: at k 0.5 the marker pen is 2 x
// 1.25 = 2.5, which becomes 2, and grey alarms are 3 x 3 x 1.25 / 2 = 5.625, which becomes 6.
TEST(ChartForPrint, ProfileChartScalesToThePageForThePrinterOnly) {
    using print::ReportOutput;
    struct Case {
        double unit;
        ReportOutput output;
        bool grey;
        // At k 0.5, 3.5 is floored to 3 points, which is 4 pixels at 96 per inch. At k 1, 7 points
        // gives 9 pixels.
        int markerPixels;                     // Floor((8 - 1) k) points
        int trace0, trace2, markerPen, alarm; // the marker copy's pen is 1 wide, the dive's 2
        QColor trace0Colour, trace2Colour;
    };
    const QColor red(Qt::red), black(Qt::black), mid(128, 128, 128);
    // Dot 0.06 mm: x = 0.3 k / 0.12, 2.5 at k 1 and 1.25 at k 0.5.
    const Case cases[] = {
        {1.0, ReportOutput::Preview, false, 9, 1, 3, 1, 3, red, red},
        {0.5, ReportOutput::Preview, false, 4, 1, 3, 1, 3, red, red},
        {1.0, ReportOutput::Preview, true, 9, 1, 3, 1, 3, black, mid},
        {0.5, ReportOutput::Preview, true, 4, 1, 3, 1, 3, black, mid},
        {1.0, ReportOutput::Printer, false, 9, 2, 8, 5, 8, red, red},
        {0.5, ReportOutput::Printer, false, 4, 1, 4, 2, 4, red, red},
        {1.0, ReportOutput::Printer, true, 9, 2, 16, 5, 11, black, mid},
        {0.5, ReportOutput::Printer, true, 4, 1, 8, 2, 6, black, mid},
    };
    // The dive chart is built once, outside the loop, so the checks after it show that none of the
    // eight calls wrote into it.
    const std::shared_ptr<TQRMultGraph> dive = DiveChart();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "k " << c.unit << " printer " << (c.output == ReportOutput::Printer)
                     << " grey " << c.grey);
        const std::shared_ptr<TQRMultGraph> chart =
            print::ProfileChart(*dive, {c.output, c.unit, 0.06, c.grey});
        const TMultGraph& g = chart->MultGraph;
        ASSERT_EQ(g.Markers.size(), 1u);
        // The copy's marker takes Arial even though the window's marker uses another face.
        EXPECT_EQ(g.Markers[0]->InfoFont.face, "Arial");
        EXPECT_EQ(g.Markers[0]->InfoFont.height, c.markerPixels);
        EXPECT_EQ(g.Trace(0)->TraceStyle().width, c.trace0);
        EXPECT_EQ(g.Trace(2)->TraceStyle().width, c.trace2);
        EXPECT_EQ(g.Markers[0]->MarkerStyle.width, c.markerPen);
        EXPECT_EQ(g.Alarms.AlarmStyle.width, c.alarm);
        EXPECT_EQ(g.Trace(0)->TraceStyle().color, c.trace0Colour);
        EXPECT_EQ(g.Trace(2)->TraceStyle().color, c.trace2Colour);
        EXPECT_EQ(g.Trace(0)->Y, dive->MultGraph.Trace(0)->Y);
    }
    // The window's chart is only read.
    EXPECT_EQ(dive->MultGraph.Trace(2)->TraceStyle(), (TPen{Qt::red, 3}));
    EXPECT_EQ(dive->MultGraph.Markers[0]->InfoFont.height, 11);
}

// The log page chart is not scaled: trace pens keep the window's widths and colours, and only the
// marker font changes.
TEST(ChartForPrint, LogPageChartHasFivePointMarkersAndTheScreensTracePens) {
    const std::shared_ptr<TQRMultGraph> dive = DiveChart();
    const std::shared_ptr<TQRMultGraph> chart = print::LogPageChart(*dive);
    const TMultGraph& g = chart->MultGraph;
    ASSERT_EQ(g.Markers.size(), 1u);
    EXPECT_EQ(g.Markers[0]->InfoFont.face, "Arial");
    EXPECT_EQ(g.Markers[0]->InfoFont.height, 7); // 5 points at 96 per inch
    // Trace 2 keeps the window's red pen of width 3, so the log page chart leaves its pens
    // unscaled.
    EXPECT_EQ(g.Trace(2)->TraceStyle(), (TPen{Qt::red, 3}));
}

} // namespace
