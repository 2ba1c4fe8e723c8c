#pragma once
// The single-valued lookups of the dive editor as operations on the data module's tables: adding
// a value with a unique name, finding or adding a typed name, renaming or adopting a value from an
// edit panel, and deleting a value after counting its uses, with the record re-pointed to another
// row. Everything runs inside the editor's transaction; nothing here touches a window.
//
// Names are compared by the one rule of LookupNames.h. UI thread only. Database errors throw
// platform::db::Error (a refused post of a lookup row has been reported by its table's handler).

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class TDiveData;
class TDiveEditSession;

namespace platform::db {
class Dataset;
}

// Which record a lookup's field lives in.
enum class TLookupOwner { Dive, Site, Tank };

// A lookup of the editor by its code: 0 weather, 1 surface, 2 underwater, 3 suit, 4 site,
// 5 location, 6 platform, 7 water, 8 bottom, 9..11 the tank of slot 1..3, 12..14 the tank type
// of the tank of slot 1..3. Codes outside 0..14 mean the weather.
struct TLookupKind {
    QString Table; // the lookup table
    TLookupOwner Owner;
    QString Field; // the owner's field that holds the value's Idx
};
TLookupKind LookupOfCode(int code);
inline constexpr int LookupCodeCount = 15;

// The tank slot (1..3) of a tank or tank type code; 1 for any other code.
int TankSlotOfCode(int code);
QString TankFieldOfSlot(int slot);

class TLookupValues {
public:
    TLookupValues(TDiveData& data, TDiveEditSession& session);

    platform::db::Dataset& Table(const QString& table);
    platform::db::Dataset& OwnerRecord(TLookupOwner owner);

    // Appends a row named `name`, or "--", "---" ... when the name is empty or taken, with the
    // table's defaults; the table stands on it. Returns its Idx.
    std::int32_t AddLookupValue(platform::db::Dataset& table, const QString& name);
    // The Idx of the row named `name`, added when missing; an empty name gives the current row's
    // Idx (-1 when there is none).
    std::int32_t FindOrAddLookupValue(platform::db::Dataset& table, const QString& name);
    // A name typed into the site combo: the site that bears it, else a new site with the
    // location, platform, water and bottom of the site shown. Returns its Idx.
    std::int32_t AddTypedSite(const QString& name);
    // The OK of an edit panel on the table's current row: a free name renames it, another row's
    // name makes the record adopt that row (a new row is then dropped). The record's `field` takes
    // the Idx of the row now named `name`, which is returned; -1 when the name is empty (a new row
    // is dropped, nothing else changes).
    std::int32_t RenameLookupValue(platform::db::Dataset& table, platform::db::Dataset& target,
                                   const QString& field, const QString& name);
    // Deletes the value the record of lookup `code` points to. Returns the refusal to show, empty
    // when the value was deleted or there was none to delete.
    QString DeleteValue(int code);

    // The list of dives read again at the edited dive, so its joined texts follow.
    void RefreshDiveList();
    // The table read again, standing on the row it stood on.
    void RefreshLookupRow(platform::db::Dataset& table);
    // The tank table read again, standing on the tank of the dive's `tankField`.
    void RefreshTankRow(const QString& tankField);

    // The open panel works on a row added for it.
    bool NewLookupRow = false;

    TDiveData& Data;

private:
    QVariant DefaultOf(const QString& table, const QString& field);
    // A new site's location, platform, water and bottom: those of the dive's site (the one its
    // combos show), not the rows their tables happen to stand on.
    std::vector<std::pair<QString, QVariant>> ShownSiteAttributes();
    void DeleteSiteDependants(std::int32_t siteIdx);

    TDiveEditSession& m_session;
};

// The refusal of a name for the lookup table's Text column, naming the lookup ("Suit: ..."); none
// when the name fits the column.
std::optional<QString> LookupNameRefusal(const platform::db::Dataset& table, const QString& name);

// A record's current value of a field as an Idx; -1 when the record has no row or the field is
// empty.
std::int32_t CurrentIdx(platform::db::Dataset& record, const QString& field);
