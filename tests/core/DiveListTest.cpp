// The dive list: order, filter, shown dives, selection and the fields read from the Log blob.

#include "core/data/DiveList.h"
#include "core/base/AppContext.h"
#include "platform/db/Dataset.h"
#include "support/DiveListFixture.h"

#include <QSignalSpy>
#include <QtEndian>
#include <functional>
#include <set>

using fixture::insert;
using fixture::scalar;

namespace {

// Builds a zeroed block of size bytes and writes the given 32-bit words, 16-bit words and single
// bytes at their offsets, little-endian. Later writes overwrite earlier ones where they overlap,
// and no offset is checked against the size.
QByteArray block(int size, std::initializer_list<std::pair<int, quint32>> u32s,
                 std::initializer_list<std::pair<int, quint16>> u16s = {},
                 std::initializer_list<std::pair<int, quint8>> bytes = {}) {
    QByteArray b(size, '\0');
    for (const auto& [at, v] : u32s)
        qToLittleEndian(v, b.data() + at);
    for (const auto& [at, v] : u16s)
        qToLittleEndian(v, b.data() + at);
    for (const auto& [at, v] : bytes)
        b[at] = char(v);
    return b;
}

// Each case gives a Log block and a model type to ComputeLogFields and names which of CNS before
// and after, average heart rate and average depth it yields; an empty optional means the field
// stays unset.
TEST(DiveListFields, ReadFromLogPerModelType) {
    // These are settings-word bits for the cases: gauge leaves the CNS values unset, and hr makes
    // family 17 report an average heart rate.
    constexpr quint32 gauge = 0x1000, hr = 0x80000000u;
    struct Case {
        const char* name;
        QByteArray log;
        qint64 type;
        std::optional<int> before, after, avgHr;
        std::optional<double> avgDepth;
    } cases[] = {
        {"16", block(92, {{52, 0x0C800000}}, {{28, 40}}), 16, 13, 40, {}, {}},
        {"17", block(152, {{92, hr}, {112, 0x05000000}}, {{24, 1234}, {40, 7}}, {{34, 88}}),
         17 + 2 * 4096, 5, 7, 88, 12.34},
        {"17 gauge",
         block(152, {{92, gauge}, {112, 0x05000000}}, {{24, 1234}, {40, 7}}),
         17,
         {},
         {},
         {},
         12.34},
        {"18", block(108, {{68, 0x03000000}}, {{36, 9}, {30, 500}}), 18, 3, 9, {}, {}},
        {"18 gauge",
         block(108, {{52, gauge}, {68, 0x03000000}}, {{36, 9}, {30, 500}}),
         18,
         {},
         {},
         {},
         5.0},
        {"19", block(116, {{76, 0x01000000}}, {{42, 2}, {24, 300}}), 19, 1, 2, {}, 3.0},
        {"20", block(100, {{60, 0x02000000}}, {{28, 4}}), 20, 2, 4, {}, {}},
        {"24 capped", block(132, {{92, 0xFA000000}}, {{26, 250}}), 24, 199, 199, {}, {}},
        {"28", block(132, {{92, 0x04000000}}, {{26, 6}}), 28, 4, 6, {}, {}},
        {"unknown", block(132, {{92, 0x04000000}}), 3, {}, {}, {}, {}},
        // A block too short for its model's offsets leaves the fields empty.
        {"17 short", block(100, {{92, 0}}, {{24, 1234}}), 17, {}, 0, {}, 12.34},
        {"none", QByteArray(), 17, 0, 0, {}, {}},
    };
    // Traced through the cases: family 16 reads the before value from the word at 52, 0x0C800000
    // giving 13, and the after value from the 16-bit word at 28. Family 24 caps 0xFA and 250 at
    // 199. Family 17 reads its average depth in hundredths at 24, so 1234 gives 12.34. A 100-byte
    // family 17 block leaves CNS before, at 112, unset but still reads the offsets inside it.
    for (const Case& c : cases) {
        // The profile is empty for these cases; only the older-format checks below pass one.
        const TLogFields r = ComputeLogFields(c.log, QByteArray(), c.type);
        EXPECT_EQ(r.CNSBefore, c.before) << c.name;
        EXPECT_EQ(r.CNSAfter, c.after) << c.name;
        EXPECT_EQ(r.AverageHR, c.avgHr) << c.name;
        EXPECT_EQ(r.AverageDepth, c.avgDepth) << c.name;
    }
    // Older format: CNS from the profile's byte 22 when the flags' high byte is set.
    QByteArray older("\x05\x01"
                     "Format92",
                     10);
    // The profile is just long enough to hold byte 22.
    QByteArray profile(23, '\0');
    profile[22] = char(25); // 2.5 rounds to 2 -> 10
    EXPECT_EQ(ComputeLogFields(older, profile, 0).CNSBefore, 10);
    // With byte 1 cleared the flag is off, and CNS before comes back as 0 rather than unset.
    older[1] = 0;
    EXPECT_EQ(ComputeLogFields(older, profile, 0).CNSBefore, 0);
}

// Builds a fresh logbook file for each test with two sites and ten dives, then declares the
// calculated fields and builds the list. Members are declared in this order so the connection
// outlives the dataset, tables and list built on it.
class DiveListTest : public ::testing::Test {
protected:
    TAppContext context; // the logbook key comes from its user settings
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        fixture::createLogbook(db, dir.filePath("t.flb"));
        // Site names sort opposite to their Idx: Alpha holds the dives whose number divides by 3
        // (3, 6 and 9), and Bravo holds the rest.
        const qint64 siteA = insert(db, "Site", {{"Idx", 1}, {"Text", "Bravo"}});
        // Dates rise in pairs through integer division, so dives 1 and 2 share 1001 and dives 3
        // and 4 share 1002; within a date the odd dive has the later immersion, 0.75 against 0.25.
        const qint64 siteB = insert(db, "Site", {{"Idx", 2}, {"Text", "Alpha"}});
        // Ten dives: numbers 1-10, dates falling with the number for 1-5, two per date.
        for (int n = 1; n <= 10; ++n)
            idx.push_back(insert(db, "Dives",
                                 {{"DiveNumber", n},
                                  {"Date", 1000.0 + (n + 1) / 2},
                                  {"Immersion", n % 2 ? 0.75 : 0.25},
                                  {"SiteIdx", n % 3 ? siteA : siteB},
                                  {"PStart", 200.0},
                                  {"PEnd", 50.0 + n},
                                  {"O2Fraction", 32.0},
                                  {"PPO2Limit", 1.4}}));
        list.DeclareCalculatedFields();
        list.RebuildDiveList();
    }
    // Returns one field's values for every row, as text, in the list's current order.
    QStringList shown(const char* field) {
        QStringList out;
        const int column = ds.field(field).index();
        for (int row = 0; row < ds.recordCount(); ++row)
            out << ds.valueAt(row, column).toString();
        return out;
    }
    QTemporaryDir dir;
    platform::db::Connection db;
    platform::db::Dataset ds{db};
    TLogbookTables tables{db};
    TDiveList list{ds, tables};
    std::vector<qint64> idx;
};

