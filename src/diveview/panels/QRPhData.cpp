/*
 * The physiology panel of a report: its own TPhysGraph, drawn on white with bars that leave their
 * empty part blank. AssignPhysGraph copies values, colours and captions from the screen panel.
 * Paint draws the preview, and Print draws on the printer.
 */
#include "diveview/panels/QRPhData.h"

#include "diveview/panels/PanelArtwork.h"
#include "diveview/panels/PanelGeometry.h"

#include <algorithm>
#include <cmath>

TQRPhData::TQRPhData() {
    // drawPanel never calls PrepareBackground, and bars with Printing set never read Bitmap.
    PhysGraph.Color = Qt::white;
    for (TBar* bar : {&PhysGraph.Bubble, &PhysGraph.Temp, &PhysGraph.Power})
        bar->Printing = true;
    // The report's form holds every picture but the bar background.
    PhysGraph.PictTachoLb = DialLabelArtwork();
    PhysGraph.PictTachoMet = DialFaceArtwork(true);
    PhysGraph.PictTachoImp = DialFaceArtwork(false);
    PhysGraph.PictBarLb = BarLabelArtwork();
}

void TQRPhData::AssignPhysGraph(const TPhysGraph& source) {
    const TBar* from[] = {&source.Bubble, &source.Temp, &source.Power};
    TBar* to[] = {&PhysGraph.Bubble, &PhysGraph.Temp, &PhysGraph.Power};
    for (int i = 0; i < 3; ++i) {
        // SetValue applies its upper limit of 100 again.
        to[i]->SetValue(from[i]->Value());
        to[i]->BarBrush = from[i]->BarBrush;
    }
    PhysGraph.Arrow.Position = source.Arrow.Position;
    PhysGraph.TachoVisible = source.TachoVisible;
    PhysGraph.MetricTacho = source.MetricTacho;
    PhysGraph.LbHuge = source.LbHuge;
    PhysGraph.LbBig = source.LbBig;
    PhysGraph.LbNormal = source.LbNormal;
}

void TQRPhData::drawPanel(platform::draw::Canvas& canvas, const QRect& r) {
    canvas.setBrushClear();
    PhysGraph.Arrange(r);
    PhysGraph.DrawLabels(canvas, r);
    PhysGraph.DrawBarLabelsAndDial(canvas);
    PhysGraph.DrawBars(canvas);
}

void TQRPhData::Paint(platform::draw::Canvas& canvas) {
    if (Visible)
        drawPanel(canvas, panels::Edges(1, 1, Bounds.width() - 2, Bounds.height() - 2));
}

void TQRPhData::Print(platform::draw::Canvas& canvas, const QRect& target, double fontScale) {
    if (!Visible)
        return;
    // Scaled for this drawing only: the panel keeps its font for the next device.
    const platform::draw::Font kept = PhysGraph.PhysFont;
    if (fontScale > 0)
        PhysGraph.PhysFont.height = std::max(1, int(std::lround(kept.height * fontScale)));
    drawPanel(canvas, target.adjusted(1, 1, -1, -1));
    PhysGraph.PhysFont = kept;
}
