#pragma once
// Saves and restores a window's placement through its FormStorage. Thread: UI thread.

#include "platform/settings/FormStorage.h"

class QMargins;
class QRect;
class QSize;
class QWidget;

namespace platform {

// Stores the normal geometry (also when minimised or maximised) and the show state.
void storeFormPlacement(settings::FormStorage& storage, const QWidget& window);
// wanted, shrunk to the area's size where larger and moved inside it where it sticks out. An
// empty area leaves wanted as it is.
QRect fitToArea(const QRect& wanted, const QRect& area);
// The client rectangle for wanted such that the whole window, its frame (title bar included)
// around the client, fits the area: a title bar above the screen could not be grabbed.
QRect fitFrameToArea(const QRect& wanted, const QRect& area, const QMargins& frame);
// The client rectangle of a window of client size `client` whose frame is centred on the area
// `margin` inside its edges, fitted there as fitFrameToArea does; centred on an empty area.
QRect centredInArea(const QSize& client, const QRect& area, const QMargins& frame, int margin);
// The frame a window manager puts around window: the real one once the window is framed, else an
// estimate from the style's title bar (a window not yet shown has none to measure).
QMargins frameMarginsOf(const QWidget& window);
// The available area of the screen under the centre of rect, else of the primary screen; empty
// when there is no screen.
QRect availableAreaFor(const QRect& rect);
// Places window at rect, fitted with its frame to the available screen area.
void placeOnScreen(QWidget& window, const QRect& rect);
// Applies a stored placement fitted to the screen; false (window unchanged) when none is stored.
bool restoreFormPlacement(const settings::FormStorage& storage, QWidget& window);
// Applies a show state to a window (normal, minimised, maximised).
void applyShowCmd(QWidget& window, settings::ShowCmd cmd);

} // namespace platform
