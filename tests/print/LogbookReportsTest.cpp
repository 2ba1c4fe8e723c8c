// The logbook list and statistics reports: geometry of their bands and printables in
// millimetres, which columns and sections print, and where pages break.

#include "platform/draw/Fonts.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TextMeasure.h"
#include "print/LeftOutColumns.h"
#include "print/LogbookListReport.h"
#include "print/ReportPageSetup.h"
#include "print/SheetRoom.h"
#include "print/StatisticsReport.h"

#include "DisplayListChecks.h"

#include <QRegularExpression>
#include <QSizeF>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

using namespace platform::report;

namespace {

const Printable* Find(const ReportDefinition& r, const QString& name) {
    for (const Band& b : r.bands)
        for (const Printable& p : b.items)
            if (p.name == name)
                return &p;
    return nullptr;
}

const Band* FindBand(const ReportDefinition& r, const QString& name) {
    for (const Band& b : r.bands)
        if (b.name == name)
            return &b;
    return nullptr;
}

std::vector<const PlacedItem*> Placed(const DisplayList& list, const QString& item) {
    std::vector<const PlacedItem*> found;
    for (const PlacedItem& p : list.items)
        if (p.item == item)
            found.push_back(&p);
    return found;
}

print::ListColumn Column(const QString& field, int width, bool visible = true) {
    return {
        field + QStringLiteral(" title"), field, width, 10, Qt::AlignLeft, Qt::AlignRight, visible};
}

class LogbookReportsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::draw::RegisterArialStandIn(); }
};

TEST_F(LogbookReportsTest, ListAtFontTenHasItsRowHeaderAndTitleSizes) {
    print::LogbookListInput in;
    in.pageWidth = 180;
    in.columns = {Column("DiveNumber", 40)};
    const ReportDefinition r = print::BuildLogbookList(in);
    EXPECT_EQ(r.title, "Fathomlog - Logbook");
    EXPECT_DOUBLE_EQ(FindBand(r, "TitleBand2")->height, 15);
    EXPECT_NEAR(FindBand(r, "DetailBand2")->height, 5.3, 1e-6);
    EXPECT_EQ(Find(r, "QRLabelLogbook2")->font.size, 12);
    EXPECT_TRUE(Find(r, "QRLabelLogbook2")->font.bold);
    EXPECT_EQ(Find(r, "QRLabelFile2")->font.size, 12);
    EXPECT_NEAR(Find(r, "QRLabelFile2")->bounds.left,
                Find(r, "QRLabelLogbook2")->bounds.width() + 2, 1e-9);
    // One column 40 px wide under a title 10 px high: 4 row heights on paper.
    const Printable* text = Find(r, "ColumnText0");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->field, "DiveNumber");
    EXPECT_EQ(text->alignment, Qt::AlignRight);
    // Half a gap (1 mm) inside its frame, a gap before the next boundary.
    EXPECT_NEAR(text->bounds.left, 1, 1e-9);
    EXPECT_NEAR(text->bounds.top, 1, 1e-9);
    EXPECT_NEAR(text->bounds.width(), 4 * 5.3 - 3, 1e-5);
    EXPECT_NEAR(Find(r, "ColumnTitle0")->bounds.top, 10, 1e-9);
    EXPECT_NEAR(Find(r, "ColumnTitleFrame0")->bounds.top, 15 - 6.6, 1e-9);
    EXPECT_NEAR(Find(r, "ColumnCellFrame0")->bounds.height(), 6, 1e-9);
}

TEST_F(LogbookReportsTest, ListPrintsShownColumnsInOrderUntilOneCrossesThePageWidth) {
    print::LogbookListInput in;
    in.pageWidth = 45;
    // 5.3 mm per title height: widths 21.2, hidden, 15.9, then 21.2 would end at 58.3 > 45. C's
    // title fills its width, so it finds no room even where A and B give up theirs to their
    // titles.
    in.columns = {Column("A", 40), Column("Hidden", 400, false), Column("B", 30), Column("C", 40),
                  Column("D", 1)};
    in.columns[3].title = QStringLiteral("C, whose title is long");
    const ReportDefinition r = print::BuildLogbookList(in);
    EXPECT_EQ(Find(r, "ColumnText0")->field, "A");
    EXPECT_EQ(Find(r, "ColumnText1")->field, "B");
    EXPECT_FALSE(Find(r, "ColumnText2")) << "C crosses the width; D after it is dropped too";
    EXPECT_NEAR(Find(r, "ColumnText1")->bounds.left, 21.2, 1e-5);
    // Frames tile from 0 to the last boundary, joints half a gap (1 mm) before each boundary.
    const Printable* f0 = Find(r, "ColumnTitleFrame0");
    const Printable* f1 = Find(r, "ColumnTitleFrame1");
    EXPECT_NEAR(f0->bounds.left, 0, 1e-9);
    EXPECT_NEAR(f0->bounds.right, 21.2 - 1, 1e-5);
    EXPECT_NEAR(f1->bounds.left, 21.2 - 1, 1e-5);
    EXPECT_NEAR(f1->bounds.right, 21.2 + 15.9, 1e-5);
    // Every title and text starts half a gap inside its frame, the first column's too.
    for (const char* i : {"0", "1"}) {
        SCOPED_TRACE(i);
        const double frame = Find(r, QStringLiteral("ColumnTitleFrame") + i)->bounds.left;
        EXPECT_NEAR(Find(r, QStringLiteral("ColumnTitle") + i)->bounds.left - frame, 1, 1e-5);
        EXPECT_NEAR(Find(r, QStringLiteral("ColumnText") + i)->bounds.left - frame, 1, 1e-5);
        EXPECT_NEAR(Find(r, QStringLiteral("ColumnCellFrame") + i)->bounds.left, frame, 1e-9);
    }
    EXPECT_EQ(print::ListFields(in.columns), (QStringList{"A", "B", "C", "D"}));

    // Not even the first's title fits: the first column keeps its least width past the page
    // (the sheet is then too narrow for the list), the others are left out.
    in.pageWidth = 10;
    const ReportDefinition none = print::BuildLogbookList(in);
    ASSERT_TRUE(Find(none, "ColumnText0"));
    EXPECT_GT(Find(none, "ColumnCellFrame0")->bounds.right, 10);
    EXPECT_FALSE(Find(none, "ColumnText1"));
    EXPECT_TRUE(FindBand(none, "DetailBand2")->enabled);
}

