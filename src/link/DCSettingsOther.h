#pragma once
// The rules of the pages "Other settings", "Digital compass" and the workload part of
// "Personalization", free of widgets: the compass's auto-off steps, the signed declination, and
// the workload source with its switch bits and the controls it leaves usable.

#include "link/DCSettings.h"

#include <cstdint>
#include <vector>

namespace dcsettings {

// The auto-off time (seconds) after an arrow moved its edit from `stored` to `position`: the
// steps run 5, 10, 15, 30, 60.
int AutoOffAfterStep(int position, int stored);
inline constexpr std::uint16_t AutoOffPushOnPushOff = 255;

// The backlight's "push on/ push off" (Backlight 255) is model 17's and the Rul 2G's alone.
inline bool PushOnPushOff(const TDCSettings& s) {
    return s.IsZenthra() || s.IsOrvistoRul2G();
}

// The stored declination of an edit position (0..90) and direction: west is negative.
std::int8_t DeclinationOf(int position, bool west);

// Workload sources of model 17, in the order the box lists them.
enum class TWorkload { Off, HeartRate, Respiration, AlwaysLowest, AlwaysHighest };
const char* WorkloadText(TWorkload w);

// What the computer's capabilities leave of the workload group.
struct TWorkloadAvailability {
    bool HRAvailable = false;
    bool HRWorkloadAvailable = false;
    bool BothSourcesAvailable = false;
    bool RespirationAvailable = false;
    bool HRInGauge = false;
};
TWorkloadAvailability WorkloadAvailabilityOf(const TDCSettings& s);

struct TWorkloadGroup {
    std::vector<TWorkload> Choices;
    bool GroupEnabled = false;       // "Workload:" with its "Max" and "Base" labels
    bool HeartRateEnabled = false;   // "Heart-rate:" and its On/Off buttons
    bool LimitsGroupEnabled = false; // "HR Limits:"
    bool LimitsEditable = false;     // both limit edits
    bool ChoiceGrey = false;
    bool ChoiceEnabled = false;
};
TWorkloadGroup WorkloadGroupOf(const TWorkloadAvailability& a);

// The choice the switch bits stand for.
TWorkload WorkloadOf(const TDCSettings& s);
// Sets the bits of a choice; the bits a choice does not name are kept.
void ApplyWorkload(TDCSettings& s, TWorkload w);

// What a chosen source leaves usable.
struct TWorkloadControls {
    bool HeartRateButtons = false;
    bool Limits = false;
};
TWorkloadControls WorkloadControlsOf(TWorkload w, const TWorkloadAvailability& a);

// The heart-rate limit edits.
inline constexpr int MaxHeartRateLowest = 140, MaxHeartRateHighest = 220;
inline constexpr int BaseHeartRateLowest = 60, BaseHeartRateHighest = 120;

} // namespace dcsettings
