/*
 * Keeps the remember and restore cycle of the two site sheets over the data module's site,
 * location, water, platform and bottom datasets. Opening a sheet first posts any pending site
 * edit. It then records the current values of the rows it will show and raises its open flag. OK
 * posts and refreshes the dive list and lookup rows. Cancel either writes the remembered values
 * back or, for a row added just before, points the record back to its former row and removes the
 * added one by key. Most steps locate rows by their Idx field, so they move the tables' current
 * rows as a side effect.
 */
#include "logbook/editor/SiteSheets.h"

#include "core/data/DataModul.h"
#include "logbook/editor/EditorOptions.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"

using platform::db::Dataset;

namespace {

// Opens the dataset only when it is not already active, so every later read, locate or remove
// finds it open.
void EnsureOpen(Dataset& d) {
    if (!d.isActive())
        d.open();
}

// Turns the -1 "no row" convention into a NULL variant, so a missing index is stored as NULL and
// never as -1 or 0.
QVariant IdxOrNull(std::int32_t idx) {
    return idx < 0 ? QVariant() : QVariant(idx);
}

// Whether the table holds a row with this Idx; the table does not move.
bool HasRow(Dataset& table, const QVariant& idx) {
    // Reads by column index through valueAt over every row, so the current row is never moved; the
    // match is QVariant equality with the remembered Idx.
    const int column = table.field(QStringLiteral("Idx")).index();
    for (int row = 0; row < table.recordCount(); ++row)
        if (table.valueAt(row, column) == idx)
            return true;
    return false;
}

const QString kCoordinates[4] = {QStringLiteral("Latitude"), QStringLiteral("Longitude"),
                                 QStringLiteral("Altitude"), QStringLiteral("Depth")};
const QString kAttributes[4] = {QStringLiteral("LocationIdx"), QStringLiteral("PlatformIdx"),
                                QStringLiteral("WaterIdx"), QStringLiteral("BottomIdx")};

} // namespace

TSiteSheets::TSiteSheets(TLookupValues& values) : m_values(values) {}

// Posts a pending edit of the table before locating, so the edit is kept when the table moves;
// returns false when the site's field gives a negative index or no row has that Idx.
bool TSiteSheets::StandOnSiteValue(Dataset& table, const QString& field) {
    EnsureOpen(table);
    if (table.isEditing())
        table.post();
    const std::int32_t idx = CurrentIdx(m_values.Data.tblSite, field);
    return idx >= 0 && table.locate(QStringLiteral("Idx"), idx);
}

// The wasNew and index arguments are stored only after the dive's site is found, so a failed open
// leaves the previous sheet state untouched.
bool TSiteSheets::OpenSiteEdit(bool wasNew, std::int32_t savedSiteIdx, std::int32_t newSiteIdx) {
    TDiveData& data = m_values.Data;
    Dataset& site = data.tblSite;
    EnsureOpen(site);
    if (site.isEditing())
        site.post();
    // The table would stand on some other site.
    const std::int32_t diveSite = CurrentIdx(data.tblDive, QStringLiteral("SiteIdx"));
    if (diveSite < 0 || !site.locate(QStringLiteral("Idx"), diveSite))
        return false;
    m_siteWasNew = wasNew;
    m_savedSiteIdx = savedSiteIdx;
    m_newSiteIdx = newSiteIdx;
    m_siteOpen = true;
    // Runs after the locate, so the remembered values come from the dive's own site row.
    RememberSiteValues();
    return true;
}

void TSiteSheets::RememberSiteValues() {
    Dataset& site = m_values.Data.tblSite;
    // With no site row (-1), all eight remembered values become NULL, and RestoreSiteValues later
    // returns without writing.
    m_siteIdx = CurrentIdx(site, QStringLiteral("Idx"));
    for (size_t i = 0; i < 4; ++i) {
        m_coordinates[i] = m_siteIdx < 0 ? QVariant() : site.value(kCoordinates[i]);
        m_attributes[i] = m_siteIdx < 0 ? QVariant() : site.value(kAttributes[i]);
    }
}

