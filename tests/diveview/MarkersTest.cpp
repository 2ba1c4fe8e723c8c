// The dive window's markers without a window: numbering against chart markers and stored rows,
// depths stored in metres, OK/Cancel of the editor, moving and deleting, and labels kept inside
// over the whole dive even while zoomed; what the chart's "Marker" submenu shows.

#include "diveview/form/Markers.h"
#include "core/store/MarkerRows.h"
#include "diveview/form/DiveScales.h"
#include "platform/draw/RecordingCanvas.h"
#include "support/StoreFixture.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Dive number that the fixture's markers and every stored or read row use.
constexpr int kDive = 7;

// Five traces laid out on an 800 by 500 recording canvas with no window; markers reach the logbook
// through a lambda.
class MarkersTest : public ::testing::Test {
protected:
    storefixture::TestLogbook lb;
    TMultGraph graph;
    TZoomState zoom;
    platform::draw::RecordingCanvas canvas;
    TDiveMarkers markers{graph, [this] { return &lb.db; }};

    void SetUp() override {
        graph.SetNTraces(5);
        graph.Trace(0)->SetMax(0); // depth runs down from the surface
        // Scales at the zoom's current level, 0 at first, so the x axis spans the whole dive.
        ScaleAxes(graph, zoom, stTemperature, 0, {20, 10, 30, 40}, true);
        // Layout fixes the pixel mapping that the label placement and the XToPixel/PixelToX checks
        // use.
        graph.Layout({0, 0, 800, 500}, canvas);
        markers.DiveIdx = kDive;
    }
    void store(int idx, double x = 10, double y = 12) {
        // Stores the point at (x, y) and the label anchor at (x + 2, y + 1). For example,
        // store(100) gives point (10, 12), anchor (12, 13), text "m100".
        WriteMarkerRow(lb.db, kDive, {idx, QStringLiteral("m%1").arg(idx), x, y, x + 2, y + 1});
    }
    // Returns the numbers in the order ReadMarkerRows gives them; the tests compare against a
    // sorted list.
    std::vector<int> storedNumbers() {
        std::vector<int> n;
        for (const TMarkerRow& r : ReadMarkerRows(lb.db, kDive))
            n.push_back(r.Idx);
        return n;
    }
};

