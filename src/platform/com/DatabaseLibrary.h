#pragma once
// Versions of the database library the program is linked with (SQLCipher over SQLite).
// Thread: any. Nothing throws.

#include <QString>

namespace platform::com {

// The SQLite version of the linked library ("3.15.2"); "No SQLite version found." when none.
QString sqliteVersionText();
// The SQLCipher version ("3.4.1"), read from the library itself; "No SQLCipher version found."
// when the library does not report one (a plain SQLite without encryption).
QString sqlcipherVersionText();

} // namespace platform::com