TEST_F(LogbookReportsTest, ListFontIsHeldToItsRangeAndAZeroTitleHeightIsRefused) {
    struct Case {
        int asked;
        double row;
    };
    for (const Case c : {Case{0, 2.65}, Case{-3, 2.65}, Case{25, 10.6}, Case{12, 6.36}}) {
        print::LogbookListInput in;
        in.pageWidth = 180;
        in.fontSize = c.asked;
        in.columns = {Column("A", 20)};
        const ReportDefinition r = print::BuildLogbookList(in);
        EXPECT_NEAR(FindBand(r, "DetailBand2")->height, c.row, 1e-5) << c.asked;
    }
    print::LogbookListInput in;
    in.pageWidth = 180;
    in.columns = {Column("A", 20), Column("B", 20)};
    in.columns[1].titleTextHeight = 0;
    EXPECT_THROW(print::BuildLogbookList(in), std::invalid_argument);
    in.columns[1].visible = false; // a hidden column is never measured
    EXPECT_NO_THROW(print::BuildLogbookList(in));
}

TEST_F(LogbookReportsTest, ListPrintsOneRowPerDiveWithItsFields) {
    print::LogbookListInput in;
    in.pageWidth = 180;
    in.columns = {Column("DiveNumber", 20), Column("Site", 60)};
    ReportDefinition r = print::BuildLogbookList(in);
    ReportRows rows;
    rows.fields = print::ListFields(in.columns);
    for (int i = 1; i <= 60; ++i)
        rows.rows.push_back({QString::number(i), QStringLiteral("Reef %1").arg(i)});
    const DisplayList list = LayOut(r, rows);
    const auto sites = Placed(list, "ColumnText1");
    ASSERT_EQ(sites.size(), 60u);
    EXPECT_EQ(sites[0]->text, "Reef 1");
    // 277 mm less the 15 mm header: 49 rows of 5.3 mm on the first page.
    EXPECT_EQ(sites[48]->page, 1);
    EXPECT_EQ(sites[49]->page, 2);
    EXPECT_EQ(Placed(list, "ColumnTitle0").size(), 2u);
}

// The dive list at its design widths (titles 16 px high, as on screen), two free-text columns
// among the values; on paper of every size and at every font size the values print whole, on
// the paper and apart, and the names give up the room they need.
TEST_F(LogbookReportsTest, ValuesPrintWholeAndFreeTextGivesUpTheRoom) {
    struct Case {
        const char* what;
        double width, length;
        int fontSize;
    };
    const Case cases[] = {
        {"A4 portrait", 210, 297, 10},         {"A4 landscape", 297, 210, 10},
        {"Letter portrait", 215.9, 279.4, 10}, {"Letter landscape", 279.4, 215.9, 10},
        {"A4 portrait, large", 210, 297, 16},  {"A4 portrait, small", 210, 297, 5}};
    const auto column = [](const char* field, int width, bool freeText, Qt::Alignment align) {
        print::ListColumn c;
        c.title = QString::fromLatin1(field);
        c.field = c.title;
        c.width = width;
        c.titleTextHeight = 16;
        c.alignment = align;
        c.freeText = freeText;
        return c;
    };
    const std::vector<print::ListColumn> columns = {
        column("DiveNumber", 32, false, Qt::AlignLeft),
        column("Date", 56, false, Qt::AlignLeft),
        column("Location.Text", 112, true, Qt::AlignLeft),
        column("Site.Text", 112, true, Qt::AlignLeft),
        column("DiveTime", 32, false, Qt::AlignRight),
        column("MaxDepth", 48, false, Qt::AlignRight),
        column("Immersion", 40, false, Qt::AlignRight),
        column("PStart", 48, false, Qt::AlignRight),
        column("MinWaterTemperature", 48, false, Qt::AlignRight)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        print::LogbookListInput in;
        in.fontSize = c.fontSize;
        in.pageWidth = c.width - 28;
        in.columns = columns;
        in.rows.fields = print::ListFields(columns);
        in.rows.rows = {
            {"1008", "28 Jun 2019", print_test::LongestName(1), print_test::LongestName(2), "125",
             "123.4 m", "14:05", "3046 psi", "-12.5 °C"},
            {"7", "1 May 2020", "Red Sea", "Reef", "9", "5.0 m", " 9:00", "---", "21.0 °C"}};
        ReportDefinition r = print::BuildLogbookList(in);
        r.page = {c.width, c.length, 18, 10, 10, 10, c.width > c.length};
        const DisplayList list = LayOut(r, in.rows);
        print_test::ExpectInsideAndApart(list, print_test::Paper(list), true);
        const auto date = Placed(list, "ColumnText1");
        ASSERT_EQ(date.size(), 2u);
        EXPECT_EQ(date[0]->text, "28 Jun 2019");
        EXPECT_EQ(Placed(list, "ColumnText0")[0]->text, "1008") << "inset, yet whole";
        EXPECT_TRUE(Placed(list, "ColumnText2")[0]->text.endsWith(QChar(0x2026)))
            << "the name gives up its room";
    }
}

