#pragma once
// Drawing surface with the conventions the chart and display code was written for: a text cell's
// top at y, the end pixel of a line and the right and bottom edges of a rectangle excluded, font
// heights as em sizes in pixels, vertical text reading upwards. One drawing code serves a widget,
// a printer and an image: PainterCanvas draws on a QPainter, RecordingCanvas (tests and --dump)
// keeps the operations. Both measure text the same way. UI thread only (fonts).

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLine>
#include <QRect>
#include <QString>
#include <vector>

namespace platform::draw {

class GlyphFace;

struct Pen {
    QColor color = Qt::black;
    int width = 1;
    Qt::PenStyle style = Qt::SolidLine;
    bool operator==(const Pen&) const = default;
};

struct Font {
    QString face = QStringLiteral("Arial");
    int height = 11; // em size in pixels (the character height without internal leading)
    QColor color = Qt::black;
    bool bold = false;
    // Outlines of our own that stand in for the face (not owned; lives as long as the program).
    const GlyphFace* glyphs = nullptr;
    bool operator==(const Font&) const = default;
};

// The least em height in pixels that a text on screen is read at: the display and panels keep
// their texts at least this high at their least sizes.
constexpr int kLegibleTextHeight = 8;

// The QFont drawn and measured for a Font.
QFont toQFont(const Font& font);
// Canvases keep the measures of the texts they measured; font substitutions made after a text
// was measured take effect once these are forgotten.
void ForgetTextMeasures();

class Canvas {
public:
    virtual ~Canvas() = default;

    void setPen(const Pen& pen) { pen_ = pen; }
    const Pen& pen() const { return pen_; }
    // A clear brush fills nothing (and text is drawn transparently).
    void setBrush(const QColor& color) { brush_ = color; }
    void setBrushClear() { brush_ = QColor(); }
    const QColor& brush() const { return brush_; }
    void setFont(const Font& font) { font_ = font; }
    const Font& font() const { return font_; }

    int textWidth(const QString& text) const;
    // The cell height (ascent + descent) and the ascent of the current font.
    int textHeight() const;
    int ascent() const;

    virtual void line(int x1, int y1, int x2, int y2) = 0;
    // The same as line() for each in turn, with the current pen; a painter draws them in one call.
    virtual void lines(const std::vector<QLine>& segments);
    virtual void textOut(int x, int y, const QString& text) = 0;
    // Text rotated by 90 degrees: starts at (x, y) and runs upwards; the cell's top is at x.
    virtual void textOutVertical(int x, int y, const QString& text) = 0;
    // Outline with the pen, inside filled with the brush; right and bottom edges excluded.
    virtual void rectangle(const QRect& r) = 0;
    virtual void fillRect(const QRect& r, const QColor& color) = 0;
    virtual void ellipse(const QRect& r) = 0;
    // Closed polygon through the points: outlined with the pen, filled with the brush.
    virtual void polygon(const std::vector<QPoint>& points) = 0;
    virtual void stretchDraw(const QRect& r, const QImage& image, bool transparent = false) = 0;
    // Draws only what falls inside r until clearClip.
    virtual void setClip(const QRect& r) = 0;
    virtual void clearClip() = 0;

private:
    Pen pen_;
    QColor brush_;
    Font font_;
};

} // namespace platform::draw