// The new number is the smallest from 100 up that neither a chart marker nor a stored row uses.
// With rows 100, 101 and 105 this gives 102, not 106.
TEST_F(MarkersTest, ANewMarkerTakesTheSmallestNumberNoShownOrStoredMarkerHas) {
    struct Case {
        const char* name;
        std::vector<int> stored;
        bool shown;
        int expected;
    } cases[] = {
        {"none", {}, true, 100},
        {"between shown markers", {100, 102}, true, 101},
        {"markers not shown still count", {100}, false, 101},
        {"after a row kept above", {100, 101, 105}, false, 102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no chart markers and no rows.
        graph.ClearMarkers();
        lb.db.executeScript(QStringLiteral(R"(DELETE FROM "Marker")"));
        for (int idx : c.stored)
            store(idx);
        // Loads onto the chart only when shown, so the other cases show that stored rows alone
        // still block their numbers.
        if (c.shown)
            markers.Load(canvas);
        // Returns the new marker's index in graph.Markers, or -1 when adding is refused.
        const int index = markers.Add(5, 10, {7, 12});
        ASSERT_GE(index, 0);
        EXPECT_EQ(graph.Markers[index]->Number, c.expected);
        ASSERT_TRUE(markers.Accept(QStringLiteral("Red fish")));
        // The stored rows are all still there, the new one beside them.
        std::vector<int> expected = c.stored;
        expected.push_back(c.expected);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(storedNumbers(), expected);
    }
}

TEST_F(MarkersTest, FeetAreStoredAsMetresAndShownAsFeetAgain) {
    markers.LengthUnit = 1;
    markers.Add(12, 33, {14, 36});
    ASSERT_TRUE(markers.Accept(QStringLiteral("Wreck")));
    const auto rows = ReadMarkerRows(lb.db, kDive);
    ASSERT_EQ(rows.size(), 1u);
    // 33 ft × 0.3048 = 10.0584 m.
    EXPECT_NEAR(rows[0].YPosition, 10.0584, 1e-9);
    EXPECT_NEAR(rows[0].YConnect, 36 * 0.3048, 1e-9);
    graph.ClearMarkers();
    markers.Load(canvas);
    ASSERT_EQ(graph.Markers.size(), 1u);
    // Reloading with the unit still feet turns 10.0584 m back into 33.
    EXPECT_NEAR(graph.Markers[0]->yPosition, 33, 1e-9);
    EXPECT_EQ(graph.Markers[0]->InfoStr, "Wreck");
    EXPECT_EQ(graph.Markers[0]->Number, 100);
}

TEST_F(MarkersTest, AnEmptyLineOrCancelRemovesAJustAddedMarkerAndStoresNothing) {
    markers.Add(5, 10, {7, 12});
    EXPECT_FALSE(markers.Idle());
    // Marker detection is off while an added marker is being edited and back on once it ends.
    EXPECT_FALSE(graph.DetectMarkers);
    EXPECT_FALSE(markers.Accept(QString()));
    EXPECT_TRUE(graph.Markers.empty());
    EXPECT_TRUE(markers.Idle());
    EXPECT_TRUE(graph.DetectMarkers);
    EXPECT_TRUE(storedNumbers().empty());
    // Cancel on an edited marker keeps it.
    store(100);
    markers.Load(canvas);
    ASSERT_TRUE(markers.BeginEdit(0, false));
    // Adding is refused with -1 while another marker is being edited.
    EXPECT_EQ(markers.Add(1, 1, {2, 2}), -1); // only while idle
    // Cancel on a marker that already has a row leaves it on the chart.
    markers.Cancel();
    EXPECT_EQ(graph.Markers.size(), 1u);
}

TEST_F(MarkersTest, AMovedMarkerIsStoredOnDropAndADeletedOneLosesItsRow) {
    store(100);
    store(101, 20, 15);
    markers.Load(canvas);
    ASSERT_TRUE(markers.BeginEdit(1, true));
    // Moves only the label anchor to (25, 18); the text argument is empty.
    markers.DragTo({25, 18}, QString());
    EXPECT_EQ(graph.Markers[1]->MarkerStyle.color, QColor(255, 255, 0));
    markers.Drop();
    EXPECT_EQ(graph.Markers[1]->MarkerStyle.color, QColor(255, 0, 0));
    EXPECT_TRUE(markers.Idle());
    const auto rows = ReadMarkerRows(lb.db, kDive);
    ASSERT_EQ(rows.size(), 2u);
    // The drop writes the new anchor (25, 18) over the stored (22, 16).
    EXPECT_EQ(rows[1].XConnect, 25);
    EXPECT_EQ(rows[1].YConnect, 18);
    EXPECT_EQ(rows[1].XPosition, 20); // the point stays

    markers.Delete(0);
    EXPECT_EQ(storedNumbers(), std::vector<int>{101});
    ASSERT_EQ(graph.Markers.size(), 1u);
    // After deleting index 0 the remaining marker slides to index 0 and becomes current.
    EXPECT_EQ(markers.Current(), 0);
    // Deleting a row that is no longer there does not throw.
    DeleteMarkerRow(lb.db, kDive, 100); // already gone: no error
}

TEST_F(MarkersTest, ANewLabelNearTheRightEdgeIsPulledLeftSoTheEditorFits) {
    const double max = graph.XAxis()->Max();
    const int editorWidth = 173;
    const QPointF a = NewLabelAnchor(graph, max - 1, 10, editorWidth, 30);
    // The editor's pixel width converted into x-axis units, measured from the x value 0.
    const double w = graph.PixelToX(graph.XToPixel(0) + editorWidth);
    // The label plus the editor's width ends at or before the axis maximum.
    EXPECT_LE(a.x() + w, max + 1e-9);
    EXPECT_LT(a.x(), max - 1);
    // Mid-dive the label sits a twentieth of each scale away.
    const QPointF mid = NewLabelAnchor(graph, 5, 10, editorWidth, 30);
    // Away from the edge the anchor is offset by a twentieth of each range: with an axis max of 40
    // it would be 5 + 2 = 7.
    EXPECT_DOUBLE_EQ(mid.x(), 5 + max / 20);
    EXPECT_DOUBLE_EQ(mid.y(), 10 + std::abs(graph.Trace(0)->Max() - graph.Trace(0)->Min()) / 20);
}

TEST_F(MarkersTest, LoadingWhileZoomedLeavesStoredLabelsWhereTheyAre) {
    // A label well inside the whole dive but outside the zoomed window.
    store(100, 25, 12);
    zoom.ZoomLevel = zoom.MaxZoomLevel;
    // Rescaled at the deepest zoom level, so the window ends before the stored point at 25.
    ScaleAxes(graph, zoom, stTemperature, 0, {20, 10, 30, 40}, true);
    ASSERT_LT(graph.XAxis()->Max(), 25);
    graph.Layout({0, 0, 800, 500}, canvas);
    const double min = graph.XAxis()->Min(), max = graph.XAxis()->Max();
    markers.Load(canvas);
    const auto rows = ReadMarkerRows(lb.db, kDive);
    ASSERT_EQ(rows.size(), 1u);
    // Loading stores nothing new: XConnect is still 25 + 2 and was not pulled into the zoomed
    // window.
    EXPECT_EQ(rows[0].XConnect, 27);
    EXPECT_EQ(graph.Markers[0]->xConnect, 27);
    // The zoomed window stays as it was.
    EXPECT_EQ(graph.XAxis()->Min(), min);
    EXPECT_EQ(graph.XAxis()->Max(), max);
}

TEST(MarkerMenuTest, ShowsEditAndDeleteOverALabelAddElsewhereAndNothingWhileZoomed) {
    // addOnly is the default value; overLabel shows Edit and Delete in place of Add.
    const TMarkerMenuItems addOnly, overLabel{true, false, true, true};
    const TMarkerMenuItems hidden{false, true, false, false};
    struct Case {
        const char* name;
        TMarkerMenuItems before;
        bool overLabel;
        int zoomLevel;
        TMarkerMenuItems after;
    };
    const Case cases[] = {
        {"onto a label", addOnly, true, 0, overLabel},
        {"off a label", overLabel, false, 0, addOnly},
        {"zoomed", overLabel, false, 2, {false, false, true, true}},
        {"back at level 0", hidden, false, 0, addOnly},
        // A hidden submenu stays hidden over a label (zoomed, after the editor turned detection
        // on).
        {"onto a label while hidden", hidden, true, 1, {false, false, true, true}},
    };
    // A pure function of the previous items, the mouse being over a label, and the zoom level; the
    // "back at level 0" row shows a hidden submenu returning to Add only as soon as the level is
    // 0.
    for (const Case& c : cases)
        EXPECT_EQ(MarkerMenuAfterMove(c.before, c.overLabel, c.zoomLevel), c.after) << c.name;
}

} // namespace
