// The dive window's rules without a window: a synthetic dive of each family loads its traces,
// alarm rows and display; the no-profile view; zoom and pan with their buttons; the readout at
// the cursor and the display pages against edited samples.

#include "diveview/form/DiveView.h"
#include "core/decode/ProfileAccessors.h"
#include "demodives/SyntheticDives.h"
#include "diveview/form/DiveCaption.h"
#include "diveview/form/GasMod.h"
#include "platform/dialogs/Prompts.h"
#include "support/FakeCalc.h"
#include "support/OldFixtures.h"
#include "support/QtPrinters.h"

#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

namespace {

// Drives TDiveView without a window, over a graph, cursor, display and gauges the fixture owns,
// and checks what each load, cursor move and click leaves in them. typeOf, synthetic and record
// turn a family number into a stored dive. Families 0 to 2 are built as variants of model 17, with
// computer type (family << 12) | 0x11. show decodes such a dive and lets a test edit the decoded
// profile before LoadProfile. It then returns the view-held profile, so the test can edit it again
// and call UpdateCursorValues. RefreshDive instead takes a stored record and decodes it itself.
int typeOf(int family) {
    return family <= 2 ? (family << 12) | 0x11 : family;
}

// Families up to 2 become model 17 with the family as Variant; every other family is its own model
// with variant 0.
demodives::TSyntheticDive synthetic(int family, int bottomMinutes = 10) {
    demodives::TSyntheticDive d;
    d.ModelType = family <= 2 ? 17 : family;
    d.Variant = family <= 2 ? family : 0;
    d.BottomMinutes = bottomMinutes;
    return d;
}

// Stores the stream and a log block sized by the model's pre-dive length, under the type typeOf
// gives.
TDiveRecord record(int family, int bottomMinutes = 10) {
    const demodives::TSyntheticDive d = synthetic(family, bottomMinutes);
    TDiveRecord r;
    r.Profile = demodives::SyntheticStream(d);
    r.Log = demodives::SyntheticBlock(d, PreDiveBlockLength(d.ModelType));
    r.DiveComputerType = typeOf(family);
    return r;
}

class DiveViewTest : public ::testing::Test {
protected:
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    TMultGraph graph;
    TGraphCursor cursor{&graph};
    TDisplay display;
    TPhysGraph phys;
    TTissGraph tissue;
    // The view is declared last, so each object it binds already exists when it is built.
    TDiveView view{{graph, cursor, display, phys, tissue}, fakeCalcFactory()};

