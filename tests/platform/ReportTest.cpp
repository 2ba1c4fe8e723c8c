// The report engine: pagination and placement on display lists in millimetres, painting of
// custom printables at device resolution, the PDF's pages and the JSON dump.

#include "platform/draw/Canvas.h"
#include "platform/draw/Fonts.h"
#include "platform/report/DisplayListJson.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPaint.h"
#include "platform/report/TextMeasure.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace platform::report;

namespace {

Printable Label(const QString& name, RectMm bounds, const QString& text = {}) {
    Printable p;
    p.name = name;
    p.kind = ItemKind::Label;
    p.bounds = bounds;
    p.text = text.isEmpty() ? name : text;
    return p;
}

Printable Field(const QString& name, const QString& field, RectMm bounds) {
    Printable p;
    p.name = name;
    p.kind = ItemKind::FieldText;
    p.field = field;
    p.bounds = bounds;
    return p;
}

Band MakeBand(const QString& name, BandKind kind, double height, std::vector<Printable> items) {
    Band b;
    b.name = name;
    b.kind = kind;
    b.height = height;
    b.items = std::move(items);
    return b;
}

ReportRows NumberedRows(int count, const QString& field = QStringLiteral("No")) {
    ReportRows rows;
    rows.fields = {field};
    for (int i = 1; i <= count; ++i)
        rows.rows.push_back({QString::number(i)});
    return rows;
}

// A4, 10 mm margins: a page header and 5.3 mm detail rows.
ReportDefinition ListReport(double headerHeight) {
    ReportDefinition r;
    r.title = QStringLiteral("Fathomlog - List");
    r.bands.push_back(
        MakeBand("Header", BandKind::PageHeader, headerHeight, {Label("Heading", {0, 0, 100, 6})}));
    r.bands.push_back(
        MakeBand("Detail", BandKind::Detail, 5.3, {Field("Number", "No", {0, 0, 30, 5})}));
    return r;
}

std::vector<const PlacedItem*> Items(const DisplayList& list, const QString& item) {
    std::vector<const PlacedItem*> found;
    for (const PlacedItem& p : list.items)
        if (p.item == item)
            found.push_back(&p);
    return found;
}

const PlacedItem* Row(const DisplayList& list, const QString& number) {
    for (const PlacedItem& p : list.items)
        if (p.item == QLatin1String("Number") && p.text == number)
            return &p;
    return nullptr;
}

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override { platform::draw::RegisterArialStandIn(); }
};

TEST_F(ReportTest, DetailRowsFillPagesUnderTheHeaderOnEveryPage) {
    struct Case {
        double header;
        int rowsPerPage;
    };
    // 277 mm of body; the second case fits exactly 50 rows of 5.3 mm under a 12 mm header.
    for (const Case c : {Case{15, 49}, Case{12, 50}, Case{0.5, 52}}) {
        SCOPED_TRACE(c.header);
        const DisplayList list = LayOut(ListReport(c.header), NumberedRows(100));
        const int pages = (100 + c.rowsPerPage - 1) / c.rowsPerPage;
        EXPECT_EQ(list.pageCount, pages);
        const auto headers = Items(list, "Heading");
        ASSERT_EQ(static_cast<int>(headers.size()), pages);
        for (int i = 0; i < pages; ++i) {
            EXPECT_EQ(headers[i]->page, i + 1);
            EXPECT_NEAR(headers[i]->rect.top, 10, 0.01);
        }
        EXPECT_EQ(Items(list, "Number").size(), 100u);
        // The first row of page 2 starts under the header; the last row of page 1 fits.
        const PlacedItem* first2 = Row(list, QString::number(c.rowsPerPage + 1));
        ASSERT_TRUE(first2);
        EXPECT_EQ(first2->page, 2);
        EXPECT_NEAR(first2->rect.top, 10 + c.header, 0.01);
        const PlacedItem* last1 = Row(list, QString::number(c.rowsPerPage));
        ASSERT_TRUE(last1);
        EXPECT_EQ(last1->page, 1);
        EXPECT_NEAR(last1->rect.top, 10 + c.header + (c.rowsPerPage - 1) * 5.3, 0.01);
        EXPECT_LE(last1->rect.top + 5.3, 287.0 + 0.01);
    }
}

