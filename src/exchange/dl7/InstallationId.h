#pragma once
// The machine identifier a DL7 file carries: a random number made at first use and kept in the
// user's settings, so files of one installation share it while nothing about the machine can be
// read from it; and the rest of what a file's header takes from the running system. UI thread
// (the settings are the current context's).

#include "exchange/dl7/Dl7Segments.h"

#include <QString>

namespace dl7 {

// Twelve decimal digits; made and stored when the settings hold none (or a damaged one).
QString InstallationId();
// The header values of a file written now on this installation: the local time, the time zone's
// bias without daylight saving, and InstallationId().
TFileStamp CurrentFileStamp();
// Whether `text` can stand as an installation id: at least ten decimal digits and nothing else.
bool IsInstallationId(const QString& text);

} // namespace dl7
