#pragma once
// The Dives columns a handheld record fills by itself (its lookups, tanks and relations need the
// logbook and are written by the store), and the record those columns describe when read back.
// Pure functions; thread: any.

#include "core/store/DiveRow.h"
#include "core/store/HandheldRecords.h"

// A CE record's weight, visibility and remarks, and the tank pressures the dive computer's own
// values do not keep.
void WriteCEColumns(TDiveRow& row, const TLogEntryCE& record, bool firstTank, bool laterTanks);

// The CE record of a row's columns, in the handheld's scaling; texts and lists stay empty.
TLogEntryCE CERecordOf(const TDiveRow& row);

// A Palm record's own columns; a dive without a pre-dive block also takes its depth, times and
// water temperature from the record. With `keepLeftOut` (a dive already stored, or one with its
// computer's record) a value the file left out (NaN, no workload, no text) is not written, so the
// one the dive holds stays.
void WritePalmColumns(TDiveRow& row, const TLogEntryPalm& record, bool withoutLog,
                      bool keepLeftOut = false);

// A value of a Palm record into its column; one the file left out (NaN) becomes the column's mark
// of no value, or is not written with `keepLeftOut`.
void SetPalmColumn(TDiveRow& row, const TDivesColumn& column, double value,
                   bool keepLeftOut = false);

// The Palm record of a row's columns; a lookup the row does not name reads -1, a column holding its
// mark of no value reads as left out, one the row does not hold as 0.
TLogEntryPalm PalmRecordOf(const TDiveRow& row);
