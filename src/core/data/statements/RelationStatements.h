#pragma once
// The fixed statements on the lookup tables that dives link to through a relation table
// (Buddy and BuddyRelation, ...): default items, an existing link, a new link.

#include "core/data/statements/StatementText.h"

#include <QString>

namespace sql::relations {

struct TRelationStatements {
    const char* Lookup;
    const char* Relation;
    QLatin1String DefaultItems; // keys of the rows every new dive links to
    QLatin1String Exists;       // :idx, :dive
    QLatin1String Add;          // :dive, :idx
};

inline constexpr TRelationStatements Tables[] = {
    {"Buddy", "BuddyRelation",
     QLatin1String{R"(SELECT "Idx" FROM "Buddy" WHERE "DefaultItem" ORDER BY "Idx")"},
     QLatin1String{
         R"(SELECT 1 FROM "BuddyRelation" WHERE "Idx" = :idx AND "DiveIdx" = :dive LIMIT 1)"},
     QLatin1String{R"(INSERT INTO "BuddyRelation" ("DiveIdx", "Idx") VALUES (:dive, :idx))"}},
    {"Gear", "GearRelation",
     QLatin1String{R"(SELECT "Idx" FROM "Gear" WHERE "DefaultItem" ORDER BY "Idx")"},
     QLatin1String{
         R"(SELECT 1 FROM "GearRelation" WHERE "Idx" = :idx AND "DiveIdx" = :dive LIMIT 1)"},
     QLatin1String{R"(INSERT INTO "GearRelation" ("DiveIdx", "Idx") VALUES (:dive, :idx))"}},
    {"Activity", "ActivityRelation",
     QLatin1String{R"(SELECT "Idx" FROM "Activity" WHERE "DefaultItem" ORDER BY "Idx")"},
     QLatin1String{
         R"(SELECT 1 FROM "ActivityRelation" WHERE "Idx" = :idx AND "DiveIdx" = :dive LIMIT 1)"},
     QLatin1String{R"(INSERT INTO "ActivityRelation" ("DiveIdx", "Idx") VALUES (:dive, :idx))"}},
    {"Type", "TypeRelation",
     QLatin1String{R"(SELECT "Idx" FROM "Type" WHERE "DefaultItem" ORDER BY "Idx")"},
     QLatin1String{
         R"(SELECT 1 FROM "TypeRelation" WHERE "Idx" = :idx AND "DiveIdx" = :dive LIMIT 1)"},
     QLatin1String{R"(INSERT INTO "TypeRelation" ("DiveIdx", "Idx") VALUES (:dive, :idx))"}},
    {"Fish", "FishRelation",
     QLatin1String{R"(SELECT "Idx" FROM "Fish" WHERE "DefaultItem" ORDER BY "Idx")"},
     QLatin1String{
         R"(SELECT 1 FROM "FishRelation" WHERE "Idx" = :idx AND "DiveIdx" = :dive LIMIT 1)"},
     QLatin1String{R"(INSERT INTO "FishRelation" ("DiveIdx", "Idx") VALUES (:dive, :idx))"}},
};

// The statements of a lookup table or of its relation table; null for any other table.
inline const TRelationStatements* Of(const QString& table) {
    for (const TRelationStatements& t : Tables)
        if (table == QLatin1String(t.Lookup) || table == QLatin1String(t.Relation))
            return &t;
    return nullptr;
}

inline TStatementList All() {
    TStatementList list;
    for (const TRelationStatements& t : Tables) {
        list.push_back({t.Lookup, t.DefaultItems});
        list.push_back({t.Relation, t.Exists});
        list.push_back({t.Relation, t.Add});
    }
    return list;
}

} // namespace sql::relations
