// The dive profile report laid out from synthetic snapshots of the dive window: its scale on the
// page, where the chart, panels, picture strip and remarks go, and what is left out.

#include "print/ProfileReport.h"
#include "platform/draw/Fonts.h"
#include "platform/report/ReportLayout.h"
#include "print/LogPageReport.h"
#include "print/ReportPageSetup.h"
#include "print/SheetRoom.h"

#include "DisplayListChecks.h"
#include "support/FifoReads.h"
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <iterator>

#include <gtest/gtest.h>

using namespace platform::report;

namespace {

constexpr double kPageWidth = 182; // A4 less 18 and 10 mm
constexpr double kPageLength = 277;

print::SnapshotControl Ctl(int left, int top, int width, int height, int fontSize = 8,
                           const QString& text = {}) {
    return {QRect(left, top, width, height), fontSize, text, true};
}

// A window laid out in proportion to its client height: top panel, profile with the instrument
// panel on its right, picture strip and remarks.
print::DiveWindowSnapshot Window(int width, int height) {
    print::DiveWindowSnapshot w;
    w.client = QSize(width, height);
    w.caption = QStringLiteral("Dive  [Orvisto]");
    const int unit = height / 10;
    const int profile = height - 3 * unit;
    w.controls = {
        {"TopPanel", Ctl(0, 0, width, unit)},
        {"BuddyPanel", Ctl(10, 10, 40, 40)},
        {"ConditionsPanel", Ctl(200, 10, 40, 40)},
        {"GearPanel", Ctl(400, 10, 40, 40)},
        {"TankPanel", Ctl(600, 10, 40, 40)},
        {"TypePanel", Ctl(750, 10, 40, 40)},
        {"PanelBuzzer", Ctl(900, 10, 80, 40, 8, "Off")},
        {"BuddyViewGrid", Ctl(0, 0, 0, 0, 9)},
        {"DBTextSuit", Ctl(0, 0, 100, 15)},
        {"Label18", Ctl(10, 0, 30, 15, 10, "No.")},
        {"Label7", Ctl(0, 0, 30, 15, 10, "Date:")},
        {"PanelDate", Ctl(0, 55, width, 20)},
        {"DBText7", Ctl(0, 0, 100, 15, 12)},
        {"PanelLocation", Ctl(400, 55, 600, 20)},
        {"DBText6", Ctl(100, 0, 100, 15)},
        {"Image6", Ctl(0, 0, 16, 16)},
        {"ProfilPanel", Ctl(0, unit, 700, profile)},
        {"InfoPanel", Ctl(700, unit, width - 700, profile)},
        {"Display", Ctl(0, 0, 300, profile / 2)},
        {"Tissue", Ctl(0, profile / 2, 300, profile / 4)},
        {"FMGraph", Ctl(0, 30, 700, profile - 30)},
        {"ProfileInfoPanel", Ctl(0, 0, 700, 30)},
        {"DBText3", Ctl(20, 2, 40, 12, 9)},
        {"DBText16", Ctl(20, 14, 40, 12, 9)},
        {"PicturePanel", Ctl(0, unit + profile, width, unit)},
        {"DBEdit1", Ctl(0, 0, 100, unit / 4)},
        {"RemarksPanel", Ctl(0, 2 * unit + profile, width, unit)},
        {"DBRichEdit1", Ctl(0, 0, 0, 0, 12)},
    };
    const auto paint =
        std::make_shared<const CustomPaint>([](platform::draw::Canvas&, const QRect&, double) {});
    w.display = w.tissue = w.physiology = paint;
    w.chart = std::make_shared<const TQRMultGraph>();
    w.fields = {{"DiveNumber", "12"}, {"Date", "4 Jul 2025"}, {"Remarks", "Calm water."}};
    return w;
}

print::ProfileReportInput Input(int width, int height, double scale) {
    print::ProfileReportInput in;
    in.window = Window(width, height);
    in.pageWidth = kPageWidth;
    in.pageLength = kPageLength;
    in.profileScale = scale;
    return in;
}

const Printable* Find(const ReportDefinition& r, const QString& name) {
    for (const Band& b : r.bands)
        for (const Printable& p : b.items)
            if (p.name == name && p.enabled)
                return &p;
    return nullptr;
}

// The title row above the icons and their lists, as in the dive window.
void TitleRowAboveIcons(print::DiveWindowSnapshot& w) {
    w.controls["PanelDate"] = Ctl(0, 4, 1000, 20);
    w.controls["PanelLocation"] = Ctl(400, 4, 600, 20);
    for (const char* icon :
         {"BuddyPanel", "ConditionsPanel", "GearPanel", "TankPanel", "TypePanel", "PanelBuzzer"})
        w.controls[icon].rect.moveTop(28);
}

class ProfileReportTest : public ::testing::Test {
protected:
    void SetUp() override { platform::draw::RegisterArialStandIn(); }
};

TEST_F(ProfileReportTest, GeometryFollowsScaleAndFitsTallWindowsOnThePage) {
    struct Case {
        int width, height;
        double scale, W, H;
    };
    // A window twice as tall as wide at full scale would be 364 mm high: H shrinks so that
    // title (H / 20) and detail band (H + 0.4) fill the 277 mm exactly; W keeps the aspect.
    const double tallH = (kPageLength - 0.4) * 20 / 21;
    for (const Case c : {Case{1000, 700, 1.0, 182, 127.4}, Case{1000, 700, 0.5, 91, 63.7},
                         Case{1000, 2000, 1.0, tallH / 2, tallH}, Case{1000, 2000, 0.5, 91, 182}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.scale);
        const print::ProfileGeometry g =
            print::ProfileGeometryFor(QSize(c.width, c.height), kPageWidth, kPageLength, c.scale);
        EXPECT_NEAR(g.width, c.W, 1e-9);
        EXPECT_NEAR(g.height, c.H, 1e-9);
        EXPECT_NEAR(g.title, c.H / 20, 1e-9);
        EXPECT_NEAR(g.unit, c.W / 270, 1e-6);

        const print::ProfileReportInput in = Input(c.width, c.height, c.scale);
        const ReportDefinition r = print::BuildProfileReport(in);
        EXPECT_EQ(r.title, "Fathomlog - Dive Profile");
        EXPECT_NEAR(r.bands[1].height, c.H + 0.4, 1e-9);
        EXPECT_EQ(Find(r, "QRLabelLogbook1")->font.size, std::floor(c.H / 20 * 3 / 2));
        const double fx = c.W / c.width, fy = c.H / c.height, k = g.unit;
        const int unit = c.height / 10, profile = c.height - 3 * unit;
        const Printable* chart = Find(r, "QRMultGraph");
        ASSERT_TRUE(chart);
        EXPECT_NEAR(chart->bounds.left, fx, 1e-9);
        EXPECT_NEAR(chart->bounds.top, fy * unit + fy * 30, 1e-9);
        EXPECT_NEAR(chart->bounds.width(), fx * 698, 1e-9);
        EXPECT_NEAR(chart->bounds.height(), fy * (profile - 30), 1e-9);
        const Printable* info = Find(r, "InfoRect");
        EXPECT_NEAR(info->bounds.left, fx * 700, 1e-9);
        EXPECT_NEAR(info->bounds.right, c.W, 1e-9);
        const Printable* display = Find(r, "QRDisplay");
        const double m = fy * profile * (profile / 2) / profile;
        EXPECT_NEAR(display->bounds.left, fx * 700 + 2 * k, 1e-9);
        EXPECT_NEAR(display->bounds.top, fy * unit + k, 1e-9);
        EXPECT_NEAR(display->bounds.height(), m - 2 * k, 1e-9);
        // Remarks font 12 is 11 before scaling, and never below the least legible size.
        EXPECT_EQ(Find(r, "RemarksText")->font.size,
                  std::max<double>(print::kLeastEquipmentPoints, std::trunc(11 * k)));
        EXPECT_NEAR(Find(r, "RemRect")->bounds.top, fy * (unit + profile) + fy * unit + 0.4, 1e-9);

        // Title and detail band print on one page, the band inside the page's margins.
        const DisplayList list = LayOut(r, print::ProfileRows(in.window));
        EXPECT_EQ(list.pageCount, 1);
        for (const PlacedItem& p : list.items) {
            EXPECT_EQ(p.page, 1) << p.item.toStdString();
            if (p.item == QLatin1String("TitleInfoRect")) {
                EXPECT_NEAR(p.rect.top, 10 + c.H / 20, 1e-9);
                EXPECT_LE(p.rect.top + c.H + 0.4, 10 + kPageLength + 1e-9);
            }
        }
    }
}

TEST_F(ProfileReportTest, HiddenPanelsLeaveTheirSpace) {
    print::ProfileReportInput in = Input(1000, 700, 1.0);
    in.window.controls["InfoPanel"].visible = false;
    in.window.controls["PicturePanel"].visible = false;
    const ReportDefinition r = print::BuildProfileReport(in);
    EXPECT_NEAR(Find(r, "ProfileRect")->bounds.width(), 182, 1e-9);
    EXPECT_FALSE(Find(r, "QRDisplay"));
    EXPECT_FALSE(Find(r, "QRTissue"));
    EXPECT_FALSE(Find(r, "QRShapePict"));
    EXPECT_FALSE(Find(r, "PictureFrame0"));
    // The remarks follow the profile directly.
    EXPECT_NEAR(Find(r, "RemRect")->bounds.top, Find(r, "ProfileRect")->bounds.bottom, 1e-9);

    in.window.controls["RemarksPanel"].visible = false;
    EXPECT_FALSE(Find(print::BuildProfileReport(in), "RemarksText"));
}

TEST_F(ProfileReportTest, PicturesFillTheirSlotsAndAMissingOneShowsAPlaceholder) {
    QTemporaryDir dir;
    const QString wide = dir.filePath("wide.png");
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(wide));
    QFile broken(dir.filePath("broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    print::ProfileReportInput in = Input(1000, 700, 1.0);
    in.window.pictures = {{wide, "Reef"}, {dir.filePath("gone.jpg"), "Gone"}};
    ReportDefinition r = print::BuildProfileReport(in);
    for (int q = 0; q < 6; ++q)
        EXPECT_TRUE(Find(r, QStringLiteral("PictureFrame%1").arg(q))) << q;
    EXPECT_FALSE(Find(r, "PictureImage2"));
    EXPECT_EQ(Find(r, "PictureCaption0")->text, "Reef");
    const Printable* fitted = Find(r, "PictureImage0");
    EXPECT_NEAR(fitted->bounds.width() / fitted->bounds.height(), 2.0, 1e-9);
    EXPECT_EQ(fitted->picture.size(), QSize(200, 100));
    // The placeholder is grey, 320 pixels wide, in the slot's aspect.
    const Printable* missing = Find(r, "PictureImage1");
    EXPECT_EQ(missing->picture.width(), 320);
    EXPECT_EQ(missing->picture.pixelColor(2, 2), QColor(192, 192, 192));

    in.window.pictures = {{broken.fileName(), "Broken"}};
    r = print::BuildProfileReport(in);
    EXPECT_EQ(Find(r, "PictureImage0")->picture.width(), 320);
    EXPECT_FALSE(Find(r, "PictureImage1"));
}

// A picture path that names a pipe or a device prints the placeholder: the report is never held
// waiting for a writer, nor reads without end.
TEST_F(ProfileReportTest, APicturePathThatIsNoRegularFilePrintsThePlaceholder) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.jpg");
    ASSERT_TRUE(fiforeads::MakeFifo(fifo));
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        print::ProfileReportInput in = Input(1000, 700, 1.0);
        in.window.pictures = {{path, "Pipe"}};
        ReportDefinition r;
        ASSERT_TRUE(fiforeads::ReturnsWithin(fifo, [&] { r = print::BuildProfileReport(in); }));
        EXPECT_EQ(Find(r, "PictureImage0")->picture.width(), 320);
    }
}