// A page header that continues the first page prints on the later pages alone: the first page's
// rows start at its top margin, the later pages' under the header.
TEST_F(ReportTest, ContinuationHeaderPrintsOnTheLaterPagesAlone) {
    ReportDefinition r = ListReport(12);
    r.bands[0].firstPage = false;
    const DisplayList list = LayOut(r, NumberedRows(100));
    // 277 mm hold 52 rows of 5.3 mm on the first page, 50 under the header on the others.
    EXPECT_EQ(list.pageCount, 2);
    const auto headers = Items(list, "Heading");
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0]->page, 2);
    EXPECT_NEAR(headers[0]->rect.top, 10, 0.01);
    EXPECT_NEAR(Row(list, "1")->rect.top, 10, 0.01);
    EXPECT_EQ(Row(list, "52")->page, 1);
    EXPECT_EQ(Row(list, "53")->page, 2);
    EXPECT_NEAR(Row(list, "53")->rect.top, 22, 0.01);
}

TEST_F(ReportTest, PageFooterTakesItsPlaceAtTheBottomOfEveryPage) {
    ReportDefinition r = ListReport(12);
    r.bands.push_back(MakeBand("Footer", BandKind::PageFooter, 8, {Label("Page", {0, 0, 20, 5})}));
    const DisplayList list = LayOut(r, NumberedRows(100));
    // 277 - 12 - 8 = 257 mm: 48 rows a page.
    EXPECT_EQ(list.pageCount, 3);
    const auto footers = Items(list, "Page");
    ASSERT_EQ(footers.size(), 3u);
    for (const PlacedItem* f : footers)
        EXPECT_NEAR(f->rect.top, 297 - 10 - 8, 0.01);
    EXPECT_EQ(Row(list, "49")->page, 2);
}

ReportDefinition GroupedReport(bool forceNewPage) {
    ReportDefinition r;
    r.bands.push_back(MakeBand("Title", BandKind::Title, 20, {Label("Caption", {0, 0, 100, 8})}));
    Band group =
        MakeBand("Group", BandKind::GroupHeader, 7, {Field("Site", "Site", {0, 0, 80, 6})});
    group.groupField = QStringLiteral("Site");
    group.forceNewPage = forceNewPage;
    r.bands.push_back(group);
    r.bands.push_back(
        MakeBand("Detail", BandKind::Detail, 5, {Field("Number", "No", {0, 0, 30, 5})}));
    return r;
}

ReportRows SiteRows() {
    ReportRows rows;
    rows.fields = {"Site", "No"};
    rows.rows = {{"Reef", "1"}, {"Reef", "2"}, {"Wreck", "3"}, {"Wreck", "4"}, {"Wall", "5"}};
    return rows;
}

TEST_F(ReportTest, GroupHeaderPrintsOnEachChangeAndMayForceANewPage) {
    const DisplayList flowing = LayOut(GroupedReport(false), SiteRows());
    EXPECT_EQ(flowing.pageCount, 1);
    const auto groups = Items(flowing, "Site");
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[1]->text, "Wreck");
    // Title 20, group 7, two rows of 5, then the next group.
    EXPECT_NEAR(groups[1]->rect.top, 10 + 20 + 7 + 10, 0.01);

    const DisplayList forced = LayOut(GroupedReport(true), SiteRows());
    EXPECT_EQ(forced.pageCount, 3);
    const auto forcedGroups = Items(forced, "Site");
    ASSERT_EQ(forcedGroups.size(), 3u);
    // The first group stays under the title: a forced new page never leaves a page without body.
    EXPECT_EQ(forcedGroups[0]->page, 1);
    EXPECT_NEAR(forcedGroups[0]->rect.top, 30, 0.01);
    EXPECT_EQ(forcedGroups[1]->page, 2);
    EXPECT_NEAR(forcedGroups[1]->rect.top, 10, 0.01);
    EXPECT_EQ(forcedGroups[2]->page, 3);
    EXPECT_EQ(Row(forced, "4")->page, 2);
}

