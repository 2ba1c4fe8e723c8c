/*
 * Measures a label's text to find a width at which it wraps into about a given number of lines,
 * and pins a word-wrapped label's least size to a chosen width. The width wrapWidth returns can be
 * handed to keepWrappedTextWhole, which needs the text already set.
 */
#include "platform/ui/WrappedText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStringList>

#include <algorithm>

namespace platform {

int wrapWidth(const QLabel& label, int lines) {
    const QFontMetrics fm = label.fontMetrics();
    int width = 0;
    for (const QString& paragraph : label.text().split(QLatin1Char('\n'))) {
        int widestWord = 0;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widestWord = std::max(widestWord, fm.horizontalAdvance(word));
        // Each line but the last can end up to one word short of the width.
        const int whole = fm.horizontalAdvance(paragraph);
        // A paragraph 300 px wide whose widest word is 60 px, at 3 lines, gives min(300, 100 + 60)
        // = 160. A lines value of 0 or less counts as 1, which gives the whole paragraph.
        width = std::max(width, std::min(whole, whole / std::max(lines, 1) + widestWord));
    }
    const QMargins m = label.contentsMargins();
    return width + m.left() + m.right() + 2 * label.margin() + std::max(label.indent(), 0) + 1;
}

void keepWrappedTextWhole(QLabel& label, int width) {
    label.setWordWrap(true);
    label.setMinimumWidth(width);
    // Word wrap is switched on first, so the height asked for is that of the wrapped text at this
    // width.
    label.setMinimumHeight(label.heightForWidth(width));
}

} // namespace platform
