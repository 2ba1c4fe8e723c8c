// The statistics tables on a small logbook: depth bands in metres and feet, the "All" row's
// place, attribute counts and their order, nitrox dives, and the dives picked by key.

#include "logbook/stats/DiveStatistics.h"
#include "core/base/AppContext.h"
#include "support/DiveListFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using fixture::insert;

// Fixture: a logbook of four dives a to d, one used location, one unused, one site and four
// buddies. Nobody is on no dive and Unused holds no site, so the count tables can show that lookup
// rows without dives are left out.
class DiveStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::createLogbook(db, dir.filePath("stats.flb"));
        const qint64 reef = insert(db, "Location", {{"Text", "Reef"}});
        insert(db, "Location", {{"Text", "Unused"}});
        const qint64 siteA =
            insert(db, "Site", {{"Idx", 1}, {"Text", "Wall"}, {"LocationIdx", reef}});
        // Dive numbers: 10.0 m and 120.0 m on the band bounds; two dives share number 7 and one
        // has none (-1).
        a = dive(1, 10.0, 1.0 / 24, 21, siteA);
        b = dive(7, 9.99, 0.5 / 24, 32, siteA);
        c = dive(7, 120.0, 2.0 / 24, 21, 0);
        d = dive(-1, 25.0, 1.5 / 24, 36, siteA);
        insert(db, "Buddy", {{"Idx", 1}, {"Text", "Zoe"}});
        insert(db, "Buddy", {{"Idx", 2}, {"Text", "Anna"}});
        insert(db, "Buddy", {{"Idx", 3}, {"Text", "Bert"}});
        insert(db, "Buddy", {{"Idx", 4}, {"Text", "Nobody"}});
        // Buddy links: Zoe on a and b, Anna on c and d, Bert on a only. Zoe and Anna therefore
        // have two dives each and Bert one.
        for (const auto& [dive, buddy] : {std::pair{a, 1}, {b, 1}, {c, 2}, {d, 2}, {a, 3}})
            insert(db, "BuddyRelation", {{"DiveIdx", dive}, {"Idx", buddy}});
    }

    // DiveTime is in days, so 1.0 / 24 is one hour. A first O2 fraction above 30 gets 40 % as its
    // second fraction, so b (32 %) and d (36 %) are nitrox dives while a and c stay at 21 %
    // throughout.
    qint64 dive(int number, double depth, double time, double o2, qint64 site) {
        return insert(db, "Dives",
                      {{"DiveNumber", number},
                       {"MaxDepth", depth},
                       {"DiveTime", time},
                       {"O2Fraction", o2},
                       {"O2Fraction2", o2 > 30 ? 40.0 : 21.0},
                       {"O2Fraction3", 0.0},
                       {"SiteIdx", site}});
    }

    // Finds a band row by its label. An absent label yields a static row counting -99, so each
    // expectation on it fails visibly.
    static const TDepthBandRow& row(const std::vector<TDepthBandRow>& rows, const QString& label) {
        for (const TDepthBandRow& r : rows)
            if (r.DepthRange == label)
                return r;
        static const TDepthBandRow none{QStringLiteral("missing"), -99};
        return none;
    }

    TAppContext context;
    QTemporaryDir dir;
    platform::db::Connection db;
    qint64 a = 0, b = 0, c = 0, d = 0;
    // With the flag true the listed keys are left out, and with it false only they count, as the
    // last fixture test shows. True with no keys therefore takes every dive.
    const TKeyCondition all{true, {}};
};

// The 14 rows are All, twelve 10 m bands from 0 to 120 and >120 m. 10.0 m falls in "10 ... 20 m",
// not "0 ... 10 m", and 120.0 m in ">120 m", not "110 ... 120 m". Totals are 164.99 m and five
// hours (5/24 day), averaging 5/96 day per dive.
TEST_F(DiveStatisticsTest, MetricBandsAreHalfOpenWithTheTopBandClosed) {
    TDiveStatistics stats(db, 0, all);
    const auto rows = stats.DepthTable();
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows.front().DepthRange, "All");
    EXPECT_EQ(rows.front().DiveCount, 4);
    EXPECT_DOUBLE_EQ(rows.front().MDepth, 10.0 + 9.99 + 120.0 + 25.0);
    EXPECT_DOUBLE_EQ(rows.front().DiveTime, 5.0 / 24);
    EXPECT_DOUBLE_EQ(rows.front().Average, 5.0 / 24 / 4);
    EXPECT_EQ(row(rows, "0 ... 10 m").DiveCount, 1);
    EXPECT_EQ(row(rows, "10 ... 20 m").DiveCount, 1);
    EXPECT_EQ(row(rows, "20 ... 30 m").DiveCount, 1);
    EXPECT_EQ(row(rows, ">120 m").DiveCount, 1);
    EXPECT_EQ(row(rows, "110 ... 120 m").DiveCount, 0);
    const TDepthBandRow& empty = row(rows, "50 ... 60 m");
    EXPECT_EQ(empty.DiveCount, 0);
    EXPECT_EQ(empty.DiveTime, 0);
    EXPECT_EQ(empty.MDepth, 0);
    EXPECT_EQ(rows.back().DepthRange, ">120 m");
}

