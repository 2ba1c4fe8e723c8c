#pragma once
// The system's words for the last file operation the engine saw fail on a connection ("File too
// large", "No space left on device"), where the engine's own error names only its kind.

#include <QString>

namespace platform::db {

class Connection;

// Empty when the engine recorded no failed system call.
QString SystemReason(const Connection& connection);

} // namespace platform::db
