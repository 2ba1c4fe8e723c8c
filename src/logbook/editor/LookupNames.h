#pragma once
// The one rule for the names of lookup rows, list items, wrecks and sites in the dive editor:
// blanks around a name are no part of it and letter case makes no other name, so "anna" is the
// name "Anna" bears. The key is the imports' (LookupTextKey): a typed and an imported name match
// alike. Rows that already differ only in case stay apart; a search finds the exact one first.

#include <QString>
#include <cstdint>
#include <optional>

namespace platform::db {
class Dataset;
}

inline constexpr const char* NameExistsText =
    "The name already exists in the database. Choose another name!";

// The name as it is stored and compared: without the blanks around it.
QString StoredName(const QString& typed);
bool SameName(const QString& a, const QString& b);

// The row (dataset order, the table does not move) that bears `name`: the one named exactly so,
// else the first that bears it by the rule; -1 when none.
int RowOfName(platform::db::Dataset& table, const QString& name);
// The Idx of that row; -1 when none.
std::int32_t IdxOfName(platform::db::Dataset& table, const QString& name);

// Why `name` cannot be given to the row with Idx `own` (-1: a new row): another row bears it,
// or the row bears it already exactly. None when the name is free, or only its letter case
// changes.
std::optional<QString> NameTakenRefusal(platform::db::Dataset& table, const QString& name,
                                        std::int32_t own);