// The dive list as a first start shows it (the demo logbook's shown columns, each at least as
// wide as its title, under titles 14 px high) on paper of every size, upright and across, at the
// smallest, the usual and the largest font: the columns give up their room down to their titles
// (and the values their widest value) before a column is left out; what is left out is the end of
// the list, no column that would still fit, and every page names it; every value and title printed
// is whole.
TEST_F(LogbookReportsTest, ColumnsAreLeftOutOnlyWhenTheNamesHaveGivenUpTheirRoom) {
    struct Paper {
        const char* what;
        double width, length;
    };
    const Paper papers[] = {{"A4 portrait", 210, 297},
                            {"A4 landscape", 297, 210},
                            {"Letter portrait", 215.9, 279.4},
                            {"Letter landscape", 279.4, 215.9}};
    struct Shown {
        const char* field;
        const char* title;
        int width;
        bool freeText;
        const char* widest; // the widest value of the fixture's dives
    };
    const Shown shown[] = {{"DiveNumber", "Number", 56, false, "1008"},
                           {"Date", "Date", 56, false, "28.06.2025"},
                           {"Location.Text", "Location", 112, true, "Red Sea North"},
                           {"Site.Text", "Site", 112, true, "Shark Reef"},
                           {"DiveTime", "Dive Time", 68, false, "125"},
                           {"MaxDepth", "Max. Depth", 77, false, "123.4 m"},
                           {"Immersion", "Immersion", 72, false, "14:05"},
                           {"OutTime", "Out Time", 63, false, "16:10"},
                           {"Intvl", "Interval", 54, false, "23:41"},
                           {"NoFly", "No Fly Time", 79, false, "24:00"},
                           {"NostopDeco", "No Stop/-Ascent", 104, false, "-3"},
                           {"DesatAfter", "Desat. After", 79, false, "16:57"},
                           {"O2Fraction", "O2 Fraction", 77, false, "32 %"},
                           {"PStart", "P. Start", 50, false, "3046 psi"},
                           {"PEnd", "P. End", 48, false, "1000 psi"},
                           {"DPressure", "Consumption", 87, false, "2046 psi"},
                           {"MinWaterTemperature", "Min. Water Temp.", 112, false, "-12.5 °C"}};
    std::vector<print::ListColumn> columns;
    QStringList widest, plain, titles;
    for (const Shown& c : shown) {
        print::ListColumn column;
        column.title = QString::fromUtf8(c.title);
        column.field = QString::fromLatin1(c.field);
        column.width = c.width;
        column.titleTextHeight = 14;
        column.freeText = c.freeText;
        columns.push_back(column);
        widest << QString::fromUtf8(c.widest);
        plain << (c.freeText ? QStringLiteral("---") : QStringLiteral("1"));
        titles << column.title;
    }
    for (const Paper& paper : papers)
        for (const int fontSize : {5, 10, 20}) {
            const QString what = QStringLiteral("%1, font %2").arg(paper.what).arg(fontSize);
            SCOPED_TRACE(what.toStdString());
            print::LogbookListInput in;
            in.fontSize = fontSize;
            in.pageWidth = paper.width - 28;
            in.columns = columns;
            in.rows.fields = print::ListFields(columns);
            in.rows.rows = {widest};
            for (int i = 0; i < 80; ++i) // pages enough to see every page name what is missing
                in.rows.rows.push_back(plain);
            ReportDefinition r = print::BuildLogbookList(in);
            r.page = {paper.width, paper.length, 18, 10, 10, 10, paper.width > paper.length};
            const DisplayList list = LayOut(r, in.rows);
            print_test::ExpectInsideAndApart(list, print_test::Paper(list), true);

            // The printed columns are the start of the list, each title whole.
            QStringList printed;
            for (int i = 0; Find(r, QStringLiteral("ColumnTitle%1").arg(i)); ++i)
                printed << Find(r, QStringLiteral("ColumnTitle%1").arg(i))->text;
            ASSERT_FALSE(printed.isEmpty());
            ASSERT_EQ(printed, titles.mid(0, printed.size()));
            const QStringList leftOut = titles.mid(printed.size());
            if (paper.width == 210 && fontSize == 10)
                EXPECT_TRUE(printed.contains("Max. Depth")) << printed.join(", ").toStdString();

            // Every page names what is left out, and nothing else.
            const auto lines = Placed(list, "QRLabelLeftOut2");
            if (leftOut.isEmpty()) {
                EXPECT_TRUE(lines.empty());
                continue;
            }
            EXPECT_EQ(int(lines.size()), list.pageCount) << "one line a page";
            if (lines.empty())
                continue;
            for (const PlacedItem* line : lines)
                EXPECT_EQ(line->text, print::LeftOutColumnsText(leftOut));
            EXPECT_EQ(lines[0]->lines.join(' '), print::LeftOutColumnsText(leftOut))
                << "the whole line prints";

            // The first column left out finds no room even with every column given up to the
            // least it needs: its title whole, and a column of values its widest value.
            const double gap = fontSize * 2.0 / 10;
            const ReportFont bold{QStringLiteral("Arial"), double(fontSize), true};
            const ReportFont text{QStringLiteral("Arial"), double(fontSize), false};
            const auto least = [&](int i) {
                const double gaps = i == 0 ? gap * 1.5 : gap;
                const double title = TextWidthMm(bold, titles[i]) + gaps;
                return shown[i].freeText ? title
                                         : std::max(title, TextWidthMm(text, widest[i]) + gaps);
            };
            double needed = 0;
            for (int i = 0; i < printed.size(); ++i) {
                EXPECT_FALSE(Find(r, QStringLiteral("ColumnTitle%1").arg(i))->bounds.width() <
                             TextWidthMm(bold, titles[i]) - 0.01)
                    << titles[i].toStdString() << ": its title is cut";
                needed += least(i);
            }
            const int next = int(printed.size());
            EXPECT_GT(needed + least(next), in.pageWidth)
                << titles[next].toStdString() << " would fit";
        }
}