TEST_F(ProfileReportTest, DiveComputerTextTakesTheModelFromTheCaption) {
    EXPECT_EQ(print::DiveComputerText("Dive  [Orvisto]"), "Dive Computer: Orvisto ");
    EXPECT_EQ(print::DiveComputerText("Dive"), "Dive Computer: --- ");
    EXPECT_EQ(print::DiveComputerText(""), "Dive Computer: --- ");
}

TEST_F(ProfileReportTest, AirLabelsAndBuzzerFollowTheWindow) {
    print::ProfileReportInput in = Input(1000, 700, 1.0);
    EXPECT_FALSE(Find(print::BuildProfileReport(in), "QRLabelAvAir"));
    in.window.controls["LabelAirAverageT"] = Ctl(300, 2, 40, 12, 9, "Air:");
    in.window.controls["LabelAirAverage"] = Ctl(340, 2, 40, 12, 9, "18 l/min");
    ReportDefinition r = print::BuildProfileReport(in);
    ASSERT_TRUE(Find(r, "QRLabelAvAir"));
    EXPECT_EQ(Find(r, "QRLabelAvAir")->text, "Air: 18 l/min");
    EXPECT_TRUE(Find(r, "QRLabelBuzzerOff"));
    EXPECT_FALSE(Find(r, "QRLabelAlarm"));
    in.window.controls["PanelBuzzer"].visible = false;
    r = print::BuildProfileReport(in);
    EXPECT_FALSE(Find(r, "QRShapeBuzzer"));
    EXPECT_FALSE(Find(r, "QRLabelBuzzerOff"));
}

