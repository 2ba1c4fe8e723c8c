#pragma once
// Copying dives with everything they refer to from one logbook into another: lookup rows merged by
// name, dives already present recognised and skipped, relations, markers and pictures following
// their dives, and rows of older logbook versions given the links and defaults the current schema
// needs. Importing a logbook file, exporting dives into one and converting an older logbook use it.
//
// Every copy runs in one transaction on the destination: on any failure nothing of it stays.
// With SkipDamaged, a source page that cannot be read is not a failure: its table is then read
// row by row and the rows that cannot be read are left out, with the rows that depend on them.
// Keys read from the source are taken only when they are integers. UI thread only.
// CopyDives throws platform::db::Error (or what the progress sink throws); the file operations
// show their failure and return -1.

#include "platform/db/Connection.h"
#include "platform/progress/ReadProgressSink.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

struct TCopyOptions {
    // Idx values of the source dives to copy; none: every dive.
    std::optional<std::vector<std::int32_t>> Selection;
    // Fill an empty owner row of the destination from the source's.
    bool CopyOwner = false;
    // Conversion: every row of every table is copied, nothing is merged, the owner rows too.
    bool KeepAll = false;
    IReadProgress* Progress = nullptr; // not owned; may be null
    // A damaged page of the source leaves out the rows it holds instead of ending the copy.
    bool SkipDamaged = false;
};

// What a damaged source kept back: rows that could not be read, and damaged stretches of a table
// whose rows could not even be counted.
struct TUnreadRows {
    int Dives = 0;
    int Pictures = 0;
    int Others = 0;
    int Stretches = 0;
    bool any() const { return Dives + Pictures + Others + Stretches > 0; }
};

struct TCopyResult {
    int Added = 0;
    std::int32_t LastIdx = -1; // Idx of the last dive added in the destination
    TUnreadRows Unread;
    // Dives left out as already in the destination whose records differ there: "dive <number
    // in the source> (<date and time>)".
    QStringList Differing;
    // Dives added although the destination held one of the same time counter and computer
    // number: their depth or dive time was changed on one side. Named as Differing ones.
    QStringList AddedAlike;
};

TCopyResult CopyDives(platform::db::Connection& source, platform::db::Connection& destination,
                      const TCopyOptions& options);

// Copies every dive of the logbook file into the open logbook (the owner row when the open one
// has an empty one). Returns the number of dives added, or -1 after a failure was shown. What a
// damaged file kept back is told in one message, and so are the dives left out as known whose
// records differ.
int ImportLogbook(platform::db::Connection& destination, const QString& file,
                  std::int32_t* lastIdx = nullptr);

// The closing warning of an import or export that added dives as new although the logbook held
// one of the same time and dive computer with another depth or dive time; `place` says where they
// came from or went to (ImportPlace). Nothing for no dives.
void ShowDivesAddedAlike(const QStringList& dives, const QString& place);
// " of the file '<name>' for the open logbook".
QString ImportPlace(const QString& file);
// A dive as those warnings name it: "dive <number> (<date and time>)".
QString NamedDive(qint64 number, double dateTime);

// Copies the selected (or all) dives of the open logbook into the file, created from the template
// in programFolder when missing. 0 when the file is the open logbook; -1 after a failure was shown
// (a file created for the export is removed again).
int ExportDivesToLogbook(platform::db::Connection& source, const QString& file,
                         const std::optional<std::vector<std::int32_t>>& selection,
                         const QString& programFolder);

// Conversion of an older logbook: copies every row of `source` into `target` (a fresh copy of the
// template) and then keeps the source file as a backup next to it. Throws on failure; the
// caller discards the target then, and the source is untouched.
void ConvertLogbookInto(const QString& source, const QString& target);
// Copies the file to a backup name next to it ("<name>.bak", numbered when taken); returns it.
QString BackupLogbookFile(const QString& file);
