#include "diveview/QRMultGraph.h"

TQRMultGraph::TQRMultGraph() {
    MultGraph.Color = Qt::white;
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

void TQRMultGraph::Print(platform::draw::Canvas& canvas, const QRect& target) {
    if (FVisible)
        drawChart(canvas, target.adjusted(1, 1, -1, -1));
}
