// The dive log page from synthetic snapshots of the dive window: suit and weight, the gear line,
// the air consumption and the page's single pass.

#include "print/LogPageReport.h"
#include "platform/draw/Fonts.h"
#include "platform/draw/RecordingCanvas.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TextMeasure.h"
#include "print/ChartForPrint.h"
#include "print/ProfileReport.h"

#include "DisplayListChecks.h"

#include <QRegularExpression>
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

// A4 portrait: the usable page below the log page's margins (12, 77; 10 right and bottom).
constexpr double kPageWidth = 210 - 22, kPageLength = 297 - 87;

ReportDefinition LogPage(const print::DiveWindowSnapshot& w, double width = kPageWidth,
                         double length = kPageLength) {
    return print::BuildLogPageReport(w, width, length);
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
    for (const Case& c : {Case{"0", "Wet suit 5 mm", false}, Case{"6", "Wet suit 5 mm; ", true},
                          Case{"", "Wet suit 5 mm", false}}) {
        SCOPED_TRACE(c.weight.toStdString());
        const ReportDefinition r = LogPage(Dive(c.weight));
        EXPECT_EQ(Find(r, "QRLabelSuit")->text, c.suit);
        EXPECT_EQ(Find(r, "QRDBWeight")->enabled, c.weightShown);
        EXPECT_NEAR(Find(r, "QRDBWeight")->bounds.left, Find(r, "QRLabelSuit")->bounds.right, 1e-9);
    }
}

// With no dive shown (an empty logbook, a filter that leaves none) or no dive time the page
// prints no unit and no separator without the value they belong to.
TEST_F(LogPageReportTest, NoDivePrintsNoUnitOrSeparatorAlone) {
    const ReportDefinition r = LogPage(print::DiveWindowSnapshot{});
    EXPECT_EQ(Find(r, "QRLabelDiveTm")->text, "");
    EXPECT_EQ(Find(r, "QRLabelSuit")->text, "");
    EXPECT_FALSE(Find(r, "QRDBWeight")->enabled);
    print::DiveWindowSnapshot w = Dive("6");
    w.controls["DBText5"].text = QStringLiteral("38");
    EXPECT_EQ(Find(LogPage(w), "QRLabelDiveTm")->text, "38 min");
    // A dive without a dive time: the window's "---" alone.
    w.controls["DBText5"].text = QStringLiteral("---");
    EXPECT_EQ(Find(LogPage(w), "QRLabelDiveTm")->text, "---");
}

TEST_F(LogPageReportTest, PageHasItsBandsTitleAndDiveComputerLine) {
    const print::DiveWindowSnapshot w = Dive("6");
    const ReportDefinition r = LogPage(w);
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
        const DisplayList list = LayOut(LogPage(w), print::ProfileRows(w));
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
        // The frame holds its bands; what they cut prints beneath it, on the paper.
        DisplayList framed = list;
        std::erase_if(framed.items, [](const PlacedItem& p) {
            return p.band != QLatin1String("QRTitleBand4") && p.band != QLatin1String("QRMainBand");
        });
        print_test::ExpectInsideAndApart(framed, frame, true);
        print_test::ExpectInsideAndApart(list, print_test::Paper(list), true);
        // Only remarks longer than their frame print whole beyond the page.
        EXPECT_EQ(list.pageCount, w.Field("Remarks").isEmpty() ? 1 : 2);
    }
}

