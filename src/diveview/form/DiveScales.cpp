/*
 * Chooses the chart's axis ranges and grid counts from tables of round step values. For depth and
 * for time, the first table step that covers the dive's maximum is used, and the grid table entry
 * at the same index gives the number of divisions. The second trace's range is then fitted to the
 * vertical division count that depth has just set. ScaleAxes either replaces the scales (remember)
 * or only widens them, so a partner profile scaled after the dive can enlarge the axes but not
 * shrink them. It also derives the visible time window from TZoomState and leaves the stored zoom
 * values to ClampZoom.
 */
#include "diveview/form/DiveScales.h"

#include <algorithm>
#include <cmath>

const std::array<int, 32> MetricDepthSteps{1,   2,   4,   6,   8,   10,  12,  14,  16,  18, 20,
                                           25,  30,  35,  40,  45,  50,  60,  70,  80,  90, 100,
                                           120, 140, 160, 180, 200, 250, 300, 400, 500, 600};
const std::array<int, 32> ImperialDepthSteps{
    3,   6,   12,  18,  24,  30,  36,  42,  48,  54,  60,  75,  90,  105,  120,  135,
    150, 180, 210, 240, 270, 300, 360, 420, 480, 540, 600, 750, 900, 1200, 1500, 1800};
// Grid counts parallel to both depth tables, index for index, chosen so each step divides evenly.
// For example, step 25 at index 11 gets 5 divisions of 5.
const std::array<int, 32> DepthGrids{1,  2, 4, 6, 8, 10, 6, 7, 8, 9, 10, 5, 6, 7, 8,  9,
                                     10, 6, 7, 8, 9, 10, 6, 7, 8, 9, 10, 5, 6, 8, 10, 6};
const std::array<int, 40> TimeSteps{1,   2,   4,   6,   8,   10,  12,  14,   16,   18,
                                    20,  25,  30,  35,  40,  45,  50,  55,   60,   70,
                                    80,  90,  100, 110, 120, 150, 180, 240,  300,  360,
                                    420, 480, 540, 600, 660, 720, 900, 1080, 1260, 1440};
// Grid counts parallel to TimeSteps. For example, step 50 at index 16 gets 10 divisions of 5
// minutes.
const std::array<int, 40> TimeGrids{5,  10, 4,  6,  8,  10, 6,  7,  8,  9,  10, 5,  6,  7,
                                    8,  9,  10, 11, 12, 7,  8,  9,  10, 11, 12, 10, 12, 8,
                                    10, 12, 7,  8,  9,  10, 11, 12, 5,  6,  7,  12};

// Any lengthUnit other than 1 uses the metric table. Example: 23 m passes 20 and stops at 25,
// index 11. Exactly 20 also gives 25, because the comparison is strict.
int DepthStepIndex(int depthMax, int lengthUnit) {
    const auto& steps = lengthUnit == 1 ? ImperialDepthSteps : MetricDepthSteps;
    for (int i = 0; i < int(steps.size()); ++i)
        if (steps[i] > depthMax)
            return i;
    return int(steps.size()) - 1;
}

// Unlike depth, the comparison here is >=, so 50 minutes stays on step 50. Example: 47 minutes
// gives index 16.
int TimeStepIndex(int timeMax) {
    timeMax = std::min(timeMax, MaxTimeMinutes);
    for (int i = 0; i < int(TimeSteps.size()); ++i)
        if (TimeSteps[i] >= timeMax)
            return i;
    return int(TimeSteps.size()) - 1;
}

namespace {

// floor and ceiling of a / b for b > 0.
int floorDiv(int a, int b) {
    // These go through double, so negative quotients round toward minus and plus infinity rather
    // than toward zero as integer division would.
    return int(std::floor(double(a) / b));
}
int ceilDiv(int a, int b) {
    return int(std::ceil(double(a) / b));
}

} // namespace

// Worked cases with yGrids 10. Low 19 and high 20 give low 10 and high 20 with step 1; the 9
// degrees of slack shift both by 4, to 14 .. 24. High -3 and low -8 give 0 .. -10. High 20 and low
// -5 give n 8 divisions above zero and 2 below, with 3 degrees each, so 24 .. -6.
bool TemperatureRange(int H, int L, int yGrids, TTemperatureRange& range) {
    if (H < L)
        return false;
    yGrids = std::max(yGrids, 1);
    int high = 0, low = 0;
    if (L >= 0) {
        // Integer division truncates toward zero: L 12 gives 0, L 18 gives 10 and L 3 gives 0.
        low = ((L - 5) / 10) * 10;
        high = low == H ? low + yGrids : low + ceilDiv(H - low, yGrids) * yGrids;
        const int step = (high - low) / yGrids;
        // The range is centred only when the slack exceeds one step, and the shift is kept a whole
        // number of steps so the grid lines stay on the same degrees.
        if (step > 0 && step < (high - low) - (H - L)) {
            const int shift = (((L - low) - (high - H)) / 2) / step * step;
            high += shift;
            low += shift;
        }
    } else if (H <= 0) {
        high = ((H + 5) / 10) * 10;
        low = L == high ? high - yGrids : high + floorDiv(L - high, yGrids) * yGrids;
    } else if (yGrids < 2) {
        // One division cannot put zero on a grid line inside the range.
        high = H;
        low = L;
    } else {
        // n is the number of divisions above zero, in proportion to H's share of the span. It is
        // clamped so that each side keeps at least one division.
        const int n =
            std::clamp(int(std::floor(double(H) * yGrids / (H - L) + 0.5)), 1, yGrids - 1);
        const int m = yGrids - n;
        const int a = ceilDiv(H, n);
        const int b = ceilDiv(-L, m);
        // s is the larger of the two per-division sizes, so both H and L fit. Zero then falls on
        // the grid line n divisions below the top.
        const int s = a > b ? a : b;
        high = n * s;
        low = -m * s;
    }
    range = {high, low};
    return true;
}