// The buzzer box prints what the window's box shows: each mark after its caption, inside the
// box; switched off, only the box's own text.
TEST_F(ProfileReportTest, BuzzerBoxPrintsTheMarksWithTheirCaptions) {
    print::ProfileReportInput in = Input(1000, 700, 1.0);
    // A box as wide as the window's row of captions and marks needs in the least legible size.
    in.window.controls["PanelBuzzer"] = Ctl(800, 10, 190, 40, 8, "Off");
    in.window.controls["LabelBuzzer"] = Ctl(70, 2, 8, 12, 8);
    in.window.controls["LabelAlarmT"] = Ctl(4, 2, 30, 12, 8, "Alarm");
    in.window.controls["LabelAlarm"] = Ctl(34, 2, 6, 12, 8, "*");
    in.window.controls["LabelWarningT"] = Ctl(40, 2, 30, 12, 8, "Warning");
    in.window.controls["LabelWarning"] = Ctl(70, 2, 6, 12, 8, "");
    const ReportDefinition r = print::BuildProfileReport(in);
    const Printable* box = Find(r, "QRShapeBuzzer");
    ASSERT_TRUE(box);
    const struct {
        const char* caption;
        const char* mark;
        const char* captionText;
        const char* markText;
    } cases[] = {{"QRLabelAlarmCaption", "QRLabelAlarm", "Alarm", "*"},
                 {"QRLabelWarningCaption", "QRLabelWarning", "Warning", ""}};
    for (const auto& c : cases) {
        const Printable* caption = Find(r, c.caption);
        const Printable* mark = Find(r, c.mark);
        ASSERT_TRUE(caption && mark) << c.caption;
        EXPECT_EQ(caption->text, c.captionText);
        EXPECT_EQ(mark->text, c.markText);
        EXPECT_LT(caption->bounds.left, mark->bounds.left) << c.caption;
        EXPECT_GE(caption->bounds.left, box->bounds.left) << c.caption;
        EXPECT_LE(caption->bounds.right, box->bounds.right + 0.01) << c.caption;
    }
    // A box too narrow for them apart prints empty; its texts print whole in a row beneath the
    // window, in the window's order.
    print::ProfileReportInput narrow = in;
    narrow.window.controls["PanelBuzzer"] = Ctl(900, 10, 80, 40, 8, "Off");
    const ReportDefinition cut = print::BuildProfileReport(narrow);
    ASSERT_TRUE(Find(cut, "QRShapeBuzzer"));
    for (const char* name : {"QRLabelAlarmCaption", "QRLabelAlarm", "QRLabelWarningCaption"})
        EXPECT_FALSE(Find(cut, name)) << name;
    const Printable* alarm = Find(cut, "WholeQRLabelAlarmCaption");
    const Printable* star = Find(cut, "WholeQRLabelAlarm");
    const Printable* warning = Find(cut, "WholeQRLabelWarningCaption");
    ASSERT_TRUE(alarm && star && warning);
    EXPECT_LT(alarm->bounds.right, star->bounds.left);
    EXPECT_LT(star->bounds.right, warning->bounds.left);
    EXPECT_EQ(star->font.color, QColor(Qt::red));
    EXPECT_EQ(cut.bands.back().name, "WholeBuzzerBand");
    const DisplayList list = LayOut(cut, print::ProfileRows(narrow.window));
    print_test::ExpectInsideAndApart(list, print_test::Paper(list));

    for (const char* name : {"LabelAlarm", "LabelWarning", "LabelAlarmT", "LabelWarningT"})
        in.window.controls[name].visible = false; // the buzzer switched off
    const ReportDefinition off = print::BuildProfileReport(in);
    EXPECT_TRUE(Find(off, "QRLabelBuzzerOff"));
    for (const char* name : {"QRLabelAlarmCaption", "QRLabelWarningCaption", "QRLabelAlarm"})
        EXPECT_FALSE(Find(off, name)) << name;
}

