// The older-format profile against the real Old library and its generated table files.

#include "core/decode/DecodeOldProfile.h"
#include "core/base/AppContext.h"
#include "core/base/ProgramOptions.h"
#include "core/data/ProfileText.h"
#include "core/store/StoreServices.h"
#include "core/units/Units.h"
#include "support/OldFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using oldtest::DepthWord;
using oldtest::Kind;

// Copies the bytes of v into a new QByteArray of the same length.
QByteArray bytes(const std::vector<uint8_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

// Profile bytes whose samples lie at the given depths (bar of water) with the given warning bits.
QByteArray profile(const std::vector<double>& bar, const std::vector<int>& warnings = {},
                   Kind kind = Kind::Plain, uint8_t pb23 = 0) {
    // One depth word per sample. Samples past the end of warnings get warning bits 0.
    std::vector<uint16_t> words;
    for (size_t i = 0; i < bar.size(); ++i)
        words.push_back(DepthWord(bar[i], i < warnings.size() ? warnings[i] : 0));
    // The header is left at its defaults apart from pb23. The final 0x00 is the same argument that
    // the workload test sets to 0x70.
    oldtest::Header h;
    h.pb23 = pb23;
    return bytes(oldtest::ProfileBytes(kind, h, words, 0x00));
}

class OldProfileTest : public ::testing::Test {
protected:
    // FL_BIN_DIR must name the folder that holds libOld.so and its table files. A failed ASSERT
    // here stops the test before any profile is decoded.
    void SetUp() override {
        const char* bin = std::getenv("FL_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        context.SetProgramFolder(QString::fromLocal8Bit(bin) + QLatin1Char('/'));
    }
    // Decodes at construction. The default flags 0x10 and range 1 match the raw SetProfile call in
    // the workload test, and range selects the surface pressure used for the MOD.
    static TOldDecodedProfile make(const QByteArray& data, uint16_t flags = 0x10,
                                   uint8_t range = 1) {
        return TOldDecodedProfile(data, range, 0, flags, 0, 0, 0);
    }
    // Points ProgramFolder at a folder holding the library and hand-made table files.
    void useHandTables(const oldtest::HandTables& t) {
        ASSERT_TRUE(tables.isValid());
        ASSERT_TRUE(
            QFile::link(QDir(AppContext().ProgramFolder()).filePath(QStringLiteral("libOld.so")),
                        QDir(tables.path()).filePath(QStringLiteral("libOld.so"))));
        oldtest::WriteHandTables(tables.path(), t);
        context.SetProgramFolder(tables.path() + QLatin1Char('/'));
    }

    // Tests change Units and Options before calling make, because the decoded profile reads them
    // while it is built (see the feet case).
    TAppContext context; // metric units, default options
    // The temporary folder lives as long as the fixture, so the link and hand tables stay in place
    // for every make in the test.
    QTemporaryDir tables;
};

// Depths are in centimetres and samples lie a third of a minute apart. The percent is rounded to
// the nearest whole number, and a descent or an unchanged depth gives 0.
TEST(OldAscentPercent, RateAgainstTheLimitOfTheCurrentDepthBand) {
    struct Case {
        int previous, current, percent;
    } cases[] = {
        {1000, 920, 30},  // 0.8 m at 9.2 m, limit 8
        {920, 500, 180},  // 4.2 m at 5 m, limit 7
        {5200, 5000, 32}, // 2 m at 50 m, limit 19
        {5200, 5100, 15}, // 1 m at 51 m, limit 20
        {500, 500, 0},    {500, 920, 0},
    };
    // Worked case: 1000 to 920 is a 0.8 m rise, 2.4 m/min, which is 30 % of the 8 m/min limit at
    // 9.2 m. Likewise 2 m gives 6 m/min, and 6/19 is 31.6 %, rounded to 32.
    for (const Case& c : cases)
        EXPECT_EQ(OldAscentPercent(c.previous, c.current), c.percent)
            << c.previous << " -> " << c.current;
}

// Codes 1, 3 and 5 each name one table file, and 0 gives an empty string. Every other code checked
// here, negative ones included, gives the generic message.
TEST(OldResultText, TableFilesByCodeAnyOtherCodeAsOneError) {
    EXPECT_EQ(OldResultText(0), QString());
    EXPECT_EQ(OldResultText(1), QStringLiteral("The file 'PGASC.TAB' does not exist."));
    EXPECT_EQ(OldResultText(3), QStringLiteral("The file 'PGEPS.TAB' does not exist."));
    EXPECT_EQ(OldResultText(5), QStringLiteral("The file 'PGREAL.TAB' does not exist."));
    EXPECT_EQ(OldResultText(7), QStringLiteral("The dive profile could not be calculated."));
    EXPECT_EQ(OldResultText(-1), QStringLiteral("The dive profile could not be calculated."));
}

// Three samples give three points at 0, 1/3 and 2/3 minute with zero temperature. CurrentPoint is
// left at the last point.
TEST_F(OldProfileTest, ThreePointsGiveATimeAxisInThirdsOfAMinute) {
    TOldDecodedProfile p = make(profile({1.0, 1.0, 1.0}));
    ASSERT_EQ(p.PointCount(), 3);
    EXPECT_EQ(p.TimeAxis, (TDoubleArray{0, 1.0 / 3, 2.0 / 3}));
    EXPECT_EQ(p.TemperatureSeries, (TDoubleArray{0, 0, 0}));
    EXPECT_EQ(p.CurrentPoint, 2);
}

// The six samples give six points: first 125 cm (0.125 bar), then the first five samples. The
// 59/64 bar sample is 921.875 cm, which Depth rounds to 922.
TEST_F(OldProfileTest, DepthsAscentMarksAndDiveMinutes) {
    // Old puts a point at 0.125 bar before the samples and leaves out the last sample.
    const QByteArray data = profile({1.0, 1.0, 59 / 64.0, 0.5, 0.5, 0.5});
    TOldDecodedProfile p = make(data);
    ASSERT_EQ(p.PointCount(), 6);
    const int depth[] = {125, 1000, 1000, 922, 500, 500};
    // 1000 to 922 is 0.78 m × 3 = 2.34 m/min, 29 % of 8. Then 922 to 500 is 4.22 m × 3 = 12.66
    // m/min, 181 % of 7.
    const int ascent[] = {0, 0, 0, 29, 181, 0};
    const double mark[] = {0, 0, 0, 0, 10, 10};
    const int minutes[] = {0, 0, 0, 1, 1, 1};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.Points[i].Depth, depth[i]);
        EXPECT_EQ(p.Points[i].AscentPercent, ascent[i]);
        EXPECT_DOUBLE_EQ(p.Points[i].MaxDepthMark, mark[i]);
        EXPECT_EQ(p.Points[i].DiveMinutes, minutes[i]);
        EXPECT_EQ(p.Points[i].Owner, &p);
    }
    // DepthSeries keeps the unrounded metres, while Depth holds rounded centimetres.
    EXPECT_DOUBLE_EQ(p.DepthSeries[3], 9.21875);
    EXPECT_DOUBLE_EQ(p.MaxDepth, 10);
    // 1.25 + 10 + 10 + 9.21875 + 5 + 5 = 40.46875 m over 6 points.
    EXPECT_DOUBLE_EQ(p.AvgDepth, 40.46875 / 6);

    TOldProfilePoint pt;
    // GetPoint copies the point. The step value turns 181 % into 180, and a point at 29 % ascends
    // without an alarm.
    p.GetPoint(4, pt);
    EXPECT_EQ(GetPointAscentPercentStep(pt), 180);
    EXPECT_TRUE(IsPointAscending(pt));
    EXPECT_TRUE(IsPointAscentAlarm(pt));
    p.GetPoint(3, pt);
    EXPECT_TRUE(IsPointAscending(pt));
    EXPECT_FALSE(IsPointAscentAlarm(pt));
    // 250 % is capped at the step 190.
    pt.AscentPercent = 250;
    EXPECT_EQ(GetPointAscentPercentStep(pt), 190);
    // At 119 cm the point no longer counts as ascending, even at 250 %.
    pt.Depth = 119;
    EXPECT_FALSE(IsPointAscending(pt));

    // With feet, MaxDepth and MaxDepthMark are converted, while Depth stays in centimetres.
    context.Units.LengthUnit = 1;
    TOldDecodedProfile feet = make(data);
    EXPECT_DOUBLE_EQ(feet.MaxDepth, 10 * 3.2808398950131235);
    EXPECT_DOUBLE_EQ(feet.Points[4].MaxDepthMark, feet.MaxDepth);
    EXPECT_EQ(feet.Points[3].Depth, 922);
}

