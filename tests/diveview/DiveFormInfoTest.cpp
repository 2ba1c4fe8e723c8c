// The dive window's data row above the chart: its rules, the texts of a loaded dive in both unit
// systems, the gas consumption shown only with a pressure drop and a tank, and the middle block
// following the row's width.

#include "demodives/SyntheticDives.h"
#include "diveview/form/ProfileInfoRow.h"
#include "diveview/ui/DiveForm.h"
#include "platform/db/Field.h"
#include "platform/dialogs/Prompts.h"
#include "support/FakeCalc.h"
#include "support/LogbookFixture.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Left is the row width times 0.375, rounded, and Width ends 2 pixels before desatLeft. For
// example, 241 gives 90.375, so 90, and 150 - 90 - 2 = 58. With 1000 and 375 the width is -2 and
// is not clamped.
TEST(ProfileInfoRowTest, MiddleBlockStartsAtThreeEighthsAndEndsBeforeTheDesaturation) {
    struct Case {
        int rowWidth, desatLeft;
        TRowSpan span;
    } const cases[] = {
        {800, 650, {300, 348}},
        {241, 150, {90, 58}},   // 90.375
        {333, 250, {125, 123}}, // 124.875
        {1000, 375, {375, -2}}, // nothing left between them
    };
    for (const Case& c : cases)
        EXPECT_EQ(DiveInfoPanelSpan(c.rowWidth, c.desatLeft), c.span) << c.rowWidth;
}

// LeastRowWidth is checked against DiveInfoPanelSpan with the right block's width taken off the
// row's end. At 294 the left is round(110.25) = 110 and the width is 294 - 109 - 110 - 2 = 73. At
// 293 the left stays 110 and the width falls to 72.
TEST(ProfileInfoRowTest, LeastRowWidthIsTheFirstThatHoldsTheMiddleBlockAndTheLeftOne) {
    struct Case {
        int middle, right, left, width;
    } const cases[] = {
        {73, 109, 0, 294},  // 293 leaves the block 72
        {10, 50, 0, 99},    // 98 leaves it 9
        {0, 0, 0, 3},       // the 2-pixel gap before the right end
        {10, 50, 150, 399}, // 398 starts the block at 149
        {300, 120, 150, 675},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeastRowWidth(c.middle, c.right, c.left), c.width) << c.middle;
        // Testing both the width and one pixel less shows it is the least width that holds, not
        // just one that holds.
        const auto holds = [&c](int w) {
            const TRowSpan span = DiveInfoPanelSpan(w, w - c.right);
            return span.Width >= c.middle && span.Left >= c.left;
        };
        EXPECT_TRUE(holds(c.width)) << c.middle;
        EXPECT_FALSE(holds(c.width - 1)) << c.middle;
    }
}

// The values start where the wider shown caption ends, at x plus width: 100 + 60 = 160 for the
// wide caption and 150 for the narrow one.
TEST(ProfileInfoRowTest, GasValuesStandAtTheWiderShownCaption) {
    const QRect narrow(100, 0, 50, 16), wide(100, 16, 60, 16);
    struct Case {
        QRect average, max;
        bool maxShown;
        int left;
    } const cases[] = {
        {narrow, wide, true, 160},
        {narrow, wide, false, 150}, // the hidden maximum's caption does not count
        {wide, narrow, true, 160},
        {narrow, narrow, true, 150},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GasValuesLeft(c.average, c.max, c.maxShown), c.left)
            << c.average.width() << " " << c.max.width() << " " << c.maxShown;
}