// With the longest texts the frame cuts the location and site, buddies, conditions, suit and
// gear: each prints whole beneath the frame, on the same page, in no less than the least legible
// size, in portrait and landscape on A4 and Letter (the remarks follow them, continuing on the
// next sheet). Texts that fit print nothing beneath.
TEST_F(LogPageReportTest, CutTextsPrintWholeBeneathTheFrameOnTheSamePage) {
    struct Case {
        const char* what;
        double width, length, top;
        bool landscape;
    };
    const Case cases[] = {{"A4 portrait", 210, 297, 77, false},
                          {"A4 landscape", 297, 210, 35, true},
                          {"Letter portrait", 215.9, 279.4, 77, false},
                          {"Letter landscape", 279.4, 215.9, 35, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        print::DiveWindowSnapshot w = Dive("6");
        print_test::MakeLongest(w);
        ReportDefinition r = LogPage(w, c.width - 22, c.length - c.top - 10);
        r.page = {c.width, c.length, 12, c.top, 10, 10, c.landscape};
        const DisplayList list = LayOut(r, print::ProfileRows(w));
        print_test::ExpectInsideAndApart(list, print_test::Paper(list), true);
        QStringList whole; // printed on a line of its own beneath the frame
        const double frameBottom = c.top + 7.1 + 133.6;
        for (const PlacedItem& p : list.items)
            if (p.band != QLatin1String("QRTitleBand4") && p.band != QLatin1String("QRMainBand") &&
                !p.band.startsWith(QLatin1String("WholeRemarks")) &&
                p.band != QLatin1String("ContinuationBand")) {
                EXPECT_EQ(p.page, 1) << p.item.toStdString();
                EXPECT_GE(p.rect.top, frameBottom - 1e-6) << p.item.toStdString();
                if (p.kind == ItemKind::Memo) {
                    EXPECT_GE(p.font.size, print::kLeastEquipmentPoints) << p.item.toStdString();
                    whole << p.lines;
                }
            }
        QStringList stored =
            w.buddies + w.gear + QStringList(w.conditions.begin(), w.conditions.end());
        for (const char* field : {"Location.Text", "Site.Text", "Suit.Text"})
            stored << w.Field(QLatin1String(field));
        for (const QString& text : stored)
            EXPECT_EQ(whole.count(text), stored.count(text)) << text.toStdString();
    }

    // Short texts that fit: the frame alone.
    EXPECT_EQ(LogPage(Dive("6")).bands.size(), 2u);
}

// On every paper in both orientations the page stays on the sheet above its bottom margin: a
// frame longer than the page continues on the next sheet, as do the remarks printed whole beneath
// it; every further sheet starts with the dive's number, date and logbook.
TEST_F(LogPageReportTest, PageFitsEverySheetAndContinuesWithItsHeader) {
    struct Paper {
        const char* name;
        double width, length;
    };
    const Paper papers[] = {{"A4", 210, 297},
                            {"Letter", 215.9, 279.4},
                            {"A5", 148, 210},
                            {"Legal", 215.9, 355.6},
                            {"A3", 297, 420}};
    print::DiveWindowSnapshot w = Dive("6");
    print_test::MakeLongest(w);
    w.fields["Date"] = "12.05.2024";
    const QString remarks = w.Field("Remarks");
    for (const Paper& paper : papers)
        for (const bool landscape : {false, true}) {
            SCOPED_TRACE(std::string(paper.name) + (landscape ? " landscape" : " portrait"));
            const double width = landscape ? paper.length : paper.width;
            const double length = landscape ? paper.width : paper.length;
            const double top = landscape ? 35 : 77;
            ReportDefinition r = LogPage(w, width - 22, length - top - 10);
            r.page = {width, length, 12, top, 10, 10, landscape};
            const DisplayList list = LayOut(r, print::ProfileRows(w));
            print_test::ExpectInsideAndApart(list, {0, 0, width, length - 10}, true);
            QString whole;
            for (const PlacedItem& p : list.items)
                if (p.band.startsWith(QLatin1String("WholeRemarks")) && p.kind == ItemKind::Memo)
                    whole += p.lines.join(QString());
            // Every character of the remarks, in order, none cut by an ellipsis.
            whole.remove(QRegularExpression(QStringLiteral("\\s")));
            EXPECT_EQ(
                whole.toStdString(),
                QString(remarks).remove(QRegularExpression(QStringLiteral("\\s"))).toStdString());
            for (int page = 2; page <= list.pageCount; ++page) {
                QStringList header;
                for (const PlacedItem& p : list.items)
                    if (p.page == page && p.band == QLatin1String("ContinuationBand"))
                        header << p.text;
                EXPECT_TRUE(header.join(' ').contains("No. 7")) << page;
                EXPECT_TRUE(header.join(' ').contains("Date: 12.05.2024")) << page;
                EXPECT_TRUE(header.join(' ').contains(print_test::LongestName().left(20))) << page;
            }
            if (paper.length < 297) // the frame and the remarks do not fit one sheet
                EXPECT_GE(list.pageCount, 2);
        }
}

// The conditions print one a line, never wrapped inside one, and a buddy's name is never split: a
// line is a whole entry or its start cut with "…".
TEST_F(LogPageReportTest, ListsBreakOnlyBetweenEntries) {
    print::DiveWindowSnapshot w = Dive("6");
    print_test::MakeLongest(w);
    const DisplayList list = LayOut(LogPage(w), print::ProfileRows(w));
    int memos = 0;
    for (const PlacedItem& p : list.items)
        if (p.item == "BuddyMemo4")
            print_test::ExpectOneEntryALine(p.lines, w.buddies, p.item);
        else if (p.item == "ConditionMemo4") {
            ++memos;
            print_test::ExpectOneEntryALine(
                p.lines, QStringList(w.conditions.begin(), w.conditions.end()), p.item);
        }
    EXPECT_EQ(memos, 1);
}

TEST_F(LogPageReportTest, AirConsumptionShowsOnlyWhenTheWindowShowsIt) {
    print::DiveWindowSnapshot w = Dive("0");
    EXPECT_FALSE(Find(LogPage(w), "QRLabelAirCons"));
    w.controls["LabelAirAverageT"] = {QRect(), 8, QStringLiteral("Air:"), true};
    w.controls["LabelAirAverage"] = {QRect(), 8, QStringLiteral("18 l/min"), true};
    const ReportDefinition r = LogPage(w);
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

// The chart's time labels, drawn where the page prints the chart, at the preview's and printers'
// resolutions: each keeps clear of its neighbours.
TEST_F(LogPageReportTest, ChartTimeLabelsKeepAGapBetweenThem) {
    auto dive = std::make_shared<TQRMultGraph>();
    TMultGraph& g = dive->MultGraph;
    g.SetNTraces(5);
    g.SetxGrids(10);
    g.SetyGrids(10);
    g.XAxis()->SetMin(0);
    g.XAxis()->SetMax(39);
    g.XAxis()->SetAxisUnit(QStringLiteral("'"));
    g.XAxis()->SetCaption(QStringLiteral("Time [min]"));
    g.Trace(0)->SetVisible(vCaption | vNumbers | vTrace);
    g.Trace(1)->SetVisible(vCaption | vNumbers | vTrace);
    g.Trace(1)->SetTAlignment(aRight);
    for (const int x : {0, 10, 20, 39}) {
        g.Trace(0)->AddPoint(x, x % 20);
        g.Trace(1)->AddPoint(x, 20);
    }
    const std::shared_ptr<TQRMultGraph> chart = print::LogPageChart(*dive);
    for (const double dpi : {96.0, 300.0, 600.0, 1200.0}) {
        SCOPED_TRACE(dpi);
        // The page's chart: 83.9 mm by 66 mm.
        const QRect device(0, 0, int(83.9 / 25.4 * dpi), int(66 / 25.4 * dpi));
        platform::draw::RecordingCanvas canvas;
        chart->Print(canvas, device, dpi / 96);
        std::vector<std::pair<int, int>> labels; // left, right
        for (const platform::draw::DrawOp& op : canvas.ops)
            if (op.kind == platform::draw::DrawOp::Text && op.text.endsWith(QLatin1Char('\''))) {
                canvas.setFont(op.font);
                labels.push_back({op.x1, op.x1 + canvas.textWidth(op.text)});
            }
        ASSERT_EQ(labels.size(), 11u);
        std::sort(labels.begin(), labels.end());
        for (std::size_t i = 1; i < labels.size(); ++i)
            EXPECT_GT(labels[i].first, labels[i - 1].second)
                << "label " << i - 1 << " [" << labels[i - 1].first << ", " << labels[i - 1].second
                << "] touches label " << i << " at " << labels[i].first;
    }
}

// The log page's chart is small and its 5 point labels long beside the window's: each label stays
// inside the plot where the window's rule would place it, a label wider than the plot is cut at
// its edge, and no leader line leaves the chart, in the preview as on the printer.
TEST_F(LogPageReportTest, MarkerLabelsStayInsideTheChart) {
    using platform::draw::DrawOp;
    struct Case {
        QString text;
        double xConnect, yConnect;
        bool cut;
    };
    const Case cases[] = {
        {"SECONDMARK ABCDEFGHIJKLMNOP", 28, 3, false}, // runs past the right edge
        {"Mark", 39.8, 3, false},
        {"Near the surface", 2, 0.1, false},
        {"Near the bottom", 2, 29.9, false},
        {"A LABEL WIDER THAN THE WHOLE PLOT OF THIS SMALL PAGE", 1, 10, true},
    };
    for (const Case& c : cases) {
        for (const bool preview : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.text.toStdString() << " preview " << preview);
            const auto dive = std::make_shared<TQRMultGraph>();
            dive->MultGraph.AddMarker(3, Qt::red, dive->MultGraph.Trace(0));
            dive->MultGraph.XAxis()->SetMin(0);
            dive->MultGraph.XAxis()->SetMax(40);
            dive->MultGraph.Trace(0)->SetMin(30); // depth: the bottom's value
            dive->MultGraph.Trace(0)->SetMax(0);
            TMarker& m = *dive->MultGraph.Markers[0];
            m.xPosition = 30, m.yPosition = 5, m.xConnect = c.xConnect, m.yConnect = c.yConnect;
            m.InfoStr = c.text;
            m.ShowLabel = 1;
            const std::shared_ptr<TQRMultGraph> chart = print::LogPageChart(*dive);
            platform::draw::RecordingCanvas canvas;
            // The printer's device has twice the screen's pixels.
            const QRect area = preview ? QRect(0, 0, 320, 250) : QRect(0, 0, 640, 500);
            chart->Bounds = QRect(0, 0, 320, 250);
            if (preview)
                chart->Paint(canvas);
            else
                chart->Print(canvas, area, 2);
            const TMultGraph& g = chart->MultGraph;
            const TMarker& printed = *g.Markers[0];
            const QRect label = printed.LabelRect;
            ASSERT_FALSE(label.isEmpty());
            EXPECT_GE(label.left(), g.PlotRect.left());
            EXPECT_LE(label.left() + label.width(), g.PlotRect.left() + g.PlotRect.width());
            EXPECT_GE(label.top(), g.PlotRect.top());
            EXPECT_LE(label.top() + label.height(), g.BandTop());
            int texts = 0;
            bool clipped = false;
            for (const DrawOp& op : canvas.ops) {
                if (op.kind == DrawOp::Clip)
                    clipped = op.rect == label;
                if (op.kind == DrawOp::Unclip)
                    clipped = false;
                if (op.kind == DrawOp::Text && op.text == c.text) {
                    ++texts;
                    EXPECT_EQ(op.x1, label.left());
                    EXPECT_EQ(clipped, c.cut);
                }
                if (op.kind == DrawOp::Line) {
                    EXPECT_TRUE(area.contains(op.x1, op.y1)) << op.x1 << "," << op.y1;
                    EXPECT_TRUE(area.contains(op.x2, op.y2)) << op.x2 << "," << op.y2;
                }
            }
            EXPECT_EQ(texts, 1);
            // Placed for this page only: the anchor the window stored stays.
            EXPECT_EQ(printed.xConnect, c.xConnect);
            EXPECT_EQ(printed.yConnect, c.yConnect);
        }
    }
}

} // namespace
