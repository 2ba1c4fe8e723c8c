#include "diveview/form/ProfileInfoRow.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

TRowSpan DiveInfoPanelSpan(int rowWidth, int desatCaptionLeft) {
    const int left = int(std::lround(rowWidth * 0.375));
    return {left, desatCaptionLeft - left - 2};
}

int GasValuesLeft(const QRect& averageCaption, const QRect& maxCaption, bool maxShown) {
    const QRect& caption =
        maxShown && averageCaption.width() < maxCaption.width() ? maxCaption : averageCaption;
    return caption.x() + caption.width();
}

int LeastRowWidth(int middleWidth, int rightWidth, int leftWidth) {
    // The block's share of the row is five eighths less the 2-pixel gap and it starts at three
    // eighths; rounding of its left edge is settled by stepping to the first width that holds both.
    int width = std::max({0, int(std::ceil((middleWidth + rightWidth + 2) / 0.625)) - 2,
                          int(std::floor(leftWidth / 0.375)) - 2});
    const auto holds = [&](int w) {
        const TRowSpan span = DiveInfoPanelSpan(w, w - rightWidth);
        return span.Width >= middleWidth && span.Left >= leftWidth;
    };
    while (!holds(width))
        ++width;
    return width;
}

QString HiddenValuesHint(const std::vector<TRowValue>& values) {
    QStringList lines;
    for (const TRowValue& v : values)
        if (!v.Shown)
            lines << v.Caption + QStringLiteral(": ") + v.Value;
    return lines.join(QLatin1Char('\n'));
}
