// The dive window taken for the dive reports: the chart copied into the report's chart, the
// window's controls as they stand, and the profile report laid out from a loaded dive.

#include "print/ui/DiveSnapshot.h"
#include "demodives/SyntheticDives.h"
#include "diveview/QRMultGraph.h"
#include "diveview/ui/DiveForm.h"
#include "platform/dialogs/Prompts.h"
#include "platform/report/ReportLayout.h"
#include "print/ProfileReport.h"
#include "support/FakeCalc.h"
#include "support/LogbookFixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// Builds one real dive window over a fresh logbook and checks what the print code takes from it.
// SetUp writes a single dive row, hands the window a synthetic model 16 profile through its links,
// then shows and refreshes it, so each test starts from a drawn chart. SnapshotOfDiveWindow turns
// the window into controls and fields read by name. BuildProfileReport turns a snapshot and a page
// size into bands of printables, and LayOut places them in a display list. The tests compare texts
// and positions at each stage with the widgets they came from.
class DiveSnapshotTest : public ::testing::Test {
protected:
    platform::ScriptedPrompts prompts;
    // Members are built in declaration order, so prompts exists before the context that is given
    // it, and the form is built last.
    TAppContext context{prompts};
    QTemporaryDir dir;
    // Set by SetUp, then read by the top-text link and by every SnapshotOfDiveWindow call.
    TDiveData* data = nullptr;
    TDiveForm form{fakeCalcFactory()};

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Dive number 7 and weight 0 are the values the snapshot's fields are later checked
        // against.
        data = OpenNewContextLogbook(
            context, dir.filePath("t.flb"),
            {QStringLiteral("INSERT INTO Dives (DiveNumber, Date, MaxDepth, Weight) "
                            "VALUES (7, 45000, 18, 0)")});
        ASSERT_NE(data, nullptr);
        // The profile is synthetic and is not written to the logbook; the window gets it only
        // through CurrentDive.
        demodives::TSyntheticDive d;
        d.ModelType = 16;
        d.BottomMinutes = 5;
        TDiveRecord r;
        r.Profile = demodives::SyntheticStream(d);
        r.Log = demodives::SyntheticBlock(d, PreDiveBlockLength(16));
        r.DiveComputerType = 16;
        // The link hands back a copy of r on each call. It and TopTexts are set before
        // RefreshDive, which takes no dive argument of its own.
        form.Links.CurrentDive = [r] { return r; };
        // The lambda reads the dive, buddy, gear and type tables each time it is called, not once
        // here.
        form.Links.TopTexts = [this] {
            return ReadTopTexts(data->tblDive, data->tblBuddyQuery, data->tblGearQuery,
                                data->tblTypeQuery);
        };
        form.resize(900, 560);
        form.show();
        // Waiting for the window to be exposed gives the widgets their shown geometry before any
        // test reads it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.ResetZoom();
        form.RefreshDive();
        ASSERT_TRUE(form.View().HasProfile());
    }
};

TEST_F(DiveSnapshotTest, ReportChartIsACopyOfTheDiveChart) {
    const TMultGraph& dive = form.FMGraph->MultGraph;
    // Moving the cursor off sample 0 makes the cursor comparison below mean something.
    form.MoveCursorTo(20);
    TMultGraph report;
    TGraphCursor cursor{&report};
    // The report chart starts with fewer traces than the dive chart. The copy must grow it to at
    // least five, or to the dive's count if that is larger.
    report.SetNTraces(4);
    CopyDiveChart(dive, form.FMGraph->GraphCursor, report, cursor);
    ASSERT_EQ(report.NTraces(), std::max(5, dive.NTraces()));
    for (int i = 0; i < dive.NTraces(); ++i) {
        EXPECT_EQ(report.Trace(i)->Y, dive.Trace(i)->Y) << i;
        EXPECT_EQ(report.Trace(i)->Caption(), dive.Trace(i)->Caption()) << i;
    }
    EXPECT_EQ(report.XAxis()->Max(), dive.XAxis()->Max());
    EXPECT_EQ(cursor.ValueIndex, form.FMGraph->GraphCursor.ValueIndex);
    EXPECT_EQ(report.Alarms.Visible, dive.Alarms.Visible);
}

