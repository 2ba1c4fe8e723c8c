// The settings and attentions sheets, read back from their display lists.

#include "print/SettingsSheets.h"
#include "platform/report/ReportLayout.h"
#include "print/ReportPageSetup.h"
#include "print/SettingsSheetsJson.h"

#include "DisplayListChecks.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

using namespace print;
using platform::report::DisplayList;
using platform::report::PlacedItem;

namespace {

const QDate kToday(2026, 3, 14);

// Lays a sheet out the way printing does. It copies the definition, swaps in the page from a PDF
// printer description (9 and the landscape flag passed as given) with the report's left and top
// margins, then runs the layout with the sheet row rules. Only the copy changes, so the caller's
// definition is left as it was.
DisplayList Lay(const platform::report::ReportDefinition& report, bool landscape = false) {
    platform::report::ReportDefinition r = report;
    r.page =
        SetupReportPage(PdfPrinterDescription(9, landscape), kReportLeftMm, kReportTopMm).Sheet();
    return platform::report::LayOut(r, SheetRows());
}

// Builds the settings sheet for the fixed date in the C locale, so numbers and times take one
// fixed form. It then lays it out in portrait.
DisplayList Settings(const TSettingsSnapshot& s) {
    return Lay(BuildSettingsSheet(s, kToday, QLocale::c()));
}

// Returns the first item with that name, or null. Tests use the null result to check that an item
// was left out, such as an unmarked option's ".on" item.
const PlacedItem* Find(const DisplayList& list, const QString& name) {
    for (const PlacedItem& item : list.items)
        if (item.item == name)
            return &item;
    return nullptr;
}

// Throws instead of returning null. A missing item then fails only that test, with the name in the
// message.
const PlacedItem& Get(const DisplayList& list, const QString& name) {
    const PlacedItem* item = Find(list, name);
    if (!item)
        throw std::runtime_error(("no item " + name).toStdString());
    return *item;
}

// Placed rectangles are in millimetres. Dividing by the sheet unit turns them back into design
// units, so they can be compared with whole numbers such as 101 or 357.
double Units(double mm) {
    return mm / kSheetUnitMm;
}

// A sheet of `count` rows, each its own words, every other one checked.
TAttentionsSnapshot AttentionRows(int count) {
    TAttentionsSnapshot s;
    for (int i = 0; i < count; ++i)
        s.rows.push_back({QStringLiteral("Warning %1").arg(i + 1), i % 2 == 0, true});
    return s;
}

// Each case pairs a model code and a device id with the title expected on the settings sheet. One
// model gives several titles depending on the id. Codes with no match fall back to "---".
TEST(SettingsSheetTest, ModelNameInTitle) {
    struct Case {
        int model;
        std::uint32_t id;
        const char* title;
    };
    const Case cases[] = {
        {16, 0, "Dive Computer Settings - Kesto Mek"},
        {17, 0, "Dive Computer Settings - Zenthra Mek"},
        {18, 0x0448793E, "Dive Computer Settings - Orvisto Osk"},
        {19, 0x0640F038, "Dive Computer Settings - Orvisto Yel"},
        {18, 0x0860101A, "Dive Computer Settings - Orvisto Pim"},
        {18, 0x0860181E, "Dive Computer Settings - Orvisto Navrel"},
        {19, 0x3C6F7FFE, "Dive Computer Settings - Orvisto Rul"},
        {18, 0x3D6F7FFE, "Dive Computer Settings - Orvisto Rul 2G"},
        {19, 0x3DEF7FFE, "Dive Computer Settings - Orvisto Rul 3G"},
        {18, 0x3DEF7FFE, "Dive Computer Settings - Orvisto"},
        {18, 0x12345678, "Dive Computer Settings - Orvisto"},
        {20, 0, "Dive Computer Settings - Kesto Dax"},
        {24, 0, "Dive Computer Settings - Kesto Rul"},
        {28, 0, "Dive Computer Settings - Kesto Q"},
        {21, 0, "Dive Computer Settings - ---"},
        {0, 0x3DEF7FFE, "Dive Computer Settings - ---"},
    };
    for (const Case& c : cases) {
        // A default snapshot with only model and id set, so the title depends on these two fields
        // alone. The streamed values name the failing case.
        TSettingsSnapshot s;
        s.modelCode = c.model;
        s.deviceId = c.id;
        EXPECT_EQ(Get(Settings(s), "QRLabelDCS").text, QString::fromLatin1(c.title))
            << c.model << " " << c.id;
    }
    // The attentions sheet uses the same "---" fallback in its label. Its list title stays fixed.
    TAttentionsSnapshot a;
    a.modelCode = 99;
    const DisplayList list = Lay(BuildAttentionsSheet(a, kToday, QLocale::c()));
    EXPECT_EQ(Get(list, "QRLabelDCW").text, "Attentions - ---");
    EXPECT_EQ(list.title, "Fathomlog - Attentions");
}

// The control's two flags pick one of three states. Both true gives Normal. The first false gives
// Greyed: solid frame, black title, grey options. The second false gives Unavailable, dotted and
// all grey, whatever the first flag is.
TEST(SettingsSheetTest, RadioGroupStates) {
    struct Case {
        TSheetControl control;
        SheetState state;
        Qt::PenStyle frame;
        QColor title, option;
    };
    const QColor black(0, 0, 0), grey(109, 109, 109);
    const Case cases[] = {
        {{true, true}, SheetState::Normal, Qt::SolidLine, black, black},
        {{false, true}, SheetState::Greyed, Qt::SolidLine, black, grey},
        {{true, false}, SheetState::Unavailable, Qt::DotLine, grey, grey},
        {{false, false}, SheetState::Unavailable, Qt::DotLine, grey, grey},
    };
    for (const Case& c : cases) {
        // Checks the mapping itself, and then checks its effect on the laid-out group.
        EXPECT_EQ(RadioGroupState(c.control), c.state);
        TSettingsSnapshot s;
        s.waterContacts.control = c.control;
        // With first false, the second option is the one that should carry the ".on" mark.
        s.waterContacts.first = false;
        const DisplayList list = Settings(s);
        EXPECT_EQ(Get(list, "QRShapeWaterCont").penStyle, c.frame);
        EXPECT_EQ(Get(list, "QRLabelWaterCont").font.color, c.title);
        EXPECT_EQ(Get(list, "QRLabelWaterContOpt.1").font.color, c.option);
        // The marked option follows the item index in every state.
        EXPECT_EQ(Find(list, "QRLabelWaterContOpt.1.on"), nullptr);
        EXPECT_NE(Find(list, "QRLabelWaterContOpt.2.on"), nullptr);
    }
}

// One snapshot decides label texts and which option of each pair is marked. Suffix .1 is the first
// option and .2 the second, so meter false marks depth option 2.
TEST(SettingsSheetTest, SnapshotDecidesMarksAndTitles) {
    TSettingsSnapshot s;
    s.modelCode = 17;
    s.zenthra = true;
    s.meter = false;
    s.celsius = true;
    s.depthLimitOn = false;
    s.diveTimeLimitOn = true;
    s.sos = true;
    const DisplayList list = Settings(s);
    EXPECT_EQ(Get(list, "QRLabelBuzzerToggle").text, "All-silent mode:");
    EXPECT_EQ(Get(list, "QRLabelSOSMode").text, "SOS mode !!!");
    EXPECT_NE(Find(list, "QRLabelUnitDepth.2.on"), nullptr); // ft
    EXPECT_NE(Find(list, "QRLabelUnitTemp.1.on"), nullptr);  // °C
    EXPECT_NE(Find(list, "QRLabelDepthOpt.2.on"), nullptr);  // limit off
    EXPECT_NE(Find(list, "QRLabelDvTmLmOpt.1.on"), nullptr);
    // The backlight box is 79 units wide by default and shrinks to 40 when orvistoRul2G is set.
    EXPECT_NEAR(Units(Get(list, "QRLabelBacklight.box").rect.width()), 79, 1e-6);
    s.orvistoRul2G = true;
    EXPECT_NEAR(Units(Get(Settings(s), "QRLabelBacklight.box").rect.width()), 40, 1e-6);
    // Clearing zenthra and sos restores the plain buzzer label and leaves the SOS label off the
    // sheet entirely.
    s.zenthra = false;
    s.sos = false;
    const DisplayList other = Settings(s);
    EXPECT_EQ(Get(other, "QRLabelBuzzerToggle").text, "Buzzer:");
    EXPECT_EQ(Find(other, "QRLabelSOSMode"), nullptr);
}

// The first `state` segments are filled and the rest stay white. In colour they run red, yellow,
// yellow, green, green, green. In grey scale the same places become black, grey, grey, silver,
// silver, silver. State 0 leaves all six white.
TEST(SettingsSheetTest, BatterySegmentsInColourAndGrey) {
    const QColor white(255, 255, 255);
    struct Case {
        int state;
        bool grey;
        QColor fills[6];
    };
    const Case cases[] = {
        {3,
         false,
         {QColor(255, 0, 0), QColor(255, 255, 0), QColor(255, 255, 0), white, white, white}},
        {3,
         true,
         {QColor(0, 0, 0), QColor(128, 128, 128), QColor(128, 128, 128), white, white, white}},
        {6,
         false,
         {QColor(255, 0, 0), QColor(255, 255, 0), QColor(255, 255, 0), QColor(0, 255, 0),
          QColor(0, 255, 0), QColor(0, 255, 0)}},
        {6,
         true,
         {QColor(0, 0, 0), QColor(128, 128, 128), QColor(128, 128, 128), QColor(192, 192, 192),
          QColor(192, 192, 192), QColor(192, 192, 192)}},
        {0, false, {white, white, white, white, white, white}},
    };
    for (const Case& c : cases) {
        TSettingsSnapshot s;
        // newGeneration selects the six segments, and the checks below expect no gauge frame
        // alongside them.
        s.newGeneration = true;
        s.batteryState = c.state;
        s.greyScale = c.grey;
        const DisplayList list = Settings(s);
        for (int n = 1; n <= 6; ++n)
            EXPECT_EQ(Get(list, QStringLiteral("QRShapeBat%1").arg(n)).brush, c.fills[n - 1])
                << c.state << " " << c.grey << " segment " << n;
        EXPECT_EQ(Get(list, "QRLabelBat1").text, "Inoperable");
        EXPECT_EQ(Find(list, "QRShapeGauge.frame"), nullptr);
    }
}

// The fill rounds as the ticks do: halves to the even unit (50 % of 101 is 50.5).
TEST(SettingsSheetTest, BatteryGaugeHeldToItsRange) {
    // The position is held to 0..100 and then taken as a percentage of the 101-unit frame. For
    // example, 51 gives 51.51 and rounds to 52, while 150 is held to 100 and fills all 101.
    struct Case {
        int position;
        double fill; // design units
    };
    const Case cases[] = {{50, 50}, {100, 101}, {150, 101}, {-20, 0}, {33, 33}, {49, 49}, {51, 52}};
    for (const Case& c : cases) {
        TSettingsSnapshot s;
        s.batteryPosition = c.position;
        const DisplayList list = Settings(s);
        const PlacedItem& frame = Get(list, "QRShapeGauge.frame");
        EXPECT_NEAR(Units(frame.rect.height()), 101, 1e-6);
        const PlacedItem* fill = Find(list, "QRShapeGauge.fill");
        // A missing fill counts as zero height. The -20 case therefore passes whether the sheet
        // omits the fill or draws it empty.
        EXPECT_NEAR(fill ? Units(fill->rect.height()) : 0, c.fill, 1e-6) << c.position;
        if (fill) {
            // The fill shares the frame's bottom edge, so it grows upward from there.
            EXPECT_NEAR(fill->rect.bottom, frame.rect.bottom, 1e-9);
        }
        // Without newGeneration the sheet draws the gauge, and none of the segments.
        EXPECT_EQ(Find(list, "QRShapeBat1"), nullptr);
    }
}

// Tick i of 25 sits at i·357/24 − 1 units from the line's left edge. Ticks 0, 12 and 24 are 8
// units tall and the rest 6. The slider image's left edge sits at sensitivity·357/24 − 6.
TEST(SettingsSheetTest, WorkSensitivityTicksAndSlider) {
    TSettingsSnapshot s;
    s.gasIntegration = true;
    s.workSensitivity = 7;
    const DisplayList list = Settings(s);
    const double lineLeft = Get(list, "QRShapeWork").rect.left;
    for (int i = 0; i <= 24; ++i) {
        const PlacedItem& tick = Get(list, QStringLiteral("QRShapeTick%1").arg(i));
        // Halves go to the even neighbour: ticks 4, 12 and 20 fall on a half.
        EXPECT_NEAR(Units(tick.rect.left - lineLeft), std::nearbyint(i * 357.0 / 24 - 1), 1e-6)
            << i;
        // Every twelfth tick (0, 12, 24) is the taller one.
        EXPECT_NEAR(Units(tick.rect.height()), (i % 12 == 0) ? 8 : 6, 1e-6) << i;
        EXPECT_EQ(tick.brush, QColor(0, 0, 0));
    }
    // For 7: 7·357/24 − 6 = 98.125, which gives 98. No half arises, so plain rounding gives the
    // same as the sheet.
    EXPECT_NEAR(Units(Get(list, "QRImageWork").rect.left - lineLeft),
                std::round(7 * 357.0 / 24 - 6), 1e-6);
    // The ticks start one sheet unit below the slider image's bottom edge.
    EXPECT_NEAR(Get(list, "QRShapeTick5").rect.top,
                Get(list, "QRImageWork").rect.bottom + kSheetUnitMm, 1e-9);

    s.workSensitivity = 12; // 172.5
    // 12·357/24 − 6 = 172.5 rounds to the even 172. Tick 12 at 177.5 rounds to 178, so the two use
    // the same half-to-even rule.
    EXPECT_NEAR(Units(Get(Settings(s), "QRImageWork").rect.left - lineLeft), 172, 1e-6);
    EXPECT_NEAR(Units(Get(Settings(s), "QRShapeTick12").rect.left - lineLeft), 178, 1e-6);
    // 40 is held to 24, so the image sits at 357 − 6 = 351.
    s.workSensitivity = 40; // held to 24
    EXPECT_NEAR(Units(Get(Settings(s), "QRImageWork").rect.left - lineLeft), std::round(357.0 - 6),
                1e-6);
    // Negative values are held to 0, which leaves the image 6 units left of the line's start.
    s.workSensitivity = -3;
    EXPECT_NEAR(Units(Get(Settings(s), "QRImageWork").rect.left - lineLeft), -6, 1e-6);
}

// Whatever the model and the window's state, the sheets stay on the paper and no
// text prints over another.
TEST(SettingsSheetTest, EverySheetKeepsItsItemsInsideThePageApart) {
    // Each model is built twice. The variant flag turns every optional part on together or leaves
    // all off, so both extremes are checked for overlap.
    std::vector<std::pair<std::string, platform::report::ReportDefinition>> sheets;
    for (int model : {16, 17, 18, 19, 20, 28}) {
        for (bool variant : {false, true}) {
            TSettingsSnapshot s;
            s.modelCode = model;
            s.zenthra = model == 17;
            // Models 17 to 19 get the segmented battery, the others the gauge.
            s.newGeneration = model >= 17 && model <= 19;
            s.orvistoRul2G = variant;
            s.gasIntegration = variant;
            s.gaugeModeActive = variant && model == 20;
            s.usePcTime = variant;
            s.sos = variant;
            s.clockAmPm.first = variant;
            s.alarm.first = !variant;
            s.serial = QStringLiteral("0123456728");
            s.timeCover = QStringLiteral("PC time");
            s.dateCover = QStringLiteral("PC date");
            s.clockTimeCaption = QStringLiteral("hh:mm:ss");
            s.clockDateCaption = QStringLiteral("dd.mm.yyyy");
            s.batteryState = 3;
            sheets.emplace_back("settings " + std::to_string(model) + (variant ? "+" : ""),
                                BuildSettingsSheet(s, kToday, QLocale::c()));
        }
    }
    // Two attentions sheets: every row checked and enabled with the master switch on, or
    // everything off.
    for (bool master : {false, true}) {
        // Model 17's fourteen rows, the longest words where they wrap most.
        TAttentionsSnapshot a = AttentionRows(14);
        // Rows 1, 12 and 14 get a long text, so wrapping is forced in both columns.
        for (const int i : {0, 11, 13})
            a.rows[std::size_t(i)].text = QStringLiteral(
                "Air integration: RBT < 3 minutes + tank pressure has reached set warning level + "
                "increased workload");
        a.useSelected = master;
        for (TAttentionRow& row : a.rows)
            row.checked = row.enabled = master;
        sheets.emplace_back(master ? "attentions selected" : "attentions",
                            BuildAttentionsSheet(a, kToday, QLocale::c()));
    }
    for (const auto& [name, sheet] : sheets) {
        // Failures name the sheet, since all of them run in one loop.
        SCOPED_TRACE(name);
        const DisplayList list = Lay(sheet);
        // Each sheet is laid out in portrait and checked against its own paper size.
        print_test::ExpectInsideAndApart(list, print_test::Paper(list));
    }
}

// Gas on and gauge off draws the air group solid and black. Gauge mode keeps the frame solid but
// turns ticks and tank silver and the scale grey. Gas off dots the frame and greys the lot.
TEST(SettingsSheetTest, AirIntegratedStates) {
    struct Case {
        bool gas, gauge;
        Qt::PenStyle frame;
        QColor tick, tank, scale;
    };
    const QColor black(0, 0, 0), silver(192, 192, 192), white(255, 255, 255), grey(109, 109, 109);
    const Case cases[] = {
        {true, false, Qt::SolidLine, black, white, black},
        {true, true, Qt::SolidLine, silver, silver, grey},
        {false, false, Qt::DotLine, silver, white, grey},
    };
    for (const Case& c : cases) {
        TSettingsSnapshot s;
        s.gasIntegration = c.gas;
        s.gaugeModeActive = c.gauge;
        const DisplayList list = Settings(s);
        EXPECT_EQ(Get(list, "QRShapeAir").penStyle, c.frame);
        EXPECT_EQ(Get(list, "QRShapeTick3").brush, c.tick);
        EXPECT_EQ(Get(list, "QRShapeTick3").penStyle, c.frame);
        EXPECT_EQ(Get(list, "QRLabelPReserve.box").brush, c.tank);
        EXPECT_EQ(Get(list, "QRLabelMin").font.color, c.scale);
    }
}

// FormatAlarmTime writes "tt"/"TT" as AM or PM, and "AP" in the same form. A locale whose own
// times use a dot still gets the colon the format asks for.
TEST(SettingsSheetTest, AlarmTimeKeepsTheColon) {
    const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    // Confirms the premise. If the Finnish short format stopped using a dot, the colon checks
    // below would prove nothing.
    ASSERT_TRUE(finnish.timeFormat(QLocale::ShortFormat).contains(QLatin1Char('.')));
    EXPECT_EQ(FormatAlarmTime(QTime(7, 30), "hh:mm tt", QLocale::c()), "07:30 AM");
    EXPECT_EQ(FormatAlarmTime(QTime(19, 5), "h:mm TT", QLocale::c()), "7:05 PM");
    // The sheet's clock and the window's pickers write the marker in one form.
    EXPECT_EQ(FormatAlarmTime(QTime(0, 5, 28), "h:mm:ss tt", QLocale::c()),
              FormatAlarmTime(QTime(0, 5, 28), "h:mm:ss AP", QLocale::c()));
    EXPECT_EQ(FormatAlarmTime(QTime(7, 30), "hh:mm", finnish), "07:30");

    TSettingsSnapshot s;
    s.alarmTime = QTime(7, 30);
    s.alarmFormat = "hh:mm tt";
    // The sheet's alarm text is the same as formatting directly with the sheet's locale.
    EXPECT_EQ(Get(Lay(BuildSettingsSheet(s, kToday, finnish)), "QRLabelAlarmTm").text,
              FormatAlarmTime(QTime(7, 30), "hh:mm tt", finnish));
    // The colon survives, and a marker follows after a space.
    EXPECT_TRUE(Get(Lay(BuildSettingsSheet(s, kToday, finnish)), "QRLabelAlarmTm")
                    .text.startsWith("07:30 "));
    // A covered alarm prints "--" on a silver box instead of the time.
    s.alarmCovered = true;
    const DisplayList covered = Settings(s);
    EXPECT_EQ(Get(covered, "QRLabelAlarmTm").text, "--");
    EXPECT_EQ(Get(covered, "QRLabelAlarmTm.box").brush, QColor(192, 192, 192));
}

// With usePcTime the clock fields print the cover texts given in the snapshot, on silver boxes.
TEST(SettingsSheetTest, PcTimeShowsTheCoversInSilver) {
    TSettingsSnapshot s;
    s.usePcTime = true;
    s.timeCover = "PC time";
    s.dateCover = "PC date";
    const DisplayList list = Settings(s);
    EXPECT_EQ(Get(list, "QRLabelClockTime").text, "PC time");
    EXPECT_EQ(Get(list, "QRLabelClockDateV").text, "PC date");
    EXPECT_EQ(Get(list, "QRLabelClockTime.box").brush, QColor(192, 192, 192));
}

// Default snapshots of both sheets must each fit on one page in portrait and in landscape.
TEST(SettingsSheetTest, BothBandsOnOnePageInLandscape) {
    for (bool landscape : {false, true}) {
        const DisplayList list =
            Lay(BuildSettingsSheet(TSettingsSnapshot{}, kToday, QLocale::c()), landscape);
        EXPECT_EQ(list.pageCount, 1) << landscape;
        const DisplayList att =
            Lay(BuildAttentionsSheet(TAttentionsSnapshot{}, kToday, QLocale::c()), landscape);
        EXPECT_EQ(att.pageCount, 1) << landscape;
    }
}

// Master off dots the frame and greys every row. Master on leaves only row 4 grey, the one
// disabled at index 3. Check marks follow each row's checked flag in both cases.
TEST(AttentionsSheetTest, MasterSwitchGreysEveryRow) {
    TAttentionsSnapshot s = AttentionRows(13);
    s.rows[3].enabled = false;
    for (bool master : {true, false}) {
        s.useSelected = master;
        const DisplayList list = Lay(BuildAttentionsSheet(s, kToday, QLocale::c()));
        EXPECT_EQ(Get(list, "QRShapeAttention").penStyle, master ? Qt::SolidLine : Qt::DotLine);
        for (int i = 1; i <= 13; ++i) {
            const QString id = QStringLiteral("QRLabelAtt%1").arg(i);
            const bool black = master && i != 4;
            EXPECT_EQ(Get(list, id).text, QStringLiteral("Warning %1").arg(i));
            // Text is grey (109) when a row is not black, and its mark's pen grey (128).
            EXPECT_EQ(Get(list, id).font.color, black ? QColor(0, 0, 0) : QColor(109, 109, 109))
                << master << " row " << i;
            EXPECT_EQ(Find(list, id + ".on") != nullptr, (i - 1) % 2 == 0) << i;
            EXPECT_EQ(Get(list, id + ".mark").penColor,
                      black ? QColor(0, 0, 0) : QColor(128, 128, 128));
        }
        // Thirteen rows produce no fourteenth item.
        EXPECT_EQ(Find(list, "QRLabelAtt14"), nullptr);
    }
}

// The rows flow down two columns, the first half on the left, each below the wrapped text of
// the one before, all inside the frame: model 17's fourteen rows and the others' thirteen with
// their long texts.
TEST(AttentionsSheetTest, RowsFlowDownTwoColumnsInsideTheFrame) {
    // A long text placed on the first row and the last three rows, so each column has rows that
    // wrap.
    const QString longText = QStringLiteral(
        "RBT=0 when more than 1 gas is used: toggle between attention beep (box not checked) and "
        "alarm (box checked)");
    for (const int count : {13, 14}) {
        TAttentionsSnapshot s = AttentionRows(count);
        for (const int i : {0, count - 3, count - 2, count - 1})
            s.rows[std::size_t(i)].text = longText;
        const DisplayList list = Lay(BuildAttentionsSheet(s, kToday, QLocale::c()));
        const PlacedItem& frame = Get(list, "QRShapeAttention");
        // The left column holds (count + 1) / 2 rows, which is 7 for both 13 and 14.
        const int left = (count + 1) / 2;
        for (int i = 1; i <= count; ++i) {
            const PlacedItem& text = Get(list, QStringLiteral("QRLabelAtt%1").arg(i));
            const PlacedItem& mark = Get(list, QStringLiteral("QRLabelAtt%1.mark").arg(i));
            EXPECT_LE(text.rect.right, frame.rect.right) << i;
            // A text's bottom is its top plus lines times line height. It must stay inside the
            // frame.
            EXPECT_LE(text.rect.top + text.lines.size() * text.lineHeight, frame.rect.bottom) << i;
            const bool inLeft = i <= left;
            // A mark within one millimetre of row 1's mark counts as in the left column.
            EXPECT_EQ(mark.rect.left < Get(list, "QRLabelAtt1.mark").rect.left + 1, inLeft) << i;
            // A long row wraps inside its column, short of the right column's marks.
            if (inLeft) {
                EXPECT_LE(text.rect.right,
                          Get(list, QStringLiteral("QRLabelAtt%1.mark").arg(left + 1)).rect.left)
                    << i;
            }
            // The first row of each column has no row above it to compare with.
            if (i == 1 || i == left + 1)
                continue;
            // Below the row before it in its column, its text not reached.
            const PlacedItem& before = Get(list, QStringLiteral("QRLabelAtt%1").arg(i - 1));
            EXPECT_GE(text.rect.top, before.rect.top + before.lines.size() * before.lineHeight)
                << count << " row " << i;
        }
        // The last row must really wrap, or the flow checks would not test wrapping at all.
        EXPECT_GT(Get(list, QStringLiteral("QRLabelAtt%1").arg(count)).lines.size(), 1);
    }
}

// printpdf prints the sheets from a snapshot file: its README names every field the snapshot
// readers take (a field left out there is one nobody knows to give).
TEST(SettingsSheetJsonTest, PrintPdfReadmeNamesEveryField) {
    // FL_SOURCE_DIR must point at the source tree. If the file cannot be opened, its name is
    // printed and the test stops.
    QFile readme(qEnvironmentVariable("FL_SOURCE_DIR") + "/tools/printpdf/README.md");
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly)) << readme.fileName().toStdString();
    const QString text = QString::fromUtf8(readme.readAll());
    const QStringList names = SnapshotFieldNames();
    // Guards the loop below. The name list must hold fields from both sheets and from the nested
    // rows, so a short or empty list cannot pass without checking anything.
    for (const char* known :
         {"settings", "attentions", "ppo2Max", "batteryPosition", "rows", "text"})
        EXPECT_TRUE(names.contains(QLatin1String(known))) << known;
    // A field is named in backquotes, or quoted inside an example object.
    for (const QString& name : names)
        EXPECT_TRUE(text.contains('`' + name + '`') || text.contains('"' + name + '"'))
            << name.toStdString();
}

} // namespace