TEST_F(DiveListTest, OrderAndDirection) {
    EXPECT_EQ(shown("DiveNumber").first(), "10"); // newest first by default
    ds.first();
    // The first row is dive 10. DPressure is PStart less PEnd, 200 - 60 = 140. MODT1 is the ppO2
    // limit times 1000 over the oxygen percentage, less 10: 43.75 - 10 = 33.75.
    EXPECT_DOUBLE_EQ(ds.value("DPressure").toDouble(), 140);
    EXPECT_DOUBLE_EQ(ds.value("MODT1").toDouble(), 1.4 * 1000 / 32 - 10);

    list.SetOrderDirection(false);
    list.SetOrderColumn("Date"); // then the time of immersion, same direction
    EXPECT_EQ(list.SecondaryOrder, ", [Immersion]");
    // Ascending by date, then immersion: date 1001 lists dive 2, at 0.25, before dive 1, at 0.75.
    EXPECT_EQ(shown("DiveNumber").mid(0, 4), QStringList({"2", "1", "4", "3"}));

    list.SetOrderColumn("DiveNumber");
    list.SetOrderColumn("site.text"); // by site name, then the previous column
    EXPECT_EQ(list.PrimaryOrder, " ORDER BY [Site.Text]");
    EXPECT_EQ(list.SecondaryOrder, ", [DiveNumber]");
    // Alpha's dives 3, 6 and 9 come first, then Bravo's dives by number.
    EXPECT_EQ(shown("DiveNumber"),
              QStringList({"3", "6", "9", "1", "2", "4", "5", "7", "8", "10"}));
    list.SetOrderDirection(true);
    // Descending turns the secondary order too: Bravo now leads, and its highest numbers are 10
    // and 8.
    EXPECT_EQ(shown("DiveNumber").mid(0, 2), QStringList({"10", "8"}));

    // A column text that is not a plain column, or that names a calculated field such as
    // DPressure, is refused with a db Error.
    EXPECT_THROW(list.SetOrderColumn("Idx; DROP TABLE Dives"), platform::db::Error);
    EXPECT_THROW(list.SetOrderColumn("DPressure"), platform::db::Error);

    // Uses the bracketed name when there is one, otherwise the last word of the column caption.
    EXPECT_EQ(TDiveList::ColumnFieldName("Site [Site.Text]"), "Site.Text");
    EXPECT_EQ(TDiveList::ColumnFieldName("Max. Depth MaxDepth"), "MaxDepth");
    EXPECT_EQ(TDiveList::ColumnFieldName("Date"), "Date");
}

