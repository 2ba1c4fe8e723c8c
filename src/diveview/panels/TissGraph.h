#pragma once
// The tissue panel's picture: eight compartment bars over a grid picture, a percent scale on the
// left and four group captions below. A plain object without a window: Arrange fits the font and
// the grid to a panel rectangle, the Draw steps paint on a canvas. The screen control and the
// report printable own one each. UI thread only.

#include "platform/draw/Canvas.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <array>

class TTissGraph;

class TBarGround {
public:
    explicit TBarGround(TTissGraph* graph) : FGraph(graph) {}
    int Value() const { return FValue; }
    // Values above 100 are stored as 100; there is no lower bound. No redraw.
    void SetValue(int value);
    QColor BarBrush = Qt::red;
    bool Printing = false; // a printed bar leaves its empty part as the paper
    QRect Rect;

    // The empty part shows the graph's grid bitmap, the level and below the bar brush; no outline.
    void Draw(platform::draw::Canvas& canvas) const;

private:
    TTissGraph* FGraph;
    int FValue = 0;
};

class TTissGraph {
public:
    TTissGraph();
    TTissGraph(const TTissGraph&) = delete;
    TTissGraph& operator=(const TTissGraph&) = delete;

    platform::draw::Font TissFont;
    QString CNS = QStringLiteral("CNS");
    QString Skin = QStringLiteral("Skin");
    QString Musc = QStringLiteral("Musc");
    QString Bone = QStringLiteral("Bone");
    QImage TissGrid;
    // Compartments 1-8, left to right.
    std::array<TBarGround, 8> Bars;

    // Holds the grid picture behind the empty part of the bars (PrepareGrid).
    QImage Bitmap;
    QColor BitmapColor;

    const QRect& GridRect() const { return FGrid; }
    // False after Arrange of a panel without room for a grid: nothing is drawn then.
    bool Drawable() const { return FDrawable; }

    // Sets the canvas font to TissFont, shrunk when the panel is lower than ten or narrower than
    // twenty character heights, and places the grid; returns the grid's column unit.
    double FitGrid(const QRect& r, platform::draw::Canvas& canvas);
    void Arrange(const QRect& r, platform::draw::Canvas& canvas);
    // The least panel height at which FitGrid keeps the captions at least
    // platform::draw::kLegibleTextHeight high (or at TissFont's own height, when smaller) in a
    // panel wide enough for them.
    int LegibleHeight() const;
    // Percent scale and captions in the canvas font that Arrange left.
    void DrawLabels(platform::draw::Canvas& canvas) const;
    void PrepareGrid(int height, int width);
    void DrawBars(platform::draw::Canvas& canvas) const;
    void DrawGridOutline(platform::draw::Canvas& canvas) const;

    // The screen control's whole picture for its client rectangle, over what the control shows.
    void PaintScreen(platform::draw::Canvas& canvas, const QRect& client);

private:
    double unit() const { return FGrid.width() / 25.0; }
    QRect FGrid;
    bool FDrawable = false;
};
