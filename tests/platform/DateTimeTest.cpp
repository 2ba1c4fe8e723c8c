// Day numbers and time counters: calendar edges, times of day before day 0, the counter range.

#include "platform/time/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), Qt::UTC);
}

TEST(DateTimeTest, DayNumbersNameTheirCalendarMomentAndBack) {
    const struct {
        TDateTime day;
        QDateTime moment;
    } cases[] = {
        {0.0, at(1899, 12, 30)},
        {0.5, at(1899, 12, 30, 12)},
        {-1.25, at(1899, 12, 29, 6)}, // before day 0 the fraction is still the time of day
        {-700.75, at(1898, 1, 29, 18)},
        {UnixEpochDay, at(1970, 1, 1)},
        {OlderFormatEpoch, at(1994, 1, 1)},
        {CounterEpoch + 0.75, at(2000, 1, 1, 18)},
        {2958465.0 + 86399999.0 / MSecsPerDay, at(9999, 12, 31, 23, 59, 59, 999)},
        {-693593.0, at(1, 1, 1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTimeOfDay(c.day), c.moment) << c.day;
        EXPECT_NEAR(DayOfDateTime(c.moment), c.day, 1e-9) << c.day;
        EXPECT_EQ(DateOfDay(qint64(c.day)), c.moment.date()) << c.day;
    }
    EXPECT_EQ(DayOf(DayZeroDate()), 0);
    EXPECT_EQ(DayOfUnixMSecs(0), UnixEpochDay);
    EXPECT_EQ(DayOfUnixMSecs(qint64(MSecsPerDay) * 3 / 2), UnixEpochDay + 1.5);
}

// A day and a duration after it (a dive's date, its immersion time, its length) name the moment
// that much later, before day 0 as after it, also past midnight and across day 0.
TEST(DateTimeTest, ATimeAddedToADateIsThatMuchLater) {
    const struct {
        TDateTime date;
        double days;
        QDateTime moment;
    } cases[] = {
        {45000.0, 0.25, at(2023, 3, 15, 6)},
        {-1000.0, 0.25, at(1897, 4, 4, 6)},
        {-1000.0, 0.25 + 38.0 / 1440, at(1897, 4, 4, 6, 38)},
        {-1000.0, 0.875 + 0.25, at(1897, 4, 5, 3)}, // past midnight
        {-1000.25, 0.5, at(1897, 4, 4, 18)},
        {-1.0, 0.75, at(1899, 12, 29, 18)},
        {-1.0, 1.25, at(1899, 12, 30, 6)}, // across day 0
        {0.0, -0.25, at(1899, 12, 29, 18)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.date) + " + " + std::to_string(c.days));
        const TDateTime later = AddToDate(c.date, c.days);
        EXPECT_EQ(DateTimeOfDay(later), c.moment) << later;
    }
}

TEST(DateTimeTest, TimeCountersRoundTripFromEachEpoch) {
    const double largest = double(UINT32_MAX);
    const struct {
        double counter;
        TDateTime epoch;
        QDateTime moment;
    } cases[] = {
        {0, CounterEpoch, at(2000, 1, 1)},
        {0, OlderFormatEpoch, at(1994, 1, 1)},
        {1, CounterEpoch, at(2000, 1, 1, 0, 0, 0, 500)},
        {HalfSecondsPerDay + 7201, CounterEpoch, at(2000, 1, 2, 1, 0, 0, 500)},
        {largest, CounterEpoch, at(2068, 1, 19, 3, 14, 7, 500)},
        {-HalfSecondsPerDay, CounterEpoch, at(1999, 12, 31)},
    };
    for (const auto& c : cases) {
        const TDateTime date = DateOfTimeCounter(c.counter, c.epoch);
        EXPECT_EQ(DateTimeOfDay(date), c.moment) << c.counter;
        EXPECT_EQ(TimeCounterOf(date, c.epoch), c.counter) << c.counter;
    }
}

TEST(DateTimeTest, TimeCounterRoundsToTheNearestHalfSecond) {
    const double quarterSecond = 0.5 / HalfSecondsPerDay;
    EXPECT_EQ(TimeCounterOf(CounterEpoch + 10 * quarterSecond + quarterSecond / 2, CounterEpoch),
              5);
    EXPECT_EQ(TimeCounterOf(CounterEpoch + 11 * quarterSecond + quarterSecond / 2, CounterEpoch),
              6);
    EXPECT_EQ(TimeCounterOf(CounterEpoch - 5 * quarterSecond / 2, CounterEpoch), -1);
}

// Counters of handheld dates: before 2000 they wrap like the computers' counters; a date that is
// no number gives none.
TEST(DateTimeTest, DwordCounterWrapsAndRefusesNonNumbers) {
    EXPECT_EQ(TimeCounterOfDate(36526.5), 86400u);
    EXPECT_EQ(TimeCounterOfDate(36525), 0x100000000u - 172800);
    for (double bad : {std::nan(""), HUGE_VAL, -1e300})
        EXPECT_EQ(TimeCounterOfDate(bad), 0u) << bad;
}

} // namespace
