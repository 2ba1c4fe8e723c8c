#pragma once
// The fixed statements on the Dives table and the rows that hang off a dive.

#include "core/data/statements/StatementText.h"

namespace sql::dives {

// --- numbering and the dive list
inline constexpr QLatin1String MaxDiveNumber{R"(SELECT MAX("DiveNumber") FROM "Dives")"};
inline constexpr QLatin1String FirstDiveNumber{
    R"(SELECT "DiveNumber" FROM "Dives" ORDER BY "DiveNumber", "Idx" LIMIT 1)"};
inline constexpr QLatin1String ByDateAndTime{
    R"(SELECT "Idx", "DiveNumber", "Date" IS NULL FROM "Dives" ORDER BY "Date", "Immersion", "Idx")"};
inline constexpr QLatin1String SetDiveNumber{
    R"(UPDATE "Dives" SET "DiveNumber" = :n WHERE "Idx" = :idx)"};
inline constexpr QLatin1String AllDiveNumbers{R"(SELECT "DiveNumber" FROM "Dives" ORDER BY rowid)"};
inline constexpr QLatin1String Count{R"(SELECT COUNT(*) FROM "Dives")"};
inline constexpr QLatin1String IdxOfNumber{
    R"(SELECT "Idx" FROM "Dives" WHERE "DiveNumber" = :n ORDER BY "Idx" LIMIT 1)"};
inline constexpr QLatin1String NumberOfIdx{R"(SELECT "DiveNumber" FROM "Dives" WHERE "Idx" = :i)"};
inline constexpr QLatin1String LastIdx{
    R"(SELECT "Idx" FROM "Dives" ORDER BY "DiveNumber" DESC, "Idx" DESC LIMIT 1)"};
inline constexpr QLatin1String IdxExists{R"(SELECT "Idx" FROM "Dives" WHERE "Idx" = :i)"};
inline constexpr QLatin1String WholeRow{R"(SELECT * FROM "Dives" WHERE "Idx" = :i)"};
inline constexpr QLatin1String TankKeys{
    R"(SELECT "Tank1Idx", "Tank2Idx", "Tank3Idx" FROM "Dives")"};

// --- dive computers
// The dives of the computer with serial :n and type :t (variant x 4096 included). A model 17 stored
// as type 17 alone (its software read no variant) is the same computer under every variant. A dive
// stored without number or type (a handheld's import) is computer 0 of type 0, as an export or a
// copy writes it.
#define FL_SAME_COMPUTER                                                                           \
    R"(IFNULL("DiveComputerNumber", 0) = :n AND (IFNULL("DiveComputerType", 0) = :t OR )"          \
    R"((:t % 4096 = 17 AND "DiveComputerType" % 4096 = 17 AND )"                                   \
    R"((:t = 17 OR "DiveComputerType" = 17))))"
inline constexpr QLatin1String ComputerKnown{R"(SELECT 1 FROM "Dives" WHERE )" FL_SAME_COMPUTER
                                             R"( LIMIT 1)"};
inline constexpr QLatin1String ComputerCountersNewestFirst{
    R"(SELECT "DiveTimeCounter" FROM "Dives" WHERE )" FL_SAME_COMPUTER
    R"( ORDER BY "DiveNumber" DESC, "Idx" DESC)"};
// The computer's dives with their pre-dive block up to counter :c: how many, and their samples'
// bytes.
inline constexpr QLatin1String ComputerRecordsUpTo{
    R"(SELECT COUNT(*), IFNULL(SUM(length("Profile")), 0) FROM "Dives" WHERE )" FL_SAME_COMPUTER
    R"( AND length("Log") > 0 AND "DiveTimeCounter" <= :c)"};
// The dive of the computer with counter :c; a dive without counter (0 or none) is the one of
// that computer immersed at the half second :h since 30 December 1899.
inline constexpr QLatin1String ComputerDiveByCounter{
    R"(SELECT "Idx" FROM "Dives" WHERE "DiveTimeCounter" = :c AND )" FL_SAME_COMPUTER
    R"( ORDER BY "Idx" LIMIT 1)"};
inline constexpr QLatin1String ComputerDiveByTime{
    R"(SELECT "Idx" FROM "Dives" WHERE IFNULL("DiveTimeCounter", 0) = 0 AND )" FL_SAME_COMPUTER
    R"( AND round(("Date" + IFNULL("Immersion", 0)) * 172800) = :h ORDER BY "Idx" LIMIT 1)"};
#undef FL_SAME_COMPUTER
inline constexpr QLatin1String KnownDives{
    R"(SELECT "DiveTimeCounter", "DiveComputerNumber", "DiveComputerType", )"
    R"(round(("Date" + IFNULL("Immersion", 0)) * 172800) FROM "Dives")"};

// --- storing dives
// What a handheld record's update reads of a stored dive, by key or by counter and computer.
#define FL_STORED_DIVE_COLUMNS                                                                     \
    R"(SELECT "Idx", "Log", "Profile", "DiveComputerType", "O2Fraction2", "O2Fraction3", )"        \
    R"("PStart", "PEnd", "PStart2", "PEnd2", "PStart3", "PEnd3", "AltitudeIdx", "MaxDepth" )"      \
    R"(FROM "Dives" )"
inline constexpr QLatin1String StoredDiveByIdx{FL_STORED_DIVE_COLUMNS R"(WHERE "Idx" = :idx)"};
inline constexpr QLatin1String StoredDiveByCounter{
    FL_STORED_DIVE_COLUMNS
    R"(WHERE "DiveTimeCounter" = :c AND IFNULL("DiveComputerNumber", 0) = :n )"
    R"(LIMIT 1)"};
#undef FL_STORED_DIVE_COLUMNS
inline constexpr QLatin1String DiveTypeFacts{
    R"(SELECT "O2Fraction", "NostopDeco", "Alarms" FROM "Dives" WHERE "Idx" = :idx)"};
// A written row surfaces at Immersion + DiveTime, as a posted one does (empty reads as 0).
inline constexpr QLatin1String SetOutTime{
    R"(UPDATE "Dives" SET "OutTime" = coalesce("Immersion", 0) + coalesce("DiveTime", 0) )"
    R"(WHERE "Idx" = :idx)"};

// --- deleting dives with their dependent rows (":keys" is the list of dive keys)
inline constexpr QLatin1String DeleteDives{R"(DELETE FROM "Dives" WHERE "Idx" IN (:keys))"};
inline constexpr TStatementText DeleteDependents[] = {
    {"DeleteBuddyRelations",
     QLatin1String{R"(DELETE FROM "BuddyRelation" WHERE "DiveIdx" IN (:keys))"}},
    {"DeleteTypeRelations",
     QLatin1String{R"(DELETE FROM "TypeRelation" WHERE "DiveIdx" IN (:keys))"}},
    {"DeleteFishRelations",
     QLatin1String{R"(DELETE FROM "FishRelation" WHERE "DiveIdx" IN (:keys))"}},
    {"DeleteActivityRelations",
     QLatin1String{R"(DELETE FROM "ActivityRelation" WHERE "DiveIdx" IN (:keys))"}},
    {"DeleteGearRelations",
     QLatin1String{R"(DELETE FROM "GearRelation" WHERE "DiveIdx" IN (:keys))"}},
    {"DeleteDivePictures",
     QLatin1String{R"(DELETE FROM "DivePictures" WHERE "DiveIdx" IN (:keys))"}},
    {"DeleteMarkers", QLatin1String{R"(DELETE FROM "Marker" WHERE "DiveIdx" IN (:keys))"}},
};

inline TStatementList All() {
    TStatementList list = {
        {"MaxDiveNumber", MaxDiveNumber},
        {"FirstDiveNumber", FirstDiveNumber},
        {"ByDateAndTime", ByDateAndTime},
        {"SetDiveNumber", SetDiveNumber},
        {"AllDiveNumbers", AllDiveNumbers},
        {"Count", Count},
        {"IdxOfNumber", IdxOfNumber},
        {"NumberOfIdx", NumberOfIdx},
        {"LastIdx", LastIdx},
        {"IdxExists", IdxExists},
        {"WholeRow", WholeRow},
        {"TankKeys", TankKeys},
        {"ComputerKnown", ComputerKnown},
        {"ComputerCountersNewestFirst", ComputerCountersNewestFirst},
        {"ComputerRecordsUpTo", ComputerRecordsUpTo},
        {"ComputerDiveByCounter", ComputerDiveByCounter},
        {"ComputerDiveByTime", ComputerDiveByTime},
        {"KnownDives", KnownDives},
        {"StoredDiveByIdx", StoredDiveByIdx},
        {"StoredDiveByCounter", StoredDiveByCounter},
        {"DiveTypeFacts", DiveTypeFacts},
        {"SetOutTime", SetOutTime},
        {"DeleteDives", DeleteDives},
    };
    list.insert(list.end(), std::begin(DeleteDependents), std::end(DeleteDependents));
    return list;
}

} // namespace sql::dives
