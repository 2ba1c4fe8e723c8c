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
    // Tank 1's absolute maximum leads those of tanks 2 and D, cutting their user maxima.
    t2.SetPPO2MaxInForce(true);
    t2.PPO2MaxT3User = 1550;
    ApplyPPO2(t2, 0, true, 1300);
    EXPECT_EQ(t2.PPO2MaxT2, 1300);
    EXPECT_EQ(t2.PPO2MaxT3, 1300);
    EXPECT_EQ(t2.PPO2MaxT2User, 1300);
    EXPECT_EQ(t2.PPO2MaxT3User, 1300);
}

// The Rul 2G with tank 1 at 32 % and tank D at `mixD`, both maxima as given, salt water.
TDCSettings Rul2G(int user1, int abs1, int mixD, int userD) {
    TDCSettings s = Model(18, Rul2GDeviceId);
    s.SetSaltWater(true);
    s.MixT1 = 32;
    s.PPO2MaxUser = std::uint16_t(user1);
    s.PPO2Max = s.PPO2MaxT3 = std::uint16_t(abs1);
    s.SetMixT3(std::uint8_t(mixD));
    s.PPO2MaxT3User = std::uint16_t(userD);
    return s;
}

TEST(GasRules, EightyPercentFixesTheMaximaOfItsTank) {
    struct Case {
        const char* name;
        int model;
        std::uint32_t deviceId;
        int tank, mix;
        bool changed;
        std::uint16_t absolute1, user1, absoluteOfTank, userOfTank;
    } cases[] = {
        // Tank 1 (or tank D) at 80 % on model 17 and the Rul 2G: tank 1's absolute maximum too.
        {"model 17, tank 1", 17, 0x40, 0, 80, true, 1600, 1600, 1600, 1600},
        {"Rul 2G, tank 1", 18, Rul2GDeviceId, 0, 85, true, 1600, 1600, 1600, 1600},
        {"model 17, tank D", 17, 0x40, 2, 85, true, 1600, 1400, 1600, 1600},
        {"Rul 2G, tank D", 18, Rul2GDeviceId, 2, 90, true, 1600, 1400, 1600, 1600},
        {"model 17, tank 2", 17, 0x40, 1, 80, true, 1400, 1400, 1600, 1600},
        // Older models: the absolute maximum, which tank 1's user maximum mirrors.
        {"model 28, tank 1", 28, 0, 0, 80, true, 1600, 1600, 1600, 1600},
        {"model 24, tank D", 24, 0, 2, 80, true, 1400, 1400, 1600, 1400},
        {"below 80 %", 17, 0x40, 0, 79, false, 1400, 1400, 1400, 1400},
    };
    for (const Case& c : cases) {
        TDCSettings s = Model(c.model, c.deviceId);
        s.SetPMG(true);
        s.SetPPO2MaxInForce(true);
        s.SetTankOnT2(true);
        s.SetTankOnT3(true);
        s.MixT1 = 21;
        s.SetMixT2(21);
        s.SetMixT3(21);
        s.PPO2Max = s.PPO2MaxT2 = s.PPO2MaxT3 = 1400;
        s.PPO2MaxUser = s.PPO2MaxT2User = s.PPO2MaxT3User = 1400;
        if (c.tank == 0)
            s.MixT1 = std::uint8_t(c.mix);
        else if (c.tank == 1)
            s.SetMixT2(std::uint8_t(c.mix));
        else
            s.SetMixT3(std::uint8_t(c.mix));
        const TGasNotices n = ApplyMix80(s, c.tank);
        const std::uint16_t absolute[3] = {s.PPO2Max, s.PPO2MaxT2, s.PPO2MaxT3};
        const std::uint16_t user[3] = {s.PPO2MaxUser, s.PPO2MaxT2User, s.PPO2MaxT3User};
        EXPECT_EQ(n.Mix80[std::size_t(c.tank)], c.changed) << c.name;
        EXPECT_EQ(s.PPO2Max, c.absolute1) << c.name;
        EXPECT_EQ(s.PPO2MaxUser, c.user1) << c.name;
        EXPECT_EQ(absolute[c.tank], c.absoluteOfTank) << c.name;
        EXPECT_EQ(user[c.tank], c.userOfTank) << c.name;
        // Once fixed, touching the mix again changes nothing.
        EXPECT_FALSE(ApplyMix80(s, c.tank).Mix80[std::size_t(c.tank)]) << c.name;
    }
}

