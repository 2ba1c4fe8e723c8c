// The dive window's areas offscreen: the view switches show and hide the instrument, temperature
// and bottom panels (remarks and pictures), the splitters refuse moves that would leave the
// profile or a part too small, and the instrument panel's lines never cover the display.

#include "DisplayRecording.h"
#include "diveview/ui/DiveForm.h"
#include "diveview/ui/SplitBar.h"
#include "diveview/ui/TemperaturePanel.h"
#include "support/FakeCalc.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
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
    // The profile panel holds the data row and the tool bar above the chart's 150 pixels.
    const int above = form.FMGraph->parentWidget()->minimumHeight() - 150;
    form.resize(900, 380 + above);
    ASSERT_EQ(form.height(), 380 + above);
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

TEST_F(DiveFormAreasTest, BottomPanelFollowsRemarksAndPictures) {
    struct Case {
        bool remarks, pictures, fish;
        bool bottom, remarksShown, picturesShown, splitShown;
        int picturesHeight; // of a shown strip
    } cases[] = {
        {true, false, false, true, true, false, false, 0},
        {true, true, false, true, true, true, true, 94}, // 156: remarks 56, pictures 94
        {true, false, true, true, true, true, true, 94},
        {false, true, false, true, false, true, false, 156}, // the strip fills the panel
        {false, false, true, true, false, true, false, 156},
        {false, false, false, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        form.ShowRemarks(c.remarks);
        form.ShowPictures(c.pictures, c.fish);
        const QString name = QStringLiteral("remarks %1 pictures %2 fish %3")
                                 .arg(c.remarks)
                                 .arg(c.pictures)
                                 .arg(c.fish);
        EXPECT_EQ(form.BottomPanel->isVisible(), c.bottom) << name.toStdString();
        EXPECT_EQ(form.BottomSplit->isVisible(), c.bottom) << name.toStdString();
        EXPECT_EQ(form.RemarksPanel->isVisible(), c.remarksShown) << name.toStdString();
        EXPECT_EQ(form.PicturePanel->isVisible(), c.picturesShown) << name.toStdString();
        EXPECT_EQ(form.PictureSplit->isVisible(), c.splitShown) << name.toStdString();
        if (c.picturesShown) {
            EXPECT_EQ(form.PicturePanel->height(), c.picturesHeight) << name.toStdString();
        }
        if (c.remarksShown && c.picturesShown) {
            EXPECT_EQ(form.RemarksPanel->height(), 56) << name.toStdString();
        }
    }
}

TEST_F(DiveFormAreasTest, PictureSplitterKeepsBothPartsAndStoresTheirShares) {
    form.ShowPictures(true, false);
    const int top = form.BottomPanel->y();
    drag(form.PictureSplit, top + 131, false); // would leave the remarks 19 pixels
    EXPECT_EQ(form.PicturePanel->height(), 94);
    drag(form.PictureSplit, top + 60, false);
    EXPECT_EQ(form.PicturePanel->height(), 60);
    EXPECT_EQ(form.RemarksPanel->height(), 156 - 60 - 6);
    EXPECT_EQ(form.PicturesShare, 60);
    EXPECT_EQ(form.RemarksShare, 90);
    drag(form.PictureSplit, top + 30, false); // pictures below their 40
    EXPECT_EQ(form.PicturePanel->height(), 60);
}

TEST_F(DiveFormAreasTest, TopSplitterRefusesAndSwapsItsButtons) {
    ASSERT_EQ(form.TopPanel->height(), 75);
    drag(form.TopSplitter, 10, false); // below the top panel's 25
    EXPECT_EQ(form.TopPanel->height(), 75);
    // 560 - 156 - 156 = 248: the profile would be left too small
    drag(form.TopSplitter, 248, false);
    EXPECT_EQ(form.TopPanel->height(), 75);
    drag(form.TopSplitter, 140, false); // larger than the other height, 125
    EXPECT_EQ(form.TopPanel->height(), 140);
    EXPECT_TRUE(form.SpeedButton1->isHidden());
    EXPECT_FALSE(form.SpeedButton2->isHidden());
    drag(form.TopSplitter, 60, false);
    EXPECT_EQ(form.TopPanel->height(), 60);
    EXPECT_FALSE(form.SpeedButton1->isHidden());
    EXPECT_TRUE(form.SpeedButton2->isHidden());
}

TEST_F(DiveFormAreasTest, InstrumentSplittersMoveTheirParts) {
    const QPoint panel = form.InfoPanel->mapTo(&form, QPoint(0, 0));
    const int tissue = form.Tissue->height();
    const int display = form.DisplayPart->height();
    const int phData = form.PhData->height();
    drag(form.Splitter2, panel.y() + display + 20, false);
    EXPECT_EQ(form.DisplayPart->height(), display + 20);
    EXPECT_EQ(form.Tissue->height(), tissue - 20);
    EXPECT_EQ(form.PhData->height(), phData);
    drag(form.Splitter2, panel.y() + 5, false); // the display part below its minimum
    EXPECT_EQ(form.DisplayPart->height(), display + 20);
    const int lowerTop = form.Splitter3->mapTo(&form, QPoint(0, 0)).y();
    drag(form.Splitter3, lowerTop + 10, false);
    EXPECT_EQ(form.PhData->height(), phData - 10);
    EXPECT_EQ(form.Tissue->height(), tissue - 10);
    // The heights chosen are the window's stored ones.
    EXPECT_EQ(form.StoredLayout().DisplayTag, display + 20);
    EXPECT_EQ(form.StoredLayout().PhDataTag, phData - 10);
}

TEST_F(DiveFormAreasTest, BuzzerAndValueLinesNeverCoverTheDisplay) {
    form.PanelBuzzer->show();
    for (const int height : {324, 400, 480, 560, 800}) {
        form.resize(900, height);
        const auto bottomOf = [this](QWidget* w) {
            return w->mapTo(&form, QPoint(0, w->height())).y();
        };
        const auto topOf = [this](QWidget* w) { return w->mapTo(&form, QPoint(0, 0)).y(); };
        auto* lines = form.DisplayPart->findChild<QWidget*>("DisplayLines");
        EXPECT_LE(bottomOf(form.Display), topOf(form.PanelBuzzer)) << height;
        EXPECT_LE(bottomOf(form.PanelBuzzer), topOf(lines)) << height;
        EXPECT_LE(bottomOf(form.DisplayPart), topOf(form.Tissue)) << height;
        EXPECT_LE(bottomOf(form.Tissue), topOf(form.PhData)) << height;
        EXPECT_GE(form.Display->height(), 0) << height;
    }
}

// Whatever size the window is given, down to its least, the display's digits are drawn legible:
// the least size keeps the room the display needs.
TEST(DiveFormDisplay, TheDisplaysDigitsAreLegibleAtEverySizeTheWindowTakes) {
    for (const TDCom type : {dsDCKP, dsDCKC, dsDCKZ, dsDCKT, dsDCHP, dsDCKL}) {
        // A window of its own keeps the least size it was first shown with: a window per type.
        TDiveForm form{fakeCalcFactory()};
        form.Display->Display.SetLCDType(type);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The tile of a 1024 x 700 main window, the window's own first size, and its least.
        for (const QSize size : {QSize(505, 300), QSize(900, 560), QSize(1, 1)}) {
            form.resize(size);
            QCoreApplication::processEvents();
            const double ink = SmallestDigitDrawn(form.Display->Display, form.Display->width(),
                                                  form.Display->height());
            EXPECT_GE(ink, platform::draw::kLegibleTextHeight)
                << "type " << int(type) << " window " << form.width() << "x" << form.height()
                << " display " << form.Display->width() << "x" << form.Display->height()
                << " least width " << form.Display->Display.LegibleWidth();
        }
    }
}

TEST_F(DiveFormAreasTest, TemperaturePanelShowsAndHides) {
    EXPECT_FALSE(form.TempPanel->isVisible());
    form.ShowTemperature(true);
    EXPECT_TRUE(form.TempPanel->isVisible());
    EXPECT_TRUE(form.TempSplitter->isVisible());
    const int width = form.TempPanel->width();
    drag(form.TempSplitter, 10, true); // below its 30
    EXPECT_EQ(form.TempPanel->width(), width);
    drag(form.TempSplitter, 80, true);
    EXPECT_EQ(form.TempPanel->width(), 80);
    form.ShowTemperature(false);
    EXPECT_FALSE(form.TempPanel->isVisible());
}

TEST_F(DiveFormAreasTest, StoredLayoutIsPutBack) {
    divelayout::TStoredLayout l = form.StoredLayout();
    l.TopPanelHeight = 125;
    l.TopPanelTag = 75;
    l.CollapseShown = false;
    l.ExpandShown = true;
    l.BottomPanelHeight = 180;
    l.InfoPanelWidth = 260;
    l.RemarksShare = 80;
    l.PicturesShare = 94;
    l.RemarksFontSize = 14;
    form.ApplyStoredLayout(l);
    EXPECT_EQ(form.TopPanel->height(), 125);
    EXPECT_EQ(form.BottomPanel->height(), 180);
    EXPECT_EQ(form.InfoPanel->width(), 260);
    EXPECT_EQ(form.RemarksFontSize(), 14);
    EXPECT_TRUE(form.SpeedButton1->isHidden());
    form.ShowPictures(true, false);
    // 80 x (180 - 6) / 174
    EXPECT_EQ(form.RemarksPanel->height(), 80);
    const divelayout::TStoredLayout back = form.StoredLayout();
    EXPECT_EQ(back.TopPanelHeight, 125);
    EXPECT_EQ(back.BottomPanelHeight, 180);
    EXPECT_EQ(back.RemarksShare, 80);
}

TEST_F(DiveFormAreasTest, ShrinkingTheWindowShrinksTheBottomPanel) {
    form.ShowPanels(false); // the instrument panel's own least height is not what is measured
    form.ShowPictures(true, false);
    // The profile panel holds the data row and the tool bar above the chart's 150 pixels.
    const int above = form.FMGraph->parentWidget()->minimumHeight() - 150;
    form.resize(900, 380 + above);
    // 380 - 75 - 6 - 150 leaves the bottom panel 149, shared again by remarks and pictures.
    EXPECT_EQ(form.BottomPanel->height(), 149);
    EXPECT_EQ(form.RemarksPanel->height() + form.PicturePanel->height() + 6, 149);
    EXPECT_GE(form.FMGraph->height(), 150);
}

TEST_F(DiveFormAreasTest, DiverCursorDrawsItsPicture) {
    form.SetCursorForm(2);
    EXPECT_EQ(form.FMGraph->GraphCursor.CursorType(), PictureRect);
    EXPECT_FALSE(form.FMGraph->GraphCursor.Picture().isNull());
    form.SetCursorForm(1);
    EXPECT_EQ(form.FMGraph->GraphCursor.CursorType(), CrossLine);
    form.SetCursorForm(3); // no such form: as it was
    EXPECT_EQ(form.FMGraph->GraphCursor.CursorType(), CrossLine);
}

} // namespace