// Every metric case fits (ppO2 limit / O2 fraction − surface pressure) × 10 m, rounded to 0.1. For
// example, (1.5 / 0.21 − 3776/4096) × 10 = 62.2, and 62.2 m is 204 ft after rounding.
TEST_F(OldProfileTest, ModFromTheLimitTheOxygenAndTheAltitude) {
    struct Case {
        Kind kind;
        uint8_t pb23;
        uint8_t lengthUnit;
        uint8_t range;
        double mod;
    } cases[] = {
        {Kind::Plain, 0, 0, 1, 62.2}, // no limit: 1.5 bar, air, surface 3776/4096 bar
        {Kind::Plain, 0, 1, 1, 204},  {Kind::F, 0x40, 0, 1, 57.4}, // 1.4 bar
        {Kind::F, 0x46, 0, 1, 34.5},                               // 1.4 bar, 32 %
        {Kind::Plain, 0, 0, 0, 61.4},                              // surface 1 bar
        {Kind::Plain, 0, 0, 5, 65.2},                              // surface 2544/4096 bar
        {Kind::Plain, 0, 0, 9, 65.2}, // beyond the table: its last entry
    };
    for (const Case& c : cases) {
        context.Units.LengthUnit = c.lengthUnit;
        TOldDecodedProfile p =
            make(profile({1.0, 1.0, 1.0}, {}, c.kind, c.pb23), oldtest::FlagsOf(c.kind), c.range);
        EXPECT_DOUBLE_EQ(p.GetMod(), c.mod)
            << int(c.pb23) << " " << int(c.lengthUnit) << " " << int(c.range);
    }
}

