/*
 * TLookupPanel edits the name of a lookup value that a dive, its site or one of its tanks points
 * to, and TTankSheet edits a tank row. Both work on the data module through TLookupValues. Each
 * must be opened first: Open records the code or slot, plus a snapshot of the tank row for the
 * sheet, which Ok and Cancel later use. A panel opened for a new row adds a placeholder row that
 * Ok renames and Cancel removes.
 */
#include "logbook/editor/LookupPanels.h"

#include "core/data/DataModul.h"
#include "platform/db/Dataset.h"

using platform::db::Dataset;

TLookupPanel::TLookupPanel(TLookupValues& values) : m_values(values) {}

// A lookup code names both the table of values and the owner record whose field points into that
// table.
Dataset& TLookupPanel::TableOf(int code) {
    return m_values.Table(LookupOfCode(code).Table);
}

Dataset& TLookupPanel::Record(int code) {
    return m_values.OwnerRecord(LookupOfCode(code).Owner);
}

// Moves the value table onto the row the owner's field points to. It returns false when that field
// is empty or no row bears it.
bool TLookupPanel::StandOnRecordValue(int code) {
    const TLookupKind kind = LookupOfCode(code);
    TDiveData& data = m_values.Data;
    if (kind.Owner == TLookupOwner::Site) {
        // A site or tank owner must first stand on the row the dive points to, or the record read
        // below would belong to some other site or tank.
        m_values.RefreshLookupRow(data.tblSite);
        const std::int32_t site = CurrentIdx(data.tblDive, QStringLiteral("SiteIdx"));
        if (site < 0 || !data.tblSite.locate(QStringLiteral("Idx"), site))
            return false;
    } else if (kind.Owner == TLookupOwner::Tank) {
        const QString field = TankFieldOfSlot(TankSlotOfCode(code));
        m_values.RefreshTankRow(field);
        const std::int32_t tank = CurrentIdx(data.tblDive, field);
        if (tank < 0 || CurrentIdx(data.tblTank, QStringLiteral("Idx")) != tank)
            return false;
    }
    Dataset& table = TableOf(code);
    if (!table.isActive())
        table.open();
    const std::int32_t value = CurrentIdx(Record(code), kind.Field);
    return value >= 0 && table.locate(QStringLiteral("Idx"), value);
}

std::optional<QString> TLookupPanel::Open(int code, bool newRow) {
    const TLookupKind kind = LookupOfCode(code);
    // Pending dive edits are posted first, so the Idx fields read below are the stored ones.
    if (m_values.Data.tblDive.isEditing())
        m_values.Data.tblDive.post();
    const bool onValue = StandOnRecordValue(code);
    // A new value needs the record it goes into; an edit needs the value.
    const bool recordMissing =
        kind.Owner != TLookupOwner::Dive && CurrentIdx(Record(code), QStringLiteral("Idx")) < 0;
    if ((!newRow && !onValue) || recordMissing)
        return std::nullopt;
    // Refused when the owner record is not the dive's own site or tank.
    if (kind.Owner == TLookupOwner::Site &&
        CurrentIdx(Record(code), QStringLiteral("Idx")) !=
            CurrentIdx(m_values.Data.tblDive, QStringLiteral("SiteIdx")))
        return std::nullopt;
    if (kind.Owner == TLookupOwner::Tank &&
        CurrentIdx(Record(code), QStringLiteral("Idx")) !=
            CurrentIdx(m_values.Data.tblDive, TankFieldOfSlot(TankSlotOfCode(code))))
        return std::nullopt;
    m_code = code;
    m_values.NewLookupRow = newRow;
    Dataset& table = TableOf(code);
    if (newRow) {
        const std::int32_t before = CurrentIdx(Record(code), kind.Field);
        // The new row starts as "--", and the owner's previous value is kept, by code, in the
        // matching Saved field.
        const std::int32_t added = m_values.AddLookupValue(table, QStringLiteral("--"));
        if (code == 4) {
            SavedSiteIdx = before;
            NewSiteIdx = added;
        } else if (code == 5 || code == 7) {
            (code == 5 ? SavedLocationIdx : SavedWaterIdx) = before;
            NewSiteAttributeIdx = added;
        } else if (code >= 9 && code <= 11) {
            SavedTankIdx = before;
        }
    }
    m_open = true;
    // An empty string for an empty table, otherwise the current row's Text; the nullopt returns
    // above mean the panel did not open.
    return table.isEmpty() ? QString() : table.value(QStringLiteral("Text")).toString();
}

