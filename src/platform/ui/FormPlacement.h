#pragma once
// Saves and restores a window's placement through its FormStorage. Thread: UI thread.

#include "platform/settings/FormStorage.h"

class QWidget;

namespace platform {

// Stores the normal geometry (also when minimised or maximised) and the show state.
void storeFormPlacement(settings::FormStorage& storage, const QWidget& window);
// Applies a stored placement; false (window unchanged) when none is stored.
bool restoreFormPlacement(const settings::FormStorage& storage, QWidget& window);
// Applies a show state to a window (normal, minimised, maximised).
void applyShowCmd(QWidget& window, settings::ShowCmd cmd);

} // namespace platform
