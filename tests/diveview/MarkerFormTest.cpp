// The marker editor and partner commands on the dive window offscreen: a marker added at the
// cursor opens the editor, Enter on an empty line removes it, a text is stored; a label dragged
// on the chart is stored where it is dropped; Clear Partner Profile removes only the last partner
// and stops the shift repeat when none is left; the chart's "Marker" submenu follows the mouse;
// the editor panel is dragged by its title bar and stays on the chart; its title bar follows the
// dive window's activation; a double click off the labels shows the dive list.

#include "diveview/ui/MarkerForm.h"
#include "core/store/MarkerRows.h"
#include "demodives/SyntheticDives.h"
#include "diveview/ui/DiveForm.h"
#include "diveview/ui/DiveWindowCommands.h"
#include "platform/dialogs/Prompts.h"
#include "support/FakeCalc.h"
#include "support/StoreFixture.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <utility>

#include <gtest/gtest.h>

namespace {

constexpr int kDive = 3;

// Fixture with a shown dive window that has a synthetic profile, its marker editor, and the cursor
// at the middle sample, so a marker added at the cursor lands mid-dive.
class MarkerFormTest : public ::testing::Test {
protected:
    platform::ScriptedPrompts prompts;
    // Members are built in declaration order, so prompts exists before context is given it.
    TAppContext context{prompts};
    storefixture::TestLogbook lb;
    TDiveForm form{fakeCalcFactory()};
    // Takes form by reference, so form must be declared before editor; the logbook is reached
    // through a lambda that returns lb.db's address when called.
    TMarkerForm editor{form, [this] { return &lb.db; }};

