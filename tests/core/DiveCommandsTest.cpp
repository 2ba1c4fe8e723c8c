// The dive commands' table work: queries on the raw table, delete with the template passing on,
// the time-zone shift with renumbering, insert and the template by number.

#include "core/store/DiveCommands.h"
#include "core/units/FieldTexts.h"
#include "support/LogbookFixture.h"

#include <gtest/gtest.h>

namespace {

class DiveCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        context.Switches.RegistryBaseKey = "Software\\Fathomlog";
        context.SetProgramFolder(BinDir());
        platform::db::Connection db;
        MakeLogbook(dir.filePath("d.flb"), db);
        // Five dives on consecutive days at noon, numbered 1-5 in date order.
        for (int n = 1; n <= 5; ++n)
            Exec(db,
                 "INSERT INTO Dives (Idx, DiveNumber, Date, Immersion) VALUES (:i, :n, :d, 0.5)",
                 {{"i", 10 * n}, {"n", n}, {"d", 45000 + n}});
        db.close();
        ASSERT_TRUE(data.OpenLogbook(dir.filePath("d.flb")))
            << prompts.texts().join("|").toStdString();
        data.List.SetOrderDirection(false); // list in dive-number order, first dive on top
    }
    TDiveSelection select(std::initializer_list<int> idx) {
        TDiveSelection s;
        for (int i : idx) {
            EXPECT_TRUE(data.tblDive.locate("Idx", i));
            s.push_back(data.tblDive.bookmark());
        }
        return s;
    }
    QStringList numbers() {
        QStringList out;
        platform::db::Statement s(data.Connection,
                                  "SELECT Idx, DiveNumber FROM Dives ORDER BY Date, Immersion");
        while (s.step())
            out << QStringLiteral("%1:%2").arg(s.integer(0)).arg(s.integer(1));
        return out;
    }
    int storedTemplate() {
        platform::db::Statement s(data.Connection, "SELECT Template FROM Fathomlog");
        return s.step() ? int(s.integer(0)) : -2;
    }
    double stored(const char* column, int idx) {
        platform::db::Statement s(
            data.Connection, QStringLiteral("SELECT %1 FROM Dives WHERE Idx = :i").arg(column));
        s.bind("i", idx);
        return s.step() ? s.real(0) : -1;
    }
    QTemporaryDir dir;
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    TDiveData data{context};
};

TEST_F(DiveCommandsTest, RawTableQueries) {
    EXPECT_TRUE(DiveNumbersFollowDates(data));
    EXPECT_EQ(IdxOfDiveNumber(data, 3), 30);
    EXPECT_EQ(IdxOfDiveNumber(data, 9), -1);
    EXPECT_EQ(DiveNumberOfIdx(data, 40), 4);
    EXPECT_EQ(DiveNumberOfIdx(data, 99), 1);
    Exec(data.Connection, "UPDATE Dives SET DiveNumber = 3 WHERE Idx = 40");
    EXPECT_FALSE(DiveNumbersFollowDates(data)); // equal numbers do not rise
    Exec(data.Connection, "DELETE FROM Dives WHERE Idx <> 10");
    EXPECT_TRUE(DiveNumbersFollowDates(data));
}

TEST_F(DiveCommandsTest, NearestUnselectedDive) {
    const struct {
        const char* name;
        int from;
        std::initializer_list<int> selected;
        int expected;
    } cases[] = {
        {"itself when unselected", 30, {20}, 30},
        {"the one before the selection", 30, {30, 40}, 20},
        {"after it when nothing before survives", 20, {10, 20, 30}, 40},
        {"first row when not listed", 77, {}, 10},
        {"none left", 30, {10, 20, 30, 40, 50}, 0},
    };
    for (const auto& c : cases) {
        const TDiveSelection s = select(c.selected);
        data.tblDive.locate("Idx", 50);
        EXPECT_EQ(NearestUnselectedDive(data, c.from, s), c.expected) << c.name;
        EXPECT_EQ(data.List.CurrentDiveIdx(), 50) << c.name; // the list keeps its place
    }
}

