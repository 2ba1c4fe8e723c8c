#include "diveview/layout/DiveLayout.h"

#include <QSize>
#include <algorithm>
#include <cmath>

namespace divelayout {

int RemarksHeight(int bottomHeight, int remarksShare, int picturesShare) {
    if (remarksShare + picturesShare <= 0) {
        remarksShare = kRemarksShare;
        picturesShare = kPicturesShare;
    }
    const long long room = bottomHeight - kSplitterRoom;
    int r = static_cast<int>(remarksShare * room / (remarksShare + picturesShare));
    r = std::max(r, kRemarksMinHeight);
    if (bottomHeight - r - kSplitterRoom < kPicturesMinHeight)
        r = bottomHeight - kPicturesMinHeight - kSplitterRoom;
    return r;
}

bool TopSplitterRefused(int newSize, int clientHeight, int bottomHeight) {
    return newSize >= clientHeight - bottomHeight - kProfileRoom;
}

bool BottomSplitterRefused(int newSize, int clientHeight, int topHeight) {
    return newSize >= clientHeight - topHeight - kProfileRoom;
}

bool PictureSplitterRefused(int newSize, int bottomHeight) {
    return newSize >= bottomHeight - kPicturesMinHeight - kSplitterRoom;
}

bool InfoSplitterRefused(int newSize, int clientWidth) {
    return clientWidth < kProfileMinWidth + newSize + 3;
}

TBottomPlan PlanBottom(const TBottomInput& in) {
    TBottomPlan plan;
    plan.RemarksVisible = in.Remarks;
    plan.PicturesVisible = in.Pictures;
    plan.BottomVisible = in.Remarks || in.Pictures;
    plan.BottomHeight = in.BottomHeight;
    if (!plan.BottomVisible)
        return plan;
    if (in.Remarks && in.Pictures) {
        plan.RemarksHeight = RemarksHeight(in.BottomHeight, in.RemarksShare, in.PicturesShare);
        plan.PicturesHeight = in.BottomHeight - plan.RemarksHeight - kSplitterRoom;
        return plan;
    }
    // One part alone fills the panel; the profile keeps its room.
    if (in.ClientHeight - in.BottomHeight - in.TopHeight - kSplitterRoom < kProfileMinHeight)
        plan.BottomHeight = std::max(kBottomMinHeight, in.ClientHeight - kProfileMinHeight -
                                                           in.TopHeight - kSplitterRoom);
    (in.Remarks ? plan.RemarksHeight : plan.PicturesHeight) = plan.BottomHeight;
    return plan;
}

TInfoHeights ShareInfoHeights(int height, int displayTag, int tissueTag, int phDataTag,
                              int minSize) {
    const long long s = static_cast<long long>(displayTag) + tissueTag + phDataTag + 6;
    TInfoHeights h;
    h.Display = static_cast<int>(height * static_cast<long long>(displayTag) / s);
    h.PhData = static_cast<int>(height * static_cast<long long>(phDataTag) / s);
    const int t = static_cast<int>(height * static_cast<long long>(tissueTag) / s);
    if (t < minSize) {
        const int give = ((t - minSize - 3) / 2) - 1; // C++ division truncates toward zero
        h.Display += give;
        h.PhData += give;
    }
    h.Display = std::max(h.Display, minSize);
    h.PhData = std::max(h.PhData, minSize);
    h.Splitter2 = h.Display;
    h.Splitter3 = height - h.PhData;
    return h;
}

TTopColumns ArrangeTopColumns(int panelWidth, int iconWidth) {
    const double x = (panelWidth - 36) / 6.0;
    TTopColumns c;
    for (int k = 0; k < 4; ++k)
        c.IconLeft[k] = static_cast<int>(std::lround(18 + k * x));
    c.IconLeft[4] = panelWidth - static_cast<int>(std::lround(2 * x)) - 18;
    for (int k = 0; k < 5; ++k)
        c.TextLeft[k] = c.IconLeft[k] + iconWidth + 2;
    c.TextWidth = std::max(0, static_cast<int>(std::lround(x - iconWidth - 4)));
    return c;
}

TFontChoice FitTextFont(int boxWidth, int textWidth) {
    const int s = static_cast<int>(std::floor(boxWidth * 8.0 / (std::max(textWidth, 0) + 4)));
    if (s < 8)
        return {QStringLiteral("Small Fonts"), std::max(s, 2)};
    return {QStringLiteral("MS Sans Serif"), 8};
}

TFontChoice FitLocationFonts(int altitudeLeft, int dateWidth, int panel12Width, int fontSize,
                             int locationWidth) {
    if (locationWidth <= 0)
        return {QStringLiteral("MS Sans Serif"), std::clamp(fontSize, 3, 12)};
    const int s = static_cast<int>(std::floor(
        static_cast<double>(altitudeLeft - dateWidth - panel12Width) * fontSize / locationWidth));
    if (s < 8)
        return {QStringLiteral("Small Fonts"), std::max(s, 3)};
    return {QStringLiteral("MS Sans Serif"), std::min(s, 12)};
}

int LocationLeft(int windowWidth, int dateWidth, int locationWidth, int altitudeWidth) {
    return (windowWidth + dateWidth - locationWidth - altitudeWidth) / 2;
}

int MinFormWidth(int infoPanelWidth) {
    return kProfileMinWidth + infoPanelWidth + 11;
}

int MinFormHeight(int topPanelHeight) {
    return topPanelHeight + kBottomMinHeight + 183;
}

QPoint CentredOnMain(const QRect& mainFrame, QSize size) {
    const int top = mainFrame.height() < size.height()
                        ? mainFrame.top() + 150
                        : mainFrame.top() + (mainFrame.height() - size.height()) / 2;
    const int left = mainFrame.width() < size.width()
                         ? mainFrame.left() + 100
                         : mainFrame.left() + (mainFrame.width() - size.width()) / 2;
    return {left, top};
}

} // namespace divelayout
