#pragma once
// The settings window's value rules, free of widgets: the steps and ranges of the unit-dependent
// edits, nearest-step tables, default settings per model, the clock's local presentation, the
// texts the window shows, and the checks before a write.

#include "link/DCSettings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dcsettings {

// Nearest integer, halves to the even neighbour.
long long RoundEven(double x);

// Index of the table entry nearest to `value`; on a tie the first.
int WorkSensitivityStep(int value);
int MixResetStep(int value);
int WorkSensitivityOfStep(int index); // clamped to the table
int MixResetHoursOfStep(int index);   // 0 = never

// A ppO2 value (mbar) on its edit: the nearest multiple of 50, halves to even.
int PPO2OnStep(int mbar);

struct TStepRange {
    int Min = 0, Max = 0, Step = 1;
};
// An edit position in its range, and the stored value that position stands for.
struct TOnStep {
    int Position = 0;
    std::uint16_t Value = 0;
};

// Depth limit (centimetres of fresh water). `fine`: model 17 or Rul 2G (5 ft / 1 m steps).
TStepRange DepthLimitRange(bool feet, bool fine);
TOnStep DepthLimitOnStep(std::uint16_t value, bool feet, bool salt, bool fine);
std::uint16_t DepthLimitOfPosition(int position, bool feet, bool salt);

// Tank pressures (1/128 bar).
enum class TTankPressure { Reserve, Warning, FullTank };
TStepRange TankPressureRange(TTankPressure kind, bool psi);
TOnStep TankPressureOnStep(TTankPressure kind, std::uint16_t value, bool psi);
std::uint16_t TankPressureOfPosition(TTankPressure kind, int position, bool psi);
// The pressure unit: model 17 follows its psi switch, the others the depth unit.
bool PressureInPsi(const TDCSettings& s);

// Default settings of the connected model.
struct TDefaultsResult {
    bool Supported = false;
    bool UsePCTime = false;       // "Use PC time" is to be checked
    bool ClearPPO2MaxOff = false; // "set ppO2max to OFF" is to be unchecked
};
TDefaultsResult SetDefaults(TDCSettings& work, bool metric);
inline constexpr const char* DefaultsUnsupported =
    "Reset to default settings: This version of Fathomlog does not support your dive computer "
    "model.";

// The clock: half-seconds since 1 January 2000 (UTC) and local day numbers.
double PickerOfClock(std::uint32_t clock, std::int16_t utcOffset);
std::uint32_t ClockOfPicker(double dateTime, std::int16_t utcOffset);
int AlarmMinutesOfPicker(double dateTime);
// Changed when the clock was set and it differs by 20 half-seconds or more either way.
bool ClockDiffers(std::uint32_t work, std::uint32_t reference, bool clockChanged);

// Safety stop mode in SwitchesA.
enum class TSafetyStopMode { Manual, Auto, Off };
TSafetyStopMode SafetyStopModeOf(const TDCSettings& s);
void SetSafetyStopMode(TDCSettings& s, TSafetyStopMode mode);

// Texts of the window.
std::string UTCOffsetText(int minutes);
std::string SerialNumberText(std::uint32_t serial);
std::string TotalDiveTimeText(std::uint32_t minutes);
std::string MixResetText(int hours);
std::string AmbientPressureText(const TDCSettings& s);
std::string MaxDepthEverText(std::uint16_t centimetres, bool feet);
std::string BatteryInfoText(int state);
// The battery gauge of the models outside 17-19: the charge (of 65536) in percent.
int BatteryPercent(std::uint16_t level);
// The PC-time panels: "9:05:07" with a blank before a one-digit hour (and the morning or
// afternoon text in 12-hour mode); the date as "d.MM.yyyy" or "M/dd/yyyy", a one-digit first part
// again after a blank.
std::string PCTimeText(int hour, int minute, int second, bool ampm, const std::string& amText,
                       const std::string& pmText);
std::string PCDateText(int year, int month, int day, bool ampm);
// The clock's date picker (Qt's letters) and the hint beside it, in the 12-hour presentation
// month first, else day first; the year in four digits, as every date the program shows.
const char* ClockDateFormat(bool ampm);
const char* ClockDateHint(bool ampm);

// Before a write: the warnings to answer, in order. `ppo2OffChecked`: model 17's "set ppO2max to
// OFF" box.
std::vector<std::string> WriteWarnings(const TDCSettings& work, bool ppo2OffChecked);
inline constexpr const char* PPO2Warning =
    "Setting 'ppO2 max' higher than 1.6 bar is risky and is not recommended.";
inline constexpr const char* SoundOffWarning =
    "If you turn off the sound, you will have no audible warnings.";
// Gauge mode as the window switches it. The Kesto models' depth-limit switch is no bit of the
// computer's: a read sets it outside gauge mode only, and so does this, so that the pages show
// what a read in that mode shows.
void SwitchGaugeMode(TDCSettings& work, bool on);
// The switch bits a write must leave as read.
void KeepUnwrittenSwitches(TDCSettings& work, const TDCSettings& asRead);

// The typed acknowledgement of the safety-code dialog.
bool SafetyCodeAccepted(const std::string& text);

} // namespace dcsettings