TEST_F(DiveSnapshotTest, SnapshotHoldsTheWindowAndItsReportLaysOutOnOnePage) {
    // The snapshot is taken once. A later change to the form reaches only a new snapshot, as the
    // buzzer caption check below shows.
    const print::DiveWindowSnapshot w = SnapshotOfDiveWindow(form, *data);
    EXPECT_EQ(w.client, form.size());
    EXPECT_NE(w.chart, nullptr);
    EXPECT_NE(w.display, nullptr);
    EXPECT_NE(w.tissue, nullptr);
    EXPECT_NE(w.physiology, nullptr);
    // Controls are looked up by name, each with its rect, visibility and text as the window has
    // them.
    EXPECT_EQ(w.Control("FMGraph").rect, form.FMGraph->geometry());
    EXPECT_TRUE(w.Control("InfoPanel").visible);
    EXPECT_TRUE(w.Control("RemarksPanel").visible);
    // The snapshot's RemarksPanel takes its height from the widget called BottomPanel: the two
    // name the part differently.
    EXPECT_EQ(w.Control("RemarksPanel").rect.height(), form.BottomPanel->height());
    EXPECT_EQ(w.Control("LbAvDepth").text, form.LbAvDepth->text());
    EXPECT_TRUE(w.Control("TopPanel").visible);
    EXPECT_EQ(w.Control("TopPanel").rect.height(), form.TopPanel->height());
    // Parts the window does not have print as hidden ones.
    EXPECT_FALSE(w.Control("PicturePanel").visible);
    // Fields give the dive row's values as text, here those of the inserted row.
    EXPECT_EQ(w.Field("DiveNumber"), "7");
    EXPECT_EQ(w.Field("Weight"), "0");

    print::ProfileReportInput in;
    in.window = w;
    // Every report test here uses this page size, so positions compare across them.
    in.pageWidth = 182;
    in.pageLength = 277;
    const platform::report::ReportDefinition r = print::BuildProfileReport(in);
    const platform::report::DisplayList list =
        platform::report::LayOut(r, print::ProfileRows(in.window));
    EXPECT_EQ(list.pageCount, 1);
    bool chartPlaced = false, dataRowPlaced = false;
    for (const platform::report::PlacedItem& p : list.items) {
        // The chart must be placed with a width, not merely listed; the data row needs only its
        // interval value to appear.
        chartPlaced |= p.item == QLatin1String("QRMultGraph") && p.rect.width() > 0;
        dataRowPlaced |= p.item == QLatin1String("LBIntvl");
    }
    EXPECT_TRUE(chartPlaced);
    EXPECT_TRUE(dataRowPlaced);
}

// The window names and places some parts otherwise than the report reads them.
TEST_F(DiveSnapshotTest, ReportPrintsTheWindowsPartsWhereTheWindowShowsThem) {
    const print::DiveWindowSnapshot w = SnapshotOfDiveWindow(form, *data);
    print::ProfileReportInput in;
    in.window = w;
    in.pageWidth = 182;
    in.pageLength = 277;
    const platform::report::ReportDefinition r = print::BuildProfileReport(in);
    // Returns a reference, so a missing name records a failure and hands back a static empty
    // printable, leaving the test something to read.
    const auto find = [&r](const char* name) -> const platform::report::Printable& {
        for (const platform::report::Band& b : r.bands)
            for (const platform::report::Printable& p : b.items)
                if (p.name == QLatin1String(name))
                    return p;
        ADD_FAILURE() << name;
        static const platform::report::Printable none;
        return none;
    };
    // fx converts window pixels into report units across: the profile geometry's width over the
    // window's client width.
    const double fx = print::ProfileGeometryFor(w.client, 182, 277, 1).width / w.client.width();
    // A control in the window prints at its x scaled by fx.
    EXPECT_NEAR(find("DBSite").bounds.left, fx * form.LabelSite->x(), 1e-9);
    EXPECT_NEAR(find("LabelNb").bounds.top, find("DBSite").bounds.top, 1e-9) << "one line";
    // The tank's three values one below the other.
    EXPECT_LT(find("QRDBTextO2").bounds.top, find("QRDBTextTank").bounds.top);
    EXPECT_LT(find("QRDBTextTank").bounds.top, find("QRDBTextDP").bounds.top);
    // The buzzer panel where it shows across the window; the altitude and dive time as shown.
    EXPECT_EQ(w.Control("PanelBuzzer").rect.topLeft(),
              form.PanelBuzzer->mapTo(&form, QPoint(0, 0)));
    // The buzzer box: its "Buzzer" caption, and the panel's own caption for the off label.
    ASSERT_TRUE(w.Control("PanelBuzzer").visible);
    EXPECT_EQ(form.LabelBuzzer->text(), "Buzzer");
    EXPECT_EQ(find("QRLabelBuzzer").text, "Buzzer");
    // The caption changes after w was taken, so only a fresh snapshot can show it.
    form.PanelBuzzerCaption->setText(QStringLiteral("OFF"));
    EXPECT_EQ(SnapshotOfDiveWindow(form, *data).Control("PanelBuzzer").text, "OFF");
    // The snapshot names this control lblAltitude, while the widget is LabelAltitude.
    EXPECT_EQ(w.Control("lblAltitude").text, form.LabelAltitude->text());
    // The dive-time control prints the dive row's DiveTime field, which must not be empty.
    EXPECT_EQ(w.Control("DBText5").text, w.Field("DiveTime"));
    EXPECT_FALSE(w.Field("DiveTime").isEmpty());
}

