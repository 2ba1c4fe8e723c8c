// The selection's filter from the dialog's criteria, run through the dive list on a small logbook.

#include "logbook/divelist/DiveSelection.h"
#include "core/base/AppContext.h"
#include "core/data/DiveList.h"
#include "logbook/divelist/SelectCriteriaJson.h"
#include "platform/db/Dataset.h"
#include "platform/time/DateTime.h"
#include "support/DiveListFixture.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <map>

using fixture::insert;

namespace {

// One minute as a fraction of a day (1440 minutes per day); dive times are multiplied by it before
// they are stored, so a 60-minute dive is stored as 60/1440 ≈ 0.0417.
constexpr double kMinute = 1.0 / 1440;
constexpr qint64 kDay = 45000;

// Formats a day number in the dd.MM.yyyy form these tests type date bounds in; dateText(kDay + 2)
// gives "17.03.2023".
QString dateText(qint64 day) {
    return DateOfDay(day).toString(QStringLiteral("dd.MM.yyyy"));
}

// Builds a small logbook in a temporary directory: two locations, one site each, three buddies and
// six dives. The select helper then runs criteria through BuildSelectionClause and the list's
// filter. Members are constructed in declaration order (dir, db, ds, tables, list), which matters
// because ds, tables and list each take an earlier member. context is declared first, so it
// outlives the rest.
class DiveSelectionTest : public ::testing::Test {
protected:
    TAppContext context; // the logbook key comes from its user settings
    // Lookup rows are inserted before the dives that point at them. The calculated fields are
    // declared and the list rebuilt only after every row is in. A dive number, site, remark or
    // buddy that any case below expects comes from these rows.
    void SetUp() override {
        // ASSERT inside SetUp ends the test at once if the temporary directory could not be made.
        ASSERT_TRUE(dir.isValid());
        fixture::createLogbook(db, dir.filePath("t.flb"));
        // Location 1 holds only site 1 and location 2 only site 2, so a location key and its site
        // key select the same dives here: dives 1 and 3 for key 1, dives 2 and 4 for key 2.
        insert(db, "Location", {{"Idx", 1}, {"Text", "Red Sea"}});
        insert(db, "Location", {{"Idx", 2}, {"Text", "Bonaire"}});
        insert(db, "Site", {{"Idx", 1}, {"Text", "Reef"}, {"LocationIdx", 1}});
        insert(db, "Site", {{"Idx", 2}, {"Text", "Wall"}, {"LocationIdx", 2}});
        for (const auto& [idx, text] : {std::pair{1, "Anna"}, {2, "Ben"}, {3, "Cleo"}})
            insert(db, "Buddy", {{"Idx", idx}, {"Text", text}});
        // site and remarks are QVariant so a dive can store a null value (dive 5), kept apart from
        // the empty remark of dive 6. Dive 1's 18.288 m is exactly 60 ft (60 × 0.3048). Dive 5's
        // 59.9999999 minutes lists as 60. Dive 2 names buddy 1 twice, which yields two relation
        // rows.
        struct Dive {
            int number;
            double date, minutes, depth;
            QVariant site, remarks;
            std::vector<int> buddies;
        } dives[] = {
            // Numbers out of table order: bounds compare numbers, not positions.
            {1, kDay + 0.4, 60, 18.288, 1, "Dived with O'Brien", {1, 2}},
            {3, kDay + 2, 61, 30.0, 1, "axb test", {2}},
            {2, kDay + 1, 45, 12.0, 2, "50% visibility", {1, 1}},
            {4, kDay + 2.5, 30, 5.5, 2, "a_b", {}},
            {5, kDay + 3, 59.9999999, 40.0, QVariant(), QVariant(), {1, 2}},
            {6, kDay + 4, 10, 3.0, QVariant(), "", {3}},
        };
        // The dive row is inserted first because its returned key is what each BuddyRelation row
        // links to.
        for (const Dive& d : dives) {
            // DiveTime is stored in days, so d.minutes * kMinute turns 45 minutes into 45/1440.
            const qint64 idx = insert(db, "Dives",
                                      {{"DiveNumber", d.number},
                                       {"Date", d.date},
                                       {"DiveTime", d.minutes * kMinute},
                                       {"MaxDepth", d.depth},
                                       {"SiteIdx", d.site},
                                       {"Remarks", d.remarks}});
            // One relation row per listed buddy, duplicates included; dive 2 gets two rows for
            // buddy 1 and dive 4 gets none.
            for (const int b : d.buddies)
                insert(db, "BuddyRelation", {{"DiveIdx", idx}, {"Idx", b}});
        }
        // Calculated fields are declared before the rebuild so the rebuilt list can carry them.
        list.DeclareCalculatedFields();
        list.RebuildDiveList();
    }
    // Builds the clause with kDay + 4 (dive 6's day) as today. Hands the clause text and its bound
    // values to the list's filter, then reads DiveNumber row by row from ds. The result is the
    // filtered list's dive numbers, in list order, as strings.
    QStringList select(const TSelectCriteria& c, const TSelectFormats& f = {}) {
        // With today at kDay + 4, an empty From date selects only dive 6.
        const TSelectionClause clause = BuildSelectionClause(c, f, DateOfDay(kDay + 4));
        list.SetDiveFilter(clause.Text, clause.Values);
        QStringList out;
        // The column index is looked up once by field name, not on every row.
        const int column = ds.field("DiveNumber").index();
        for (int row = 0; row < ds.recordCount(); ++row)
            out << ds.valueAt(row, column).toString();
        return out;
    }
    QTemporaryDir dir;
    platform::db::Connection db;
    platform::db::Dataset ds{db};
    TLogbookTables tables{db};
    TDiveList list{ds, tables};
};

using Set = std::function<void(TSelectCriteria&, TSelectFormats&)>;
// The enum values become plain ints so they can index the Checked and Lookup maps of
// TSelectCriteria.
constexpr int kBuddies = int(TSelectRelation::Buddies);
constexpr int kLocation = int(TSelectLookup::Location);
constexpr int kSite = int(TSelectLookup::Site);

// Each case starts from default criteria and formats, and its lambda ticks what it needs. The
// remark cases check literal matching: "a_b" finds only dive 4, not "axb test", and "50%" finds
// only dive 2. An empty remark finds dives 1 to 4: dive 5's null and dive 6's empty remark both
// fail.
TEST_F(DiveSelectionTest, CriteriaFindTheirDives) {
    struct Case {
        const char* name;
        Set set;
        QStringList expected; // dive numbers in list order (newest first)
    } cases[] = {
        {"nothing ticked lists no dive", [](auto&, auto&) {}, {}},
        {"numbers",
         [](auto& c, auto&) {
             // Numbers 2 to 4 are compared by value. Dive 3 is stored before dive 2, yet all three
             // are found and dives 1, 5 and 6 are not.
             c.Number = {{2}, {4}};
         },
         {"4", "3", "2"}},
        {"number To below From is From",
         [](auto& c, auto&) {
             // A To of 2 below the From of 4 is replaced by the From, so the range becomes 4..4.
             c.Number = {{4}, {2}};
         },
         {"4"}},
        {"number without To",
         [](auto& c, auto&) {
             // An absent To equals the From, giving 5..5.
             c.Number = {{5}, {}};
         },
         {"5"}},
        {"dates whole days",
         [](auto& c, auto&) {
             // Dive 3 at kDay + 2 and dive 4 at kDay + 2.5 both fall on 17 March. So a one-day
             // range covers the whole day, not just its first instant.
             c.Date = TSelectRange{dateText(kDay + 2), dateText(kDay + 2)};
         },
         {"4", "3"}},
        {"empty From date is today", [](auto& c, auto&) { c.Date = TSelectRange{}; }, {"6"}},
        {"dive time of exactly the bound",
         [](auto& c, auto&) {
             // 60..60 takes dive 1 (60 min) and dive 5 (59.9999999 min, listed as 60); dive 3's 61
             // is outside.
             c.DiveTime = TSelectRange{"60", "60"};
         },
         {"5", "1"}},
        {"dive time without To",
         [](auto& c, auto&) {
             // An empty To string also becomes the From, so only dive 3's 61 minutes match.
             c.DiveTime = TSelectRange{"61", ""};
         },
         {"3"}},
        {"dive time To below From",
         [](auto& c, auto&) {
             // To 30 below From 45 becomes 45..45, which is dive 2.
             c.DiveTime = TSelectRange{"45", "30"};
         },
         {"2"}},
        {"unreadable dive time is 0..0",
         [](auto& c, auto&) {
             // An unreadable From makes both bounds 0 even though the To of 60 is readable. No
             // dive here is 0 minutes long, so nothing is found.
             c.DiveTime = TSelectRange{"x", "60"};
         },
         {}},
        {"depth in metres",
         [](auto& c, auto&) {
             // 12..30 m takes dive 2 (12.0), dive 1 (18.288) and dive 3 (30.0); dive 4 (5.5) and
             // dive 5 (40) fall outside.
             c.MaxDepth = TSelectRange{"12", "30"};
         },
         {"3", "2", "1"}},
        {"depth in feet exactly",
         [](auto& c, auto& f) {
             // With feet shown, 60..60 ft finds dive 1, whose 18.288 m is exactly 60 ft.
             c.MaxDepth = TSelectRange{"60", "60"};
             f.LengthUnit = 1;
         },
         {"1"}},
        // A unit typed after a bound is read: the other unit converted, as the list shows it.
        {"feet typed where metres are shown",
         [](auto& c, auto&) {
             c.MaxDepth = TSelectRange{"60 ft", "60 ft"};
         },
         {"1"}},
        {"metres typed where feet are shown",
         [](auto& c, auto& f) {
             // With feet shown, 25 m and 40 m become 82 and 131 ft. That takes dive 3 (30 m, about
             // 98 ft) and dive 5 (40 m, about 131 ft).
             c.MaxDepth = TSelectRange{"25 m", "40m"};
             f.LengthUnit = 1;
         },
         {"5", "3"}},
        {"the shown unit typed",
         [](auto& c, auto&) {
             // Both "m" and "metres" after a number are accepted as the shown unit, giving 12..12
             // m, which is dive 2.
             c.MaxDepth = TSelectRange{"12 m", "12 metres"};
         },
         {"2"}},
        {"reversed dates: To is From",
         [](auto& c, auto&) {
             // A To day before the From day is replaced by the From, so only kDay + 3 (dive 5)
             // remains.
             c.Date = TSelectRange{dateText(kDay + 3), dateText(kDay + 2)};
         },
         {"5"}},
        {"depth with decimal comma",
         [](auto& c, auto& f) {
             // The comma is read as the decimal mark only because the formats say so; 5,5 becomes
             // 5.5 and finds dive 4.
             c.MaxDepth = TSelectRange{"5,5", "5,5"};
             f.DecimalSeparator = QLatin1Char(',');
         },
         {"4"}},
        {"location by key",
         [](auto& c, auto&) { c.Lookup[kLocation] = std::vector<qint64>{1}; },
         {"3", "1"}},
        {"site by key",
         [](auto& c, auto&) { c.Lookup[kSite] = std::vector<qint64>{2}; },
         {"4", "2"}},
        {"lookup key no longer present finds nothing",
         [](auto& c, auto&) { c.Lookup[kLocation] = std::vector<qint64>{99}; },
         {}},
        {"two buddies: dives with both, highest Idx too",
         [](auto& c, auto&) {
             // Only dives that have every checked buddy match. Dives 1 and 5 have both 1 and 2.
             // Dive 2 has only buddy 1, though it has two rows for that buddy.
             c.Checked[kBuddies] = std::vector<qint64>{1, 2};
         },
         {"5", "1"}},
        {"a duplicate relation row never counts twice",
         [](auto& c, auto&) {
             // No dive has buddies 1 and 3. Dive 2's two rows for buddy 1 must not make up the
             // count of two checked buddies.
             c.Checked[kBuddies] = std::vector<qint64>{1, 3};
         },
         {}},
        {"relation no dive meets narrows other criteria to none",
         [](auto& c, auto&) {
             // Location 1 alone gives dives 1 and 3, but no dive has buddies 2 and 3. The criteria
             // are combined, so nothing is left.
             c.Lookup[kLocation] = std::vector<qint64>{1};
             c.Checked[kBuddies] = std::vector<qint64>{2, 3};
         },
         {}},
        {"nothing checked adds nothing",
         [](auto& c, auto&) {
             // An empty checked list adds no condition; the location alone decides.
             c.Lookup[kLocation] = std::vector<qint64>{1};
             c.Checked[kBuddies] = std::vector<qint64>{};
         },
         {"3", "1"}},
        {"a checked key no longer present finds nothing",
         [](auto& c, auto&) {
             // Key 42 has no relation rows, so no dive can have both checked buddies.
             c.Checked[kBuddies] = std::vector<qint64>{1, 42};
         },
         {}},
        {"remarks with a quote", [](auto& c, auto&) { c.Remarks = "O'Brien"; }, {"1"}},
        {"remarks with a percent sign", [](auto& c, auto&) { c.Remarks = "50%"; }, {"2"}},
        {"remarks with an underscore", [](auto& c, auto&) { c.Remarks = "a_b"; }, {"4"}},
        {"remarks with a backslash", [](auto& c, auto&) { c.Remarks = "\\"; }, {}},
        {"empty remarks: dives with remarks",
         [](auto& c, auto&) { c.Remarks = ""; },
         {"4", "3", "2", "1"}},
        {"criteria combine",
         [](auto& c, auto&) {
             // Numbers 1..3 give dives 1, 2 and 3; buddy 2 keeps dives 1 and 3.
             c.Number = {{1}, {3}};
             c.Checked[kBuddies] = std::vector<qint64>{2};
         },
         {"3", "1"}},
    };
    // Fresh criteria and formats for every case, so no setting leaks from one case into the next;
    // the case name is added to a failed check.
    for (const Case& k : cases) {
        TSelectCriteria c;
        TSelectFormats f;
        k.set(c, f);
        EXPECT_EQ(select(c, f), k.expected) << k.name;
    }
}

// A bound finds the dives the list shows inside it: depths as rounded to 0.1 m or to whole feet,
// dive times as rounded to whole minutes.
TEST_F(DiveSelectionTest, BoundsMatchTheListedRounding) {
    // The numbers 10 to 17 are dated kDay + number. Depths and times sit near the rounding edges
    // of tenths of a metre, whole feet and whole minutes. The trailing comments show each dive as
    // the list shows it.
    struct Dive {
        int number;
        double minutes, depth; // listed as: metres, feet
    } dives[] = {
        {10, 59.4, 2.9},   // 2.9 m, 10 ft
        {11, 59.6, 3.04},  // 3.0 m, 10 ft
        {12, 60.4, 6.149}, // 6.1 m, 20 ft
        {13, 60.6, 6.2},   // 6.2 m, 20 ft
        {14, 30, 18.2},    // 18.2 m, 60 ft
        {15, 30, 18.4},    // 18.4 m, 60 ft
        {16, 30, 2.5},     // 2.5 m, 8 ft
        {17, 30, 0.0},     // depth not known
    };
    for (const Dive& d : dives)
        insert(db, "Dives",
               {{"DiveNumber", d.number},
                {"Date", kDay + d.number},
                {"DiveTime", d.minutes * kMinute},
                {"MaxDepth", d.depth}});
    struct Case {
        const char* name;
        Set set;
        QStringList expected;
    } cases[] = {
        {"10 to 20 ft",
         [](auto& c, auto& f) {
             // 10..20 ft takes every dive listed as 10 or 20 ft (10 to 13). Dive 16's 2.5 m lists
             // as 8 ft and is outside.
             c.MaxDepth = TSelectRange{"10", "20"};
             f.LengthUnit = 1;
         },
         {"13", "12", "11", "10"}},
        {"60 to 60 ft",
         [](auto& c, auto& f) {
             // Dives 14 (18.2 m) and 15 (18.4 m) both list as 60 ft and both match.
             c.MaxDepth = TSelectRange{"60", "60"};
             f.LengthUnit = 1;
         },
         {"15", "14"}},
        {"fractional feet reach the whole feet inside",
         [](auto& c, auto& f) {
             // Fractional feet bounds take the listed whole feet inside them: only 10 ft lies in
             // 9.5..10.5, which is dives 10 and 11.
             c.MaxDepth = TSelectRange{"9.5", "10.5"};
             f.LengthUnit = 1;
         },
         {"11", "10"}},
        {"3.0 to 6.1 m",
         [](auto& c, auto&) {
             // 3.0..6.1 m takes dive 11 (3.04, listed 3.0) and dive 12 (6.149, listed 6.1). Dive
             // 10 (2.9) and dive 13 (6.2) are outside.
             c.MaxDepth = TSelectRange{"3", "6.1"};
         },
         {"12", "11"}},
        {"2.9 to 2.9 m",
         [](auto& c, auto&) {
             // An empty To makes 2.9..2.9, which is dive 10 only.
             c.MaxDepth = TSelectRange{"2.9", ""};
         },
         {"10"}},
        {"a bare separator reads both bounds as 0.0",
         [](auto& c, auto&) {
             // An unreadable From makes both bounds 0.0 here, so only dive 17, whose depth is 0,
             // is found.
             c.MaxDepth = TSelectRange{".", "20"};
         },
         {"17"}},
        {"a bare separator as To too",
         [](auto& c, auto&) {
             // The bare separator has the same effect as the To: both bounds become 0.0.
             c.MaxDepth = TSelectRange{"2", "."};
         },
         {"17"}},
        {"59 min",
         [](auto& c, auto&) {
             // 59.4 minutes lists as 59 and 59.6 as 60, so only dive 10 matches.
             c.DiveTime = TSelectRange{"59", "59"};
         },
         {"10"}},
        {"60 min",
         [](auto& c, auto&) {
             // 59.6 and 60.4 both list as 60 (dives 11 and 12); 60.6 lists as 61.
             c.DiveTime = TSelectRange{"60", "60"};
         },
         {"12", "11"}},
        {"59 to 61 min",
         [](auto& c, auto&) {
             // 59..61 takes dives 10 to 13; dives 14 to 17 are 30 minutes.
             c.DiveTime = TSelectRange{"59", "61"};
         },
         {"13", "12", "11", "10"}},
    };
    for (const Case& k : cases) {
        TSelectCriteria c;
        TSelectFormats f;
        k.set(c, f);
        // Set after the case's lambda so it always applies; it limits results to this test's dives
        // and keeps SetUp's dives out of every expectation.
        c.Number = {{10}, {17}};
        EXPECT_EQ(select(c, f), k.expected) << k.name;
    }
}

// The typed remark must reach the query only as a bound value named ":remarks", wrapped in % signs
// for a contains-match, never inside the clause text. Criteria with nothing ticked must build
// exactly NoDiveClause().
TEST_F(DiveSelectionTest, ValuesAreBoundNeverSpliced) {
    TSelectCriteria c;
    c.Remarks = "O'Brien";
    c.Lookup[kLocation] = std::vector<qint64>{1};
    const TSelectionClause clause = BuildSelectionClause(c, {}, DateOfDay(kDay));
    EXPECT_FALSE(clause.Text.contains("Brien"));
    EXPECT_EQ(clause.Values.value(":remarks").toString(), "%O'Brien%");
    EXPECT_EQ(BuildSelectionClause({}, {}, DateOfDay(kDay)).Text, NoDiveClause());
}

TEST_F(DiveSelectionTest, JsonCriteriaByCaption) {
    struct Case {
        const char* json;
        QStringList expected;
        const char* error; // start of the refusal, or null
    } cases[] = {
        {R"({"Buddies": ["Anna", "Ben"]})", {"5", "1"}, nullptr},
        {R"({"Location": "Red Sea", "Remarks": "O'Brien"})", {"1"}, nullptr},
        {R"({"Remarks": "o'BRIEN"})", {"1"}, nullptr},
        {R"({"Number": {"From": 2, "To": 4}})", {"4", "3", "2"}, nullptr},
        // The dialog's number lists in table order (1, 3, 2, 4, 5, 6): first to last.
        {R"({"Number": {}})", {"6", "5", "4", "3", "2", "1"}, nullptr},
        {R"({"Number": {"From": 4}})", {"6", "5", "4"}, nullptr},
        {R"({"Number": {"To": 2}})", {"2", "1"}, nullptr},
        {R"({"Dive Time": {"From": 60, "To": 6e1}})", {"5", "1"}, nullptr},
        // Beyond the longest dive, however many digits: refused, not read as 0.
        {R"({"Dive Time": {"From": 1e30}})", {}, "Dive Time: "},
        {R"({"Dive Time": {"From": "99999999999999999999"}})", {}, "Dive Time: "},
        {R"({"Dive Time": {"From": "0", "To": "9999999999"}})", {}, "Dive Time: "},
        {R"({"Max Depth": {"To": "1e3"}})", {}, "Max Depth: "},
        {R"({"Max Depth": {"From": "700"}})", {}, "Max Depth: "},
        // Dive times are whole minutes, as the list shows them: a fraction is refused.
        {R"({"Dive Time": {"From": 45.5}})", {}, "Dive Time: 45.5 is not a whole number"},
        {R"({"Dive Time": {"From": 44, "To": 45.4}})", {}, "Dive Time: 45.4 is not a whole"},
        {R"({"Dive Time": {"From": "29,5"}})", {}, "Dive Time: 29,5 is not a whole"},
        {R"({"Dive Time": {"From": "0:45", "To": 45}})", {"2"}, nullptr},
        {R"({"Dive Time": {"From": "45\n", "To": "\r\n45 min."}})", {"2"}, nullptr},
        {R"({"Dive Time": {"From": "45min"}})", {"2"}, nullptr},
        {R"({"Max Depth": {"From": "\n60 ft\r\n", "To": "60ft"}})", {"1"}, nullptr},
        {R"({"Date": {"From": "2023-03-17\n", "To": "  "}})", {"4", "3"}, nullptr},
        {R"({"Date": {"From": "-2023-03-17"}})", {}, "Date: "},
        {R"({"Dive Time": {"From": -5}})", {}, "Dive Time: "},
        {R"({"Remarks": "a_b", "Remarks": "O'Brien"})", {}, "Remarks: "},
        {R"({"Remarks": "a_b", "Rem\u0061rks": "O'Brien"})", {}, "Remarks: "},
        {R"({"Number": {"From": 1, "To": 2, "From": 3}})", {}, "Number: "},
        {R"({"Buddies": ["Anna", "Anna"], "Remarks": "O'Brien"})", {"1"}, nullptr},
        {R"({"Max Depth": {"From": "60", "To": "60"}, "Length unit": "ft"})", {"1"}, nullptr},
        {R"({"Max Depth": {"From": "60 ft", "To": "60ft"}})", {"1"}, nullptr},
        {R"({"Max Depth": {"From": "25 m", "To": "40 m"}, "Length unit": "ft"})",
         {"5", "3"},
         nullptr},
        {R"({"Max Depth": {"From": "20 fathoms"}})", {}, "Max Depth: "},
        {R"({"Max Depth": {"From": "-5 abc 60 ft"}})", {}, "Max Depth: "},
        {R"({"Dive Time": {"From": "1 h", "To": "1:00"}})", {"5", "1"}, nullptr},
        {R"({"Dive Time": {"From": "-5", "To": "abc"}})", {}, "Dive Time: "},
        {R"({"Date": {"From": "2023-03-18", "To": "2023-03-17"}})", {"5"}, nullptr},
        {R"({"Dive Time": {"From": 45}})", {"2"}, nullptr},
        {R"({"Date": {"From": "2023-03-17", "To": "2023-03-17"}})", {"4", "3"}, nullptr},
        {R"({})", {}, nullptr},
        {R"({"Location": "Atlantis"})", {}, "Location: "},
        {R"({"Buddies": ["Anna", "Zed"]})", {}, "Buddies: "},
        {R"({"Dive Time": {"From": "6a"}})", {}, "Dive Time: "},
        {R"({"Max Depth": {"From": "1.2.3"}})", {}, "Max Depth: "},
        {R"({"Number": {"From": 99}})", {}, "Number: "},
        {R"({"Date": {"From": "17.03.2023"}})", {}, "Date: "},
        {R"({"Depth": 3})", {}, "Depth: "},
        {R"([1])", {}, "The criteria are no JSON object"},
        {R"({"Number": )", {}, "The criteria are no JSON object"},
    };
    // Ties the ISO dates in the table to the fixture: "2023-03-17" is kDay + 2, where dives 3 and
    // 4 lie.
    ASSERT_EQ(DateOfDay(kDay + 2), QDate(2023, 3, 17)); // the dates above
    for (const Case& k : cases) {
        // db is passed so caption values can be looked up in the logbook's tables.
        const TCriteriaReading r = ReadSelectCriteria(QByteArray(k.json), db);
        if (k.error) {
            EXPECT_FALSE(r.Criteria) << k.json;
            EXPECT_TRUE(r.Error.startsWith(k.error)) << k.json << " " << r.Error.toStdString();
            // The refusal must not carry "no error occurred", the text a Qt JSON parse error gives
            // when parsing succeeded.
            EXPECT_FALSE(r.Error.contains("no error occurred")) << k.json;
            continue;
        }
        // A case that should be accepted but was refused is reported with its error, and the loop
        // moves on to the next case.
        if (!r.Criteria) {
            ADD_FAILURE() << k.json << " refused: " << r.Error.toStdString();
            continue;
        }
        // The formats the reading returned (such as "Length unit": "ft") are passed on, so the
        // bounds are read in the same unit the JSON named.
        EXPECT_EQ(select(*r.Criteria, r.Formats), k.expected) << k.json;
    }
}

// A text that two rows of a lookup table share names both, as the statistics count them together.
TEST_F(DiveSelectionTest, JsonLookupTextMatchesEveryRowOfIt) {
    // A second "Bonaire" row (Idx 3) holds a second "Wall" site, and dive 7 uses that site. So one
    // text names two keys in both the Location and the Site table.
    insert(db, "Location", {{"Idx", 3}, {"Text", "Bonaire"}});
    insert(db, "Site", {{"Idx", 3}, {"Text", "Wall"}, {"LocationIdx", 3}});
    insert(db, "Dives", {{"DiveNumber", 7}, {"Date", kDay + 6}, {"SiteIdx", 3}});
    const struct {
        const char* json;
        QStringList expected;
    } cases[] = {
        {R"({"Location": "Bonaire"})", {"7", "4", "2"}},
        {R"({"Site": "Wall"})", {"7", "4", "2"}},
        {R"({"Location": "Red Sea"})", {"3", "1"}},
    };
    // ASSERT ends the test on the first refused case, since the select after it would dereference
    // empty criteria.
    for (const auto& k : cases) {
        const TCriteriaReading r = ReadSelectCriteria(QByteArray(k.json), db);
        ASSERT_TRUE(r.Criteria) << k.json << " " << r.Error.toStdString();
        EXPECT_EQ(select(*r.Criteria, r.Formats), k.expected) << k.json;
    }
}

// Dive 0 is stored after dives 1 to 6. Number {} and {"To": 2} must still reach 0, so an open
// bound comes from the lowest or highest number, not from the first or last row.
TEST_F(DiveSelectionTest, JsonNumbersWithoutABoundReachTheLowestAndHighest) {
    // Stored last, numbered lowest: the first dive in table order is not the lowest number.
    insert(db, "Dives", {{"DiveNumber", 0}, {"Date", kDay + 5}});
    struct Case {
        const char* json;
        QStringList expected;
    } cases[] = {
        {R"({"Number": {}})", {"6", "5", "4", "3", "2", "1", "0"}},
        {R"({"Number": {"From": 4}})", {"6", "5", "4"}},
        {R"({"Number": {"To": 2}})", {"2", "1", "0"}},
    };
    for (const Case& k : cases) {
        const TCriteriaReading r = ReadSelectCriteria(QByteArray(k.json), db);
        ASSERT_TRUE(r.Criteria) << k.json << " " << r.Error.toStdString();
        EXPECT_EQ(select(*r.Criteria, r.Formats), k.expected) << k.json;
    }
}

// What Apply searched, as the dialog's fields then show it.
TEST_F(DiveSelectionTest, SearchedBoundsAreTheOnesTheFilterUses) {
    using Range = std::pair<QString, QString>;
    // SearchedCriteria returns the criteria as Apply searches them. time, depth and date hold the
    // expected From/To text, and an empty pair means that range stays unset. number holds the
    // expected number bounds.
    struct Case {
        const char* name;
        Set set;
        Range time, depth, date;
        std::pair<std::optional<qint64>, std::optional<qint64>> number;
    } cases[] = {
        {"To below From is From",
         [](auto& c, auto&) {
             // Each reversed range takes its From: time 30..30, depth 20..20, number 4..4. The
             // date was not set and stays unset.
             c.DiveTime = TSelectRange{"30", "20"};
             c.MaxDepth = TSelectRange{"20", "10.5"};
             c.Number = {{4}, {2}};
         },
         {"30", "30"},
         {"20", "20"},
         {},
         {{4}, {4}}},
        {"empty bounds",
         [](auto& c, auto&) {
             // Empty time becomes 0..0 and blank depth 0.0..0.0, the depth written with one
             // decimal. An empty date becomes today, kDay + 4, in both bounds.
             c.DiveTime = TSelectRange{};
             c.MaxDepth = TSelectRange{" ", ""};
             c.Date = TSelectRange{};
         },
         {"0", "0"},
         {"0.0", "0.0"},
         {dateText(kDay + 4), dateText(kDay + 4)},
         {}},
        {"empty To is From, decimal comma",
         [](auto& c, auto& f) {
             // The empty To copies the From of 45. The empty depth becomes 0,0 because the shown
             // decimal mark is the comma.
             c.DiveTime = TSelectRange{"45", ""};
             c.MaxDepth = TSelectRange{"", ""};
             f.DecimalSeparator = QLatin1Char(',');
         },
         {"45", "45"},
         {"0,0", "0,0"},
         {},
         {}},
        {"unreadable makes both 0",
         [](auto& c, auto&) {
             // One unreadable bound makes both bounds 0, even when the other bound alone could be
             // read.
             c.DiveTime = TSelectRange{"x", "60"};
             c.MaxDepth = TSelectRange{"12", "."};
         },
         {"0", "0"},
         {"0.0", "0.0"},
         {},
         {}},
        {"a unit typed is converted to the shown one, as the list rounds it",
         [](auto& c, auto&) {
             // 60 ft is 18.288 m and is shown rounded to a tenth as 18.3. "20 m" is rewritten as
             // 20.0 in the same one-decimal form.
             c.MaxDepth = TSelectRange{"60 ft", "20 m"};
         },
         {},
         {"18.3", "20.0"},
         {},
         {}},
        {"metres typed where feet are shown",
         [](auto& c, auto& f) {
             // 25 m is 82.02 ft, shown as whole feet: 82.
             c.MaxDepth = TSelectRange{"25 m", ""};
             f.LengthUnit = 1;
         },
         {},
         {"82", "82"},
         {},
         {}},
        {"reversed dates: To is From",
         [](auto& c, auto&) {
             // To kDay + 1 is before From kDay + 2, so both become kDay + 2.
             c.Date = TSelectRange{dateText(kDay + 2), dateText(kDay + 1)};
         },
         {},
         {},
         {dateText(kDay + 2), dateText(kDay + 2)},
         {}},
        {"in order stays",
         [](auto& c, auto&) {
             // Readable, ordered bounds are kept as typed, e.g. "10" stays "10", not "10.0".
             c.DiveTime = TSelectRange{"20", "30"};
             c.MaxDepth = TSelectRange{"9.5", "10"};
             c.Date = TSelectRange{dateText(kDay + 1), dateText(kDay + 2)};
             c.Number = {{2}, {4}};
         },
         {"20", "30"},
         {"9.5", "10"},
         {dateText(kDay + 1), dateText(kDay + 2)},
         {{2}, {4}}},
    };
    for (const Case& k : cases) {
        TSelectCriteria c;
        TSelectFormats f;
        k.set(c, f);
        // The same today as the select helper, so empty dates resolve to the same day on both
        // paths.
        const TSelectCriteria s = SearchedCriteria(c, f, DateOfDay(kDay + 4));
        // An unset range maps to an empty pair, matching the cases that leave a range out.
        auto pair = [](const std::optional<TSelectRange>& r) {
            return r ? Range{r->From, r->To} : Range{};
        };
        EXPECT_EQ(pair(s.DiveTime), k.time) << k.name;
        EXPECT_EQ(pair(s.MaxDepth), k.depth) << k.name;
        EXPECT_EQ(pair(s.Date), k.date) << k.name;
        // An unset number compares as a pair of empty optionals.
        EXPECT_EQ(s.Number.value_or(decltype(k.number){}), k.number) << k.name;
        // The filter of the shown bounds finds the same dives.
        const QStringList searched = select(s, f);
        EXPECT_EQ(select(c, f), searched) << k.name;
    }
}

// SelectionRefusal returns no message when the criteria can be searched, or a message starting
// with the caption. The limits shown by the messages are 0 to 2880 minutes, and 0 to 600 m or 0 to
// 1969 ft. 600 m / 0.3048 = 1968.5, so 1969 ft is the top.
TEST_F(DiveSelectionTest, BoundsBeyondAnyDiveAreRefusedByName) {
    struct Case {
        Set set;
        const char* refusal; // start of the message, or null: searched
    } cases[] = {
        {[](auto& c, auto&) {
             // Twenty digits are refused as out of range, not read as an overflowed or zero
             // number.
             c.DiveTime = TSelectRange{"99999999999999999999", ""};
         },
         "Dive Time: 99999999999999999999 is outside"},
        {[](auto& c, auto&) {
             // The To bound is checked as well as the From.
             c.DiveTime = TSelectRange{"0", "9999999999"};
         },
         "Dive Time: "},
        {[](auto& c, auto&) {
             c.DiveTime = TSelectRange{"2881", ""};
         },
         "Dive Time: "},
        {[](auto& c, auto&) {
             // The top limit is inclusive: 2880 is accepted, while 2881 above it is refused.
             c.DiveTime = TSelectRange{"0", "2880"};
         },
         nullptr},
        {[](auto& c, auto&) {
             c.MaxDepth = TSelectRange{"600.1", ""};
         },
         "Max Depth: "},
        {[](auto& c, auto&) {
             // A 400-digit number is still refused as a depth, not taken as some other value.
             c.MaxDepth = TSelectRange{QString(400, '9'), ""};
         },
         "Max Depth: "},
        {[](auto& c, auto&) {
             // A trailing separator ("12.") is accepted, and 600 m is inclusive.
             c.MaxDepth = TSelectRange{"12.", "600"};
         },
         nullptr},
        {[](auto& c, auto& f) {
             // With feet shown, 1969 is the top and is accepted; 1970 is refused with the range in
             // feet.
             c.MaxDepth = TSelectRange{"0", "1969"};
             f.LengthUnit = 1;
         },
         nullptr},
        {[](auto& c, auto& f) {
             c.MaxDepth = TSelectRange{"0", "1970"};
             f.LengthUnit = 1;
         },
         "Max Depth: 1970 is outside the range 0 to 1969 ft."},
        {[](auto& c, auto&) {
             // Number bounds have no such limit: 99999 is accepted.
             c.Number = {{1}, {99999}};
         },
         nullptr},
        // An unreadable bound (pasted, or from the settings file) is refused, not searched as 0.
        {[](auto& c, auto&) {
             // Text mixing a number, words and a unit is refused with the text quoted, rather than
             // read as 0.
             c.MaxDepth = TSelectRange{"-5 abc 60 ft", ""};
         },
         "Max Depth: \"-5 abc 60 ft\" is not a valid value."},
        {[](auto& c, auto&) {
             // Only the message's start is checked here; both bounds are wrong.
             c.DiveTime = TSelectRange{"-5", "abc"};
         },
         "Dive Time: "},
        {[](auto& c, auto&) {
             c.DiveTime = TSelectRange{"10", "abc"};
         },
         "Dive Time: \"abc\" is not a valid value."},
        {[](auto& c, auto&) {
             c.MaxDepth = TSelectRange{".", ""};
         },
         "Max Depth: "},
        {[](auto& c, auto&) {
             // -5 is a readable number but below 0, so it is refused as out of range rather than
             // as invalid.
             c.MaxDepth = TSelectRange{"-5", ""};
         },
         "Max Depth: -5 is outside"},
        // A word after a bound is read by the unit it names, or refused.
        {[](auto& c, auto&) {
             c.MaxDepth = TSelectRange{"20 fathoms", ""};
         },
         "Max Depth: \"20 fathoms\" is not a valid value."},
        {[](auto& c, auto&) {
             // Hours are accepted as a unit for dive times.
             c.DiveTime = TSelectRange{"1 h", "2 h"};
         },
         nullptr},
        // The field's unit and hours as the editor's minute fields read them; a bound is a whole
        // number of minutes, as the list shows them.
        {[](auto& c, auto&) {
             c.DiveTime = TSelectRange{"45 min", "45min"};
         },
         nullptr},
        {[](auto& c, auto&) {
             c.DiveTime = TSelectRange{"45 min.", "46"};
         },
         nullptr},
        {[](auto& c, auto&) {
             // 45.5 minutes is refused because the list shows whole minutes, while the "45 min."
             // From beside it is accepted.
             c.DiveTime = TSelectRange{"45 min.", "45.5"};
         },
         "Dive Time: 45.5 is not a whole number of minutes."},
        {[](auto& c, auto& f) {
             // With a comma decimal mark, 29,5 reads as a fraction and is refused the same way.
             c.DiveTime = TSelectRange{"29,5", ""};
             f.DecimalSeparator = QLatin1Char(',');
         },
         "Dive Time: 29,5 is not a whole number of minutes."},
        {[](auto& c, auto&) {
             // 2880.4 is refused; only the start of the message is checked.
             c.DiveTime = TSelectRange{"0", "2880.4"};
         },
         "Dive Time: 2880.4 is "},
        {[](auto& c, auto&) {
             c.DiveTime = TSelectRange{"2880.6", ""};
         },
         "Dive Time: 2880.6 is outside the range 0 to 2880 min."},
        {[](auto& c, auto&) {
             // "1:30" is 90 minutes and "48:00" is 2880, exactly the top, so both are accepted.
             c.DiveTime = TSelectRange{"1:30", "48:00"};
         },
         nullptr},
        {[](auto& c, auto&) {
             // A minutes part of 60 is refused; "1:60" is not read as 2:00.
             c.DiveTime = TSelectRange{"1:60", ""};
         },
         "Dive Time: \"1:60\" is not a valid value."},
        // A line break pasted around a bound counts as a blank; inside one it is refused.
        {[](auto& c, auto&) {
             // Line breaks and carriage returns before or after a bound are trimmed like spaces.
             c.DiveTime = TSelectRange{"45\n", "\r\n50\r"};
         },
         nullptr},
        {[](auto& c, auto&) {
             c.DiveTime = TSelectRange{"", "\n45"};
         },
         nullptr},
        {[](auto& c, auto&) {
             c.MaxDepth = TSelectRange{"12\r\n", "\n20"};
         },
         nullptr},
        {[](auto& c, auto&) {
             // A line break between digits is refused, not trimmed.
             c.DiveTime = TSelectRange{"4\n5", ""};
         },
         "Dive Time: "},
        {[](auto& c, auto&) {
             // The message shows the trimmed value "3000", without the line break.
             c.DiveTime = TSelectRange{"3000\n", ""};
         },
         "Dive Time: 3000 is outside"},
        {[](auto& c, auto&) {
             c.MaxDepth = TSelectRange{"60 ft", "1968 ft"};
         },
         nullptr},
        {[](auto& c, auto&) {
             // A bound typed in feet while metres are shown is checked against, and reported in,
             // the metre range.
             c.MaxDepth = TSelectRange{"1970 ft", ""};
         },
         "Max Depth: 1970 ft is outside the range 0 to 600 m."},
        {[](auto& c, auto& f) {
             c.MaxDepth = TSelectRange{"600 m", ""};
             f.LengthUnit = 1;
         },
         nullptr},
        // A group of thousands never starts with 0: "0,500" is neither 500 nor a fraction.
        {[](auto& c, auto&) {
             // With the default formats the comma separates groups of thousands, and a group after
             // a leading 0 is read neither way.
             c.MaxDepth = TSelectRange{"0,500", ""};
         },
         "Max Depth: \"0,500\" is not a valid value."},
        {[](auto& c, auto&) {
             c.DiveTime = TSelectRange{"10", "0,500"};
         },
         "Dive Time: \"0,500\" is not a valid value."},
        {[](auto& c, auto&) {
             // "1,500 ft" is 1500 ft, within the 1969 ft top.
             c.MaxDepth = TSelectRange{"0,5", "1,500 ft"};
         },
         nullptr},
        // A date bound is a date in the user's form or the ISO one; other words are refused.
        {[](auto& c, auto&) {
             // A date bound must be a date; words and depths are refused with the text named.
             c.Date = TSelectRange{"Rain", ""};
         },
         "Date: Rain is not a date"},
        {[](auto& c, auto&) {
             c.Date = TSelectRange{"12.03.2020", "60 ft"};
         },
         "Date: 60 ft is not a date"},
        {[](auto& c, auto&) {
             // Both the dd.MM.yyyy form with surrounding spaces and the ISO form are accepted.
             c.Date = TSelectRange{" 12.03.2020 ", "2020-04-01"};
         },
         nullptr},
        {[](auto& c, auto&) {
             // Empty or blank date bounds are accepted; Apply fills them in as today.
             c.Date = TSelectRange{"", ""};
         },
         nullptr},
        {[](auto& c, auto&) {
             c.Date = TSelectRange{"  ", "\n"};
         },
         nullptr},
        {[](auto& c, auto&) {
             c.Date = TSelectRange{"-2023-01-01", ""};
         },
         "Date: -2023-01-01 is not a date"},
        {[](auto& c, auto&) {
             c.Date = TSelectRange{"2020-04-01", "-2023-01-01"};
         },
         "Date: -2023-01-01 is not a date"},
    };
    // The cases have no names, so a failure is reported by its index.
    int i = 0;
    for (const Case& k : cases) {
        TSelectCriteria c;
        TSelectFormats f;
        k.set(c, f);
        const std::optional<QString> refusal = SelectionRefusal(c, f);
        if (k.refusal)
            EXPECT_TRUE(refusal && refusal->startsWith(k.refusal))
                << i << " " << refusal.value_or("none").toStdString();
        else
            EXPECT_FALSE(refusal) << i << " " << refusal->toStdString();
        ++i;
    }
}

// The user guide's table of the ranges a ticked criterion fills in when left empty: each row is
// what Apply searches (and the dialog then shows).
TEST(SelectGuide, SaysHowAnEmptyTickedRangeIsFilledIn) {
    TAppContext context;
    QFile page(qEnvironmentVariable("FL_SOURCE_DIR") + "/help/guide/select.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
    const QString html = QString::fromUtf8(page.readAll());
    // The table is found by its id, and only the text up to its own closing tag is scanned, so
    // rows of other tables are never matched.
    const qsizetype table = html.indexOf(QStringLiteral("<table id=\"empty-ranges\">"));
    ASSERT_GE(table, 0) << "the guide has the table of empty ranges";
    const QString rows = html.mid(table, html.indexOf(QStringLiteral("</table>"), table) - table);
    // Each row must be exactly three plain-text cells: criterion, filled-in From, and the To's
    // wording.
    static const QRegularExpression row(
        QStringLiteral(R"(<tr><td>([^<]+)</td><td>([^<]+)</td><td>([^<]+)</td></tr>)"));
    const TSelectFormats f;
    // A fixed today, so the guide's "today" can be compared with its formatted text.
    const QDate today(2026, 3, 14);
    // A bound given in each field, to see what an empty To becomes.
    const std::map<QString, QString> given = {
        {"Date", "12.03.2020"}, {"Dive Time", "45"}, {"Max Depth", "12.5"}};
    QStringList seen;
    for (auto m = row.globalMatch(rows); m.hasNext();) {
        const QRegularExpressionMatch r = m.next();
        const QString criterion = r.captured(1);
        SCOPED_TRACE(criterion.toStdString());
        // A criterion the test has no sample bound for fails here instead of being skipped.
        ASSERT_TRUE(given.count(criterion));
        seen << criterion;
        // Returns a reference to the criterion's optional range, so the same code sets and reads
        // Date, Dive Time or Max Depth.
        auto rangeOf = [&](TSelectCriteria& c) -> std::optional<TSelectRange>& {
            return criterion == "Date"        ? c.Date
                   : criterion == "Dive Time" ? c.DiveTime
                                              : c.MaxDepth;
        };
        TSelectCriteria empty;
        rangeOf(empty) = TSelectRange{};
        // The criteria are replaced by what SearchedCriteria returns, then the criterion's range
        // is read from that result.
        const TSelectRange searched = *rangeOf(empty = SearchedCriteria(empty, f, today));
        const QString from =
            r.captured(2) == "today" ? today.toString(f.DateFormat) : r.captured(2);
        EXPECT_EQ(searched.From, from);
        TSelectCriteria fromOnly;
        rangeOf(fromOnly) = TSelectRange{given.at(criterion), QString()};
        const TSelectRange filled = *rangeOf(fromOnly = SearchedCriteria(fromOnly, f, today));
        // Only the start of the guide's To wording is checked; the rule itself is checked on the
        // next lines.
        EXPECT_TRUE(r.captured(3).startsWith("the From "));
        EXPECT_EQ(filled.To, filled.From);
        EXPECT_EQ(searched.To, searched.From);
    }
    // All three rows must appear, once each, in this order.
    EXPECT_EQ(seen, QStringList({"Date", "Dive Time", "Max Depth"}));
}

// A depth bound is kept with its unit and shown in the unit in force, naming the same depth.
TEST(DepthBounds, KeptWithTheirUnitAndShownInTheUnitInForce) {
    TAppContext context;
    TSelectFormats metres, feet;
    feet.LengthUnit = 1;
    struct Case {
        const char* typed;
        const TSelectFormats* typedIn;
        const char* stored;
        const TSelectFormats* shownIn;
        const char* shown;
    } const cases[] = {
        {"10", &metres, "10 m", &metres, "10"},
        {" 10 ", &metres, "10 m", &feet, "33"},
        {"14.5", &metres, "14.5 m", &feet, "48"},
        {"48", &feet, "48 ft", &metres, "14.6"},
        {"48", &feet, "48 ft", &feet, "48"},
        {"60 ft", &metres, "60 ft", &metres, "18.3"},
        {"60ft", &feet, "60ft", &feet, "60"},
        {"", &metres, "", &feet, ""},
        {"-5 abc", &metres, "-5 abc", &feet, "-5 abc"}, // refused on Apply, as typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString stored = StoredDepthBound(QString::fromLatin1(c.typed), *c.typedIn);
        EXPECT_EQ(stored.toStdString(), c.stored);
        EXPECT_EQ(ShownDepthBound(stored, *c.shownIn).toStdString(), c.shown);
    }
    // Kept without a unit by an older version: a number in the unit in force.
    EXPECT_EQ(ShownDepthBound(QStringLiteral("25"), feet), "25");
    EXPECT_EQ(ShownDepthBound(QStringLiteral("25"), metres), "25");
}

// divesel's README shows how the dialog reads a dive time or a depth; the tool and the dialog
// read them by the same rule, so every example there holds for both.
TEST(DiveselReadme, ReadsEveryBoundAsTheDialogDoes) {
    TAppContext context; // the rule reads the locale's marks of it
    QFile readme(qEnvironmentVariable("FL_SOURCE_DIR") + "/tools/divesel/README.md");
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly)) << readme.fileName().toStdString();
    static const QRegularExpression row(QStringLiteral(
        R"re(^\| (Dive Time|Max Depth) \| `"([^`]*)"` \| (refused|([\d.]+) (min|m)) \|$)re"));
    int times = 0, depths = 0;
    for (const QString& line : QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = row.match(line);
        if (!m.hasMatch())
            continue;
        SCOPED_TRACE(line.toStdString());
        const bool time = m.captured(1) == QLatin1String("Dive Time");
        // Increments whichever counter the caption selects, via a reference picked by the
        // conditional.
        ++(time ? times : depths);
        TSelectCriteria c;
        const TSelectFormats f; // metres
        (time ? c.DiveTime : c.MaxDepth) = TSelectRange{m.captured(2), QString()};
        const std::optional<QString> refusal = SelectionRefusal(c, f);
        if (m.captured(3) == QLatin1String("refused")) {
            EXPECT_TRUE(refusal && refusal->startsWith(m.captured(1) + QStringLiteral(": ")))
                << refusal.value_or(QStringLiteral("taken")).toStdString();
            continue;
        }
        ASSERT_FALSE(refusal) << refusal->toStdString();
        // The search counts whole minutes and tenths of a metre, as the list shows them.
        const TSelectionClause clause = BuildSelectionClause(c, f, QDate(2026, 3, 14));
        // README depths are in metres; the clause counts tenths of a metre, so 18.3 must appear as
        // 183.
        const double read = m.captured(4).toDouble();
        EXPECT_DOUBLE_EQ(clause.Values.value(time ? ":timeFrom" : ":depthFrom").toDouble(),
                         time ? read : std::round(read * 10));
    }
    // At least five rows of each kind must have matched, so a README whose table no longer matches
    // the pattern fails instead of passing empty.
    EXPECT_GE(times, 5);
    EXPECT_GE(depths, 5);
}

} // namespace
