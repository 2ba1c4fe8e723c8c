#include "platform/ui/FittedText.h"

#include <QStringList>
#include <algorithm>

namespace platform {
namespace {

const QString Ellipsis = QStringLiteral("\n\u2026");

int wrappedHeight(const QString& text, const QFontMetrics& metrics, int width) {
    // Message boxes wrap at word boundaries and break words longer than a line.
    return metrics
        .boundingRect(QRect(0, 0, width, 1 << 24),
                      Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::TextExpandTabs, text)
        .height();
}

} // namespace

QString fitTextToHeight(const QString& text, const QFontMetrics& metrics, int width, int height) {
    width = std::max(width, 1);
    if (wrappedHeight(text, metrics, width) <= height)
        return text;
    const auto fits = [&](const QString& kept) {
        return wrappedHeight(kept + Ellipsis, metrics, width) <= height;
    };
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString kept;
    for (const QString& line : lines) {
        const QString longer = kept.isEmpty() ? line : kept + QLatin1Char('\n') + line;
        if (!fits(longer))
            break;
        kept = longer;
    }
    if (kept.isEmpty()) {
        // The first line alone is too tall: keep the longest start of it that fits.
        const QString& first = lines.front();
        qsizetype lo = 0, hi = first.size();
        while (lo < hi) {
            const qsizetype mid = (lo + hi + 1) / 2;
            if (fits(first.left(mid)))
                lo = mid;
            else
                hi = mid - 1;
        }
        kept = first.left(lo);
    }
    return kept + Ellipsis;
}

} // namespace platform
