#pragma once
// What the editor's lookup edit panels and its tank edit sheet do, without the widgets: a panel
// opens on the value a record shows or on a placeholder row added for a new value, its OK renames
// or adopts, its Cancel drops the placeholder; the tank sheet edits the tank of one slot and its
// Cancel either drops a tank just added (the slot gets its former tank back) or puts the tank's
// values back. UI thread only; database errors throw platform::db::Error.

#include "logbook/editor/LookupValues.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

class TLookupPanel {
public:
    explicit TLookupPanel(TLookupValues& values);

    // Opens the panel of lookup `code` for a new value (a placeholder row is added) or for the
    // value the record shows. Returns the text the name edit starts with; nothing, and no panel,
    // when there is no value to edit or no record to write (a site attribute without a site, a
    // tank type without a tank).
    std::optional<QString> Open(int code, bool newRow);
    bool IsOpen() const { return m_open; }
    int Code() const { return m_code; }
    // Renames or adopts; returns the Idx the record now holds (-1 for an empty name).
    std::int32_t Ok(const QString& name);
    void Cancel();

    // Kept when a new site, location or water row is added, for the site sheets.
    std::int32_t SavedSiteIdx = -1, NewSiteIdx = -1;
    std::int32_t SavedLocationIdx = -1, SavedWaterIdx = -1, NewSiteAttributeIdx = -1;
    // Kept when a new tank row is added: the slot's tank before.
    std::int32_t SavedTankIdx = -1;

private:
    platform::db::Dataset& TableOf(int code);
    platform::db::Dataset& Record(int code);
    // Puts the record of `code` and the lookup table on the row the record shows; false when the
    // dive has no such record.
    bool StandOnRecordValue(int code);

    TLookupValues& m_values;
    bool m_open = false;
    int m_code = 0;
};

class TTankSheet {
public:
    explicit TTankSheet(TLookupValues& values);

    // Opens on the tank of `slot` (1..3), remembering its values; `wasNew`: the tank was added by
    // the tank panel just before. False, and nothing opens, when the slot has no tank.
    bool Open(int slot, bool wasNew, std::int32_t savedTankIdx = -1);
    bool IsOpen() const { return m_open; }
    int Slot() const { return m_slot; }
    bool TankWasNew() const { return m_wasNew; }
    void Ok();
    void Cancel();
    // The gas type remembered at opening (a combo item index).
    QVariant RememberedGasType() const { return m_gasType; }

private:
    TLookupValues& m_values;
    bool m_open = false;
    bool m_wasNew = false;
    int m_slot = 1;
    std::int32_t m_savedTankIdx = -1;
    QVariant m_volume, m_nominalPressure, m_tankTypeIdx, m_gasType, m_notes;
};