// Each mask bit selects one of the nine alarm rows. The bit set on sample 2 lands on point 3,
// because the 0.125 bar point comes first.
TEST_F(OldProfileTest, AlarmRowsCoverTheIntervalAfterTheFlaggedPointWhenTheOptionIsOn) {
    struct Case {
        int mask;
        int row;
        bool TProgramOptions::*option;
    } cases[] = {
        {8, 0, &TProgramOptions::AlarmMissedDeco},
        {16, 1, &TProgramOptions::AlarmWorkLoad},
        {4, 2, &TProgramOptions::AlarmAscent},
        {2, 3, &TProgramOptions::AlarmRBT0},
    };
    for (const Case& c : cases) {
        for (bool on : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.mask << (on ? " on" : " off"));
            // Options are reset for every case so that one case's option does not leak into the
            // next.
            context.Options = TProgramOptions{};
            context.Options.*c.option = on;
            // Sample 2 is point 3.
            TOldDecodedProfile p = make(profile({1.0, 1.0, 1.0, 1.0, 1.0, 1.0}, {0, 0, c.mask}));
            p.BuildWarningSeries();
            const TDoubleArray off(6, -1);
            TDoubleArray row = off;
            TDoubleArray any = off;
            // When on, the row marks the flagged point and the following one with their times (1
            // and 4/3 minutes), and AnyAlarmSeries marks them with their depths. -1 means no mark.
            if (on) {
                row[3] = 1;
                row[4] = 4.0 / 3;
                any[3] = p.DepthSeries[3];
                any[4] = p.DepthSeries[4];
            }
            for (int r = 0; r < 9; ++r) {
                EXPECT_EQ(p.AlarmRows[r], r == c.row ? row : off) << r;
                EXPECT_EQ(p.AlarmFlags[r], r == c.row && on ? 1 : 0) << r;
                EXPECT_EQ(p.WarningRows[r], off) << r;
            }
            EXPECT_EQ(p.AnyAlarmSeries, any);
            EXPECT_EQ(p.AnyWarningSeries, off);
            // WorkloadSeries has one entry per point even when no workload alarm fires.
            EXPECT_EQ(p.WorkloadSeries.size(), 6u);
        }
    }
}

