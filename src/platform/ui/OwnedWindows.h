#pragma once
// The program's exit takes each open window's own way out. Thread: UI thread.

class QWidget;

namespace platform {

// Closes each shown window that `owner` owns (its dialogs; not its tool windows, which go with
// what they serve) as its window manager's close would, so each runs its own close (its
// questions, its link, its stored place).
// Stops at the first one that stays open (a question answered Cancel, work that must end first)
// and returns false; true when none is left open.
bool closeOwnedWindows(QWidget& owner);

} // namespace platform
