#pragma once
// The user's special folders. Empty text when a folder is not known. Thread: any. Nothing throws.

#include <QString>

namespace platform::sys {

// The user's documents folder (not created).
QString documentsFolder();
// The user's pictures folder (not created).
QString picturesFolder();
// Where a dialog that chooses or writes pictures starts: the pictures folder when there is one,
// else the documents folder, else the home folder; never the folder the program was started from.
QString picturesStartFolder();
// $XDG_STATE_HOME/<applicationName> (~/.local/state when unset); not created.
QString stateFolder(const QString& applicationName);
// The user's private runtime folder ($XDG_RUNTIME_DIR); when there is none, a folder of our own
// below the temporary folder, created with mode 0700.
QString runtimeFolder();

} // namespace platform::sys