// The third field marks a value as shown. The hint lists the other values as "caption: text" in
// the given order, one per line, and is empty when none is left out.
TEST(ProfileInfoRowTest, TheHiddenValuesHintListsEveryValueLeftOut) {
    const TRowValue interval{"Interval", "1:30", true};
    const TRowValue cns{"CNS", "12%", false};
    const TRowValue depth{"Average depth", "9.8 m", false};
    struct Case {
        std::vector<TRowValue> values;
        QString hint;
    } const cases[] = {
        {{}, {}},
        {{interval}, {}},
        {{interval, cns}, "CNS: 12%"},
        {{depth, interval, cns}, "Average depth: 9.8 m\nCNS: 12%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HiddenValuesHint(c.values), c.hint) << c.hint.toStdString();
}

// The dive and its profile reach the form through its links rather than from the table, while the
// row's top texts are read from the table and its queries.
class DiveFormInfoTest : public ::testing::Test {
protected:
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    QTemporaryDir dir;
    TDiveData* data = nullptr;
    TDiveForm form{fakeCalcFactory()};
    // Returned by value at each call of CurrentDive, so a test changes a field and calls
    // RefreshDive to show it.
    TDiveRecord dive;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Times are fractions of a day: DiveTime 0.03125 × 1440 gives the 45 minutes checked
        // below.
        data = OpenNewContextLogbook(
            context, dir.filePath("t.flb"),
            {QStringLiteral("INSERT INTO Dives (DiveNumber, Date, MaxDepth, DiveTime, Intvl, "
                            "DesatAfter, Immersion, OutTime) VALUES (7, 45000, 18.5, 0.03125, "
                            "0.0625, 0.25, 0.4375, 0.46875)")});
        ASSERT_NE(data, nullptr);
        demodives::TSyntheticDive d;
        d.ModelType = 16;
        d.BottomMinutes = 5;
        dive.Profile = demodives::SyntheticStream(d);
        dive.Log = demodives::SyntheticBlock(d, PreDiveBlockLength(16));
        dive.DiveComputerType = 16;
        // A pressure drop and a tank volume let the row show the average gas consumption.
        dive.DPressure = 150;
        dive.Tank1Volume = 10;
        form.Links.CurrentDive = [this] { return dive; };
        form.Links.TopTexts = [this] {
            return ReadTopTexts(data->tblDive, data->tblBuddyQuery, data->tblGearQuery,
                                data->tblTypeQuery);
        };
        form.resize(900, 560);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.ResetZoom();
    }
    QString field(const char* name) {
        return data->tblDive.field(QString::fromLatin1(name)).displayText();
    }
    // isVisibleTo counts a label as hidden when it or any parent up to the form is hidden.
    bool shown(const QWidget* w) { return w->isVisibleTo(&form); }
};

TEST_F(DiveFormInfoTest, RowShowsTheDiveInTheChosenUnits) {
    struct Case {
        std::uint8_t length, volume;
        // Both gas suffixes are eight characters long, the metric one padded with two spaces.
        const char *depthUnit, *gasUnit;
    } const cases[] = {{0, 0, " m", " l/min  "}, {1, 1, " ft", " cft/min"}};
    for (const Case& c : cases) {
        // The form picks up the changed units at the next RefreshDive.
        context.Units.LengthUnit = c.length;
        context.Units.VolumeUnit = c.volume;
        form.RefreshDive();
        ASSERT_TRUE(form.View().HasProfile());
        const auto row = {std::pair{form.DBText3, "Intvl"}, {form.DBText4, "MaxDepth"},
                          {form.DBText5, "DiveTime"},       {form.DBText11, "DesatAfter"},
                          {form.DBText16, "Immersion"},     {form.DBText17, "OutTime"}};
        for (const auto& [label, name] : row) {
            EXPECT_EQ(label->text(), field(name)) << name;
            EXPECT_FALSE(label->text().isEmpty()) << name;
        }
        EXPECT_TRUE(form.DBText4->text().endsWith(QLatin1String(c.depthUnit)))
            << form.DBText4->text().toStdString();
        // The dive time reads 45 in both unit systems.
        EXPECT_EQ(form.DBText5->text(), "45");
        EXPECT_TRUE(form.LbAvDepth->text().endsWith(QLatin1String(c.depthUnit)))
            << form.LbAvDepth->text().toStdString();
        EXPECT_EQ(form.vCns->text(), form.View().Labels().Cns);
        // This family shows the average consumption only.
        EXPECT_TRUE(shown(form.LabelAirAverageT));
        EXPECT_TRUE(shown(form.LabelAirAverage));
        EXPECT_FALSE(shown(form.LabelAirMaxT));
        EXPECT_FALSE(shown(form.LabelAirMax));
        EXPECT_TRUE(form.LabelAirAverage->text().endsWith(QLatin1String(c.gasUnit)))
            << form.LabelAirAverage->text().toStdString();
        // The value starts at the pixel after its caption's right edge.
        EXPECT_EQ(form.LabelAirAverage->x(), form.LabelAirAverageT->geometry().right() + 1);
        EXPECT_GE(
            form.LabelAirAverage->width(),
            form.LabelAirAverage->fontMetrics().horizontalAdvance(form.LabelAirAverage->text()))
            << "the value is not clipped";
    }
}

TEST_F(DiveFormInfoTest, DiveWithoutGasConsumptionHidesItsLabels) {
    // With no pressure drop the average consumption and its caption hide; in both cases the
    // maximum stays hidden and CNS stays shown.
    for (const double drop : {150.0, 0.0}) {
        dive.DPressure = drop;
        form.RefreshDive();
        for (const QLabel* l : {form.LabelAirAverageT, form.LabelAirAverage})
            EXPECT_EQ(shown(l), drop > 0) << l->objectName().toStdString() << " " << drop;
        EXPECT_FALSE(shown(form.LabelAirMaxT));
        EXPECT_TRUE(shown(form.vCns));
    }
}

TEST_F(DiveFormInfoTest, MiddleBlockFollowsTheRowsWidth) {
    form.RefreshDive();
    // The row is the top of the profile side; the chart is below it.
    EXPECT_EQ(form.ProfileInfoPanel->pos(), QPoint(0, 0));
    // The row is 33 pixels tall, and each case below resizes it at that height.
    EXPECT_EQ(form.ProfileInfoPanel->height(), 33);
    EXPECT_GE(form.FMGraph->y(), form.ProfileInfoPanel->height());
    struct Case {
        int width;
        bool leftBlockFits; // interval and immersion clear of the middle block
    } const cases[] = {{320, false}, {640, true}, {1000, true}};
    // Also below the least width the window gives the row: the rule still holds there.
    form.ProfileInfoPanel->setMinimumWidth(0);
    for (const auto& [width, fits] : cases) {
        form.ProfileInfoPanel->resize(width, 33);
        const int left = form.DiveInfoPanel->x();
        // 320 gives 120, 640 gives 240 and 1000 gives 375. The block ends 2 pixels before Label10,
        // as DiveInfoPanelSpan does with desatLeft.
        EXPECT_EQ(left, qRound(width * 0.375)) << width;
        EXPECT_EQ(form.DiveInfoPanel->width(), form.Label10->x() - left - 2) << width;
        // The desaturation and out time stay whole at the row's right end.
        EXPECT_LE(form.DBText11->geometry().right(), width) << width;
        EXPECT_LE(form.DBText17->geometry().right(), width) << width;
        EXPECT_EQ(form.DBText17->x(), form.DBText11->x()) << width;
        // Where they cannot clear it they give way instead of printing over it.
        const std::initializer_list<const QWidget*> leftBlock{form.DBText3, form.Label4,
                                                              form.DBText16, form.Image3};
        for (const QWidget* w : leftBlock) {
            // At 320 the left block is hidden rather than drawn over the middle block; where it is
            // shown, it ends left of the middle block.
            EXPECT_EQ(w->isVisibleTo(&form), fits) << width;
            if (fits) {
                EXPECT_LT(w->geometry().right(), left) << width;
            }
        }
    }
}

// Where the row has no room for a value, a "…" says so and its hint holds every value left out.
TEST_F(DiveFormInfoTest, ARowTooNarrowForSomeValuesSaysSoAndHintsThem) {
    form.RefreshDive();
    auto* more = form.ProfileInfoPanel->findChild<QLabel*>(QStringLiteral("LabelHiddenValues"));
    ASSERT_NE(more, nullptr);
    form.ProfileInfoPanel->setMinimumWidth(0); // also below the window's least width
    for (const int width : {300, 340, 400, 480, 560, 640, 1000}) {
        SCOPED_TRACE(width);
        form.ProfileInfoPanel->resize(width, 33);
        const std::pair<const QLabel*, QString> values[] = {
            {form.DBText3, "Interval: " + form.DBText3->text()},
            {form.DBText16, "Immersion: " + form.DBText16->text()},
            {form.LbAvDepth, "Average depth: " + form.LbAvDepth->text()},
            {form.vCns, "CNS: " + form.vCns->text()},
            {form.LabelAirAverage, "Gas cons: " + form.LabelAirAverage->text()},
        };
        bool anyHidden = false;
        for (const auto& [label, line] : values) {
            const bool hidden = !shown(label);
            anyHidden = anyHidden || hidden;
            // Each value's line is in the tooltip exactly when its label is hidden, so the hint
            // neither misses a hidden value nor lists a shown one.
            EXPECT_EQ(more->toolTip().split('\n').contains(line), hidden) << line.toStdString();
        }
        // The ellipsis label shows only when some value is hidden.
        EXPECT_EQ(shown(more), anyHidden);
        if (anyHidden) {
            EXPECT_EQ(more->text(), QStringLiteral("\u2026"));
            EXPECT_GE(more->width(), more->fontMetrics().horizontalAdvance(more->text()));
            // The ellipsis stays left of the middle block and, while the interval caption shows,
            // left of that caption and of Image3.
            EXPECT_LT(more->geometry().right(), form.DiveInfoPanel->x());
            if (shown(form.Label4)) {
                EXPECT_LT(more->geometry().right(), form.Label4->x());
                EXPECT_LT(more->geometry().right(), form.Image3->x());
            }
        }
    }
}

TEST_F(DiveFormInfoTest, CaptionsComeFirstAndEveryShownTextIsWholeAndApart) {
    form.RefreshDive();
    EXPECT_EQ(form.Label4->text(), "Interval:");
    for (const int width : {600, 640, 900, 1200}) {
        SCOPED_TRACE(width);
        form.resize(width, 560);
        // Lets the layout run after the resize, before positions are read.
        QCoreApplication::processEvents();
        if (shown(form.Label4)) {
            EXPECT_LT(form.Label4->geometry().right(), form.DBText3->x());
            EXPECT_LT(form.Image3->geometry().right(), form.DBText16->x());
        }
        std::vector<std::pair<QRect, QString>> texts;
        for (const QLabel* l : form.ProfileInfoPanel->findChildren<QLabel*>()) {
            // Hidden and empty labels draw nothing and are skipped.
            if (!shown(l) || l->text().isEmpty())
                continue;
            const int w = l->fontMetrics().horizontalAdvance(l->text());
            const QRect box(l->mapTo(form.ProfileInfoPanel, QPoint(0, 0)), l->size());
            // Cuts the label's box to its parent's area, so a label clipped by its parent fails
            // the check below.
            const QRect visible =
                box & QRect(l->parentWidget()->mapTo(form.ProfileInfoPanel, QPoint(0, 0)),
                            l->parentWidget()->size());
            EXPECT_GE(visible.width(), std::min(w, box.width())) << l->text().toStdString();
            EXPECT_GE(box.width(), w) << l->text().toStdString();
            // The ink is where the text is drawn in its box: right-aligned labels measure from the
            // right edge less the indent, the others from the left edge plus any positive indent.
            const QRect ink =
                l->alignment() & Qt::AlignRight
                    ? QRect(box.right() - l->indent() - w, box.y(), w, box.height())
                    : QRect(box.x() + std::max(l->indent(), 0), box.y(), w, box.height());
            // Each text is checked against every text kept before it, so no two shown texts
            // overlap.
            for (const auto& [other, text] : texts)
                EXPECT_FALSE(other.intersects(ink))
                    << l->text().toStdString() << " over " << text.toStdString();
            texts.push_back({ink, l->text()});
        }
    }
}

} // namespace