// The dive window shows its buzzer label in one row with the marks and their captions: on paper
// the label keeps its place in that row instead of printing over a caption.
TEST_F(ProfileReportTest, BuzzerLabelInTheRowOfTheMarksPrintsBesideThem) {
    print::ProfileReportInput in = Input(1000, 700, 1.0);
    in.window.controls["PanelBuzzer"] = Ctl(770, 10, 230, 24, 8, "");
    in.window.controls["LabelBuzzer"] = Ctl(4, 4, 40, 15, 8, "Buzzer");
    in.window.controls["LabelAlarmT"] = Ctl(51, 4, 35, 15, 8, "Alarm");
    in.window.controls["LabelAlarm"] = Ctl(93, 4, 8, 15, 8, "*");
    in.window.controls["LabelWarningT"] = Ctl(105, 4, 50, 15, 8, "Warning");
    in.window.controls["LabelWarning"] = Ctl(161, 4, 8, 15, 8, "*");
    const DisplayList list = LayOut(print::BuildProfileReport(in), print::ProfileRows(in.window));
    print_test::ExpectInsideAndApart(list, print_test::Paper(list));
    const ReportDefinition r = print::BuildProfileReport(in);
    EXPECT_LT(Find(r, "QRLabelBuzzer")->bounds.right, Find(r, "QRLabelAlarmCaption")->bounds.left);

    // In a row of its own it stays centred in the box (the marks' row lies a printed line below).
    in.window.controls["PanelBuzzer"] = Ctl(770, 10, 230, 40, 8, "");
    in.window.controls["LabelBuzzer"] = Ctl(4, 0, 40, 4, 8, "Buzzer");
    for (const char* name : {"LabelAlarmT", "LabelAlarm", "LabelWarningT", "LabelWarning"})
        in.window.controls[name].rect.moveTop(20);
    const ReportDefinition own = print::BuildProfileReport(in);
    const Printable* box = Find(own, "QRShapeBuzzer");
    const Printable* label = Find(own, "QRLabelBuzzer");
    EXPECT_NEAR(label->bounds.left - box->bounds.left, box->bounds.right - label->bounds.right,
                1e-9);
}

// The icons are the reports' own pictures, in both dive reports; the ones without a window
// control of their size print nowhere.
TEST_F(ProfileReportTest, IconsOfBothDiveReportsCarryTheirPictures) {
    print::ProfileReportInput in = Input(1000, 700, 1.0);
    in.window.controls["Image2"] = Ctl(0, 2, 16, 16);
    in.window.controls["Image3"] = Ctl(100, 16, 16, 16);
    const ReportDefinition profile = print::BuildProfileReport(in);
    const ReportDefinition logPage = print::BuildLogPageReport(in.window, 188, 210);
    struct Case {
        const ReportDefinition& report;
        const char* icon;
    };
    const Case cases[] = {
        {profile, "QRBuddyImage"}, {profile, "QRWeatherImage"},  {profile, "QRGearImage"},
        {profile, "QRTankImage"},  {profile, "QRTypeImage"},     {profile, "QRAltImage"},
        {profile, "QRImageErase"}, {profile, "QRImageMaxDepth"}, {profile, "QRImageImmersion"},
        {logPage, "QRImage11"},    {logPage, "QRImage12"},       {logPage, "QRImage13"},
        {logPage, "QRImage14"},    {logPage, "QRImageAlti"},     {logPage, "QRImageDvTm"},
        {logPage, "QRImageMxDep"}, {logPage, "QRImageTemp"},
    };
    for (const Case& c : cases) {
        const Printable* icon = Find(c.report, c.icon);
        ASSERT_TRUE(icon) << c.icon;
        EXPECT_FALSE(icon->picture.isNull()) << c.icon;
    }
    // The buddy and the log page's buddy icon are one picture; the tank's another.
    EXPECT_EQ(Find(profile, "QRBuddyImage")->picture, Find(logPage, "QRImage11")->picture);
    EXPECT_NE(Find(profile, "QRBuddyImage")->picture, Find(profile, "QRTankImage")->picture);
}

// Every text at its longest: the location right-aligned against the site starts after the date
// instead of over it, the site ends at the page's edge, the remarks keep to their frame, and no
// text leaves the paper or prints over another, at full and half scale. The half copy has no room
// above its icons for the site line in its least legible size: the line prints whole below it.
TEST_F(ProfileReportTest, LongestTextsStayInTheirFramesApart) {
    for (const double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        print::ProfileReportInput in = Input(1000, 700, scale);
        TitleRowAboveIcons(in.window);
        print_test::MakeLongest(in.window);
        const DisplayList list =
            LayOut(print::BuildProfileReport(in), print::ProfileRows(in.window));
        print_test::ExpectInsideAndApart(list, print_test::Paper(list));
        const auto placed = [&](const char* name) -> const PlacedItem* {
            for (const PlacedItem& p : list.items)
                if (p.item == QLatin1String(name))
                    return &p;
            return nullptr;
        };
        const PlacedItem* location = placed("DBLocation");
        const PlacedItem* date = placed("DBDate");
        const PlacedItem* site = placed("DBSite");
        const PlacedItem* remarks = placed("RemarksText");
        const PlacedItem* frame = placed("RemRect");
        ASSERT_TRUE(remarks && frame);
        if (scale == 1.0) {
            ASSERT_TRUE(location && site && date);
            EXPECT_GE(location->rect.left, date->rect.right);
            EXPECT_LE(site->rect.right, 18 + kPageWidth * scale + 1e-6);
            EXPECT_TRUE(location->text.endsWith(QChar(0x2026))) << location->text.toStdString();
        } else {
            EXPECT_FALSE(location || site);
            const PlacedItem* whole = placed("WholeSiteMemo");
            ASSERT_TRUE(whole);
            EXPECT_EQ(whole->lines, QStringList({in.window.Field("Location.Text"),
                                                 in.window.Field("Site.Text")}));
            // So has the date line, in the least legible size: it prints whole below as well.
            EXPECT_FALSE(date);
            const PlacedItem* dateLine = placed("WholeDateMemo");
            ASSERT_TRUE(dateLine);
            EXPECT_TRUE(dateLine->text.startsWith("No.12") && dateLine->text.endsWith("4 Jul 2025"))
                << dateLine->text.toStdString();
        }
        EXPECT_GE(remarks->rect.top, frame->rect.top);
        EXPECT_LE(remarks->rect.bottom, frame->rect.bottom + 1e-6);
        EXPECT_TRUE(remarks->lines.back().endsWith(QChar(0x2026)));
    }
}

