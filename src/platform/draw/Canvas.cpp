#include "platform/draw/Canvas.h"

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
    return QFontMetrics(toQFont(font_)).horizontalAdvance(text);
}

int Canvas::textHeight() const {
    return QFontMetrics(toQFont(font_)).height();
}

int Canvas::ascent() const {
    return QFontMetrics(toQFont(font_)).ascent();
}

} // namespace platform::draw
