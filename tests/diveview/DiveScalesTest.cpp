// The dive window's scales as tables: depth steps and their grids, the second trace's ranges, the
// time steps; the model captions, the gas MOD and the shift repeat's waits.

#include "diveview/form/DiveScales.h"
#include "core/decode/ProfileConversions.h"
#include "diveview/form/DiveCaption.h"
#include "diveview/form/GasMod.h"
#include "diveview/form/ShiftRepeat.h"

#include <gtest/gtest.h>

namespace {

// Runs the dive chart's scaling rules through ScaleAxes and the free functions beside it, each
// against a table of cases. Chart keeps a five-trace graph and a zoom state between its scale
// calls, so a test can scale for one dive, then another, and see what carries over. In these
// requests the third value is the deepest depth and the fourth the dive's minutes. With remember
// off, a new dive can only widen the scales left by the last one. TemperatureRange, DiveCaption,
// ComputeGasMod and TShiftRepeat::WaitAfterStep are checked as plain functions of their inputs.
struct Chart {
    TMultGraph graph;
    TZoomState zoom;
    Chart() { graph.SetNTraces(5); }
    // The defaults are the temperature second trace and unit 0, the metric one in the depth cases.
    // Remember defaults to true, which lets a new dive replace the old scales instead of only
    // widening them.
    void scale(TScaleRequest r, bool remember = true, int second = stTemperature, int unit = 0) {
        ScaleAxes(graph, zoom, second, unit, r, remember);
    }
};

// One row of the depth table: the dive's deepest value and its unit, the Min the depth trace must
// take, and the count of y grid lines.
struct DepthCase {
    int depthMax, unit;
    double step;
    int grids;
};

TEST(DiveScales, DepthTakesTheFirstStepBeyondTheDive) {
    // 10 m takes 12 over 6 grids while 9 m takes 10 over 10, and 1 m takes 2 over 2. 599 and 600 m
    // both take 600. The tables end at 600 m and 1800 ft, so 900 m and 5000 ft stay there. A zero
    // or negative depth falls back to 10 over 10 grids.
    const DepthCase cases[] = {
        {10, 0, 12, 6},     {9, 0, 10, 10},   {1, 0, 2, 2},    {599, 0, 600, 6},
        {600, 0, 600, 6},   {900, 0, 600, 6}, {33, 1, 36, 6},  {1800, 1, 1800, 6},
        {5000, 1, 1800, 6}, {0, 0, 10, 10},   {-3, 1, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depthMax << (c.unit ? " ft" : " m"));
        Chart chart;
        // Scaling a 55 m dive first proves that the second call, with remember on, shrinks the
        // depth axis rather than keeping the deeper scale.
        chart.scale({0, 0, 55, 100}, true, stTemperature, c.unit); // a previous dive's scale
        chart.scale({0, 0, c.depthMax, 30}, true, stTemperature, c.unit);
        EXPECT_EQ(chart.graph.Trace(0)->Min(), c.step);
        EXPECT_EQ(chart.graph.yGrids(), c.grids);
        // Traces 2 to 4 must take the same Min as the depth trace.
        for (int t = 2; t < 5; ++t)
            EXPECT_EQ(chart.graph.Trace(t)->Min(), c.step) << "trace " << t;
    }
}

TEST(DiveScales, WithoutRememberTheScalesOnlyWiden) {
    Chart chart;
    chart.scale({20, 10, 25, 30});
    // Without remember, an 8 m, 10-minute dive keeps the 30 m depth and the 30-minute time set by
    // the 25 m, 30-minute dive before it.
    chart.scale({0, 1, 8, 10}, false);
    EXPECT_EQ(chart.graph.Trace(0)->Min(), 30);
    EXPECT_EQ(chart.graph.XAxis()->Max(), 30);
    // A larger dive still widens them: 45 m goes to the 50 m step and the full time to 70 minutes,
    // which raises the deepest zoom level to 19.
    chart.scale({0, 1, 45, 70}, false);
    EXPECT_EQ(chart.graph.Trace(0)->Min(), 50);
    EXPECT_EQ(chart.graph.XAxis()->FullMax, 70);
    EXPECT_EQ(chart.zoom.MaxZoomLevel, 19);
}

// The inputs are the measured high and low and the grid count; max and min are the axis ends
// expected.
struct TemperatureCase {
    int high, low, grids;
    int max, min;
};

TEST(DiveScales, TemperatureAxisKeepsWholeDegreesOnGridLines) {
    // Each result spans its grids in whole steps, so the grid lines fall on whole degrees. For
    // example, 3 to −2 over 10 grids gives −4 to 6 in steps of one degree.
    const TemperatureCase cases[] = {
        {25, 18, 6, 28, 10},  // room left but less than a step of shift
        {3, -2, 10, 6, -4},   // zero on a grid line
        {-2, -7, 10, 0, -10}, // below zero
        {20, 20, 5, 24, 14},  // 10 .. 20 in steps of 2, shifted two steps up
        {10, 10, 10, 15, 5},  // 0 .. 10, shifted five steps up
        {5, -5, 1, 5, -5},    // one division: no division by zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.high << ".." << c.low << " /" << c.grids);
        TTemperatureRange r;
        ASSERT_TRUE(TemperatureRange(c.high, c.low, c.grids, r));
        EXPECT_EQ(r.High, c.max);
        EXPECT_EQ(r.Low, c.min);
    }
    // With high 0 below low 1 the function returns false, and the caller keeps its axis as it was.
    TTemperatureRange none;
    EXPECT_FALSE(TemperatureRange(0, 1, 10, none)) << "high below low keeps the axis";
}

TEST(DiveScales, SecondTraceByChoice) {
    struct Case {
        int second, depthMax;
        double max, min;
    };
    const Case cases[] = {
        {stWorkload, 9, 100, 0},  // 10 grids: ceil(10 / 10) x 10 x 10
        {stWorkload, 10, 120, 0}, // 6 grids: ceil(10 / 6) x 60
        {stHeartRate, 9, 200, 0}, // floor(21 / 10) x 100
        {stHeartRate, 10, 180, 0},
        {stTemperature, 0, 10, 0}, // high below low with Remember: yGrids .. 0
    };
    for (const auto& c : cases) {
        Chart chart;
        // The depth picks the grid count that the second trace's range is divided into. As in the
        // depth table, 9 m gives 10 grids and 10 m gives 6, so the workload and heart-rate ranges
        // change with the depth alone.
        chart.scale({0, 1, c.depthMax, 30}, true, c.second);
        EXPECT_EQ(chart.graph.Trace(1)->Max(), c.max) << c.second << " " << c.depthMax;
        EXPECT_EQ(chart.graph.Trace(1)->Min(), c.min) << c.second << " " << c.depthMax;
    }
}

TEST(DiveScales, TimeTakesTheFirstStepHoldingTheDive) {
    struct Case {
        int minutes;
        double max;
        int grids;
    };
    // 18 minutes stays 18 over 9 grids, 19 goes to 20 over 10, and 125 goes to 150. The table ends
    // at 1440, so 5000 minutes shows 1440 over 12 grids.
    const Case cases[] = {{18, 18, 9},    {19, 20, 10},     {1, 1, 5},
                          {125, 150, 10}, {1440, 1440, 12}, {5000, 1440, 12}};
    for (const auto& c : cases) {
        Chart chart;
        chart.scale({0, 0, 10, c.minutes});
        EXPECT_EQ(chart.graph.XAxis()->Max(), c.max) << c.minutes;
        // At zoom level 0 the shown maximum and the full maximum agree.
        EXPECT_EQ(chart.graph.XAxis()->FullMax, c.max) << c.minutes;
        EXPECT_EQ(chart.graph.xGrids(), c.grids) << c.minutes;
    }
}

TEST(DiveScales, ADiveWithoutTimeShowsZeroToTenNotThePannedWindow) {
    Chart chart;
    chart.scale({0, 0, 10, 100});
    // A nonzero level and pan step move the shown window off 0, as the next check confirms.
    chart.zoom.ZoomLevel = 2;
    chart.zoom.PanStep = 1;
    chart.scale({0, 0, 10, 100});
    ASSERT_NE(chart.graph.XAxis()->Min(), 0);
    // A zero-minute dive ignores that zoom state and falls back to 0 to 10 minutes over 10 grids.
    chart.scale({0, 0, 10, 0});
    EXPECT_EQ(chart.graph.XAxis()->Min(), 0);
    EXPECT_EQ(chart.graph.XAxis()->Max(), 10);
    EXPECT_EQ(chart.graph.xGrids(), 10);
}

TEST(DiveScales, ZoomWiderThanTheTableIsHeldToIt) {
    // A zoom level left from a longer dive never indexes before the table.
    Chart chart;
    // Level 30 with pan step 3 suits a long dive's table. The 4-minute dive's table allows only
    // level 2.
    chart.zoom = {30, 3, 30, 5};
    chart.scale({0, 0, 10, 4});
    // ScaleAxes resets the deepest level to 2 and places a one-minute window at 3 to 4, inside the
    // short dive. ClampZoom then brings the level itself down.
    EXPECT_EQ(chart.zoom.MaxZoomLevel, 2);
    EXPECT_EQ(chart.graph.XAxis()->Min(), 3);
    EXPECT_EQ(chart.graph.XAxis()->Max(), 4);
    ClampZoom(chart.zoom);
    EXPECT_EQ(chart.zoom.ZoomLevel, 2);
    EXPECT_LE(chart.zoom.PanStep, chart.zoom.MaxPanStep);
}

TEST(DiveCaption, NamesTheModelOfEachFamily) {
    struct Case {
        int family;
        bool old;
        std::uint32_t word;
        const char* caption;
    };
    const Case cases[] = {
        {0, false, 0, "Dive"},
        {0, false, 1, "Dive  [Corvane Zenthra Pryn]"},
        {1, false, 0, "Dive  [Corvane Zenthra Vexa]"},
        {2, false, 0, "Dive  [Corvane Zenthra Holt]"},
        {16, false, 0, "Dive  [Corvane Kesto Mek]"},
        {20, false, 0, "Dive  [Corvane Kesto Dax]"},
        {24, false, 0, "Dive  [Corvane Kesto Rul]"},
        {28, false, 0, "Dive  [Corvane Kesto Q]"},
        {18, false, 0x0448793E, "Dive  [Corvane Orvisto Osk]"},
        {18, false, 0x0640F038, "Dive  [Corvane Orvisto Yel]"},
        {19, false, 0x0860101A, "Dive  [Corvane Orvisto Pim]"},
        {19, false, 0x0860181E, "Dive  [Corvane Orvisto Navrel]"},
        {18, false, 0x3C6F7FFE, "Dive  [Corvane Orvisto Rul]"},
        {19, false, 0x3D6F7FFE, "Dive  [Corvane Orvisto Rul 2G]"},
        {18, false, 0x3D6F7FFE, "Dive  [Corvane Orvisto]"},
        {19, false, 0x3DEF7FFE, "Dive  [Corvane Orvisto Rul 3G]"},
        {19, false, 7, "Dive  [Corvane Orvisto]"},
        {17, false, 0, "Dive"},
        {52, true, 0, "Dive  [Orvisto Brev J/Brev Q]"},
        {44, true, 0, "Dive  [Orvisto Brev]"},
        {62, true, 0, "Dive  [Orvisto Varo/Varo Ilt]"},
        {63, true, 0, "Dive  [Orvisto Mek]"},
        {164, true, 0, "Dive  [Orvisto Brev J O2/Brev Q O2]"},
        {244, true, 0, "Dive  [Orvisto Brev J Nitrox/Brev Q Nitrox]"},
        {255, true, 0, "Dive  [Orvisto Mek Nitrox/Mek Quon]"},
        {24, true, 0, "Dive"},
    };
    // Families 18 and 19 read the word. The same 0x3D6F7FFE names the Rul 2G under 19 but only the
    // plain model under 18, and an unknown word such as 7 also gives the plain name. Family 0
    // gives the bare caption with word 0 and a model with word 1. An old family missing from the
    // table, such as 24, gives the bare caption.
    for (const auto& c : cases)
        EXPECT_EQ(DiveCaption(std::uint8_t(c.family), c.old, c.word), QString::fromUtf8(c.caption))
            << c.family << (c.old ? " old" : "");
    // 0x13011 is (19 << 12) | 0x11, the form typeOf in the view tests builds for families up to 2,
    // and it yields 19. 0x118 yields its low byte, 0x18, which is 24.
    EXPECT_EQ(DiveModelFamily(0x13011), 19);
    EXPECT_EQ(DiveModelFamily(0x118), 24);
}

TEST(GasMod, AirAndTheAltitudeTableAreHeld) {
    const TGasModDive sea{0, 0, false, 0};
    // 1.4 bar of air at sea level: (1400 x 66828 + 0x3500 / 2) div 0x3500 = 6896 mbar absolute,
    // less 1000 mbar of surface.
    const double air = ComputeGasMod(1400, 21, sea);
    EXPECT_EQ(air, PressureToDecimetres(5896, false) / 10.0);
    EXPECT_EQ(ComputeGasMod(1400, 0, sea), air) << "an unset O2 percentage is air";
    EXPECT_EQ(ComputeGasMod(1400, 15, sea), air) << "less than 21 % counts as air";
    // A richer gas reaches the same 1.4 bar limit at a shallower depth.
    EXPECT_LT(ComputeGasMod(1400, 32, sea), air);
    TGasModDive high = sea;
    // Index 4 gives a deeper MOD than sea level. Index 9 gives the same as 4, and −3 the same as
    // sea level, so an index outside the table is held to its ends.
    high.AltitudeIdx = 4;
    TGasModDive beyond = sea;
    beyond.AltitudeIdx = 9;
    EXPECT_GT(ComputeGasMod(1400, 32, high), ComputeGasMod(1400, 32, sea));
    EXPECT_EQ(ComputeGasMod(1400, 32, beyond), ComputeGasMod(1400, 32, high));
    TGasModDive negative = sea;
    negative.AltitudeIdx = -3;
    EXPECT_EQ(ComputeGasMod(1400, 32, negative), ComputeGasMod(1400, 32, sea));
    TGasModDive other = sea;
    other.Family = 24; // no gas arithmetic: the limit itself is converted
    EXPECT_EQ(ComputeGasMod(1400, 32, other), PressureToDecimetres(1400, false) / 10.0);
    TGasModDive feet = sea;
    // In feet, the same 5896 mbar goes through PressureToFeet instead of decimetres divided by
    // ten.
    feet.LengthUnit = 1;
    EXPECT_EQ(ComputeGasMod(1400, 21, feet), PressureToFeet(5896, false));
}

TEST(ShiftRepeat, WaitsASecondLessTheStep) {
    // The wait is 100 × (1 − step), with a floor of 1. So 0.05 gives 95, 0.5 gives 50, and a step
    // of 1 or more gives 1.
    const std::pair<double, int> cases[] = {{0.05, 95}, {0, 100}, {0.5, 50}, {1, 1}, {3, 1}};
    for (const auto& [seconds, wait] : cases)
        EXPECT_EQ(TShiftRepeat::WaitAfterStep(seconds), wait) << seconds;
}

} // namespace
