// The rules of the other-settings, compass and workload controls: the auto-off steps, the signed
// declination, the workload choices and their switch bits.

#include "link/DCSettingsOther.h"
#include "link/DCSettingsSwitches.h"

#include <gtest/gtest.h>

using namespace dcsettings;

namespace {

// The arrows of the auto-off edit: one step of 5 from the stored time, then the jumps.
int Arrow(int stored, int direction) {
    return AutoOffAfterStep(stored + 5 * direction, stored);
}

TEST(DCSettingsOther, AutoOffRunsFiveTenFifteenThirtySixty) {
    std::vector<int> up, down;
    for (int t = 15; up.size() < 2; up.push_back(t = Arrow(t, +1))) {
    }
    for (int t = 60; down.size() < 4; down.push_back(t = Arrow(t, -1))) {
    }
    EXPECT_EQ(up, (std::vector<int>{30, 60}));
    EXPECT_EQ(down, (std::vector<int>{30, 15, 10, 5}));
    EXPECT_EQ(Arrow(5, +1), 10);
    EXPECT_EQ(Arrow(10, +1), 15);
}

TEST(DCSettingsOther, DeclinationIsNegativeToTheWest) {
    EXPECT_EQ(DeclinationOf(12, true), -12);
    EXPECT_EQ(DeclinationOf(12, false), 12);
    EXPECT_EQ(DeclinationOf(0, true), 0);
    EXPECT_EQ(DeclinationOf(120, true), -90); // held to the edit's range
}

TDCSettings Model17(std::uint32_t caps, std::uint32_t caps2) {
    TDCSettings s;
    s.ModelCode = 17;
    s.Caps = caps;
    s.Caps2 = caps2;
    return s;
}

TEST(DCSettingsOther, WorkloadChoicesFollowTheCapabilities) {
    using W = TWorkload;
    struct Case {
        std::uint32_t caps, caps2;
        std::vector<W> choices;
    } cases[] = {
        // Both sources, heart-rate workload: every choice.
        {0, 0, {W::Off, W::HeartRate, W::Respiration, W::AlwaysLowest, W::AlwaysHighest}},
        // Respiration only.
        {0x100, 0x40000000, {W::Off, W::Respiration}},
        // Heart rate only.
        {0x100 | 0x200, 0, {W::Off, W::HeartRate}},
        // Nothing.
        {0x80000000 | 0x100 | 0x200, 0x40000000, {W::Off}},
    };
    for (const Case& c : cases) {
        const TWorkloadGroup g = WorkloadGroupOf(WorkloadAvailabilityOf(Model17(c.caps, c.caps2)));
        EXPECT_EQ(g.Choices, c.choices) << std::hex << c.caps << " " << c.caps2;
    }
    const TWorkloadGroup none =
        WorkloadGroupOf(WorkloadAvailabilityOf(Model17(0x80000300, 0x40000000)));
    EXPECT_FALSE(none.GroupEnabled);
    EXPECT_FALSE(none.LimitsEditable);
}

TEST(DCSettingsOther, WorkloadBitsAndTheirReadingBack) {
    using W = TWorkload;
    const std::uint32_t a = swHeartRate | swWorkloadResp | swWorkloadHighest;
    for (const W w : {W::Off, W::HeartRate, W::Respiration, W::AlwaysLowest, W::AlwaysHighest}) {
        TDCSettings s = Model17(0, 0);
        ApplyWorkload(s, w);
        EXPECT_EQ(WorkloadOf(s), w) << WorkloadText(w);
    }
    TDCSettings s = Model17(0, 0);
    ApplyWorkload(s, W::AlwaysHighest);
    EXPECT_EQ(s.SwitchesA & a, a);
    EXPECT_TRUE(s.IsWorkloadHR());
    // "Off" and "Respiration" leave the heart-rate switch as it was.
    for (const W w : {W::Off, W::Respiration}) {
        TDCSettings on = Model17(0, 0);
        on.SetHeartRate(true);
        ApplyWorkload(on, w);
        EXPECT_TRUE(on.IsHeartRate()) << WorkloadText(w);
        TDCSettings off = Model17(0, 0);
        ApplyWorkload(off, w);
        EXPECT_FALSE(off.IsHeartRate()) << WorkloadText(w);
    }
}

TEST(DCSettingsOther, TheChosenSourceLeavesItsControls) {
    using W = TWorkload;
    const TWorkloadAvailability all = WorkloadAvailabilityOf(Model17(0, 0));
    struct Case {
        W w;
        bool buttons, limits;
    } cases[] = {{W::Off, true, false},
                 {W::HeartRate, false, true},
                 {W::Respiration, true, false},
                 {W::AlwaysLowest, false, true},
                 {W::AlwaysHighest, false, true}};
    for (const Case& c : cases) {
        const TWorkloadControls k = WorkloadControlsOf(c.w, all);
        EXPECT_EQ(k.HeartRateButtons, c.buttons) << WorkloadText(c.w);
        EXPECT_EQ(k.Limits, c.limits) << WorkloadText(c.w);
    }
    // In gauge mode with heart rate available the buttons stay usable.
    TDCSettings gauge = Model17(0, 0);
    gauge.SetGaugeMode(true);
    EXPECT_TRUE(WorkloadControlsOf(W::HeartRate, WorkloadAvailabilityOf(gauge)).HeartRateButtons);
}

} // namespace
