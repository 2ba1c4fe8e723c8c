/*
 * Fixed statements on the Marker rows of one dive: lookups by the dive and the marker's Idx, and
 * edits and deletes addressed by rowid.
 */
#pragma once
// The fixed statements on the Marker table (the marks of a dive's profile).

#include "core/data/statements/StatementText.h"

namespace sql::markers {

// MAX gives NULL for a dive with no markers.
inline constexpr QLatin1String MaxIdxOfDive{
    R"(SELECT MAX("Idx") FROM "Marker" WHERE "DiveIdx" = :dive)"};
// Rowid with x position for each marker of the dive, in no set order.
inline constexpr QLatin1String OfDive{
    R"(SELECT rowid, "XPosition" FROM "Marker" WHERE "DiveIdx" = :dive)"};
inline constexpr QLatin1String SetText{R"(UPDATE "Marker" SET "Text" = :text WHERE rowid = :row)"};
// The caller chooses Idx, so the statement itself keeps Idx unique for nothing.
inline constexpr QLatin1String Add{
    R"(INSERT INTO "Marker" ("DiveIdx", "Idx", "Text", "XPosition", "YPosition", "XConnect", )"
    R"("YConnect") VALUES (:dive, :idx, :text, :x, :y, :xc, :yc))"};
// Markers come in Idx order, with all their position and connector columns.
inline constexpr QLatin1String RowsOfDive{
    R"(SELECT "Idx", "Text", "XPosition", "YPosition", "XConnect", "YConnect" FROM "Marker" )"
    R"(WHERE "DiveIdx" = :dive ORDER BY "Idx")"};
// Finds the rowid that SetText, Update and Delete need for a dive's marker Idx.
inline constexpr QLatin1String FindByIdx{
    R"(SELECT rowid FROM "Marker" WHERE "DiveIdx" = :dive AND "Idx" = :idx LIMIT 1)"};
inline constexpr QLatin1String Update{
    R"(UPDATE "Marker" SET "Text" = :text, "XPosition" = :x, "YPosition" = :y, )"
    R"("XConnect" = :xc, "YConnect" = :yc WHERE rowid = :row)"};
inline constexpr QLatin1String Delete{R"(DELETE FROM "Marker" WHERE rowid = :row)"};

// Pairs each constant with its name in the same order as it is declared.
inline TStatementList All() {
    return {
        {"MaxIdxOfDive", MaxIdxOfDive},
        {"OfDive", OfDive},
        {"SetText", SetText},
        {"Add", Add},
        {"RowsOfDive", RowsOfDive},
        {"FindByIdx", FindByIdx},
        {"Update", Update},
        {"Delete", Delete},
    };
}

} // namespace sql::markers
