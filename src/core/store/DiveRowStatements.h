#pragma once
// The statements that write a TDiveRow: its columns are known only when the row is built. The
// texts are returned without running them, so a test can prepare every column set. Values are
// bound to :p0, :p1, ... in the row's column order (TDiveRow::Values()).

#include "core/store/DiveRow.h"

#include <QString>

// Inserts a new Dives row with the row's columns.
QString InsertDiveSql(const TDiveRow& row);
// Writes the row's columns into the Dives row whose Idx is :idx.
QString WriteDiveColumnsSql(const TDiveRow& row);
