/*
 * Turns the dive editor's single-valued lookups into row operations on the data module's datasets.
 * LookupOfCode maps a lookup code to its table, the record that holds the value, and that record's
 * field. The add, find, rename and delete operations work through that table and record.
 * NewLookupRow is the state an edit panel's opening shares with its OK. New rows take their key
 * from NextFreeIdx and are posted at once; where a table is read again, it is put back on the row
 * that matters. Raw SQL is used only to remove a deleted site's wrecks and pictures.
 */
#include "logbook/editor/LookupValues.h"

#include "core/data/DataModul.h"
#include "logbook/editor/EditSession.h"
#include "logbook/editor/LookupNames.h"
#include "logbook/editor/PageTables.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Statement.h"

#include <vector>

using platform::db::ControlsDisabled;
using platform::db::Dataset;
using platform::db::Statement;

namespace {

// A wreck's Built and Sank before any real date: shown as empty.
constexpr double kNoDate = -693594.0;

void PostIfEditing(Dataset& d) {
    if (d.isEditing())
        d.post();
}

void EnsureOpen(Dataset& d) {
    if (!d.isActive())
        d.open();
}

// Scans the rows by index instead of locating, so the table keeps its current row.
bool HasIdx(Dataset& table, std::int32_t value) {
    const int idx = table.field(QStringLiteral("Idx")).index();
    for (int row = 0; row < table.recordCount(); ++row)
        if (table.valueAt(row, idx).toLongLong() == value)
            return true;
    return false;
}

// The Idx of the first row in table order other than `value`; -1 when none.
std::int32_t FirstOtherIdx(Dataset& table, std::int32_t value) {
    const int idx = table.field(QStringLiteral("Idx")).index();
    for (int row = 0; row < table.recordCount(); ++row) {
        const QVariant v = table.valueAt(row, idx);
        // Rows with an empty key are skipped; rows with Idx 4, 1, 7 and value 4 give 1.
        if (!v.isNull() && v.toLongLong() != value)
            return std::int32_t(v.toLongLong());
    }
    return -1;
}

// A new row's key: the one given, unless the logbook numbers the table's rows itself (Location),
// whose key no dataset may write; then the key the logbook gave.
void SetNewKey(Dataset& table, std::int32_t idx) {
    platform::db::Field& key = table.field(QStringLiteral("Idx"));
    if (key.isWritable())
        key.setValue(idx);
}

// Returns the key as read after the post, so a key the logbook numbered itself is the one
// returned.
std::int32_t PostNewRow(Dataset& table) {
    table.post();
    return CurrentIdx(table, QStringLiteral("Idx"));
}

// Reads the table again with its bound controls quiet during the close and open; with idx below
// zero no row is sought.
void Reopen(Dataset& table, std::int32_t idx) {
    const ControlsDisabled quiet(table);
    table.close();
    table.open();
    if (idx >= 0)
        table.locate(QStringLiteral("Idx"), idx);
}

QString OwnerTableName(TLookupOwner owner) {
    switch (owner) {
    case TLookupOwner::Site:
        return QStringLiteral("Site");
    case TLookupOwner::Tank:
        return QStringLiteral("Tank");
    case TLookupOwner::Dive:
        break;
    }
    return QStringLiteral("Dives");
}

// `others` counts the uses besides the record's own: a value used in three dives gives "Used:2".
QString RefusalInUse(TLookupOwner owner, int others) {
    QString text;
    switch (owner) {
    case TLookupOwner::Dive:
        text = QStringLiteral("Can not delete this value, still used in other dives. Used:");
        break;
    case TLookupOwner::Site:
        text = QStringLiteral("Can not delete this value, still used in other dive sites. Used:");
        break;
    case TLookupOwner::Tank:
        text = QStringLiteral("Can not delete this value, still used in other tanks. Used:");
        break;
    }
    return text + QString::number(others);
}

} // namespace

