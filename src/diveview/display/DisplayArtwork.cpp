#include "diveview/display/DisplayArtwork.h"

#include "diveview/display/Brev.h"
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

void glass(QPainter& p, int width, int height) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBezel);
    p.drawRoundedRect(QRectF(0, 0, width, height), 40, 40);
    p.setBrush(kGlass);
    p.drawRoundedRect(QRectF(10, 8, width - 20, height - 16), 24, 24);
}

void divider(QPainter& p, double x0, double y0, double x1, double y1) {
    p.setPen(QPen(kDivider, 3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x0, y0), QPointF(x1, y1));
}

// The unlit segments of a number field: text drawn faintly the way the model writes into the box.
void unlit(QPainter& p, const LCDTextBox& b, const QString& text) {
    const platform::draw::GlyphFace& face = OrvistoGlyphs();
    const int em = -b.FontHeight;
    const int width = OrvistoTextWidth(text, em);
    double x = b.LeftAlign == 1 ? b.X : b.X + b.Width - width;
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

} // namespace

TLCDPicture OrvistoPicture() {
    return TLCDPicture(982, 700, paintOrvisto);
}

TLCDPicture BrevPicture() {
    return TLCDPicture(815, 451, paintBrev);
}
