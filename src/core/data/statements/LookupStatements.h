/*
 * Fixed statements on the tank, tank-type, wreck and site tables and on the one-row owner and
 * template tables, each kept as text with named parameters and listed by All under its name.
 */
#pragma once
// The fixed statements on the lookup tables with their own columns (tanks, tank types, wrecks)
// and on the logbook's one-row tables (owner, template dive).

#include "core/data/statements/StatementText.h"

namespace sql::lookups {

// LIMIT 1 returns a single text even if an Idx were repeated.
inline constexpr QLatin1String TankTypeText{
    R"(SELECT "Text" FROM "TankType" WHERE "Idx" = :i LIMIT 1)"};
inline constexpr QLatin1String TankTexts{R"(SELECT "Text" FROM "Tank")"};
// Tanks are sorted by Text, with rowid keeping equal texts in insertion order.
inline constexpr QLatin1String TanksByText{
    R"(SELECT "Idx", "TankTypeIdx", "Volume", "NominalPressure" FROM "Tank" )"
    R"(ORDER BY "Text", rowid)"};
// The caller supplies the new key :i, and every new tank starts with GasType 0.
inline constexpr QLatin1String AddTank{
    R"(INSERT INTO "Tank" ("Idx", "Text", "TankTypeIdx", "Volume", "NominalPressure", "GasType") )"
    R"(VALUES (:i, :t, :y, :v, :p, 0))"};
// Makes tank :i a named tank: it sets its nominal pressure and sets Volume and GasType to 0.
inline constexpr QLatin1String MakeNamedTank{
    R"(UPDATE "Tank" SET "NominalPressure" = :p, "Volume" = 0.0, "GasType" = 0 )"
    R"(WHERE "Idx" = :i)"};

// When VoskIDs repeat, the wreck with the lowest rowid is returned.
inline constexpr QLatin1String WreckByVoskId{
    R"(SELECT "Idx" FROM "Wreck" WHERE "VoskID" = :v ORDER BY rowid LIMIT 1)"};
// Renames wreck :i and moves it to site :s in one update.
inline constexpr QLatin1String MoveWreck{
    R"(UPDATE "Wreck" SET "Text" = :t, "SiteIdx" = :s WHERE "Idx" = :i)"};
// The first wreck by rowid at site :s with exactly the text :t.
inline constexpr QLatin1String WreckBySiteAndText{
    R"(SELECT "Idx" FROM "Wreck" WHERE "SiteIdx" = :s AND "Text" = :t ORDER BY rowid LIMIT 1)"};
inline constexpr QLatin1String SetWreckVoskId{
    R"(UPDATE "Wreck" SET "VoskID" = :v WHERE "Idx" = :i)"};
inline constexpr QLatin1String AddWreck{
    R"(INSERT INTO "Wreck" ("Idx", "Text", "SiteIdx", "VoskID") VALUES (:i, :t, :s, :v))"};

// Latitude and longitude are set by separate statements, each taking its value as :v for site
// :idx.
inline constexpr QLatin1String SetSiteLatitude{
    R"(UPDATE "Site" SET "Latitude" = :v WHERE "Idx" = :idx)"};
inline constexpr QLatin1String SetSiteLongitude{
    R"(UPDATE "Site" SET "Longitude" = :v WHERE "Idx" = :idx)"};

// The owner's name is taken from the first row by rowid.
inline constexpr QLatin1String OwnerName{R"(SELECT "Text" FROM "UserName" ORDER BY rowid LIMIT 1)"};
// There is no WHERE, so every row of Fathomlog gets the template key :t.
inline constexpr QLatin1String SetTemplateDive{R"(UPDATE "Fathomlog" SET "Template" = :t)"};

// Pairs each constant with its name in the same order as it is declared.
inline TStatementList All() {
    return {
        {"TankTypeText", TankTypeText},
        {"TankTexts", TankTexts},
        {"TanksByText", TanksByText},
        {"AddTank", AddTank},
        {"MakeNamedTank", MakeNamedTank},
        {"WreckByVoskId", WreckByVoskId},
        {"MoveWreck", MoveWreck},
        {"WreckBySiteAndText", WreckBySiteAndText},
        {"SetWreckVoskId", SetWreckVoskId},
        {"AddWreck", AddWreck},
        {"SetSiteLatitude", SetSiteLatitude},
        {"SetSiteLongitude", SetSiteLongitude},
        {"OwnerName", OwnerName},
        {"SetTemplateDive", SetTemplateDive},
    };
}

} // namespace sql::lookups