// The sizes of the texts beside the equipment icons: the window's less one point, scaled by the
// window unit, never below the least legible size.
TEST_F(ProfileReportTest, EquipmentTextSizeKeepsTheLeastLegibleSize) {
    const struct {
        int window;
        double unit;
        int points;
    } cases[] = {{9, 1.0, 8},         {12, 1.0, 11},      {8, 182 / 270.0, 6},
                 {6, 182 / 270.0, 6}, {9, 91 / 270.0, 6}, {20, 182 / 270.0, 12}};
    for (const auto& c : cases)
        EXPECT_EQ(print::EquipmentTextPoints(c.window, c.unit), c.points)
            << c.window << " pt at " << c.unit;
    EXPECT_EQ(print::kLeastEquipmentPoints, 6);
}

// The site line's size: the window's scaled by the window unit, never below the least legible.
TEST_F(ProfileReportTest, SiteLineSizeKeepsTheLeastLegibleSize) {
    const struct {
        int window;
        double unit;
        int points;
    } cases[] = {{12, 1.0, 12},
                 {12, 182 / 270.0, 8},
                 {6, 182 / 270.0, 6},
                 {3, 182 / 270.0, 6},
                 {12, 91 / 270.0, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(print::SiteLinePoints(c.window, c.unit), c.points)
            << c.window << " pt at " << c.unit;
}

// The date line, the data row and the buzzer row, which the window may show in 6 points, keep the
// least legible size on paper, at full, half and the least scale, apart and on the paper; where
// they are left out in place they print whole beneath the window in that size.
TEST_F(ProfileReportTest, DateDataAndBuzzerRowsKeepTheLeastLegibleSize) {
    const char* const rows[] = {"LabelNb",
                                "DBNumber",
                                "QRLbDate",
                                "DBDate",
                                "DBAltitude",
                                "QRLabelSL",
                                "LBIntvl",
                                "QRLabelInterval",
                                "LBMaxDepth",
                                "QRLabelDesat",
                                "LBDesatAfter",
                                "LBImmersion",
                                "LBDiveTime",
                                "LBOutTime",
                                "QRLabelBuzzer",
                                "QRLabelAlarm",
                                "QRLabelAlarmCaption",
                                "QRLabelWarning",
                                "QRLabelWarningCaption",
                                "QRLabelBuzzerOff"};
    for (const double scale : {1.0, 0.5, 0.3})
        for (const int points : {9, 6}) {
            SCOPED_TRACE(::testing::Message() << scale << " " << points);
            print::ProfileReportInput in = Input(1000, 700, scale);
            TitleRowAboveIcons(in.window);
            in.window.controls["Label4"] = Ctl(70, 2, 50, 12, points, "Interval:");
            in.window.controls["Label10"] = Ctl(500, 2, 40, 12, points, "Desat:");
            in.window.controls["DBText11"] = Ctl(600, 2, 60, 12, points);
            in.window.controls["LabelBuzzer"] = Ctl(4, 2, 40, 12, points, "Buzzer");
            in.window.controls["LabelAlarmT"] = Ctl(4, 20, 30, 12, points, "Alarm");
            in.window.controls["LabelAlarm"] = Ctl(40, 20, 6, 12, points, "*");
            in.window.fields["Intvl"] = "1:05";
            in.window.fields["DesatAfter"] = "12:30";
            for (const char* name : {"Label18", "Label7", "DBText3", "DBText16", "PanelBuzzer"})
                in.window.controls[name].fontSize = points;
            const ReportDefinition r = print::BuildProfileReport(in);
            int sized = 0;
            for (const Band& b : r.bands)
                for (const Printable& p : b.items) {
                    const bool row =
                        std::find(std::begin(rows), std::end(rows), p.name) != std::end(rows);
                    if (row || (b.name.startsWith("Whole") && p.kind != ItemKind::Picture)) {
                        ++sized;
                        EXPECT_GE(p.font.size, print::kLeastEquipmentPoints)
                            << p.name.toStdString();
                    }
                }
            EXPECT_GE(sized, int(std::size(rows)) - 2); // the off label or the warning's caption
            const DisplayList list = LayOut(r, print::ProfileRows(in.window));
            print_test::ExpectInsideAndApart(list, print_test::Paper(list));
        }
}

// The widest lists (the window then shows them in its least font, 6 points): on paper every text
// beside the icons keeps the least legible size; what its frame cuts prints whole beneath the
// window, beside the column's icon, on the page's width; nothing leaves the paper or prints over
// another. A dive whose texts fit prints nothing beneath.
TEST_F(ProfileReportTest, CutEquipmentTextsPrintWholeBeneathTheWindow) {
    const char* const texts[] = {"BuddyMemo",  "ConditionMemo", "QRDBTextSuit", "GearMemo",
                                 "QRDBTextO2", "QRDBTextTank",  "QRDBTextDP",   "TypeMemo"};
    for (const double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        print::ProfileReportInput in = Input(1000, 700, scale);
        TitleRowAboveIcons(in.window);
        in.window.controls["BuddyViewGrid"].fontSize = 6;
        print_test::MakeLongest(in.window);
        const ReportDefinition r = print::BuildProfileReport(in);
        // Each keeps the size, also one a small copy has no room for (left out, printed below).
        int sized = 0;
        for (const Printable& p : r.bands[1].items)
            if (std::find(std::begin(texts), std::end(texts), p.name) != std::end(texts)) {
                ++sized;
                EXPECT_GE(p.font.size, print::kLeastEquipmentPoints) << p.name.toStdString();
            }
        EXPECT_EQ(sized, int(std::size(texts)));
        const DisplayList list = LayOut(r, print::ProfileRows(in.window));
        print_test::ExpectInsideAndApart(list, print_test::Paper(list));
        // Each stored text is printed whole on one line of the sheet somewhere.
        QStringList printed;
        for (const PlacedItem& p : list.items)
            printed << (p.kind == ItemKind::Memo ? p.lines : QStringList{p.text});
        QStringList stored = in.window.buddies + in.window.gear + in.window.types +
                             QStringList(in.window.conditions.begin(), in.window.conditions.end());
        stored << in.window.Field("Suit.Text");
        for (const QString& text : stored)
            EXPECT_TRUE(printed.contains(text)) << text.toStdString();
        // Beneath the window: below the detail band (or on a later page), each block beside its
        // column's icon.
        for (const PlacedItem& p : list.items)
            if (p.band != "TitleBand1" && p.band != "DetailBand1") {
                if (p.page == 1)
                    EXPECT_GE(p.rect.top, 10 + r.bands[0].height + r.bands[1].height - 1e-6)
                        << p.item.toStdString();
                EXPECT_GE(p.font.size, print::kLeastEquipmentPoints) << p.item.toStdString();
            }
        EXPECT_GT(r.bands.size(), 2u);
    }

    // Short lists that fit: the report is the window's copy alone.
    print::ProfileReportInput in = Input(1000, 700, 1.0);
    in.window.buddies = {"Ann", "Ben"};
    in.window.gear = {"Fins"};
    in.window.types = {"Reef"};
    in.window.conditions = {"Sunny", "Calm", "Clear"};
    const ReportDefinition r = print::BuildProfileReport(in);
    EXPECT_EQ(r.bands.size(), 2u);
    EXPECT_EQ(Find(r, "BuddyMemo")->text, "Ann\nBen");
}

// The site line of the longest site and location, which the window shows in its least font (6
// points) or, shrunk further, in 3: on paper it keeps the least legible size; what its frames cut
// prints whole beneath the window; nothing leaves the paper or prints over another. A line that
// fits prints nothing beneath.
TEST_F(ProfileReportTest, CutSiteLinePrintsLegibleAndWholeBeneathTheWindow) {
    for (const double scale : {1.0, 0.5})
        for (const int windowPoints : {6, 3}) {
            SCOPED_TRACE(::testing::Message() << scale << " " << windowPoints);
            print::ProfileReportInput in = Input(1000, 700, scale);
            TitleRowAboveIcons(in.window);
            in.window.controls["DBText7"].fontSize = windowPoints;
            print_test::MakeLongest(in.window);
            in.window.buddies = {"Ann"};
            in.window.gear = {"Fins"};
            in.window.types = {"Reef"};
            in.window.conditions = {"Sunny"};
            in.window.fields["Suit.Text"] = "5 mm";
            const ReportDefinition r = print::BuildProfileReport(in);
            // Each keeps the size, also one a small copy has no room for (left out, printed below).
            int sized = 0;
            for (const Printable& p : r.bands[1].items)
                if (p.name == "DBSite" || p.name == "DBLocation") {
                    ++sized;
                    EXPECT_GE(p.font.size, print::kLeastEquipmentPoints) << p.name.toStdString();
                }
            EXPECT_EQ(sized, 2);
            const DisplayList list = LayOut(r, print::ProfileRows(in.window));
            print_test::ExpectInsideAndApart(list, print_test::Paper(list));
            QStringList beneath;
            for (const PlacedItem& p : list.items)
                if (p.band != "TitleBand1" && p.band != "DetailBand1") {
                    EXPECT_GE(p.rect.top, 10 + r.bands[0].height + r.bands[1].height - 1e-6)
                        << p.item.toStdString();
                    EXPECT_GE(p.font.size, print::kLeastEquipmentPoints) << p.item.toStdString();
                    if (p.kind == ItemKind::Memo)
                        beneath << p.lines;
                }
            for (const char* field : {"Site.Text", "Location.Text"})
                EXPECT_TRUE(beneath.contains(in.window.Field(field))) << field;
        }

    // A site line that fits: the report is the window's copy alone.
    print::ProfileReportInput in = Input(1000, 700, 1.0);
    TitleRowAboveIcons(in.window);
    in.window.fields["Site.Text"] = "Reef";
    in.window.fields["Location.Text"] = "Bay";
    const ReportDefinition r = print::BuildProfileReport(in);
    EXPECT_EQ(r.bands.size(), 2u);
}

} // namespace

namespace {

// The lists beside their icons break lines only between entries (or words), never inside one: a
// line is a whole entry or its start cut with "…"; beneath the window each prints whole on a line
// of its own.
TEST_F(ProfileReportTest, EquipmentListsBreakOnlyBetweenEntries) {
    for (const double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        print::ProfileReportInput in = Input(1000, 700, scale);
        TitleRowAboveIcons(in.window);
        print_test::MakeLongest(in.window);
        const std::pair<QString, QStringList> lists[] = {
            {"Buddy", in.window.buddies},
            {"Condition", QStringList(in.window.conditions.begin(), in.window.conditions.end())},
            {"Gear", in.window.gear},
            {"Type", in.window.types}};
        const DisplayList list =
            LayOut(print::BuildProfileReport(in), print::ProfileRows(in.window));
        for (const auto& [name, stored] : lists) {
            SCOPED_TRACE(name.toStdString());
            // A small copy may have no room for a list in place; it prints beneath alone.
            int inPlace = 0, whole = 0;
            for (const PlacedItem& p : list.items) {
                if (p.item == name + "Memo") {
                    ++inPlace;
                    print_test::ExpectOneEntryALine(p.lines, stored, p.item);
                } else if (p.item == "Whole" + name + "Memo") {
                    ++whole;
                    // The suit heads the gear's whole list.
                    EXPECT_EQ(p.lines.mid(p.lines.size() - stored.size()), stored);
                }
            }
            EXPECT_LE(inPlace, 1);
            EXPECT_EQ(whole, 1);
        }
    }
}

// The picture captions and the remarks keep the least legible size on paper; what their frames
// cut prints whole beneath the window (the remarks word by word, the captions one a line).
TEST_F(ProfileReportTest, CaptionsAndRemarksPrintLegibleAndWholeBeneathTheWindow) {
    const auto squeezed = [](QString text) {
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        return text;
    };
    for (const double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        print::ProfileReportInput in = Input(1000, 700, scale);
        print_test::MakeLongest(in.window);
        in.window.pictures = {{QString(), print_test::LongestName(1)}, {QString(), "Reef"}};
        const ReportDefinition r = print::BuildProfileReport(in);
        for (const char* name : {"PictureCaption0", "PictureCaption1", "RemarksText"})
            EXPECT_GE(Find(r, name)->font.size, print::kLeastEquipmentPoints) << name;
        const DisplayList list = LayOut(r, print::ProfileRows(in.window));
        QString remarks;
        QStringList captions;
        for (const PlacedItem& p : list.items) {
            if (p.band == "TitleBand1" || p.band == "DetailBand1")
                continue;
            EXPECT_GE(p.font.size, print::kLeastEquipmentPoints) << p.item.toStdString();
            if (p.item == "WholeRemarksMemo")
                remarks += p.lines.join(QString());
            if (p.item == "WholePictureMemo")
                captions << p.lines;
        }
        EXPECT_EQ(squeezed(remarks), squeezed(in.window.Field("Remarks")));
        EXPECT_TRUE(captions.contains(print_test::LongestName(1)));
        EXPECT_FALSE(captions.contains("Reef")) << "a caption that fits prints in place alone";
    }

    // Remarks longer than a page continue on the next one, none of them cut.
    print::ProfileReportInput longer = Input(1000, 700, 1.0);
    longer.window.fields["Remarks"] = QStringList(3, print_test::LongestRemarks()).join('\n');
    const DisplayList pages =
        LayOut(print::BuildProfileReport(longer), print::ProfileRows(longer.window));
    QString remarks;
    for (const PlacedItem& p : pages.items)
        if (p.item == "WholeRemarksMemo")
            remarks += p.lines.join(QString());
    EXPECT_GE(pages.pageCount, 2);
    EXPECT_EQ(squeezed(remarks).toStdString(),
              squeezed(longer.window.Field("Remarks")).toStdString());

    // Short remarks and captions that fit: the report is the window's copy alone.
    print::ProfileReportInput in = Input(1000, 700, 1.0);
    in.window.pictures = {{QString(), "Reef"}};
    EXPECT_EQ(print::BuildProfileReport(in).bands.size(), 2u);
}

// On a landscape sheet what prints beneath the window runs onto a second page; that page starts
// with the dive's number and date, as the first page's title row reads them, and the logbook.
TEST_F(ProfileReportTest, ContinuationPageSaysWhichDiveItContinues) {
    {
        print::ProfileReportInput in = Input(1000, 700, 1.0);
        in.pageWidth = 277; // A4 across, less 10 mm margins
        in.pageLength = 190;
        TitleRowAboveIcons(in.window);
        in.window.controls["Label18"].text = "No.";
        in.window.controls["Label7"].text = "Date:";
        print_test::MakeLongest(in.window);
        ReportDefinition r = print::BuildProfileReport(in);
        r.page.width = 297;
        r.page.length = 210;
        r.page.landscape = true;
        const DisplayList list = LayOut(r, print::ProfileRows(in.window));
        ASSERT_GE(list.pageCount, 2);
        for (int page = 1; page <= list.pageCount; ++page) {
            SCOPED_TRACE(page);
            int titles = 0;
            double top = 1e9;
            for (const PlacedItem& p : list.items) {
                if (p.page != page)
                    continue;
                top = std::min(top, p.rect.top);
                if (p.item != "ContinuationDive")
                    continue;
                ++titles;
                EXPECT_EQ(p.text, "No.12  Date:4 Jul 2025");
                EXPECT_GE(p.font.size, print::kLeastEquipmentPoints);
                EXPECT_NEAR(p.rect.top, 10, 1e-6);
            }
            EXPECT_EQ(titles, page == 1 ? 0 : 1);
        }
        print_test::ExpectInsideAndApart(list, print_test::Paper(list));
    }
}

// Remarks typed with carriage returns break their lines there, in the profile report and on the
// log page alike: three hundred of them are three hundred lines printed whole beneath, the text
// after them on the last.
TEST_F(ProfileReportTest, RemarksBreakAtCarriageReturnsAndPrintWhole) {
    print::ProfileReportInput in = Input(1000, 700, 1.0);
    in.window.fields["Remarks"] = "first" + QString(300, '\r') + "endCR";
    const std::pair<const char*, ReportDefinition> reports[] = {
        {"profile", print::BuildProfileReport(in)},
        {"log page", print::BuildLogPageReport(in.window, 210 - 22, 297 - 87)}};
    for (const auto& [what, report] : reports) {
        SCOPED_TRACE(what);
        const DisplayList list = LayOut(report, print::ProfileRows(in.window));
        QStringList lines;
        for (const PlacedItem& p : list.items)
            if (p.item == "WholeRemarksMemo")
                lines << p.lines;
        ASSERT_EQ(lines.size(), 301);
        EXPECT_EQ(lines.front(), "first");
        EXPECT_EQ(lines.back(), "endCR");
        EXPECT_EQ(lines.join(QString()), "firstendCR");
        EXPECT_GE(list.pageCount, 2);
    }
}

// The profile report and the log page on sheets too small for them (no page inside the margins,
// narrower than the log page's frame, shorter than its parts) are refused before any page is
// made, naming the report and the paper; on the usual papers they print.
TEST_F(ProfileReportTest, SheetsTooSmallForTheDiveReportsAreRefused) {
    struct Case {
        const char* what;
        QPageSize::PageSizeId paper;
        bool landscape;
        bool profileFits, logPageFits;
    };
    const Case cases[] = {
        {"A4", QPageSize::A4, false, true, true},
        {"A4 landscape", QPageSize::A4, true, true, true},
        {"A5", QPageSize::A5, false, true, true},
        {"A5 landscape", QPageSize::A5, true, true, true},
        {"A6", QPageSize::A6, false, true, true},
        {"A6 landscape", QPageSize::A6, true, true, false},
        {"A7", QPageSize::A7, false, true, false},
        {"A7 landscape", QPageSize::A7, true, true, false},
        {"A8", QPageSize::A8, false, true, false},
        {"A10", QPageSize::A10, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPageSize paper(c.paper);
        print::ProfileReportInput in = Input(1000, 700, 1.0);
        const print::ReportPage profilePage =
            print::SetupReportPage(print::PdfPrinterDescription(paper, c.landscape),
                                   print::kReportLeftMm, print::kReportTopMm);
        in.pageWidth = profilePage.pageWidth;
        in.pageLength = profilePage.pageLength;
        ReportDefinition profile = print::BuildProfileReport(in);
        profile.page = profilePage.Sheet();
        const print::ReportPage logPage =
            print::SetupReportPage(print::PdfPrinterDescription(paper, c.landscape),
                                   print::kLogPageLeftMm, print::kLogPageTopMm);
        ReportDefinition log =
            print::BuildLogPageReport(in.window, logPage.pageWidth, logPage.pageLength);
        log.page = logPage.Sheet();
        const std::tuple<QString, ReportDefinition, bool> reports[] = {
            {"Dive Profile", profile, c.profileFits}, {"Dive log page", log, c.logPageFits}};
        for (const auto& [name, report, fits] : reports) {
            SCOPED_TRACE(name.toStdString());
            const ReportRows rows = print::ProfileRows(in.window);
            if (fits) {
                const DisplayList list =
                    print::LayOutOnSheet(report, rows, name, print::PaperName(paper));
                EXPECT_GE(list.pageCount, 1);
                if (c.paper != QPageSize::A8) // the profile's own rounding at its smallest
                    print_test::ExpectInsideAndApart(list, print_test::Paper(list));
                continue;
            }
            try {
                print::LayOutOnSheet(report, rows, name, print::PaperName(paper));
                ADD_FAILURE() << "laid out";
            } catch (const print::SheetTooSmall& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
                    "The report \"" + name + "\" does not fit on the paper " + paper.name()))
                    << e.what();
            }
        }
    }
}

// The profile shrinks to the page length on any wide paper, so that the larger papers in
// landscape (and Ledger, which is one) print it. A refusal names only a sheet the report, laid
// out for it, is held by and that is no smaller than the paper given; else only which way the
// sheet falls short.
TEST_F(ProfileReportTest, WidePapersPrintTheProfileAndARefusalNamesASheetThatHoldsIt) {
    const auto page = [](const QPageSize& paper, bool landscape) {
        return print::SetupReportPage(print::PdfPrinterDescription(paper, landscape),
                                      print::kReportLeftMm, print::kReportTopMm);
    };
    // Remarks the window cuts print whole beneath it, on a page of their own whose header names
    // the dive: a header the first page does not print.
    print::ProfileReportInput shown = Input(1000, 700, 1.0);
    shown.window.fields["Remarks"] = "first" + QString(200, '\r') + "last";
    const auto forSheet = [&](const print::ReportPage& on) {
        print::ProfileReportInput in = shown;
        in.pageWidth = on.pageWidth;
        in.pageLength = on.pageLength;
        ReportDefinition report = print::BuildProfileReport(in);
        report.page = on.Sheet();
        return report;
    };
    const ReportRows rows = print::ProfileRows(shown.window);
    struct Paper {
        const char* what;
        QPageSize paper;
        bool landscape;
    };
    const auto custom = [](double width, double length) {
        return QPageSize(QSizeF(width, length), QPageSize::Millimeter);
    };
    for (const Paper& c :
         {Paper{"B4 landscape", QPageSize(QPageSize::B4), true},
          Paper{"A3 landscape", QPageSize(QPageSize::A3), true},
          Paper{"A2 landscape", QPageSize(QPageSize::A2), true},
          Paper{"A0 landscape", QPageSize(QPageSize::A0), true},
          Paper{"Tabloid landscape", QPageSize(QPageSize::Tabloid), true},
          Paper{"Ledger", QPageSize(QPageSize::Ledger), false},
          Paper{"401 x 297", custom(401, 297), false}, Paper{"420 x 301", custom(420, 301), false},
          Paper{"420 x 305", custom(420, 305), false}}) {
        SCOPED_TRACE(c.what);
        const ReportDefinition report = forSheet(page(c.paper, c.landscape));
        EXPECT_TRUE(platform::report::SheetHolds(report))
            << "least " << platform::report::LeastSheet(report).width << " x "
            << platform::report::LeastSheet(report).length;
    }
    static const QRegularExpression figure(
        QStringLiteral("at least (\\d+)(?: x (\\d+) mm| mm wide)"));
    for (const QSizeF sheet : {QSizeF(40, 20), QSizeF(28, 10), QSizeF(30, 297), QSizeF(30, 20),
                               QSizeF(100, 25), QSizeF(200, 40)}) {
        SCOPED_TRACE(testing::Message() << sheet.width() << " x " << sheet.height());
        const print::ReportPage given = page(custom(sheet.width(), sheet.height()), false);
        const ReportDefinition report = forSheet(given);
        try {
            print::LayOutOnSheet(report, rows, "Dive Profile", "Custom", [&](const auto& other) {
                return forSheet(given.OnSheet(other.width, other.length));
            });
            continue; // held
        } catch (const print::SheetTooSmall& e) {
            const QString text = QString::fromUtf8(e.what());
            const QRegularExpressionMatch named = figure.match(text);
            if (!named.hasMatch()) {
                EXPECT_TRUE(text.contains("needs a wider sheet") ||
                            text.contains("needs a longer sheet") ||
                            text.contains("needs a wider and longer sheet"))
                    << text.toStdString();
                continue;
            }
            const double width = named.captured(1).toDouble();
            const double length =
                named.captured(2).isEmpty() ? sheet.height() : named.captured(2).toDouble();
            EXPECT_GE(width, sheet.width()) << text.toStdString();
            EXPECT_GE(length, sheet.height()) << text.toStdString();
            EXPECT_TRUE(platform::report::SheetHolds(forSheet(given.OnSheet(width, length))))
                << text.toStdString();
        }
    }
}

} // namespace