// Code 10, for example, gives the Tank table with the dive's Tank2Idx field. Codes 12..14 all name
// TankTypeIdx of the Tank record, so the tank they mean is the one the Tank dataset stands on.
TLookupKind LookupOfCode(int code) {
    switch (code) {
    case 1:
        return {QStringLiteral("Surface"), TLookupOwner::Dive, QStringLiteral("SurfaceIdx")};
    case 2:
        return {QStringLiteral("Underwater"), TLookupOwner::Dive, QStringLiteral("UnderwaterIdx")};
    case 3:
        return {QStringLiteral("Suit"), TLookupOwner::Dive, QStringLiteral("SuitIdx")};
    case 4:
        return {QStringLiteral("Site"), TLookupOwner::Dive, QStringLiteral("SiteIdx")};
    case 5:
        return {QStringLiteral("Location"), TLookupOwner::Site, QStringLiteral("LocationIdx")};
    case 6:
        return {QStringLiteral("Platform"), TLookupOwner::Site, QStringLiteral("PlatformIdx")};
    case 7:
        return {QStringLiteral("Water"), TLookupOwner::Site, QStringLiteral("WaterIdx")};
    case 8:
        return {QStringLiteral("Bottom"), TLookupOwner::Site, QStringLiteral("BottomIdx")};
    case 9:
    case 10:
    case 11:
        return {QStringLiteral("Tank"), TLookupOwner::Dive, TankFieldOfSlot(code - 8)};
    case 12:
    case 13:
    case 14:
        return {QStringLiteral("TankType"), TLookupOwner::Tank, QStringLiteral("TankTypeIdx")};
    default:
        break;
    }
    return {QStringLiteral("Weather"), TLookupOwner::Dive, QStringLiteral("WeatherIdx")};
}

// Tank codes subtract 8 and tank type codes subtract 11, so code 13 gives slot 2.
int TankSlotOfCode(int code) {
    if (code >= 9 && code <= 11)
        return code - 8;
    if (code >= 12 && code <= 14)
        return code - 11;
    return 1;
}

QString TankFieldOfSlot(int slot) {
    return QStringLiteral("Tank%1Idx").arg(slot >= 1 && slot <= 3 ? slot : 1);
}

// A Text field with no size, or no Text field at all, sets no limit. The trimmed name is measured,
// so a 31-character Suit name against a size of 30 gives "Suit: the name is longer than 30
// characters."
std::optional<QString> LookupNameRefusal(const Dataset& table, const QString& name) {
    const platform::db::Field* text = table.findField(QStringLiteral("Text"));
    const int size = text ? text->size() : 0;
    if (size <= 0 || name.trimmed().size() <= size)
        return std::nullopt;
    QString lookup = table.tableName();
    if (lookup == QLatin1String("TankType"))
        lookup = QStringLiteral("Tank type");
    return QStringLiteral("%1: the name is longer than %2 characters.").arg(lookup).arg(size);
}

std::int32_t CurrentIdx(Dataset& record, const QString& field) {
    if (!record.isActive() || record.isEmpty())
        return -1;
    const QVariant v = record.value(field);
    return v.isNull() ? -1 : std::int32_t(v.toLongLong());
}

TLookupValues::TLookupValues(TDiveData& data, TDiveEditSession& session)
    : Data(data), m_session(session) {}

Dataset& TLookupValues::Table(const QString& table) {
    return PageTable(Data, table);
}

Dataset& TLookupValues::OwnerRecord(TLookupOwner owner) {
    switch (owner) {
    case TLookupOwner::Site:
        return Data.tblSite;
    case TLookupOwner::Tank:
        return Data.tblTank;
    case TLookupOwner::Dive:
        break;
    }
    return Data.tblDive;
}

QVariant TLookupValues::DefaultOf(const QString& table, const QString& field) {
    Dataset& d = Table(table);
    const std::int32_t idx = CurrentIdx(d, field);
    return idx < 0 ? QVariant() : QVariant(idx);
}

