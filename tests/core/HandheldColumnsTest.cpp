/*
 * Tests that the handheld column writers and readers round trip. A CE record and a Palm record are
 * written into a fresh TDiveRow by WriteCEColumns or WritePalmColumns and read back through
 * CERecordOf or PalmRecordOf. The writers' flags decide which pressures or log values the row
 * takes, and each test runs every combination of its flags.
 */
#include "core/store/HandheldColumns.h"

#include <gtest/gtest.h>

namespace {

TLogEntryCE ceRecord() {
    TLogEntryCE r;
    r.Weight = 7250;
    r.Visibility = 155;
    r.Remarks = QStringLiteral("Strömung");
    r.PStart = 25600;
    r.PEnd = 6464;
    r.PStart2 = 19200;
    r.PEnd2 = 12865;
    // PStart3 and PEnd3 take 1 and 65535, the ends of the 16-bit range the test compares against,
    // so both extremes pass through the row's scaling.
    r.PStart3 = 1;
    r.PEnd3 = 65535;
    return r;
}

} // namespace

// A record written into a row reads back the same, also where the scaling leaves fractions;
// the tanks the dive computer keeps stay out of the row.
TEST(HandheldColumns, CERecordRoundTrip) {
    const TLogEntryCE in = ceRecord();
    const struct {
        bool first, later;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        TDiveRow row;
        WriteCEColumns(row, in, c.first, c.later);
        const TLogEntryCE out = CERecordOf(row);
        // A pressure the writer was told to keep must come back unchanged; one it was told to drop
        // reads back as 0.
        const auto sent = [](bool kept, std::uint16_t v) { return kept ? v : std::uint16_t(0); };
        EXPECT_EQ(out.Weight, in.Weight);
        EXPECT_EQ(out.Visibility, in.Visibility);
        EXPECT_EQ(out.Remarks, in.Remarks);
        EXPECT_EQ(out.PStart, sent(c.first, in.PStart)) << c.first;
        EXPECT_EQ(out.PEnd, sent(c.first, in.PEnd)) << c.first;
        EXPECT_EQ(out.PStart2, sent(c.later, in.PStart2)) << c.later;
        EXPECT_EQ(out.PEnd2, sent(c.later, in.PEnd2)) << c.later;
        EXPECT_EQ(out.PStart3, sent(c.later, in.PStart3)) << c.later;
        EXPECT_EQ(out.PEnd3, sent(c.later, in.PEnd3)) << c.later;
        // A dropped pressure leaves its column unset rather than written as a zero.
        EXPECT_EQ(row.Has(dives::PStart), c.first);
    }
}

TEST(HandheldColumns, PalmRecordRoundTrip) {
    TLogEntryPalm in;
    in.SiteIdx = 4;
    in.SuitIdx = -1;
    in.Dress = 2;
    in.SurfaceIdx = 9;
    in.Workload = 3;
    in.Weight = 6.5f;
    in.AirTemperature = 24.25f;
    in.WaterTemperature = 18.5f;
    in.Current = 1.5f;
    in.Visibility = 12.f;
    in.MaxDepth = 31.75f;
    // Times are fractions of a day: 47 minutes is 47 / 1440 of the 1440 minutes in a day.
    in.DiveTime = 47 / 1440.0;
    in.Interval = 95 / 1440.0;
    in.Remarks = QStringLiteral("Wrack");
    // Longer than 20 characters, so the read back below expects only the first 20 to be kept.
    in.VoskID = QStringLiteral("0123456789ABCDEFGHIJ-cut");
    for (const bool withoutLog : {true, false}) {
        TDiveRow row;
        WritePalmColumns(row, in, withoutLog);
        const TLogEntryPalm out = PalmRecordOf(row);
        EXPECT_EQ(out.SiteIdx, 4);
        EXPECT_EQ(out.SuitIdx, -1); // a missing lookup is not written as a row number
        EXPECT_EQ(out.Dress, 2);
        EXPECT_EQ(out.SurfaceIdx, 9);
        EXPECT_EQ(out.Workload, 3);
        EXPECT_EQ(out.Weight, in.Weight);
        EXPECT_EQ(out.AirTemperature, in.AirTemperature);
        EXPECT_EQ(out.Current, in.Current);
        EXPECT_EQ(out.Visibility, in.Visibility);
        EXPECT_EQ(out.Remarks, in.Remarks);
        EXPECT_EQ(out.VoskID, in.VoskID.left(20));
        // Only a dive without a block takes depth, times and water temperature from the record.
        EXPECT_EQ(out.MaxDepth, withoutLog ? in.MaxDepth : 0.f);
        EXPECT_EQ(out.DiveTime, withoutLog ? in.DiveTime : 0.0);
        EXPECT_EQ(out.Interval, withoutLog ? in.Interval : 0.0);
        EXPECT_EQ(out.WaterTemperature, withoutLog ? in.WaterTemperature : 0.f);
        // The record's water temperature lands in the row's MaxWaterTemperature column, and only
        // when there is no log.
        EXPECT_EQ(row.Num(dives::MaxWaterTemperature), withoutLog ? 18.5 : 0.0);
    }
}
