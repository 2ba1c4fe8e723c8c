#pragma once
// The machine identifier a DL7 file carries: a random number made at first use and kept in the
// user's settings, so files of one installation share it while nothing about the machine can be
// read from it. Any thread (the settings helpers are).

#include <QString>

namespace dl7 {

// Twelve decimal digits; made and stored when the settings hold none (or a damaged one).
QString InstallationId();
// Whether `text` can stand as an installation id: at least ten decimal digits and nothing else.
bool IsInstallationId(const QString& text);

} // namespace dl7
