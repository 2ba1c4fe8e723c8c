/*
 * Converts zoom percentages and paper millimetres into screen pixels and finds the zoom that fits
 * a page or its width into a view. PreviewPages holds the only state: a one-based page kept within
 * 1 and the count. Each move reports whether the page changed, so the caller redraws only then.
 */
#include "print/PreviewNavigation.h"

#include <algorithm>
#include <cmath>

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

namespace {
constexpr double kMmPerInch = 25.4;
double PixelsPerMm(double screenDpi, int zoom) {
    // At 96 dots per inch and zoom 100 this gives 96 / 25.4, about 3.78 pixels a millimetre.
    return screenDpi * zoom / 100.0 / kMmPerInch;
}
} // namespace

QSize PagePixels(double screenDpi, int zoom, QSizeF pageMm) {
    const double k = PixelsPerMm(screenDpi, zoom);
    return {std::max(1, int(std::lround(pageMm.width() * k))),
            std::max(1, int(std::lround(pageMm.height() * k)))};
}

int FittedZoom(ZoomMode mode, int zoom, double screenDpi, QSize view, QSizeF pageMm) {
    if (mode == ZoomMode::Percent100 || screenDpi <= 0 || pageMm.width() <= 0 ||
        pageMm.height() <= 0)
        return zoom;
    const double atHundred = PixelsPerMm(screenDpi, 100);
    // With a view 800 pixels wide, an A4 page 210 mm wide at 96 dpi takes about 793.7 pixels, so
    // byWidth is about 1.008 and the zoom is 100.
    const double byWidth = view.width() / (pageMm.width() * atHundred);
    const double byLength = view.height() / (pageMm.height() * atHundred);
    const double fitted = 100.0 * (mode == ZoomMode::Fit ? std::min(byWidth, byLength) : byWidth);
    // Rounding down keeps the page inside the view, and an empty view still yields zoom 1.
    return std::max(1, int(std::floor(fitted)));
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