TEST_F(DiveListTest, FilterWithValues) {
    // Values bind to the filter's named parameters; the list is descending by default, so the
    // dives above 7 show as 10, 9, 8.
    list.SetDiveFilter("WHERE Dives.DiveNumber > :n", {{":n", 7}});
    EXPECT_EQ(shown("DiveNumber"), QStringList({"10", "9", "8"}));
    // A filter on a site's text, or one carrying a second statement, is refused, and FilterText
    // keeps the last filter that was accepted.
    EXPECT_THROW(list.SetDiveFilter("WHERE Site.Text = 'x'"), platform::db::Error);
    EXPECT_THROW(list.SetDiveFilter("WHERE 1 = 1; DELETE FROM Dives"), platform::db::Error);
    EXPECT_EQ(list.FilterText, "WHERE Dives.DiveNumber > :n");

    // A filter closing two more parentheses opens the FROM clause with two more.
    list.FilterText = "INNER JOIN Suit AS S ON S.Idx = Dives.SuitIdx)) WHERE (1 = 1)";
    EXPECT_TRUE(list.DiveListSql().contains("FROM ((Dives"));
}

// The keys the list reads at open, from a statement that joins only what the filter and the
// order name, are the list's own dives in its own order.
TEST_F(DiveListTest, KeysMatchTheListForEveryFilterAndOrder) {
    // Site 2 (dives 3, 6 and 9) gets a location, and dives 2 and 5 get a tank, so the orders and
    // filters on Location and Tank1Query have rows to join.
    insert(db, "Location", {{"Idx", 7}, {"Text", "North"}});
    platform::db::Statement(db, "UPDATE Site SET LocationIdx = 7 WHERE Idx = 2").execute();
    insert(db, "Tank", {{"Idx", 3}, {"Text", "Steel"}, {"Volume", 15.0}});
    platform::db::Statement(db, "UPDATE Dives SET Tank1Idx = 3 WHERE DiveNumber IN (2, 5)")
        .execute();
    // Binds only the values the statement declares, so one value map serves both the key statement
    // and the full list statement.
    auto keys = [&](const QString& sql, const QVariantMap& values) {
        platform::db::Statement st(db, sql);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (st.hasParameter(it.key()))
                st.bind(it.key(), it.value());
        std::vector<qint64> out;
        while (st.step())
            out.push_back(st.integer(0));
        return out;
    };
    struct Case {
        const char* filter;
        QVariantMap values;
        const char* order;
        const char* secondary;
    };
    // Orders and filters over joined tables make the key statement join what it needs, and the
    // last filter matches no dive, so two empty results must also agree.
    const Case cases[] = {
        {"", {}, " ORDER BY [DiveNumber]", ""},
        {"", {}, " ORDER BY [Date]", ", [Immersion]"},
        {"", {}, " ORDER BY [Site.Text]", ", [DiveNumber]"},
        {"", {}, " ORDER BY [Location.Text]", ", [DiveNumber]"},
        {"", {}, " ORDER BY [Tank1Query.Volume]", ", [DiveNumber]"},
        {"", {}, " ORDER BY [Tank1Query.TankType.Text]", ", [Date]"},
        {"WHERE Location.Idx = :l", {{"l", 7}}, " ORDER BY [DiveNumber]", ""},
        {"WHERE Dives.DiveNumber BETWEEN :a AND :b", {{"a", 3}, {"b", 8}}, " ORDER BY [PEnd]", ""},
        {"WHERE Tank1Query.Volume > :v", {{"v", 10}}, " ORDER BY [DiveNumber]", ""},
        {"WHERE Dives.Idx = -1", {}, " ORDER BY [DiveNumber]", ""},
    };
    for (const Case& c : cases)
        for (const bool descending : {false, true}) {
            SCOPED_TRACE(std::string(c.filter) + c.order + (descending ? " DESC" : ""));
            // For both directions, the key statement must return the same Idx values, in the same
            // order, as selecting Idx from the full list statement.
            const QString keySql = list.DiveKeySqlFor(c.filter, c.order, c.secondary, descending);
            ASSERT_FALSE(keySql.isEmpty());
            const auto expected =
                keys("SELECT Idx FROM (" +
                         list.DiveListSqlFor(c.filter, c.order, c.secondary, descending) + ")",
                     c.values);
            EXPECT_EQ(keys(keySql, c.values), expected);
        }
    // Joins the order does not need are left out.
    EXPECT_FALSE(list.DiveKeySqlFor("", " ORDER BY [DiveNumber]", "", true).contains("JOIN"));
    // An order that is not a bracketed column gives no key statement.
    EXPECT_TRUE(list.DiveKeySqlFor("", " ORDER BY DiveNumber + 1", "", true).isEmpty());
}