TEST_F(ReportTest, ForcedNewPageAfterAPageBreakMakesNoEmptyPage) {
    ReportDefinition r = ListReport(12);
    r.bands[1].forceNewPage = true; // every row on a page of its own
    const DisplayList list = LayOut(r, NumberedRows(3));
    EXPECT_EQ(list.pageCount, 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(Row(list, QString::number(i))->page, i);
        EXPECT_NEAR(Row(list, QString::number(i))->rect.top, 22, 0.01);
    }
}

TEST_F(ReportTest, BodyBandsFollowTheRowsInOrderAndBreakPages) {
    ReportDefinition r = ListReport(12);
    for (int i = 1; i <= 3; ++i)
        r.bands.push_back(MakeBand("Body", BandKind::Body, 130,
                                   {Label(QStringLiteral("Section%1").arg(i), {0, 0, 50, 6})}));
    r.bands[4].forceNewPage = true; // the third section
    const DisplayList list = LayOut(r, NumberedRows(2));
    // Two rows end at 32.6; the first section fits below them, the second goes to the next page
    // under the header, the third forces one.
    const PlacedItem* first = Items(list, "Section1").at(0);
    EXPECT_EQ(first->page, 1);
    EXPECT_NEAR(first->rect.top, 10 + 12 + 2 * 5.3, 0.01);
    EXPECT_EQ(Items(list, "Section2").at(0)->page, 2);
    EXPECT_NEAR(Items(list, "Section2").at(0)->rect.top, 22, 0.01);
    EXPECT_EQ(Items(list, "Section3").at(0)->page, 3);
    EXPECT_EQ(list.pageCount, 3);
}

TEST_F(ReportTest, DisabledBandsAndItemsTakeNoSpace) {
    ReportDefinition r = GroupedReport(false);
    r.bands[0].enabled = false; // title
    r.bands[1].enabled = false; // group header
    r.bands[2].items.push_back(Label("Hidden", {40, 0, 60, 5}));
    r.bands[2].items.back().enabled = false;
    const DisplayList list = LayOut(r, SiteRows());
    EXPECT_TRUE(Items(list, "Caption").empty());
    EXPECT_TRUE(Items(list, "Site").empty());
    EXPECT_TRUE(Items(list, "Hidden").empty());
    EXPECT_NEAR(Row(list, "1")->rect.top, 10, 0.01);
    EXPECT_NEAR(Row(list, "3")->rect.top, 20, 0.01);
}

TEST_F(ReportTest, MemoWrapsWordsAndStretchesItsBand) {
    ReportDefinition r;
    Printable memo;
    memo.name = "Remarks";
    memo.kind = ItemKind::Memo;
    memo.field = "Text";
    memo.bounds = {5, 1, 45, 5};
    r.bands.push_back(MakeBand("Detail", BandKind::Detail, 6, {memo}));
    ReportRows rows;
    rows.fields = {"Text"};
    const QString longText =
        QStringLiteral("a calm drift along the reef wall with turtles and a shoal of jacks");
    rows.rows = {{longText}, {"short"}};
    const DisplayList list = LayOut(r, rows);
    const auto memos = Items(list, "Remarks");
    ASSERT_EQ(memos.size(), 2u);
    const PlacedItem& m = *memos[0];
    ASSERT_GT(m.lines.size(), 1);
    EXPECT_EQ(m.lines.join(' '), longText);
    for (const QString& line : m.lines)
        EXPECT_LE(TextWidthMm(m.font, line), 40.0 + 1e-6) << line.toStdString();
    const double lineHeight = LineHeightMm(m.font);
    EXPECT_NEAR(m.rect.height(), m.lines.size() * lineHeight, 0.01);
    // The second row starts where the stretched band ends.
    EXPECT_NEAR(memos[1]->rect.top, 10 + 1 + m.rect.height() + 1, 0.01);
    EXPECT_EQ(memos[1]->lines, QStringList{"short"});
    EXPECT_NEAR(memos[1]->rect.height(), 4, 0.01);
}

// A4 with 10 mm margins; one band holding the printable under test.
DisplayList LaidOutAlone(const Printable& item, double bandHeight = 20) {
    ReportDefinition r;
    r.bands.push_back(MakeBand("Detail", BandKind::Detail, bandHeight, {item}));
    ReportRows rows;
    rows.fields = {"Text"};
    rows.rows = {{item.text}};
    return LayOut(r, rows);
}

