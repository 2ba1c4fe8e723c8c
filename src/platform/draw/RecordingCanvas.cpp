/*
 * Records each drawing call as a DrawOp appended to ops, in call order. Each op is stamped by
 * make() with the pen, brush and font current at that moment. Text ops also carry a bounding
 * rectangle taken from the canvas's text measures, and polygons carry the union of their points'
 * one-pixel cells. kindName gives a short word for each kind.
 */
#include "platform/draw/RecordingCanvas.h"

namespace platform::draw {

const char* kindName(DrawOp::Kind kind) {
    switch (kind) {
    case DrawOp::Line:
        return "line";
    case DrawOp::Text:
        return "text";
    case DrawOp::VerticalText:
        return "verticalText";
    case DrawOp::Rectangle:
        return "frame";
    case DrawOp::Fill:
        return "fill";
    case DrawOp::Ellipse:
        return "ellipse";
    case DrawOp::Polygon:
        return "polygon";
    case DrawOp::Picture:
        return "picture";
    case DrawOp::Clip:
        return "clip";
    case DrawOp::Unclip:
        return "unclip";
    }
    // This is reached only for a value outside the enum, such as a cast integer.
    return "?";
}

DrawOp RecordingCanvas::make(DrawOp::Kind kind) const {
    // Value-initialised, so fields a kind does not use stay zero or empty.
    DrawOp op{};
    op.kind = kind;
    op.pen = pen();
    op.brush = brush();
    op.font = font();
    return op;
}

void RecordingCanvas::line(int x1, int y1, int x2, int y2) {
    DrawOp op = make(DrawOp::Line);
    op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2;
    ops.push_back(op);
}

void RecordingCanvas::textOut(int x, int y, const QString& text) {
    DrawOp op = make(DrawOp::Text);
    op.x1 = x, op.y1 = y, op.text = text;
    // For example, "ab" measuring 12 wide and 16 high at (10, 20) gives the rectangle (10, 20, 12,
    // 16).
    op.rect = QRect(x, y, textWidth(text), textHeight());
    ops.push_back(op);
}

void RecordingCanvas::textOutVertical(int x, int y, const QString& text) {
    DrawOp op = make(DrawOp::VerticalText);
    op.x1 = x, op.y1 = y, op.text = text;
    const int w = textWidth(text);
    // Vertical text runs upward from (x, y), so its width becomes the height. A width of 30 at y =
    // 100 spans rows 70 to 99.
    op.rect = QRect(x, y - w, textHeight(), w);
    ops.push_back(op);
}

void RecordingCanvas::rectangle(const QRect& r) {
    DrawOp op = make(DrawOp::Rectangle);
    op.rect = r;
    ops.push_back(op);
}

void RecordingCanvas::fillRect(const QRect& r, const QColor& color) {
    DrawOp op = make(DrawOp::Fill);
    // fillRect takes its colour as an argument, not from the current brush, so the recorded brush
    // is replaced.
    op.rect = r, op.brush = color;
    ops.push_back(op);
}

void RecordingCanvas::ellipse(const QRect& r) {
    DrawOp op = make(DrawOp::Ellipse);
    op.rect = r;
    ops.push_back(op);
}

void RecordingCanvas::stretchDraw(const QRect& r, const QImage& image, bool) {
    // A null image records nothing, and the transparency flag is not kept.
    if (image.isNull())
        return;
    DrawOp op = make(DrawOp::Picture);
    op.rect = r;
    ops.push_back(op);
}

void RecordingCanvas::polygon(const std::vector<QPoint>& points) {
    DrawOp op = make(DrawOp::Polygon);
    op.points = points;
    QRect bounds;
    for (const QPoint& p : points)
        bounds |= QRect(p, QSize(1, 1));
    op.rect = bounds;
    ops.push_back(op);
}

void RecordingCanvas::setClip(const QRect& r) {
    DrawOp op = make(DrawOp::Clip);
    op.rect = r;
    ops.push_back(op);
}

void RecordingCanvas::clearClip() {
    ops.push_back(make(DrawOp::Unclip));
}

} // namespace platform::draw
