/*
 * The tissue panel of a report: its own TTissGraph on white, with printing bars, filled from the
 * screen panel by AssignTissGraph. Paint and Print both go through drawPanel. drawPanel draws the
 * grid picture straight into the grid, then the bars, then the outline.
 */
#include "diveview/panels/QRTissue.h"

#include "diveview/panels/PanelGeometry.h"

#include <algorithm>
#include <cmath>

TQRTissue::TQRTissue() {
    TissGraph.BitmapColor = Qt::white;
    // Replaced by the screen panel's values in AssignTissGraph.
    const int values[] = {5, 10, 15, 20, 5, 10, 15, 20};
    for (int i = 0; i < 8; ++i) {
        TissGraph.Bars[i].SetValue(values[i]);
        TissGraph.Bars[i].Printing = true;
    }
}

void TQRTissue::AssignTissGraph(const TTissGraph& source) {
    for (int i = 0; i < 8; ++i) {
        TissGraph.Bars[i].SetValue(source.Bars[i].Value());
        TissGraph.Bars[i].BarBrush = source.Bars[i].BarBrush;
    }
    TissGraph.CNS = source.CNS;
    TissGraph.Skin = source.Skin;
    TissGraph.Musc = source.Musc;
    TissGraph.Bone = source.Bone;
}

void TQRTissue::drawPanel(platform::draw::Canvas& canvas, const QRect& r) {
    canvas.setBrushClear();
    TissGraph.Arrange(r, canvas);
    TissGraph.DrawLabels(canvas);
    if (TissGraph.Drawable())
        canvas.stretchDraw(TissGraph.GridRect(), TissGraph.TissGrid);
    TissGraph.DrawBars(canvas);
    // The outline goes last so the bars never cover it.
    TissGraph.DrawGridOutline(canvas);
}

void TQRTissue::Paint(platform::draw::Canvas& canvas) {
    if (Visible)
        drawPanel(canvas, panels::Edges(1, 1, Bounds.width() - 2, Bounds.height() - 2));
}

void TQRTissue::Print(platform::draw::Canvas& canvas, const QRect& target, double fontScale) {
    if (!Visible)
        return;
    // Scaled for this drawing only: the panel keeps its font for the next device.
    const platform::draw::Font kept = TissGraph.TissFont;
    if (fontScale > 0)
        TissGraph.TissFont.height = std::max(1, int(std::lround(kept.height * fontScale)));
    drawPanel(canvas, target.adjusted(1, 1, -1, -1));
    TissGraph.TissFont = kept;
}
