#pragma once
// The figures of the statistics window and report for the dives shown: per depth band (and over
// all of them) the dive count, total and average dive time and the sum of maximum depths; the
// number of dives per value of each lookup attribute; the number of nitrox dives. Plain tables:
// the window and the report read them and keep no query open.
//
// The dives are picked by their keys (Dives.Idx) through a key table of the connection, so dives
// without a number or sharing one are counted once each; every bound goes in as a bound value.
// Depth bands are half-open [lower, next lower), the top band closed at its upper bound.
// Owner: the caller; it borrows the connection. Thread: the connection's. Database errors throw
// platform::db::Error.

#include "core/data/statements/KeyTable.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace platform::db {
class Connection;
}

// One row of the depth table. A band without dives has count 0 and zero sums.
struct TDepthBandRow {
    QString DepthRange; // "All", "10 ... 20 m", ">120 m"
    qint64 DiveCount = 0;
    double DiveTime = 0; // days
    double Average = 0;  // days
    double MDepth = 0;   // metres
    bool operator==(const TDepthBandRow&) const = default;
};

struct TCountRow {
    QString Text;
    qint64 DiveCount = 0;
    bool operator==(const TCountRow&) const = default;
};

// The attributes counted, in the order the refresh runs them.
enum class TStatAttribute {
    Buddy,
    Activity,
    Type,
    Fish,
    Gear,
    Location,
    Site,
    Platform,
    Water,
    Bottom,
    Weather,
    Surface,
    Underwater,
    Suit
};
inline constexpr std::array<TStatAttribute, 14> AllStatAttributes = {
    TStatAttribute::Buddy,      TStatAttribute::Activity, TStatAttribute::Type,
    TStatAttribute::Fish,       TStatAttribute::Gear,     TStatAttribute::Location,
    TStatAttribute::Site,       TStatAttribute::Platform, TStatAttribute::Water,
    TStatAttribute::Bottom,     TStatAttribute::Weather,  TStatAttribute::Surface,
    TStatAttribute::Underwater, TStatAttribute::Suit};

// The lookup table's name, which is also the grid's label ("Buddy", "Site", ...).
QString StatAttributeName(TStatAttribute attribute);

// A depth band in the user's length unit; the top band is open above (no Upper).
struct TDepthBand {
    int Lower = 0;
    int Upper = 0;
    bool Top = false;
};
// The 13 bands for LengthUnit 0 (metres) or 1 (feet).
std::vector<TDepthBand> DepthBands(std::uint8_t lengthUnit);
// " m" or " ft" after the band's numbers: "0 ... 10 m", ">120 m".
QString DepthBandLabel(const TDepthBand& band, std::uint8_t lengthUnit);

class TDiveStatistics {
public:
    // `shownDives`: keys of Dives.Idx (Excluded with no keys: every dive).
    TDiveStatistics(platform::db::Connection& db, std::uint8_t lengthUnit,
                    TKeyCondition shownDives);

    // The "All" row and the 13 bands. Sort tag t: 0, -1 query order ("All" first); 1 "All" last;
    // t >= 2 ascending by column t - 1; t < -1 descending by column -t - 1 (columns: range, count,
    // time, average, depth sum).
    std::vector<TDepthBandRow> DepthTable(int sortTag = 0);
    // Dives per attribute value in use by a shown dive. Sort tag: 1 by text, -1 by text
    // descending, 2 most dives first then by text, -2 fewest first then by text, else by text.
    std::vector<TCountRow> CountTable(TStatAttribute attribute, int sortTag = 0);
    // Dives with any of their three oxygen fractions above 21 %, each counted once.
    qint64 NitroxDives();

private:
    QString shownCondition();

    platform::db::Connection& m_db;
    std::uint8_t m_lengthUnit;
    TKeyCondition m_shown;
    TKeyTable m_keys;
};

// A title click on column c (from 0): the ascending sort of that column, or its descending one
// when it was ascending already.
int NextSortTag(int tag, int column);

// Displayed texts: days as hours and minutes; a depth sum in the user's unit ("45.0 m",
// "148 ft"), with the locale's decimal separator.
QString StatTimeText(double days);
QString StatDepthText(double metres, std::uint8_t lengthUnit);
