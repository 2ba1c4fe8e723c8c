#include "print/ChartForPrint.h"

#include <cmath>

namespace print {

namespace {

int RoundEven(double value) {
    return int(std::nearbyint(value)); // the default rounding mode: halves to even
}

void SetPen(TTrace& trace, QColor colour) {
    TPen pen = trace.TraceStyle();
    pen.color = colour;
    trace.SetTraceStyle(pen);
}

} // namespace

void ApplyGreyScale(TMultGraph& chart, TGraphCursor& cursor) {
    const QColor mid(128, 128, 128), dark(64, 64, 64);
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
    const double x = 0.3 * scale.unit / (2 * scale.dotSize);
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
        for (int i = 2; i < 4 && i < chart.NTraces(); ++i) {
            TPen pen = chart.Trace(i)->TraceStyle();
            pen.width *= 2;
            chart.Trace(i)->SetTraceStyle(pen);
        }
        ApplyGreyScale(chart, cursor);
        cursorPen = cursor.CursorStyle();
        chart.Alarms.WarnStyle.width = chart.Alarms.AlarmStyle.width = RoundEven(x * 3 * a / 2);
        cursorPen.width = RoundEven(x * scale.diveCursorWidth);
    } else {
        chart.Alarms.WarnStyle.width = chart.Alarms.AlarmStyle.width = RoundEven(x * a);
        cursorPen.width = RoundEven(x * scale.diveCursorWidth / 2);
    }
    cursor.SetCursorStyle(cursorPen);
}

} // namespace print
