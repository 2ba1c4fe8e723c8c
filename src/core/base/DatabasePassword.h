#pragma once
// The database password of every logbook: the setting `DatabasePassword` (section "\Main"), whose
// default is the program's built-in value. Never logged, shown or put into an exception text.

#include <QString>

inline constexpr const char* DefaultDatabasePassword = "Kq7Rw2Nf8Lz4";

// The setting, or the built-in value when the setting is missing or empty.
QString DatabasePassword();
