#pragma once
// The profile chart on a report page or the printer: the same chart as on screen, drawn into the
// printable's rectangle. Owns its chart (white) and cursor.

#include "diveview/GraphCursor.h"

class TQRMultGraph : public QObject {
    Q_OBJECT
public:
    TQRMultGraph();
    TMultGraph MultGraph;
    TGraphCursor GraphCursor{&MultGraph};
    QRect Bounds{0, 0, 350, 220}; // position and size on the report

    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    bool QRCursorEnabled() const { return FQRCursorEnabled; }
    void SetQRCursorEnabled(bool value);

    // Preview: the chart in (1, 1, Width - 2, Height - 2) of the printable's own canvas.
    void Paint(platform::draw::Canvas& canvas);
    // Printer: target is the printable's rectangle in printer pixels. The chart's fonts are
    // screen pixels (96 per inch); fontScale is the device's pixels per screen pixel, so that
    // they keep their size in points on any device. Pens are the device's as set.
    void Print(platform::draw::Canvas& canvas, const QRect& target, double fontScale = 1);

signals:
    void invalidated();

private:
    void drawChart(platform::draw::Canvas& canvas, const QRect& area);
    void scaleFonts(double scale);
    bool FVisible = true;
    bool FQRCursorEnabled = false;
};

// Copies the dive chart into a report chart: axis and grids, traces (at least five), markers,
// alarm rows with their pens, and the cursor's sample, pen and form.
void CopyDiveChart(const TMultGraph& dive, const TGraphCursor& diveCursor, TMultGraph& report,
                   TGraphCursor& reportCursor);