print::StatisticsReportInput Statistics(std::array<bool, 9> sections) {
    print::StatisticsReportInput in;
    in.pageWidth = 180;
    in.sections = sections;
    in.depthRows = {{"All", "3", "2:00", "0:40", "60.0 m"}};
    in.counts["Fish"] = {{"Grouper", "2"}, {"Moray", "1"}};
    in.counts["Location"] = {{"Red Sea", "3"}};
    in.nitroxCount = QStringLiteral("2");
    return in;
}

TEST_F(LogbookReportsTest, StatisticsSectionsAfterAPrintedOneStartANewPage) {
    const std::array<bool, 9> fishOnly{false, false, false, false, false,
                                       false, false, false, true};
    const DisplayList alone = LayOut(print::BuildStatisticsReport(Statistics(fishOnly)), {});
    EXPECT_EQ(alone.pageCount, 1);
    ASSERT_EQ(Placed(alone, "FishTitle").size(), 1u);
    EXPECT_EQ(Placed(alone, "FishTitle")[0]->page, 1);
    EXPECT_EQ(Placed(alone, "FishText").size(), 2u);
    EXPECT_TRUE(Placed(alone, "LogbookTitle").empty());

    const std::array<bool, 9> withLog{true, false, false, false, false, false, false, false, true};
    const DisplayList both = LayOut(print::BuildStatisticsReport(Statistics(withLog)), {});
    EXPECT_EQ(both.pageCount, 2);
    EXPECT_EQ(Placed(both, "LogbookTitle")[0]->page, 1);
    EXPECT_EQ(Placed(both, "FishTitle")[0]->page, 2);

    // The nitrox line follows the logbook table on its page; the next section breaks again.
    const std::array<bool, 9> nitrox{true, true, true, false, false, false, false, false, false};
    const DisplayList three = LayOut(print::BuildStatisticsReport(Statistics(nitrox)), {});
    EXPECT_EQ(Placed(three, "QRLabelNitroxText")[0]->page, 1);
    EXPECT_EQ(Placed(three, "DiveSiteTitle")[0]->page, 2);
    EXPECT_EQ(Placed(three, "SiteLabel")[0]->page, 2) << "later groups of a section follow on";
}

