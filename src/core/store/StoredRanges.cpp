/*
 * Checks each value of a Dives row against its column's range and removes or unsets the ones that
 * cannot be stored. It returns one readable text per refused value. UnstoredValuesText collects
 * these texts by dive into a single warning with a limited number of lines.
 */
#include "core/store/StoredRanges.h"

#include "core/units/ColumnRanges.h"

namespace {

QStringList LeaveOutUnstorableValues(TDiveRow& row, bool unset) {
    QStringList refused;
    // The loop walks a copy because it removes or resets entries of row as it goes.
    const QMap<QString, QVariant> values = row.Values();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const TColumnRange* range = ColumnRangeOf(QStringLiteral("Dives"), it.key());
        // Columns without a range and null values are never refused.
        if (!range || it.value().isNull())
            continue;
        bool number = false;
        const double value = it.value().toDouble(&number);
        // A value that does not convert to a number is refused as well as one outside the range.
        if (number && StorableValue(*range, value))
            continue;
        refused << OutsideRangeText(*range, RangeValueText(*range, value));
        if (unset)
            row.SetNone(it.key(), range->Unmeasured ? QVariant(*range->Unmeasured) : QVariant());
        else
            row.Remove(it.key());
    }
    return refused;
}

} // namespace

QStringList DropUnstorableValues(TDiveRow& row) {
    return LeaveOutUnstorableValues(row, false);
}

QStringList UnsetUnstorableValues(TDiveRow& row) {
    return LeaveOutUnstorableValues(row, true);
}

QString UnstoredValuesText(const QList<TUnstoredDive>& dives, int maxLines) {
    QStringList lines;
    lines << QStringLiteral("These values lie outside any sensible range and were not stored:");
    int shown = 0;
    for (const TUnstoredDive& d : dives) {
        // At most maxLines dives are listed; with maxLines 10 and 13 dives, the last 3 are only
        // counted in the closing line.
        if (shown == maxLines)
            break;
        lines << d.Dive + QStringLiteral(": ") + d.Values.join(QLatin1Char(' '));
        ++shown;
    }
    const qsizetype more = dives.size() - shown;
    if (more == 1)
        lines << QStringLiteral("1 more dive has such values.");
    else if (more > 1)
        lines << QStringLiteral("%1 more dives have such values.").arg(more);
    return lines.join(QLatin1Char('\n'));
}
