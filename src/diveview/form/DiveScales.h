#pragma once
// The scales of the dive window's chart: the depth and time step tables with their grid counts,
// the second trace's range (temperature, workload or heart rate) and the zoom and pan window on
// the time axis. ScaleAxes writes them into the chart (trace 0 depth, trace 1 second trace,
// traces 2 and up follow the depth scale). UI thread only.

#include "diveview/MultGr.h"

#include <array>

// What the second trace shows (the main window's trace choice).
enum TSecondTrace { stTemperature = 0, stWorkload = 1, stHeartRate = 2 };

extern const std::array<int, 32> MetricDepthSteps;   // metres
extern const std::array<int, 32> ImperialDepthSteps; // feet
extern const std::array<int, 32> DepthGrids;
extern const std::array<int, 40> TimeSteps; // minutes
extern const std::array<int, 40> TimeGrids;
inline constexpr int MaxTimeMinutes = 1440;

// The first depth step greater than depthMax; depths at or beyond the last step take the last.
int DepthStepIndex(int depthMax, int lengthUnit);
// The first time step that holds timeMax minutes (capped at 1440).
int TimeStepIndex(int timeMax);

// The zoom and pan state: level 0 shows the whole dive; the window is step(MaxZoomLevel -
// ZoomLevel) wide and starts PanStep widths from 0, never running past the whole dive.
struct TZoomState {
    int ZoomLevel = 0;
    int PanStep = 0;
    int MaxZoomLevel = 0; // the time step that holds the whole dive
    int MaxPanStep = 0;
    bool operator==(const TZoomState&) const = default;
};

// The second trace's range for temperatures high .. low on a chart of yGrids divisions: grid
// lines on whole degrees, zero on a grid line when the range spans it. False when high < low.
struct TTemperatureRange {
    int High = 0, Low = 0;
};
bool TemperatureRange(int high, int low, int yGrids, TTemperatureRange& range);

struct TScaleRequest {
    int TempHigh = 0, TempLow = 0, DepthMax = 0, TimeMax = 0;
};

// Scales depth, second trace and time. remember replaces the scales; otherwise they only widen
// (a partner profile). The zoom level and pan step used for the window are held to the new
// maxima; the stored ones are left for the caller to clamp once every scale of a rescale, partners
// included, is applied (ClampZoom).
void ScaleAxes(TMultGraph& graph, TZoomState& zoom, int secondTrace, int lengthUnit,
               const TScaleRequest& request, bool remember);
// Holds the zoom level and pan step to their maxima.
void ClampZoom(TZoomState& zoom);
