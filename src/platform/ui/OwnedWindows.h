#pragma once
// The program's exit takes each open window's own way out. Thread: UI thread.

#include <functional>

class QWidget;

namespace platform {

// The property a window sets while it stays open only until its work is done (a write to a
// device) and then closes by itself.
inline constexpr char ClosesWhenDoneProperty[] = "closesWhenDone";

// Closes each shown window that `owner` owns (its dialogs; not its tool windows, which go with
// what they serve) as its window manager's close would, so each runs its own close (its
// questions, its link, its stored place).
// Stops at the first one that stays open (a question answered Cancel, work that must end first)
// and returns false; true when none is left open. When that window closes by itself once its
// work is done, `again` runs after it has closed (the exit goes on); not when the work ends
// with the window kept open.
bool closeOwnedWindows(QWidget& owner, std::function<void()> again = {});

} // namespace platform