void TSiteSheets::SiteEditOk() {
    // OK keeps whatever was typed: the pending site edit is posted and the dive list refreshed.
    m_siteOpen = false;
    Dataset& site = m_values.Data.tblSite;
    if (site.isEditing())
        site.post();
    m_values.RefreshDiveList();
}

void TSiteSheets::SiteEditCancel() {
    m_siteOpen = false;
    TDiveData& data = m_values.Data;
    // An existing site gets its remembered values back; a site added just before is removed
    // instead, and the dive's SiteIdx is set back to m_savedSiteIdx (NULL when it was -1).
    if (!m_siteWasNew) {
        RestoreSiteValues();
        return;
    }
    DropAddedRow(data.tblDive, QStringLiteral("SiteIdx"), data.tblSite, m_savedSiteIdx,
                 m_newSiteIdx);
    m_values.RefreshDiveList();
}

void TSiteSheets::RestoreSiteValues() {
    TDiveData& data = m_values.Data;
    Dataset& site = data.tblSite;
    // Drops any unposted edit first, then locates m_siteIdx again, because the table may have
    // moved since the values were remembered.
    site.cancel();
    if (m_siteIdx < 0 || !site.locate(QStringLiteral("Idx"), m_siteIdx))
        return;
    // These tables line up with kAttributes by position: index 0 checks LocationIdx against
    // tblLocation, index 2 checks WaterIdx against tblWater.
    Dataset* tables[4] = {&data.tblLocation, &data.tblPlatform, &data.tblWater, &data.tblBottom};
    site.edit();
    for (size_t i = 0; i < 4; ++i) {
        site.field(kCoordinates[i]).setValue(m_coordinates[i]);
        // An attribute whose row was deleted meanwhile keeps its present value.
        EnsureOpen(*tables[i]);
        if (m_attributes[i].isNull() || HasRow(*tables[i], m_attributes[i]))
            site.field(kAttributes[i]).setValue(m_attributes[i]);
    }
    // Posts once after all eight fields are set, then refreshes the dive list and the site's
    // lookup row.
    site.post();
    m_values.RefreshDiveList();
    m_values.RefreshLookupRow(site);
}

void TSiteSheets::DropAddedRow(Dataset& record, const QString& field, Dataset& table,
                               std::int32_t savedIdx, std::int32_t newIdx) {
    // The record is pointed back and posted before the added row is removed. Example: savedIdx -1,
    // newIdx 12: the field becomes NULL and is posted, row 12 is removed, and no locate follows.
    if (!record.isEditing())
        record.edit();
    record.field(field).setValue(IdxOrNull(savedIdx));
    record.post();
    EnsureOpen(table);
    table.cancel();
    // Only the added row goes: never the row the table happens to stand on.
    if (newIdx >= 0 && table.locate(QStringLiteral("Idx"), newIdx))
        table.remove();
    if (savedIdx >= 0)
        table.locate(QStringLiteral("Idx"), savedIdx);
}

// Unlike OpenSiteEdit, this always opens and returns a value: when the site points at no location
// or water row, the remembered index is -1 and the water item -1.
int TSiteSheets::OpenSiteEdit2(bool wasNew, int code, std::int32_t savedIdx, std::int32_t newIdx) {
    TDiveData& data = m_values.Data;
    Dataset& site = data.tblSite;
    EnsureOpen(site);
    if (site.isEditing())
        site.post();
    m_attributeWasNew = wasNew;
    m_attributeCode = code;
    m_savedAttributeIdx = savedIdx;
    m_newAttributeIdx = newIdx;
    m_attributesOpen = true;
    RememberSiteAttributeValues();
    return WaterTypeItem();
}

void TSiteSheets::RememberSiteAttributeValues() {
    TDiveData& data = m_values.Data;
    // Each StandOnSiteValue moves its own table; location and water are remembered independently,
    // so one may be found without the other.
    const bool location = StandOnSiteValue(data.tblLocation, QStringLiteral("LocationIdx"));
    m_locationIdx = location ? CurrentIdx(data.tblLocation, QStringLiteral("Idx")) : -1;
    m_country = location ? data.tblLocation.value(QStringLiteral("Country")) : QVariant();
    m_province = location ? data.tblLocation.value(QStringLiteral("Province")) : QVariant();
    m_locationDepth = location ? data.tblLocation.value(QStringLiteral("Depth")) : QVariant();
    const bool water = StandOnSiteValue(data.tblWater, QStringLiteral("WaterIdx"));
    m_waterIdx = water ? CurrentIdx(data.tblWater, QStringLiteral("Idx")) : -1;
    m_waterType = water ? data.tblWater.value(QStringLiteral("Type")) : QVariant();
}