// The statistics of a logbook whose figures are at their longest, metric and imperial, on A4 and
// Letter, upright and across, at every font size the print dialog offers: every figure prints
// whole inside its cell, on the paper and apart; the names give up the room.
TEST_F(LogbookReportsTest, StatisticsLongestValuesPrintWholeAtEveryFontSize) {
    struct Paper {
        const char* what;
        double width, length;
    };
    const Paper papers[] = {{"A4 portrait", 210, 297},
                            {"A4 landscape", 297, 210},
                            {"Letter portrait", 215.9, 279.4},
                            {"Letter landscape", 279.4, 215.9}};
    const std::vector<QStringList> metric = {
        {"90 ... 100 m", "1008", "1234:56", "123:45", "12345.6 m"},
        {"100 ... 110 m", "9999", "9999:59", "999:59", "99999.9 m"}};
    const std::vector<QStringList> imperial = {
        {"120 ... 130 ft", "1008", "1234:56", "123:45", "40504.6 ft"},
        {"330 ... 360 ft", "9999", "9999:59", "999:59", "328083.9 ft"}};
    const std::array<bool, 9> all{true, true, true, true, true, true, true, true, true};
    for (const Paper& paper : papers)
        for (const auto* rows : {&metric, &imperial})
            for (int size = print::kMinListFontSize; size <= 20; ++size) {
                SCOPED_TRACE(QStringLiteral("%1, %2, font %3")
                                 .arg(paper.what, rows == &metric ? "metric" : "imperial")
                                 .arg(size)
                                 .toStdString());
                print::StatisticsReportInput in = Statistics(all);
                in.fontSize = size;
                in.pageWidth = paper.width - 28;
                in.depthRows = *rows;
                in.counts["Location"] = {{print_test::LongestName(1), "9999"}};
                in.counts["Fish"] = {{print_test::LongestName(2), "1008"}};
                ReportDefinition r = print::BuildStatisticsReport(in);
                r.page = {paper.width, paper.length, 18, 10, 10, 10, paper.width > paper.length};
                const DisplayList list = LayOut(r, {});
                print_test::ExpectInsideAndApart(list, print_test::Paper(list), true);
                // Right-aligned, each figure's ink starts inside its cell.
                for (int j = 0; j < 5; ++j) {
                    const auto texts = Placed(list, QStringLiteral("LogbookText%1").arg(j));
                    const auto cells = Placed(list, QStringLiteral("LogbookCell%1").arg(j));
                    ASSERT_EQ(texts.size(), rows->size());
                    ASSERT_EQ(cells.size(), rows->size());
                    for (std::size_t k = 0; k < texts.size(); ++k)
                        EXPECT_GE(texts[k]->rect.right -
                                      TextWidthMm(texts[k]->font, texts[k]->text),
                                  cells[k]->rect.left - print_test::kToleranceMm)
                            << print_test::Describe(*texts[k]).toStdString();
                }
                for (const char* count : {"LocationCount", "FishCount"})
                    for (const PlacedItem* p : Placed(list, QString::fromLatin1(count)))
                        EXPECT_GE(p->rect.width() + print_test::kToleranceMm,
                                  TextWidthMm(p->font, p->text))
                            << print_test::Describe(*p).toStdString();
            }
}

// The statistics on the smallest papers, upright and across, at the smallest, the usual and the
// largest font: every title, header and figure prints whole (only a name may be cut); the count
// column gives up its room before a name is cut; the nitrox line wraps; depth columns that find
// no room are the last ones, and a line above the table names them.
TEST_F(LogbookReportsTest, StatisticsOnSmallPapersLeaveOutWhatFindsNoRoomAndSaySo) {
    struct Paper {
        const char* what;
        double width, length;
        int largestFont;
    };
    // An envelope 98 mm wide has no room for a name's header beside "Dive Count" at 20 points.
    const Paper papers[] = {{"A5 portrait", 148, 210, 20},
                            {"A5 landscape", 210, 148, 20},
                            {"Statement portrait", 139.7, 215.9, 20},
                            {"Envelope #9 portrait", 98.4, 225.4, 10}};
    const std::array<bool, 9> all{true, true, true, true, true, true, true, true, true};
    const QStringList headers{"Depth", "Count", "Time", "Average", "Sum"};
    for (const Paper& paper : papers)
        for (const int size : {5, 10, 20}) {
            if (size > paper.largestFont)
                continue;
            SCOPED_TRACE(QStringLiteral("%1, font %2").arg(paper.what).arg(size).toStdString());
            print::StatisticsReportInput in = Statistics(all);
            in.fontSize = size;
            in.pageWidth = paper.width - 28;
            in.depthRows = {{"All", "8", " 5:08", " 0:39", "179.5 m"},
                            {"10 ... 20 m", "3", " 2:19", " 0:46", "45.5 m"}};
            in.counts["Location"] = {{"Red Sea", "8"}};
            ReportDefinition r = print::BuildStatisticsReport(in);
            r.page = {paper.width, paper.length, 18, 10, 10, 10, paper.width > paper.length};
            const DisplayList list = LayOut(r, {});
            print_test::ExpectInsideAndApart(list, print_test::Paper(list));
            QStringList cut;
            for (const PlacedItem& p : list.items) {
                const bool name = p.item == "QRLabelFile3" ||
                                  (p.item.endsWith("Text") && !p.item.startsWith("Logbook") &&
                                   p.item != "QRLabelNitroxText");
                const QString shown = p.kind == ItemKind::Memo ? p.lines.join(' ') : p.text;
                if (!name && shown.contains(QChar(0x2026)))
                    cut << print_test::Describe(p);
            }
            EXPECT_TRUE(cut.isEmpty()) << "cut:\n" << cut.join('\n').toStdString();
            EXPECT_EQ(Placed(list, "LocationText")[0]->text.toStdString(), "Red Sea")
                << "a short name is whole";

            QStringList printed;
            for (int j = 0; j < 5; ++j) {
                const auto head = Placed(list, QStringLiteral("LogbookHead%1").arg(j));
                if (head.empty())
                    break;
                printed << head[0]->text;
            }
            ASSERT_FALSE(printed.isEmpty());
            const auto leftOut = Placed(list, "LogbookLeftOut");
            if (printed.size() == 5) {
                EXPECT_TRUE(leftOut.empty());
                continue;
            }
            EXPECT_EQ(printed, headers.mid(0, printed.size()));
            ASSERT_EQ(leftOut.size(), 1u);
            EXPECT_EQ(leftOut[0]->text, print::LeftOutColumnsText(headers.mid(printed.size())));
            EXPECT_FALSE(Find(r, QStringLiteral("LogbookText%1").arg(printed.size())));
        }
}