TEST_F(DiveListTest, ShownDivesAndSelection) {
    // TKeyCondition pairs an Excluded flag with dive numbers; with no filter every dive shows,
    // given as excluded with no numbers.
    EXPECT_EQ(list.ShownDivesFilter(), (TKeyCondition{true, {}}));
    list.SetDiveFilter("WHERE Dives.DiveNumber IN (:a, :b, :c)", {{":a", 2}, {":b", 5}, {":c", 9}});
    // Three of ten shown are given as included numbers in list order, six shown as the four
    // excluded, and none shown as included with no numbers; in each case the shorter side is
    // listed.
    EXPECT_EQ(list.ShownDivesFilter(), (TKeyCondition{false, {9, 5, 2}}));
    list.SetDiveFilter("WHERE Dives.DiveNumber <= :n", {{":n", 6}});
    EXPECT_EQ(list.ShownDivesFilter(), (TKeyCondition{true, {7, 8, 9, 10}}));
    list.SetDiveFilter("WHERE Dives.DiveNumber > :n", {{":n", 99}});
    EXPECT_EQ(list.ShownDivesFilter(), (TKeyCondition{false, {}}));
    list.SetDiveFilter({});

    // By key: two dives sharing a number are two keys, a dive numbered -1 is one of them.
    EXPECT_EQ(list.ShownDiveKeys(), (TKeyCondition{true, {}}));
    // Dive 1 is renumbered -1 and dive 4 takes number 5, so filtering on -1 and 5 must give the
    // three keys idx[0], idx[3] and idx[4].
    for (const auto& [key, number] : {std::pair{idx[0], -1}, {idx[3], 5}}) {
        platform::db::Statement st(db, "UPDATE Dives SET DiveNumber = :n WHERE Idx = :i");
        st.bind(":n", number);
        st.bind(":i", key);
        st.execute();
    }
    list.SetDiveFilter("WHERE Dives.DiveNumber IN (:a, :b)", {{":a", -1}, {":b", 5}});
    const TKeyCondition keys = list.ShownDiveKeys();
    EXPECT_FALSE(keys.Excluded);
    EXPECT_EQ(std::set<qint64>(keys.Keys.begin(), keys.Keys.end()),
              (std::set<qint64>{idx[0], idx[3], idx[4]}));
    list.SetDiveFilter({});

    ds.setRecNo(3);
    const std::vector<platform::db::Dataset::Bookmark> marks = {idx[3], idx[8], idx[1]};
    // Returns the Idx of each bookmark in the order given and leaves the current row where it was.
    EXPECT_EQ(list.SelectedDiveIdxList(marks), (std::vector<qint64>{idx[3], idx[8], idx[1]}));
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_TRUE(list.SelectedDiveIdxList({}).empty());

    // After three dives are deleted, the seven left are numbered 7 down to 1 and the current row
    // is idx[0].
    list.DeleteDives(marks);
    list.RenumberDives(-1, std::int32_t(idx[0]));
    EXPECT_EQ(ds.recordCount(), 7);
    EXPECT_EQ(ds.value("Idx").toLongLong(), idx[0]);
    EXPECT_EQ(shown("DiveNumber"), QStringList({"7", "6", "5", "4", "3", "2", "1"}));
    // recNo counts from 1.
    list.LocateDive(12345); // not in the list: the first row
    EXPECT_EQ(ds.recNo(), 1);

    // The saved position is the last of seven rows, and one delete leaves six.
    ds.setRecNo(7);
    list.SaveRecNo();
    list.DeleteDives({idx[0]});
    list.RefreshDiveList();
    list.RestoreRecNo(); // the list became shorter: its last row
    EXPECT_EQ(ds.recNo(), 6);
}

