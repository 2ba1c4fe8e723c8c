/*
 * Converts between handheld records and the Dives columns of a TDiveRow, in both directions. The
 * CE pair divides the record's fixed-point integers into column values (thousandths, tenths,
 * 128ths) and rounds them back on reading. The Palm pair writes floating values and turns NaN into
 * the column's unmeasured value from ColumnRangeOf, or NULL, then reads that mark back as
 * kPalmAbsentDays. Lookups below 0 are not written and read back as -1.
 */
#include "core/store/HandheldColumns.h"

#include "core/units/ColumnRanges.h"

#include <cmath>

namespace {

// A handheld's fixed-point value back from its column.
template <typename T> T Scaled(const TDiveRow& row, const TDivesColumn& column, double scale) {
    // Rounds to the nearest integer, so a visibility column of 12.3 read with scale 10 gives 123
    // even when the double holds slightly less.
    return T(std::llround(row.Num(column) * scale));
}

std::int32_t IdxOr(const TDiveRow& row, const TDivesColumn& column) {
    // A lookup the row lacks reads -1, the same value the writers treat as no lookup.
    return row.Has(column) ? std::int32_t(row.Int(column)) : -1;
}

// A Palm value, or its column's mark of no value when the file left it out.
void SetPalm(TDiveRow& row, const TDivesColumn& column, double value, bool keepLeftOut) {
    // NaN marks a value the file left out. Anything else, 0 included, is written.
    if (!std::isnan(value)) {
        row.Set(column, value);
        return;
    }
    // With keepLeftOut the column is not touched, so the value the row or the stored dive already
    // has stays.
    if (keepLeftOut)
        return;
    const TColumnRange* range = ColumnRangeOf(QStringLiteral("Dives"), column.name());
    // A column whose range names an Unmeasured value gets that value; any other column gets NULL.
    row.SetNone(column.name(),
                range && range->Unmeasured ? QVariant(*range->Unmeasured) : QVariant());
}

// A Palm value back from its column: absent when the column holds its mark of no value.
double PalmOf(const TDiveRow& row, const TDivesColumn& column) {
    // A column the row does not hold reads 0, not left out.
    if (!row.Has(column))
        return 0;
    const QVariant v = row.Get(column);
    const TColumnRange* range = ColumnRangeOf(QStringLiteral("Dives"), column.name());
    // Both NULL and the column's exact unmeasured value read as left out.
    if (v.isNull() || (range && range->Unmeasured && v.toDouble() == *range->Unmeasured))
        return kPalmAbsentDays;
    return v.toDouble();
}

} // namespace

void SetPalmColumn(TDiveRow& row, const TDivesColumn& column, double value, bool keepLeftOut) {
    SetPalm(row, column, value, keepLeftOut);
}

void WriteCEColumns(TDiveRow& row, const TLogEntryCE& r, bool firstTank, bool laterTanks) {
    // Weight is stored in thousandths and visibility in tenths, so a record weight of 7500 is
    // written as 7.5.
    row.Set(dives::Weight, r.Weight / 1000.0);
    row.Set(dives::Visibility, r.Visibility / 10.0);
    row.Set(dives::Remarks, r.Remarks);
    // Pressures are in 128ths, so a PStart of 25600 becomes 200.
    if (firstTank) {
        row.Set(dives::PStart, r.PStart / 128.0);
        row.Set(dives::PEnd, r.PEnd / 128.0);
    }
    // Tanks 2 and 3 are written together, only under laterTanks.
    if (laterTanks) {
        row.Set(dives::PStart2, r.PStart2 / 128.0);
        row.Set(dives::PEnd2, r.PEnd2 / 128.0);
        row.Set(dives::PStart3, r.PStart3 / 128.0);
        row.Set(dives::PEnd3, r.PEnd3 / 128.0);
    }
}

