// The dive window's areas offscreen: the view switches show and hide the instrument and bottom
// panels, and the splitters refuse moves that would leave the profile too small.

#include "diveview/ui/DiveForm.h"
#include "diveview/ui/SplitBar.h"
#include "support/FakeCalc.h"

#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class DiveFormAreasTest : public ::testing::Test {
protected:
    TDiveForm form{fakeCalcFactory()};

    void SetUp() override {
        form.resize(900, 560);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // Drags a splitter bar to a position along its axis in the window.
    void drag(TSplitBar* bar, int to, bool vertical) {
        const QPoint start = bar->rect().center();
        QTest::mousePress(bar, Qt::LeftButton, {}, start);
        const QPoint target =
            bar->mapFrom(&form, vertical ? QPoint(to, start.y()) : QPoint(start.x(), to));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, target);
    }
};

TEST_F(DiveFormAreasTest, ViewSwitchesShowAndHideTheAreas) {
    EXPECT_TRUE(form.BottomPanel->isVisible());
    form.ShowRemarks(false);
    EXPECT_FALSE(form.BottomPanel->isVisible());
    EXPECT_FALSE(form.BottomSplit->isVisible());
    form.ShowRemarks(true);
    EXPECT_TRUE(form.DBRichEdit1->isVisible());
    form.ShowPanels(false);
    EXPECT_FALSE(form.InfoPanel->isVisible());
    form.ShowPanels(true);
    EXPECT_TRUE(form.InfoPanel->isVisible());
}

TEST_F(DiveFormAreasTest, SmallWindowShrinksTheRemarksToKeepTheProfile) {
    form.ShowPanels(false);
    form.ShowRemarks(false);
    form.resize(900, 380);
    ASSERT_EQ(form.height(), 380);
    form.ShowRemarks(true);
    // Below the 75-pixel top panel, 156 remarks pixels would leave the profile 143 (6 for
    // splitters): they give up the rest.
    EXPECT_EQ(form.BottomPanel->height(), 380 - 150 - 75 - 6);
}

TEST_F(DiveFormAreasTest, SplittersRefuseMovesPastTheirLimits) {
    const int bottom = form.BottomPanel->height();
    drag(form.BottomSplit, 100, false); // would leave the profile 97 pixels
    EXPECT_EQ(form.BottomPanel->height(), bottom);
    drag(form.BottomSplit, 360, false);
    EXPECT_EQ(form.BottomPanel->height(), 560 - 360 - 3);
    const int info = form.InfoPanel->width();
    drag(form.InfoSplitter, 100, true); // would leave the profile 100 pixels
    EXPECT_EQ(form.InfoPanel->width(), info);
    drag(form.InfoSplitter, 600, true);
    EXPECT_EQ(form.InfoPanel->width(), 900 - 600 - 3);
}

} // namespace
