#pragma once
// The emulated displays' typeface "Orvisto" as outlines of our own: seven-segment digits and
// separators, letters in segments, and the icons and unit signs of the displays at the code points
// the display models write. Digits and the blank share one advance; '*' (an empty tank slot) has
// the advance of 'x', 'y' and 'z'. Outlines are in units of an em of 100; the cell is one em high
// with its top at the text position.

#include "platform/draw/GlyphFace.h"

#include <QRectF>
#include <QString>
#include <vector>

// The face every display model writes with. Lives for the whole program; read-only.
const platform::draw::GlyphFace& OrvistoGlyphs();

// Whether the face has a glyph for c (an unknown character advances like the blank, shows nothing).
bool HasOrvistoGlyph(QChar c);

// Width in pixels of text at em size `height`.
int OrvistoTextWidth(const QString& text, int height);

// One segment of a segment cell as drawn at an em size, from the top left of the glyph's cell.
struct OrvistoSegment {
    char name; // 'a' top to 'g' middle, as on a seven-segment digit
    bool lit;
    QRectF area;
};

// The segments of every segment cell of c at em `height` (digits and letters have one, the small
// letter labels one per letter; other glyphs none).
std::vector<OrvistoSegment> OrvistoSegments(QChar c, int height);

// Whether c drawn at em `height` shows every segment apart from the others, at least a pixel
// thick, within its em and a blank column short of what follows.
bool OrvistoGlyphWhole(QChar c, int height);