TEST_F(ReportTest, SingleLineTextsStayInTheirFrameAndOnThePaper) {
    const ReportFont font;
    const QString name50 = QString(50, QChar(0x0174)); // fifty wide capitals
    const double wide = TextWidthMm(font, name50);
    struct Case {
        const char* what;
        ItemKind kind;
        RectMm bounds; // band-relative; the band's corner is at (10, 10) on the sheet
        QString text;
        bool whole;
    };
    const Case cases[] = {
        {"fits its frame", ItemKind::Label, RectOfSize(0, 0, 60, 5), "Logbook", true},
        {"wider than its frame", ItemKind::Label, RectOfSize(0, 0, 30, 5), name50, false},
        {"a field wider than its column", ItemKind::FieldText, RectOfSize(20, 0, 25, 5), name50,
         false},
        {"starts left of the paper", ItemKind::Label, RectOfSize(-30, 0, wide, 5), name50, false},
        {"runs past the right edge", ItemKind::Label, RectOfSize(150, 0, wide, 5), name50, false},
        {"starts below the paper", ItemKind::Label, RectOfSize(0, 295, 30, 5), "Logbook", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Printable p = Label("Text", c.bounds, c.text);
        p.kind = c.kind;
        if (c.kind == ItemKind::FieldText)
            p.field = "Text";
        const DisplayList list = LaidOutAlone(p);
        const auto placed = Items(list, "Text");
        if (c.bounds.left >= 0 && c.bounds.right <= 190 && c.bounds.top < 280) // on the paper
            EXPECT_EQ(PrintsWhole(p, c.text), c.whole);
        if (c.bounds.top > 280) { // nothing of it lies on the paper
            EXPECT_TRUE(placed.empty());
            continue;
        }
        ASSERT_EQ(placed.size(), 1u);
        const PlacedItem& t = *placed[0];
        EXPECT_GE(t.rect.left, -1e-6);
        EXPECT_LE(t.rect.right, 210 + 1e-6);
        EXPECT_LE(TextWidthMm(t.font, t.text), t.rect.width() + 1e-6) << t.text.toStdString();
        EXPECT_EQ(t.text == c.text, c.whole) << t.text.toStdString();
        if (!c.whole) {
            EXPECT_TRUE(t.text.endsWith(QChar(0x2026))) << t.text.toStdString();
            EXPECT_TRUE(c.text.startsWith(t.text.chopped(1))) << t.text.toStdString();
            EXPECT_GT(t.text.size(), 1);
        }
    }
}

TEST_F(ReportTest, ElisionKeepsWhatFitsBesideTheEllipsis) {
    const ReportFont font;
    const QString text = "Log book", ellipsis(QChar(0x2026));
    const double dots = TextWidthMm(font, ellipsis);
    struct Case {
        double width;
        QString expected;
    };
    const Case cases[] = {
        {TextWidthMm(font, text), text},
        {TextWidthMm(font, "Log") + dots, "Log" + ellipsis},
        {TextWidthMm(font, "Log ") + dots, "Log" + ellipsis}, // no blank before the ellipsis
        {dots, ellipsis},
        {dots / 2, ""}, // not even the ellipsis fits
    };
    for (const Case& c : cases)
        EXPECT_EQ(ElideText(font, text, c.width), c.expected) << c.width;
}

TEST_F(ReportTest, MemoBreaksAWordWiderThanItsLine) {
    const QString word = QString(300, QLatin1Char('W'));
    Printable memo = Label("Remarks", RectOfSize(5, 1, 40, 5), "before " + word + " after");
    memo.kind = ItemKind::Memo;
    const DisplayList list = LaidOutAlone(memo);
    const auto placed = Items(list, "Remarks");
    ASSERT_EQ(placed.size(), 1u);
    const PlacedItem& m = *placed[0];
    ASSERT_GT(m.lines.size(), 2);
    for (const QString& line : m.lines)
        EXPECT_LE(TextWidthMm(m.font, line), 40 + 1e-6) << line.toStdString();
    EXPECT_EQ(m.lines.front(), "before");
    EXPECT_TRUE(m.lines.back().endsWith(" after")) << m.lines.back().toStdString();
    EXPECT_EQ(m.lines.join(QString()).remove(' '), "before" + word + "after");
}

// A memo that breaks lines only between words cuts a word wider than its line with "…", and one
// without word wrap cuts each of its lines; either way PrintsWhole says the text is cut.
TEST_F(ReportTest, MemoThatNeverBreaksAWordCutsIt) {
    const QString word = QString(300, QLatin1Char('W'));
    const QString cut = "WWWWWW";
    for (const bool wordWrap : {true, false}) {
        SCOPED_TRACE(wordWrap);
        Printable memo = Label("Remarks", RectOfSize(5, 1, 40, 20), "before\n" + word + "\nafter");
        memo.kind = ItemKind::Memo;
        memo.wordWrap = wordWrap;
        memo.breakWords = false;
        EXPECT_FALSE(PrintsWhole(memo, memo.text));
        EXPECT_TRUE(PrintsWhole(memo, "before\nafter"));
        const DisplayList list = LaidOutAlone(memo);
        const auto placed = Items(list, "Remarks");
        ASSERT_EQ(placed.size(), 1u);
        const QStringList lines = placed[0]->lines;
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0], "before");
        EXPECT_TRUE(lines[1].startsWith(cut) && lines[1].endsWith(QChar(0x2026)))
            << lines[1].toStdString();
        EXPECT_LE(TextWidthMm(placed[0]->font, lines[1]), 40 + 1e-6);
        EXPECT_EQ(lines[2], "after");
    }
}

