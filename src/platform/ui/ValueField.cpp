#include "platform/ui/ValueField.h"

#include <QLineEdit>
#include <QStyle>

namespace platform {

int lineEditWidthFor(const QLineEdit& field, const QString& text) {
    const QMargins margins = field.textMargins();
    const int frame =
        field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &field)
                         : 0;
    // The line edit keeps 2 px beside its text on each side, and one for the cursor.
    return field.fontMetrics().horizontalAdvance(text) + 2 * frame + margins.left() +
           margins.right() + 4 + 1;
}

void keepValueWhole(QLineEdit& field) {
    auto fit = [&field](const QString& text) {
        const int needed = lineEditWidthFor(field, text);
        if (needed > field.minimumWidth())
            field.setMinimumWidth(needed);
        field.setCursorPosition(0);
    };
    QObject::connect(&field, &QLineEdit::textChanged, &field, fit);
    fit(field.text());
}

} // namespace platform