// The data row prints at the row's places and the chart below it; each middle-block value is
// placed by the block's left, the others by the row's.
TEST_F(DiveSnapshotTest, ReportPrintsTheDataRowWhereTheWindowShowsIt) {
    const print::DiveWindowSnapshot w = SnapshotOfDiveWindow(form, *data);
    print::ProfileReportInput in;
    in.window = w;
    in.pageWidth = 182;
    in.pageLength = 277;
    const platform::report::ReportDefinition r = print::BuildProfileReport(in);
    // Unlike the finder in the test above, a missing name gives null here, checked case by case.
    const auto find = [&r](const char* name) -> const platform::report::Printable* {
        for (const platform::report::Band& b : r.bands)
            for (const platform::report::Printable& p : b.items)
                if (p.name == QLatin1String(name))
                    return &p;
        return nullptr;
    };
    const print::ProfileGeometry g = print::ProfileGeometryFor(w.client, 182, 277, 1);
    // fx and fy scale window pixels to report units across and down.
    const double fx = g.width / w.client.width(), fy = g.height / w.client.height();
    // Controls of the middle block sit inside DiveInfoPanel, so their x is relative to it; the
    // panel's own x is added for them.
    const int block = form.DiveInfoPanel->x();
    struct Case {
        const char* printable;
        const QWidget* control;
        int blockLeft;
    } const cases[] = {
        {"LBIntvl", form.DBText3, 0},
        {"QRLabelInterval", form.Label4, 0},
        {"LBImmersion", form.DBText16, 0},
        {"QRImageImmersion", form.Image3, 0},
        {"QRImageMaxDepth", form.Image2, block},
        {"LBMaxDepth", form.DBText4, block},
        {"QRLabelAvDepth", form.LbAvDepth, block},
        {"QRImageDiveTime", form.Image5, block},
        {"LBDiveTime", form.DBText5, block},
        {"QRLabelCNS", form.Label1, block},
        {"QRLabelDesat", form.Label10, 0},
        {"LBDesatAfter", form.DBText11, 0},
        {"QRImageOutTime", form.Image4, 0},
        {"LBOutTime", form.DBText17, 0},
    };
    for (const Case& c : cases) {
        const platform::report::Printable* p = find(c.printable);
        ASSERT_NE(p, nullptr) << c.printable;
        // For example, LBMaxDepth must start at fx × (DBText4's x + the panel's x), while LBIntvl
        // starts at fx × DBText3's x alone.
        EXPECT_NEAR(p->bounds.left, fx * (c.control->x() + c.blockLeft), 1e-9) << c.printable;
    }
    // The printed CNS puts its "CNS: " prefix before the window's value label.
    EXPECT_EQ(find("QRLabelCNS")->text, "CNS: " + form.vCns->text());
    EXPECT_EQ(find("QRLabelAvDepth")->text, form.LbAvDepth->text());
    EXPECT_FALSE(form.LbAvDepth->text().isEmpty());
    // The chart starts below the row.
    const platform::report::Printable* chart = find("QRMultGraph");
    const platform::report::Printable* frame = find("ProfileRect");
    ASSERT_TRUE(chart && frame);
    // The chart's top lies one data row below the frame's top, that row being ProfileInfoPanel's
    // height scaled by fy.
    EXPECT_NEAR(chart->bounds.top - frame->bounds.top, fy * form.ProfileInfoPanel->height(), 1e-9);
    EXPECT_GT(find("LBDiveTime")->bounds.top, find("LBMaxDepth")->bounds.top) << "two lines";
}

