// The dive log page from synthetic snapshots of the dive window: suit and weight, the gear line,
// the air consumption and the page's single pass.

#include "print/LogPageReport.h"
#include "platform/draw/Fonts.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TextMeasure.h"
#include "print/ProfileReport.h"

#include "DisplayListChecks.h"

#include <functional>
#include <gtest/gtest.h>

using namespace platform::report;

namespace {

const Printable* Find(const ReportDefinition& r, const QString& name) {
    for (const Band& b : r.bands)
        for (const Printable& p : b.items)
            if (p.name == name)
                return &p;
    return nullptr;
}

print::DiveWindowSnapshot Dive(const QString& weight) {
    print::DiveWindowSnapshot w;
    w.caption = QStringLiteral("Dive  [Brev]");
    w.fields = {{"DiveNumber", "7"},         {"Suit.Text", "Wet suit 5 mm"},
                {"Weight", weight},          {"Intvl", "1:10"},
                {"MaxDepth", "21.0 m"},      {"MinWaterTemperature", "24 °C"},
                {"Site.Text", "North Wall"}, {"Location.Text", "Red Sea"}};
    w.gear = {QStringLiteral("Computer")};
    return w;
}

class LogPageReportTest : public ::testing::Test {
protected:
    void SetUp() override { platform::draw::RegisterArialStandIn(); }
};

TEST_F(LogPageReportTest, WeightZeroPrintsTheSuitAlone) {
    struct Case {
        QString weight;
        QString suit;
        bool weightShown;
    };
    for (const Case& c : {Case{"0", "Wet suit 5 mm", false}, Case{"6", "Wet suit 5 mm; ", true}}) {
        SCOPED_TRACE(c.weight.toStdString());
        const ReportDefinition r = print::BuildLogPageReport(Dive(c.weight));
        EXPECT_EQ(Find(r, "QRLabelSuit")->text, c.suit);
        EXPECT_EQ(Find(r, "QRDBWeight")->enabled, c.weightShown);
        EXPECT_NEAR(Find(r, "QRDBWeight")->bounds.left, Find(r, "QRLabelSuit")->bounds.right, 1e-9);
    }
}

TEST_F(LogPageReportTest, PageHasItsBandsTitleAndDiveComputerLine) {
    const print::DiveWindowSnapshot w = Dive("6");
    const ReportDefinition r = print::BuildLogPageReport(w);
    EXPECT_EQ(r.title, "Fathomlog - Dive Profile");
    EXPECT_DOUBLE_EQ(r.bands[0].height, 7.1);
    EXPECT_DOUBLE_EQ(r.bands[1].height, 133.6);
    EXPECT_EQ(Find(r, "QRLabelDC4")->text, "Dive Computer: Brev ");
    EXPECT_EQ(Find(r, "QRLabelDC4")->font.size, 5);
    EXPECT_EQ(Find(r, "GearMemo4")->text, "Computer");
    // The longer of location and site decides where both start.
    EXPECT_DOUBLE_EQ(Find(r, "QRDBSite")->bounds.left, Find(r, "QRDBLocation")->bounds.left);
    const DisplayList list = LayOut(r, print::ProfileRows(w));
    EXPECT_EQ(list.pageCount, 1);
    for (const PlacedItem& p : list.items) {
        if (p.item == QLatin1String("QRDBWeight")) {
            EXPECT_EQ(p.text, "6");
        }
    }
}

// Every text of the page stays inside its frame, also where the wider of location and site decides
// where both start, with every text at its longest, and none prints over another.
TEST_F(LogPageReportTest, TextsStayInsideTheFrameApart) {
    struct Case {
        const char* what;
        std::function<void(print::DiveWindowSnapshot&)> change;
    };
    const Case cases[] = {
        {"short", [](print::DiveWindowSnapshot&) {}},
        {"longer location",
         [](print::DiveWindowSnapshot& w) {
             w.fields["Location.Text"] = "Great Barrier Reef";
             w.fields["Site.Text"] = "Cod Hole";
         }},
        // More characters, yet narrower than the site.
        {"wider site",
         [](print::DiveWindowSnapshot& w) {
             w.fields["Location.Text"] = "illicit little lilli";
             w.fields["Site.Text"] = "WWWWWWWWWWWWWWW";
         }},
        {"longest texts", [](print::DiveWindowSnapshot& w) { print_test::MakeLongest(w); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        print::DiveWindowSnapshot w = Dive("6");
        c.change(w);
        const DisplayList list = LayOut(print::BuildLogPageReport(w), print::ProfileRows(w));
        RectMm frame;
        for (const PlacedItem& p : list.items) {
            if (p.item == QLatin1String("QRShapeLeftRight"))
                frame.left = p.rect.left;
            else if (p.item == QLatin1String("QRShapeLeftRightEnd"))
                frame.right = p.rect.left;
            else if (p.item == QLatin1String("QRShapeTop"))
                frame.top = p.rect.top;
            else if (p.item == QLatin1String("QRShapeEnd"))
                frame.bottom = p.rect.top;
        }
        ASSERT_GT(frame.right, frame.left);
        ASSERT_GT(frame.bottom, frame.top);
        print_test::ExpectInsideAndApart(list, frame, true);
        EXPECT_EQ(list.pageCount, 1);
    }
}

TEST_F(LogPageReportTest, AirConsumptionShowsOnlyWhenTheWindowShowsIt) {
    print::DiveWindowSnapshot w = Dive("0");
    EXPECT_FALSE(Find(print::BuildLogPageReport(w), "QRLabelAirCons"));
    w.controls["LabelAirAverageT"] = {QRect(), 8, QStringLiteral("Air:"), true};
    w.controls["LabelAirAverage"] = {QRect(), 8, QStringLiteral("18 l/min"), true};
    const ReportDefinition r = print::BuildLogPageReport(w);
    const Printable* cons = Find(r, "QRLabelAirCons");
    ASSERT_TRUE(cons);
    EXPECT_EQ(cons->text, "18 l/min");
    // The label ends one pixel inside the frame, its icon before it.
    EXPECT_NEAR(cons->bounds.right, print::kLogPageWidth, 1e-9);
    EXPECT_LT(Find(r, "QRImageAirCons")->bounds.right, cons->bounds.left);
}

TEST_F(LogPageReportTest, GearItemsBreakTheLineOnceTheTextIsWiderThanTheMemo) {
    const ReportFont font{QStringLiteral("Arial"), 7, false, Qt::black};
    EXPECT_EQ(print::JoinedGear({}, 30, font), "");
    EXPECT_EQ(print::JoinedGear({"Fins"}, 30, font), "Fins");
    EXPECT_EQ(print::JoinedGear({"Fins", "Mask"}, 30, font), "Fins, Mask");
    const double narrow = TextWidthMm(font, "Computer") - 1;
    EXPECT_EQ(print::JoinedGear({"Computer", "Mask", "Fins"}, narrow, font),
              "Computer,\nMask, Fins");
}

} // namespace