// Selections of any size filter the list through bound keys, and the shown dives' condition
// holds for exactly the listed dives, across the key chunks of one statement.
TEST_F(DiveListTest, KeyFiltersOfAnySize) {
    // Adds dives numbered 11 to 1200, for 1200 keys in all, far more than the ten dives the
    // fixture made.
    db.executeScript(R"(WITH RECURSIVE n(i) AS (SELECT 11 UNION ALL SELECT i + 1 FROM n )"
                     R"(WHERE i < 1200) INSERT INTO "Dives" ("DiveNumber", "Date") )"
                     R"(SELECT i, 2000 + i FROM n)");
    const std::vector<qint64> all = [&] {
        std::vector<qint64> keys;
        platform::db::Statement st(db, R"(SELECT "Idx" FROM "Dives" ORDER BY "Idx")");
        while (st.step())
            keys.push_back(st.integer(0));
        return keys;
    }();
    ASSERT_EQ(all.size(), 1200u);
    struct Case {
        const char* name;
        std::vector<qint64> selected;
        bool excluded;
        std::size_t conditionKeys;
    } cases[] = {
        {"none", {}, false, 0},
        {"one", {all[600]}, false, 1},
        {"most", {all.begin() + 100, all.end()}, true, 100},
        {"every", all, true, 0},
    };
    TKeyTable selection(db, QStringLiteral("fl_test_selection"));
    TKeyTable shownKeys(db, QStringLiteral("fl_test_shown"));
    for (const Case& c : cases) {
        // Filling the table changes only the keys behind the same In() text, so RefreshDiveList
        // reruns the one filter over the new keys.
        selection.Fill(c.selected);
        list.SetDiveFilter(QStringLiteral("WHERE Dives.Idx ") + selection.In());
        list.RefreshDiveList(); // the same filter over other keys
        EXPECT_EQ(std::size_t(ds.recordCount()), c.selected.size()) << c.name;

        // Turned into SQL over DiveNumber, the shown condition must match exactly as many dives as
        // were selected. "most" selects 1100 of 1200 and is described by the 100 left out; "every"
        // excludes none.
        const TKeyCondition shown = list.ShownDivesFilter();
        EXPECT_EQ(shown.Excluded, c.excluded) << c.name;
        EXPECT_EQ(shown.Keys.size(), c.conditionKeys) << c.name;
        const QString matching = QStringLiteral(R"(SELECT COUNT(*) FROM "Dives" WHERE )") +
                                 shownKeys.Condition(QStringLiteral("DiveNumber"), shown);
        EXPECT_EQ(std::size_t(scalar(db, matching).toLongLong()), c.selected.size()) << c.name;
    }
    list.SetDiveFilter({});
}

// A selection that fails half-way gives the list its notifications back.
TEST_F(DiveListTest, SelectionFailureLeavesControlsEnabled) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    // One case closes the dataset; the other leaves an edit pending whose post beforePost refuses.
    // In both, SelectedDives throws, and the dataset's controls must be enabled again afterwards.
    const Case cases[] = {
        {"closed list", [&] { ds.close(); }},
        {"failed post",
         [&] {
             ds.beforePost = [](platform::db::Dataset&) {
                 throw platform::db::Error(platform::db::Error::Kind::General, "refused");
             };
             ds.first();
             ds.edit();
             ds.field("Remarks").setValue("pending");
         }},
    };
    for (const Case& c : cases) {
        list.RebuildDiveList();
        c.arrange();
        EXPECT_THROW(list.SelectedDives({idx[1]}), platform::db::Error) << c.name;
        EXPECT_FALSE(ds.controlsDisabled()) << c.name;
        // The pending edit is cancelled and the hook cleared, so the next case starts in browse
        // state.
        if (ds.isActive())
            ds.cancel();
        ds.beforePost = nullptr;
    }
}

