// The gas page's rules: MODs per model and unit, their spacing, the 80 % rule and the spacing
// check of model 17.

#include "link/gas/GasRules.h"

#include <gtest/gtest.h>

using namespace gasrules;

namespace {

constexpr std::uint32_t Rul2GDeviceId = 0x3D6F7FFE;

TDCSettings Model(int code, std::uint32_t deviceId = 0, std::uint16_t ambient = 1013) {
    TDCSettings s;
    s.ModelCode = std::uint8_t(code);
    s.DeviceId = std::int32_t(deviceId);
    s.AmbientPressure = ambient;
    return s;
}

TEST(GasRules, ModPressurePerModel) {
    struct Case {
        const char* name;
        int model;
        std::uint32_t deviceId;
        std::uint16_t ambient;
        int ppo2, o2, pressure;
    } cases[] = {
        {"new generation", 18, 0, 1013, 1400, 32, 3463},
        // Air takes 13568 as its factor; 21 x 655 would give 5801.
        {"new generation, air", 18, 0, 1013, 1400, 21, 5895},
        {"Rul 2G", 18, Rul2GDeviceId, 1013, 1400, 32, 3464},
        {"older model", 24, 0, 1013, 1400, 32, 3375},
        {"older model at altitude", 24, 0, 800, 1400, 32, 3547},
        {"MOD above the surface", 24, 0, 1013, 200, 32, 0},
        {"no mix", 18, 0, 1013, 1400, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModPressure(Model(c.model, c.deviceId, c.ambient), c.ppo2, c.o2), c.pressure)
            << c.name;
}

TEST(GasRules, FormatModBySaltAndUnit) {
    struct Case {
        bool feet, salt;
        const char* text;
    } cases[] = {
        {false, false, "34.6 m"},
        {false, true, "33.8 m"},
        {true, false, "114 ft"},
        {true, true, "111 ft"},
    };
    for (const Case& c : cases) {
        TDCSettings s = Model(18);
        s.SetFeet(c.feet);
        s.SetSaltWater(c.salt);
        EXPECT_EQ(FormatMod(s, 1400, 32), c.text) << c.feet << c.salt;
    }
}

TEST(GasRules, SpacingByUnitAndWater) {
    // On an older model the pressure is ppO2 x 100 / O2 less the surface's 1000 mbar: tank 1 at
    // 1500/50 lies at 2000, a later tank at 1350/50 at exactly 300 above it, at 1355/50 at 290.
    struct Case {
        bool feet, salt;
        double spacing;
        bool exactThreeHundredRespected;
    } cases[] = {
        {false, false, 300.0, true},
        {false, true, 307.5, false},
        {true, false, 304.8, false},
        {true, true, 312.4, false},
    };
    for (const Case& c : cases) {
        TDCSettings s = Model(24);
        s.SetFeet(c.feet);
        s.SetSaltWater(c.salt);
        EXPECT_DOUBLE_EQ(ModSpacing(s), c.spacing);
        EXPECT_EQ(RespectsSpacing(s, 1350, 50, 1500, 50), c.exactThreeHundredRespected);
        EXPECT_FALSE(RespectsSpacing(s, 1355, 50, 1500, 50));
        EXPECT_TRUE(RespectsSpacing(s, 1300, 50, 1500, 50));
    }
}

TEST(GasRules, MixesOfEightyPercentFixTheirPPO2) {
    struct Case {
        int o2;
        std::uint16_t before, after;
        bool changed;
    } cases[] = {
        {79, 1400, 1400, false},
        {80, 1400, 1600, true},
        {80, 1600, 1600, false},
        {100, 1950, 1600, true},
    };
    for (const Case& c : cases) {
        std::uint16_t ppo2 = c.before;
        EXPECT_EQ(FixPPO2ForMix(c.o2, ppo2), c.changed) << c.o2;
        EXPECT_EQ(ppo2, c.after) << c.o2;
    }
}

TEST(GasRules, MaxO2PercentFollowsTheDeviceId) {
    EXPECT_EQ(MaxO2Percent(Model(18, 0x40)), 100);
    EXPECT_EQ(MaxO2Percent(Model(18, 0)), 50);
}

TEST(GasRules, TheModNoticeGrowsWithTheDecoGasOptionOff) {
    EXPECT_EQ(ModNotice(true), ModNoticeShort);
    const std::string longer = ModNotice(false);
    EXPECT_EQ(longer.rfind(ModNoticeShort, 0), 0u);
    EXPECT_NE(longer.find("\n- Turn off deco gas option again, if you just dive with one gas"),
              std::string::npos);
}

// Model 17 with PMG, tanks 2 and D on and the ppO2 maximum in force.
TDCSettings ThreeTanks(int mix1, int user1, int mix2, int user2, int abs2, int mix3, int user3) {
    TDCSettings s = Model(ZenthraModelCode(), 0x40);
    s.SetPMG(true);
    s.SetPPO2MaxInForce(true);
    s.SetTankOnT2(true);
    s.SetTankOnT3(true);
    s.MixT1 = std::uint8_t(mix1);
    s.PPO2MaxUser = std::uint16_t(user1);
    s.PPO2Max = 1600;
    s.SetMixT2(std::uint8_t(mix2));
    s.PPO2MaxT2User = std::uint16_t(user2);
    s.PPO2MaxT2 = std::uint16_t(abs2);
    s.SetMixT3(std::uint8_t(mix3));
    s.PPO2MaxT3User = std::uint16_t(user3);
    s.PPO2MaxT3 = 1600;
    return s;
}

TEST(GasRules, SpacingLowersTankTwosMaximumInStepsOfFifty) {
    // Tank 2 at 34 % / 1.40 bar lies within 3 m of tank 1 at 32 % / 1.40 bar; 1.35 bar is enough.
    TDCSettings s = ThreeTanks(32, 1400, 34, 1400, 1600, 80, 1600);
    const TSpacingResult r = EnforceModSpacing(s);
    EXPECT_FALSE(r.Unchanged);
    EXPECT_TRUE(r.Satisfied);
    EXPECT_EQ(s.PPO2MaxT2User, 1350);
    EXPECT_EQ(s.GetMixT2(), 34);
    EXPECT_TRUE(RespectsSpacing(s, s.PPO2MaxT2User, s.GetMixT2(), s.PPO2MaxUser, s.MixT1));
    EXPECT_TRUE(s.TankOnT2); // the tank-on bit of the mix survives the rewrite
}

TEST(GasRules, SpacingLeavesSpacedAndIdenticalTanksAlone) {
    struct Case {
        const char* name;
        TDCSettings settings;
    } cases[] = {
        {"spaced", ThreeTanks(21, 1400, 50, 1400, 1600, 80, 1600)},
        {"tank 2 equals tank 1", ThreeTanks(32, 1400, 32, 1400, 1600, 80, 1600)},
    };
    for (Case& c : cases) {
        const TDCSettings before = c.settings;
        const TSpacingResult r = EnforceModSpacing(c.settings);
        EXPECT_TRUE(r.Unchanged) << c.name;
        EXPECT_EQ(c.settings.PPO2MaxT2User, before.PPO2MaxT2User) << c.name;
        EXPECT_EQ(c.settings.MixT2, before.MixT2) << c.name;
        EXPECT_EQ(c.settings.MixT3, before.MixT3) << c.name;
    }
}

TEST(GasRules, SpacingRunsOnlyOnModelSeventeenWithTankDOn) {
    TDCSettings tankDOff = ThreeTanks(32, 1400, 34, 1400, 1600, 80, 1600);
    tankDOff.SetTankOnT3(false);
    TDCSettings otherModel = ThreeTanks(32, 1400, 34, 1400, 1600, 80, 1600);
    otherModel.ModelCode = 18;
    for (TDCSettings* s : {&tankDOff, &otherModel}) {
        EXPECT_TRUE(EnforceModSpacing(*s).Unchanged);
        EXPECT_EQ(s->PPO2MaxT2User, 1400);
    }
}

TEST(GasRules, SpacingWithoutASolutionEndsAtTheNearestState) {
    // Tank 1 at 90 % / 1.6 bar lies about 8 m deep; no mix of tank 2 up to 100 % gets 3 m above
    // it, and tank 2's maximum above its absolute one only lets the mix climb.
    TDCSettings s = ThreeTanks(90, 1600, 92, 1600, 1400, 100, 1600);
    const TSpacingResult r = EnforceModSpacing(s);
    EXPECT_FALSE(r.Satisfied);
    EXPECT_FALSE(r.Unchanged);
    EXPECT_EQ(s.GetMixT2(), 100);
    EXPECT_FALSE(RespectsSpacing(s, s.PPO2MaxT2User, s.GetMixT2(), s.PPO2MaxUser, s.MixT1));
}

TEST(GasRules, TankDAgainstTankOneWhenTankTwoIsOff) {
    TDCSettings s = ThreeTanks(32, 1400, 0, 1400, 1600, 34, 1400);
    s.SetTankOnT2(false);
    const TSpacingResult r = EnforceModSpacing(s);
    EXPECT_FALSE(r.Unchanged);
    EXPECT_EQ(s.PPO2MaxT3User, 1350);
    // With the ppO2 maximum off nothing is checked against tank 1.
    TDCSettings off = ThreeTanks(32, 1400, 0, 1400, 1600, 34, 1400);
    off.SetTankOnT2(false);
    off.SetPPO2MaxInForce(false);
    EXPECT_TRUE(EnforceModSpacing(off).Unchanged);
    EXPECT_EQ(off.PPO2MaxT3User, 1400);
}

TEST(GasRules, PPO2MaxOffAndBack) {
    TDCSettings s = Model(17);
    s.SetPPO2MaxInForce(true);
    s.PPO2Max = 1500;
    s.PPO2MaxUser = 1300;
    SetPPO2MaxOff(s, true);
    EXPECT_EQ(s.PPO2Max, PPO2Off);
    EXPECT_EQ(s.PPO2MaxUser, PPO2Off);
    EXPECT_EQ(s.PPO2MaxT2, 1600);
    EXPECT_EQ(s.PPO2MaxT3, 1600);
    EXPECT_EQ(s.SwitchesB & 0xC0, 0u);
    SetPPO2MaxOff(s, false);
    EXPECT_EQ(s.PPO2MaxUser, 1400);
    EXPECT_EQ(s.PPO2Max, 1600);
    EXPECT_EQ(s.SwitchesB & 0xC0, 0xC0u);
    // Switching back when tank 1 is not OFF changes no maximum.
    s.PPO2Max = 1450;
    SetPPO2MaxOff(s, false);
    EXPECT_EQ(s.PPO2Max, 1450);
    EXPECT_EQ(s.PPO2MaxUser, 1400);
}

TEST(GasRules, Rul2GKeepsTankOneBelowTankD) {
    TDCSettings s = Model(18, Rul2GDeviceId);
    s.SetSaltWater(true);
    s.PPO2MaxUser = s.PPO2MaxT3User = 1400;
    s.MixT1 = 21;
    s.SetMixT3(50);
    bool moved = false;
    // Tank 1 raised to tank D's mix would share its MOD: it steps back until 3 m lie between.
    const int kept = Rul2GTank1Mix(s, 50, moved);
    EXPECT_TRUE(moved);
    EXPECT_LT(kept, 50);
    EXPECT_TRUE(RespectsSpacing(s, 1400, 50, 1400, kept));
    EXPECT_FALSE(RespectsSpacing(s, 1400, 50, 1400, kept + 1));
    // Far enough below: nothing moves; tank D not set: nothing is checked.
    EXPECT_EQ(Rul2GTank1Mix(s, 25, moved), 25);
    EXPECT_FALSE(moved);
    s.SetMixT3(0);
    EXPECT_EQ(Rul2GTank1Mix(s, 60, moved), 60);
    EXPECT_FALSE(moved);
    // Tank D lowered onto tank 1 steps up; with no position left it ends at the top.
    s.MixT1 = 32;
    const int d = Rul2GTankDMix(s, 33, 100, moved);
    EXPECT_TRUE(moved);
    EXPECT_TRUE(RespectsSpacing(s, 1400, d, 1400, 32));
    s.MixT1 = 99;
    EXPECT_EQ(Rul2GTankDMix(s, 99, 100, moved), 100);
}

TEST(GasRules, PPO2MaximaSetByTheUser) {
    auto base = [](int model, std::uint32_t deviceId = 0) {
        TDCSettings s = Model(model, deviceId);
        s.PPO2Max = s.PPO2MaxT2 = s.PPO2MaxT3 = 1600;
        s.PPO2MaxUser = s.PPO2MaxT2User = s.PPO2MaxT3User = 1400;
        return s;
    };
    // New generation: a user maximum above the absolute one is set back to it; a lower
    // absolute maximum cuts the user one and becomes that of tanks 2 and D.
    TDCSettings s = base(18);
    ApplyPPO2(s, 0, false, 1650);
    EXPECT_EQ(s.PPO2MaxUser, 1600);
    ApplyPPO2(s, 0, true, 1300);
    EXPECT_EQ(s.PPO2Max, 1300);
    EXPECT_EQ(s.PPO2MaxUser, 1300);
    EXPECT_EQ(s.PPO2MaxT2, 1300);
    EXPECT_EQ(s.PPO2MaxT3, 1300);
    EXPECT_EQ(s.PPO2MaxT3User, 1300);
    // Model 24: each tank its own absolute maximum; tank 1's user maximum mirrors it.
    TDCSettings k = base(24);
    ApplyPPO2(k, 0, true, 1450);
    ApplyPPO2(k, 2, true, 1500);
    EXPECT_EQ(k.PPO2MaxUser, 1450);
    EXPECT_EQ(k.PPO2MaxT2, 1600);
    EXPECT_EQ(k.PPO2MaxT3, 1500);
    // Model 17 with ppO2max OFF: tank 1 keeps its maxima.
    TDCSettings z = base(17);
    z.PPO2Max = z.PPO2MaxUser = PPO2Off;
    ApplyPPO2(z, 0, true, 1400);
    EXPECT_EQ(z.PPO2Max, PPO2Off);
    // Model 17 with tank 2 on: its user maximum stays within its absolute one.
    TDCSettings t2 = base(17);
    t2.SetPMG(true);
    t2.SetTankOnT2(true);
    t2.SetTankOnT3(true);
    ApplyPPO2(t2, 1, false, 1700);
    EXPECT_EQ(t2.PPO2MaxT2User, 1600);
    ApplyPPO2(t2, 1, true, 1500);
    EXPECT_EQ(t2.PPO2MaxT2, 1500);
    EXPECT_EQ(t2.PPO2MaxT2User, 1500);
}

} // namespace
