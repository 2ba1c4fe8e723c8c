#include "diveview/form/ProfileInfoRow.h"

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
