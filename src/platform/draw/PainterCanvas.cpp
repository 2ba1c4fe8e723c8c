#include "platform/draw/PainterCanvas.h"

#include "platform/draw/GlyphFace.h"

#include <QPaintEngine>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

namespace platform::draw {

PainterCanvas::PainterCanvas(QPainter& painter) : painter_(painter) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

void PainterCanvas::applyPen() {
    const Pen& p = pen();
    // A thin pen's flat cap drops the pixel at whichever end lies lower or more to the right, so
    // thin lines are drawn with both ends and shortened by line() instead. A wide pen has round
    // ends and joins: its cap covers the pixel left out, so consecutive segments of a trace join
    // without a gap.
    const bool thin = p.width <= 1;
    QPen qp(p.color, thin ? 0 : p.width, p.style, thin ? Qt::SquareCap : Qt::RoundCap,
            thin ? Qt::MiterJoin : Qt::RoundJoin);
    painter_.setPen(p.style == Qt::NoPen ? QPen(Qt::NoPen) : qp);
}

void PainterCanvas::applyBrush() {
    painter_.setBrush(brush().isValid() ? QBrush(brush()) : QBrush(Qt::NoBrush));
}

namespace {

// The last pixel is left out: stop one step short along the major axis. False for an empty line;
// a line one pixel long comes back with its end equal to its start.
bool shortened(int x1, int y1, int x2, int y2, int& ex, int& ey) {
    const int dx = x2 - x1, dy = y2 - y1;
    const int n = std::max(std::abs(dx), std::abs(dy));
    if (n == 0)
        return false;
    ex = x1 + int(std::lround(double(dx) * (n - 1) / n));
    ey = y1 + int(std::lround(double(dy) * (n - 1) / n));
    return true;
}

} // namespace

void PainterCanvas::line(int x1, int y1, int x2, int y2) {
    int ex, ey;
    if (!shortened(x1, y1, x2, y2, ex, ey))
        return;
    if (pen().style != Qt::SolidLine && pen().style != Qt::NoPen && (ex == x1 || ey == y1) &&
        stampDashes(x1, y1, ex, ey))
        return;
    stroke(x1, y1, ex, ey);
}

void PainterCanvas::stroke(int x1, int y1, int ex, int ey) {
    applyPen();
    if (ex == x1 && ey == y1)
        painter_.drawPoint(x1, y1);
    else
        painter_.drawLine(x1, y1, ex, ey);
}

namespace {

// A level or upright dashed line's pixels, by pen style, colour, direction and length: the grid
// draws the same few lines at every paint, and stroking a dash pattern costs a test per pixel.
using DashKey = std::tuple<int, QRgb, int, int, int>;

std::map<DashKey, QImage>& dashStamps() {
    static auto* stamps = new std::map<DashKey, QImage>; // never destroyed: images outlive no one
    return *stamps;
}

} // namespace

bool PainterCanvas::stampDashes(int x1, int y1, int ex, int ey) {
    const QTransform& t = painter_.deviceTransform();
    const QRect cells(QPoint(std::min(x1, ex), std::min(y1, ey)),
                      QPoint(std::max(x1, ex), std::max(y1, ey)));
    // Only where the stroke is not cut: a cut pattern starts elsewhere.
    if (!opaqueOnImage() || painter_.hasClipping() ||
        painter_.device()->devType() != QInternal::Image ||
        !QRect(0, 0, painter_.device()->width(), painter_.device()->height())
             .contains(cells.translated(int(t.dx()), int(t.dy()))))
        return false;
    const int dx = ex > x1 ? 1 : ex < x1 ? -1 : 0, dy = ey > y1 ? 1 : ey < y1 ? -1 : 0;
    auto& stamps = dashStamps();
    const DashKey key{int(pen().style), pen().color.rgba(), dx, dy, cells.width() + cells.height()};
    auto found = stamps.find(key);
    if (found == stamps.end()) {
        if (stamps.size() >= 64)
            stamps.clear();
        QImage stamp(cells.size(), QImage::Format_ARGB32_Premultiplied);
        stamp.fill(Qt::transparent);
        QPainter painter(&stamp);
        PainterCanvas canvas(painter);
        canvas.setPen(pen());
        canvas.stroke(x1 - cells.left(), y1 - cells.top(), ex - cells.left(), ey - cells.top());
        painter.end();
        found = stamps.emplace(key, stamp).first;
    }
    painter_.drawImage(cells.topLeft(), found->second);
    return true;
}

void PainterCanvas::lines(const std::vector<QLine>& segments) {
    // A dash pattern would run on from one line into the next when drawn in one call.
    if (pen().style != Qt::SolidLine) {
        Canvas::lines(segments);
        return;
    }
    applyPen();
    // An opaque pen on an image leaves the same pixels in any order, and a level or upright line
    // covers the cells of a rectangle one pixel wide, which are filled far faster than stroked.
    // Else runs of lines and of single pixels are drawn in batches, but in their order: the
    // joins between consecutive lines, and a translucent pen's overlaps, depend on it.
    const bool anyOrder = opaqueOnImage();
    for (const QLine& l : segments) {
        int ex, ey;
        if (!shortened(l.x1(), l.y1(), l.x2(), l.y2(), ex, ey))
            continue;
        if (ex == l.x1() && ey == l.y1()) {
            if (!anyOrder)
                flushLines();
            points_.emplace_back(ex, ey);
        } else if (anyOrder && (ex == l.x1() || ey == l.y1())) {
            rects_.push_back(QRect(QPoint(std::min(l.x1(), ex), std::min(l.y1(), ey)),
                                   QPoint(std::max(l.x1(), ex), std::max(l.y1(), ey))));
        } else {
            if (!anyOrder)
                flushPoints();
            shortened_.emplace_back(l.x1(), l.y1(), ex, ey);
        }
    }
    flushLines();
    flushPoints();
    if (!rects_.empty()) {
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(pen().color);
        painter_.drawRects(rects_.data(), int(rects_.size()));
        painter_.setBrush(Qt::NoBrush);
        rects_.clear();
    }
}

bool PainterCanvas::opaqueOnImage() const {
    // Device pixels, so that a picture's pixel ratio counts as a scale.
    const QTransform& t = painter_.deviceTransform();
    return pen().width <= 1 && pen().color.alpha() == 255 &&
           painter_.paintEngine()->type() == QPaintEngine::Raster &&
           painter_.compositionMode() == QPainter::CompositionMode_SourceOver &&
           painter_.opacity() == 1 && !painter_.testRenderHint(QPainter::Antialiasing) &&
           t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx()) &&
           t.dy() == std::round(t.dy());
}

