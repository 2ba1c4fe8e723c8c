#include "core/units/RefusalTexts.h"

QString QuotedHead(const QString& typed) {
    // A pasted page would make the message box as wide as the screen.
    constexpr qsizetype Shown = 40;
    const QString t = typed.trimmed();
    return t.size() <= Shown ? t : t.left(Shown) + QChar(0x2026);
}

QString UnreadableValueText(const QString& name, const QString& typed) {
    return QStringLiteral("%1: \"%2\" is not a valid value.").arg(name, QuotedHead(typed));
}

QString TooLongText(const QString& name, int size) {
    return QStringLiteral("%1: the text is longer than %2 characters.").arg(name).arg(size);
}