TEST(GasRules, Rul2GTankOneUserMaximumStepsUpUntilSpaced) {
    struct Case {
        const char* name;
        TDCSettings settings;
        int set;
        bool notice, spaced;
        std::uint16_t user;
    } cases[] = {
        // Lowered too far below its absolute maximum: back up in 50 mbar steps.
        {"below the absolute", Rul2G(1400, 1400, 40, 1400), 1000, true, true, 0},
        // At its absolute maximum both go up together.
        {"at the absolute", Rul2G(1200, 1200, 34, 1200), 1200, true, true, 0},
        // No position is deep enough: both end at their top.
        {"no solution", Rul2G(1400, 1400, 25, 1400), 1400, true, false, 1600},
        {"spaced", Rul2G(1400, 1400, 50, 1400), 1300, false, true, 1300},
        {"tank D not set", Rul2G(1400, 1400, 0, 1400), 1000, false, true, 1000},
    };
    for (Case& c : cases) {
        TDCSettings& s = c.settings;
        const TGasNotices n = ApplyPPO2(s, 0, false, c.set);
        EXPECT_EQ(n.ModNotice, c.notice) << c.name;
        EXPECT_LE(s.PPO2MaxUser, s.PPO2Max) << c.name;
        EXPECT_EQ(s.PPO2MaxT3, s.PPO2Max) << c.name;
        EXPECT_EQ(s.PPO2MaxT2User, s.PPO2MaxUser) << c.name;
        EXPECT_EQ(RespectsSpacing(s, s.PPO2MaxT3User, s.GetMixT3(), s.PPO2MaxUser, s.MixT1),
                  c.spaced)
            << c.name;
        if (c.user != 0) {
            EXPECT_EQ(s.PPO2MaxUser, c.user) << c.name;
        }
        if (c.notice && c.spaced) {
            EXPECT_EQ(s.PPO2MaxUser % 50, 0) << c.name;
            EXPECT_FALSE(
                RespectsSpacing(s, s.PPO2MaxT3User, s.GetMixT3(), s.PPO2MaxUser - 50, s.MixT1))
                << c.name;
        }
    }
}

TEST(GasRules, Rul2GTankDUserMaximumStepsDownUntilSpaced) {
    TDCSettings s = Rul2G(1400, 1600, 36, 1400);
    TGasNotices n = ApplyPPO2(s, 2, false, 1600);
    EXPECT_TRUE(n.ModNotice);
    EXPECT_LT(s.PPO2MaxT3User, 1600);
    EXPECT_EQ(s.GetMixT3(), 36);
    EXPECT_TRUE(RespectsSpacing(s, s.PPO2MaxT3User, 36, 1400, 32));
    EXPECT_FALSE(RespectsSpacing(s, s.PPO2MaxT3User + 50, 36, 1400, 32));
    // At 79 % or more tank D's mix climbs by 10 instead, fixed at 1.6 bar from 80 %.
    TDCSettings rich = Rul2G(1000, 1600, 79, 1600);
    rich.MixT1 = 50;
    n = ApplyPPO2(rich, 2, false, 1600);
    EXPECT_TRUE(n.ModNotice);
    EXPECT_GE(rich.GetMixT3(), 89);
    EXPECT_EQ(rich.PPO2MaxT3User, 1600);
    EXPECT_TRUE(RespectsSpacing(rich, 1600, rich.GetMixT3(), 1000, 50));
    // Spaced, or tank D not set: no notice and the maximum as set.
    TDCSettings spaced = Rul2G(1400, 1600, 50, 1400);
    EXPECT_FALSE(ApplyPPO2(spaced, 2, false, 1500).ModNotice);
    EXPECT_EQ(spaced.PPO2MaxT3User, 1500);
    TDCSettings unset = Rul2G(1400, 1600, 0, 1400);
    EXPECT_FALSE(ApplyPPO2(unset, 2, false, 1600).ModNotice);
    EXPECT_EQ(unset.PPO2MaxT3User, 1600);
}

