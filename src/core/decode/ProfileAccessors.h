#pragma once
// What the dive window, its emulated display and panels, printing and the exporters read of one
// decoded sample: value getters (GetSample...), raw tests (IsSample...) and tests gated by the
// user's alarm options (ShowSample...). Each takes a sample of a TDecodedProfile (from Samples or
// TDecodedProfile::GetSample) and reaches the profile through its Owner, which must be set and
// alive. The look-back tests read earlier samples of the same profile.
// Thread: the profile's thread (some getters call the profile's calculator). Nothing throws.

#include "core/decode/DecodeProfile.h"

#include <cstdint>

// Depth and pressure.
double GetSampleDepthMetres(const TProfileSample& s);
double GetSampleDepth(const TProfileSample& s);             // metres or feet by LengthUnit()
double GetSampleOverpressure(const TProfileSample& s);      // bar
std::int16_t GetSampleTemperature(const TProfileSample& s); // whole deg C or deg F
int TankPressureToBar(int p);
int TankPressureToPsi(int p);
double GetSampleMod(const TProfileSample& s); // metres or feet by LengthUnit()

// Ascent, gas consumption, oxygen.
int GetSampleAscentPercent(const TProfileSample& s);
int GetSampleAscentPercentStep(const TProfileSample& s);
float GetSampleSmoothSac(const TProfileSample& s);
std::uint8_t GetSampleCns(const TProfileSample& s);
double GetSamplePpO2(const TProfileSample& s);
int GetSampleInertPercent(const TProfileSample& s);
int GetSampleO2Percent(const TProfileSample& s);

// Model state levels and tissues.
std::uint8_t GetSampleWorkloadLevel(const TProfileSample& s);
std::uint8_t GetSampleThermalLevel(const TProfileSample& s);
std::uint8_t GetSampleBubbleLevel(const TProfileSample& s);
std::uint8_t GetSampleMbLevel(const TProfileSample& s);
std::uint32_t GetSampleTissueLoad(const TProfileSample& s, int i);
int GetSampleTissuePercent(const TProfileSample& s, int i);
std::uint32_t GetSampleTissueColor(const TProfileSample& s, int i); // 0x00BBGGRR

// Stops.
int GetSampleStopTime(const TProfileSample& s);
int GetSampleLevelStopTime(const TProfileSample& s);
int GetSampleAltStopTime(const TProfileSample& s);
int GetSampleAltLevelStopTime(const TProfileSample& s);
int GetSampleAscentTime(const TProfileSample& s);
int GetSampleLevelAscentTime(const TProfileSample& s);
int GetSampleAltAscentTime(const TProfileSample& s);
int GetSampleAltLevelAscentTime(const TProfileSample& s);
int GetSampleStopState(const TProfileSample& s);
int GetSampleLevelStopState(const TProfileSample& s);
int GetSampleAltStopState(const TProfileSample& s);
int GetSampleAltLevelStopState(const TProfileSample& s);
int GetSampleStopCeiling(const TProfileSample& s, int level, bool atAltitude); // 1/4096 bar
int GetSampleStopDepth(const TProfileSample& s);
int GetSampleLevelStopDepth(const TProfileSample& s);
int GetSampleAltStopDepth(const TProfileSample& s);
int GetSampleAltLevelStopDepth(const TProfileSample& s);

// Raw tests and their forms gated by the alarm options.
bool IsSampleAscentAlarm(const TProfileSample& s);
bool ShowSampleAscentAlarm(const TProfileSample& s);
bool IsSampleCns100(const TProfileSample& s);
bool ShowSampleCns100(const TProfileSample& s);
bool IsSampleCns75(const TProfileSample& s);
bool ShowSampleCns75(const TProfileSample& s);
bool IsSampleMissedDeco(const TProfileSample& s);
bool ShowSampleMissedDeco(const TProfileSample& s);
bool IsSampleRbt3(const TProfileSample& s);
bool ShowSampleRbt3(const TProfileSample& s);
bool IsSampleRbt0(const TProfileSample& s);
bool ShowSampleRbt0(const TProfileSample& s);
bool IsSampleWorkload(const TProfileSample& s);
bool ShowSampleWorkload(const TProfileSample& s);
bool IsSamplePpO2High(const TProfileSample& s);
bool ShowSamplePpO2High(const TProfileSample& s);
bool IsSampleDepthLimit(const TProfileSample& s);
bool ShowSampleDepthLimit(const TProfileSample& s);
bool IsSampleDiveTimeLimit(const TProfileSample& s);
bool ShowSampleDiveTimeLimit(const TProfileSample& s);

// Tests of the emulated display.
bool HasSampleLevelStop(const TProfileSample& s);
bool IsSampleNoStop(const TProfileSample& s);
bool IsSampleNoLevelStop(const TProfileSample& s);
bool IsSampleAscending(const TProfileSample& s);
bool IsSampleCnsShown(const TProfileSample& s);
bool IsSampleReserveWarning(const TProfileSample& s);
bool IsSampleDepthLimitShown(const TProfileSample& s);
bool IsSampleDiveTimeLimitShown(const TProfileSample& s);
bool IsSampleWarningSign(const TProfileSample& s);

// Held tests: true at this sample, or nearly so and held at the previous one.
bool RbtLowHeld(const TProfileSample& s);
bool ReserveHeld(const TProfileSample& s);
bool DepthLimitHeld(const TProfileSample& s);
// Fills p.HeldTests from its samples and limits, so that each held test above looks back one
// step; called by the profile's construction once the replay has set the limits.
void BuildHeldTests(TDecodedProfile& p);