// A memo of a hundred lines: in a fixed frame it keeps the frame; stretching, its band grows no
// further than the page allows. Either way the last line shown ends in an ellipsis.
TEST_F(ReportTest, MemoTooLongForItsRoomIsCutWithAnEllipsis) {
    QStringList hundred;
    for (int i = 1; i <= 100; ++i)
        hundred << QStringLiteral("Remark line %1 of a long dive story").arg(i);
    const double lineHeight = LineHeightMm(ReportFont());
    struct Case {
        const char* what;
        bool stretch;
        int lineCount;
        double bottom; // on the sheet
        double nextRowTop;
    };
    // 297 mm less two 10 mm margins, less the memo's 1 mm from the band's top.
    const int pageLines = int(276 / lineHeight);
    const Case cases[] = {
        {"fixed frame", false, int(18 / lineHeight), 10 + 1 + 18, 10 + 20},
        {"stretching", true, pageLines, 10 + 1 + pageLines * lineHeight, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Printable memo = Label("Remarks", RectOfSize(5, 1, 150, 18), QString());
        memo.kind = ItemKind::Memo;
        memo.field = "Text";
        memo.stretch = c.stretch;
        if (!c.stretch) {
            EXPECT_FALSE(PrintsWhole(memo, hundred.join('\n')));
            EXPECT_TRUE(PrintsWhole(memo, hundred.mid(0, c.lineCount).join('\n')));
            EXPECT_FALSE(PrintsWhole(memo, hundred.mid(0, c.lineCount + 1).join('\n')));
        }
        ReportDefinition r;
        r.bands.push_back(MakeBand("Detail", BandKind::Detail, 20, {memo}));
        ReportRows rows;
        rows.fields = {"Text"};
        rows.rows = {{hundred.join('\n')}, {"short"}};
        const DisplayList list = LayOut(r, rows);
        const auto placed = Items(list, "Remarks");
        ASSERT_EQ(placed.size(), 2u);
        const PlacedItem& m = *placed[0];
        ASSERT_EQ(m.lines.size(), c.lineCount);
        EXPECT_LE(m.rect.bottom, 287 + 1e-6);
        EXPECT_NEAR(m.rect.bottom, c.bottom, 0.01);
        EXPECT_EQ(m.lines.front(), hundred.front());
        EXPECT_TRUE(m.lines.back().endsWith(QChar(0x2026))) << m.lines.back().toStdString();
        for (const QString& line : m.lines)
            EXPECT_LE(TextWidthMm(m.font, line), 150 + 1e-6) << line.toStdString();
        // The next row follows the memo's band: at once, or on the next page.
        EXPECT_NEAR(placed[1]->rect.top, c.stretch ? 10 + 1 : c.nextRowTop + 1, 0.01);
        EXPECT_EQ(placed[1]->page, c.stretch ? 2 : 1);
    }
}

// A label exactly as wide as its measured text prints whole at any resolution: the page image
// equals the one of the same label in a far wider frame.
TEST_F(ReportTest, PageImagesPrintTextsAsWideAsMeasured) {
    struct Case {
        const char* text;
        double size;
        bool bold;
    };
    const Case texts[] = {{"Logbook", 12, true},
                          {"Warning", 10, false},
                          {"Select individual attentions", 8, false},
                          {"Dive Computer: Kesto Rul 2", 5, false}};
    for (const double dpi : {96.0, 72.0, 150.0, 600.0}) {
        for (const Case& c : texts) {
            SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(dpi));
            const ReportFont font{QStringLiteral("Arial"), c.size, c.bold, Qt::black};
            const auto image = [&](double extra) {
                Printable p =
                    Label("Caption",
                          RectOfSize(2, 2, TextWidthMm(font, c.text) + extra, LineHeightMm(font)),
                          c.text);
                p.font = font;
                ReportDefinition r;
                r.page = {120, 20, 0, 0, 0, 0, false};
                r.bands.push_back(MakeBand("Detail", BandKind::Detail, 20, {p}));
                return RenderPageImage(LayOut(r, NumberedRows(1)), 1, dpi);
            };
            const QImage measured = image(0);
            EXPECT_NE(measured, QImage(measured.size(), measured.format()));
            EXPECT_TRUE(measured == image(30));
        }
    }
}