    void SetUp() override {
        demodives::TSyntheticDive d;
        // ModelType and DiveComputerType are both 20, and the log block length is taken for the
        // same type, so profile, log and record all name one computer family.
        d.ModelType = 20;
        d.BottomMinutes = 20;
        TDiveRecord r;
        r.Profile = demodives::SyntheticStream(d);
        r.Log = demodives::SyntheticBlock(d, PreDiveBlockLength(20));
        r.DiveComputerType = 20;
        // Captures r by value, because r is gone when SetUp returns; each call hands out a copy.
        form.Links.CurrentDive = [r] { return r; };
        form.resize(900, 560);
        form.show();
        // Zoom is reset before the refresh so the profile is drawn over the whole dive at level 0.
        form.ResetZoom();
        form.RefreshDive();
        // A fatal failure in SetUp skips the test body, so no test runs on a window without a
        // profile.
        ASSERT_TRUE(form.View().HasProfile());
        editor.LoadMarkers(kDive, 0, true);
        // Integer halving of the last index, for example 101 gives sample 50.
        form.MoveCursorTo(form.View().LastIndex() / 2);
    }
    TMultGraph& graph() { return form.FMGraph->MultGraph; }
    // Adds a marker "Wreck" and gives a point on its label and one on the plot away from it.
    std::pair<QPoint, QPoint> AddLabelledMarker() {
        editor.AddMarker();
        editor.RichEdit1->setText(QStringLiteral("Wreck"));
        QTest::keyClick(editor.RichEdit1, Qt::Key_Return);
        // Redraw lays out the labels; without it LabelRect would not yet be placed where the mouse
        // is sent.
        form.FMGraph->Redraw();
        return {graph().Markers[0]->LabelRect.center(), graph().PlotRect.topLeft() + QPoint(5, 5)};
    }
};

TEST_F(MarkerFormTest, AnAddedMarkerIsStoredWithItsTextOrGoesOnAnEmptyLine) {
    editor.AddMarker();
    ASSERT_EQ(graph().Markers.size(), 1u);
    EXPECT_TRUE(editor.isVisible());
    // A new marker opens the editor with this default text already filled in.
    EXPECT_EQ(editor.RichEdit1->text(), "I saw a Red Fish!");
    // Zoom In is disabled while a marker is being edited and enabled again once the editor closes.
    EXPECT_FALSE(form.ToolButtonZoomIn->isEnabled());
    editor.RichEdit1->clear();
    // Return on an emptied line removes the new marker instead of storing it.
    QTest::keyClick(editor.RichEdit1, Qt::Key_Return);
    EXPECT_TRUE(graph().Markers.empty());
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(form.ToolButtonZoomIn->isEnabled());
    EXPECT_TRUE(ReadMarkerRows(lb.db, kDive).empty());

    editor.AddMarker();
    editor.RichEdit1->setText(QStringLiteral("Wreck"));
    QTest::keyClick(editor.RichEdit1, Qt::Key_Return);
    const auto rows = ReadMarkerRows(lb.db, kDive);
    ASSERT_EQ(rows.size(), 1u);
    // The first marker of a dive with no rows is numbered 100.
    EXPECT_EQ(rows[0].Idx, 100);
    EXPECT_EQ(rows[0].Text, "Wreck");
    // The stored point is the cursor's x, where AddMarker placed the marker.
    EXPECT_DOUBLE_EQ(rows[0].XPosition, form.FMGraph->GraphCursor.xPosition());
}

TEST_F(MarkerFormTest, ALabelDraggedOnTheChartIsStoredWhereItIsDropped) {
    editor.AddMarker();
    editor.RichEdit1->setText(QStringLiteral("Wreck"));
    QTest::keyClick(editor.RichEdit1, Qt::Key_Return);
    form.FMGraph->Redraw();
    const QRect label = graph().Markers[0]->LabelRect;
    ASSERT_FALSE(label.isEmpty());
    const double before = ReadMarkerRows(lb.db, kDive)[0].XConnect;
    const QPoint grab = label.center();
    // Grab the label at its centre and drag it 60 pixels to the left, with the button held down.
    QTest::mousePress(form.FMGraph, Qt::LeftButton, Qt::NoModifier, grab);
    QTest::mouseMove(form.FMGraph, grab - QPoint(60, 0));
    // Yellow while the label is being dragged.
    EXPECT_EQ(graph().Markers[0]->MarkerStyle.color, QColor(255, 255, 0));
    QTest::mouseRelease(form.FMGraph, Qt::LeftButton, Qt::NoModifier, grab - QPoint(60, 0));
    const auto rows = ReadMarkerRows(lb.db, kDive);
    ASSERT_EQ(rows.size(), 1u);
    // A drop further left stores a smaller XConnect than the one written when the text was
    // accepted.
    EXPECT_LT(rows[0].XConnect, before);
    // Back to red once the drop is stored.
    EXPECT_EQ(graph().Markers[0]->MarkerStyle.color, QColor(255, 0, 0));
    EXPECT_TRUE(editor.Markers().Idle());
}

TEST_F(MarkerFormTest, ClearRemovesOnlyTheLastPartnerAndStopsTheRepeatWithTheLast) {
    TMultGraph& g = graph();
    // Grows the chart to 6 and then 7 traces, so traces 5 and 6 are partners after the dive's own
    // five.
    for (int n : {6, 7}) {
        g.SetNTraces(n);
        // Tagged with the axis unit partner traces carry, so the first five traces stay the dive's
        // own.
        g.Trace(n - 1)->SetAxisUnit(QStringLiteral("PartnerTrace"));
        g.Trace(n - 1)->X = {0, 10};
        g.Trace(n - 1)->Y = {0, 5};
    }
    form.PanelShift->show();
    // Starts the shift repeat with a step of 1/15, so the test can check when the repeat stops.
    form.ShiftRepeat().Press(1.0 / 15);
    ClearPartnerProfile(form);
    EXPECT_EQ(g.NTraces(), 6);
    EXPECT_TRUE(form.PanelShift->isVisible());
    // One partner is left, so the shift panel and its repeat keep going.
    EXPECT_TRUE(form.ShiftRepeat().Running());
    ClearPartnerProfile(form);
    EXPECT_EQ(g.NTraces(), 5);
    EXPECT_FALSE(form.PanelShift->isVisible());
    // With the last partner gone, the panel hides and the repeat stops.
    EXPECT_FALSE(form.ShiftRepeat().Running());
}

TEST_F(MarkerFormTest, TheMarkerSubmenuOffersEditAndDeleteOverALabelAndAddElsewhere) {
    EXPECT_TRUE(editor.MarkerMenu->menuAction()->isVisible()); // Add only at first
    EXPECT_TRUE(editor.AddItem->isVisible());
    EXPECT_FALSE(editor.EditItem->isVisible());
    EXPECT_FALSE(editor.DeleteItem->isVisible());
    const auto [label, elsewhere] = AddLabelledMarker();
    ASSERT_FALSE(graph().Markers[0]->LabelRect.contains(elsewhere));
    struct Case {
        const char* name;
        bool zoomed;
        QPoint at;
        bool submenu, add, edit, remove;
    };
    // Rows run in order, and the zoomed rows depend on the row before: while zoomed the submenu
    // and Add are hidden, while Edit and Delete stay shown.
    const Case cases[] = {
        {"over the label", false, label, true, false, true, true},
        {"elsewhere", false, elsewhere, true, true, false, false},
        {"over the label again", false, label, true, false, true, true},
        {"zoomed, elsewhere", true, elsewhere, false, false, true, true},
        {"zoomed, over the label", true, label, false, false, true, true},
    };
    // Each case moves the mouse somewhere else than the one before (no move, no event).
    for (const Case& c : cases) {
        // Zooms in only on the first zoomed row; the second one is already zoomed.
        if (c.zoomed && form.View().Zoom().ZoomLevel == 0)
            form.ZoomInExecute();
        QTest::mouseMove(form.FMGraph, c.at);
        EXPECT_EQ(editor.MarkerMenu->menuAction()->isVisible(), c.submenu) << c.name;
        EXPECT_EQ(editor.AddItem->isVisible(), c.add) << c.name;
        EXPECT_EQ(editor.EditItem->isVisible(), c.edit) << c.name;
        EXPECT_EQ(editor.DeleteItem->isVisible(), c.remove) << c.name;
    }
}

// A double click on a marker label edits the marker; anywhere else on the chart it shows the dive
// list's window.
TEST_F(MarkerFormTest, ADoubleClickEditsALabelAndElsewhereShowsTheDiveList) {
    // Counts calls to the dive list callback; the count adds up over the cases.
    int listShown = 0;
    form.Links.ShowDiveList = [&listShown] { ++listShown; };
    const auto [label, elsewhere] = AddLabelledMarker();
    ASSERT_FALSE(graph().Markers[0]->LabelRect.contains(elsewhere));
    struct Case {
        const char* name;
        QPoint at;
        bool editorShown;
        int listShown;
    };
    // Elsewhere comes first and calls the list once; over the label the editor opens and the count
    // stays at 1, so no second call was made.
    const Case cases[] = {{"elsewhere", elsewhere, false, 1}, {"over the label", label, true, 1}};
    for (const Case& c : cases) {
        QTest::mouseDClick(form.FMGraph, Qt::LeftButton, Qt::NoModifier, c.at);
        EXPECT_EQ(editor.isVisible(), c.editorShown) << c.name;
        EXPECT_EQ(listShown, c.listShown) << c.name;
    }
}

TEST_F(MarkerFormTest, TheEditorDraggedByItsTitleBarMovesOnlyWhereItStaysOnTheChart) {
    const QRect plot = graph().PlotRect;
    const QSize host = form.FMGraph->size();
    struct Case {
        const char* name;
        QPoint to; // where the mouse goes, in the chart's pixels
        bool moves;
    };
    // Only the drop inside the plot is accepted; drops past an edge or out of the chart leave the
    // panel where it started.
    const Case cases[] = {
        {"inside the plot", plot.topLeft() + QPoint(40, 80), true},
        {"past the right edge", QPoint(host.width() - 5, plot.center().y()), false},
        {"left of the plot", QPoint(plot.left() - 5, plot.center().y()), false},
        {"out of the chart at the top", QPoint(plot.center().x(), 3), false},
        {"below the plot", QPoint(plot.left() + 40, plot.bottom() - 2), false},
    };
    for (const Case& c : cases) {
        editor.AddMarker();
        ASSERT_TRUE(editor.isVisible()) << c.name;
        const QPoint start = editor.pos();
        // The grabbed pixel in the editor's own coordinates. An accepted drop puts that pixel
        // under the mouse, so the new position is to minus grab: with grab (30, 5) and to (100,
        // 120) the editor goes to (70, 115).
        const QPoint grab = editor.MaEdTopPanel->mapTo(&editor, QPoint(30, 5));
        const double anchorX = editor.Markers().CurrentMarker()->xConnect;
        QTest::mousePress(editor.MaEdTopPanel, Qt::LeftButton, Qt::NoModifier, QPoint(30, 5));
        // Pressing the title bar hides the editor while it is being dragged.
        EXPECT_FALSE(editor.isVisible()) << c.name;
        QTest::mouseMove(form.FMGraph, c.to);
        QTest::mouseRelease(form.FMGraph, Qt::LeftButton, Qt::NoModifier, c.to);
        EXPECT_TRUE(editor.isVisible()) << c.name;
        EXPECT_EQ(editor.pos(), c.moves ? c.to - grab : start) << c.name;
        // In every case the whole panel ends up inside the chart.
        EXPECT_TRUE(form.FMGraph->rect().contains(editor.geometry())) << c.name;
        const TMarker& m = *editor.Markers().CurrentMarker();
        // The marker's label anchor moves with the panel only when the drop is accepted.
        EXPECT_EQ(m.xConnect != anchorX, c.moves) << c.name; // the label went with the panel
        EXPECT_EQ(m.MarkerStyle.color, QColor(255, 0, 0)) << c.name;
        EXPECT_FALSE(editor.Markers().Idle()) << c.name; // still editing
        // Cancel ends the edit, so the next case's AddMarker starts from idle.
        editor.CancelButton->click();
    }
}

TEST_F(MarkerFormTest, TheEditorStaysOnTheChartWhenTheWindowShrinks) {
    editor.AddMarker();
    const QWidget& chart = *form.FMGraph;
    // The bottom-right spot where the editor just fits the full-size chart.
    const QPoint corner(chart.width() - editor.width(), chart.height() - editor.height());
    editor.move(corner);
    form.resize(form.width() - 200, form.height() - 100);
    // The shrunk chart is narrower than the editor's old right edge, so leaving it in place would
    // overflow.
    ASSERT_LT(chart.width(), corner.x() + editor.width()); // where it was, it would stick out
    EXPECT_TRUE(chart.rect().contains(editor.geometry()));
}

TEST(MarkerEditorCaptionTest, TheTitleBarShowsTheDiveWindowsActivation) {
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    QMdiArea area;
    // The form is handed to the MDI area as a sub-window; the editor is built over it.
    auto* form = new TDiveForm(fakeCalcFactory());
    QMdiSubWindow* dive = area.addSubWindow(form);
    QMdiSubWindow* other = area.addSubWindow(new QWidget);
    // The logbook lambda returns null; only the caption follows the sub-window activation here.
    auto* editor = new TMarkerForm(*form, [] { return (platform::db::Connection*)nullptr; });
    area.show();
    area.setActiveSubWindow(dive);
    ASSERT_TRUE(editor->CaptionActive());
    // Colour of the title panel while the dive window is active, compared against after each
    // switch.
    const QColor active = editor->MaEdTopPanel->palette().color(QPalette::Window);
    area.setActiveSubWindow(other);
    EXPECT_FALSE(editor->CaptionActive());
    // Activating another sub-window changes the title colour; reactivating the dive window brings
    // the first colour back.
    EXPECT_NE(editor->MaEdTopPanel->palette().color(QPalette::Window), active);
    area.setActiveSubWindow(dive);
    EXPECT_TRUE(editor->CaptionActive());
    EXPECT_EQ(editor->MaEdTopPanel->palette().color(QPalette::Window), active);
}

} // namespace
