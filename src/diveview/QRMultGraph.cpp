/*
 * Draws the report copy of the profile chart. The constructor makes the chart white, keeps marker
 * labels inside the plot, and forwards every chart or cursor change as invalidated. Paint and
 * Print both lay the chart out anew for the given rectangle, paint it in report mode and then draw
 * the cursor over it. Print scales the fonts for the device and puts the originals back
 * afterwards. CopyDiveChart fills a report chart and its cursor from the dive window's.
 */
#include "diveview/QRMultGraph.h"

#include <cmath>

TQRMultGraph::TQRMultGraph() {
    MultGraph.Color = Qt::white;
    MultGraph.KeepLabelsInside = true;
    connect(&MultGraph, &TMultGraph::changed, this, &TQRMultGraph::invalidated);
    connect(&GraphCursor, &TGraphCursor::changed, this, &TQRMultGraph::invalidated);
}

void TQRMultGraph::SetVisible(bool value) {
    if (FVisible == value)
        return;
    FVisible = value;
    emit invalidated();
}

void TQRMultGraph::SetQRCursorEnabled(bool value) {
    if (FQRCursorEnabled == value)
        return;
    FQRCursorEnabled = value;
    emit invalidated();
}

void TQRMultGraph::drawChart(platform::draw::Canvas& canvas, const QRect& area) {
    MultGraph.Layout(area, canvas);
    MultGraph.Paint(canvas, TMultGraph::Target::Report);
    if (GraphCursor.CursorEnabled())
        GraphCursor.Draw(canvas);
}

void TQRMultGraph::Paint(platform::draw::Canvas& canvas) {
    if (FVisible)
        drawChart(canvas, QRect(1, 1, Bounds.width() - 3, Bounds.height() - 3));
}

void TQRMultGraph::scaleFonts(double scale) {
    const auto scaled = [scale](TFont& font) {
        // Rounds to the nearest pixel and never goes below 1: a 13-pixel font at 600 dpi (scale
        // 6.25) becomes 81.
        font.height = std::max(1, int(std::nearbyint(font.height * scale)));
    };
    scaled(MultGraph.NumberFont);
    scaled(MultGraph.CaptionFont);
    for (auto& marker : MultGraph.Markers)
        scaled(marker->InfoFont);
}

void TQRMultGraph::Print(platform::draw::Canvas& canvas, const QRect& target, double fontScale) {
    if (!FVisible)
        return;
    // A scale that is not positive, NaN included, draws with the fonts as they are.
    if (!(fontScale > 0) || fontScale == 1) {
        drawChart(canvas, target.adjusted(1, 1, -1, -1));
        return;
    }
    // Scaled for this drawing only: the chart keeps its fonts for the next device.
    const TFont numbers = MultGraph.NumberFont, captions = MultGraph.CaptionFont;
    std::vector<TFont> markers;
    for (const auto& marker : MultGraph.Markers)
        markers.push_back(marker->InfoFont);
    scaleFonts(fontScale);
    drawChart(canvas, target.adjusted(1, 1, -1, -1));
    MultGraph.NumberFont = numbers;
    MultGraph.CaptionFont = captions;
    // Fonts are restored by index, which relies on the marker list staying unchanged during the
    // drawing.
    for (size_t i = 0; i < markers.size(); ++i)
        MultGraph.Markers[i]->InfoFont = markers[i];
}

void CopyDiveChart(const TMultGraph& dive, const TGraphCursor& diveCursor, TMultGraph& report,
                   TGraphCursor& reportCursor) {
    report.XAxis()->AssignAxis(*dive.XAxis());
    report.SetxGrids(dive.xGrids());
    report.SetyGrids(dive.yGrids());
    // The report starts with five traces and grows one at a time only when the dive has more; any
    // trace beyond the dive's count keeps what it held.
    report.SetNTraces(5);
    for (int i = 0; i < dive.NTraces(); ++i) {
        if (i == report.NTraces())
            report.SetNTraces(i + 1);
        report.Trace(i)->AssignTrace(*dive.Trace(i));
        report.Trace(i)->AssignValues(*dive.Trace(i));
    }
    report.AssignMarkers(dive);
    report.Alarms.SetVisible(dive.Alarms.Visible);
    report.Alarms.AssignIntervals(dive.Alarms);
    report.Alarms.WarnStyle = dive.Alarms.WarnStyle;
    report.Alarms.AlarmStyle = dive.Alarms.AlarmStyle;
    reportCursor.ValueIndex = diveCursor.ValueIndex;
    reportCursor.SetCursorStyle(diveCursor.CursorStyle());
    reportCursor.SetCursorType(diveCursor.CursorType());
}