// The window at its least size, printed at full, half and the least scale: the date line, the data
// row and the buzzer row keep the least legible size, no text prints over another or leaves the
// paper, and every value of the row, the ones it shows and any the window hides behind its "…",
// is printed whole.
TEST_F(DiveSnapshotTest, LeastWindowPrintsItsRowsLegibleApartAndWhole) {
    // The window's least size leaves the rows the least room, which makes the checks below the
    // hardest to pass.
    form.resize(form.minimumSize());
    // Posted resize and layout events run now, so the size and the widgets' places are final
    // before they are checked and snapshotted.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(form.size(), form.minimumSize());
    // The least window holds the row's times, depths and CNS: none gives way to the "…".
    ASSERT_TRUE(form.LbAvDepth->isVisibleTo(&form));
    ASSERT_TRUE(form.vCns->isVisibleTo(&form));
    const print::DiveWindowSnapshot w = SnapshotOfDiveWindow(form, *data);
    // The printables that must keep at least kLeastEquipmentPoints. The same holds for every item
    // in a band whose name starts with Whole.
    const char* const rows[] = {"LabelNb",
                                "DBNumber",
                                "QRLbDate",
                                "DBDate",
                                "DBAltitude",
                                "QRLabelSL",
                                "LBIntvl",
                                "QRLabelInterval",
                                "LBMaxDepth",
                                "QRLabelAvDepth",
                                "QRLabelAvAir",
                                "QRLabelDesat",
                                "LBDesatAfter",
                                "LBImmersion",
                                "LBDiveTime",
                                "QRLabelCNS",
                                "QRLabelMaxAir",
                                "LBOutTime",
                                "QRLabelBuzzer",
                                "QRLabelBuzzerOff",
                                "QRLabelAlarm",
                                "QRLabelWarning",
                                "QRLabelAlarmCaption",
                                "QRLabelWarningCaption"};
    // 0.3 is the least scale tried; the smaller the profile, the less room its rows get.
    for (const double scale : {1.0, 0.5, 0.3}) {
        SCOPED_TRACE(scale);
        print::ProfileReportInput in;
        in.window = w;
        in.pageWidth = 182;
        in.pageLength = 277;
        in.profileScale = scale;
        const platform::report::ReportDefinition r = print::BuildProfileReport(in);
        const platform::report::DisplayList list =
            platform::report::LayOut(r, print::ProfileRows(in.window));
        // Every text on the paper, none over another.
        const auto isText = [](const platform::report::PlacedItem& p) {
            // Text here is any placed item other than a shape, picture or custom item, with text
            // that is not blank.
            return p.kind != platform::report::ItemKind::Shape &&
                   p.kind != platform::report::ItemKind::Picture &&
                   p.kind != platform::report::ItemKind::Custom && !p.text.trimmed().isEmpty();
        };
        // Each pair of text items is compared once, j running past i.
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            const platform::report::PlacedItem& a = list.items[i];
            if (!isText(a))
                continue;
            // A 0.01 tolerance lets an item touch the page edge without failing on rounding.
            EXPECT_TRUE(a.rect.left >= -0.01 && a.rect.right <= list.page.width + 0.01)
                << a.item.toStdString();
            for (std::size_t j = i + 1; j < list.items.size(); ++j) {
                const platform::report::PlacedItem& b = list.items[j];
                // Items on different pages cannot overlap, so they are skipped.
                if (!isText(b) || a.page != b.page)
                    continue;
                // across and down are the lengths by which the two rectangles overlap on each
                // axis. Only both above 0.01 counts as overlap, so items that merely touch pass.
                const double across =
                    std::min(a.rect.right, b.rect.right) - std::max(a.rect.left, b.rect.left);
                const double down =
                    std::min(a.rect.bottom, b.rect.bottom) - std::max(a.rect.top, b.rect.top);
                EXPECT_FALSE(across > 0.01 && down > 0.01)
                    << a.item.toStdString() << " \"" << a.text.toStdString() << "\" over "
                    << b.item.toStdString() << " \"" << b.text.toStdString() << "\"";
            }
        }
        QStringList printed;
        for (const platform::report::PlacedItem& p : list.items) {
            // The size rule covers the row items found by name and every item in a Whole band.
            if (std::find_if(std::begin(rows), std::end(rows),
                             [&](const char* n) { return p.item == QLatin1String(n); }) !=
                    std::end(rows) ||
                p.band.startsWith(QLatin1String("Whole")))
                EXPECT_GE(p.font.size, print::kLeastEquipmentPoints) << p.item.toStdString();
            // A memo prints several lines. Each is collected on its own, so a value can be found
            // as a whole line.
            if (p.kind == platform::report::ItemKind::Memo)
                printed << p.lines;
            else
                printed << p.text;
        }
        // What the row shows prints in place, or with its name beneath the window where the copy
        // has no room for the row; what its "…" stands for prints whole, one a line.
        for (const char* field : {"MaxDepth", "DiveTime", "DesatAfter"}) {
            // A value passes when printed alone in place, or as a line ending in ": " and the
            // value, the form used when it is named beneath the window.
            const QString value = w.Field(QLatin1String(field));
            EXPECT_TRUE(
                printed.contains(value) ||
                std::any_of(printed.begin(), printed.end(),
                            [&](const QString& line) { return line.endsWith(": " + value); }))
                << field;
        }
        // The average depth and CNS the least window shows print too, in place or named.
        for (const QString& value : {form.LbAvDepth->text(), form.vCns->text()})
            EXPECT_TRUE(std::any_of(printed.begin(), printed.end(), [&](const QString& line) {
                return line == value || line.endsWith(": " + value);
            })) << value.toStdString();
        // The tooltip of the hidden-values label lists those values one per line; each, trimmed,
        // must print as a line of its own.
        const QStringList hidden =
            form.LabelHiddenValues->toolTip().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& line : hidden)
            EXPECT_TRUE(printed.contains(line.trimmed())) << line.toStdString();
    }
}