TEST_F(ReportTest, CustomItemPaintsInItsDeviceRectangle) {
    ReportDefinition r;
    Printable custom;
    custom.name = "Chart";
    custom.kind = ItemKind::Custom;
    custom.bounds = {5, 2, 105.5, 52};
    QRect seen;
    double seenDpi = 0;
    int calls = 0;
    custom.custom = std::make_shared<const CustomPaint>(
        [&](platform::draw::Canvas& canvas, const QRect& device, double dotsPerInch) {
            seen = device;
            seenDpi = dotsPerInch;
            ++calls;
            canvas.fillRect(device, Qt::black);
        });
    r.bands.push_back(MakeBand("Detail", BandKind::Detail, 60, {custom}));
    const DisplayList list = LayOut(r, NumberedRows(1));
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_NEAR(list.items[0].rect.left, 15, 0.01);
    EXPECT_NEAR(list.items[0].rect.right, 115.5, 0.01);

    QImage image(8, 8, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintPage(list, 1, painter, 600);
    painter.end();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenDpi, 600);
    // 15 mm = 354.33 dots, 12 mm = 283.46, 115.5 mm = 2728.35, 62 mm = 1464.57.
    EXPECT_EQ(seen, QRect(QPoint(354, 283), QPoint(2727, 1464)));
    PaintPage(list, 2, painter, 600); // no items on a page that does not exist
    EXPECT_EQ(calls, 1);
}

TEST_F(ReportTest, PictureFittedKeepsItsAspectStretchedFillsTheRectangle) {
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::black);
    for (const PictureFit fit : {PictureFit::Stretch, PictureFit::Fit}) {
        ReportDefinition r;
        r.page = {40, 40, 0, 0, 0, 0, false};
        Printable p;
        p.name = "Photo";
        p.kind = ItemKind::Picture;
        p.bounds = {0, 0, 40, 40};
        p.picture = picture;
        p.fit = fit;
        r.bands.push_back(MakeBand("Detail", BandKind::Detail, 40, {p}));
        const QImage page = RenderPageImage(LayOut(r, NumberedRows(1)), 1, 25.4); // 1 dot per mm
        ASSERT_EQ(page.size(), QSize(40, 40));
        const bool topInked = qGray(page.pixel(20, 2)) < 128;
        EXPECT_EQ(topInked, fit == PictureFit::Stretch);
        EXPECT_LT(qGray(page.pixel(20, 20)), 128);
    }
}

