// The indicator lamps.

#include "widgets/ui/LED.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace {

class Lamps : public ::testing::Test {
protected:
    QWidget parent;
};

} // namespace

// A spy on OnChangeState counts emissions: setting the value a lamp already has emits nothing, and
// each real change of Lit, Color or enabled state emits exactly once.
TEST_F(Lamps, ChangesFireOnceAndOnlyWhenTheValueDiffers) {
    TLED led(&parent);
    QSignalSpy spy(&led, &TLED::OnChangeState);
    EXPECT_FALSE(led.Lit());
    EXPECT_EQ(led.Color(), lcRed);
    led.SetLit(false);
    EXPECT_EQ(spy.count(), 0);
    led.SetLit(true);
    EXPECT_EQ(spy.count(), 1);
    // ShownCell gives the sheet cell being drawn: column 1 while lit, and the row is the lamp's
    // colour.
    EXPECT_EQ(led.ShownCell(), QPoint(1, lcRed));
    led.SetColor(lcGreen);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(led.ShownCell(), QPoint(1, lcGreen));
    led.SetColor(lcGreen);
    EXPECT_EQ(spy.count(), 2);
    // Disabled: the unlit disabled look whatever Lit and Color say, and a change of state.
    led.setEnabled(false);
    // Disabling counts as a change of state even though Lit and Color keep their values.
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(led.ShownCell(), QPoint(0, TLEDBitmap::DisabledRow));
}

// A lamp stays 12 by 13 whatever resize asks. A label starts at 97 by 17 and takes any size. Its
// lamp sits at y 2, which is (17 - 13) / 2, and its caption starts at 15, which is the lamp's 12
// plus a gap of 3.
TEST_F(Lamps, ALampKeepsItsSizeALabelDoesNot) {
    TLED led(&parent);
    led.resize(40, 40);
    EXPECT_EQ(led.size(), QSize(12, 13));
    TLEDLabel label(&parent);
    EXPECT_EQ(label.size(), QSize(97, 17));
    label.resize(113, 17);
    EXPECT_EQ(label.size(), QSize(113, 17));
    EXPECT_EQ(label.LedRect(), QRect(QPoint(0, 2), QSize(12, 13)));
    EXPECT_EQ(label.CaptionRect().left(), 15);
}

// Each case gives right and bottom as exclusive edges. caLeft puts the lamp at 113 - 12 = 101 and
// ends the caption at 98, 3 short of it. caTop centres the lamp at (113 - 12) / 2 = 50, sets it at
// 40 - 13 = 27, and ends the caption at 24.
TEST(LampLayout, CaptionKeepsItsGapOnEverySide) {
    struct Case {
        TCaptionAlignment alignment;
        int l, t, r, b;     // lamp
        int cl, ct, cr, cb; // caption
    } cases[] = {
        {caLeft, 101, 2, 113, 15, 0, 0, 98, 17},
        {caRight, 0, 2, 12, 15, 15, 0, 113, 17},
        {caTop, 50, 27, 62, 40, 0, 0, 113, 24},
        {caBottom, 50, 0, 62, 13, 0, 16, 113, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        // Top and bottom captions need room for the lamp and the caption stacked, so 40; side
        // captions share the 17 rows.
        const int h = c.alignment == caTop || c.alignment == caBottom ? 40 : 17;
        QRect led, caption;
        TLEDLabel::Layout(c.alignment, 113, h, led, caption);
        // QRect built from two corners includes both, so each exclusive edge is taken down by 1.
        EXPECT_EQ(led, QRect(QPoint(c.l, c.t), QPoint(c.r - 1, c.b - 1)));
        EXPECT_EQ(caption, QRect(QPoint(c.cl, c.ct), QPoint(c.cr - 1, c.cb - 1)));
    }
}

// The shared sheet is null before the first lamp or label exists, stays while any of them is
// alive, and is made again by the next one.
TEST_F(Lamps, TheSharedSheetLivesFromTheFirstLampToTheLast) {
    EXPECT_EQ(TLEDBitmap::Shared(), nullptr);
    auto a = std::make_unique<TLED>(&parent);
    auto b = std::make_unique<TLEDLabel>(&parent);
    ASSERT_NE(TLEDBitmap::Shared(), nullptr);
    const TLEDBitmap& sheet = *TLEDBitmap::Shared();
    // 24 by 52 is two 12-wide columns (unlit, lit) of 13-high cells.
    EXPECT_EQ(sheet.Sheet().size(), QSize(24, 52));
    // The transparent colour is read from the sheet's bottom-left pixel.
    EXPECT_EQ(sheet.TransparentColor(), sheet.Sheet().pixel(0, 51));
    // The key colour takes the background; the lamp's own pixels stay.
    const QImage cell = sheet.Cell(true, lcYellow, Qt::white);
    EXPECT_EQ(cell.pixel(0, 0), QColor(Qt::white).rgb());
    EXPECT_NE(cell.pixel(6, 6), QColor(Qt::white).rgb());
    EXPECT_NE(cell.pixel(6, 6), sheet.Cell(false, lcYellow, Qt::white).pixel(6, 6));
    // After this reset b still holds the sheet.
    a.reset();
    EXPECT_NE(TLEDBitmap::Shared(), nullptr);
    b.reset();
    EXPECT_EQ(TLEDBitmap::Shared(), nullptr);
    TLED again(&parent);
    again.SetLit(true);
    EXPECT_NE(TLEDBitmap::Shared(), nullptr);
    EXPECT_FALSE(again.grab().isNull());
}