// Names that differ only at their ends print whole (wrapped onto further lines where the page is
// narrow), so no two rows read alike; the name column takes the room the count column leaves.
TEST_F(LogbookReportsTest, StatisticsNamesPrintWholeSoRowsStayApart) {
    struct Paper {
        const char* what;
        double width, length;
    };
    const Paper papers[] = {{"A4 portrait", 210, 297},
                            {"A4 landscape", 297, 210},
                            {"A5 portrait", 148, 210},
                            {"A5 landscape", 210, 148},
                            {"Letter portrait", 215.9, 279.4}};
    const std::array<bool, 9> all{true, true, true, true, true, true, true, true, true};
    QStringList names;
    for (int i = 9001; i <= 9004; ++i)
        names << print_test::LongestName(i);
    for (const Paper& paper : papers)
        for (const int size : {5, 10, 20}) {
            SCOPED_TRACE(QStringLiteral("%1, font %2").arg(paper.what).arg(size).toStdString());
            print::StatisticsReportInput in = Statistics(all);
            in.fontSize = size;
            in.pageWidth = paper.width - 28;
            for (const QString& name : names)
                in.counts["Buddy"].push_back({name, "12"});
            in.counts["Fish"] = {{"Grouper", "2"}};
            ReportDefinition r = print::BuildStatisticsReport(in);
            r.page = {paper.width, paper.length, 18, 10, 10, 10, paper.width > paper.length};
            const DisplayList list = LayOut(r, {});
            print_test::ExpectInsideAndApart(list, print_test::Paper(list), true);
            QStringList shown;
            for (const PlacedItem* p : Placed(list, "BuddyText"))
                shown << (p->kind == ItemKind::Memo ? p->lines.join(QString()) : p->text);
            EXPECT_EQ(shown.join('|').toStdString(), names.join('|').toStdString());
            // Each row's cells hold its name's lines.
            const auto texts = Placed(list, "BuddyText");
            const auto cells = Placed(list, "BuddyCell");
            ASSERT_EQ(cells.size(), texts.size());
            for (std::size_t k = 0; k < texts.size(); ++k)
                EXPECT_LE(texts[k]->rect.bottom, cells[k]->rect.bottom + print_test::kToleranceMm)
                    << print_test::Describe(*texts[k]).toStdString();
            const PlacedItem* fish = Placed(list, "FishText")[0];
            EXPECT_EQ(fish->kind == ItemKind::Memo ? fish->lines.join(' ') : fish->text, "Grouper");
            // Name and count cells together span the usable width.
            EXPECT_NEAR(cells[0]->rect.width() + Placed(list, "BuddyCountCell")[0]->rect.width(),
                        in.pageWidth + 1.0 * size / 10, 1e-6);
        }
}

// A table that runs onto a further page repeats its column headings there, above its first row
// on that page: the depth table and every attribute group.
TEST_F(LogbookReportsTest, StatisticsTablesRepeatTheirHeadingsOnEveryPage) {
    const std::array<bool, 9> all{true, true, true, true, true, true, true, true, true};
    print::StatisticsReportInput in = Statistics(all);
    in.fontSize = 20;
    in.pageWidth = 210 - 28;
    in.depthRows.clear();
    for (int i = 0; i < 20; ++i)
        in.depthRows.push_back({QStringLiteral("%1 ... %2 m").arg(i * 5).arg(i * 5 + 5), "3",
                                "2:00", "0:40", "60.0 m"});
    for (int i = 0; i < 30; ++i)
        in.counts["Buddy"].push_back({QStringLiteral("Buddy %1").arg(i), "1"});
    ReportDefinition r = print::BuildStatisticsReport(in);
    r.page = {210, 148, 18, 10, 10, 10, true};
    const DisplayList list = LayOut(r, {});
    print_test::ExpectInsideAndApart(list, print_test::Paper(list), true);
    struct Table {
        const char* row;
        const char* heading;
    };
    for (const Table t :
         {Table{"LogbookText0", "LogbookHead0"}, Table{"BuddyText", "BuddyLabel"}}) {
        SCOPED_TRACE(t.row);
        std::map<int, double> firstRow, heading; // page: top
        for (const PlacedItem* p : Placed(list, QLatin1String(t.row)))
            if (!firstRow.count(p->page))
                firstRow[p->page] = p->rect.top;
        for (const PlacedItem* p : Placed(list, QLatin1String(t.heading)))
            if (!heading.count(p->page))
                heading[p->page] = p->rect.top;
        EXPECT_GE(firstRow.size(), 2u) << "the table runs onto a further page";
        for (const auto& [page, top] : firstRow) {
            ASSERT_TRUE(heading.count(page)) << "no heading on page " << page;
            EXPECT_LT(heading[page], top) << page;
        }
    }
}

