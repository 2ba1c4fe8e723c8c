#pragma once
// One dive of a Roamwise Palm logbook as the store routine takes it: the handheld record with the
// rows its references resolve to, and the dive computer's raw record when the dive carries one.
//
// A raw record must be exactly one well-formed dive record of the dive's model, so that the store
// routine pairs it with this dive's record. Throws EKelpmarkImport for a value that does not
// convert or lies outside its range, a second date or time, or raw data that is not one record;
// platform::db::Error from the logbook (the sea state's Surface row). UI thread.

#include "core/store/HandheldRecords.h"

#include <QByteArray>
#include <cstdint>

class TLogbookTables;

namespace palm {

class TXmlWalk;
struct TRelations;

struct TPalmDive {
    TLogEntryPalm Record;
    QByteArray Raw;               // the dive computer's record, or empty
    std::int64_t DiveNumber = -1; // the handheld's number of the dive, -1 when it has none
};

// Reads the current "dive" element; `position` (from 1) names a dive without an id.
TPalmDive ReadDive(TXmlWalk& walk, TLogbookTables& tables, const TRelations& relations,
                   std::size_t position);

} // namespace palm
