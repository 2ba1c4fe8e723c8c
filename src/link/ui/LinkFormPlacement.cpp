#include "link/ui/LinkFormPlacement.h"

#include "core/base/Registry.h"
#include "platform/settings/FormStorage.h"
#include "platform/ui/FormPlacement.h"

#include <algorithm>
#include <optional>

bool TLinkFormPlacement::Shown(QWidget& window) {
    // Every show, not just the first: these windows are hidden and shown again, and a window
    // manager may centre a shown dialog over its parent again.
    shown_ = true;
    return platform::restoreFormPlacement(platform::settings::FormStorage(UserSettings(), section_),
                                          window);
}

void TLinkFormPlacement::Hidden(const QWidget& window) const {
    // A window never shown keeps what an earlier run stored.
    if (!shown_)
        return;
    const auto store = UserSettings();
    const platform::settings::SettingsStore::Batch batch(store);
    platform::settings::FormStorage storage(store, section_);
    platform::storeFormPlacement(storage, window);
}

QPoint DCSettingsFirstPlace(const QRect& mainWindow, const QSize& window) {
    const int top = mainWindow.height() < window.height()
                        ? mainWindow.top() + 66
                        : mainWindow.top() + (mainWindow.height() - window.height()) / 2;
    const int left = mainWindow.width() < window.width()
                         ? mainWindow.left() + 8
                         : mainWindow.left() + (mainWindow.width() - window.width()) / 2;
    return {left, top};
}

QPoint MonitorPlaceBeside(const QRect& opener, const QSize& monitor, const QRect& screen,
                          const QRect& keepClear, const QRect& spare) {
    constexpr int Gap = 8;
    const int right = opener.right() + 1 + Gap, left = opener.left() - Gap - monitor.width();
    const int below = opener.bottom() + 1 + Gap, above = opener.top() - Gap - monitor.height();
    const int levelTop = opener.top(), levelBottom = opener.bottom() + 1 - monitor.height();
    const int levelRight = opener.right() + 1 - monitor.width(), levelLeft = opener.left();
    const QPoint tries[] = {
        {right, levelTop},    {left, levelTop},    {levelRight, below}, {levelRight, above},
        {right, levelBottom}, {left, levelBottom}, {levelLeft, below},  {levelLeft, above},
    };
    // On the screen: the first that keeps clear of the main window, else the first.
    std::optional<QPoint> beside;
    for (const QPoint& at : tries) {
        if (!screen.contains(QRect(at, monitor)))
            continue;
        if (!QRect(at, monitor).intersects(keepClear))
            return at;
        if (!beside)
            beside = at;
    }
    if (beside)
        return *beside;
    const auto onScreen = [&](const QPoint& at) {
        return QPoint(std::clamp(at.x(), screen.left(),
                                 std::max(screen.left(), screen.right() + 1 - monitor.width())),
                      std::clamp(at.y(), screen.top(),
                                 std::max(screen.top(), screen.bottom() + 1 - monitor.height())));
    };
    // Pushed onto the screen, without the gap, and the screen's corners: one clear of it.
    const QPoint flush[] = {
        {opener.right() + 1, levelTop},
        {opener.left() - monitor.width(), levelTop},
        {levelRight, opener.bottom() + 1},
        {levelRight, opener.top() - monitor.height()},
        {screen.right() + 1, screen.bottom() + 1},
        {screen.left(), screen.bottom() + 1},
        {screen.right() + 1, screen.top()},
        {screen.left(), screen.top()},
    };
    for (const QPoint& at : flush)
        if (!QRect(onScreen(at), monitor).intersects(opener))
            return onScreen(at);
    // Over the opener: in its spare part, else at its lower right corner, never its title bar.
    if (!spare.isEmpty() && spare.width() >= monitor.width() && spare.height() >= monitor.height())
        return onScreen(
            QPoint(spare.right() + 1 - monitor.width(), spare.bottom() + 1 - monitor.height()));
    // Pushed down as far as the screen lets it, covering as little as it can.
    return onScreen(QPoint(levelRight, opener.bottom() + 1));
}
