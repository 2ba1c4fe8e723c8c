// The page setup over printer descriptions, the print dialog's option rules and the preview's
// zoom and page moves.

#include "print/PreviewNavigation.h"
#include "print/PrintOptions.h"
#include "print/ReportPageSetup.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace print;

namespace {

// Dot counts of an A4 sheet at the given resolution, rounded to whole dots: at 600 dpi 210 mm is
// 4961 dots and 297 mm is 7016; landscape swaps the two and sets the flag, so the description
// reports the sheet as it lies.
PrinterDescription A4At(int dpi, bool landscape = false) {
    PrinterDescription p;
    p.name = "Office";
    p.dotsPerInchX = p.dotsPerInchY = dpi;
    const int w = qRound(210 / 25.4 * dpi), h = qRound(297 / 25.4 * dpi);
    p.physicalWidth = landscape ? h : w;
    p.physicalHeight = landscape ? w : h;
    p.landscape = landscape;
    return p;
}

// Each case gives the margins asked for (left, top, in millimetres) and the expected paper code,
// stored paper size, margins and usable page. For A4 portrait, 18 and 10 leave 210 - 18 - 10 = 182
// mm across and 297 - 10 - 10 = 277 mm down; in landscape the margins swap to 10 and 18, leaving
// 277 by 182.
TEST(ReportPageSetupTest, PaperOrientationAndMargins) {
    struct Case {
        const char* what;
        PrinterDescription printer;
        int left, top;
        int paperSize;
        double width, length, leftMargin, topMargin, pageWidth, pageLength;
    };
    // The code 1 decides the stored size, 215.9 by 279.4 mm, although the dots are still those of
    // A4; the usable width is then 215.9 - 18 - 10 = 187.9.
    PrinterDescription letter = A4At(600);
    letter.paperSize = 1;
    PrinterDescription border = A4At(254); // 10 dots a millimetre
    // 200 dots at 10 dots a millimetre is a 20 mm offset, more than the 18 and 10 asked for, so
    // both margins grow to 20: 210 - 20 - 10 = 180 across and 297 - 20 - 10 = 267 down.
    border.physicalOffsetX = border.physicalOffsetY = 200;
    PrinterDescription borderLandscape = A4At(254, true);
    borderLandscape.physicalOffsetX = borderLandscape.physicalOffsetY = 200;
    PrinterDescription custom = A4At(254);
    // With the custom code the rounded dot sizes become the paper, 200 by 302 mm, leaving 172 by
    // 282 inside the margins.
    custom.paperSize = 256;
    custom.physicalWidth = 2005;  // 200.5 mm: to the even 200
    custom.physicalHeight = 3015; // 301.5 mm: to the even 302
    PrinterDescription customLandscape = custom;
    customLandscape.landscape = true;
    customLandscape.physicalWidth = 3015;
    customLandscape.physicalHeight = 2005;
    const Case cases[] = {
        {"A4 portrait", A4At(600), 18, 10, 9, 210, 297, 18, 10, 182, 277},
        {"A4 landscape", A4At(600, true), 18, 10, 9, 297, 210, 10, 18, 277, 182},
        {"log page portrait", A4At(600), 12, 77, 9, 210, 297, 12, 77, 188, 210},
        {"log page landscape", A4At(600, true), 12, 77, 9, 297, 210, 12, 35, 275, 165},
        {"letter", letter, 18, 10, 1, 215.9, 279.4, 18, 10, 187.9, 259.4},
        {"20 mm border", border, 18, 10, 9, 210, 297, 20, 20, 180, 267},
        {"20 mm border landscape", borderLandscape, 18, 10, 9, 297, 210, 20, 20, 267, 180},
        {"custom paper", custom, 18, 10, kCustomPaper, 200, 302, 18, 10, 172, 282},
        // Usable sizes from the landscape page, then the page stored in portrait.
        {"custom landscape", customLandscape, 18, 10, kCustomPaper, 200, 302, 10, 18, 282, 172},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReportPage page = SetupReportPage(c.printer, c.left, c.top);
        EXPECT_EQ(page.paperSize, c.paperSize);
        EXPECT_NEAR(page.width, c.width, 0.01);
        EXPECT_NEAR(page.length, c.length, 0.01);
        EXPECT_NEAR(page.leftMargin, c.leftMargin, 0.01);
        EXPECT_NEAR(page.topMargin, c.topMargin, 0.01);
        // Right and bottom margins stay 10 mm in every case, whatever the left and top asked for.
        EXPECT_EQ(page.rightMargin, 10);
        EXPECT_EQ(page.bottomMargin, 10);
        EXPECT_NEAR(page.pageWidth, c.pageWidth, 0.01);
        EXPECT_NEAR(page.pageLength, c.pageLength, 0.01);
        EXPECT_EQ(page.landscape, c.printer.landscape);
        EXPECT_EQ(page.title, "Fathomlog");
        // The sheet the layout gets is the page as printed, landscape included.
        const auto sheet = page.Sheet();
        EXPECT_NEAR(sheet.width - sheet.leftMargin - sheet.rightMargin, c.pageWidth, 0.01);
        EXPECT_NEAR(sheet.length - sheet.topMargin - sheet.bottomMargin, c.pageLength, 0.01);
    }
}

// Codes 0, -1, 99999 and the custom code 256 all fall back to A4; code 70 gives a custom page of
// 105 by 148 mm, turned to 148 by 105 in landscape. The left margin swaps with the top, 10 in
// landscape and 18 in portrait, and every PDF page checks the same dot size of 25.4 / 849 mm.
TEST(ReportPageSetupTest, PdfPageFromTheStoredPaper) {
    struct Case {
        int paperSize;
        bool landscape;
        int paper;
        double width, length;
    };
    // Codes from 27 up name papers too (70 A6, 53 A4 Extra): the printer's page of such a paper
    // is a custom page of its size in whole millimetres. A code no paper has falls back to A4.
    for (const Case c :
         {Case{9, false, 9, 210, 297}, Case{9, true, 9, 297, 210}, Case{1, false, 1, 215.9, 279.4},
          Case{0, false, 9, 210, 297}, Case{256, true, 9, 297, 210}, Case{-1, false, 9, 210, 297},
          Case{99999, false, 9, 210, 297}, Case{70, false, kCustomPaper, 105, 148},
          Case{70, true, kCustomPaper, 148, 105}, Case{53, false, kCustomPaper, 235, 322}}) {
        SCOPED_TRACE(c.paperSize);
        const ReportPage page = SetupReportPage(PdfPrinterDescription(c.paperSize, c.landscape),
                                                kReportLeftMm, kReportTopMm);
        EXPECT_EQ(page.paperSize, c.paper);
        EXPECT_NEAR(page.Sheet().width, c.width, 0.01);
        EXPECT_NEAR(page.Sheet().length, c.length, 0.01);
        EXPECT_EQ(page.leftMargin, c.landscape ? 10 : 18);
        EXPECT_NEAR(page.dotSize, 25.4 / 849, 1e-9);
    }
}

// The print dialog puts the stored paper on the printer by the same table the PDF writer reads.
TEST(ReportPageSetupTest, PaperOfAStoredCode) {
    struct Case {
        int code;
        QPageSize::PageSizeId paper;
    };
    for (const Case c :
         {Case{9, QPageSize::A4}, Case{1, QPageSize::Letter}, Case{70, QPageSize::A6},
          Case{53, QPageSize::A4Extra}, Case{256, QPageSize::Custom}, Case{0, QPageSize::Custom},
          Case{-1, QPageSize::Custom}, Case{99999, QPageSize::Custom}}) {
        // The same codes that fall back to A4 for the PDF page map to QPageSize::Custom here.
        EXPECT_EQ(PaperOfCode(c.code), c.paper) << c.code;
    }
}

// An aspect inside the accepted range gives a dot of 25.4 / aspect mm (848 gives about 0.02995,
// 200 gives 0.127); 1270, 127, 2000, 100, 0 and negatives all fall back to 0.06 mm.
TEST(ReportPageSetupTest, DotSizeRule) {
    struct Case {
        int aspectXY;
        double dotSize;
    };
    for (const Case c : {Case{848, 25.4 / 848}, Case{200, 0.127}, Case{1270, 0.06}, Case{127, 0.06},
                         Case{2000, 0.06}, Case{100, 0.06}, Case{0, 0.06}, Case{-5, 0.06}}) {
        SCOPED_TRACE(c.aspectXY);
        PrinterDescription p = A4At(600);
        p.aspectXY = c.aspectXY;
        p.physicalOffsetX = 236; // 10 mm: the page setup still goes on
        const ReportPage page = SetupReportPage(p, 5, 10);
        EXPECT_NEAR(page.dotSize, c.dotSize, 1e-9);
        // The 5 mm asked for gives way to the printer's offset: 236 dots at 600 dpi is 236 * 25.4
        // / 600, about 9.99 mm.
        EXPECT_NEAR(page.leftMargin, 236 * 25.4 / 600, 1e-4);
    }
}

// A zero vertical resolution or a zero page width throws std::invalid_argument instead of
// producing a page.
TEST(ReportPageSetupTest, PrinterWithoutResolutionOrPageIsAnError) {
    PrinterDescription noDpi = A4At(600);
    noDpi.dotsPerInchY = 0;
    EXPECT_THROW(SetupReportPage(noDpi, 18, 10), std::invalid_argument);
    PrinterDescription noPage = A4At(600);
    noPage.physicalWidth = 0;
    EXPECT_THROW(SetupReportPage(noPage, 18, 10), std::invalid_argument);
}

// The three flags follow the choice: the first only for the dive profile, the second for the
// logbook list and the statistics, the third for the statistics alone; no report and the dive log
// page enable none.
TEST(PrintOptionsTest, ReportChoiceEnablesItsOptions) {
    struct Case {
        int choice;
        ReportOptionsEnabled enabled;
    };
    for (const Case c :
         {Case{kNoReport, {false, false, false}}, Case{kDiveProfile, {true, false, false}},
          Case{kLogbookList, {false, true, false}}, Case{kStatistics, {false, true, true}},
          Case{kDiveLogPage, {false, false, false}}}) {
        SCOPED_TRACE(c.choice);
        EXPECT_EQ(EnabledReportOptions(c.choice), c.enabled);
    }
}

// A typed scale is taken only from 0.3 to 1.0 and becomes its tenth position: 0.55 goes to 6. The
// range is checked on the typed value, so 1.04 is refused though it would round to 10, and NaN and
// infinity are refused too.
TEST(PrintOptionsTest, TypedScaleAndFontSizeAreTakenOnlyInTheirRanges) {
    struct Case {
        double typed;
        std::optional<int> position;
    };
    for (const Case c :
         {Case{0.5, 5}, Case{0.3, 3}, Case{1.0, 10}, Case{0.55, 6}, Case{0.25, {}}, Case{0.05, {}},
          Case{5, {}}, Case{1.04, {}}, Case{-1, {}}, Case{std::nan(""), {}}, Case{INFINITY, {}}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ProfileScaleTaken(c.typed), c.position);
    }
    // 0.25 and 0.75 are exact halves, 2.5 and 7.5, and come out 2 and 8: both go to the even
    // neighbour.
    EXPECT_EQ(ProfileScalePosition(0.25), 2);
    EXPECT_EQ(ProfileScalePosition(0.75), 8);
    EXPECT_EQ(ProfileScalePosition(1.0), 10);
    EXPECT_EQ(ProfileScaleText(3), "0.3");
    EXPECT_EQ(ProfileScaleText(10), "1.0");
    // Font sizes are taken as whole numbers from 5 to 20, both ends included.
    EXPECT_EQ(FontSizeTaken(12), 12);
    EXPECT_EQ(FontSizeTaken(5), 5);
    EXPECT_EQ(FontSizeTaken(20), 20);
    EXPECT_EQ(FontSizeTaken(25), std::nullopt);
    EXPECT_EQ(FontSizeTaken(4), std::nullopt);
    EXPECT_EQ(ProfileScaleRefusal("5"), "Profile scale: \"5\" is not a number from 0.3 to 1.0.");
    EXPECT_EQ(FontSizeRefusal("25"), "Font size: \"25\" is not a whole number from 5 to 20.");
}

TEST(PrintOptionsTest, FirstShownWindowIsCentredOnTheMainWindow) {
    const QRect main(100, 50, 800, 600);
    EXPECT_EQ(CentredOn(main, QSize(400, 300)), QPoint(300, 200));
    EXPECT_EQ(CentredOn(main, QSize(400, 700)), QPoint(300, 200)); // taller: 150 below
    EXPECT_EQ(CentredOn(main, QSize(900, 300)), QPoint(200, 200)); // wider: 100 right
    // A 401 by 301 window leaves 399 and 299 pixels to split; the halves 199.5 and 149.5 drop
    // their fractions, giving 100 + 199 = 299 and 50 + 149 = 199.
    EXPECT_EQ(CentredOn(main, QSize(401, 301)), QPoint(299, 199));
}

// Zooming out goes down 10 at a time and stops at 10, leaving a value already below 10 as it is;
// zooming in adds 10 with no upper limit. The steps are offered only at the 100 % mode, not while
// fitting.
TEST(PreviewNavigationTest, ZoomStepsAndLimits) {
    EXPECT_EQ(ZoomedOut(40), 30);
    EXPECT_EQ(ZoomedOut(20), 10);
    EXPECT_EQ(ZoomedOut(10), 10);
    EXPECT_EQ(ZoomedOut(5), 5);
    EXPECT_EQ(ZoomedIn(10), 20);
    EXPECT_EQ(ZoomedIn(1000), 1010);
    EXPECT_TRUE(ZoomStepsEnabled(ZoomMode::Percent100));
    EXPECT_FALSE(ZoomStepsEnabled(ZoomMode::Fit));
    EXPECT_FALSE(ZoomStepsEnabled(ZoomMode::Width));
    EXPECT_EQ(ZoomStatusText(40), " 40%");
}

// At 100 % the page takes its real size on a screen of the given dots per inch.
TEST(PreviewNavigationTest, PagePixelsFollowTheZoomAndTheScreen) {
    const struct {
        double dpi;
        int zoom;
        QSizeF page;
        QSize pixels;
    } cases[] = {
        {96, 100, {210, 297}, {794, 1123}},     // A4 at its real size
        {96, 40, {210, 297}, {317, 449}},       // 40 % of it
        {96, 200, {210, 297}, {1587, 2245}},    //
        {144, 100, {210, 297}, {1191, 1684}},   // a denser screen: more pixels, same size
        {96, 100, {215.9, 279.4}, {816, 1056}}, // Letter: 8.5 x 11 inches
        {120, 10, {297, 210}, {140, 99}},       // landscape at the least zoom
        {96, 100, {0, 0}, {1, 1}},              // never an empty page
    };
    for (const auto& c : cases)
        EXPECT_EQ(PagePixels(c.dpi, c.zoom, c.page), c.pixels)
            << c.dpi << " dpi " << c.zoom << " %";
}

// FittedZoom gets a current zoom of 60 and 96 dpi. The view divided by the real page pixels drops
// its fraction: 700 / 793.7 is 88 % for the width, and 500 / 1122.5 is 44.5 %, which gives 44. Fit
// takes the smaller of the two; Percent100 keeps the 60 it was given.
TEST(PreviewNavigationTest, FittedZoomFillsTheView) {
    const QSizeF a4(210, 297);
    const struct {
        ZoomMode mode;
        QSize view;
        int zoom;
    } cases[] = {
        {ZoomMode::Fit, {700, 500}, 44},        // the length decides
        {ZoomMode::Width, {700, 500}, 88},      // the width decides
        {ZoomMode::Fit, {794, 1123}, 100},      // the view of the real page
        {ZoomMode::Percent100, {700, 500}, 60}, // kept
        {ZoomMode::Fit, {0, 0}, 1},             // never below 1
    };
    for (const auto& c : cases)
        EXPECT_EQ(FittedZoom(c.mode, 60, 96, c.view, a4), c.zoom) << c.view.width();
}

// Each move returns whether the page changed, so a move already at its end returns false; a single
// page disables navigation altogether.
TEST(PreviewNavigationTest, PageMovesAndText) {
    PreviewPages one(1);
    EXPECT_EQ(one.StatusText(), " Page 1 of 1");
    EXPECT_FALSE(one.NavigationEnabled());
    EXPECT_FALSE(one.Next());
    EXPECT_FALSE(one.Last());

    PreviewPages three(3);
    EXPECT_TRUE(three.NavigationEnabled());
    EXPECT_FALSE(three.First());
    EXPECT_FALSE(three.Prior());
    EXPECT_TRUE(three.Next());
    EXPECT_EQ(three.StatusText(), " Page 2 of 3");
    EXPECT_TRUE(three.Last());
    EXPECT_EQ(three.Page(), 3);
    EXPECT_FALSE(three.Next());
    EXPECT_TRUE(three.Prior());
    EXPECT_EQ(three.Page(), 2);
    EXPECT_TRUE(three.First());
    EXPECT_EQ(three.StatusText(), " Page 1 of 3");
}

} // namespace