// At 20 m (2 bar of water) the absolute pressure is 3 bar, and 50 % of it is 1.5 bar, above 1.2.
// Samples 3 to 5 become points 4 to 6, and row 4 reaches on to point 7, the point after the last
// one above the limit.
TEST_F(OldProfileTest, PpO2AlarmRowWhereTheOxygenPressurePassesTheLimit) {
    // 50 % against a limit of 1.2 bar: points 4-6 (at 20 m) are above it.
    const QByteArray data =
        profile({1.0, 1.0, 1.0, 2.0, 2.0, 2.0, 1.0, 1.0, 1.0, 1.0}, {}, Kind::F, 0x0F);
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        context.Options = TProgramOptions{};
        context.Options.AlarmppO2 = on;
        TOldDecodedProfile p = make(data, oldtest::FlagsOf(Kind::F));
        ASSERT_EQ(p.PointCount(), 10);
        p.BuildWarningSeries();
        TDoubleArray row(10, -1);
        for (int i = 4; on && i <= 7; ++i)
            row[i] = p.TimeAxis[i];
        EXPECT_EQ(p.AlarmRows[4], row);
        EXPECT_EQ(p.AlarmFlags[4], on ? 1 : 0);
        EXPECT_EQ(p.AnyAlarmSeries[7], on ? p.DepthSeries[7] : -1);
    }
}

TEST_F(OldProfileTest, WorkloadOfEachIntervalIsThatOfItsFirstPoint) {
    // Workload 1 for the first three points, then 7.
    std::vector<uint16_t> words(12, DepthWord(2.0));
    const auto v = oldtest::ProfileBytes(Kind::Plain, {}, words, 0x70);
    const QByteArray data(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
    TOldDecodedProfile p = make(data);
    p.BuildWarningSeries();
    const int n = p.PointCount();
    ASSERT_EQ(n, 12);
    TOldPelagrin raw;
    // Reads the library directly with the same range and flags as make. A return of 0 means the
    // profile was accepted.
    ASSERT_EQ(raw.Old().SetProfile(1, 0, 0x10, 0, 0, uint16_t(v.size()), v.data()), 0);
    TDoubleArray expected;
    for (int i = 0; i < n; ++i) {
        // Point 0 reads the library's last point and point i reads library point i - 1, matching
        // the extra first point of the decoded profile.
        raw.Old().SetProfilePoint(uint16_t(i == 0 ? n - 1 : i - 1));
        expected.push_back(raw.Old().GetLFaktPerc());
    }
    // Guards against a constant series, where the equality below would prove nothing.
    EXPECT_NE(expected[1], expected[5]);
    EXPECT_EQ(p.WorkloadSeries, expected);
}

TEST_F(OldProfileTest, CnsRowsFollowTheOxygenClockWhenTheirOptionsAreOn) {
    oldtest::HandTables t;
    // Point 9 has 70 %; point 10 has 77 %, rounded to 75; point 13 has 98 %, rounded to 100.
    // Eighteen points give 126 %, hence the 125 checked for CnsPercent.
    t.cnsPerPoint = 7; // CNS at point i: 7 (i + 1) % in steps of 5: 75 from point 10, 100 from 13
    useHandTables(t);
    const QByteArray data = profile(std::vector<double>(18, 1.0), {}, Kind::F, 0x05);
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        context.Options = TProgramOptions{};
        // All other alarms are off, so only row 5 (CNS) can show anything.
        context.Options.AlarmMissedDeco = context.Options.AlarmWorkLoad = false;
        context.Options.AlarmAscent = context.Options.AlarmRBT0 = context.Options.AlarmppO2 = false;
        context.Options.AlarmCNS75 = context.Options.AlarmCNS100 = on;
        TOldDecodedProfile p = make(data, oldtest::FlagsOf(Kind::F));
        ASSERT_EQ(p.PointCount(), 18);
        EXPECT_EQ(p.CnsPercent, 125);
        p.BuildWarningSeries();
        const TDoubleArray off(18, -1);
        TDoubleArray warning = off, alarm = off, anyWarning = off, anyAlarm = off;
        for (int i = 10; on && i < 18; ++i) {
            warning[i] = p.TimeAxis[i];
            anyWarning[i] = p.DepthSeries[i];
            if (i >= 13) {
                alarm[i] = p.TimeAxis[i];
                anyAlarm[i] = p.DepthSeries[i];
            }
        }
        for (int r = 0; r < 9; ++r) {
            EXPECT_EQ(p.WarningRows[r], r == 5 ? warning : off) << r;
            EXPECT_EQ(p.AlarmRows[r], r == 5 ? alarm : off) << r;
            EXPECT_EQ(p.WarningFlags[r], r == 5 && on ? 1 : 0) << r;
            EXPECT_EQ(p.AlarmFlags[r], r == 5 && on ? 1 : 0) << r;
        }
        EXPECT_EQ(p.AnyWarningSeries, anyWarning);
        EXPECT_EQ(p.AnyAlarmSeries, anyAlarm);

        TOldProfilePoint pt;
        p.GetPoint(9, pt);
        EXPECT_EQ(GetPointCnsStep(pt), 70);
        EXPECT_FALSE(ShowPointCns75(pt));
        p.GetPoint(13, pt);
        EXPECT_TRUE(IsPointCnsShown(pt));
        EXPECT_EQ(ShowPointCns75(pt), on);
        EXPECT_EQ(ShowPointCns100(pt), on);
    }
}

