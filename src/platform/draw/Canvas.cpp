#include "platform/draw/Canvas.h"

#include "platform/draw/GlyphFace.h"

#include <QFontMetrics>

namespace platform::draw {

QFont toQFont(const Font& font) {
    QFont f(font.face);
    f.setPixelSize(qMax(1, font.height));
    f.setBold(font.bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void Canvas::lines(const std::vector<QLine>& segments) {
    for (const QLine& l : segments)
        line(l.x1(), l.y1(), l.x2(), l.y2());
}

int Canvas::textWidth(const QString& text) const {
    if (font_.glyphs) {
        int width = 0;
        for (const QChar c : text)
            width += font_.glyphs->advance(c, font_.height);
        return width;
    }
    return QFontMetrics(toQFont(font_)).horizontalAdvance(text);
}

int Canvas::textHeight() const {
    if (font_.glyphs)
        return font_.glyphs->cellHeight(font_.height);
    return QFontMetrics(toQFont(font_)).height();
}

int Canvas::ascent() const {
    if (font_.glyphs)
        return font_.glyphs->ascent(font_.height);
    return QFontMetrics(toQFont(font_)).ascent();
}

} // namespace platform::draw
