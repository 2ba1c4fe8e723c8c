// The settings model: predicates, accessors, the warning mask, texts and verification.

#include "link/DCSettings.h"

#include <gtest/gtest.h>

namespace {

// Builds a record with only the model code and device identifier set. The unsigned identifier goes
// into the signed field, so an identifier such as 0x80000000 is stored with its top bit set, and
// the gas-integration checks below read that bit.
TDCSettings Model(int code, std::uint32_t deviceId = 0) {
    TDCSettings s;
    s.ModelCode = std::uint8_t(code);
    s.DeviceId = std::int32_t(deviceId);
    return s;
}

TEST(DCSettings, ModelAccessorsFollowTheirRules) {
    TDCSettings z = Model(17);
    z.MixT2 = 0x95;
    // 0x95 holds 21 in its low seven bits (0x15) and is negative as a signed byte, so TankOnT2
    // starts false. Model 17's getter returns only those seven bits.
    z.TankOnT2 = std::int8_t(z.MixT2) > 0;
    EXPECT_EQ(z.GetMixT2(), 21);
    EXPECT_FALSE(z.GetTankOnT2());
    // Once tank 2 is switched on and the mix is written back through the setter, MixT2 holds the
    // plain 21 and the getter reports the tank as on.
    z.SetPMG(true);
    z.SetTankOnT2(true);
    z.SetMixT2(z.GetMixT2());
    EXPECT_EQ(z.MixT2, 21);
    EXPECT_TRUE(z.GetTankOnT2());
    // On model 16 the same byte comes back whole as 0x95, and SetTankOnT2 leaves TankOnT2 unset.
    TDCSettings other = Model(16);
    other.MixT2 = 0x95;
    other.SetTankOnT2(true);
    EXPECT_EQ(other.GetMixT2(), 0x95);
    EXPECT_FALSE(other.TankOnT2);

    TDCSettings mix = Model(18, 0x20);
    // A nonzero reset interval turns swMixResInt on, and an interval of 0 turns it off.
    mix.SetMixResetInterval(12);
    EXPECT_TRUE(mix.HasSwitchA(swMixResInt));
    mix.SetMixResetInterval(0);
    mix.MixResetInterval = 12; // stored before the bit was cleared
    EXPECT_FALSE(mix.HasSwitchA(swMixResInt));
    // The getter goes by the switch: with swMixResInt off it returns 0 even though the field holds
    // 12.
    EXPECT_EQ(mix.GetMixResetInterval(), 0);

    TDCSettings b = Model(17);
    // With only bit 0x80 of SwitchesB set, the ppO2 maximum does not count as in force. Switching
    // it on sets 0x40 as well (0xC0), and switching it off clears both bits, leaving 0.
    b.SwitchesB = 0x80;
    EXPECT_FALSE(b.IsPPO2MaxInForce());
    b.SetPPO2MaxInForce(true);
    EXPECT_EQ(b.SwitchesB, 0xC0u);
    b.SetPPO2MaxInForce(false);
    EXPECT_EQ(b.SwitchesB, 0u);

    // Model 17 takes gas integration from the identifier's top bit, model 20 has it by its code
    // alone, and model 16 has none.
    EXPECT_TRUE(Model(17, 0x80000000).HasGasIntegration());
    EXPECT_FALSE(Model(17, 0x7FFFFFFF).HasGasIntegration());
    EXPECT_TRUE(Model(20).HasGasIntegration());
    EXPECT_FALSE(Model(16).HasGasIntegration());
}

TEST(DCSettings, ModelPredicatesFollowTheModelCode) {
    const struct {
        int model;
        bool kesto, gas, newGen, gasBlock, zenthra, kestoQ, kestoRul, sosFlags;
    } cases[] = {
        {0, false, false, false, false, false, false, false, false},
        {2, false, false, false, false, false, false, false, false}, // a family, no reported code
        {16, true, false, false, false, false, false, false, false},
        {17, false, false, true, true, true, false, false, true},
        {18, false, false, true, false, false, false, false, true},
        {19, false, false, true, true, false, false, false, true},
        {20, true, true, false, false, false, false, false, false},
        {24, true, true, false, false, false, false, true, true},
        {28, true, true, false, false, false, true, false, true},
        {99, false, false, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        TDCSettings s = Model(c.model);
        s.SOSFlags = 1; // SOSFlag stays 0
        EXPECT_EQ(s.IsKestoModel(), c.kesto);
        EXPECT_EQ(s.HasGasIntegration(), c.gas);
        EXPECT_EQ(s.IsNewGeneration(), c.newGen);
        EXPECT_EQ(s.HasGasBlock(), c.gasBlock);
        EXPECT_EQ(s.IsZenthra(), c.zenthra);
        EXPECT_EQ(s.IsKestoQ(), c.kestoQ);
        EXPECT_EQ(s.IsKestoRul(), c.kestoRul);
        EXPECT_EQ(s.HasSOSFlags(), c.sosFlags);
        // With SOSFlags nonzero, IsSOSMode agrees with HasSOSFlags on every row: the flags count
        // only on models that have them.
        EXPECT_EQ(s.IsSOSMode(), c.sosFlags);
    }
    // Switching the Zenthra model off leaves ModelCode at 0.
    TDCSettings z;
    z.SetZenthraModel(true);
    EXPECT_TRUE(z.IsZenthra());
    z.SetZenthraModel(false);
    EXPECT_EQ(z.ModelCode, 0);
}

TEST(DCSettings, WarningMaskIsOneRuleForReadingAndWriting) {
    struct Case {
        int model;
        std::uint32_t deviceId, switchesA, caps, caps2, mask;
    };
    const std::uint32_t limits = swDepthLimit;
    const Case cases[] = {
        {16, 0x40B9F1FF, limits, 0xFFFF0000, 0, 0x1FF},
        {20, 0x40B9F1FF, limits, 0xFFFF0000, 0, 0x3FF},
        {24, 0x48BDF1FF, limits, 0xFFFF0000, 0, 0xFFF},
        {16, 0x40B9F1FF, 0, 0xFFFF0000, 0, 0x1FD},            // limit warnings off
        {16, 0x40B9F17F, limits, 0xFFFF0000, 0, 0x8F},        // no bit 0x80
        {16, 0x40B9F1FF, limits | swGauge, 0xFFFF0000, 0, 0}, // Kesto gauge: at most 0x2
        {18, 0x40B9F1FF, limits | swGauge, 0, 0, 0x2},        // gauge keeps only 0x2
        {18, 0x3D6F7FFE, limits, 0, 0, 0x5FF},                // Rul 2G adds 0x400
        {18, 0x3D6F7FFE, limits | swGauge, 0, 0, 0x2},        // ... not in gauge mode
        {18, 0x40B9F1FF, limits, 0x0000000F, 0, 0x1F0},       // capabilities disable
        {17, 0, 0, 0, 0xFFF00000, 0x000FFFFF},                // model 17: NOT Caps2
        {17, 0, swGauge, 0, 0xFFF00000, 0x0000003F},          // ... in gauge mode
    };
    // Each case checks WarningMask, then checks that SetWarningBits touches only the mask's bits.
    // All ones adds exactly the mask to the switch word, zero removes exactly it, and WarningBits
    // reads back the same bits.
    for (const Case& c : cases) {
        TDCSettings s = Model(c.model, c.deviceId);
        s.SwitchesA = c.switchesA;
        s.Caps = c.caps;
        s.Caps2 = c.caps2;
        SCOPED_TRACE(testing::Message() << "model " << c.model << " id " << std::hex << c.deviceId);
        // Worked cases: model 16 gives 0x1FF, but an identifier without bit 0x80 gives 0x8F. Caps
        // 0x0000000F on model 18 removes the low four bits of 0x1FF, leaving 0x1F0. Model 17 with
        // Caps2 0xFFF00000 gives its complement 0x000FFFFF, cut to 0x3F in gauge mode.
        EXPECT_EQ(s.WarningMask(), c.mask);

        // Model 17 keeps its warning bits in SwitchesB, the other models here keep them in
        // SwitchesA. The reference lets one check serve both words.
        std::uint32_t& word = c.model == 17 ? s.SwitchesB : s.SwitchesA;
        const std::uint32_t before = word;
        s.SetWarningBits(0xFFFFFFFF);
        EXPECT_EQ(word, before | c.mask);
        EXPECT_EQ(s.WarningBits(), c.mask);
        s.SetWarningBits(0);
        EXPECT_EQ(word, before & ~c.mask);
        EXPECT_EQ(s.WarningBits(), 0u);
    }
}

TEST(DCSettings, LinesAreCutAtWholeCharacters) {
    // CutLine keeps at most 31 bytes and never splits a UTF-8 sequence. 30 'a' plus the two-byte é
    // is 32 bytes, so the é goes whole and 30 bytes stay. 29 'a', é and 'b' keep all 31 bytes. 29
    // 'a' and the three-byte euro sign keep 29.
    const std::string ascii31(31, 'a');
    const std::string e = "\xC3\xA9";        // two bytes
    const std::string euro = "\xE2\x82\xAC"; // three bytes
    struct Case {
        std::string line, cut;
    };
    const Case cases[] = {
        {ascii31, ascii31},
        {ascii31 + "b", ascii31},
        {std::string(30, 'a') + e, std::string(30, 'a')},
        {std::string(29, 'a') + e + "b", std::string(29, 'a') + e},
        {std::string(29, 'a') + euro, std::string(29, 'a')},
        {std::string(31, '\xE9') + "\xE9", std::string(31, '\xE9')}, // no UTF-8: bytes
    };
    // Bytes that form no UTF-8 sequence, such as a lone 0xE9, are cut at the 31st byte like ASCII.
    for (const Case& c : cases)
        EXPECT_EQ(TDCSettings::CutLine(c.line), c.cut) << c.line;
}

TEST(DCSettings, TextBlocksNeverRunPastTheText) {
    // TextField turns a text into the stored field, and TextBlock returns the 32-byte block of
    // line b. The part before the first zero is the line, so a block past the last line reads
    // empty.
    auto block = [](const std::string& text, std::size_t b) {
        std::string out = TDCSettings::TextBlock(TDCSettings::TextField(text), b);
        EXPECT_EQ(out.size(), 32u);
        return out.substr(0, out.find('\0'));
    };
    const std::string long32(32, 'x');
    EXPECT_EQ(block("one\r\ntwo", 0), "one");
    EXPECT_EQ(block("one\r\ntwo", 1), "two");
    EXPECT_EQ(block("one\r\ntwo", 2), "");
    // A 32-byte line keeps its first 31 bytes in block 0, and the next line still starts block 1.
    EXPECT_EQ(block(long32 + "\r\nnext", 0), long32.substr(0, 31));
    EXPECT_EQ(block(long32 + "\r\nnext", 1), "next");
    // A CR as the last byte: the next line would start past the terminating zero.
    EXPECT_EQ(block("one\r", 1), "");
    EXPECT_EQ(block("one\r", 19), "");
    EXPECT_EQ(block(std::string(659, 'a') + "\r", 1), ""); // the CR is the field's last byte
    // A field without any zero: the position stops at its end.
    std::string full;
    // Twenty lines of 31 bytes plus CR LF make 20 × 33 = 660 bytes, the whole field. The text then
    // has no terminating zero, and block 19 must still stop at the field's end.
    for (int i = 0; i < 20; ++i)
        full += std::string(31, char('A' + i)) + "\r\n";
    ASSERT_EQ(full.size(), TDCSettings::TextSize);
    EXPECT_EQ(block(full, 19), std::string(31, 'T'));

    // TrimLineEnds drops the trailing empty lines with their CR LF but keeps the break between "a"
    // and "b".
    std::string trimmed = TDCSettings::TextField("a\r\nb\r\n\r\n");
    TDCSettings::TrimLineEnds(trimmed);
    EXPECT_EQ(TDCSettings::TextOf(trimmed), "a\r\nb");
}

TEST(DCSettings, ModHasNoValueWithoutOxygen) {
    TDCSettings old = Model(16);
    // Without oxygen there is no MOD. With 1400 mbar and 21 %, the pressure is 1400 / 0.21 = 6666
    // mbar, less the 1000 given, so 5666. An ambient of 9000 above that gives 0, not a negative
    // value.
    EXPECT_FALSE(old.ModPressure(1400, 0, 1000).has_value());
    EXPECT_EQ(old.ModPressure(1400, 21, 1000), 6666 - 1000);
    EXPECT_EQ(old.ModPressure(1400, 21, 9000), 0);
    TDCSettings z = Model(17);
    EXPECT_FALSE(z.ModPressure(1400, 0, 1000).has_value());
    // Model 17 works in fixed point: the ppO2 scaled by 65536 is divided, rounded to nearest, by
    // 32750, multiplied by 33414 and shifted back by 15 bits.
    EXPECT_EQ(z.ModPressure(1600, 50, 0), ((1600 * 65536 + 16375) / 32750 * 33414) >> 15);
}

// Values as read, the reference as snapshotted from them.
struct Written {
    // work is edited as the window's values would be; asRead is the snapshot taken from them
    // before the edit, standing for what the computer holds.
    TDCSettings work, asRead;
};

// Builds a model-16 record with a known identifier, Caps 0xFFFF0000, the given switches and a 4000
// depth limit. The snapshot is taken last so that asRead holds all of them.
Written Kesto(std::uint32_t switches) {
    Written w;
    w.work = Model(16, 0x40B9F1FF);
    w.work.Caps = 0xFFFF0000;
    w.work.SwitchesA = switches;
    w.work.DepthLimit = 4000;
    w.work.SnapshotInto(w.asRead);
    return w;
}

TEST(DCSettings, VerificationComparesWhatTheComputerHolds) {
    // Gauge mode switched on: the computer gives back 16 bits without the depth warning bit.
    Written on = Kesto(swDepthLimit | swGauge);
    // Work keeps only swGauge, the word as the computer hands it back, and verification still
    // succeeds.
    on.work.SwitchesA = swGauge;
    on.work.PPO2Max = 999; // gauge mode writes no gas values
    EXPECT_TRUE(TDCSettings::VerifyWritten(on.work, on.asRead, false));

    // Gauge mode switched off.
    Written off = Kesto(swDepthLimit);
    EXPECT_TRUE(TDCSettings::VerifyWritten(off.work, off.asRead, false));

    // A depth limit the computer does not use.
    Written unused = Kesto(0);
    // Model 18 with Caps 0x40000 has a depth limit it does not use, so a limit changed after the
    // snapshot is not compared.
    unused.work.ModelCode = 18;
    unused.work.Caps = 0x40000;
    unused.work.SnapshotInto(unused.asRead);
    unused.work.DepthLimit = 1234;
    EXPECT_TRUE(TDCSettings::VerifyWritten(unused.work, unused.asRead, false));

    // A value not taken: the written values come back into Work.
    Written lost = Kesto(swDepthLimit);
    lost.asRead.Backlight = 20;
    lost.asRead.OwnerText = TDCSettings::TextField("mine");
    // On a mismatch VerifyWritten returns false and copies the read values into work: the
    // backlight, the owner text and the switch word all become asRead's.
    EXPECT_FALSE(TDCSettings::VerifyWritten(lost.work, lost.asRead, false));
    EXPECT_EQ(lost.work.Backlight, 20);
    EXPECT_EQ(TDCSettings::TextOf(lost.work.OwnerText), "mine");
    EXPECT_EQ(lost.work.SwitchesA, lost.asRead.SwitchesA);

    // A clock set by the write that reads back 20 half seconds ahead.
    Written clock = Kesto(swDepthLimit);
    clock.work.DeviceClock = clock.asRead.DeviceClock + 20;
    // The second argument says whether the clock counts. When it is ignored, clocks 20 half
    // seconds apart are the same values; when it counts, they differ.
    EXPECT_TRUE(clock.work.SameValues(clock.asRead, false));
    EXPECT_FALSE(clock.work.SameValues(clock.asRead, true));
}

} // namespace
