/*
 * Decides where a dive's sheet goes among a workbook's sheet names and applies that decision to
 * the list. PlanDiveSheet works out a deletion index and an insertion index, and ApplySheetPlan
 * removes before it inserts, matching how InsertAt was counted.
 */
#include "exchange/excel/SheetPlan.h"

#include "exchange/excel/ExcelSheet.h"

#include <limits>

TSheetPlan PlanDiveSheet(const QStringList& names, const QString& name, qint64 diveNumber,
                         bool fromFile) {
    TSheetPlan plan;
    // Sheet names are unique regardless of case, so the sheet that bears the name may differ in it.
    if (fromFile && names.size() == 1 && names.front().compare(name, Qt::CaseInsensitive) == 0) {
        plan.Refill = true;
        return plan;
    }
    // Only the first case-insensitive match is removed, and InsertAt is counted in the list
    // without it.
    plan.Removed = -1;
    for (int i = 0; i < names.size() && plan.Removed < 0; ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            plan.Removed = i;
    QStringList rest = names;
    if (plan.Removed >= 0)
        rest.removeAt(plan.Removed);
    plan.InsertAt = 0;
    if (!fromFile)
        return plan;
    for (int i = 0; i < rest.size(); ++i) {
        const qint64 n = SheetDiveNumber(rest[i]);
        if (n == kNotADiveSheet)
            continue;
        // The sheet lands after the last dive sheet numbered at least diveNumber. For example,
        // dive sheets numbered 12 and 9 at indexes 1 and 2 with diveNumber 10 give InsertAt 2;
        // with no dive sheets InsertAt stays 0.
        if (n < diveNumber) {
            plan.InsertAt = i;
            break;
        }
        plan.InsertAt = i + 1;
    }
    return plan;
}

void ApplySheetPlan(QStringList& names, const TSheetPlan& plan, const QString& name) {
    if (plan.Refill)
        return;
    if (plan.Removed >= 0)
        names.removeAt(plan.Removed);
    names.insert(plan.InsertAt, name);
}
