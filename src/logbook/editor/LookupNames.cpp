/*
 * Matches typed names against a lookup table's Text column by a case-blind key, preferring an
 * exact match. It also refuses a name that another row already bears.
 */
#include "logbook/editor/LookupNames.h"

#include "core/data/LogbookTables.h"
#include "platform/db/Dataset.h"

using platform::db::Dataset;

namespace {

// No cut to a column's size: a name too long for the column is refused before it is compared.
QString Key(const QString& name) {
    return LookupTextKey(name, 0);
}

} // namespace

// Only the blanks at the ends go; blanks inside the name stay.
QString StoredName(const QString& typed) {
    return typed.trimmed();
}

bool SameName(const QString& a, const QString& b) {
    return Key(a) == Key(b);
}

int RowOfName(Dataset& table, const QString& typed) {
    if (!table.isActive())
        return -1;
    const QString name = StoredName(typed);
    const QString key = Key(name);
    const int text = table.field(QStringLiteral("Text")).index();
    int same = -1;
    // Example: with rows "anna" then "Anna", " Anna " returns row 1 at once as an exact match,
    // while "ANNA" returns row 0, the first match by key.
    for (int row = 0; row < table.recordCount(); ++row) {
        const QString bears = table.valueAt(row, text).toString();
        if (bears == name)
            return row;
        if (same < 0 && Key(bears) == key)
            same = row;
    }
    return same;
}

// The Idx is read from the found row by its position.
std::int32_t IdxOfName(Dataset& table, const QString& name) {
    const int row = RowOfName(table, name);
    return row < 0
               ? -1
               : std::int32_t(
                     table.valueAt(row, table.field(QStringLiteral("Idx")).index()).toLongLong());
}

std::optional<QString> NameTakenRefusal(Dataset& table, const QString& typed, std::int32_t own) {
    if (!table.isActive())
        return std::nullopt;
    const QString name = StoredName(typed);
    const QString key = Key(name);
    const int idx = table.field(QStringLiteral("Idx")).index();
    const int text = table.field(QStringLiteral("Text")).index();
    // Every row with the same key is checked. With own -1, any such row refuses. The own row
    // refuses only when its name is unchanged, so renaming its "anna" to "Anna" passes, but
    // another row bearing "ANNA" would still refuse.
    for (int row = 0; row < table.recordCount(); ++row) {
        const QString bears = table.valueAt(row, text).toString();
        if (Key(bears) != key)
            continue;
        const bool itself = own >= 0 && table.valueAt(row, idx).toLongLong() == own;
        if (!itself || bears == name)
            return QString::fromLatin1(NameExistsText);
    }
    return std::nullopt;
}