TEST_F(DiveSnapshotTest, HiddenAreasAreTakenHidden) {
    // Both areas are hidden before the snapshot is taken, and the snapshot must report them
    // hidden.
    form.ShowPanels(false);
    form.ShowRemarks(false);
    const print::DiveWindowSnapshot w = SnapshotOfDiveWindow(form, *data);
    EXPECT_FALSE(w.Control("InfoPanel").visible);
    EXPECT_FALSE(w.Control("RemarksPanel").visible);
}

// The reports print the strip's pictures from its first panel on, only while the strip shows.
TEST_F(DiveSnapshotTest, PicturesAreTakenFromTheStripAsShown) {
    // Each insert selects every dive, here just the row SetUp wrote, so two pictures are added:
    // one with a forward-slash path and one with a drive letter and backslashes.
    data->Connection.executeScript(
        QStringLiteral("INSERT INTO DivePictures (DiveIdx, Picture, Text) SELECT Idx, "
                       "'/pics/a.jpg', 'reef' FROM Dives; INSERT INTO DivePictures (DiveIdx, "
                       "Picture, Text) SELECT Idx, 'C:\\b.png', 'wall' FROM Dives;"));
    data->tblDive.first();
    // Reopening the picture table rereads it, so it sees the rows the script wrote.
    data->tblDivePicture.close();
    data->tblDivePicture.open();
    ASSERT_EQ(data->tblDivePicture.recordCount(), 2);
    // The strip reads its pictures through this source.
    form.PictureLinks.Pictures = &data->srcDivePicture;
    form.ShowPictures(false, false);
    // With the strip hidden, the snapshot takes no pictures even though the table holds two.
    EXPECT_TRUE(SnapshotOfDiveWindow(form, *data).pictures.empty());
    form.ShowPictures(true, false);
    const print::DiveWindowSnapshot w = SnapshotOfDiveWindow(form, *data);
    ASSERT_EQ(w.pictures.size(), 2u);
    // Pictures come in table order, with path and caption as stored.
    EXPECT_EQ(w.pictures[0].path, "/pics/a.jpg");
    EXPECT_EQ(w.pictures[0].caption, "reef");
    EXPECT_EQ(w.pictures[1].path, "C:\\b.png");
    EXPECT_EQ(data->tblDivePicture.recNo(), 1); // the strip's table did not move
}

} // namespace
