#pragma once
// Canvas on a QPainter (widget, image or printer). The painter is not owned and must stay active
// while the canvas is used.

#include "platform/draw/Canvas.h"

class QPainter;

namespace platform::draw {

class PainterCanvas final : public Canvas {
public:
    explicit PainterCanvas(QPainter& painter);

    void line(int x1, int y1, int x2, int y2) override;
    void lines(const std::vector<QLine>& segments) override;
    void textOut(int x, int y, const QString& text) override;
    void textOutVertical(int x, int y, const QString& text) override;
    void rectangle(const QRect& r) override;
    void fillRect(const QRect& r, const QColor& color) override;
    void ellipse(const QRect& r) override;
    void polygon(const std::vector<QPoint>& points) override;
    void stretchDraw(const QRect& r, const QImage& image, bool transparent) override;
    void setClip(const QRect& r) override;
    void clearClip() override;

private:
    void applyPen();
    // The line from (x1, y1) to (ex, ey), both ends included.
    void stroke(int x1, int y1, int ex, int ey);
    // A dashed level or upright line stamped from the image of its pixels; false where that
    // could differ from stroking it.
    bool stampDashes(int x1, int y1, int ex, int ey);
    void applyBrush();
    void flushLines();
    void flushPoints();
    // Lines drawn with the current pen leave the same pixels in any order and fill a level or
    // upright one's cells exactly.
    bool opaqueOnImage() const;
    // The current font's glyph outlines, the first cell's top left at the painter's origin.
    void drawGlyphs(const QString& text);
    QPainter& painter_;
    // Scratch of lines(), kept to spare an allocation per call.
    std::vector<QLine> shortened_;
    std::vector<QPoint> points_;
    std::vector<QRect> rects_;
};

} // namespace platform::draw
