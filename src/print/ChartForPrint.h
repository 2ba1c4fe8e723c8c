#pragma once
// The printed chart's colours and pens: grey levels that stay apart on a black-and-white
// printer, and pens as thick on paper as on screen, from the dive chart's own pens. The report
// chart is a copy of the dive chart with at least as many traces and markers.

#include "diveview/QRMultGraph.h"
#include "platform/report/ReportDefinition.h"
#include "print/ReportOutput.h"

#include <functional>
#include <memory>

namespace print {

// Traces 0 and 1 black (text and pen), the warnings trace (2) and its alarm rows' pen mid grey,
// the alarms trace (3) and alarm pen dark grey, the cursor mid grey.
void ApplyGreyScale(TMultGraph& chart, TGraphCursor& cursor);

struct PenScale {
    double unit = 1;         // k: one window unit on paper, mm
    double dotSize = 0.06;   // the printer dot, mm
    bool greyScale = false;  // the print dialog's "Grey scale traces"
    int diveCursorWidth = 1; // the dive window's chart cursor pen
};

// Every trace, marker, alarm-row and cursor pen from the dive chart's at
// x = 0.3 k / (2 dot size), halves rounded to even; with grey scale the warnings and alarms
// traces' pens doubled and ApplyGreyScale.
void ScalePenWidths(TMultGraph& chart, TGraphCursor& cursor, const TMultGraph& dive,
                    const PenScale& scale);

struct ProfileChartStyle {
    ReportOutput output = ReportOutput::Preview;
    double unit = 1;        // k
    double dotSize = 0.06;  // the printer dot, mm
    bool greyScale = false; // the print dialog's "Grey scale traces"
};

// The dive chart as the profile report prints it: a copy (CopyDiveChart) whose every marker's
// info font is Arial of Floor((points - 1) k) points; for the preview grey when chosen, for the
// printer every pen scaled from the dive chart's (ScalePenWidths, which greys when chosen).
std::shared_ptr<TQRMultGraph> ProfileChart(const TQRMultGraph& dive,
                                           const ProfileChartStyle& style);

// The dive log page's chart: a copy whose every marker's info font is Arial 5 points; pens
// and colours as on screen.
std::shared_ptr<TQRMultGraph> LogPageChart(const TQRMultGraph& dive);

// A marker font's size in points from its height in screen pixels (96 per inch), rounded as a
// font dialog shows it, and back.
int FontPoints(int pixelHeight);
int FontPixels(int points);

// The chart drawn into its printable, its fonts in points on any device.
std::shared_ptr<const platform::report::CustomPaint>
ChartPrintable(std::shared_ptr<TQRMultGraph> chart);

} // namespace print
