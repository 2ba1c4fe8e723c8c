/*
 * Keeps the full text in m_whole and lets the QLabel show only a copy elided in the middle to fit
 * the current width. That copy is worked out again after a text change, a resize, a font change
 * and a style change. Both size hints come from the average character width rather than the full
 * text, so a long path never widens its window.
 */
#include "widgets/ui/ElidedLabel.h"

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

namespace {

// The room a label asks for, whatever its text, and the least it takes: this many average
// characters.
constexpr int AskedCharacters = 24, LeastCharacters = 3;

} // namespace

TElidedLabel::TElidedLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    SetWholeText(text);
}

void TElidedLabel::SetWholeText(const QString& text) {
    m_whole = text;
    Elide();
    updateGeometry();
}

// Example: with no margins, margin 0, indent −1 and a frame, the result is half the advance of
// 'x'; without a frame it is 0.
int TElidedLabel::Chrome() const {
    // What QLabel keeps around its text: contents margins, margin and, framed, half an 'x'.
    const QMargins m = contentsMargins();
    const int indent = this->indent() >= 0
                           ? this->indent()
                           : (frameWidth() > 0 ? fontMetrics().horizontalAdvance('x') / 2 : 0);
    return m.left() + m.right() + 2 * margin() + indent;
}

QSize TElidedLabel::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    // With an average character width of 7, the hint asks for at most 168 pixels of text and at
    // least 21, plus Chrome().
    const int text =
        std::min(fm.horizontalAdvance(m_whole), fm.averageCharWidth() * AskedCharacters);
    return {std::max(text, fm.averageCharWidth() * LeastCharacters) + Chrome(),
            minimumSizeHint().height()};
}

QSize TElidedLabel::minimumSizeHint() const {
    const QFontMetrics fm = fontMetrics();
    const QMargins m = contentsMargins();
    return {fm.averageCharWidth() * LeastCharacters + Chrome(),
            fm.height() + m.top() + m.bottom() + 2 * margin()};
}

void TElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Elide();
}

void TElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        Elide();
}

void TElidedLabel::Elide() {
    const QFontMetrics fm = fontMetrics();
    const int room = width() - Chrome();
    const QString shown = fm.horizontalAdvance(m_whole) <= room
                              ? m_whole
                              : fm.elidedText(m_whole, Qt::ElideMiddle, std::max(room, 0));
    // The tooltip always carries the whole text, elided or not.
    setToolTip(m_whole);
    // The text is set only when it differs, so repeated resizes that give the same result leave
    // the label as it is.
    if (text() != shown)
        setText(shown);
}