TEST_F(ReportTest, DumpListsEveryPlacedItem) {
    const DisplayList list = LayOut(ListReport(15), NumberedRows(2));
    const QJsonArray items = QJsonDocument::fromJson(DisplayListJson(list)).array();
    ASSERT_EQ(items.size(), 3);
    const QJsonObject row2 = items[2].toObject();
    EXPECT_EQ(row2["page"].toInt(), 1);
    EXPECT_EQ(row2["band"].toString(), "Detail");
    EXPECT_EQ(row2["item"].toString(), "Number");
    EXPECT_EQ(row2["kind"].toString(), "field");
    EXPECT_DOUBLE_EQ(row2["left"].toDouble(), 10);
    EXPECT_DOUBLE_EQ(row2["top"].toDouble(), 30.3);
    EXPECT_DOUBLE_EQ(row2["right"].toDouble(), 40);
    EXPECT_DOUBLE_EQ(row2["bottom"].toDouble(), 35.3);
    EXPECT_EQ(row2["text"].toString(), "2");
    const QJsonObject font = row2["font"].toObject();
    EXPECT_EQ(font["face"].toString(), "Arial");
    EXPECT_DOUBLE_EQ(font["size"].toDouble(), 10);
    EXPECT_FALSE(font["bold"].toBool());
}

TEST_F(ReportTest, PdfHasThePagesOfTheLayout) {
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    if (pdfinfo.isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils, installed by scripts/setup) is missing";
    QTemporaryDir dir;
    const QString path = dir.filePath("list.pdf");
    const DisplayList list = LayOut(ListReport(15), NumberedRows(100));
    ASSERT_EQ(list.pageCount, 3);
    WritePdf(list, path);
    QProcess info;
    info.start(pdfinfo, {path});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression("Pages:\\s+3\\n"))) << out.toStdString();
    EXPECT_TRUE(
        out.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts")))
        << out.toStdString();
}

TEST_F(ReportTest, AnUnwritablePdfIsReported) {
    const DisplayList list = LayOut(ListReport(15), NumberedRows(1));
    EXPECT_THROW(WritePdf(list, "/nonexistent-folder/list.pdf"), std::runtime_error);
}

} // namespace