void ScaleAxes(TMultGraph& graph, TZoomState& zoom, int secondTrace, int lengthUnit,
               const TScaleRequest& request, bool remember) {
    TTrace& depth = *graph.Trace(0);
    // Depth: drawn from Max 0 at the top down to Min.
    if (request.DepthMax > 0) {
        const int i = DepthStepIndex(request.DepthMax, lengthUnit);
        const int step = (lengthUnit == 1 ? ImperialDepthSteps : MetricDepthSteps)[i];
        // Without remember the depth only deepens. Min holds the deep end of the depth scale as a
        // positive number.
        if (remember || step > depth.Min()) {
            depth.SetMin(step);
            graph.SetyGrids(DepthGrids[i]);
        }
    } else if (remember) {
        depth.SetMin(10);
        graph.SetyGrids(10);
    }

    // The second trace.
    if (graph.NTraces() > 1) {
        TTrace& second = *graph.Trace(1);
        // This uses the grid count that the depth scale may just have set, so the second trace's
        // lines coincide with the depth lines.
        const int yGrids = std::max(graph.yGrids(), 1);
        if (secondTrace == stWorkload) {
            // Workload and heart rate are set on every call, with or without remember. With yGrids
            // 6, workload gets ceil(10/6)*60 = 120 and heart rate gets floor(21/6)*60 = 180.
            second.SetMax(ceilDiv(10, yGrids) * 10 * yGrids);
            second.SetMin(0);
        } else if (secondTrace == stHeartRate) {
            second.SetMax(floorDiv(21, yGrids) * 10 * yGrids);
            second.SetMin(0);
        } else {
            TTemperatureRange r;
            // A request with TempHigh below TempLow gives no range. Without remember the second
            // trace is then left unchanged.
            if (!TemperatureRange(request.TempHigh, request.TempLow, yGrids, r)) {
                if (remember) {
                    second.SetMax(yGrids);
                    second.SetMin(0);
                }
            } else {
                if (remember || r.High > second.Max())
                    second.SetMax(r.High);
                if (remember || r.Low < second.Min())
                    second.SetMin(r.Low);
            }
        }
    }

    // Time.
    TXAxis& time = *graph.XAxis();
    if (request.TimeMax < 1) {
        if (remember) {
            // A dive without a profile shows 0 .. 10, not the window of the dive before.
            time.SetMin(0);
            time.SetMax(10);
            time.FullMin = 0;
            time.FullMax = 10;
        }
        graph.SetxGrids(10);
    } else {
        const int i = TimeStepIndex(request.TimeMax);
        // When the current time scale is replaced, MaxZoomLevel clamped to 0..39 indexes the
        // table.
        if (remember || TimeSteps[i] > TimeSteps[std::clamp(zoom.MaxZoomLevel, 0, 39)]) {
            zoom.MaxZoomLevel = i;
            const int level = std::min(zoom.ZoomLevel, i);
            // Example: 47 minutes gives i 16 (50). At zoom level 2 the width is TimeSteps[14] = 40
            // and MaxPanStep is ceil(50/40)-1 = 1. Pan step 1 starts at 40, which is pulled back
            // to 10 so the window 10 .. 50 ends at the whole dive.
            const int width = TimeSteps[i - level];
            zoom.MaxPanStep = level == 0 ? 0 : ceilDiv(TimeSteps[i], width) - 1;
            // The stored step stays: a longer partner scaled next may still reach it.
            int start = width * std::clamp(zoom.PanStep, 0, zoom.MaxPanStep);
            if (start + width > TimeSteps[i])
                start = TimeSteps[i] - width;
            time.SetMin(start);
            time.SetMax(start + width);
            graph.SetxGrids(TimeGrids[i - level]);
            time.FullMin = 0;
            time.FullMax = TimeSteps[i];
        }
    }

    // The traces from index 2 on (warnings, alarms, MOD and partner traces) take the depth trace's
    // range, so they are drawn against the depth axis.
    for (int t = 2; t < graph.NTraces(); ++t) {
        graph.Trace(t)->SetMin(depth.Min());
        graph.Trace(t)->SetMax(depth.Max());
    }
}

void ClampZoom(TZoomState& zoom) {
    // max(…, 0) keeps the upper bound from falling below the lower bound when a maximum is
    // negative.
    zoom.ZoomLevel = std::clamp(zoom.ZoomLevel, 0, std::max(zoom.MaxZoomLevel, 0));
    zoom.PanStep = std::clamp(zoom.PanStep, 0, std::max(zoom.MaxPanStep, 0));
}
