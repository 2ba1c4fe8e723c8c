/*
 * Fits window rectangles, frame included, into a screen's available area, and saves and restores a
 * window's geometry and show state through a FormStorage. Restoring takes the stored rectangle
 * through placeOnScreen, which gets the screen area and frame margins and lets fitFrameToArea keep
 * the framed window on screen.
 */
#include "platform/ui/FormPlacement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace platform {

QRect fitToArea(const QRect& wanted, const QRect& area) {
    if (area.isEmpty())
        return wanted;
    QRect r(wanted.topLeft(), QSize(std::min(wanted.width(), area.width()),
                                    std::min(wanted.height(), area.height())));
    // QRect's right() is left+width-1, so the +1 gives the last left at which the rect still fits.
    // For area 0..1919 and width 800 that is 1120. The rect was shrunk first, so the upper bound
    // is never below area.left().
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() - r.height() + 1));
    return r;
}

QRect fitFrameToArea(const QRect& wanted, const QRect& area, const QMargins& frame) {
    if (area.isEmpty())
        return wanted;
    // The frame is added before fitting and removed after, so the title bar, not just the client,
    // ends up inside the area.
    const QRect outer = fitToArea(wanted.marginsAdded(frame), area);
    const QRect client = outer.marginsRemoved(frame);
    // A frame wider than the area itself leaves at least a one-pixel client.
    return QRect(client.topLeft(), client.size().expandedTo(QSize(1, 1)));
}

QRect centredInArea(const QSize& client, const QRect& area, const QMargins& frame, int margin) {
    const QRect inner = area.marginsRemoved(QMargins(margin, margin, margin, margin));
    QRect outer = QRect(QPoint(), client).marginsAdded(frame);
    // The framed outer rectangle is centred on the inner area, then fitted to it like any other
    // placement.
    outer.moveCenter(inner.center());
    return fitFrameToArea(outer.marginsRemoved(frame), inner, frame);
}

QMargins frameMarginsOf(const QWidget& window) {
    if (const QWindow* handle = window.windowHandle()) {
        const QMargins real = handle->frameMargins();
        // Zero margins mean the window has no frame yet, so the style estimate below is used
        // instead.
        if (!real.isNull())
            return real;
    }
    const int border = window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &window);
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    // The title bar height is added only to the top edge, above the border.
    return QMargins(border, title + border, border, border);
}

QRect availableAreaFor(const QRect& rect) {
    // screenAt returns null when the centre lies on no screen, for example after a monitor was
    // removed, hence the primary-screen fallback.
    const QScreen* screen = QGuiApplication::screenAt(rect.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void placeOnScreen(QWidget& window, const QRect& rect) {
    window.setGeometry(fitFrameToArea(rect, availableAreaFor(rect), frameMarginsOf(window)));
}

void storeFormPlacement(settings::FormStorage& storage, const QWidget& window) {
    // When normalGeometry is not valid, the current geometry is stored instead.
    const QRect g = window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    settings::FormPlacement p{g.x(), g.y(), g.width(), g.height(), settings::ShowCmd::Normal};
    if (window.isMinimized())
        p.showCmd = settings::ShowCmd::Minimized;
    else if (window.isMaximized())
        p.showCmd = settings::ShowCmd::Maximized;
    storage.writePlacement(p);
}

bool restoreFormPlacement(const settings::FormStorage& storage, QWidget& window) {
    const auto p = storage.readPlacement();
    if (!p)
        return false;
    placeOnScreen(window, QRect(p->left, p->top, p->width, p->height));
    // The geometry is set before the show state, so the stored rectangle becomes the normal
    // geometry under a maximised or minimised state.
    applyShowCmd(window, p->showCmd);
    return true;
}

void applyShowCmd(QWidget& window, settings::ShowCmd cmd) {
    // Both size bits are cleared first and every other state bit is kept, so Normal simply leaves
    // neither set.
    Qt::WindowStates s = window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (cmd == settings::ShowCmd::Minimized)
        s |= Qt::WindowMinimized;
    else if (cmd == settings::ShowCmd::Maximized)
        s |= Qt::WindowMaximized;
    window.setWindowState(s);
}

} // namespace platform