namespace {

// A text wrapped to no width (a page narrower than its margins) still ends: one character a
// line, however many blanks or breaks it holds.
TEST_F(ReportTest, WrappingToNoWidthEndsWithACharacterALine) {
    const ReportFont font;
    for (const double width : {0.0, -2.0, 0.5}) {
        SCOPED_TRACE(width);
        const QStringList lines = WrapText(font, "No room  on\nit", width);
        EXPECT_EQ(lines, (QStringList{"N", "o", "r", "o", "o", "m", "o", "n", "i", "t"}));
    }
}

// A line ends at a line feed, a carriage return, or both together, in wrapped memos, memos that
// cut their lines and in what PrintsWhole counts.
TEST_F(ReportTest, EveryKindOfLineBreakEndsALine) {
    const ReportFont font;
    for (const QString& text :
         {QString("first\nend"), QString("first\rend"), QString("first\r\nend")}) {
        SCOPED_TRACE(QString(text).replace('\r', "CR").replace('\n', "LF").toStdString());
        EXPECT_EQ(WrapText(font, text, 100), (QStringList{"first", "end"}));
        for (const bool wordWrap : {true, false}) {
            Printable memo = Label("Remarks", RectOfSize(5, 1, 100, 20), text);
            memo.kind = ItemKind::Memo;
            memo.wordWrap = wordWrap;
            EXPECT_TRUE(PrintsWhole(memo, text));
            const DisplayList list = LaidOutAlone(memo);
            const auto placed = Items(list, "Remarks");
            ASSERT_EQ(placed.size(), 1u);
            EXPECT_EQ(placed[0]->lines, (QStringList{"first", "end"}));
        }
    }
    // Three hundred returns are three hundred lines: more than a frame holds, so cut.
    const QString returns = "first" + QString(300, '\r') + "endCR";
    const QStringList lines = WrapText(font, returns, 100);
    ASSERT_EQ(lines.size(), 301);
    EXPECT_EQ(lines.back(), "endCR");
    Printable memo = Label("Remarks", RectOfSize(5, 1, 100, 20), returns);
    memo.kind = ItemKind::Memo;
    EXPECT_FALSE(PrintsWhole(memo, returns));
}

// The least sheet of a report: its left margin and its printables' right edges across; its top
// margin, page header and title above its band down, into the bottom margin unless a page footer
// stands there. A sheet smaller in either, or with no page inside its margins, does not hold it.
TEST_F(ReportTest, SheetHoldsAReportOnlyWhenItHasItsLeastRoom) {
    struct Case {
        const char* what;
        double width, length;      // the sheet
        double itemRight, tallest; // the detail band's item and height
        double header, footer, title;
        bool holds;
    };
    const Case cases[] = {
        {"A4, room to spare", 210, 297, 100, 20, 15, 10, 7, true},
        {"exactly the least", 130, 77, 100, 25, 15, 10, 7, true},
        {"an item past the paper's edge", 105, 297, 100, 20, 15, 10, 7, false},
        {"an item in the right margin", 115, 297, 100, 20, 15, 10, 7, true},
        {"a band longer than the page", 210, 60, 100, 55, 0, 0, 0, false},
        {"a band into the bottom margin", 210, 60, 100, 50, 0, 0, 0, true},
        {"header and footer over the rows", 210, 60, 100, 5, 20, 20, 0, false},
        {"title and band over one page", 210, 60, 100, 25, 0, 0, 30, false},
        {"no page between the margins", 20, 60, 5, 5, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportDefinition r;
        r.page = {c.width, c.length, 10, 10, 10, 10, false};
        r.bands.push_back(MakeBand("Header", BandKind::PageHeader, c.header, {}));
        r.bands.push_back(MakeBand("Footer", BandKind::PageFooter, c.footer, {}));
        r.bands.push_back(MakeBand("Title", BandKind::Title, c.title, {}));
        r.bands.push_back(MakeBand("Detail", BandKind::Detail, c.tallest,
                                   {Label("Number", {0, 0, c.itemRight, 5})}));
        // A disabled band or item needs no room.
        Band hidden = MakeBand("Hidden", BandKind::Body, 500, {Label("Wide", {0, 0, 900, 5})});
        hidden.enabled = false;
        r.bands.push_back(hidden);
        r.bands[3].items.push_back(Label("Off", {0, 0, 900, 5}));
        r.bands[3].items.back().enabled = false;
        const SheetSize least = LeastSheet(r);
        EXPECT_DOUBLE_EQ(least.width, 10 + std::max(c.itemRight, 10.0));
        EXPECT_DOUBLE_EQ(least.length,
                         10 + c.header + c.title + c.tallest + (c.footer > 0 ? c.footer + 10 : 0));
        EXPECT_EQ(SheetHolds(r), c.holds);
    }
    // A band whose heading repeats on each new page shares that page with it.
    ReportDefinition table;
    table.page = {210, 40, 10, 10, 10, 10, false};
    table.bands.push_back(MakeBand("Head", BandKind::GroupHeader, 12, {}));
    table.bands.push_back(MakeBand("Row", BandKind::Detail, 10, {}));
    table.bands.back().heading = "Head";
    EXPECT_DOUBLE_EQ(LeastSheet(table).length, 10 + 12 + 10);
    EXPECT_TRUE(SheetHolds(table));
    table.page.length = 31;
    EXPECT_FALSE(SheetHolds(table));
    table.bands.front().enabled = false;
    EXPECT_TRUE(SheetHolds(table));
    // A page header printed on the later pages only stands above their bands, not above the
    // title and the first band: a first page they fill exactly holds them.
    ReportDefinition later;
    later.page = {210, 100, 10, 10, 10, 10, false};
    later.bands.push_back(MakeBand("Continued", BandKind::PageHeader, 8, {}));
    later.bands.back().firstPage = false;
    later.bands.push_back(MakeBand("Title", BandKind::Title, 8, {}));
    later.bands.push_back(MakeBand("Window", BandKind::Detail, 82, {}));
    later.bands.push_back(MakeBand("Beneath", BandKind::Body, 30, {}));
    EXPECT_DOUBLE_EQ(LeastSheet(later).length, 10 + 8 + 82);
    EXPECT_TRUE(SheetHolds(later));
    later.bands[3].height = 83; // on a later page, under the header
    EXPECT_DOUBLE_EQ(LeastSheet(later).length, 10 + 8 + 83);
    later.bands[0].firstPage = true;
    later.bands[3].height = 30;
    EXPECT_DOUBLE_EQ(LeastSheet(later).length, 10 + 8 + 8 + 82);
}

} // namespace
