/*
 * Holds the fixed SQL texts the export reads with: one dive row with its lookup texts joined in,
 * one dive's date, a dive's buddies, gear and markers, and the full text of each of the five
 * lookup lists. Every statement that concerns one dive takes it as the :idx parameter; the lookup
 * list statements take none. All() gathers them under names for the statement list.
 */
#pragma once
// The fixed statements the Roamwise CE export reads a dive and its details with.

#include "core/data/statements/StatementText.h"

namespace sql::roamwise {

// One dive with the texts of its lookups; the columns in the order of TExportDive.
inline constexpr QLatin1String Dive{
    R"(SELECT d."Date", d."Immersion", d."Log", d."Profile", d."DiveComputerType", )"
    R"(d."DiveComputerNumber", d."DiveTimeCounter", d."MaxDepth", d."DiveTime", )"
    R"(d."MinWaterTemperature", d."O2Fraction", d."O2Fraction2", d."O2Fraction3", d."Intvl", )"
    R"(d."PStart", d."PEnd", d."PStart2", d."PEnd2", d."PStart3", d."PEnd3", d."AltitudeIdx", )"
    R"(d."PPO2Limit", d."PPO2Limit2", d."PPO2Limit3", d."DepthLimit", d."TankPressureLimit", )"
    R"(d."PReserveLimit", d."DesatBefore", d."NoFlyBefore", d."Mode", d."RepetitiveNo", )"
    R"(d."SecFact", d."Weight", d."Visibility", d."Remarks", l."Text", s."Text", s."Latitude", )"
    R"(s."Longitude", su."Text", we."Text", wa."Text", sf."Text", uw."Text", t1."Volume", )"
    R"(tt1."Text", t2."Volume", tt2."Text", t3."Volume", tt3."Text" )"
    R"(FROM "Dives" d LEFT JOIN "Site" s ON s."Idx" = d."SiteIdx" )"
    R"(LEFT JOIN "Location" l ON l."Idx" = s."LocationIdx" )"
    R"(LEFT JOIN "Water" wa ON wa."Idx" = s."WaterIdx" )"
    R"(LEFT JOIN "Suit" su ON su."Idx" = d."SuitIdx" )"
    R"(LEFT JOIN "Weather" we ON we."Idx" = d."WeatherIdx" )"
    R"(LEFT JOIN "Surface" sf ON sf."Idx" = d."SurfaceIdx" )"
    R"(LEFT JOIN "Underwater" uw ON uw."Idx" = d."UnderwaterIdx" )"
    R"(LEFT JOIN "Tank" t1 ON t1."Idx" = d."Tank1Idx" )"
    R"(LEFT JOIN "TankType" tt1 ON tt1."Idx" = t1."TankTypeIdx" )"
    R"(LEFT JOIN "Tank" t2 ON t2."Idx" = d."Tank2Idx" )"
    R"(LEFT JOIN "TankType" tt2 ON tt2."Idx" = t2."TankTypeIdx" )"
    R"(LEFT JOIN "Tank" t3 ON t3."Idx" = d."Tank3Idx" )"
    R"(LEFT JOIN "TankType" tt3 ON tt3."Idx" = t3."TankTypeIdx" )"
    R"(WHERE d."Idx" = :idx)"};
// The dives of a selection in export order.
inline constexpr QLatin1String DateOf{R"(SELECT "Date" FROM "Dives" WHERE "Idx" = :idx)"};
// A dive's buddies in the order their relation rows were inserted (rowid), each text taken from
// the buddy row with the relation's Idx.
inline constexpr QLatin1String Buddies{
    R"(SELECT b."Text" FROM "BuddyRelation" r JOIN "Buddy" b ON b."Idx" = r."Idx" )"
    R"(WHERE r."DiveIdx" = :idx ORDER BY r.rowid)"};
// A dive's gear, ordered and joined the same way as its buddies.
inline constexpr QLatin1String Gear{
    R"(SELECT g."Text" FROM "GearRelation" r JOIN "Gear" g ON g."Idx" = r."Idx" )"
    R"(WHERE r."DiveIdx" = :idx ORDER BY r.rowid)"};
// A dive's marker positions and texts in insertion order; the caller scales each position into a
// sample count.
inline constexpr QLatin1String Markers{
    R"(SELECT "XPosition", "Text" FROM "Marker" WHERE "DiveIdx" = :idx ORDER BY rowid)"};
// Every text of the archive's lookup lists, in the lists' order.
inline constexpr QLatin1String LookupTexts[] = {
    QLatin1String{R"(SELECT "Text" FROM "Suit" ORDER BY "Idx")"},
    QLatin1String{R"(SELECT "Text" FROM "Weather" ORDER BY "Idx")"},
    QLatin1String{R"(SELECT "Text" FROM "Water" ORDER BY "Idx")"},
    QLatin1String{R"(SELECT "Text" FROM "Surface" ORDER BY "Idx")"},
    QLatin1String{R"(SELECT "Text" FROM "Underwater" ORDER BY "Idx")"}};

// Lists ten statements: the five named ones, then one entry for each lookup list, all five of
// those under the same name.
inline TStatementList All() {
    TStatementList all = {{"roamwise::Dive", Dive},
                          {"roamwise::DateOf", DateOf},
                          {"roamwise::Buddies", Buddies},
                          {"roamwise::Gear", Gear},
                          {"roamwise::Markers", Markers}};
    for (const QLatin1String& t : LookupTexts)
        all.push_back({"roamwise::LookupTexts", t});
    return all;
}

} // namespace sql::roamwise