TEST_F(LogbookReportsTest, StatisticsNitroxLineAndColumnGeometry) {
    const std::array<bool, 9> all{true, true, true, true, true, true, true, true, true};
    print::StatisticsReportInput wide = Statistics(all);
    wide.pageWidth = 240; // five depth columns of 114 x 10 / 26 mm fit
    const ReportDefinition r = print::BuildStatisticsReport(wide);
    EXPECT_EQ(r.title, "Fathomlog - Statistics");
    EXPECT_EQ(Find(r, "QRLabelNitroxText")->text, "You have performed 2 dive(s) with Nitrox.");
    EXPECT_DOUBLE_EQ(FindBand(r, "TitleBand3")->height, 7);
    // Font 10: the count column 114 x 10 / 26 as the window's, half gap 1; the names take the
    // rest of the page.
    const double o = 1140.0 / 26;
    EXPECT_NEAR(Find(r, "LocationCountLabel")->bounds.left, 240 - o, 1e-9);
    EXPECT_NEAR(Find(r, "LocationCountCell")->bounds.width(), o + 1, 1e-9);
    EXPECT_NEAR(Find(r, "LocationCell")->bounds.left, -1, 1e-9);
    EXPECT_NEAR(Find(r, "LocationCell")->bounds.width(), 240 - o, 1e-9);
    EXPECT_NEAR(FindBand(r, "LocationHeader")->height, 10.6, 1e-9);
    EXPECT_NEAR(FindBand(r, "SiteHeader")->height, 5.3, 1e-9);
    EXPECT_NEAR(FindBand(r, "LocationFooter")->height, 2.65, 1e-9);
    EXPECT_FALSE(FindBand(r, "BottomFooter"));
    EXPECT_EQ(Find(r, "LogbookHead0")->text, "Depth Range");
    EXPECT_EQ(Find(r, "LogbookText4")->text, "60.0 m");

    // A page narrower than five depth columns: short headers and equal shares.
    print::StatisticsReportInput narrow = Statistics(all);
    narrow.pageWidth = 100;
    const ReportDefinition n = print::BuildStatisticsReport(narrow);
    EXPECT_EQ(Find(n, "LogbookHead4")->text, "Sum");
    EXPECT_NEAR(Find(n, "LogbookHeadCell1")->bounds.width(), 20, 1e-9);
    EXPECT_NEAR(Find(n, "LocationCountLabel")->bounds.left, 100 - o, 1e-9);
    EXPECT_NEAR(Find(n, "LocationCountCell")->bounds.right, 100, 1e-9);
    // Where a name needs more room, the count column gives way down to its header and counts
    // (and a name still longer wraps).
    narrow.counts["Location"] = {{print_test::LongestName(), "3"}};
    const ReportDefinition t = print::BuildStatisticsReport(narrow);
    const double count = Find(t, "LocationCountCell")->bounds.width() - 1;
    EXPECT_NEAR(count, TextWidthMm(Find(t, "LocationCountLabel")->font, "Dive Count") + 2, 1e-9);
    EXPECT_NEAR(Find(t, "LocationCountLabel")->bounds.left, 100 - count, 1e-9);
}

// A sheet too small for the list or the statistics (a page narrower than its margins, a header
// and a footer naming the left-out columns longer than the page) refuses the report before any
// page is made, naming the report and the paper; the usual papers print it.
TEST_F(LogbookReportsTest, SheetsTooSmallForTheListOrStatisticsAreRefused) {
    struct Case {
        const char* what;
        QPageSize paper;
        bool landscape;
        bool listFits, statisticsFits;
        bool statistics = true; // also laid out
    };
    const Case cases[] = {
        {"A4", QPageSize(QPageSize::A4), false, true, true},
        {"A5 landscape", QPageSize(QPageSize::A5), true, true, true},
        {"A8", QPageSize(QPageSize::A8), false, false, true},
        {"A9", QPageSize(QPageSize::A9), false, false, false},
        {"A10", QPageSize(QPageSize::A10), false, false, false},
        // The statistics' cells reach below their bands there: not laid out here.
        {"210 x 30 mm", QPageSize(QSizeF(210, 30), QPageSize::Millimeter), false, false, false,
         false},
    };
    const QStringList titles{"Dive No.", "Date", "Time",     "Max Depth", "Dive Time",
                             "Location", "Site", "Water °C", "Buddies",   "Remarks"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const print::ReportPage page =
            print::SetupReportPage(print::PdfPrinterDescription(c.paper, c.landscape),
                                   print::kReportLeftMm, print::kReportTopMm);
        print::LogbookListInput list;
        list.fileLabel = QStringLiteral("Logbook.flb - Ann");
        list.pageWidth = page.pageWidth;
        for (const QString& title : titles)
            list.columns.push_back(
                {title, title, 70, 16, Qt::AlignLeft, Qt::AlignLeft, true, title == "Remarks"});
        list.rows.fields = print::ListFields(list.columns);
        list.rows.rows.push_back(titles);
        print::StatisticsReportInput statistics =
            Statistics(std::array<bool, 9>{true, true, true, true, true, true, true, true, true});
        statistics.pageWidth = page.pageWidth;
        const std::tuple<QString, ReportDefinition, bool> reports[] = {
            {"Logbook", print::BuildLogbookList(list), c.listFits},
            {"Statistics", print::BuildStatisticsReport(statistics), c.statisticsFits}};
        for (auto [name, report, fits] : reports) {
            if (name == "Statistics" && !c.statistics)
                continue;
            SCOPED_TRACE(name.toStdString());
            report.page = page.Sheet();
            const ReportRows& rows = name == "Logbook" ? list.rows : ReportRows{};
            if (fits) {
                const DisplayList laid = print::LayOutOnSheet(report, rows, name, "A4");
                EXPECT_GE(laid.pageCount, 1);
                print_test::ExpectInsideAndApart(laid, print_test::Paper(laid));
                continue;
            }
            try {
                print::LayOutOnSheet(report, rows, name, print::PaperName(c.paper));
                ADD_FAILURE() << "laid out";
            } catch (const print::SheetTooSmall& e) {
                const QString text = QString::fromUtf8(e.what());
                EXPECT_TRUE(text.startsWith("The report \"" + name +
                                            "\" does not fit on the paper " +
                                            print::PaperName(c.paper)))
                    << text.toStdString();
            }
        }
    }
}