TEST_F(OldProfileTest, StopAccessorsInTheDisplayUnit) {
    oldtest::HandTables t;
    // The stop depth is 3 m per stop level. Point 3 is level 4, or 12 m, which is 39 ft. Point 1
    // is 6 m, or 20 ft. Point 12 is capped at level 10, or 30 m, which is 98 ft.
    t.realRate = t.fiktRate = 0; // no stop ever clears: stop level i + 1 at point i, at most 10
    useHandTables(t);
    oldtest::Header h;
    h.pn = 15.9;
    const auto v =
        oldtest::ProfileBytes(Kind::Plain, h, std::vector<uint16_t>(15, DepthWord(3)), 0x10);
    // A short profile of 15 samples at 3 bar of water with the header's pn set.
    TOldDecodedProfile p = make(QByteArray(reinterpret_cast<const char*>(v.data()), v.size()));
    ASSERT_EQ(p.PointCount(), 15);
    struct Case {
        int point;
        uint8_t lengthUnit;
        int stopDepth;
    } cases[] = {{3, 0, 12}, {3, 1, 39}, {1, 1, 20}, {12, 0, 30}, {12, 1, 98}};
    for (const Case& c : cases) {
        context.Units.LengthUnit = c.lengthUnit;
        TOldProfilePoint pt;
        p.GetPoint(c.point, pt);
        // Only the display unit changes between cases. The same decoded profile answers both
        // metres and feet.
        EXPECT_EQ(GetPointDecoDepth(pt), c.stopDepth) << c.point << " " << int(c.lengthUnit);
        EXPECT_FALSE(IsPointNoDeco(pt));
        EXPECT_EQ(GetPointAscentTime(pt), 99);
    }
}

