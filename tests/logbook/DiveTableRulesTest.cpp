// The dive list window's rules: key remapping, title-click sort, the selected-dives label and the
// stored column layout.

#include "logbook/divelist/DiveTableRules.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using K = TListKey;
using S = TKeyShift;

// With no modifier, PageUp and PageDown become Left or Right depending on the descending flag.
// Home, End, Left, Right, A and Other are swallowed. With Ctrl only, paging goes to Home or End,
// and Ctrl+A yields no key but sets SelectAll. Any other shift state passes every key through
// unchanged.
TEST(DiveTableKeys, RemapTable) {
    struct Case {
        K key;
        S shift;
        bool descending;
        // An empty optional means the key is swallowed rather than forwarded.
        std::optional<K> becomes;
        // Both flags default to false, so most rows can leave them out.
        bool selectAll = false, deleteDives = false;
    } cases[] = {
        {K::PageUp, S::None, true, K::Left},
        {K::PageUp, S::None, false, K::Right},
        {K::PageDown, S::None, true, K::Right},
        {K::PageDown, S::None, false, K::Left},
        {K::Up, S::None, true, K::Up},
        {K::Down, S::None, false, K::Down},
        {K::Delete, S::None, true, K::Delete, false, true},
        {K::Home, S::None, true, {}},
        {K::End, S::None, true, {}},
        {K::Left, S::None, true, {}},
        {K::Right, S::None, false, {}},
        {K::A, S::None, true, {}},
        {K::Other, S::None, true, {}},
        {K::PageUp, S::CtrlOnly, true, K::Home},
        {K::PageUp, S::CtrlOnly, false, K::End},
        {K::PageDown, S::CtrlOnly, true, K::End},
        {K::PageDown, S::CtrlOnly, false, K::Home},
        {K::Up, S::CtrlOnly, false, K::Home},
        {K::Down, S::CtrlOnly, true, K::End},
        {K::A, S::CtrlOnly, true, {}, true},
        {K::Delete, S::CtrlOnly, true, {}},
        {K::Other, S::CtrlOnly, true, {}},
        {K::PageUp, S::Other, true, K::PageUp},
        {K::Left, S::Other, false, K::Left},
        {K::A, S::Other, true, K::A},
    };
    for (const Case& c : cases) {
        const TKeyResult r = RemapDiveListKey(c.key, c.shift, c.descending);
        // The pointer difference gives the case's index in the array, so a failing row can be
        // found in the table.
        const auto at = &c - cases;
        EXPECT_EQ(r.Key, c.becomes) << "case " << at;
        EXPECT_EQ(r.SelectAll, c.selectAll) << "case " << at;
        EXPECT_EQ(r.DeleteDives, c.deleteDives) << "case " << at;
    }
}

// Only an exact match of the bracketed name flips the direction. So "PStart" does not match
// "[PStart2]", and "Text" does not match "[Site.Text]". A calculated column yields None, and an
// empty order clause always starts an ascending sort.
TEST(DiveTableSort, TitleClickMatchesTheColumnExactly) {
    struct Case {
        const char* order;
        const char* field;
        bool calculated;
        TSortAction action;
    } cases[] = {
        {" ORDER BY [DiveNumber]", "Date", false, TSortAction::OrderAscendingBy},
        {" ORDER BY [Date]", "Date", false, TSortAction::FlipDirection},
        // Date lies inside DesatAfter's neighbour names; "Site.Text" inside none, but "Text" does.
        {" ORDER BY [PStart2]", "PStart", false, TSortAction::OrderAscendingBy},
        {" ORDER BY [Site.Text]", "Text", false, TSortAction::OrderAscendingBy},
        {" ORDER BY [O2Fraction]", "O2Fraction", false, TSortAction::FlipDirection},
        {" ORDER BY [Date]", "DPressure", true, TSortAction::None},
        {"", "Date", false, TSortAction::OrderAscendingBy},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleClickSort(c.order, c.field, c.calculated), c.action)
            << c.order << " / " << c.field;
}

// Update returns text only when the label must be rewritten and nullopt when the count is
// unchanged. The first call writes even for zero, and a count of zero always writes an empty
// string.
TEST(DiveTableLabel, ShowsTheCountOnlyWhenItChanges) {
    TSelectionCountLabel label;
    EXPECT_EQ(label.Update(0), QString()); // first paint: empty text written once
    EXPECT_EQ(label.Update(0), std::nullopt);
    EXPECT_EQ(label.Update(12), QString("  12 dive(s) selected"));
    EXPECT_EQ(label.Update(12), std::nullopt);
    EXPECT_EQ(label.Update(1), QString("  1 dive(s) selected"));
    EXPECT_EQ(label.Update(0), QString());
}

