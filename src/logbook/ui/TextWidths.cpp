/*
 * Caches each text's pixel width for one font, clearing the cache on a font change or when it is
 * full.
 */
#include "logbook/ui/TextWidths.h"

#include <QFontMetricsF>
#include <cmath>

int TTextWidths::Width(const QFont& font, const QString& text) {
    // m_measured makes the first call adopt the font even when it equals a default QFont.
    if (!m_measured || font != m_font) {
        m_font = font;
        m_measured = true;
        m_widths.clear();
    }
    const auto known = m_widths.constFind(text);
    if (known != m_widths.constEnd())
        return known.value();
    const int width = int(std::ceil(QFontMetricsF(m_font).horizontalAdvance(text)));
    if (m_widths.size() >= MostKept)
        m_widths.clear();
    m_widths.insert(text, width);
    return width;
}