// Feet bands are 30 ft wide up to 360 ft. 9.144 m (30 ft), 9.99 m and 10.0 m (both 32.8 ft) land
// together; 120 m (393.7 ft) is above 360 ft. The loop checks that the bands hold all five dives
// of the All row.
TEST_F(DiveStatisticsTest, FeetBandsMeetWithoutGaps) {
    // 9.144 m is exactly 30 ft: the second band's lower bound.
    insert(db, "Dives", {{"DiveNumber", 9}, {"MaxDepth", 9.144}, {"DiveTime", 0.01}});
    TDiveStatistics stats(db, 1, all);
    const auto rows = stats.DepthTable();
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[1].DepthRange, "0 ... 30 ft");
    EXPECT_EQ(row(rows, "0 ... 30 ft").DiveCount, 0);
    EXPECT_EQ(row(rows, "30 ... 60 ft").DiveCount, 3); // 9.144, 9.99 and 10.0 m
    EXPECT_EQ(row(rows, ">360 ft").DiveCount, 1);
    qint64 banded = 0;
    for (std::size_t i = 1; i < rows.size(); ++i)
        banded += rows[i].DiveCount;
    EXPECT_EQ(banded, rows[0].DiveCount);
}

// The 650 m dive joins c's 120 m in the top band of both units: two dives, 120 + 650 = 770.
TEST_F(DiveStatisticsTest, TheDeepestBandIsOpenAbove) {
    // Beyond 600 m and 1800 ft: every dive still counts in a band.
    insert(db, "Dives", {{"DiveNumber", 20}, {"MaxDepth", 650.0}, {"DiveTime", 0.01}});
    for (const auto& [unit, top] : {std::pair{0, ">120 m"}, {1, ">360 ft"}}) {
        TDiveStatistics stats(db, std::uint8_t(unit), all);
        const auto rows = stats.DepthTable();
        EXPECT_EQ(row(rows, top).DiveCount, 2) << top;
        EXPECT_DOUBLE_EQ(row(rows, top).MDepth, 770.0) << top;
    }
}

// All stays first for tags 0, -1 and -3 and goes last for 1 and 6. The descending count check
// starts at index 1, so All's total of four is kept out of the order.
TEST_F(DiveStatisticsTest, AllRowPlaceAndColumnSortFollowTheTag) {
    TDiveStatistics stats(db, 0, all);
    EXPECT_EQ(stats.DepthTable(0).front().DepthRange, "All");
    EXPECT_EQ(stats.DepthTable(-1).front().DepthRange, "All");
    const auto last = stats.DepthTable(1);
    EXPECT_EQ(last.back().DepthRange, "All");
    EXPECT_EQ(last.front().DepthRange, "0 ... 10 m");
    const auto byCountDesc = stats.DepthTable(-3); // column 1 (count) descending
    EXPECT_EQ(byCountDesc.front().DepthRange, "All");
    for (std::size_t i = 1; i < byCountDesc.size(); ++i)
        EXPECT_GE(byCountDesc[i - 1].DiveCount, byCountDesc[i].DiveCount);
    const auto bySumAsc = stats.DepthTable(6); // column 4 (depth sum) ascending
    EXPECT_EQ(bySumAsc.back().DepthRange, "All");
}