// The dive's site row is found by scanning, not locating, so the site table keeps the row it
// stands on. With no site shown, or none found, all four attributes come back null.
std::vector<std::pair<QString, QVariant>> TLookupValues::ShownSiteAttributes() {
    Dataset& sites = Data.tblSite;
    EnsureOpen(sites);
    const std::int32_t shown = CurrentIdx(Data.tblDive, QStringLiteral("SiteIdx"));
    const int idx = sites.field(QStringLiteral("Idx")).index();
    int row = -1;
    for (int r = 0; shown >= 0 && r < sites.recordCount() && row < 0; ++r)
        if (sites.valueAt(r, idx).toLongLong() == shown)
            row = r;
    std::vector<std::pair<QString, QVariant>> values;
    for (const char* attribute : {"LocationIdx", "PlatformIdx", "WaterIdx", "BottomIdx"}) {
        const QString field = QString::fromLatin1(attribute);
        values.emplace_back(field,
                            row < 0 ? QVariant() : sites.valueAt(row, sites.field(field).index()));
    }
    return values;
}

std::int32_t TLookupValues::AddLookupValue(Dataset& table, const QString& nameIn) {
    EnsureOpen(table);
    PostIfEditing(table);
    // An empty name becomes "--", which the dash loop below lengthens if that name is taken too.
    QString name = StoredName(nameIn).isEmpty() ? QStringLiteral("--") : StoredName(nameIn);
    if (IdxOfName(table, name) >= 0) {
        // The shortest run of dashes no row bears; each row can push it one longer at most.
        name = QStringLiteral("--");
        for (int n = 0; n <= table.recordCount() && IdxOfName(table, name) >= 0; ++n)
            name += QLatin1Char('-');
    }
    const QString t = table.tableName();
    // The key and every default are gathered before append, so they are read from the stored rows
    // rather than with the new row pending.
    const std::int32_t idx = Data.Tables.NextFreeIdx(t);
    QVariant siteIdx;
    if (t == QLatin1String("Wreck"))
        siteIdx = CurrentIdx(Data.tblDive, QStringLiteral("SiteIdx")) < 0
                      ? QVariant()
                      : QVariant(CurrentIdx(Data.tblDive, QStringLiteral("SiteIdx")));
    const QVariant tankType =
        t == QLatin1String("Tank") ? DefaultOf("TankType", "Idx") : QVariant();
    const std::vector<std::pair<QString, QVariant>> site =
        t == QLatin1String("Site") ? ShownSiteAttributes()
                                   : std::vector<std::pair<QString, QVariant>>{};

    table.append();
    SetNewKey(table, idx);
    table.field(QStringLiteral("Text")).setValue(name);
    for (const auto& [field, value] : site)
        table.field(field).setValue(value);
    // A new tank takes the type the TankType table stands on and the logbook's default tank
    // pressure.
    if (t == QLatin1String("Tank")) {
        table.field(QStringLiteral("TankTypeIdx")).setValue(tankType);
        table.field(QStringLiteral("NominalPressure"))
            .setValue(TLogbookTables::DefaultTankPressure());
    }
    // A new wreck belongs to the dive's site (null when there is none) and gets the no-date value
    // for both Built and Sank.
    if (t == QLatin1String("Wreck")) {
        table.field(QStringLiteral("SiteIdx")).setValue(siteIdx);
        table.field(QStringLiteral("Built")).setValue(kNoDate);
        table.field(QStringLiteral("Sank")).setValue(kNoDate);
    }
    // After the post the table is read again and put on the new row, which is how the table comes
    // to stand on it.
    const std::int32_t added = PostNewRow(table);
    Reopen(table, added);
    return added;
}

