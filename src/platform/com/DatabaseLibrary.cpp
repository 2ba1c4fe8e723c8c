/*
 * Reports the versions of the linked SQLite and SQLCipher libraries as text, and gives a fixed
 * message when a library reports none.
 */
#include "platform/com/DatabaseLibrary.h"

#include <sqlite3.h>

namespace platform::com {

QString sqliteVersionText() {
    const char* v = sqlite3_libversion();
    if (!v || !*v)
        return QStringLiteral("No SQLite version found.");
    return QString::fromLatin1(v);
}

QString sqlcipherVersionText() {
    QString version;
    sqlite3* db = nullptr;
    // A failed open can still leave a handle, so the close below sits outside this branch; closing
    // nullptr does nothing.
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA cipher_version;", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            const int n = sqlite3_column_bytes(st, 0);
            if (text && n > 0)
                version = QString::fromLatin1(reinterpret_cast<const char*>(text), n).trimmed();
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    // Newer releases append the crypto provider ("4.5.2 community"); the number comes first.
    version = version.section(QLatin1Char(' '), 0, 0);
    return version.isEmpty() ? QStringLiteral("No SQLCipher version found.") : version;
}

} // namespace platform::com
