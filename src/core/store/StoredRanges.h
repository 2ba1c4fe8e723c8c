#pragma once
// The values an import or a download brings that lie outside their columns' sensible ranges
// (core/units/ColumnRanges.h). Such a value is not stored, the rest of its dive is, and the user
// is told afterwards which values were left out. Pure functions; the texts read the unit
// settings (UI thread).

#include "core/store/DiveRow.h"

#include <QString>
#include <QStringList>

// Removes from `row` every value outside its Dives column's range and returns one text per value
// removed ("Max. Depth: 3.4e+38 is outside the range 0 m to 600 m.").
QStringList DropUnstorableValues(TDiveRow& row);
// As DropUnstorableValues, but each value left out becomes its column's mark of no value (the
// unmeasured value where the column has one, else NULL): a new dive's row would otherwise keep
// what the template or a zero put there.
QStringList UnsetUnstorableValues(TDiveRow& row);

// The warning after a store: one line per dive ("Dive 27: ..." with the texts of its values);
// at most `maxLines` lines, then how many more dives had such values.
struct TUnstoredDive {
    QString Dive; // as the user finds it ("Dive 27", "Dive of 12.05.2026 10:15")
    QStringList Values;
};
QString UnstoredValuesText(const QList<TUnstoredDive>& dives, int maxLines = 10);
