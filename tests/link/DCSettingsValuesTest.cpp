// The settings window's value rules: steps, units, defaults, the clock and the write checks.

#include "link/DCSettingsValues.h"

#include <gtest/gtest.h>

using namespace dcsettings;

namespace {

// The same helper as in the model tests: only the model code and identifier are set.
TDCSettings Model(int code, std::uint32_t deviceId = 0) {
    TDCSettings s;
    s.ModelCode = std::uint8_t(code);
    s.DeviceId = std::int32_t(deviceId);
    return s;
}

TEST(DCSettingsValues, NearestStepsTakeTheFirstOnATie) {
    struct Case {
        int value, workStep;
    } cases[] = {{6400, 11}, {0, 0}, {99999, 24}, {3328, 0}, {3329, 1}, {6656, 12}};
    for (const Case& c : cases)
        EXPECT_EQ(WorkSensitivityStep(c.value), c.workStep) << c.value;
    struct MixCase {
        int hours, step;
    } mixes[] = {{0, 15}, {1, 0}, {7, 5}, {9, 6}, {30, 12}, {48, 14}, {100, 14}};
    for (const MixCase& c : mixes)
        EXPECT_EQ(MixResetStep(c.hours), c.step) << c.hours;
    EXPECT_EQ(MixResetText(MixResetHoursOfStep(15)), "\u00B0\u00B0 h");
    EXPECT_EQ(MixResetText(MixResetHoursOfStep(12)), "24 h");
}

TEST(DCSettingsValues, PPO2ShowsTheNearestFiftyHalvesToEven) {
    struct Case {
        int read, shown;
    } cases[] = {{1425, 1400}, {1475, 1500}, {1424, 1400}, {1426, 1450}, {1600, 1600}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(PPO2OnStep(c.read), c.shown) << c.read;
}

TEST(DCSettingsValues, DepthLimitKeepsToTheStepOfItsUnit) {
    struct Case {
        std::uint16_t value;
        bool feet, salt, fine;
        int position;
        std::uint16_t stored;
    } cases[] = {
        {4000, false, false, false, 40, 4000}, {4120, false, false, true, 41, 4100},
        {4100, false, true, false, 40, 4100},  {4100, false, true, true, 40, 4100},
        {4061, true, false, true, 135, 4115},  {3962, true, false, false, 130, 3962},
        {3124, true, true, false, 100, 3124},  {60000, false, false, false, 100, 10000},
        {0, true, false, false, 20, 610},
    };
    for (const Case& c : cases) {
        // Each case gives the position the edit shows and the value stored. In feet, 3962 is 130
        // ft exactly and is kept. 4061 is about 133.2 ft, which the fine steps put at 135 ft,
        // stored as 4115. In salt water 4100 shows 40 and stays 4100. 60000 is held at 100
        // (10000), and 0 in feet rises to 20 ft, stored as 610.
        const TOnStep s = DepthLimitOnStep(c.value, c.feet, c.salt, c.fine);
        EXPECT_EQ(s.Position, c.position) << c.value << " feet " << c.feet << " salt " << c.salt;
        EXPECT_EQ(s.Value, c.stored) << c.value << " feet " << c.feet << " salt " << c.salt;
    }
}

TEST(DCSettingsValues, TankPressuresFollowTheirUnit) {
    struct Case {
        TTankPressure kind;
        std::uint16_t value;
        bool psi;
        int position;
        std::uint16_t stored;
    } cases[] = {
        {TTankPressure::Reserve, 5120, false, 40, 5120},
        {TTankPressure::Reserve, 5120, true, 600, 5295},
        {TTankPressure::Reserve, 100, true, 300, 2648},
        {TTankPressure::Warning, 12800, true, 1450, 12797},
        {TTankPressure::Warning, 12800, false, 100, 12800},
        {TTankPressure::FullTank, 25600, true, 2900, 25593},
        {TTankPressure::FullTank, 25600, false, 200, 25600},
    };
    for (const Case& c : cases) {
        // Pressures are stored at 128 per bar: 5120 is 40 bar and 12800 is 100 bar. In psi, 5120
        // (about 580 psi) shows 600 and is stored as 5295. 100 lies below the reserve's 300 psi
        // minimum and becomes 2648. 100 bar is 1450 psi, stored back as 12797.
        const TOnStep s = TankPressureOnStep(c.kind, c.value, c.psi);
        EXPECT_EQ(s.Position, c.position) << c.value << " psi " << c.psi;
        EXPECT_EQ(s.Value, c.stored) << c.value << " psi " << c.psi;
    }
    EXPECT_EQ(TankPressureRange(TTankPressure::Reserve, true).Min, 300);
    EXPECT_EQ(TankPressureRange(TTankPressure::Reserve, true).Max, 1750);
    TDCSettings z = Model(17);
    z.SetPsi(true);
    // Model 17 takes psi from its own switch, model 16 from the feet switch.
    EXPECT_TRUE(PressureInPsi(z));
    z.SetFeet(false);
    TDCSettings k = Model(16);
    k.SetFeet(true);
    EXPECT_TRUE(PressureInPsi(k));
}

TEST(DCSettingsValues, DefaultsPerModel) {
    TDCSettings m18 = Model(18, 0x0440793E);
    m18.SwitchesA = 0xFFFFFFFF;
    // For a known identifier the defaults replace the whole switch word, so all ones become
    // 0x100000. UsePCTime is reported so the clock can be set from the PC.
    TDefaultsResult r = SetDefaults(m18, true);
    EXPECT_TRUE(r.Supported);
    EXPECT_TRUE(r.UsePCTime);
    EXPECT_EQ(m18.SwitchesA, 0x100000u);
    EXPECT_EQ(m18.DepthLimit, 4100);
    EXPECT_EQ(m18.UTCOffset, 60);
    EXPECT_EQ(m18.DisplayContrast, 4);
    EXPECT_EQ(m18.Backlight, 6);
    EXPECT_EQ(m18.AlarmTime, 720);
    EXPECT_EQ(m18.SafetyStopTime, 3);
    EXPECT_EQ(m18.PPO2Max, 1400);
    EXPECT_EQ(m18.MixT1, 21);

    TDCSettings imperial18 = Model(18, 0x0440793E);
    // Imperial defaults add 0x1C000 to the switches (0x11C000), an offset of -480 minutes and a
    // depth limit of 4061, about 133 ft.
    SetDefaults(imperial18, false);
    EXPECT_EQ(imperial18.SwitchesA, 0x11C000u);
    EXPECT_EQ(imperial18.UTCOffset, -480);
    EXPECT_EQ(imperial18.DepthLimit, 4061);

    // Model 17 imperial: the feet, Fahrenheit and 12-hour bits are already among the switches;
    // setting them again must not carry into other switches.
    TDCSettings z = Model(17, 0x80000000);
    z.Caps = 0;
    z.Caps2 = 0x3;
    z.SwitchesB = 0xF;
    // The imperial bits are ORed in: 0x8014C000 | 0x1C000 gives 0x8015C000, where adding would
    // carry into 0x80168000. SwitchesB keeps 0xC of its 0xF, and ClearPPO2MaxOff is reported.
    r = SetDefaults(z, false);
    EXPECT_TRUE(r.Supported);
    EXPECT_TRUE(r.ClearPPO2MaxOff);
    EXPECT_EQ(z.SwitchesA, 0x8015C000u);
    EXPECT_EQ(z.SwitchesB, 0xCu);
    EXPECT_EQ(z.FullTankPressure, 25600);
    EXPECT_EQ(z.MaxHeartRate, 180);
    EXPECT_EQ(z.MixT2, 128);
    EXPECT_EQ(z.PPO2MaxT3User, 1400);
    EXPECT_EQ(z.DisplayContrast, 38);
    EXPECT_EQ(z.DisplayType, 1);
    EXPECT_EQ(z.AutoOffTime, 15);
    EXPECT_EQ(z.UTCOffset, -480);
    TDCSettings zCaps = Model(17, 0);
    zCaps.Caps = 0x10000000;
    // With Caps 0x10000000 ClearPPO2MaxOff is not reported, and the metric defaults leave
    // SwitchesA at 0x100000 and FullTankPressure at 0.
    r = SetDefaults(zCaps, true);
    EXPECT_FALSE(r.ClearPPO2MaxOff);
    EXPECT_EQ(zCaps.SwitchesA, 0x100000u);
    EXPECT_EQ(zCaps.FullTankPressure, 0);

    TDCSettings kesto = Model(16);
    // Model 16 in imperial gets 0x4C000, a 130 ft limit (3962) and backlight 8.
    SetDefaults(kesto, false);
    EXPECT_EQ(kesto.SwitchesA, 0x4C000u);
    EXPECT_EQ(kesto.DepthLimit, 3962);
    EXPECT_EQ(kesto.Backlight, 8);

    for (TDCSettings unknown : {Model(18, 0x12345678), Model(9)}) {
        TDCSettings before = unknown;
        // An unknown identifier on model 18 and the unknown model 9 are both refused with no field
        // changed, so PPO2Max stays 0.
        r = SetDefaults(unknown, true);
        EXPECT_FALSE(r.Supported);
        EXPECT_TRUE(unknown.SameValues(before, false));
        EXPECT_EQ(unknown.PPO2Max, 0);
    }
}

TEST(DCSettingsValues, ClockPresentation) {
    // 1 January 2001 00:00:00 local at +60 minutes.
    EXPECT_EQ(ClockOfPicker(36892.0, 60), 63237600u);
    EXPECT_DOUBLE_EQ(PickerOfClock(63237600, 60), 36892.0);
    // The offset moves the picture, not the clock.
    EXPECT_DOUBLE_EQ(PickerOfClock(63237600, -90), 36892.0 - 150.0 / 1440);
    EXPECT_EQ(UTCOffsetText(-90), "-1 h -30 min");
    EXPECT_EQ(UTCOffsetText(780), "13 h 0 min");
    // 7.5 / 24 of a day past midnight is 07:30, or 450 minutes.
    EXPECT_EQ(AlarmMinutesOfPicker(36892.0 + 7.5 / 24), 450);
    // Every half-second of a day comes back from its day number.
    for (std::uint32_t clock = 1700903400; clock < 1700903400 + 200; ++clock)
        EXPECT_EQ(ClockOfPicker(PickerOfClock(clock, -90), -90), clock) << clock;
    // The hour is padded with a blank, not a zero. Hour 0 shows as 12 AM, and the 24-hour form has
    // no suffix.
    EXPECT_EQ(PCTimeText(9, 5, 7, true, "AM", "PM"), " 9:05:07 AM");
    EXPECT_EQ(PCTimeText(21, 5, 7, true, "AM", "PM"), " 9:05:07 PM");
    EXPECT_EQ(PCTimeText(0, 0, 0, true, "AM", "PM"), "12:00:00 AM");
    EXPECT_EQ(PCTimeText(9, 5, 7, false, "AM", "PM"), " 9:05:07");
}

// The clock's date shows its year in four digits in both presentations: the picker, its hint and
// the PC-time panel.
TEST(DCSettingsValues, ClockDatesShowFourDigitYears) {
    struct Case {
        bool ampm;
        const char *picker, *hint, *pc2026, *pc2001;
    } const cases[] = {{true, "M/dd/yyyy", "mm/dd/yyyy", " 5/01/2026", "12/31/2001"},
                       {false, "d.MM.yyyy", "dd.mm.yyyy", "21.05.2026", "31.12.2001"}};
    for (const Case& c : cases) {
        EXPECT_STREQ(ClockDateFormat(c.ampm), c.picker);
        EXPECT_STREQ(ClockDateHint(c.ampm), c.hint);
        // The 12-hour form blank-pads the month and zero-pads the day (" 5/01/2026"). The other
        // form puts the day first and zero-pads the month ("21.05.2026").
        EXPECT_EQ(PCDateText(2026, 5, c.ampm ? 1 : 21, c.ampm), c.pc2026);
        EXPECT_EQ(PCDateText(2001, 12, 31, c.ampm), c.pc2001);
    }
}

TEST(DCSettingsValues, ClockCountsAsChangedTwentyHalfSecondsEitherWay) {
    struct Case {
        std::int64_t delta;
        bool clockChanged, differs;
    } cases[] = {{19, true, false},   {20, true, true},   {-19, true, false},  {-20, true, true},
                 {-5000, true, true}, {20, false, false}, {-20, false, false}, {0, true, false}};
    for (const Case& c : cases) {
        // Each case moves the clock by delta half seconds. With clockChanged set, a gap of 20 or
        // more either way differs and 19 does not; unset, no gap counts. SameValues agrees with
        // ClockDiffers.
        TDCSettings base = Model(18, 0x0440793E);
        base.DeviceClock = 100000;
        TDCSettings work = base;
        work.DeviceClock = std::uint32_t(100000 + c.delta);
        EXPECT_EQ(ClockDiffers(work.DeviceClock, base.DeviceClock, c.clockChanged), c.differs)
            << c.delta;
        EXPECT_EQ(work.SameValues(base, c.clockChanged), !c.differs) << c.delta;
    }
}

TEST(DCSettingsValues, SafetyStopModeBits) {
    struct Case {
        TSafetyStopMode mode;
        std::uint32_t bits;
    } cases[] = {{TSafetyStopMode::Off, 0x30000000},
                 {TSafetyStopMode::Auto, 0x10000000},
                 {TSafetyStopMode::Manual, 0}};
    for (const Case& c : cases) {
        TDCSettings s = Model(17);
        // Bit 1 sits beside the safety-stop bits to show that only 0x30000000 changes: Off sets
        // both bits, Auto sets 0x10000000, Manual sets neither.
        s.SwitchesA = 0x30000001;
        SetSafetyStopMode(s, c.mode);
        EXPECT_EQ(s.SwitchesA, c.bits | 1);
        EXPECT_EQ(SafetyStopModeOf(s), c.mode);
    }
}

TEST(DCSettingsValues, Texts) {
    // The serial number shows as ten digits: zero-padded to eight, then two more, which are 00 for
    // 0.
    EXPECT_EQ(SerialNumberText(12345678), "1234567836");
    EXPECT_EQ(SerialNumberText(0), "0000000000");
    // 125 minutes shows as 2 hours 5 minutes, with the hour blank-padded.
    EXPECT_EQ(TotalDiveTimeText(125), " 2:05");
    EXPECT_EQ(MaxDepthEverText(4050, false), "40.5 m");
    // 40.5 m is about 132.9 ft, shown rounded as 133 ft.
    EXPECT_EQ(MaxDepthEverText(4050, true), "133 ft");
    TDCSettings s = Model(18);
    s.AmbientPressureExt = 1013;
    EXPECT_EQ(AmbientPressureText(s), "1013 mbar");
    // On model 18 the feet switch also turns pressures to psi: 1013 mbar is 14.69 psi.
    s.SetFeet(true);
    EXPECT_EQ(AmbientPressureText(s), "14.69 psi");
    EXPECT_EQ(BatteryInfoText(2), "No audible alarms and attention messages! Replace the battery!");
}

TEST(DCSettingsValues, WriteWarningsAndKeptSwitches) {
    TDCSettings high = Model(18, 0x4);
    high.PPO2Max = 1650;
    // A ppO2 maximum of 1650 brings the ppO2 warning, and silent mode adds the sound-off warning.
    // Gauge mode drops the ppO2 warning and keeps the sound one.
    EXPECT_EQ(WriteWarnings(high, false), std::vector<std::string>{PPO2Warning});
    high.SetSilent(true);
    EXPECT_EQ(WriteWarnings(high, false), (std::vector<std::string>{PPO2Warning, SoundOffWarning}));
    high.SetGaugeMode(true);
    EXPECT_EQ(WriteWarnings(high, false), std::vector<std::string>{SoundOffWarning});
    TDCSettings z = Model(17);
    z.PPO2Max = 1650;
    // On model 17, the second argument true leaves no warning for 1650. Model 24's tank-3 maximum
    // of 1601 brings one warning.
    EXPECT_TRUE(WriteWarnings(z, true).empty());
    EXPECT_EQ(WriteWarnings(z, false).size(), 1u);
    TDCSettings t3 = Model(24);
    t3.PPO2MaxT3 = 1601;
    EXPECT_EQ(WriteWarnings(t3, false).size(), 1u);

    TDCSettings gauge = Model(18);
    gauge.SwitchesA = swGauge | swDepthLimit;
    TDCSettings read = gauge;
    read.SwitchesA = 0xFFF;
    // KeepUnwrittenSwitches takes the read word's 0xFFF bits, all but 0x2, into the gauge record
    // beside its own swGauge and swDepthLimit.
    KeepUnwrittenSwitches(gauge, read);
    EXPECT_EQ(gauge.SwitchesA, swGauge | swDepthLimit | 0xFFDu);

    // Only the exact text 742 is accepted: not an empty text, not another number, not an extra
    // digit and not surrounding blanks.
    EXPECT_TRUE(SafetyCodeAccepted("742"));
    for (const char* wrong : {"", "741", "7420", " 742", "742 "})
        EXPECT_FALSE(SafetyCodeAccepted(wrong)) << wrong;
}

} // namespace
