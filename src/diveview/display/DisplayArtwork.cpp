/*
 * Paints with QPainter the background each display model draws its readout over: a dark rounded
 * bezel, the lighter glass inside it, the divider lines and, for each number field listed, its
 * digits drawn faintly as unlit segments. Each painter reads the boxes' places from the model
 * itself, by name for Orvisto and Brev and by index into Boxes for Kesto Rul and the hockey puck,
 * so the faint digits line up with the lit ones. Each public function wraps one painter in a
 * TLCDPicture of the size that painter assumes.
 */
#include "diveview/display/DisplayArtwork.h"

#include "diveview/display/Brev.h"
#include "diveview/display/HockeyPuck.h"
#include "diveview/display/KestoRul.h"
#include "diveview/display/Orvisto.h"
#include "diveview/display/SegmentGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <initializer_list>
#include <utility>

namespace {

const QColor kBezel(0x3a, 0x3e, 0x42);
const QColor kGlass(0xb9, 0xc4, 0xa9);
const QColor kDivider(0x7d, 0x87, 0x6f);
const QColor kUnlit(0xab, 0xb6, 0x9b);

// The bezel fills the whole picture, and the glass is inset 10 px left and right and 8 px top and
// bottom, so on the 982 x 700 Orvisto it is 962 x 684 at (10, 8).
void glass(QPainter& p, int width, int height) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBezel);
    p.drawRoundedRect(QRectF(0, 0, width, height), 40, 40);
    p.setBrush(kGlass);
    p.drawRoundedRect(QRectF(10, 8, width - 20, height - 16), 24, 24);
}

void divider(QPainter& p, double x0, double y0, double x1, double y1) {
    // A flat cap ends the 3 px line at its end points instead of past them.
    p.setPen(QPen(kDivider, 3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x0, y0), QPointF(x1, y1));
}

// The unlit segments of a number field: text drawn faintly the way the model writes into the box.
void unlit(QPainter& p, const LCDTextBox& b, const QString& text) {
    // The em is the negated FontHeight, and the text is right-aligned unless LeftAlign is 1: a box
    // at X 512 that is 267 wide, holding text 200 wide, starts the text at 579.
    const platform::draw::GlyphFace& face = OrvistoGlyphs();
    const int em = -b.FontHeight;
    const int width = OrvistoTextWidth(text, em);
    double x = b.LeftAlign == 1 ? b.X : b.X + b.Width - width;
    // The clip keeps glyphs inside the box, and save and restore keep the clip and brush from
    // reaching the next field.
    p.save();
    p.setClipRect(QRect(b.X, b.Y, b.Width, b.Height));
    p.setPen(Qt::NoPen);
    p.setBrush(kUnlit);
    for (const QChar c : text) {
        p.drawPath(face.outline(c, em).translated(x, b.Y));
        x += face.advance(c, em);
    }
    p.restore();
}

void paintOrvisto(QPainter& p) {
    glass(p, 982, 700);
    divider(p, 24, 122, 958, 122);
    divider(p, 24, 488, 958, 488);
    divider(p, 636, 136, 636, 474);
    const std::pair<const char*, const char*> fields[] = {
        {"depth", "88.8"},       {"dive time", "888:"},  {"stop time", "l88:"},
        {"stop depth", "88m"},   {"ascent time", "88:"}, {"maximum depth", "88.8"},
        {"temperature", "888C"}, {"O2", "888O"},         {"ascent/CNS value", "888"},
    };
    for (const auto& [box, text] : fields)
        unlit(p, TOrvisto::Box(box).Box, QString::fromLatin1(text));
}

void paintBrev(QPainter& p) {
    glass(p, 815, 451);
    divider(p, 24, 214, 791, 214);
    const std::pair<const char*, const char*> fields[] = {{"pressure", "8888"}, {"RBT", "88:"}};
    for (const auto& [box, text] : fields)
        unlit(p, TBrev::Box(box).Box, QString::fromLatin1(text));
}

void paintKestoRul(QPainter& p) {
    glass(p, 982, 700);
    divider(p, 24, 30, 958, 30);
    divider(p, 24, 380, 958, 380);
    divider(p, 24, 550, 958, 550);
    divider(p, 670, 44, 670, 370);
    const std::pair<int, const char*> fields[] = {{3, "88.8"}, {4, "888:"},   {5, "188:"},
                                                  {8, "188:"}, {16, "8888P"}, {18, "88:"}};
    for (const auto& [box, text] : fields)
        unlit(p, TKestoRul::Boxes[box].Box, QString::fromLatin1(text));
}

void paintHockeyPuck(QPainter& p) {
    // The round display's glass: its fields reach into the corners, so a strongly rounded square
    // with the nitrogen bar's column along the right edge.
    p.setPen(Qt::NoPen);
    p.setBrush(kBezel);
    p.drawRoundedRect(QRectF(0, 0, 903, 651), 160, 160);
    p.setBrush(kGlass);
    p.drawRoundedRect(QRectF(6, 6, 891, 639), 150, 150);
    divider(p, 40, 262, 790, 262);
    divider(p, 60, 496, 790, 496);
    divider(p, 800, 60, 800, 600);
    const std::pair<int, const char*> fields[] = {{2, "88.8"}, {3, "888:"}, {4, "88:"},
                                                  {6, "88"},   {7, "88:"},  {8, "188.8"}};
    for (const auto& [box, text] : fields)
        unlit(p, THockeyPuck::Boxes[box].Box, QString::fromLatin1(text));
}

void paintZenthra(QPainter& p) {
    // The dot-matrix glass in the display's own colour, with a thin dark edge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2e, 0x32, 0x30));
    p.drawRect(QRectF(0, 0, 130, 81));
    p.setBrush(QColor(163, 194, 146));
    p.drawRect(QRectF(0.5, 0.5, 129, 80));
}

} // namespace

TLCDPicture KestoRulPicture() {
    return TLCDPicture(982, 700, paintKestoRul);
}

TLCDPicture HockeyPuckPicture() {
    return TLCDPicture(903, 651, paintHockeyPuck);
}

TLCDPicture ZenthraPicture() {
    return TLCDPicture(130, 81, paintZenthra);
}

TLCDPicture OrvistoPicture() {
    return TLCDPicture(982, 700, paintOrvisto);
}

TLCDPicture BrevPicture() {
    return TLCDPicture(815, 451, paintBrev);
}
