/*
 * Styles copies of the dive chart for the printed reports. Each builder copies the chart through
 * CopyOf with the copy's own cursor disabled, then sets its markers' info fonts. For the profile
 * report on a printer it also scales every pen from the dive chart's, or greys them.
 * ChartPrintable wraps a styled chart in a paint callback that scales it by the device's dots per
 * inch against the screen's.
 */
#include "print/ChartForPrint.h"

#include "print/ReportPens.h"

#include <algorithm>
#include <cmath>

namespace print {

namespace {

int RoundEven(double value) {
    // For example 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(value)); // the default rounding mode: halves to even
}

void SetMarkerFonts(TMultGraph& chart, const std::function<int(int points)>& size) {
    for (auto& marker : chart.Markers) {
        marker->InfoFont.face = QStringLiteral("Arial");
        // The height goes from pixels to points, is resized in points, and goes back to pixels.
        marker->InfoFont.height = FontPixels(size(FontPoints(marker->InfoFont.height)));
    }
}

void SetPen(TTrace& trace, QColor colour) {
    TPen pen = trace.TraceStyle();
    pen.color = colour;
    trace.SetTraceStyle(pen);
}

} // namespace

void ApplyGreyScale(TMultGraph& chart, TGraphCursor& cursor) {
    const QColor mid(128, 128, 128), dark(64, 64, 64);
    // Both bounds keep a chart with fewer than two traces from being indexed past its end.
    for (int i = 0; i < 2 && i < chart.NTraces(); ++i) {
        chart.Trace(i)->SetTextColor(Qt::black);
        SetPen(*chart.Trace(i), Qt::black);
    }
    if (chart.NTraces() > 2)
        SetPen(*chart.Trace(2), mid);
    if (chart.NTraces() > 3)
        SetPen(*chart.Trace(3), dark);
    chart.Alarms.WarnStyle.color = mid;
    chart.Alarms.AlarmStyle.color = dark;
    TPen pen = cursor.CursorStyle();
    pen.color = mid;
    cursor.SetCursorStyle(pen);
}

void ScalePenWidths(TMultGraph& chart, TGraphCursor& cursor, const TMultGraph& dive,
                    const PenScale& scale) {
    // With unit 1 and dot size 0.06, x = 0.3 / 0.12 = 2.5. A dive pen 1 wide becomes
    // RoundEven(2.5) = 2, and one 3 wide becomes 7.5, which rounds to 8.
    const double x = 0.3 * scale.unit / (2 * scale.dotSize);
    // Traces and markers are paired by index, so only as many are scaled as both charts have.
    for (int i = 0; i < chart.NTraces() && i < dive.NTraces(); ++i) {
        TPen pen = chart.Trace(i)->TraceStyle();
        pen.width = RoundEven(x * dive.Trace(i)->TraceStyle().width);
        chart.Trace(i)->SetTraceStyle(pen);
    }
    for (size_t i = 0; i < chart.Markers.size() && i < dive.Markers.size(); ++i)
        chart.Markers[i]->MarkerStyle.width = RoundEven(x * dive.Markers[i]->MarkerStyle.width);
    const double a = dive.Alarms.AlarmStyle.width;
    TPen cursorPen = cursor.CursorStyle();
    if (scale.greyScale) {
        // This doubles the widths just scaled, so traces 2 and 3 end at twice the scaled dive
        // width.
        for (int i = 2; i < 4 && i < chart.NTraces(); ++i) {
            TPen pen = chart.Trace(i)->TraceStyle();
            pen.width *= 2;
            chart.Trace(i)->SetTraceStyle(pen);
        }
        ApplyGreyScale(chart, cursor);
        // ApplyGreyScale changed the cursor's colour, so the pen is read again here. Otherwise the
        // SetCursorStyle below would put back the colour read before it.
        cursorPen = cursor.CursorStyle();
        // With an alarm pen 2 wide and x 2.5, the alarm rows get RoundEven(7.5) = 8, against 5
        // without grey scale.
        chart.Alarms.WarnStyle.width = chart.Alarms.AlarmStyle.width = RoundEven(x * 3 * a / 2);
        cursorPen.width = RoundEven(x * scale.diveCursorWidth);
    } else {
        chart.Alarms.WarnStyle.width = chart.Alarms.AlarmStyle.width = RoundEven(x * a);
        cursorPen.width = RoundEven(x * scale.diveCursorWidth / 2);
    }
    cursor.SetCursorStyle(cursorPen);
}

int FontPoints(int pixelHeight) {
    // A 13 px height gives 9.75, which is 10 points.
    return RoundEven(pixelHeight * 72 / 96.0);
}

int FontPixels(int points) {
    // The result is at least 1 pixel, so 0 or negative points still give a drawable font.
    return std::max(1, RoundEven(points * 96 / 72.0));
}

namespace {

std::shared_ptr<TQRMultGraph> CopyOf(const TQRMultGraph& dive) {
    auto chart = std::make_shared<TQRMultGraph>();
    chart->SetQRCursorEnabled(false);
    CopyDiveChart(dive.MultGraph, dive.GraphCursor, chart->MultGraph, chart->GraphCursor);
    return chart;
}

} // namespace

std::shared_ptr<TQRMultGraph> ProfileChart(const TQRMultGraph& dive,
                                           const ProfileChartStyle& style) {
    std::shared_ptr<TQRMultGraph> chart = CopyOf(dive);
    const double k = style.unit;
    // A 9-point font at k 0.5 becomes floor(4) = 4 points. A 1-point font gives 0, which
    // FontPixels raises to 1 pixel.
    SetMarkerFonts(chart->MultGraph, [k](int points) { return int(std::floor((points - 1) * k)); });
    // Only printer output scales the pens; the preview and other outputs keep the screen widths
    // and are only greyed when chosen.
    if (style.output == ReportOutput::Printer)
        ScalePenWidths(
            chart->MultGraph, chart->GraphCursor, dive.MultGraph,
            {style.unit, style.dotSize, style.greyScale, dive.GraphCursor.CursorStyle().width});
    else if (style.greyScale)
        ApplyGreyScale(chart->MultGraph, chart->GraphCursor);
    return chart;
}

std::shared_ptr<TQRMultGraph> LogPageChart(const TQRMultGraph& dive) {
    std::shared_ptr<TQRMultGraph> chart = CopyOf(dive);
    SetMarkerFonts(chart->MultGraph, [](int) { return 5; });
    return chart;
}

std::shared_ptr<const platform::report::CustomPaint>
ChartPrintable(std::shared_ptr<TQRMultGraph> chart) {
    // A null chart gives no printable.
    if (!chart)
        return nullptr;
    return std::make_shared<const platform::report::CustomPaint>(
        [chart](platform::draw::Canvas& canvas, const QRect& device, double dotsPerInch) {
            // The lambda holds a shared pointer, so the chart lives as long as the printable does.
            // The factor is the device's dots per inch over the screen's, so a device at twice the
            // screen's density draws everything twice as large.
            chart->Print(canvas, device, dotsPerInch / kScreenDotsPerInch);
        });
}

} // namespace print