// Unlike AddLookupValue, this returns an existing name's row as is. A new row gets only its key,
// name and (for a tank) type, and the table is not read again.
std::int32_t TLookupValues::FindOrAddLookupValue(Dataset& table, const QString& typed) {
    const QString name = StoredName(typed);
    EnsureOpen(table);
    if (name.isEmpty())
        return CurrentIdx(table, QStringLiteral("Idx"));
    PostIfEditing(table);
    if (const std::int32_t found = IdxOfName(table, name); found >= 0)
        return found;
    const std::int32_t idx = Data.Tables.NextFreeIdx(table.tableName());
    const bool tank = table.tableName() == QLatin1String("Tank");
    const QVariant tankType = tank ? DefaultOf("TankType", "Idx") : QVariant();
    table.append();
    SetNewKey(table, idx);
    table.field(QStringLiteral("Text")).setValue(name);
    if (tank)
        table.field(QStringLiteral("TankTypeIdx")).setValue(tankType);
    return PostNewRow(table);
}

std::int32_t TLookupValues::AddTypedSite(const QString& typed) {
    const QString name = StoredName(typed);
    Dataset& site = Data.tblSite;
    EnsureOpen(site);
    PostIfEditing(site);
    if (const std::int32_t found = IdxOfName(site, name); found >= 0)
        return found;
    const std::int32_t idx = Data.Tables.NextFreeIdx(QStringLiteral("Site"));
    const std::vector<std::pair<QString, QVariant>> attributes = ShownSiteAttributes();
    site.append();
    SetNewKey(site, idx);
    site.field(QStringLiteral("Text")).setValue(name);
    for (const auto& [field, value] : attributes)
        site.field(field).setValue(value);
    return PostNewRow(site);
}

std::int32_t TLookupValues::RenameLookupValue(Dataset& table, Dataset& target, const QString& field,
                                              const QString& typed) {
    const QString name = StoredName(typed);
    // An empty name never renames. A placeholder is cancelled and removed, an existing value is
    // left untouched, and the record is not changed.
    if (name.isEmpty()) {
        if (NewLookupRow) {
            table.cancel();
            if (!table.isEmpty())
                table.remove();
            // The placeholder is gone: nothing that follows may take the current row for it.
            NewLookupRow = false;
        }
        return -1;
    }
    const std::int32_t old = CurrentIdx(table, QStringLiteral("Idx"));
    const std::int32_t found = IdxOfName(table, name);
    // A free name renames the current row. So does the row's own name when the row is not a
    // placeholder, which rewrites the text as StoredName gives it.
    if (found < 0 || (found == old && !NewLookupRow)) {
        if (!table.isEditing())
            table.edit();
        table.field(QStringLiteral("Text")).setValue(name);
        table.post();
    } else if (found != old && NewLookupRow) {
        table.cancel();
        if (table.locate(QStringLiteral("Idx"), old))
            table.remove();
        NewLookupRow = false;
    } else {
        table.cancel();
    }
    // The row is sought by name after reading again, so the Idx comes from whichever row bears the
    // name now, and is -1 if none does.
    Reopen(table, -1);
    const std::int32_t idx = IdxOfName(table, name);
    if (idx >= 0)
        table.locate(QStringLiteral("Idx"), idx);
    // The record is put into edit and its field set, but nothing here posts it.
    if (!target.isEditing())
        target.edit();
    target.field(field).setValue(idx < 0 ? QVariant() : QVariant(idx));
    RefreshDiveList();
    return idx;
}

