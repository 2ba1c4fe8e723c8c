#pragma once
// Canvas that keeps every drawing operation in order, with the state it was drawn with; tests
// and the chart tool's dump read them. Measures text like PainterCanvas.

#include "platform/draw/Canvas.h"

#include <vector>

namespace platform::draw {

struct DrawOp {
    enum Kind {
        Line,
        Text,
        VerticalText,
        Rectangle,
        Fill,
        Ellipse,
        Polygon,
        Picture,
        Clip,
        Unclip
    };
    Kind kind;
    QRect rect;   // rectangles, fills, ellipses, pictures, clips; a polygon's bounds
    QString text; // texts
    Pen pen;
    QColor brush; // fill colour; invalid when clear
    Font font;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0; // Line ends, text origins
    std::vector<QPoint> points;         // polygons
};

const char* kindName(DrawOp::Kind kind);

class RecordingCanvas final : public Canvas {
public:
    void line(int x1, int y1, int x2, int y2) override;
    void textOut(int x, int y, const QString& text) override;
    void textOutVertical(int x, int y, const QString& text) override;
    void rectangle(const QRect& r) override;
    void fillRect(const QRect& r, const QColor& color) override;
    void ellipse(const QRect& r) override;
    void polygon(const std::vector<QPoint>& points) override;
    void stretchDraw(const QRect& r, const QImage& image, bool transparent) override;
    void setClip(const QRect& r) override;
    void clearClip() override;

    std::vector<DrawOp> ops;

private:
    DrawOp make(DrawOp::Kind kind) const;
};

} // namespace platform::draw