TEST_F(DiveCommandsTest, DeletePassesTheTemplateOnAndRenumbers) {
    data.SetTemplateDive(30);
    data.tblDive.locate("Idx", 30);
    DeleteDives(data, select({30, 40}));
    EXPECT_EQ(data.Tables.TemplateDiveIdx, 20);
    EXPECT_EQ(storedTemplate(), 20);
    EXPECT_EQ(numbers(), QStringList({"10:1", "20:2", "50:3"}));
    EXPECT_EQ(data.List.CurrentDiveIdx(), 20);

    // A template outside the deleted dives stays.
    DeleteDives(data, select({50}));
    EXPECT_EQ(data.Tables.TemplateDiveIdx, 20);

    DeleteDives(data, select({10, 20}));
    EXPECT_EQ(data.Tables.TemplateDiveIdx, 0);
    EXPECT_TRUE(data.tblDive.isEmpty());
}

TEST_F(DiveCommandsTest, TimeZoneShiftRenumbersOnlyWhenTheOrderBreaks) {
    // Dive 2 by one hour: still between its neighbours.
    EXPECT_FALSE(AdjustTimeZone(data, select({20}), 1.0 / 24));
    EXPECT_EQ(numbers(), QStringList({"10:1", "20:2", "30:3", "40:4", "50:5"}));
    EXPECT_NEAR(stored("Immersion", 20) * 24, 13, 1e-6);
    // Dive 2 by two days: past dive 3, numbers follow the dates again.
    EXPECT_TRUE(AdjustTimeZone(data, select({20}), 2));
    EXPECT_EQ(numbers(), QStringList({"10:1", "30:2", "40:3", "20:4", "50:5"}));
    EXPECT_EQ(stored("Date", 20), 45004);
}

TEST_F(DiveCommandsTest, InsertAndTemplateByNumber) {
    const int idx = InsertDive(data, TTemplateChoice{}, 45100.25);
    EXPECT_EQ(data.List.CurrentDiveIdx(), idx);
    EXPECT_TRUE(data.List.Descending);
    EXPECT_EQ(stored("Date", idx), 45100);

    SetTemplateByNumber(data, 4);
    EXPECT_EQ(data.Tables.TemplateDiveIdx, 40);
    SetTemplateByNumber(data, 99);
    EXPECT_EQ(data.Tables.TemplateDiveIdx, -1);
}

// A new dive's temperatures were never measured: they are stored as a download stores a
// temperature its computer did not measure and shown as not set, not as 0 degrees. A template
// dive passes on what it holds, and its empty temperature as not measured.
TEST_F(DiveCommandsTest, AnInsertedDiveHasNoMeasuredTemperature) {
    const char* columns[] = {"AirTemperature", "MinWaterTemperature", "MaxWaterTemperature"};
    const int idx = InsertDive(data, TTemplateChoice{}, 45100.25);
    ASSERT_EQ(data.List.CurrentDiveIdx(), idx);
    for (const char* column : columns) {
        SCOPED_TRACE(column);
        EXPECT_TRUE(TemperatureNotSet(stored(column, idx))) << stored(column, idx);
        EXPECT_EQ(data.tblDive.field(column).text(), "---");
    }

    Exec(data.Connection, "UPDATE Dives SET AirTemperature = 24.5 WHERE Idx = 30");
    SetTemplateByNumber(data, 3);
    const int copied = InsertDive(data, TTemplateChoice{true, false}, 45101.25);
    EXPECT_DOUBLE_EQ(stored("AirTemperature", copied), 24.5);
    EXPECT_TRUE(TemperatureNotSet(stored("MinWaterTemperature", copied)));
    EXPECT_TRUE(TemperatureNotSet(stored("MaxWaterTemperature", copied)));
}

} // namespace
