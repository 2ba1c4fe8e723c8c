#pragma once
// A start-up picture made from typed text: at most eight lines drawn on a white 128 x 80 canvas
// in the editor's font, one line every font size in points plus the extra spacing.
//
// Thread: any thread that may paint on a QImage (the fonts must be usable there).

#include <QFont>
#include <QImage>
#include <QStringList>

inline constexpr int TextLinesKept = 8;
inline constexpr int TextShiftMin = -5, TextShiftMax = 19;

// The editor's text as lines; an empty text has none, a final line break adds an empty line.
QStringList LinesOfText(const QString& text);
// The lines the editor keeps: the first eight.
QStringList KeptTextLines(const QStringList& lines);

// Extra line spacing in pixels for the spacing control's value (clamped to -5..19): (value + 5)
// x pixels per inch / 96, rounded; 0 to 24 at 96 pixels per inch.
int ExtraLineSpacing(int shift, double pixelsPerInch);
// The top of line i: i x (font size in points + extra) + 5.
int TextLineTop(int line, int fontPoints, int extraSpacing);

// The editor's default font: "Small Fonts", 7 points scaled by 96 / pixels per inch.
QFont DefaultTextFont(double pixelsPerInch);

// The text canvas: white, 128 x 80, lines 0-7 drawn at x 0 from their tops (each first cleared
// across the canvas), without smoothing so the strokes stay whole pixels. Lines below the canvas
// are cut off. `pixelsPerInch` sets how large a point is on the canvas.
QImage RenderTextCanvas(const QStringList& lines, const QFont& font, int extraSpacing,
                        double pixelsPerInch);
