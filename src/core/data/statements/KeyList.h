#pragma once
// Lists of keys in "IN (...)": a text names its list ":keys"; the list becomes one parameter per
// key (":keys0", ":keys1", ...) and the keys are bound, never written into the SQL. A list is run
// in chunks the engine's parameter limit allows. Thread: any; the statements are the caller's.

#include <QString>
#include <cstdint>
#include <vector>

namespace platform::db {
class Statement;
}

// Keys per statement: below the engine's default limit of 999 parameters.
inline constexpr std::size_t MaxKeysPerStatement = 500;

// The text with its ":keys" replaced by `count` parameters (at least one).
QString WithKeyParameters(const QString& sql, std::size_t count);

// Binds the keys to the parameters that WithKeyParameters made.
void BindKeys(platform::db::Statement& st, const std::vector<qint64>& keys);

// Splits the keys into chunks of at most MaxKeysPerStatement, in order.
std::vector<std::vector<qint64>> KeyChunks(const std::vector<qint64>& keys);