// The value is deleted only when the record's own use is its only use and another row can replace
// it. The record is re-pointed and posted before the row goes, so it never points at a removed
// Idx.
QString TLookupValues::DeleteValue(int code) {
    const TLookupKind kind = LookupOfCode(code);
    Dataset& table = Table(kind.Table);
    Dataset& owner = OwnerRecord(kind.Owner);
    PostIfEditing(Data.tblDive);
    EnsureOpen(table);
    // The record whose value goes: the dive, its site, or the tank of the slot.
    if (kind.Owner == TLookupOwner::Site) {
        // The site table is read again and put on the dive's site; when the dive has none, or the
        // site is not found, nothing is deleted.
        RefreshLookupRow(owner);
        const std::int32_t site = CurrentIdx(Data.tblDive, QStringLiteral("SiteIdx"));
        if (site < 0 || !owner.locate(QStringLiteral("Idx"), site))
            return {};
    } else if (kind.Owner == TLookupOwner::Tank) {
        // The tank table is put on the slot's tank; if it does not end up there, nothing is
        // deleted.
        RefreshTankRow(TankFieldOfSlot(TankSlotOfCode(code)));
        if (CurrentIdx(owner, QStringLiteral("Idx")) !=
            CurrentIdx(Data.tblDive, TankFieldOfSlot(TankSlotOfCode(code))))
            return {};
    }
    const std::int32_t value = CurrentIdx(owner, kind.Field);
    // Nothing shown, nothing deleted: the record is never re-pointed to an arbitrary row.
    if (value < 0 || !HasIdx(table, value))
        return {};
    // Tank uses are counted by CountTankUse; every other value is counted by how many rows of the
    // owner table hold it in the field.
    const int uses =
        kind.Table == QLatin1String("Tank")
            ? Data.Tables.CountTankUse(value)
            : Data.Tables.CountFieldValue(OwnerTableName(kind.Owner), kind.Field, value);
    if (uses > 1)
        return RefusalInUse(kind.Owner, uses - 1);
    const std::int32_t replacement = FirstOtherIdx(table, value);
    // A replacement below 1, which includes -1 when no other row exists, refuses the delete.
    if (replacement < 1)
        return QStringLiteral("Can not delete the last value in the table.");

    owner.edit();
    owner.field(kind.Field).setValue(replacement);
    owner.post();
    // A site's wrecks and pictures are removed before the site row itself.
    if (kind.Table == QLatin1String("Site"))
        DeleteSiteDependants(value);
    // Only the value's own row: another row of the same name may be in use elsewhere.
    if (table.locate(QStringLiteral("Idx"), value))
        table.remove();
    Reopen(table, replacement);
    RefreshDiveList();
    return {};
}

// Wreck keys are collected first, and the select statement is closed by its scope before any
// delete runs.
void TLookupValues::DeleteSiteDependants(std::int32_t siteIdx) {
    std::vector<qint64> wrecks;
    {
        Statement st(Data.Connection, QStringLiteral("SELECT Idx FROM Wreck WHERE SiteIdx = :s"));
        st.bind(QStringLiteral(":s"), siteIdx);
        while (st.step())
            wrecks.push_back(st.integer(0));
    }
    for (qint64 wreck : wrecks) {
        Statement pictures(Data.Connection,
                           QStringLiteral("DELETE FROM WreckPictures WHERE WreckIdx = :w"));
        pictures.bind(QStringLiteral(":w"), wreck);
        pictures.execute();
        Statement row(Data.Connection, QStringLiteral("DELETE FROM Wreck WHERE Idx = :w"));
        row.bind(QStringLiteral(":w"), wreck);
        row.execute();
    }
    Statement pictures(Data.Connection,
                       QStringLiteral("DELETE FROM SitePictures WHERE SiteIdx = :s"));
    pictures.bind(QStringLiteral(":s"), siteIdx);
    pictures.execute();
    // Only datasets that are open are read again; closed ones stay closed.
    for (Dataset* d : {&Data.tblWreck, &Data.tblWreckPictures, &Data.tblSitePictures})
        if (d->isActive())
            Reopen(*d, -1);
}

void TLookupValues::RefreshDiveList() {
    m_session.RefreshDiveList();
}

void TLookupValues::RefreshLookupRow(Dataset& table) {
    // The pending edit is posted first, so the close inside Reopen does not meet an unposted row.
    PostIfEditing(table);
    Reopen(table, CurrentIdx(table, QStringLiteral("Idx")));
}

void TLookupValues::RefreshTankRow(const QString& tankField) {
    PostIfEditing(Data.tblTank);
    Reopen(Data.tblTank, CurrentIdx(Data.tblDive, tankField));
}