    void SetUp() override {
        // SetUpChart runs before any dive loads. The units test calls SetUp again to bring back
        // the chart's design captions.
        view.SetUpChart();
        view.ResetZoom();
    }
    // A decoded dive the test may edit; the view owns it once shown.
    TDecodedProfile* show(int family, const std::function<void(TDecodedProfile&)>& edit = {},
                          TDiveRecord dive = {}) {
        const TDiveRecord r = record(family);
        // A dive passed with its own computer type keeps it; the profile and log always come from
        // record(family), decoded with the family of record's type.
        if (dive.DiveComputerType == 0)
            dive.DiveComputerType = r.DiveComputerType;
        dive.Profile = r.Profile;
        dive.Log = r.Log;
        // Decoded with the dive's tanks, as the window decodes it: the gas figures need them.
        auto profile = std::make_unique<TDecodedProfile>(
            r.Profile, r.Log, DiveModelFamily(r.DiveComputerType), float(dive.Tank1Volume),
            float(dive.DPressure), float(dive.Tank2Volume), float(dive.DPressure2),
            float(dive.Tank3Volume), float(dive.DPressure3), fakeCalcFactory());
        TDecodedProfile* p = profile.get();
        // The edit runs before LoadProfile, so the traces, alarm rows and display are built from
        // the edited profile.
        if (edit)
            edit(*p);
        view.LoadProfile(dive, std::move(profile));
        // The pointer is used while the view holds this profile: tests edit samples through it,
        // then move the cursor or call UpdateCursorValues.
        return p;
    }
    // The middle sample's index, size / 2.
    int deepSample(const TDecodedProfile& p) const { return int(p.Samples.size()) / 2; }
};

TEST_F(DiveViewTest, ASyntheticDiveOfEachFamilyLoadsItsTracesAndDisplay) {
    // Each family with the LCD type it must select; 0 to 2 share one, and 18 and 19 share another.
    const std::pair<int, TDCom> families[] = {{0, dsDCKL},  {1, dsDCKL},  {2, dsDCKL},
                                              {16, dsDCKP}, {18, dsDCHP}, {19, dsDCHP},
                                              {20, dsDCKC}, {24, dsDCKT}, {28, dsDCKZ}};
    for (const auto& [family, lcd] : families) {
        SCOPED_TRACE(family);
        // The display is set to dsDCZ first, so a match proves RefreshDive chose the type.
        display.SetLCDType(dsDCZ);
        view.ResetZoom();
        view.RefreshDive(record(family));
        ASSERT_TRUE(view.HasProfile()) << prompts.texts().join('|').toStdString();
        const TDecodedProfile& p = *view.Shown().Dive();
        EXPECT_EQ(display.LCDType(), lcd);
        EXPECT_FALSE(display.Orvisto.NoProfileSign);
        EXPECT_EQ(view.ModelFamily(), family);
        // Traces 0 to 3 carry depth, temperature, any warning and any alarm, against the profile's
        // time axis.
        EXPECT_EQ(graph.Trace(0)->Y, p.DepthSeries);
        EXPECT_EQ(graph.Trace(0)->X, p.TimeAxis);
        EXPECT_EQ(graph.Trace(0)->Caption(), "Depth [m]");
        EXPECT_EQ(graph.Trace(1)->Y, p.TemperatureSeries);
        EXPECT_EQ(graph.Trace(2)->Y, p.AnyWarningSeries);
        EXPECT_EQ(graph.Trace(3)->Y, p.AnyAlarmSeries);
        // The MOD line runs on to the end of the time axis.
        ASSERT_EQ(graph.Trace(4)->X.size(), p.TimeAxis.size() + 1);
        EXPECT_EQ(graph.Trace(4)->X.back(), graph.XAxis()->Max());
        // Each of the 9 alarm rows has its own bit in Alarms.Visible, set exactly when the row has
        // a warning or an alarm flag.
        for (int row = 0; row < 9; ++row) {
            const bool shown = p.WarningFlags[row] || p.AlarmFlags[row];
            EXPECT_EQ((graph.Alarms.Visible >> row) & 1u, shown ? 1u : 0u) << row;
            if (shown) {
                EXPECT_EQ(graph.Alarms.WarningIntervals[row], p.WarningRows[row]) << row;
            }
        }
        // The depth Min is the metric step that DepthStepIndex picks for the rounded-up maximum
        // depth, or 0 when the index is negative.
        EXPECT_EQ(graph.Trace(0)->Min(),
                  DepthStepIndex(int(std::ceil(p.MaxDepth)), 0) >= 0
                      ? MetricDepthSteps[DepthStepIndex(int(std::ceil(p.MaxDepth)), 0)]
                      : 0);
        EXPECT_FALSE(view.Labels().AvDepth.isEmpty());
        // A fresh load puts the cursor on the first sample.
        EXPECT_EQ(cursor.ValueIndex, 0);
    }
}

TEST_F(DiveViewTest, AnOlderFormatDiveLoadsThroughOld) {
    // The program folder comes from FL_BIN_DIR with a slash added; without the variable the test
    // stops here.
    const char* bin = std::getenv("FL_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    context.SetProgramFolder(QString::fromLocal8Bit(bin) + QLatin1Char('/'));
    // A current-format dive is shown first, so the check below can see it freed.
    view.RefreshDive(record(16));
    std::vector<uint16_t> depths;
    // The depths are given in bar, one word per point; point 4 is at 2.0 bar.
    for (const double bar : {0.5, 1.0, 2.0, 2.0, 2.0, 2.0, 1.0, 0.3, 0.0})
        depths.push_back(oldtest::DepthWord(bar));
    const std::vector<uint8_t> bytes =
        oldtest::ProfileBytes(oldtest::Kind::Plain, oldtest::Header{}, depths, 0x00);
    TDiveRecord old;
    old.Profile = QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    old.Log = QByteArray("\x10\x00", 2) + "Format92";
    // Type 52 is read as an old family; its caption matches DiveCaption(52, true).
    old.DiveComputerType = 52;
    view.RefreshDive(old);
    ASSERT_TRUE(view.HasProfile()) << prompts.texts().join('|').toStdString();
    ASSERT_NE(view.Shown().Old(), nullptr);
    EXPECT_EQ(view.Shown().Dive(), nullptr) << "the current-format profile is freed";
    const TOldDecodedProfile& p = *view.Shown().Old();
    EXPECT_EQ(view.Labels().Caption, "Dive  [Orvisto Brev J/Brev Q]");
    EXPECT_EQ(display.LCDType(), dsDCZ);
    EXPECT_EQ(graph.Trace(0)->Y, p.DepthSeries);
    EXPECT_EQ(graph.Trace(0)->X, p.TimeAxis);
    EXPECT_EQ(graph.Trace(1)->Visible(), 0u) << "the format has no temperature";
    EXPECT_EQ(graph.Alarms.Visible & ~0x3Fu, 0u) << "six rows only";
    // The display then reads point 4's minutes and depth.
    ASSERT_TRUE(view.MoveCursor(4));
    EXPECT_FALSE(view.Labels().BuzzerShown);
    EXPECT_EQ(display.Orvisto.DiveTime, p.Points[4].DiveMinutes);
    EXPECT_EQ(display.Orvisto.Depth, p.DepthSeries[4]);
    EXPECT_EQ(display.Orvisto.InfoMode, 0);
}

TEST_F(DiveViewTest, AlarmRowsFollowTheProfilesFlags) {
    // All flags are cleared, then one warning row and one alarm row are set, each with its
    // intervals.
    TDecodedProfile* p = show(16, [](TDecodedProfile& p) {
        p.WarningFlags = {};
        p.AlarmFlags = {};
        p.WarningFlags[2] = 1;
        p.WarningRows[2] = {3, 4};
        p.AlarmFlags[8] = 1;
        p.AlarmRows[8] = {5, 6};
    });
    // Rows 2 and 8 give bits 0x004 and 0x100.
    EXPECT_EQ(graph.Alarms.Visible, (1u << 2) | (1u << 8));
    EXPECT_EQ(graph.Alarms.WarningIntervals[2], p->WarningRows[2]);
    EXPECT_EQ(graph.Alarms.AlarmIntervals[8], p->AlarmRows[8]);
    EXPECT_EQ(graph.Alarms.Hints[3],
              "Remaining Bottom Time is three minutes or less (yellow) or zero (red)");
}

TEST_F(DiveViewTest, AShortProfileShowsTheNoProfileViewAndKeepsTheShownProfile) {
    view.RefreshDive(record(16));
    const TDecodedProfile* before = view.Shown().Dive();
    ASSERT_NE(before, nullptr);
    TDiveRecord none;
    none.Profile = QByteArray(5, '\1');
    none.DiveComputerType = 24;
    none.DiveTime = 3 + 42.0 / (24 * 60); // a day and 42 minutes of time of day
    none.MaxDepth = 23.4;
    none.MinWaterTemperature = 17.6;
    none.O2Fraction = 31.6;
    none.NostopDeco = -7;
    none.SecFact = 2;
    view.RefreshDive(none);
    EXPECT_FALSE(view.HasProfile());
    EXPECT_EQ(view.Shown().Dive(), before) << "the shown profile stays";
    EXPECT_EQ(display.LCDType(), dsDCZ);
    EXPECT_TRUE(display.Orvisto.NoProfileSign);
    EXPECT_FALSE(view.Buttons().ZoomIn);
    EXPECT_TRUE(view.Labels().AvDepth.isEmpty());
    EXPECT_EQ(view.Labels().SecFactD, "MB-level: 2");
    // Only the fraction's 42 minutes reach DiveTime, not the whole days.
    EXPECT_EQ(display.Orvisto.DiveTime, 42);
    EXPECT_EQ(display.Orvisto.MaxDepth, 23.4);
    // 17.6 °C and 31.6 % round to 18 and 32. The negative NostopDeco of −7 shows as an ascent time
    // of 7 with stop state 4.
    EXPECT_EQ(display.Orvisto.Temperature, 18);
    EXPECT_EQ(display.Orvisto.O2Percent, 32);
    EXPECT_EQ(display.Orvisto.AscentTime, 7);
    EXPECT_EQ(display.Orvisto.StopState, 4);
    // With no samples the axes come from the record: 23.4 m scales the depth to 25, and 42 minutes
    // scales the time to 45.
    EXPECT_EQ(graph.Trace(0)->Min(), 25);
    EXPECT_EQ(graph.XAxis()->Max(), 45);
    // The depth trace keeps a single x of 0.
    EXPECT_EQ(graph.Trace(0)->X, TDoubleArray{0});
    EXPECT_EQ(graph.Alarms.Visible, 0u);
}

// A dive without profile shows the user's units on the display and in the axis captions the same
// whether it is the first dive shown or follows a dive shown in other units, with or without a
// profile.
TEST_F(DiveViewTest, TheNoProfileViewShowsTheUnitsWhateverWasShownBefore) {
    TDiveRecord none;
    none.Profile = QByteArray(5, '\1');
    none.DiveComputerType = 24;
    none.MinWaterTemperature = 17.6;
    // The same record with Log set to "Format92" serves as the older-format case.
    TDiveRecord older = none;
    older.Log = "Format92";
    // Each case gives the unit, the second trace, the captions expected and the info mode the
    // display must show.
    const struct {
        std::uint8_t unit; // length and temperature
        int second;
        const char* depth;
        const char* secondCaption;
        std::uint8_t infoMode;
    } cases[] = {
        {0, stTemperature, "Depth [m]", "Temp [°C]", 3},
        {1, stTemperature, "Depth [ft]", "Temp [°F]", 4},
        {1, stWorkload, "Depth [ft]", "Workload [%]", 4},
        {0, stHeartRate, "Depth [m]", "Heart rate [bpm]", 3},
    };
    // What was shown before: nothing, a profiled dive, or another dive without a profile.
    const std::function<void()> before[] = {
        [] {},
        [&] { view.RefreshDive(record(16)); },
        [&] { view.RefreshDive(none); },
    };
    for (const auto& c : cases)
        for (std::size_t b = 0; b < std::size(before); ++b) {
            SetUp(); // the chart's design captions, as the window starts
            // The dive before is shown in the other unit and with another second-trace choice, so
            // captions or modes left over from it would fail the checks.
            view.Units.LengthUnit = view.Units.TemperatureUnit = std::uint8_t(1 - c.unit);
            view.SecondTrace = (c.second + 1) % 3;
            before[b]();
            view.Units.LengthUnit = view.Units.TemperatureUnit = c.unit;
            view.SecondTrace = c.second;
            view.RefreshDive(none);
            const std::string where = "unit " + std::to_string(c.unit) + " trace " +
                                      std::to_string(c.second) + " before " + std::to_string(b);
            EXPECT_EQ(display.Orvisto.InfoMode, c.infoMode) << where;
            EXPECT_EQ(display.Orvisto.DepthUnit, c.unit) << where;
            EXPECT_EQ(graph.Trace(0)->Caption(), QString::fromUtf8(c.depth)) << where;
            EXPECT_EQ(graph.Trace(1)->Caption(), QString::fromUtf8(c.secondCaption)) << where;
            // An older-format dive keeps its info mode 0 and hides the second trace, but its depth
            // caption carries the unit too.
            view.RefreshDive(older);
            EXPECT_EQ(display.Orvisto.InfoMode, 0) << where;
            EXPECT_EQ(graph.Trace(0)->Caption(), QString::fromUtf8(c.depth)) << where;
        }
}

// A dive without profile whose water temperature was not measured (or is not stored) shows no
// number in the display's temperature field and scales the chart by none.
TEST_F(DiveViewTest, AWaterTemperatureNotMeasuredShowsNoNumber) {
    // 17.6 and −3 show as 18 and −3; −199 and −250 show no number, with Temperature 0.
    const struct {
        double celsius;
        bool shown;
        int temperature;
    } cases[] = {{17.6, true, 18}, {-3, true, -3}, {-199, false, 0}, {-250, false, 0}};
    for (const auto& c : cases) {
        TDiveRecord none;
        none.Profile = QByteArray(5, '\1');
        none.DiveComputerType = 24;
        none.MinWaterTemperature = c.celsius;
        view.RefreshDive(none);
        EXPECT_EQ(display.Orvisto.TemperatureShown, c.shown) << c.celsius;
        EXPECT_EQ(display.Orvisto.Temperature, c.temperature) << c.celsius;
    }
    // A dive with a profile shows its samples' temperatures again.
    view.RefreshDive(record(16));
    EXPECT_TRUE(display.Orvisto.TemperatureShown);
}

TEST_F(DiveViewTest, ADecoderFailureShowsTheNoProfileViewAndItsMessage) {
    view.RefreshDive(record(16));
    const TDecodedProfile* before = view.Shown().Dive();
    // A second view shares the fixture's graph and display but gets a factory that writes an error
    // text and returns no calculator.
    TDiveView failing{{graph, cursor, display, phys, tissue},
                      [](QString* text) -> std::unique_ptr<ICalc> {
                          *text = QStringLiteral("no calculator");
                          return nullptr;
                      }};
    failing.SetUpChart();
    failing.RefreshDive(record(16));
    EXPECT_FALSE(failing.HasProfile());
    EXPECT_TRUE(failing.Shown().IsEmpty());
    EXPECT_EQ(display.LCDType(), dsDCZ);
    // The failure reaches the user as exactly one error prompt.
    EXPECT_EQ(prompts.texts("error").size(), 1);
    // The first view is a separate object and still holds its profile.
    EXPECT_EQ(view.Shown().Dive(), before);
}

TEST_F(DiveViewTest, GasLabelsFollowTheTanksOfTheFamily) {
    TDiveRecord tank2;
    tank2.DPressure2 = 120;
    tank2.Tank2Volume = 12;
    tank2.DiveComputerType = 24;
    // Family 24 with tank 2 set shows both gas labels and the tacho.
    show(24, {}, tank2);
    EXPECT_TRUE(view.Labels().AirMaxShown);
    EXPECT_TRUE(view.Labels().AirAverageShown);
    EXPECT_TRUE(phys.TachoVisible);
    // The synthetic dive breathes from tank 1 alone: tank 2's figures are not computed.
    EXPECT_EQ(view.Labels().AirAverage, "---");
    TDiveRecord tank1Too = tank2;
    tank1Too.DPressure = 150;
    tank1Too.Tank1Volume = 10;
    show(24, {}, tank1Too);
    // With tank 1 filled in, both figures are computed and end in " l/min" followed by two spaces.
    EXPECT_TRUE(view.Labels().AirAverage.endsWith(" l/min  "))
        << view.Labels().AirAverage.toStdString();
    EXPECT_TRUE(view.Labels().AirMax.endsWith(" l/min  ")) << view.Labels().AirMax.toStdString();
    tank2.DiveComputerType = 20;
    // Family 20 with the same tank 2 shows neither gas label nor the tacho.
    show(20, {}, tank2);
    EXPECT_FALSE(view.Labels().AirMaxShown);
    EXPECT_FALSE(view.Labels().AirAverageShown);
    EXPECT_FALSE(phys.TachoVisible);
    TDiveRecord tank1;
    tank1.DPressure = 150;
    tank1.Tank1Volume = 10;
    tank1.DiveComputerType = 16;
    // Family 16 with tank 1 shows the average alone.
    show(16, {}, tank1);
    EXPECT_FALSE(view.Labels().AirMaxShown);
    EXPECT_TRUE(view.Labels().AirAverageShown);
    EXPECT_TRUE(view.Labels().AirAverage.endsWith(" l/min  "))
        << view.Labels().AirAverage.toStdString();
}

// A computer with a heart-rate sensor shows the gas figures even on a dive whose tank has no
// volume; nothing can be computed then, and that reads as not set, not as 0 litres a minute.
TEST_F(DiveViewTest, GasFiguresThatCannotBeComputedReadAsNotSet) {
    for (const int unit : {0, 1}) {
        SCOPED_TRACE(unit);
        context.Units.VolumeUnit = std::uint8_t(unit);
        TDiveRecord noVolume;
        noVolume.DPressure = 150;
        // The edit sets the top bit of DisplayFlags. With it both figures show, but with no tank
        // volume both read "---", in either volume unit.
        show(
            0, [](TDecodedProfile& p) { p.DisplayFlags |= 0x80000000u; }, noVolume);
        ASSERT_TRUE(view.Labels().AirAverageShown);
        ASSERT_TRUE(view.Labels().AirMaxShown);
        EXPECT_EQ(view.Labels().AirAverage, "---");
        EXPECT_EQ(view.Labels().AirMax, "---");
    }
}

TEST_F(DiveViewTest, ZoomAndPanAnEighteenMinuteDive) {
    show(16);
    // With remember on, the 18-minute dive sets the time axis to 0..18 over 9 grids.
    view.ScaleAxes({20, 10, 20, 18}, true);
    const TXAxis& x = *graph.XAxis();
    EXPECT_EQ(x.Min(), 0);
    EXPECT_EQ(x.Max(), 18);
    EXPECT_EQ(graph.xGrids(), 9);
    struct Step {
        void (TDiveView::*command)();
        double min, max;
        TZoomState zoom;
        TProfileButtons buttons;
    };
    // Each zoom-in takes two minutes off this dive's window: 18, 16, 14. Pan step 1 puts the
    // window against the end, 2..18 at level 1 and 4..18 at level 2. Zooming out at level 0
    // changes nothing.
    const Step steps[] = {
        {&TDiveView::ZoomIn, 0, 16, {1, 0, 9, 1}, {false, true, true, true, true, false}},
        {&TDiveView::PanRight, 2, 18, {1, 1, 9, 1}, {true, true, true, true, false, false}},
        {&TDiveView::ZoomIn, 4, 18, {2, 1, 9, 1}, {true, true, true, true, false, false}},
        {&TDiveView::PanLeft, 0, 14, {2, 0, 9, 1}, {false, true, true, true, true, false}},
        {&TDiveView::ZoomOut, 0, 16, {1, 0, 9, 1}, {false, true, true, true, true, false}},
        {&TDiveView::ZoomOut, 0, 18, {0, 0, 9, 0}, {false, true, false, false, false, true}},
        {&TDiveView::ZoomOut, 0, 18, {0, 0, 9, 0}, {false, true, false, false, false, true}},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        (view.*s.command)();
        EXPECT_EQ(x.Min(), s.min);
        EXPECT_EQ(x.Max(), s.max);
        EXPECT_EQ(view.Zoom(), s.zoom);
        EXPECT_EQ(view.Buttons(), s.buttons);
    }
    // Twenty zoom-ins stop at this dive's deepest level, 9.
    for (int i = 0; i < 20; ++i)
        view.ZoomIn();
    EXPECT_EQ(view.Zoom().ZoomLevel, 9);
    EXPECT_EQ(x.Max() - x.Min(), 1) << "the deepest level shows one minute";
    EXPECT_FALSE(view.Buttons().ZoomIn);
    // ResetProfile returns true when it changed the zoom and restores the default state; at level
    // 0 it returns false.
    EXPECT_TRUE(view.ResetProfile());
    EXPECT_EQ(view.Zoom(), TZoomState{});
    EXPECT_FALSE(view.ResetProfile()) << "nothing to reset at level 0";
}

TEST_F(DiveViewTest, RemovingALongPartnerClampsTheZoom) {
    show(16);
    view.ScaleAxes({20, 10, 20, 18}, true);
    graph.SetNTraces(6);
    // Trace 5 counts as a partner by its axis unit. Its last x of 300 lengthens the range the zoom
    // table covers, raising the deepest level to 28.
    TTrace& partner = *graph.Trace(5);
    partner.SetAxisUnit(QStringLiteral("PartnerTrace"));
    partner.LastX = 300;
    partner.PeakY = 40;
    view.RescaleAxes();
    EXPECT_EQ(view.Zoom().MaxZoomLevel, 28);
    for (int i = 0; i < 25; ++i)
        view.ZoomIn();
    ASSERT_EQ(view.Zoom().ZoomLevel, 25);
    // Dropping the partner shrinks the table back to 9 levels. The level and pan step are held
    // within it, and the window within 0..18.
    graph.SetNTraces(5); // Clear Partner Profile
    view.RescaleAxes();
    EXPECT_EQ(view.Zoom().MaxZoomLevel, 9);
    EXPECT_EQ(view.Zoom().ZoomLevel, 9);
    EXPECT_LE(view.Zoom().PanStep, view.Zoom().MaxPanStep);
    EXPECT_GE(graph.XAxis()->Min(), 0);
    EXPECT_LE(graph.XAxis()->Max(), 18);
}

TEST_F(DiveViewTest, ShiftAndRestoreAPartnerTrace) {
    show(16);
    view.ShiftPartnerProfile(1.0 / 15);
    // Trace 4 is no partner, so a shift with no trace 5 moves nothing.
    EXPECT_EQ(graph.Trace(4)->ShiftX, 0) << "no partner: nothing shifts";
    graph.SetNTraces(6);
    TTrace& partner = *graph.Trace(5);
    partner.SetAxisUnit(QStringLiteral("PartnerTrace"));
    partner.X = {0, 1, 2};
    partner.Y = {0, 5, 0};
    // Three steps back and one forward leave a net shift of −2/15, applied to each x.
    for (int i = 0; i < 3; ++i)
        view.ShiftPartnerProfile(-1.0 / 15);
    view.ShiftPartnerProfile(1.0 / 15);
    EXPECT_DOUBLE_EQ(partner.ShiftX, -2.0 / 15);
    EXPECT_DOUBLE_EQ(partner.X[1], 1 - 2.0 / 15);
    // Restoring removes the summed shift. Sums of fifteenths come only near zero, hence the
    // tolerance.
    view.RestorePartnerProfile();
    EXPECT_NEAR(partner.ShiftX, 0, 1e-12);
    EXPECT_NEAR(partner.X[2], 2, 1e-12);
}

TEST_F(DiveViewTest, TheBuzzerReadsOffWhenSwitchedOff) {
    for (const bool off : {false, true}) {
        SCOPED_TRACE(off);
        TDecodedProfile* p = show(16, [off](TDecodedProfile& p) {
            // The off case sets bit 0x02000000 of SettingsWord, and every sample raises alarm bits
            // 0x03.
            if (off)
                p.SettingsWord |= 0x02000000u;
            for (auto& s : p.Samples)
                s.AlarmBits = 0x03;
        });
        ASSERT_TRUE(view.MoveCursor(deepSample(*p)));
        const TDiveLabels& l = view.Labels();
        EXPECT_TRUE(l.BuzzerShown);
        EXPECT_EQ(l.BuzzerCaption, off ? "OFF" : "");
        // The marks show only with the buzzer on, and then both read "*".
        EXPECT_EQ(l.BuzzerMarksShown, !off);
        if (!off) {
            EXPECT_EQ(l.AlarmMark, "*");
            EXPECT_EQ(l.WarningMark, "*");
        }
    }
}

TEST_F(DiveViewTest, RemainingBottomTimeOnlyBelowEightyCentimetres) {
    TDecodedProfile* p = show(20, [](TDecodedProfile& p) {
        for (auto& s : p.Samples)
            s.Rbt = 120;
    });
    const int deep = deepSample(*p);
    // 50 cm of water: 49 mbar above the surface.
    p->Samples[1].Pressure = p->SurfacePressure + 49;
    // Below 0.8 m the display shows −1 for no remaining bottom time.
    ASSERT_TRUE(view.MoveCursor(1));
    EXPECT_LT(GetSampleDepthMetres(p->Samples[1]), 0.8);
    EXPECT_EQ(display.Brev.Rbt, -1);
    ASSERT_TRUE(view.MoveCursor(deep));
    EXPECT_EQ(display.Brev.Rbt, 99) << "capped at 99";
    // Marking the deep sample invalid and recomputing in place hides the value again, without
    // moving the cursor.
    p->Samples[deep].RbtInvalid = 1;
    view.UpdateCursorValues();
    EXPECT_EQ(display.Brev.Rbt, -1);
}

TEST_F(DiveViewTest, TheDialNeverPassesItsEnd) {
    for (const std::uint8_t volume : {0, 1}) {
        context.Units.VolumeUnit = volume;
        // The view holds its own copy of the units, so the context's change has to be copied in.
        view.Units = context.Units;
        TDecodedProfile* p = show(16, [](TDecodedProfile& p) {
            for (auto& s : p.Samples)
                s.SmoothSac = 200;
        });
        ASSERT_TRUE(view.MoveCursor(deepSample(*p)));
        // A SmoothSac of 200 holds the arrow at 355 in both units; 10 gives 60 in unit 0 and 53 in
        // unit 1.
        EXPECT_EQ(phys.Arrow.Position, 355) << int(volume);
        EXPECT_EQ(phys.MetricTacho, volume == 0);
        p->Samples[deepSample(*p)].SmoothSac = 10;
        view.UpdateCursorValues();
        EXPECT_EQ(phys.Arrow.Position, volume == 0 ? 60 : 53) << int(volume);
    }
}

TEST_F(DiveViewTest, NitrogenBarsHoldToTheirBoxes) {
    for (const int family : {0, 19}) {
        SCOPED_TRACE(family);
        // A StateByte of 200 would overrun either bar: Zenthra's stops at 10 and the hockey puck's
        // at 6.
        TDecodedProfile* p = show(family, [](TDecodedProfile& p) {
            for (auto& s : p.Samples)
                s.StateByte = 200;
        });
        ASSERT_TRUE(view.MoveCursor(deepSample(*p)));
        if (family == 0)
            EXPECT_EQ(display.Zenthra.N2Bar, 10);
        else
            EXPECT_EQ(display.HockeyPuck.N2Bar, 6);
    }
}

TEST_F(DiveViewTest, TheGasPageOfTheHockeyPuckIgnoresClicks) {
    TDiveRecord dive;
    // 49.6 % and 1.6 become O2 50 and a 1600 limit in the MOD call below.
    dive.O2Fraction3 = 49.6;
    dive.PPO2Limit3 = 1.6;
    TDecodedProfile* p = show(
        19,
        [](TDecodedProfile& p) {
            // Phase 7 on every sample puts the display on its gas page, info mode 6.
            for (auto& s : p.Samples)
                s.Phase = 7;
        },
        dive);
    ASSERT_TRUE(view.MoveCursor(deepSample(*p)));
    EXPECT_EQ(display.HockeyPuck.InfoMode, 6);
    EXPECT_EQ(display.HockeyPuck.O2Percent, 50);
    EXPECT_EQ(display.HockeyPuck.Mod, ComputeGasMod(1600, 50, {19, 0, false, 0}));
    EXPECT_TRUE(view.Pages().PuckGasPage);
    // A click leaves both the gas page and the page number as they were.
    view.DisplayClick();
    EXPECT_EQ(display.HockeyPuck.InfoMode, 6);
    EXPECT_EQ(view.Pages().PuckPage, 0);
}

TEST_F(DiveViewTest, TheHockeyPucksDefaultPageComparesDepthAndModInFeet) {
    context.Units.LengthUnit = 1;
    view.Units = context.Units;
    TDecodedProfile* p = show(18, [](TDecodedProfile& p) {
        for (auto& s : p.Samples) {
            s.Pressure = p.SurfacePressure + 4000; // about 40 m, 131 ft
            s.LevelReducedShown = 0;
        }
        std::fill(p.ModSeries.begin(), p.ModSeries.end(), 100.0); // feet
    });
    ASSERT_TRUE(view.MoveCursor(deepSample(*p)));
    ASSERT_NE(display.Orvisto.StopState, 0);
    EXPECT_EQ(view.Pages().PuckDefaultPage, 9) << "131 ft is beyond a MOD of 100 ft";
}

TEST_F(DiveViewTest, HockeyPuckInGaugeModeCyclesItsPages) {
    TDecodedProfile* p = show(18, [](TDecodedProfile& p) {
        p.SettingsWord |= 0x1000u; // gauge mode
        for (auto& s : p.Samples)
            s.MaxDepthMark = 0;
    });
    ASSERT_TRUE(view.MoveCursor(deepSample(*p)));
    ASSERT_EQ(view.Pages().PuckMode, 1);
    ASSERT_EQ(display.HockeyPuck.InfoMode, 3);
    std::vector<int> pages;
    for (int i = 0; i < 4; ++i) {
        view.DisplayClick();
        pages.push_back(display.HockeyPuck.InfoMode);
    }
    // From mode 3, clicks go 11, 1, 3 and round to 11 again.
    EXPECT_EQ(pages, (std::vector<int>{11, 1, 3, 11}));
    EXPECT_EQ(view.Pages().PuckPage, 11);
}

TEST_F(DiveViewTest, ZenthraStepsThroughItsPages) {
    for (const bool level : {false, true}) {
        SCOPED_TRACE(level);
        TDecodedProfile* p = show(1);
        ASSERT_FALSE(p->IsPdisOn());
        ASSERT_FALSE(p->IsHeartRateOn());
        ASSERT_TRUE(view.MoveCursor(deepSample(*p)));
        std::vector<int> pages;
        display.Zenthra.Page = 3;
        // Eight clicks with an MB level, seven without; the last one wraps back to a first page.
        for (int i = 0; i < (level ? 8 : 7); ++i) {
            // StopState and MbLevel are set before each click because the click reads them. With
            // MbLevel 0, page 6 is skipped.
            display.Zenthra.StopState = 4; // a stop state: clicks step the pages
            display.Zenthra.MbLevel = level ? 2 : 0;
            view.DisplayClick();
            pages.push_back(display.Zenthra.Page);
        }
        std::vector<int> expected =
            level ? std::vector<int>{5, 6, 7, 8, 9, 10, 11} : std::vector<int>{5, 7, 8, 9, 10, 11};
        ASSERT_EQ(pages.size(), expected.size() + 1);
        EXPECT_EQ(std::vector<int>(pages.begin(), pages.end() - 1), expected);
        EXPECT_TRUE(pages.back() >= 1 && pages.back() <= 3) << pages.back();
        EXPECT_EQ(view.Pages().ZenthraPage, pages.back());
    }
}

TEST_F(DiveViewTest, KestoRulSwitchesBetweenItsInfoModes) {
    TDecodedProfile* p = show(24);
    ASSERT_TRUE(view.MoveCursor(deepSample(*p)));
    // From mode 10 a click goes to 3, then to 12, then back to the automatic mode, held to at most
    // 10.
    display.KestoRul.InfoMode = 10;
    view.DisplayClick();
    EXPECT_EQ(display.KestoRul.InfoMode, 3);
    view.DisplayClick();
    EXPECT_EQ(display.KestoRul.InfoMode, 12);
    view.DisplayClick();
    EXPECT_EQ(display.KestoRul.InfoMode, std::min<int>(view.Pages().AutoInfoMode, 10));
}

} // namespace