// Uses the code of the last Open and returns what RenameLookupValue returns.
std::int32_t TLookupPanel::Ok(const QString& name) {
    m_open = false;
    const TLookupKind kind = LookupOfCode(m_code);
    Dataset& record = Record(m_code);
    return m_values.RenameLookupValue(TableOf(m_code), record, kind.Field, name);
}

void TLookupPanel::Cancel() {
    m_open = false;
    Dataset& table = TableOf(m_code);
    table.cancel();
    // A new row added by Open is removed; an existing row only loses its pending changes.
    if (m_values.NewLookupRow && !table.isEmpty())
        table.remove();
    m_values.NewLookupRow = false;
}

TTankSheet::TTankSheet(TLookupValues& values) : m_values(values) {}

// Needs the slot's dive field to point at a tank, and tblTank to stand on that tank.
bool TTankSheet::Open(int slot, bool wasNew, std::int32_t savedTankIdx) {
    TDiveData& data = m_values.Data;
    const QString field = TankFieldOfSlot(slot);
    m_values.RefreshTankRow(field);
    const std::int32_t tank = CurrentIdx(data.tblDive, field);
    // An empty slot has no tank to edit; the table would stand on some other tank.
    if (tank < 0 || CurrentIdx(data.tblTank, QStringLiteral("Idx")) != tank)
        return false;
    Dataset& t = data.tblTank;
    // A snapshot of the editable fields, which Cancel writes back when the tank was not new.
    m_volume = t.value(QStringLiteral("Volume"));
    m_nominalPressure = t.value(QStringLiteral("NominalPressure"));
    m_tankTypeIdx = t.value(QStringLiteral("TankTypeIdx"));
    m_gasType = t.value(QStringLiteral("GasType"));
    m_notes = t.value(QStringLiteral("Notes"));
    m_slot = slot;
    m_wasNew = wasNew;
    m_savedTankIdx = savedTankIdx;
    m_open = true;
    return true;
}

void TTankSheet::Ok() {
    m_open = false;
    Dataset& t = m_values.Data.tblTank;
    if (t.isEditing())
        t.post();
    m_values.RefreshDiveList();
}

void TTankSheet::Cancel() {
    m_open = false;
    TDiveData& data = m_values.Data;
    Dataset& t = data.tblTank;
    t.cancel();
    // A new tank is removed, and the dive's slot field goes back to the Idx it had before, or to
    // null when savedTankIdx is negative.
    if (m_wasNew) {
        if (!t.isEmpty())
            t.remove();
        Dataset& dive = data.tblDive;
        if (!dive.isEditing())
            dive.edit();
        dive.field(TankFieldOfSlot(m_slot))
            .setValue(m_savedTankIdx < 0 ? QVariant() : QVariant(m_savedTankIdx));
    } else {
        // The snapshot is written back and posted, so the row ends as it was when the sheet
        // opened, whatever was posted in between.
        t.edit();
        t.field(QStringLiteral("GasType")).setValue(m_gasType);
        t.field(QStringLiteral("Notes")).setValue(m_notes);
        t.field(QStringLiteral("NominalPressure")).setValue(m_nominalPressure);
        Dataset& types = data.tblTankType;
        if (!types.isActive())
            types.open();
        // The old tank type is restored only if a row with that Idx still exists in tblTankType; a
        // null snapshot is never restored.
        bool typeExists = false;
        const int idx = types.field(QStringLiteral("Idx")).index();
        for (int row = 0; row < types.recordCount() && !typeExists; ++row)
            typeExists = !m_tankTypeIdx.isNull() && types.valueAt(row, idx) == m_tankTypeIdx;
        if (typeExists)
            t.field(QStringLiteral("TankTypeIdx")).setValue(m_tankTypeIdx);
        t.field(QStringLiteral("Volume")).setValue(m_volume);
        t.post();
    }
    // Both Ok and Cancel refresh the dive list, so it shows the tank's final values.
    m_values.RefreshDiveList();
}