TEST(GasRules, LowerLimitOfAnUnsetTankClimbsUntilSpaced) {
    TDCSettings s = ThreeTanks(32, 1400, 0, 1400, 1600, 80, 1600);
    bool satisfied = false;
    const int low = RaisedMixMin(s, 1400, 31, 80, satisfied);
    EXPECT_TRUE(satisfied);
    EXPECT_GT(low, 31);
    EXPECT_TRUE(RespectsSpacing(s, 1400, low + 1, 1400, 32));
    EXPECT_FALSE(RespectsSpacing(s, 1400, low, 1400, 32));
    // Already spaced: the limit stays.
    TDCSettings deep = ThreeTanks(21, 1400, 0, 1000, 1600, 80, 1600);
    EXPECT_EQ(RaisedMixMin(deep, 1000, 20, 80, satisfied), 20);
    EXPECT_TRUE(satisfied);
    // No mix up to the upper limit is shallow enough: the limit stops there.
    TDCSettings shallow = ThreeTanks(90, 1600, 0, 1600, 1600, 100, 1600);
    EXPECT_EQ(RaisedMixMin(shallow, 1600, 89, 100, satisfied), 100);
    EXPECT_FALSE(satisfied);
}

TEST(GasRules, MixesSetByTheUser) {
    auto model24 = [](int mix1, int mix2, int mix3) {
        TDCSettings s = Model(24);
        s.PPO2Max = s.PPO2MaxT2 = s.PPO2MaxT3 = 1400;
        s.MixT1 = std::uint8_t(mix1);
        s.SetMixT2(std::uint8_t(mix2));
        s.SetMixT3(std::uint8_t(mix3));
        return s;
    };
    struct Case {
        const char* name;
        TDCSettings settings;
        int tank, position, lowest;
        int mix1, mix2, mix3;
        bool tankTwoOn;
    } cases[] = {
        // Model 24: the lowest position switches tank 2 off, tank D with tank 2.
        {"model 24, tank 2 off", model24(32, 36, 50), 1, 31, 31, 32, 0, 50, false},
        {"model 24, tank D off", model24(32, 36, 50), 2, 35, 35, 32, 0, 0, false},
        // Tank 2 set while tank D is not: tank D follows it.
        {"model 24, tank D follows", model24(32, 0, 0), 1, 40, 31, 32, 40, 40, false},
        // Model 17: the lowest position is a mix, raised to the tank below.
        {"model 17, tank 2 at its lowest", ThreeTanks(32, 1400, 36, 1400, 1600, 50, 1400), 1, 31,
         31, 32, 32, 50, true},
        {"model 17, tank D below tank 2", ThreeTanks(32, 1400, 36, 1400, 1600, 50, 1400), 2, 35, 35,
         32, 36, 36, true},
        {"model 17, tank 1 above tank 2", ThreeTanks(32, 1400, 36, 1400, 1600, 50, 1400), 0, 37, 21,
         36, 36, 50, true},
        {"model 17, tank 2 set, tank D not", ThreeTanks(32, 1400, 0, 1400, 1600, 0, 1400), 1, 40,
         31, 32, 40, 40, true},
        // Rul 2G: tank D's lowest position (tank 1's mix) switches it off.
        {"Rul 2G, tank D off", Rul2G(1400, 1400, 50, 1400), 2, 32, 32, 32, 0, 0, false},
    };
    for (Case& c : cases) {
        TDCSettings& s = c.settings;
        ApplyMix(s, c.tank, c.position, c.lowest);
        EXPECT_EQ(s.MixT1, c.mix1) << c.name;
        EXPECT_EQ(s.GetMixT2(), c.mix2) << c.name;
        EXPECT_EQ(s.GetMixT3(), c.mix3) << c.name;
        EXPECT_EQ(s.GetTankOnT2(), c.tankTwoOn) << c.name;
    }
}

TEST(GasRules, MixOfEightyPercentSetByTheUserFixesItsMaximum) {
    TDCSettings s = ThreeTanks(32, 1400, 36, 1400, 1600, 50, 1400);
    const TGasNotices n = ApplyMix(s, 2, 85, 35);
    EXPECT_TRUE(n.Mix80[2]);
    EXPECT_EQ(s.GetMixT3(), 85);
    EXPECT_EQ(s.PPO2MaxT3User, 1600);
}

} // namespace
