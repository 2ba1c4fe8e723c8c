#pragma once
// The tissue panel on a report page or the printer: its own graph on white paper, whose bars
// leave their empty part blank. Values, colours and captions come from the screen panel.

#include "diveview/panels/TissGraph.h"

class TQRTissue {
public:
    TQRTissue();
    TTissGraph TissGraph;
    bool Visible = true;
    QRect Bounds{0, 0, 150, 100}; // position and size on the report

    // Each bar's value and colour and the four captions; not the font or the grid picture.
    void AssignTissGraph(const TTissGraph& source);
    // Preview: the panel in (1, 1, Width - 2, Height - 2) of the printable's own canvas.
    void Paint(platform::draw::Canvas& canvas);
    // Printer: target is the printable's rectangle in printer pixels. The font is screen pixels
    // (96 per inch); fontScale, the device's pixels per screen pixel, keeps its points.
    void Print(platform::draw::Canvas& canvas, const QRect& target, double fontScale = 1);

private:
    void drawPanel(platform::draw::Canvas& canvas, const QRect& r);
};
