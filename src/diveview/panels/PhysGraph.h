#pragma once
// The physiology panel's picture: three level bars (microbubbles, temperature, workload) with a
// three-step scale, and the gas-consumption dial with its arrow. A plain object without a window:
// Arrange computes the rectangles for a panel rectangle, the Draw steps paint on a canvas. The
// screen control and the report printable own one each. UI thread only.

#include "platform/draw/Canvas.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

class TPhysGraph;

class TBar {
public:
    explicit TBar(TPhysGraph* graph) : FGraph(graph) {}
    int Value() const { return FValue; }
    // Values above 100 are stored as 100; there is no lower bound. No redraw.
    void SetValue(int value);
    QColor BarBrush = Qt::red;
    bool Printing = false; // a printed bar leaves its empty part as the paper
    QRect Rect;

    // The empty part shows the graph's background bitmap, the level and below the bar brush, and
    // the bar is outlined with the canvas pen.
    void Draw(platform::draw::Canvas& canvas) const;

private:
    TPhysGraph* FGraph;
    int FValue = 0;
};

class TArrow {
public:
    int Position = 0;
    QColor ArrowBrush = Qt::red;
    int MinPosition = 90;
    int MaxRotation = 360;
    int MinValue = 0;
    int MaxValue = 360;
    int CenterX = 10, CenterY = 10, Length = 30;

    // The arrow's direction in radians (counter-clockwise from the x axis, y up). Position 0 points
    // down and the arrow turns clockwise on the screen as it grows. Equal range limits stand at 0.
    double Angle() const;
    QPoint Tip() const;
    void Draw(platform::draw::Canvas& canvas) const;
};

class TPhysGraph {
public:
    TPhysGraph();
    TPhysGraph(const TPhysGraph&) = delete;
    TPhysGraph& operator=(const TPhysGraph&) = delete;

    platform::draw::Font PhysFont;
    QString LbHuge = QStringLiteral("High");
    QString LbBig = QStringLiteral("Significant");
    QString LbNormal = QStringLiteral("Normal");
    TBar Bubble{this}, Temp{this}, Power{this};
    TArrow Arrow;
    QColor Color;
    QImage PictTachoLb, PictTachoMet, PictTachoImp, PictBarLb, PictBarBack;
    bool TachoVisible = false;
    bool MetricTacho = false;

    // Holds the background behind the empty part of the bars (PrepareBackground).
    QImage Bitmap;
    QRect PanelRect;

    static constexpr int kRows = 14;
    // The least panel height at which the captions keep at least
    // platform::draw::kLegibleTextHeight (or PhysFont's own height, when smaller) in a panel
    // wide enough for them.
    int LegibleHeight() const;
    int Columns() const { return FColumns; }
    const QRect& BarBackRect() const { return FBarBackRect; }
    const QRect& BarLabelRect() const { return FBarLabelRect; }
    const QRect& DialRect() const { return FDialRect; }
    const QRect& DialLabelRect() const { return FDialLabelRect; }
    // False after Arrange of a panel without width or height: nothing is drawn then.
    bool Drawable() const { return FDrawable; }

    void Arrange(const QRect& r);
    void DrawLabels(platform::draw::Canvas& canvas, const QRect& r);
    void PrepareBackground(int height, int width);
    void DrawBarLabelsAndDial(platform::draw::Canvas& canvas);
    void DrawDial(platform::draw::Canvas& canvas);
    void DrawBars(platform::draw::Canvas& canvas) const;

    // The screen control's whole picture for its client rectangle: the panel colour, captions,
    // background bitmap, bar labels, dial and bars.
    void PaintScreen(platform::draw::Canvas& canvas, const QRect& client);

private:
    int FColumns = 30;
    bool FDrawable = false;
    QRect FBarBackRect, FBarLabelRect, FDialRect, FDialLabelRect;
};

// The dial's position for a gas consumption (litres a minute, or the older format's signed
// value): six degrees a litre, or a full turn for 2.4 cubic feet; held to 0-355.
int TachoPosition(double consumption, bool metric);