// Counts are Anna 2, Zoe 2, Bert 1, and Nobody gets no row. Tag 2 puts most dives first with ties
// by name, -2 fewest first with the same tie order, and -1 names descending.
TEST_F(DiveStatisticsTest, BuddiesMostDivesFirstTiesByName) {
    TDiveStatistics stats(db, 0, all);
    const std::vector<TCountRow> most{{"Anna", 2}, {"Zoe", 2}, {"Bert", 1}};
    EXPECT_EQ(stats.CountTable(TStatAttribute::Buddy, 2), most);
    const std::vector<TCountRow> fewest{{"Bert", 1}, {"Anna", 2}, {"Zoe", 2}};
    EXPECT_EQ(stats.CountTable(TStatAttribute::Buddy, -2), fewest);
    const std::vector<TCountRow> byName{{"Zoe", 2}, {"Bert", 1}, {"Anna", 2}};
    EXPECT_EQ(stats.CountTable(TStatAttribute::Buddy, -1), byName);
}

// a, b and d are at Wall in Reef; c has site 0 and counts in neither table. No fish rows exist, so
// that table is empty.
TEST_F(DiveStatisticsTest, UnusedLookupValuesAreAbsent) {
    TDiveStatistics stats(db, 0, all);
    const std::vector<TCountRow> locations{{"Reef", 3}};
    EXPECT_EQ(stats.CountTable(TStatAttribute::Location, 1), locations);
    const std::vector<TCountRow> sites{{"Wall", 3}};
    EXPECT_EQ(stats.CountTable(TStatAttribute::Site, 1), sites);
    EXPECT_TRUE(stats.CountTable(TStatAttribute::Fish, 1).empty());
}

TEST_F(DiveStatisticsTest, NitroxDivesCountOncePerDive) {
    // b has 32 % and 40 %, d 36 % and 40 %: two dives, not four fractions.
    TDiveStatistics stats(db, 0, all);
    EXPECT_EQ(stats.NitroxDives(), 2);
}

TEST_F(DiveStatisticsTest, ShownDivesArePickedByKeyNotByNumber) {
    // b and c share number 7; d has none. Showing only c and d counts exactly those two.
    TDiveStatistics stats(db, 0, TKeyCondition{false, {c, d}});
    const auto rows = stats.DepthTable();
    EXPECT_EQ(rows.front().DiveCount, 2);
    EXPECT_DOUBLE_EQ(rows.front().MDepth, 145.0);
    EXPECT_EQ(stats.NitroxDives(), 1);
    const std::vector<TCountRow> buddies{{"Anna", 2}};
    EXPECT_EQ(stats.CountTable(TStatAttribute::Buddy, 2), buddies);
    // True with key b leaves out only b, so three dives remain. False with no keys counts none.
    TDiveStatistics hidden(db, 0, TKeyCondition{true, {b}});
    EXPECT_EQ(hidden.DepthTable().front().DiveCount, 3);
    TDiveStatistics none(db, 0, TKeyCondition{false, {}});
    EXPECT_EQ(none.DepthTable().front().DiveCount, 0);
}

// A tag's size is the column plus one and its sign the direction. Clicking the column sorted
// ascending negates the tag. Every other state (0, descending, another column) starts the clicked
// column at column + 1: (-3, 2) gives 3, (2, 0) gives 1.
TEST(StatisticSort, TitleClickSortsAscendingThenDescending) {
    struct Case {
        int Tag, Column, Next;
    } const cases[] = {{0, 0, 1},  {1, 0, -1}, {-1, 0, 1}, {0, 1, 2}, {2, 1, -2},
                       {-2, 1, 2}, {2, 0, 1},  {-3, 2, 3}, {3, 2, -3}};
    for (const Case& c : cases)
        EXPECT_EQ(NextSortTag(c.Tag, c.Column), c.Next) << c.Tag << " " << c.Column;
}

// Days show as hours and minutes with the locale separator. Hours pad to two places, yet 125 keeps
// three, and 59.6 minutes rounds up to " 1:00". Depth 45.25 m shows one decimal with the locale
// comma; 45.0 m is 147.6 ft, shown "148 ft".
TEST(StatisticTexts, HoursMinutesAndDepthSums) {
    TAppContext context;
    context.Locale.TimeSeparator = ':';
    context.Locale.DecimalSeparator = ',';
    struct Case {
        double Days;
        const char* Text;
    } const cases[] = {{1.5 / 24, " 1:30"},
                       {0, " 0:00"},
                       {125.0 / 24 + 5.0 / 1440, "125:05"},
                       {59.6 / 1440, " 1:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(StatTimeText(c.Days), c.Text) << c.Days;
    EXPECT_EQ(StatDepthText(45.25, 0), "45,3 m");
    EXPECT_EQ(StatDepthText(45.0, 1), "148 ft");
}

} // namespace
