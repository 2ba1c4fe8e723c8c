// The dive window offscreen: the chart's keys move the cursor and the dive list, the wheel pages
// the dive list, the tool bar follows the zoom, and a held shift button repeats on the UI thread.

#include "diveview/ui/DiveForm.h"
#include "demodives/SyntheticDives.h"
#include "platform/dialogs/Prompts.h"
#include "support/FakeCalc.h"

#include <QApplication>
#include <QFrame>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TDiveRecord kestoDive() {
    demodives::TSyntheticDive d;
    d.ModelType = 16;
    d.BottomMinutes = 5;
    TDiveRecord r;
    r.Profile = demodives::SyntheticStream(d);
    r.Log = demodives::SyntheticBlock(d, PreDiveBlockLength(16));
    r.DiveComputerType = 16;
    return r;
}

// Each test gets a fresh form whose Links read and write the fixture's own fields. Cursor keys,
// page keys and the wheel can then be checked through the recorded moves and pages, with no real
// dive list behind the form.
class DiveFormTest : public ::testing::Test {
protected:
    // Declared before context because members are built in declaration order and context is built
    // from prompts.
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    TDiveForm form{fakeCalcFactory()};
    TDiveRecord dive = kestoDive();
    // Each MoveDive call appends its step count and each PageDiveList call appends its direction,
    // in call order, so a test can compare whole sequences.
    std::vector<int> moves;
    std::vector<bool> pages;
    // ListDescending reads this field on every call, so a test can flip the order between key
    // presses.
    bool descending = false;

    // The links are set before RefreshDive so the first refresh already charts the fixture's dive;
    // the empty-dive test shows RefreshDive reads CurrentDive.
    void SetUp() override {
        form.Links.CurrentDive = [this] { return dive; };
        form.Links.MoveDive = [this](int move) { moves.push_back(move); };
        form.Links.PageDiveList = [this](bool down) { pages.push_back(down); };
        form.Links.ListDescending = [this] { return descending; };
        form.resize(900, 560);
        form.show();
        form.ResetZoom();
        form.RefreshDive();
    }
    int index() { return form.View().CursorIndex(); }
    // Keys go to FMGraph, the chart, so these tests exercise its key handling rather than the
    // form's.
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(form.FMGraph, Qt::Key(k), m);
    }
};

// The table is applied in order, and each expected index depends on the row before it. Right gives
// 1 and Ctrl+Right adds 15 to reach 16. Left gives 15, Ctrl+Left clamps at 0 and stays there. End
// gives last, and further right moves stay at last. After Home, Ctrl+Alt+Right leaves 0, while
// Shift+Right moves one step like a plain Right.
TEST_F(DiveFormTest, KeysMoveTheCursorWithinTheDive) {
    ASSERT_TRUE(form.View().HasProfile());
    const int last = form.View().LastIndex();
    // More than 40 points keeps the 15-point Ctrl steps from reaching the end early, so 16 is a
    // true step and not a clamp.
    ASSERT_GT(last, 40);
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        int index;
    };
    const Step steps[] = {
        {Qt::Key_Right, Qt::NoModifier, 1},
        {Qt::Key_Right, Qt::ControlModifier, 16},
        {Qt::Key_Left, Qt::NoModifier, 15},
        {Qt::Key_Left, Qt::ControlModifier, 0},
        {Qt::Key_Left, Qt::ControlModifier, 0},
        {Qt::Key_End, Qt::NoModifier, last},
        {Qt::Key_Right, Qt::ControlModifier, last},
        {Qt::Key_Right, Qt::NoModifier, last},
        {Qt::Key_Home, Qt::NoModifier, 0},
        {Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier, 0},
        {Qt::Key_Right, Qt::ShiftModifier, 1},
    };
    for (const Step& s : steps) {
        key(s.key, s.modifiers);
        EXPECT_EQ(index(), s.index) << s.key << " " << s.modifiers;
    }
    // At index 0 the readout's dive time is 0; after End it must exceed 5, which ties the readout
    // to the cursor.
    EXPECT_EQ(form.Display->Display.Orvisto.DiveTime, 0);
    key(Qt::Key_End);
    EXPECT_GT(form.Display->Display.Orvisto.DiveTime, 5) << "the readout follows the cursor";
    // No cursor key may reach MoveDive.
    EXPECT_TRUE(moves.empty());
}