void PainterCanvas::flushLines() {
    if (!shortened_.empty())
        painter_.drawLines(shortened_.data(), int(shortened_.size()));
    shortened_.clear();
}

void PainterCanvas::flushPoints() {
    if (!points_.empty())
        painter_.drawPoints(points_.data(), int(points_.size()));
    points_.clear();
}

void PainterCanvas::drawGlyphs(const QString& text) {
    const GlyphFace& face = *font().glyphs;
    const int height = font().height;
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(font().color);
    int x = 0;
    for (const QChar c : text) {
        const QPainterPath path = face.outline(c, height);
        if (!path.isEmpty())
            painter_.drawPath(path.translated(x, 0));
        x += face.advance(c, height);
    }
}

void PainterCanvas::textOut(int x, int y, const QString& text) {
    if (font().glyphs) {
        if (brush().isValid())
            painter_.fillRect(QRect(x, y, textWidth(text), textHeight()), brush());
        painter_.save();
        painter_.translate(x, y);
        drawGlyphs(text);
        painter_.restore();
        return;
    }
    painter_.setFont(toQFont(font()));
    painter_.setPen(font().color);
    if (brush().isValid())
        painter_.fillRect(QRect(x, y, textWidth(text), textHeight()), brush());
    painter_.drawText(x, y + ascent(), text);
}

void PainterCanvas::textOutVertical(int x, int y, const QString& text) {
    if (font().glyphs) {
        painter_.save();
        painter_.translate(x, y);
        painter_.rotate(-90);
        drawGlyphs(text);
        painter_.restore();
        return;
    }
    painter_.save();
    painter_.setFont(toQFont(font()));
    painter_.setPen(font().color);
    painter_.translate(x, y);
    painter_.rotate(-90);
    painter_.drawText(0, ascent(), text);
    painter_.restore();
}

void PainterCanvas::rectangle(const QRect& r) {
    if (r.width() <= 0 || r.height() <= 0)
        return;
    if (brush().isValid())
        painter_.fillRect(r, brush());
    if (pen().style == Qt::NoPen)
        return;
    applyPen();
    painter_.setBrush(Qt::NoBrush);
    const int w = pen().width;
    if (w <= 1) {
        painter_.drawRect(r.adjusted(0, 0, -1, -1));
        return;
    }
    // A wide pen stays inside the rectangle's cells.
    painter_.fillRect(QRect(r.left(), r.top(), r.width(), w), pen().color);
    painter_.fillRect(QRect(r.left(), r.bottom() + 1 - w, r.width(), w), pen().color);
    painter_.fillRect(QRect(r.left(), r.top(), w, r.height()), pen().color);
    painter_.fillRect(QRect(r.right() + 1 - w, r.top(), w, r.height()), pen().color);
}

void PainterCanvas::fillRect(const QRect& r, const QColor& color) {
    painter_.fillRect(r, color);
}

void PainterCanvas::ellipse(const QRect& r) {
    applyPen();
    applyBrush();
    painter_.drawEllipse(r.adjusted(0, 0, -1, -1));
}

void PainterCanvas::polygon(const std::vector<QPoint>& points) {
    if (points.empty())
        return;
    applyPen();
    applyBrush();
    painter_.drawPolygon(points.data(), int(points.size()));
}

void PainterCanvas::stretchDraw(const QRect& r, const QImage& image, bool transparent) {
    if (image.isNull())
        return;
    if (transparent || !image.hasAlphaChannel()) {
        painter_.drawImage(r, image);
        return;
    }
    painter_.drawImage(r, image);
}

void PainterCanvas::setClip(const QRect& r) {
    painter_.setClipRect(r);
}

void PainterCanvas::clearClip() {
    painter_.setClipping(false);
}

} // namespace platform::draw
