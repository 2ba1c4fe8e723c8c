// The marker editor and partner commands on the dive window offscreen: a marker added at the
// cursor opens the editor, Enter on an empty line removes it, a text is stored; a label dragged
// on the chart is stored where it is dropped; Clear Partner Profile removes only the last partner
// and stops the shift repeat when none is left.

#include "diveview/ui/MarkerForm.h"
#include "core/store/MarkerRows.h"
#include "demodives/SyntheticDives.h"
#include "diveview/ui/DiveForm.h"
#include "diveview/ui/DiveWindowCommands.h"
#include "platform/dialogs/Prompts.h"
#include "support/FakeCalc.h"
#include "support/StoreFixture.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

constexpr int kDive = 3;

class MarkerFormTest : public ::testing::Test {
protected:
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    storefixture::TestLogbook lb;
    TDiveForm form{fakeCalcFactory()};
    TMarkerForm editor{form, [this] { return &lb.db; }};

    void SetUp() override {
        demodives::TSyntheticDive d;
        d.ModelType = 20;
        d.BottomMinutes = 20;
        TDiveRecord r;
        r.Profile = demodives::SyntheticStream(d);
        r.Log = demodives::SyntheticBlock(d, PreDiveBlockLength(20));
        r.DiveComputerType = 20;
        form.Links.CurrentDive = [r] { return r; };
        form.resize(900, 560);
        form.show();
        form.ResetZoom();
        form.RefreshDive();
        ASSERT_TRUE(form.View().HasProfile());
        editor.LoadMarkers(kDive, 0, true);
        form.MoveCursorTo(form.View().LastIndex() / 2);
    }
    TMultGraph& graph() { return form.FMGraph->MultGraph; }
};

TEST_F(MarkerFormTest, AnAddedMarkerIsStoredWithItsTextOrGoesOnAnEmptyLine) {
    editor.AddMarker();
    ASSERT_EQ(graph().Markers.size(), 1u);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.RichEdit1->text(), "I saw a Red Fish!");
    EXPECT_FALSE(form.ToolButtonZoomIn->isEnabled());
    editor.RichEdit1->clear();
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
    EXPECT_EQ(rows[0].Idx, 100);
    EXPECT_EQ(rows[0].Text, "Wreck");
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
    QTest::mousePress(form.FMGraph, Qt::LeftButton, Qt::NoModifier, grab);
    QTest::mouseMove(form.FMGraph, grab - QPoint(60, 0));
    EXPECT_EQ(graph().Markers[0]->MarkerStyle.color, QColor(255, 255, 0));
    QTest::mouseRelease(form.FMGraph, Qt::LeftButton, Qt::NoModifier, grab - QPoint(60, 0));
    const auto rows = ReadMarkerRows(lb.db, kDive);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_LT(rows[0].XConnect, before);
    EXPECT_EQ(graph().Markers[0]->MarkerStyle.color, QColor(255, 0, 0));
    EXPECT_TRUE(editor.Markers().Idle());
}

TEST_F(MarkerFormTest, ClearRemovesOnlyTheLastPartnerAndStopsTheRepeatWithTheLast) {
    TMultGraph& g = graph();
    for (int n : {6, 7}) {
        g.SetNTraces(n);
        g.Trace(n - 1)->SetAxisUnit(QStringLiteral("PartnerTrace"));
        g.Trace(n - 1)->X = {0, 10};
        g.Trace(n - 1)->Y = {0, 5};
    }
    form.PanelShift->show();
    form.ShiftRepeat().Press(1.0 / 15);
    ClearPartnerProfile(form);
    EXPECT_EQ(g.NTraces(), 6);
    EXPECT_TRUE(form.PanelShift->isVisible());
    EXPECT_TRUE(form.ShiftRepeat().Running());
    ClearPartnerProfile(form);
    EXPECT_EQ(g.NTraces(), 5);
    EXPECT_FALSE(form.PanelShift->isVisible());
    EXPECT_FALSE(form.ShiftRepeat().Running());
}

} // namespace
