#pragma once
// The preview window's rules without its window: the zoom steps and the page moves, and the
// texts of its status line.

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
    QString StatusText() const { return PageStatusText(page_, pageCount_); }

private:
    int pageCount_;
    int page_ = 1;
};

} // namespace print