// GetPoint must position the library on the asked point itself. BuildWarningSeries moves the
// library, and another decoded profile must not disturb this one's reads. An index outside 0 to
// PointCount() - 1 throws.
TEST_F(OldProfileTest, GetPointReadsTheAskedPointAfterASeriesBuild) {
    TOldDecodedProfile p = make(profile({1.0, 0.5, 0.25, 0.25}));
    TOldDecodedProfile other = make(profile({2.0, 2.0, 2.0}));
    // Points: 0.125 bar, then the samples but the last.
    TOldProfilePoint pt;
    p.GetPoint(1, pt);
    EXPECT_DOUBLE_EQ(GetPointDepth(pt), 1.0);
    p.BuildWarningSeries(); // leaves Old at point 2
    p.GetPoint(1, pt);
    EXPECT_DOUBLE_EQ(GetPointDepth(pt), 1.0);
    p.GetPoint(2, pt);
    EXPECT_DOUBLE_EQ(GetPointDepth(pt), 0.5);
    other.GetPoint(1, pt);
    EXPECT_DOUBLE_EQ(GetPointDepth(pt), 2.0);
    EXPECT_THROW(p.GetPoint(4, pt), std::out_of_range);
    EXPECT_THROW(p.GetPoint(-1, pt), std::out_of_range);
}

TEST_F(OldProfileTest, FailuresOfOldRaiseMissingTabFile) {
    // Returns the message of the EMissingTabFile thrown while decoding, or "no error" if decoding
    // succeeds.
    auto message = [](const QByteArray& data) {
        try {
            make(data);
        } catch (const EMissingTabFile& e) {
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("no error");
    };
    // One zero byte is not a usable profile and yields the generic failure.
    EXPECT_EQ(message(QByteArray(1, '\0')),
              QStringLiteral("The dive profile could not be calculated."));

    // The library without its table files.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder holds only the linked library, so decoding a valid profile fails on the missing
    // PGREAL.TAB.
    ASSERT_TRUE(
        QFile::link(QDir(AppContext().ProgramFolder()).filePath(QStringLiteral("libOld.so")),
                    QDir(dir.path()).filePath(QStringLiteral("libOld.so"))));
    context.SetProgramFolder(dir.path() + QLatin1Char('/'));
    EXPECT_EQ(message(profile({1.0, 1.0, 1.0})),
              QStringLiteral("The file 'PGREAL.TAB' does not exist."));
}

} // namespace

TEST_F(OldProfileTest, StoreReadsTheFreshNoDecoValueAndDiveTypeBits) {
    // A short shallow dive stays without stops; a long deep one needs them.
    const auto shallow = OlderProfileFacts(1, 0, 0x10, 0, 0, profile({1.0, 1.0, 1.0, 0.5}));
    EXPECT_GT(shallow.NZDecFresh, 0);
    EXPECT_TRUE(shallow.DiveTypeBits & 4) << shallow.DiveTypeBits;
    EXPECT_FALSE(shallow.DiveTypeBits & 8) << shallow.DiveTypeBits;

    // Three samples per minute, so 135 samples at 4 bar of water last 45 minutes.
    std::vector<double> deep(3 * 45, 4.0); // 45 minutes at 40 m
    deep.push_back(0.5);
    const auto deco = OlderProfileFacts(1, 0, 0x10, 0, 0, profile(deep));
    EXPECT_TRUE(deco.DiveTypeBits & 8) << deco.DiveTypeBits;
    EXPECT_FALSE(deco.DiveTypeBits & 4) << deco.DiveTypeBits;
}

TEST_F(OldProfileTest, WrittenAsTextOnePointPerRowWithOldsOxygen) {
    TOldDecodedProfile p = make(profile({1.0, 2.0, 1.5, 1.0}));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.txt"));
    ASSERT_TRUE(WriteOldProfileText(path, p));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Rows are separated by CRLF. The header, one row per point and the empty text after the final
    // CRLF make PointCount() + 2 entries.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), p.PointCount() + 2); // header, points, the empty rest after the end
    EXPECT_EQ(lines[0], QStringLiteral("Dive Time,     m, O2%"));
    // The time comes from the index alone: i / 3 minutes and (i % 3) × 20 seconds. The depth is
    // Depth in metres to two decimals, and the O2 column is 21.
    for (int i = 0; i < p.PointCount(); ++i)
        EXPECT_EQ(lines[i + 1], QString::asprintf("  %3d:%02d, %6.2f,  21", i / 3, i % 3 * 20,
                                                  p.Points[std::size_t(i)].Depth / 100.0));
}