TEST_F(DiveListTest, RefreshSelectionClearsTheFilterAndKeepsTheDive) {
    list.SetDiveFilter("WHERE Dives.DiveNumber < :n", {{":n", 4}});
    ds.last();
    const qint64 current = ds.value("Idx").toLongLong();
    list.RefreshSelection(); // the selection dialog is not shown: nothing happens
    EXPECT_EQ(ds.recordCount(), 3);
    QSignalSpy cleared(&list, &TDiveList::selectionCleared);
    // With the dialog marked open, the refresh drops the filter, reports it once through
    // selectionCleared, and stays on the dive that was current, the last of the three filtered
    // ones.
    list.SelectionDialogOpen = true;
    list.RefreshSelection();
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_EQ(ds.recordCount(), 10);
    EXPECT_EQ(ds.value("Idx").toLongLong(), current);
}

// currentDiveChanged fires only while DiveWindowSync is on and the current dive differs from the
// one last reported; RefreshDiveList forgets that dive, so the next call reports it again.
TEST_F(DiveListTest, DiveWindowFollowsCurrentDive) {
    QSignalSpy reloads(&list, &TDiveList::currentDiveChanged);
    list.srcDive1DataChange();
    EXPECT_EQ(reloads.count(), 0); // not open yet
    list.DiveWindowSync = true;
    list.srcDive1DataChange();
    list.srcDive1DataChange();
    EXPECT_EQ(reloads.count(), 1);
    list.RefreshDiveList(); // forgets the shown dive
    list.srcDive1DataChange();
    EXPECT_EQ(reloads.count(), 2);
}

// A list left without a dive is a change of the current dive too: the dive window must stop
// showing the dive of before (filtered away, deleted, or of the logbook closed), once.
TEST_F(DiveListTest, DiveWindowIsToldWhenNoDiveIsLeft) {
    // Emptying the list, reopening it on a dive and closing the dataset are each reported once.
    // Repeated calls while empty stay silent, and with DiveWindowSync off nothing is reported.
    QSignalSpy reloads(&list, &TDiveList::currentDiveChanged);
    list.DiveWindowSync = true;
    list.srcDive1DataChange();
    ASSERT_EQ(reloads.count(), 1);
    list.SetDiveFilter("WHERE Dives.DiveNumber < :n", {{":n", 0}});
    ASSERT_TRUE(ds.isEmpty());
    list.srcDive1DataChange();
    list.srcDive1DataChange();
    EXPECT_EQ(reloads.count(), 2);
    list.SetDiveFilter("WHERE Dives.DiveNumber < :n", {{":n", 4}});
    list.srcDive1DataChange();
    EXPECT_EQ(reloads.count(), 3);
    ds.close(); // the logbook closes
    list.srcDive1DataChange();
    EXPECT_EQ(reloads.count(), 4);
    list.DiveWindowSync = false; // the dive editor is open
    ds.open();
    list.srcDive1DataChange();
    EXPECT_EQ(reloads.count(), 4);
}

// Listeners hear the direction in the order they connected, then the rebuilt list shows dive 1
// first, and then the navigator buttons update; the repeated false emits nothing.
TEST_F(DiveListTest, SeveralWindowsFollowTheOrderDirection) {
    QStringList events;
    for (const char* window : {"grid", "navigator"})
        QObject::connect(&list, &TDiveList::orderDirectionChanged, [&events, window](bool d) {
            events << QString("%1 %2").arg(window, d ? "descending" : "ascending");
        });
    QObject::connect(&list, &TDiveList::diveListRebuilt,
                     [&] { events << "rebuilt " + shown("DiveNumber").first(); });
    QObject::connect(&list, &TDiveList::navigatorStateChanged, [&] { events << "buttons"; });
    list.SetOrderDirection(false);
    list.SetOrderDirection(false); // unchanged: nobody hears of it
    EXPECT_EQ(events,
              QStringList({"grid ascending", "navigator ascending", "rebuilt 1", "buttons"}));
}

// aboutToRefresh fires while the edit is still pending; the refresh then posts it, leaving browse
// state with the value stored.
TEST_F(DiveListTest, PendingEditIsPostedBeforeTheRefresh) {
    ds.first();
    ds.edit();
    ds.field("Remarks").setValue("kept");
    QStringList states;
    QObject::connect(&list, &TDiveList::aboutToRefresh, [&] {
        states << (ds.state() == platform::db::DatasetState::Edit ? "edit" : "browse");
    });
    list.RefreshDiveList();
    EXPECT_EQ(states, QStringList{"edit"});
    EXPECT_EQ(ds.state(), platform::db::DatasetState::Browse);
    EXPECT_EQ(ds.value("Remarks").toString(), "kept");
}

} // namespace