// Spans are inclusive at both ends, so {4,4} is one row. Output is sorted, and overlapping or
// touching spans like {0,2},{3,4} merge into one. Spans whose end is before their start are
// dropped. Row 3 missing between {0,2} and {4,9} keeps them apart: 3 + 6 = 9 rows.
TEST(DiveTableMarks, MergesRangesIntoRowsCountedOnce) {
    using Spans = std::vector<TRowSpan>;
    struct Case {
        const char* what;
        Spans ranges;
        Spans merged;
        int rows;
    };
    const Case cases[] = {
        {"nothing", {}, {}, 0},
        {"one row", {{4, 4}}, {{4, 4}}, 1},
        {"every row of a big list", {{0, 99999}}, {{0, 99999}}, 100000},
        {"apart, unsorted", {{10, 12}, {0, 2}}, {{0, 2}, {10, 12}}, 6},
        {"overlapping", {{0, 5}, {3, 8}}, {{0, 8}}, 9},
        {"touching", {{0, 2}, {3, 4}}, {{0, 4}}, 5},
        {"inside another", {{0, 9}, {2, 3}}, {{0, 9}}, 10},
        {"the same twice", {{5, 6}, {5, 6}}, {{5, 6}}, 2},
        {"empty ones left out", {{3, 2}, {7, 7}, {9, 8}}, {{7, 7}}, 1},
        {"a row split off", {{0, 2}, {4, 9}}, {{0, 2}, {4, 9}}, 9},
    };
    for (const Case& c : cases) {
        const Spans merged = MergeRowSpans(c.ranges);
        EXPECT_EQ(merged, c.merged) << c.what;
        EXPECT_EQ(RowsIn(merged), c.rows) << c.what;
    }
}

// store is declared after dir because its initializer reads dir's path. Each test gets a fresh,
// empty settings file.
class DiveTableLayout : public ::testing::Test {
protected:
    QTemporaryDir dir;
    platform::settings::SettingsStore store{dir.filePath("user.ini")};
    // These design field names are the set RestoreColumnLayout checks stored names against.
    QStringList fields() const {
        QStringList names;
        for (const TDiveColumn& c : DesignDiveColumns())
            names << c.FieldName;
        return names;
    }
};

TEST_F(DiveTableLayout, DesignHas59ColumnsAnd42Hidden) {
    const auto columns = DesignDiveColumns();
    ASSERT_EQ(columns.size(), 59u);
    EXPECT_EQ(std::count_if(columns.begin(), columns.end(),
                            [](const TDiveColumn& c) { return c.HiddenMarker; }),
              42);
    EXPECT_EQ(columns[1].FieldName, "RepetitiveNo");
    EXPECT_EQ(columns[58].FieldName, "PPO2Limit3");
}

// An empty store makes the restore report false and leaves the design order in place.
TEST_F(DiveTableLayout, FirstStartHasNoStoredLayout) {
    auto columns = DesignDiveColumns();
    EXPECT_FALSE(RestoreColumnLayout(store, columns, fields()));
    EXPECT_EQ(columns[0].FieldName, "DiveNumber");
}

TEST_F(DiveTableLayout, SaveAndRestoreRoundTrip) {
    auto saved = DesignDiveColumns();
    std::swap(saved[0], saved[2]); // a moved column
    saved[3].Width = 150;
    saved[3].Visible = false;
    saved[4].Alignment = TColumnAlignment::Centre;
    SaveColumnLayout(store, saved);
    // Saving leaves every column in the passed vector visible. The stored layout still keeps
    // column 3 hidden, as the restore below shows.
    for (const TDiveColumn& c : saved)
        EXPECT_TRUE(c.Visible) << c.FieldName.toStdString();

    auto restored = DesignDiveColumns();
    ASSERT_TRUE(RestoreColumnLayout(store, restored, fields()));
    EXPECT_EQ(restored[0].FieldName, "Date");
    EXPECT_EQ(restored[2].FieldName, "DiveNumber");
    EXPECT_EQ(restored[3].Width, 150);
    EXPECT_FALSE(restored[3].Visible);
    EXPECT_EQ(restored[4].Alignment, TColumnAlignment::Centre);
    EXPECT_TRUE(restored[5].Visible);
}

// With the last column's width key missing, the stored layout counts as absent. The restore
// returns false and touches nothing, so the width of 7 survives.
TEST_F(DiveTableLayout, FewerStoredColumnsCountAsNone) {
    auto columns = DesignDiveColumns();
    SaveColumnLayout(store, columns);
    store.removeValue(kDiveTableSection, "Column58_Width");
    auto restored = DesignDiveColumns();
    restored[0].Width = 7;
    EXPECT_FALSE(RestoreColumnLayout(store, restored, fields()));
    EXPECT_EQ(restored[0].Width, 7);
}

// A stored name that is not in fields() stops the restore at that column but still reports
// success. Column 0 takes its stored width of 99, while column 1 keeps its design name and width
// of 32.
TEST_F(DiveTableLayout, UnknownStoredFieldEndsTheRestore) {
    auto columns = DesignDiveColumns();
    columns[0].Width = 99;
    columns[1].Width = 98;
    SaveColumnLayout(store, columns);
    store.setValue(kDiveTableSection, "Column1_FieldName", "Idx; DROP TABLE Dives");
    auto restored = DesignDiveColumns();
    ASSERT_TRUE(RestoreColumnLayout(store, restored, fields()));
    EXPECT_EQ(restored[0].Width, 99);
    EXPECT_EQ(restored[1].FieldName, "RepetitiveNo");
    EXPECT_EQ(restored[1].Width, 32);
}

} // namespace
