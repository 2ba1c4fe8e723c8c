#pragma once
// The preview window's rules without its window: the zoom steps and the page moves, and the
// texts of its status line.

#include <QSize>
#include <QSizeF>
#include <QString>

namespace print {

enum class ZoomMode { Fit, Percent100, Width };

inline constexpr int kZoomStep = 10;
inline constexpr int kMinZoom = 10;

// Zoom out: 10 less while above 10, else unchanged. Zoom in: 10 more, no limit of its own.
int ZoomedOut(int zoom);
int ZoomedIn(int zoom);
// Zoom out and in are offered only at a fixed zoom.
bool ZoomStepsEnabled(ZoomMode mode);

// The zoom a preview opens at when none was kept: the one its default mode's button names.
inline constexpr int kFirstZoom = 100;

// The page's size on screen: at 100 % a millimetre of paper takes a millimetre of a screen of
// the given dots per inch; the page's pixels are rounded as the page image is.
QSize PagePixels(double screenDpi, int zoom, QSizeF pageMm);
// The zoom at which the whole page (Fit) or its width (Width) fits into the view, at least 1;
// any other mode keeps the zoom given.
int FittedZoom(ZoomMode mode, int zoom, double screenDpi, QSize view, QSizeF pageMm);

QString ZoomStatusText(int zoom);                // " 40%"
QString PageStatusText(int page, int pageCount); // " Page 1 of 3"

class PreviewPages {
public:
    explicit PreviewPages(int pageCount) : pageCount_(pageCount < 1 ? 1 : pageCount) {}
    int Page() const { return page_; }
    int Count() const { return pageCount_; }
    // The four moves; each answers whether the page changed.
    bool First();
    bool Prior();
    bool Next();
    bool Last();
    // Navigation is offered only when there is more than one page.
    bool NavigationEnabled() const { return pageCount_ > 1; }
    // First and Previous are offered after the first page, Next and Last before the last.
    bool CanMoveBack() const { return page_ > 1; }
    bool CanMoveOn() const { return page_ < pageCount_; }
    QString StatusText() const { return PageStatusText(page_, pageCount_); }

private:
    int pageCount_;
    int page_ = 1;
};

} // namespace print
