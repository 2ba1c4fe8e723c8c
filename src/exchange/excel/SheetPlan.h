#pragma once
// Where a dive's sheet goes among a workbook's sheets: sheets of dive numbers stay in descending
// order of dive number, every other sheet keeps its place. Works on the sheet names alone, so the
// new-workbook and the existing-workbook writers place sheets alike. Pure; any thread.

#include <QString>
#include <QStringList>
#include <cstdint>

struct TSheetPlan {
    bool Refill = false; // the workbook's only sheet bears the name: its cells are replaced
    int Removed = -1;    // index of the sheet of the same name (any case) that is deleted first
    int InsertAt = -1;   // index, after the deletion, that the new sheet takes
};

// fromFile: the workbook came from an existing file; a new workbook puts each sheet first.
TSheetPlan PlanDiveSheet(const QStringList& names, const QString& name, qint64 diveNumber,
                         bool fromFile);

// Applies a plan to the list of names.
void ApplySheetPlan(QStringList& names, const TSheetPlan& plan, const QString& name);
