#include "link/ui/LinkFormPlacement.h"

#include "core/base/Registry.h"
#include "platform/settings/FormStorage.h"
#include "platform/ui/FormPlacement.h"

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