TLogEntryCE CERecordOf(const TDiveRow& row) {
    TLogEntryCE r;
    r.Weight = Scaled<std::uint32_t>(row, dives::Weight, 1000);
    r.Visibility = Scaled<std::uint16_t>(row, dives::Visibility, 10);
    r.Remarks = row.Get(dives::Remarks).toString();
    r.PStart = Scaled<std::uint16_t>(row, dives::PStart, 128);
    r.PEnd = Scaled<std::uint16_t>(row, dives::PEnd, 128);
    r.PStart2 = Scaled<std::uint16_t>(row, dives::PStart2, 128);
    r.PEnd2 = Scaled<std::uint16_t>(row, dives::PEnd2, 128);
    r.PStart3 = Scaled<std::uint16_t>(row, dives::PStart3, 128);
    r.PEnd3 = Scaled<std::uint16_t>(row, dives::PEnd3, 128);
    return r;
}

void WritePalmColumns(TDiveRow& row, const TLogEntryPalm& r, bool withoutLog, bool keepLeftOut) {
    const auto set = [&](const TDivesColumn& column, double value) {
        SetPalm(row, column, value, keepLeftOut);
    };
    // A negative lookup in the record leaves whatever the row already holds for that column.
    if (r.SiteIdx >= 0)
        row.Set(dives::SiteIdx, r.SiteIdx);
    if (r.SuitIdx >= 0)
        row.Set(dives::SuitIdx, r.SuitIdx);
    if (r.Dress >= 0)
        row.Set(dives::Dress, r.Dress);
    set(dives::Weight, r.Weight);
    set(dives::AirTemperature, r.AirTemperature);
    if (r.SurfaceIdx >= 0)
        row.Set(dives::SurfaceIdx, r.SurfaceIdx);
    set(dives::Current, r.Current);
    set(dives::Visibility, r.Visibility);
    // Without keepLeftOut, a zero workload and empty texts are written too, replacing what the
    // dive held.
    if (!keepLeftOut || r.Workload != 0)
        row.Set(dives::Workload, r.Workload);
    if (!keepLeftOut || !r.Remarks.isEmpty())
        row.Set(dives::Remarks, r.Remarks);
    // Only the first 20 characters of the VoskID are written.
    if (!keepLeftOut || !r.VoskID.isEmpty())
        row.Set(dives::VoskID, r.VoskID.left(20));
    // The record's single water temperature fills both the minimum and the maximum column.
    if (withoutLog) {
        set(dives::MaxDepth, r.MaxDepth);
        set(dives::DiveTime, r.DiveTime);
        set(dives::Intvl, r.Interval);
        set(dives::MinWaterTemperature, r.WaterTemperature);
        set(dives::MaxWaterTemperature, r.WaterTemperature);
    }
}

TLogEntryPalm PalmRecordOf(const TDiveRow& row) {
    TLogEntryPalm r;
    r.SiteIdx = IdxOr(row, dives::SiteIdx);
    r.SuitIdx = IdxOr(row, dives::SuitIdx);
    r.Dress = IdxOr(row, dives::Dress);
    r.SurfaceIdx = IdxOr(row, dives::SurfaceIdx);
    r.Weight = float(PalmOf(row, dives::Weight));
    r.AirTemperature = float(PalmOf(row, dives::AirTemperature));
    r.Current = float(PalmOf(row, dives::Current));
    r.Visibility = float(PalmOf(row, dives::Visibility));
    // Reads 0 when the row lacks the column, since an absent value converts to 0.
    r.Workload = std::int32_t(row.Int(dives::Workload));
    r.Remarks = row.Get(dives::Remarks).toString();
    r.VoskID = row.Get(dives::VoskID).toString();
    r.MaxDepth = float(PalmOf(row, dives::MaxDepth));
    r.DiveTime = PalmOf(row, dives::DiveTime);
    r.Interval = PalmOf(row, dives::Intvl);
    // Read from the minimum column only; the maximum column is not read back.
    r.WaterTemperature = float(PalmOf(row, dives::MinWaterTemperature));
    return r;
}