// On every sheet the list or the statistics are laid out on, each dive prints in the list and
// each name and count in the statistics, inside the sheet; a sheet too small for that is refused,
// and the sheet the refusal names is one they print on so.
TEST_F(LogbookReportsTest, EverySheetTakenPrintsTheRowsAndARefusalNamesOneThatDoes) {
    const QStringList titles{"Dive No.", "Date", "Location"};
    print::LogbookListInput list;
    list.fileLabel = QStringLiteral("Logbook.flb - Ann");
    for (const QString& title : titles)
        list.columns.push_back(
            {title, title, 70, 16, Qt::AlignLeft, Qt::AlignLeft, true, title == "Location"});
    list.rows.fields = print::ListFields(list.columns);
    list.rows.rows = {{"1", "4 Jul 2025", "Red Sea"}, {"2", "5 Jul 2025", "Dahab"}};
    const print::StatisticsReportInput statistics =
        Statistics(std::array<bool, 9>{true, true, true, true, true, true, true, true, true});
    const auto build = [&](const QString& name, const print::ReportPage& page) {
        ReportDefinition report;
        if (name == "Logbook") {
            print::LogbookListInput in = list;
            in.pageWidth = page.pageWidth;
            report = print::BuildLogbookList(in);
        } else {
            print::StatisticsReportInput in = statistics;
            in.pageWidth = page.pageWidth;
            report = print::BuildStatisticsReport(in);
        }
        report.page = page.Sheet();
        return report;
    };
    // The rows' texts that must print whole-width on the sheet: the list's dive numbers, the
    // statistics' names and counts.
    const auto expectRowsPrinted = [&](const QString& name, const DisplayList& laid) {
        QStringList texts;
        for (const PlacedItem& p : laid.items) {
            const bool row = name == "Logbook"
                                 ? p.item == "ColumnText0"
                                 : p.band.endsWith("Row") && p.kind != ItemKind::Shape &&
                                       !p.band.startsWith("Logbook");
            if (!row)
                continue;
            EXPECT_GT(p.rect.width(), 0.5) << p.item.toStdString();
            EXPECT_LE(p.rect.bottom, laid.page.length + 1e-6) << p.item.toStdString();
            EXPECT_GT(p.rect.height(), 1) << p.item.toStdString();
            // A name wrapped onto lines, at its words or within them, prints all its letters.
            texts << QString(p.lines.isEmpty() ? p.text : p.lines.join(QString())).remove(' ');
        }
        const QStringList expected =
            name == "Logbook" ? QStringList{"1", "2"}
                              : QStringList{"Red Sea", "3", "Grouper", "2", "Moray", "1"};
        for (const QString& text : expected)
            EXPECT_TRUE(texts.contains(QString(text).remove(' ')))
                << text.toStdString() << " in " << texts.join('|').toStdString();
    };
    static const QRegularExpression figure(
        QStringLiteral("at least (\\d+)(?: x (\\d+) mm| mm wide)"));
    for (const QString& name : {QStringLiteral("Logbook"), QStringLiteral("Statistics")})
        for (const double length : {72.0, 214.0, 297.0})
            for (int width = 30; width <= 75; ++width) {
                SCOPED_TRACE(testing::Message()
                             << name.toStdString() << " on " << width << " x " << length);
                const print::ReportPage given = print::SetupReportPage(
                    print::PdfPrinterDescription(
                        QPageSize(QSizeF(width, length), QPageSize::Millimeter), false),
                    print::kReportLeftMm, print::kReportTopMm);
                const ReportRows& rows = name == "Logbook" ? list.rows : ReportRows{};
                try {
                    const DisplayList laid = print::LayOutOnSheet(
                        build(name, given), rows, name, "Custom", [&](const auto& sheet) {
                            return build(name, given.OnSheet(sheet.width, sheet.length));
                        });
                    expectRowsPrinted(name, laid);
                } catch (const print::SheetTooSmall& e) {
                    const QString text = QString::fromUtf8(e.what());
                    const QRegularExpressionMatch named = figure.match(text);
                    if (!named.hasMatch()) {
                        EXPECT_TRUE(text.contains(
                            QRegularExpression("needs a (wider|longer|wider and longer) sheet")))
                            << text.toStdString();
                        continue;
                    }
                    const double w = named.captured(1).toDouble();
                    const double l =
                        named.captured(2).isEmpty() ? length : named.captured(2).toDouble();
                    EXPECT_GE(w, width);
                    EXPECT_GE(l, length);
                    const ReportDefinition there = build(name, given.OnSheet(w, l));
                    ASSERT_TRUE(platform::report::SheetHolds(there)) << text.toStdString();
                    expectRowsPrinted(name, LayOut(there, rows));
                }
            }
}

} // namespace