// Plain PageUp and PageDown move the list by one, and with Ctrl by two. Five keys give only four
// moves, so Ctrl+Shift+PageDown adds nothing. Descending order flips every sign: ascending PageUp
// gives +1, descending gives -1.
TEST_F(DiveFormTest, PageKeysMoveTheDiveListInItsOrder) {
    for (const bool desc : {false, true}) {
        descending = desc;
        // Cleared so the second pass is checked only against its own moves.
        moves.clear();
        key(Qt::Key_PageUp);
        key(Qt::Key_PageDown);
        key(Qt::Key_PageUp, Qt::ControlModifier);
        key(Qt::Key_PageDown, Qt::ControlModifier);
        key(Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(moves, desc ? (std::vector<int>{-1, 1, 2, -2}) : (std::vector<int>{1, -1, -2, 2}))
            << desc;
    }
}

// A -120 wheel delta sent to Display and a +120 delta sent to FMGraph both reach PageDiveList, as
// true then false. sendEvent delivers synchronously, so pages is filled before the check.
TEST_F(DiveFormTest, TheWheelPagesTheDiveList) {
    QWheelEvent down(QPointF(10, 10), form.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.Display, &down);
    QWheelEvent up(QPointF(10, 10), form.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.FMGraph, &up);
    EXPECT_EQ(pages, (std::vector<bool>{true, false}));
}

TEST_F(DiveFormTest, HomeOnADiveWithoutProfileDoesNothing) {
    // An empty record is charted after ResetZoom, in the same order SetUp uses.
    dive = TDiveRecord{};
    form.ResetZoom();
    form.RefreshDive();
    EXPECT_FALSE(form.View().HasProfile());
    EXPECT_FALSE(form.ToolButtonZoomIn->isEnabled());
    // With no profile, End followed by Home must still leave the cursor at 0.
    key(Qt::Key_End);
    key(Qt::Key_Home);
    EXPECT_EQ(index(), 0);
}

// At zoom level 0 only ZoomIn is enabled. One ZoomIn gives level 1 and enables ZoomOut, Reset and
// PanRight. One PanRight click then reaches the right end and disables itself. Reset returns to
// level 0, disables itself and puts the x axis minimum back at 0.
TEST_F(DiveFormTest, TheToolBarFollowsTheZoom) {
    EXPECT_TRUE(form.ToolButtonZoomIn->isEnabled());
    EXPECT_FALSE(form.ToolButtonZoomOut->isEnabled());
    form.ToolButtonZoomIn->click();
    EXPECT_EQ(form.View().Zoom().ZoomLevel, 1);
    EXPECT_TRUE(form.ToolButtonZoomOut->isEnabled());
    EXPECT_TRUE(form.ToolButtonReset->isEnabled());
    EXPECT_TRUE(form.ToolButtonPanRight->isEnabled());
    form.ToolButtonPanRight->click();
    EXPECT_FALSE(form.ToolButtonPanRight->isEnabled());
    form.ToolButtonReset->click();
    EXPECT_EQ(form.View().Zoom().ZoomLevel, 0);
    EXPECT_FALSE(form.ToolButtonReset->isEnabled());
    EXPECT_EQ(form.FMGraph->MultGraph.XAxis()->Min(), 0);
}

TEST_F(DiveFormTest, TheCursorTakesTheMainWindowsColourAndForm) {
    TGraphCursor& cursor = form.FMGraph->GraphCursor;
    form.SetCursorColour(0x0000FF); // BGR: red
    EXPECT_EQ(cursor.CursorStyle().color, QColor(255, 0, 0));
    // The cursor is drawn 2 pixels wide; form 1 selects CrossLine and form 0 selects VerticalLine.
    EXPECT_EQ(cursor.CursorStyle().width, 2);
    form.SetCursorForm(1);
    EXPECT_EQ(cursor.CursorType(), CrossLine);
    form.SetCursorForm(0);
    EXPECT_EQ(cursor.CursorType(), VerticalLine);
}

// A sixth trace spanning X 0 to 10 acts as the partner, and each shift step moves its ShiftX by
// 1/15. The press gives one step at once. The 1 ms start delay lets the repeat timer add steps
// until more than 2.5 have accumulated, with qWaitFor spinning the event loop for up to 60 s.
// Release stops the repeat. SpeedButtonShiftC sets ShiftX back to 0 and leaves X[1] at 10.
TEST_F(DiveFormTest, AHeldShiftButtonRepeatsUntilReleased) {
    TMultGraph& g = form.FMGraph->MultGraph;
    g.SetNTraces(6);
    g.Trace(5)->SetAxisUnit(QStringLiteral("PartnerTrace"));
    g.Trace(5)->X = {0, 10};
    g.Trace(5)->Y = {0, 5};
    form.PanelShift->show();
    form.ShiftRepeat().StartDelayMs = 1;
    QTest::mousePress(form.SpeedButtonShiftR, Qt::LeftButton);
    EXPECT_NEAR(g.Trace(5)->ShiftX, 1.0 / 15, 1e-9) << "one step at the press";
    EXPECT_TRUE(QTest::qWaitFor([&] { return g.Trace(5)->ShiftX > 2.5 / 15; }, 60000));
    QTest::mouseRelease(form.SpeedButtonShiftR, Qt::LeftButton);
    EXPECT_FALSE(form.ShiftRepeat().Running());
    form.SpeedButtonShiftC->click();
    EXPECT_NEAR(g.Trace(5)->ShiftX, 0, 1e-9);
    EXPECT_NEAR(g.Trace(5)->X[1], 10, 1e-9);

    // Hiding the panel, or a new dive that removes the partner, stops the repeat.
    QTest::mousePress(form.SpeedButtonShiftL, Qt::LeftButton);
    // A left press starts the repeat; clicking SpeedButtonShift then hides the panel and stops it.
    ASSERT_TRUE(form.ShiftRepeat().Running());
    form.SpeedButtonShift->click();
    EXPECT_FALSE(form.ShiftRepeat().Running());
    EXPECT_FALSE(form.PanelShift->isVisible());
    form.PanelShift->show();
    // Press is called directly to start the repeat without a mouse. RefreshDive then rebuilds the
    // chart with 5 traces, dropping the partner, and stops the repeat.
    form.ShiftRepeat().Press(1.0 / 15);
    ASSERT_TRUE(form.ShiftRepeat().Running());
    form.RefreshDive();
    EXPECT_FALSE(form.ShiftRepeat().Running());
    EXPECT_EQ(g.NTraces(), 5);
}

// On a TShiftRepeat by itself, the first Press steps once and starts running. A second Press while
// running only stops it, without a second step.
TEST_F(DiveFormTest, APressWhileRepeatingOnlyStops) {
    int steps = 0;
    TShiftRepeat repeat([&steps](double) { ++steps; });
    repeat.Press(1);
    EXPECT_EQ(steps, 1);
    repeat.Press(1);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(repeat.Running());
}

} // namespace
