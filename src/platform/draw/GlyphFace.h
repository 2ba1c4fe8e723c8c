#pragma once
// A typeface drawn from outlines of our own instead of an installed font (the emulated displays'
// segment glyphs). A Font that points at one is measured and drawn through it on every canvas, so
// a screen, a printer and an image show the same pixels; it is filled without antialiasing.

#include <QChar>
#include <QPainterPath>

namespace platform::draw {

class GlyphFace {
public:
    virtual ~GlyphFace() = default;
    // Pixels the pen moves after c at em size `height`.
    virtual int advance(QChar c, int height) const = 0;
    // The outline of c with the top left of its cell at (0, 0), in pixels at em size `height`;
    // empty for a character the face lacks or that shows nothing.
    virtual QPainterPath outline(QChar c, int height) const = 0;
    // The cell height and the ascent at em size `height`.
    virtual int cellHeight(int height) const = 0;
    virtual int ascent(int height) const = 0;
};

} // namespace platform::draw
