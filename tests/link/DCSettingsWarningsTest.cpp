// The warnings page's rules: usable boxes per model, what they show and what a click changes.

#include "link/DCSettingsWarnings.h"

#include <gtest/gtest.h>

using namespace dcsettings;

namespace {

// The same helper again: only the model code and identifier are set.
TDCSettings Model(int code, std::uint32_t deviceId = 0) {
    TDCSettings s;
    s.ModelCode = std::uint8_t(code);
    s.DeviceId = std::int32_t(deviceId);
    return s;
}

// Indexes the page by the row's enum value.
const TWarningRowState& Row(const TWarningPage& page, TWarningRow row) {
    return page[std::size_t(row)];
}

TEST(DCSettingsWarnings, AModelSixteenInGaugeModeHasNoUsableBox) {
    // Model 16 in gauge mode with the depth limit on offers no warnings: the mask is 0, and every
    // box and label is disabled and unchecked.
    TDCSettings s = Model(16, 0x80);
    s.SetGaugeMode(true);
    s.SetDepthLimitOn(true);
    EXPECT_EQ(AvailableWarnings(s), 0u);
    for (const TWarningRowState& row : ShowWarnings(s)) {
        EXPECT_FALSE(row.Visual.Enabled || row.Visual.Checked);
        EXPECT_FALSE(row.Audible.Enabled || row.Audible.Checked);
        EXPECT_FALSE(row.LabelEnabled);
    }
}

TEST(DCSettingsWarnings, TheBoxesPerModel) {
    // A set "audible off" bit unchecks its box; a disabled visual box shows the warning is on.
    TDCSettings old = Model(24, 0x80);
    old.SetDepthLimitOn(true);
    old.SwitchesA |= 0x4; // CNS silent
    const TWarningPage oldPage = ShowWarnings(old);
    EXPECT_TRUE(Row(oldPage, TWarningRow::PPO2).Audible.Checked);
    EXPECT_TRUE(Row(oldPage, TWarningRow::CNSO2).Audible.Enabled);
    EXPECT_FALSE(Row(oldPage, TWarningRow::CNSO2).Audible.Checked);
    EXPECT_FALSE(Row(oldPage, TWarningRow::CNSO2).Visual.Enabled);
    EXPECT_TRUE(Row(oldPage, TWarningRow::CNSO2).Visual.Checked);
    // On this model the MaxDepth row is set from its audible box alone, which is usable and
    // checked, and NoStopEnd offers no audible box.
    EXPECT_FALSE(Row(oldPage, TWarningRow::MaxDepth).Visual.Enabled); // models 16/20/24/28
    EXPECT_TRUE(Row(oldPage, TWarningRow::MaxDepth).Audible.Enabled);
    EXPECT_TRUE(Row(oldPage, TWarningRow::MaxDepth).Audible.Checked);
    EXPECT_FALSE(Row(oldPage, TWarningRow::NoStopEnd).Audible.Enabled);

    // Without DeviceId bit 0x80 only the first four audible bits and the deco bit remain.
    const TWarningPage narrow = ShowWarnings(Model(18, 0));
    EXPECT_TRUE(Row(narrow, TWarningRow::MBNoStopEnd).Audible.Enabled);
    EXPECT_FALSE(Row(narrow, TWarningRow::MBStopStart).Audible.Enabled);
    EXPECT_TRUE(Row(narrow, TWarningRow::DecoStart).Audible.Enabled);
}

TEST(DCSettingsWarnings, ModelEighteenCouplesTheLimitBoxes) {
    TDCSettings s = Model(18, 0x80);
    // Model 18's depth limit starts off, so its edit is locked. A visual click switches it on and
    // returns one follow-up, which checks the row's audible box.
    ASSERT_FALSE(DepthLimitEditable(s));
    auto follow = ClickWarning(s, TWarningRow::MaxDepth, false, true);
    EXPECT_TRUE(s.IsDepthLimitOn());
    ASSERT_EQ(follow.size(), 1u);
    EXPECT_TRUE(follow[0].Audible && follow[0].Checked && follow[0].Row == TWarningRow::MaxDepth);
    EXPECT_TRUE(DepthLimitEditable(s));
    // Switching the dive-time limit on makes its edit usable too.
    ClickWarning(s, TWarningRow::DiveTime, false, true);
    EXPECT_TRUE(DiveTimeLimitEditable(s));
    // One shared bit: silencing the depth warning silences the dive time too.
    follow = ClickWarning(s, TWarningRow::MaxDepth, true, false);
    // The shared bit 0x2 is set, and the single follow-up unchecks DiveTime's audible box, as
    // ShowWarnings then confirms.
    EXPECT_EQ(s.SwitchesA & 0x2, 0x2u);
    ASSERT_EQ(follow.size(), 1u);
    EXPECT_EQ(follow[0].Row, TWarningRow::DiveTime);
    EXPECT_FALSE(follow[0].Checked);
    EXPECT_FALSE(Row(ShowWarnings(s), TWarningRow::DiveTime).Audible.Checked);
    // With the dive-time limit off its audible box does not take a click.
    ClickWarning(s, TWarningRow::DiveTime, false, false);
    // With the dive-time limit off, an audible click still returns a follow-up, unchecked, and bit
    // 0x2 stays set.
    follow = ClickWarning(s, TWarningRow::DiveTime, true, true);
    ASSERT_EQ(follow.size(), 1u);
    EXPECT_FALSE(follow[0].Checked);
    EXPECT_EQ(s.SwitchesA & 0x2, 0x2u);
}

TEST(DCSettingsWarnings, ModelSeventeenShowsItsEnableBits) {
    // With Caps2 0 no row is removed by capabilities, so the enable bits of SwitchesB 0x3FFFFFFF
    // check every row but PPO2, whose audible box is not usable.
    TDCSettings s = Model(17);
    s.Caps2 = 0;
    s.SwitchesB = 0x3FFFFFFF;
    const TWarningPage page = ShowWarnings(s);
    for (int r = 0; r < WarningRowCount; ++r) {
        const TWarningRowState& row = page[std::size_t(r)];
        const bool ppo2 = r == int(TWarningRow::PPO2);
        EXPECT_EQ(row.Visual.Checked, !ppo2) << r;
        EXPECT_EQ(row.Audible.Checked, !ppo2) << r;
        EXPECT_EQ(row.Audible.Enabled, !ppo2) << r;
    }
    TDCSettings clear = Model(17);
    ClickWarning(clear, TWarningRow::DiveTime, false, true);
    // Switching DiveTime on sets 0x14 in SwitchesB and makes only the dive-time edit usable.
    EXPECT_EQ(clear.SwitchesB, 0x14u);
    EXPECT_TRUE(DiveTimeLimitEditable(clear));
    EXPECT_FALSE(DepthLimitEditable(clear));
    ClickWarning(clear, TWarningRow::DiveTime, false, false);
    ClickWarning(clear, TWarningRow::PPO2, false, true);
    // With DiveTime switched off again, a visual PPO2 click leaves SwitchesB at 0.
    EXPECT_EQ(clear.SwitchesB, 0u);
    // Gauge mode keeps only the bits of 0x3300003F.
    clear.SetGaugeMode(true);
    ClickWarning(clear, TWarningRow::CNSO2, true, true);
    EXPECT_EQ(clear.SwitchesB, 0u);
}

TEST(DCSettingsWarnings, AudibleBoxesOfOtherModelsSetTheOffBit) {
    struct Case {
        TWarningRow row;
        std::uint32_t bit;
    } cases[] = {{TWarningRow::PPO2, 0x1},
                 {TWarningRow::CNSO2, 0x4},
                 {TWarningRow::MBStopMissed, 0x20},
                 {TWarningRow::ReduceMB, 0x100},
                 {TWarningRow::AirAttentionOn, 0x200}};
    // On model 24 an unchecked audible box sets its row's off bit in SwitchesA, and checking the
    // box clears the bit again.
    for (const Case& c : cases) {
        TDCSettings s = Model(24, 0x80);
        ClickWarning(s, c.row, true, false);
        EXPECT_EQ(s.SwitchesA, c.bit) << int(c.row);
        ClickWarning(s, c.row, true, true);
        EXPECT_EQ(s.SwitchesA, 0u) << int(c.row);
        ClickWarning(s, c.row, false, false); // visual boxes of these rows change nothing
        EXPECT_EQ(s.SwitchesA, 0u) << int(c.row);
    }
}

TEST(DCSettingsWarnings, DiveTimeLimitReachesFurtherOnModelSeventeen) {
    // Model 17 allows dive-time limits up to 995, model 18 only up to 195.
    EXPECT_EQ(DiveTimeLimitMaximum(Model(17)), 995);
    EXPECT_EQ(DiveTimeLimitMaximum(Model(18)), 195);
}

} // namespace
