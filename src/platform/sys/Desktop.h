#pragma once
// Opening web addresses and documents with the user's desktop programs. Thread: UI thread.

#include <QString>

namespace platform::sys {

// Opens an http(s) or mailto address; false for any other scheme or when nothing opens it.
bool openUrl(const QString& address);
// Opens a local file with its associated program; false when it does not exist or cannot open.
bool openDocument(const QString& path);

} // namespace platform::sys
