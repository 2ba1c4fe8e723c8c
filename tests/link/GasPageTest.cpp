// The gas page after a read, per model: which tanks can be edited, their O2 ranges, the ppO2
// limits, and tanks read out of order switched off.

#include "link/gas/GasPage.h"
#include "link/DCSettingsSwitches.h"
#include "link/gas/GasRules.h"

#include <gtest/gtest.h>

using namespace gasrules;

namespace {

TDCSettings Gases(int model, int m1, int m2, int m3, std::uint32_t deviceId = 0) {
    TDCSettings s;
    s.ModelCode = std::uint8_t(model);
    s.DeviceId = std::int32_t(deviceId);
    s.MixT1 = std::uint8_t(m1);
    s.SetMixT2(std::uint8_t(m2));
    s.SetMixT3(std::uint8_t(m3));
    s.PPO2Max = s.PPO2MaxUser = s.PPO2MaxT2 = s.PPO2MaxT3 = 1400;
    s.PPO2MaxT2User = s.PPO2MaxT3User = 1400;
    return s;
}

TEST(GasPage, MixRangesAndOrderPerModel) {
    struct Case {
        const char* name;
        TDCSettings s;
        std::array<bool, 3> shown;
        std::array<int, 3> min, max;
        int mixT2, mixT3; // in Work after the page came up
    } cases[] = {
        {"24 in order",
         Gases(24, 21, 32, 50),
         {true, true, true},
         {21, 20, 31},
         {32, 50, 100},
         32,
         50},
        {"24 tank D leaner than tank 1",
         Gases(24, 32, 36, 30),
         {true, false, false},
         {21, 31, 31},
         {100, 100, 100},
         0,
         0},
        {"24 tank 2 leaner than tank 1",
         Gases(24, 32, 30, 50),
         {true, false, true},
         {21, 31, 31},
         {50, 50, 100},
         0,
         50},
        {"16 fixed mix",
         Gases(16, 21, 0, 0),
         {false, false, false},
         {21, 20, 20},
         {100, 100, 100},
         0,
         0},
        {"28 single gas",
         Gases(28, 40, 0, 0),
         {true, false, false},
         {21, 20, 20},
         {100, 100, 100},
         0,
         0},
        {"18 up to 50 %",
         Gases(18, 40, 0, 0),
         {true, false, false},
         {21, 20, 20},
         {50, 100, 100},
         0,
         0},
    };
    for (Case& c : cases) {
        const TGasPage page = ShowGasPage(c.s);
        for (std::size_t t = 0; t < 3; ++t) {
            EXPECT_EQ(page.Tank[t].MixShown, c.shown[t]) << c.name << " tank " << t + 1;
            EXPECT_EQ(page.Tank[t].MixMin, c.min[t]) << c.name << " tank " << t + 1;
            EXPECT_EQ(page.Tank[t].MixMax, c.max[t]) << c.name << " tank " << t + 1;
        }
        EXPECT_EQ(c.s.GetMixT2(), c.mixT2) << c.name;
        EXPECT_EQ(c.s.GetMixT3(), c.mixT3) << c.name;
    }
}

TEST(GasPage, EditingLaysOutWithoutSwitchingOff) {
    const TDCSettings s = Gases(24, 32, 36, 30);
    const TGasPage page = GasPageOf(s);
    EXPECT_FALSE(page.Tank[2].MixShown);
    EXPECT_EQ(s.GetMixT3(), 30);
}

TEST(GasPage, Model17TanksFollowPMGAndTheirBoxes) {
    TDCSettings s = Gases(17, 21, 34, 50);
    s.SetPMG(true);
    s.SetTankOnT2(true);
    s.SetTankOnT3(true);
    s.SetMixT2(34);
    s.SetMixT3(50);
    s.SetPPO2MaxInForce(true);
    TGasPage page = ShowGasPage(s);
    EXPECT_TRUE(page.Tank[1].MixEditable);
    // Each tank between its neighbours: a position past one would be set back.
    EXPECT_EQ(page.Tank[0].MixMax, 34); // tank 2
    EXPECT_EQ(page.Tank[1].MixMin, 21); // tank 1
    EXPECT_EQ(page.Tank[1].MixMax, 50); // tank D, at most 50
    EXPECT_EQ(page.Tank[2].MixMin, 34); // tank 2
    EXPECT_TRUE(page.TankOnVisible);

    // Tank D off: both tanks are switched off in Work, their MODs "--".
    TDCSettings off = Gases(17, 21, 34, 50);
    off.SetPMG(true);
    off.SetTankOnT2(true);
    off.SetMixT2(34);
    page = ShowGasPage(off);
    EXPECT_FALSE(off.TankOnT2);
    EXPECT_FALSE(page.Tank[1].ModShown);
    EXPECT_FALSE(page.Tank[2].ModShown);
    EXPECT_EQ(off.GetMixT2(), 34);
}

TEST(GasPage, PPO2LimitsPerModel) {
    // New generation with the ppO2 bit: tank 1 between 1.20 and 1.60 bar.
    TDCSettings s18 = Gases(18, 32, 0, 0, 0x40);
    TGasPage page = ShowGasPage(s18);
    EXPECT_EQ(page.Tank[0].AbsoluteMin, 1200);
    EXPECT_EQ(page.Tank[0].AbsoluteMax, 1600);
    EXPECT_EQ(page.Tank[0].UserMax, 1600);
    EXPECT_TRUE(page.Tank[0].UserEnabled);
    // Without either identifier bit nothing can be edited.
    TDCSettings plain = Gases(18, 32, 0, 0);
    page = ShowGasPage(plain);
    EXPECT_FALSE(page.Tank[0].UserEnabled);
    EXPECT_FALSE(page.Tank[0].AbsoluteEnabled);
    EXPECT_TRUE(page.Tank[0].PPO2Shown);
    EXPECT_FALSE(page.Tank[1].PPO2Shown); // tanks not in use show "--"
    // Model 24: the absolute maxima are edited, to 1.95 bar; an 80 % tank holds its own.
    TDCSettings s24 = Gases(24, 21, 32, 80);
    s24.PPO2Max = 1500;
    page = ShowGasPage(s24);
    EXPECT_EQ(s24.PPO2MaxUser, 1500); // the user maximum mirrors the absolute one
    EXPECT_EQ(page.Tank[0].AbsoluteMax, 1950);
    EXPECT_TRUE(page.Tank[1].AbsoluteEnabled);
    EXPECT_FALSE(page.Tank[2].AbsoluteEnabled);
    EXPECT_FALSE(page.Tank[0].UserEnabled);
    // Model 17 with ppO2max OFF: tank 1's maxima show "--", the others go to 1.60 bar at most.
    TDCSettings off = Gases(17, 21, 0, 0, 0x80000);
    off.PPO2Max = off.PPO2MaxUser = PPO2Off;
    page = ShowGasPage(off);
    EXPECT_TRUE(page.PPO2OffChecked);
    EXPECT_FALSE(page.Tank[0].PPO2Shown);
    EXPECT_FALSE(page.Tank[0].UserEnabled);
    EXPECT_FALSE(page.Tank[0].ModShown);
    EXPECT_EQ(page.Tank[1].AbsoluteMax, 1600);
    // Model 17 and the Rul 2G: tank 1 at 80 % holds both its maxima at 1.6 bar.
    for (const std::uint32_t id : {0x40u, 0x3D6F7FFEu}) {
        TDCSettings rich = Gases(id == 0x40u ? 17 : 18, 80, 0, 0, id);
        rich.SetPPO2MaxInForce(true);
        page = ShowGasPage(rich);
        EXPECT_FALSE(page.Tank[0].UserEnabled) << id;
        EXPECT_FALSE(page.Tank[0].AbsoluteEnabled) << id;
    }
}

// A user maximum the model does not have shows "--": tank 1's on the fixed-mix models, tanks 2
// and D's on model 24, whose own maxima are the absolute ones.
TEST(GasPage, UserMaximaTheModelLacksShowNoValue) {
    struct Case {
        const char* name;
        TDCSettings s;
        std::array<bool, 3> userShown, absoluteShown;
    } cases[] = {
        {"16", Gases(16, 21, 0, 0), {false, false, false}, {true, false, false}},
        {"20", Gases(20, 21, 0, 0), {false, false, false}, {true, false, false}},
        {"24", Gases(24, 21, 32, 50), {true, false, false}, {true, true, true}},
        {"24 tanks off", Gases(24, 32, 30, 30), {true, false, false}, {true, true, true}},
        {"28", Gases(28, 32, 0, 0), {true, false, false}, {true, false, false}},
        {"18", Gases(18, 32, 0, 0, 0x40), {true, false, false}, {true, false, false}},
        {"Rul 2G", Gases(18, 32, 50, 50, 0x3D6F7FFE), {true, false, true}, {true, false, true}},
    };
    for (Case& c : cases) {
        if (c.s.IsOrvistoRul2G())
            c.s.SetPMG(true);
        const TGasPage page = ShowGasPage(c.s);
        for (std::size_t t = 0; t < 3; ++t) {
            EXPECT_EQ(page.Tank[t].UserShown, c.userShown[t]) << c.name << " tank " << t + 1;
            EXPECT_EQ(page.Tank[t].PPO2Shown, c.absoluteShown[t]) << c.name << " tank " << t + 1;
        }
    }
}

TEST(GasPage, Rul2GTankDNotSetShowsNoModAndKeepsItsMaximum) {
    TDCSettings s = Gases(18, 32, 0, 0, 0x3D6F7FFE);
    s.SetPMG(true);
    s.PPO2MaxT3User = 1450;
    const TGasPage page = ShowGasPage(s);
    EXPECT_TRUE(page.DecoGasVisible);
    EXPECT_TRUE(page.DecoGasChecked);
    EXPECT_FALSE(page.Tank[2].ModShown);
    EXPECT_EQ(s.PPO2MaxT3User, 1450);
    EXPECT_EQ(page.Tank[2].MixMin, 32);
}

// A tank that is off yet editable shows "--" where a step up switches it on; a user maximum's
// edit ends at its absolute maximum, so no arrow offers a step the rules set back.
TEST(GasPage, TanksOffStepOnAndUserMaximaEndAtTheAbsolute) {
    TDCSettings s24 = Gases(24, 21, 0, 0);
    TGasPage page = ShowGasPage(s24);
    EXPECT_FALSE(page.Tank[0].MixOff);
    for (const std::size_t t : {1u, 2u}) {
        EXPECT_TRUE(page.Tank[t].MixEditable) << t;
        EXPECT_FALSE(page.Tank[t].MixShown) << t;
        EXPECT_TRUE(page.Tank[t].MixOff) << t;
        EXPECT_EQ(page.Tank[t].MixPosition, page.Tank[t].MixMin) << t;
    }
    TDCSettings rul2G = Gases(18, 21, 0, 0, 0x3D6F7FFE);
    EXPECT_FALSE(ShowGasPage(rul2G).Tank[2].MixOff); // the deco gas option is off
    rul2G.SetPMG(true);
    page = ShowGasPage(rul2G);
    EXPECT_TRUE(page.Tank[2].MixOff);
    EXPECT_FALSE(page.Tank[1].MixOff);
    rul2G.SetMixT3(40);
    EXPECT_FALSE(ShowGasPage(rul2G).Tank[2].MixOff);
    // Model 17 switches its tanks on by their boxes.
    TDCSettings s17 = Gases(17, 21, 0, 0, 0x40);
    s17.SetPMG(true);
    page = ShowGasPage(s17);
    EXPECT_FALSE(page.Tank[1].MixOff);
    EXPECT_FALSE(page.Tank[2].MixOff);

    TTankControls tank;
    tank.UserMax = 1600;
    EXPECT_EQ(UserMaxTop(tank, 1400), 1400);
    EXPECT_EQ(UserMaxTop(tank, 1425), 1400);
    EXPECT_EQ(UserMaxTop(tank, 1950), 1600);
    EXPECT_EQ(UserMaxTop(tank, 0), 1600); // never set
}

TEST(GasPage, PairingDeletesPerModel) {
    TDCSettings s = Gases(28, 21, 0, 0);
    s.PairingT1 = 0x1D2C;
    TGasPage page = ShowGasPage(s);
    EXPECT_TRUE(page.Tank[0].Paired);
    EXPECT_TRUE(page.Tank[0].DeleteEnabled);
    TDCSettings s20 = Gases(20, 21, 0, 0);
    s20.PairingT1 = 0x1D2C;
    page = ShowGasPage(s20);
    EXPECT_TRUE(page.Tank[0].Paired);
    EXPECT_FALSE(page.Tank[0].DeleteEnabled);
}

} // namespace
