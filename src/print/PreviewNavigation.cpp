#include "print/PreviewNavigation.h"

namespace print {

int ZoomedOut(int zoom) {
    return zoom > kMinZoom ? zoom - kZoomStep : zoom;
}

int ZoomedIn(int zoom) {
    return zoom + kZoomStep;
}

bool ZoomStepsEnabled(ZoomMode mode) {
    return mode == ZoomMode::Percent100;
}

QString ZoomStatusText(int zoom) {
    return QStringLiteral(" %1%").arg(zoom);
}

QString PageStatusText(int page, int pageCount) {
    return QStringLiteral(" Page %1 of %2").arg(page).arg(pageCount);
}

bool PreviewPages::First() {
    if (page_ == 1)
        return false;
    page_ = 1;
    return true;
}

bool PreviewPages::Prior() {
    if (page_ <= 1)
        return false;
    --page_;
    return true;
}

bool PreviewPages::Next() {
    if (page_ >= pageCount_)
        return false;
    ++page_;
    return true;
}

bool PreviewPages::Last() {
    if (page_ == pageCount_)
        return false;
    page_ = pageCount_;
    return true;
}

} // namespace print
