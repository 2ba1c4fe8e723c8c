#include "link/ui/LinkFormPlacement.h"

#include "core/base/Registry.h"
#include "platform/settings/FormStorage.h"
#include "platform/ui/FormPlacement.h"

void TLinkFormPlacement::Shown(QWidget& window) {
    if (restored_)
        return;
    restored_ = true;
    platform::restoreFormPlacement(platform::settings::FormStorage(UserSettings(), section_),
                                   window);
}

void TLinkFormPlacement::Hidden(const QWidget& window) const {
    // A window never shown keeps what an earlier run stored.
    if (!restored_)
        return;
    const auto store = UserSettings();
    const platform::settings::SettingsStore::Batch batch(store);
    platform::settings::FormStorage storage(store, section_);
    platform::storeFormPlacement(storage, window);
}
