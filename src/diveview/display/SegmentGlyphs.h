#pragma once
// The emulated displays' typeface "Orvisto" as outlines of our own: seven-segment digits and
// separators, letters in segments, and the icons and unit signs of the displays at the code points
// the display models write. Digits and the blank share one advance; '*' (an empty tank slot) has
// the advance of 'x', 'y' and 'z'; a unit sign or caption of several parts widens when drawn
// small to keep its parts a blank column apart. Outlines are in units of an em of 100; the cell is
// one em high with its top at the text position.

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

// One part of a glyph that is read: a segment of a segment cell, a counter inside one, or a
// pixel of a letter's pixel form, as drawn at an em size from the top left of the glyph's cell.
struct OrvistoSegment {
    char name; // 'a' top to 'g' middle as on a seven-segment digit, 'u'/'l' the upper and lower
               // counter, '#'/'.' a pixel form's ink and blank
    bool lit;
    QRectF area;
};

// The parts of c at em `height` that are read: the segments and counters of every segment cell
// (digits and letters have one, the small letter labels one per letter) and the pixels of its
// pixel forms (degree ring, percent, metres, the slow arrow drawn small); none for the icons.
std::vector<OrvistoSegment> OrvistoSegments(QChar c, int height);

// Whether c drawn at em `height` shows every segment and pixel form apart from the others, at
// least a pixel thick, within its em and a blank column short of what follows.
bool OrvistoGlyphWhole(QChar c, int height);