int TSiteSheets::WaterTypeItem() {
    Dataset& water = m_values.Data.tblWater;
    // Returns -1 when the site has no water row; otherwise the stored Type is mapped to a list
    // item by OptionItemOfStored.
    if (!StandOnSiteValue(water, QStringLiteral("WaterIdx")))
        return -1;
    return OptionItemOfStored(TOptionList::WaterType, water.value(QStringLiteral("Type")));
}

void TSiteSheets::StandOnSiteAttributes() {
    TDiveData& data = m_values.Data;
    // Returns without moving either table when the site table is not open.
    if (!data.tblSite.isActive())
        return;
    StandOnSiteValue(data.tblLocation, QStringLiteral("LocationIdx"));
    StandOnSiteValue(data.tblWater, QStringLiteral("WaterIdx"));
}

void TSiteSheets::SetWaterType(int item) {
    Dataset& water = m_values.Data.tblWater;
    if (!StandOnSiteValue(water, QStringLiteral("WaterIdx")))
        return;
    // The new type is posted at once; Cancel can undo it only through RestoreWaterType with the
    // remembered value.
    water.edit();
    water.field(QStringLiteral("Type")).setValue(OptionStoredOfItem(TOptionList::WaterType, item));
    water.post();
}

void TSiteSheets::SiteEdit2Ok() {
    m_attributesOpen = false;
    TDiveData& data = m_values.Data;
    // Refreshes lookup rows only of datasets that are open.
    for (Dataset* d : {&data.tblLocation, &data.tblWater, &data.tblSite})
        if (d->isActive())
            m_values.RefreshLookupRow(*d);
    m_values.RefreshDiveList();
}

int TSiteSheets::SiteEdit2Cancel() {
    m_attributesOpen = false;
    TDiveData& data = m_values.Data;
    // Example: wasNew, code 7, savedIdx 3, newIdx 9: the site's WaterIdx becomes 3 and is posted,
    // water row 9 is removed, the water table stands on row 3, and the location values are
    // restored. For code 5 the roles swap; with any other code and wasNew set, neither restore
    // runs.
    if (!m_attributeWasNew) {
        RestoreLocationValues();
        RestoreWaterType();
    } else if (m_attributeCode == 5) {
        DropAddedRow(data.tblSite, QStringLiteral("LocationIdx"), data.tblLocation,
                     m_savedAttributeIdx, m_newAttributeIdx);
        RestoreWaterType();
    } else if (m_attributeCode == 7) {
        DropAddedRow(data.tblSite, QStringLiteral("WaterIdx"), data.tblWater, m_savedAttributeIdx,
                     m_newAttributeIdx);
        RestoreLocationValues();
    }
    return WaterTypeItem();
}

void TSiteSheets::RestoreLocationValues() {
    Dataset& location = m_values.Data.tblLocation;
    EnsureOpen(location);
    // Drops a pending location edit, then writes back only Country, Province and Depth, NULLs
    // included.
    location.cancel();
    if (m_locationIdx < 0 || !location.locate(QStringLiteral("Idx"), m_locationIdx))
        return;
    location.edit();
    location.field(QStringLiteral("Country")).setValue(m_country);
    location.field(QStringLiteral("Province")).setValue(m_province);
    location.field(QStringLiteral("Depth")).setValue(m_locationDepth);
    location.post();
}

void TSiteSheets::RestoreWaterType() {
    Dataset& water = m_values.Data.tblWater;
    EnsureOpen(water);
    // Drops a pending water edit before writing the remembered Type back; -1 or a vanished row
    // leaves the table as cancel left it.
    water.cancel();
    if (m_waterIdx < 0 || !water.locate(QStringLiteral("Idx"), m_waterIdx))
        return;
    water.edit();
    water.field(QStringLiteral("Type")).setValue(m_waterType);
    water.post();
}
