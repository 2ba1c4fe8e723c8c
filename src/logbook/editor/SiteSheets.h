#pragma once
// What the two detail sheets of a dive's site do, without the widgets. Site Edit edits the site
// row itself (coordinates, altitude, depth and its location, platform, water and bottom); Site
// Edit 2 the details of the site's location (country, province, depth) and water (its type).
// Each remembers the values when it opens; OK keeps what was changed, Cancel writes the
// remembered values back or, when the row was added just before the sheet opened, points the
// record back to its former row and deletes the added one, found by its key.
//
// An empty value stays empty: a coordinate, depth, water type or index that was NULL is written
// back as NULL, never as 0. Everything runs inside the editor's transaction. UI thread only;
// database errors throw platform::db::Error.

#include "logbook/editor/LookupValues.h"

#include <QVariant>
#include <array>
#include <cstdint>

class TSiteSheets {
public:
    explicit TSiteSheets(TLookupValues& values);

    // Site Edit, on the dive's site. `wasNew`: the site was added by the name panel just before
    // (`savedSiteIdx` the dive's site before, -1 for none, `newSiteIdx` the added one). False,
    // and nothing opens, when the dive has no site.
    bool OpenSiteEdit(bool wasNew, std::int32_t savedSiteIdx = -1, std::int32_t newSiteIdx = -1);
    bool SiteEditOpen() const { return m_siteOpen; }
    bool SiteWasNew() const { return m_siteWasNew; }
    void SiteEditOk();
    void SiteEditCancel();

    // Site Edit 2, on the location and water of the dive's site. `wasNew`: the location (lookup
    // code 5) or water (7) named by `code` was added by the name panel just before (`savedIdx`
    // the site's value before, -1 for none, `newIdx` the added row). Returns the water type item
    // to show (-1 none).
    int OpenSiteEdit2(bool wasNew, int code = 0, std::int32_t savedIdx = -1,
                      std::int32_t newIdx = -1);
    bool SiteEdit2Open() const { return m_attributesOpen; }
    // The user chose a water type item: stored (item + 1) and posted at once.
    void SetWaterType(int item);
    void SiteEdit2Ok();
    // Returns the water type item to show (-1 none).
    int SiteEdit2Cancel();

    // The remembered values of the rows the sheets edit, as written back.
    void RememberSiteValues();
    void RestoreSiteValues();
    void RememberSiteAttributeValues();
    void RestoreLocationValues();
    void RestoreWaterType();
    // The water type item of the water row the site points to (-1 none).
    int WaterTypeItem();
    // Stands the location and water tables on the rows the dive's site points to, whose details
    // the sheets show.
    void StandOnSiteAttributes();

private:
    // Stands the table on the row the site's `field` points to; false when there is none.
    bool StandOnSiteValue(platform::db::Dataset& table, const QString& field);
    // Points `record`'s `field` back to `savedIdx` (NULL for -1), posts, deletes the added row
    // of `table` when it is found by its key, and stands the table on the former row.
    void DropAddedRow(platform::db::Dataset& record, const QString& field,
                      platform::db::Dataset& table, std::int32_t savedIdx, std::int32_t newIdx);

    TLookupValues& m_values;

    bool m_siteOpen = false;
    bool m_siteWasNew = false;
    std::int32_t m_savedSiteIdx = -1, m_newSiteIdx = -1;
    std::int32_t m_siteIdx = -1;           // the site whose values are remembered
    std::array<QVariant, 4> m_coordinates; // Latitude, Longitude, Altitude, Depth
    std::array<QVariant, 4> m_attributes;  // LocationIdx, PlatformIdx, WaterIdx, BottomIdx

    bool m_attributesOpen = false;
    bool m_attributeWasNew = false;
    int m_attributeCode = 0;
    std::int32_t m_savedAttributeIdx = -1, m_newAttributeIdx = -1;
    std::int32_t m_locationIdx = -1, m_waterIdx = -1; // the rows whose values are remembered
    QVariant m_country, m_province, m_locationDepth, m_waterType;
};
