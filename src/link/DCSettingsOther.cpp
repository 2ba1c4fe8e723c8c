/*
 * Pure helpers for the compass and workload settings: they map edit positions to stored values and
 * turn capability and switch bits into workload choices and control states. WorkloadAvailabilityOf
 * reads the capability bits once. WorkloadGroupOf and WorkloadControlsOf derive widget states from
 * its result, while WorkloadOf and ApplyWorkload convert between a source and the switch bits. No
 * function keeps state between calls.
 */
#include "link/DCSettingsOther.h"

#include "link/DCSettingsSwitches.h"

namespace dcsettings {

// An up step that lands on 20 or 35 jumps to 30 or 60, and a down step that lands on 15, 25 or 55
// drops to 10, 15 or 30. For example, stored 30 with position 35 gives 60. Any other position, or
// no move at all, returns position unchanged.
int AutoOffAfterStep(int position, int stored) {
    if (position > stored) {
        if (position == 20)
            return 30;
        if (position == 35)
            return 60;
    } else if (position < stored) {
        if (position == 15)
            return 10;
        if (position == 25)
            return 15;
        if (position == 55)
            return 30;
    }
    return position;
}

std::int8_t DeclinationOf(int position, bool west) {
    // The position is clamped before the sign is applied, so 120 west gives -90 and the result
    // always fits an int8_t.
    const int p = position < 0 ? 0 : position > 90 ? 90 : position;
    return std::int8_t(west ? -p : p);
}

const char* WorkloadText(TWorkload w) {
    switch (w) {
    case TWorkload::Off:
        return "Off";
    case TWorkload::HeartRate:
        return "Heart rate";
    case TWorkload::Respiration:
        return "Respiration";
    case TWorkload::AlwaysLowest:
        return "Always lowest";
    case TWorkload::AlwaysHighest:
        return "Always highest";
    }
    // Only a value outside the five enumerators reaches this line.
    return "Off";
}

TWorkloadAvailability WorkloadAvailabilityOf(const TDCSettings& s) {
    TWorkloadAvailability a;
    a.HRAvailable = s.CapsAllows(0x80000000);
    a.HRWorkloadAvailable = s.Caps2Allows(0x40000000);
    a.BothSourcesAvailable = s.CapsAllows(0x100);
    a.RespirationAvailable = s.CapsAllows(0x200);
    a.HRInGauge = s.IsGaugeMode() && s.CapsAllows(0x80000000);
    return a;
}

TWorkloadGroup WorkloadGroupOf(const TWorkloadAvailability& a) {
    TWorkloadGroup g;
    g.Choices.push_back(TWorkload::Off);
    if (a.HRWorkloadAvailable)
        g.Choices.push_back(TWorkload::HeartRate);
    // Respiration is listed alone only when heart-rate workload is absent. With respiration and
    // heart-rate workload but not both sources, the list is just Off and Heart rate.
    if ((a.RespirationAvailable && !a.HRWorkloadAvailable) || a.BothSourcesAvailable)
        g.Choices.push_back(TWorkload::Respiration);
    if (a.BothSourcesAvailable) {
        g.Choices.push_back(TWorkload::AlwaysLowest);
        g.Choices.push_back(TWorkload::AlwaysHighest);
    }
    g.GroupEnabled = a.HRAvailable || a.RespirationAvailable || a.BothSourcesAvailable;
    g.HeartRateEnabled = a.HRAvailable;
    g.LimitsGroupEnabled = a.BothSourcesAvailable || a.HRWorkloadAvailable;
    g.LimitsEditable = (a.HRWorkloadAvailable && (a.HRAvailable || a.RespirationAvailable)) ||
                       a.BothSourcesAvailable;
    // This is grey only with heart rate in gauge mode and neither respiration nor heart-rate
    // workload available.
    g.ChoiceGrey = !(a.RespirationAvailable || !a.HRInGauge || a.HRWorkloadAvailable);
    g.ChoiceEnabled = a.BothSourcesAvailable || !a.HRInGauge;
    return g;
}

TWorkload WorkloadOf(const TDCSettings& s) {
    const bool hr = s.IsWorkloadHR(), resp = s.IsWorkloadResp(), heart = s.IsHeartRate();
    // The tests run in order. All three bits mean a combined source, and otherwise respiration
    // wins. hr counts only while heart rate is on, so hr alone gives Off.
    if (hr && resp && heart && s.IsWorkloadHighest())
        return TWorkload::AlwaysHighest;
    if (hr && resp && heart)
        return TWorkload::AlwaysLowest;
    if (resp)
        return TWorkload::Respiration;
    if (hr && heart)
        return TWorkload::HeartRate;
    return TWorkload::Off;
}

void ApplyWorkload(TDCSettings& s, TWorkload w) {
    switch (w) {
    // Every case writes both workload bits. Off and Respiration keep the heart-rate and highest
    // bits as they were.
    case TWorkload::Off:
        s.SetWorkloadHR(false);
        s.SetWorkloadResp(false);
        break;
    case TWorkload::HeartRate:
        s.SetWorkloadHR(true);
        s.SetWorkloadResp(false);
        s.SetHeartRate(true);
        break;
    case TWorkload::Respiration:
        s.SetWorkloadHR(false);
        s.SetWorkloadResp(true);
        break;
    case TWorkload::AlwaysLowest:
    case TWorkload::AlwaysHighest:
        s.SetWorkloadHR(true);
        s.SetWorkloadResp(true);
        s.SetHeartRate(true);
        s.SetWorkloadHighest(w == TWorkload::AlwaysHighest);
        break;
    }
}

TWorkloadControls WorkloadControlsOf(TWorkload w, const TWorkloadAvailability& a) {
    const TWorkloadGroup g = WorkloadGroupOf(a);
    TWorkloadControls c;
    const bool usesHeartRate =
        w == TWorkload::HeartRate || w == TWorkload::AlwaysLowest || w == TWorkload::AlwaysHighest;
    // Sources that use heart rate enable its buttons only when heart rate is in gauge mode. Limits
    // are always on for the combined sources and off for Off and Respiration.
    c.HeartRateButtons = usesHeartRate ? a.HRInGauge : g.HeartRateEnabled;
    c.Limits = w == TWorkload::HeartRate
                   ? g.LimitsGroupEnabled
                   : w == TWorkload::AlwaysLowest || w == TWorkload::AlwaysHighest;
    return c;
}

} // namespace dcsettings
