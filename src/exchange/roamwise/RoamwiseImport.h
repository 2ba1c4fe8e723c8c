#pragma once
// Import of a Roamwise CE archive into the open logbook: the archive's lookup texts go into their
// lookup tables, its dives are grouped by dive computer, every dive of a supported family is
// rebuilt into the computer's raw record, and each group is handed to the store routine like a
// download, with one handheld record per dive carrying what the handheld added.
//
// The whole archive is read and checked before anything is written, and everything is written in
// one transaction: a damaged archive or a refused computer leaves the logbook as it was. An entry
// whose raw record cannot be rebuilt is left out, and the user is told how many were. Within a
// group the dives with a rebuilt record are handed over first (file order kept among them) so that
// the store pairs every record with its own entry.
//
// UI thread (the store and the prompts). Errors: ERoamwiseImport for the archive,
// platform::db::Error from the logbook.

#include "core/store/DCIdent.h"
#include "core/store/HandheldRecords.h"
#include "exchange/asd/AsdArchive.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class IReadProgress;
class TStoreServices;
struct TStoreOptions;

namespace platform::db {
class Catalogue;
class Connection;
} // namespace platform::db

namespace roamwise {

// Entries of a model whose raw record cannot be rebuilt, left out of the import.
struct TLeftOut {
    std::uint8_t ModelCode = 0;
    int Count = 0;
};

// One dive computer's share of an archive, as the store routine takes it.
struct TComputerGroup {
    TDCIdent Ident;
    std::uint32_t LastDateCounter = 0; // half-seconds since 2000 of the entry read last
    QByteArray Image;                  // length word, then the rebuilt records; or empty
    THandheldRecords Records;          // rebuilt dives first, then the others
};

// The groups of an archive's entries. An entry that claims a raw record of a model without a
// pre-dive block is in no group: it is counted by model in `leftOut`.
std::vector<TComputerGroup> GroupEntries(const std::vector<asd::TEntry>& entries,
                                         std::vector<TLeftOut>* leftOut = nullptr);

// Takes out the entries dated outside the years 1900 to 2099, which no handheld wrote, and
// names each: "entry <position in the archive> (dive computer <number>, counter <counter>,
// <date>)".
QStringList DropImpossibleDates(std::vector<asd::TEntry>& entries);

// Drops the control characters of every text of the archive (a remark keeps its line breaks and
// tabs) and cuts each text to the length of the logbook column it goes into (`catalogue`), naming
// each cut: "<field> of the entry of dive computer <number>, counter <counter>: cut to <n>
// characters", or "<list> list: '<text>' cut to <n> characters".
QStringList FitTexts(asd::TArchive& archive, const platform::db::Catalogue& catalogue);

// The store routine's record of one entry; `rebuilt` entries carry no header or profile.
TLogEntryCE HandheldRecord(const asd::TEntry& entry, bool rebuilt);

// Imports the archive `fileName`; returns the dives stored, -1 when the user refused a changed
// dive computer, 0 for a file that cannot be opened or holds no archive.
int ImportRoamwiseCE(platform::db::Connection& db, TStoreServices& services,
                     const TStoreOptions& options, const QString& fileName,
                     IReadProgress* progress = nullptr);

} // namespace roamwise
