/*
 * Turns the system error number that SQLite recorded for a connection into the system's own text.
 */
#include "platform/db/SystemError.h"

#include "platform/db/Connection.h"

#include <cstring>
#include <sqlite3.h>

namespace platform::db {

QString SystemReason(const Connection& connection) {
    // With no handle, or nothing recorded, the error is 0 and the result is empty.
    const int error = connection.handle() ? sqlite3_system_errno(connection.handle()) : 0;
    return error ? QString::fromLocal8Bit(std::strerror(error)) : QString();
}

} // namespace platform::db
