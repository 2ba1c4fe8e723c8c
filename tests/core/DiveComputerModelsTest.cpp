// The model table: every known family's block, encoding, flags and layout, and families of stored
// types.

#include "models/DiveComputerModels.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using enum TStreamEncoding;

// Each row fixes one family's full and short block lengths, stream encoding and two flags; the
// size check below fails if the table lacks a family DiveComputerModels holds, or holds one more.
TEST(DiveComputerModelsTest, EveryKnownFamilyHasItsBlockAndEncoding) {
    const struct {
        int family;
        int block;
        int shortBlock;
        TStreamEncoding encoding;
        bool reported;
        bool supported;
    } cases[] = {
        {0, 152, 0, ByteCoded, false, true},     {1, 152, 0, ByteCoded, false, true},
        {2, 152, 0, ByteCoded, false, true},     {16, 92, 0, PrefixCoded, true, true},
        {17, 152, 0, ByteCoded, true, false},    {18, 108, 0, PrefixCoded, true, true},
        {19, 116, 0, PrefixCoded, true, true},   {20, 100, 0, PrefixCoded, true, true},
        {24, 132, 124, PrefixCoded, true, true}, {28, 132, 0, PrefixCoded, true, true},
    };
    ASSERT_EQ(DiveComputerModels().size(), std::size(cases));
    for (const auto& c : cases) {
        const TDiveComputerModel* m = FindDiveComputerModel(c.family);
        ASSERT_NE(m, nullptr) << c.family;
        EXPECT_EQ(m->Family, c.family);
        EXPECT_EQ(m->BlockLength, c.block) << c.family;
        EXPECT_EQ(m->ShortBlockLength, c.shortBlock) << c.family;
        EXPECT_EQ(m->Encoding, c.encoding) << c.family;
        EXPECT_EQ(m->ReportedCode, c.reported) << c.family;
        EXPECT_EQ(m->Supported, c.supported) << c.family;
        // A pre-dive block fits its family at the full length, and at 124 bytes only where 124 is
        // the full or short length, which in this table is family 24 alone; an empty block never
        // fits.
        EXPECT_TRUE(FitsPreDiveBlock(c.family, c.block)) << c.family;
        EXPECT_EQ(FitsPreDiveBlock(c.family, 124), c.block == 124 || c.shortBlock == 124)
            << c.family;
        EXPECT_FALSE(FitsPreDiveBlock(c.family, 0)) << c.family;
    }
    // Gaps between families, negatives and 0x118, whose low byte is family 24, all find no model,
    // so the lookup goes by the whole number and not by its low byte.
    for (int unknown : {-1, 3, 15, 21, 25, 29, 255, 0x118})
        EXPECT_EQ(FindDiveComputerModel(unknown), nullptr) << unknown;
    // A length that fits a known family still does not fit a family that is not in the table.
    EXPECT_FALSE(FitsPreDiveBlock(3, 152));
}

TEST(DiveComputerModelsTest, EveryFamilyHasItsLayout) {
    using enum TCallKind;
    using D = TStreamDialect;
    using R = TLimitRule;
    using G = TGasRule;
    using P = TPpO2Rule;
    // One row per family: the call kind, whether a replay exists, the offsets of the settings
    // word, the MOD limit and both CNS values, the stream dialect and safety-stop depth, and the
    // rules of the stored pre-dive columns; -1 marks an offset the family does not have.
    const struct {
        int family;
        TCallKind call;
        bool replay;
        int settingsAt;
        int modLimitAt;
        int cnsBeforeAt, cnsAfterAt;
        D dialect;
        double stopMaxDepth;
        int maxDepthAt;
        bool ownCounter;
        int storedShort;
        int modeAt; // of the stored columns, -1: none
        TLimitRule limits;
        TGasRule gases;
        TPpO2Rule ppO2;
        bool variantNamesFamily;
        const char* keeps; // first tank pressures, later ones, later gases
    } cases[] = {
        {0, B, true, 92, 66, -1, -1, D::Byte, 6.5, -1, false, 0, -1, R::Plain, G::Plain, P::One,
         false, "FL-"},
        {1, B, true, 92, 66, -1, -1, D::Byte, 6.5, -1, false, 0, -1, R::Plain, G::Plain, P::One,
         false, "F--"},
        {2, B, true, 92, 66, -1, -1, D::Byte, 6.5, -1, false, 0, -1, R::Plain, G::Plain, P::One,
         false, "---"},
        {16, A, true, 48, 32, 52, 28, D::Set16, 9999.9, 18, false, 0, 48, R::Plain, G::Plain,
         P::One, false, "---"},
        {17, A, false, 92, -1, 112, 40, D::Byte, 6.5, 22, true, 0, 92, R::ArmedBySecond,
         G::ZeroInGauge, P::Three, true, "---"},
        {18, A, true, 52, 42, 68, 36, D::Set16, 6.5, 22, true, 0, 52, R::ArmedByMode,
         G::ZeroInGauge, P::One, false, "---"},
        {19, B, true, 60, 46, 76, 42, D::Set19, 6.5, 22, true, 0, 60, R::ArmedByMode, G::Plain,
         P::ByGasSet, false, "---"},
        {20, A, true, 58, 44, 60, 28, D::Set20, 9999.9, 18, false, 0, 58, R::Plain, G::Plain,
         P::One, false, "F--"},
        {24, B, true, 90, 64, 92, 26, D::Set24, 6.5, 18, false, 124, 90, R::Plain, G::Above20,
         P::Three, false, "FLG"},
        {28, C, true, 90, 64, 92, 26, D::Set24, 9999.9, 18, false, 124, 90, R::Plain, G::Above20,
         P::OneOfThree, false, "F--"},
    };
    for (const auto& c : cases) {
        const TFamilyLayout& l = FamilyLayoutOf(c.family);
        // FamilyLayoutOf returns the very object the model entry points at, which the address
        // comparison proves.
        EXPECT_EQ(&l, FindDiveComputerModel(c.family)->Layout) << c.family;
        EXPECT_EQ(l.CallKind, c.call) << c.family;
        // In this table family 17 is the one family without a replay.
        EXPECT_EQ(l.Replay != nullptr, c.replay) << c.family;
        EXPECT_EQ(l.Block.SettingsWord, c.settingsAt) << c.family;
        EXPECT_EQ(l.Mod.LimitAt, c.modLimitAt) << c.family;
        EXPECT_EQ(l.List.CnsBeforeAt, c.cnsBeforeAt) << c.family;
        EXPECT_EQ(l.List.CnsAfterAt, c.cnsAfterAt) << c.family;
        EXPECT_EQ(l.Dialect, c.dialect) << c.family;
        EXPECT_EQ(l.SafetyStopMaxDepth, c.stopMaxDepth) << c.family;
        EXPECT_EQ(l.BlockMaxDepthAt, c.maxDepthAt) << c.family;
        EXPECT_EQ(l.DatedByOwnCounter, c.ownCounter) << c.family;
        EXPECT_EQ(l.StoredShortBlock, c.storedShort) << c.family;
        EXPECT_EQ(l.VariantNamesFamily, c.variantNamesFamily) << c.family;
        // Each character of keeps answers one flag in turn: F for first tank pressures, L for
        // later tank pressures, G for later gases, and a dash for no.
        EXPECT_EQ(l.ComputerKeepsFirstTankPressures, c.keeps[0] == 'F') << c.family;
        EXPECT_EQ(l.ComputerKeepsLaterTankPressures, c.keeps[1] == 'L') << c.family;
        EXPECT_EQ(l.ComputerKeepsLaterGases, c.keeps[2] == 'G') << c.family;
        // A family has stored columns exactly when its row gives a mode offset; on a mismatch the
        // ASSERT ends the test before the columns are read through a null pointer.
        ASSERT_EQ(l.Columns != nullptr, c.modeAt >= 0) << c.family;
        if (l.Columns) {
            const TPreDiveColumns& k = *l.Columns;
            EXPECT_EQ(k.ModeAt, c.modeAt) << c.family;
            EXPECT_EQ(k.Limits, c.limits) << c.family;
            EXPECT_EQ(k.Gases, c.gases) << c.family;
            EXPECT_EQ(k.PpO2, c.ppO2) << c.family;
            // The stored block is never the short one: its columns lie inside the full length.
            const int full = FindDiveComputerModel(c.family)->BlockLength;
            // Taking the third per-gas offsets and two bytes past the second ppO2 limit makes the
            // last bytes read, and not only the first, lie inside the full block.
            for (int at : {k.Intvl, k.DiveTime, k.MaxDepth, k.MinTemp, k.MaxTemp, k.AirTemp,
                           k.ModeAt, k.AltitudeIdx, k.DepthLimit, k.NoFlyBefore, k.DesatBefore,
                           k.SecFact, k.PPO2Limit, k.TimeLimitAt, k.O2At[2], k.PStartAt[2],
                           k.PEndAt[2], k.WorkSensitivityAt, k.PPO2Limit2At + 2})
                EXPECT_LT(at, full) << c.family;
        }
        // Every offset lies inside the family's block.
        const int block = FindDiveComputerModel(c.family)->BlockLength;
        // An offset of -1 also passes this check, so it bounds only the offsets the family has.
        for (int at : {l.Block.SettingsWord, l.Block.DisplayFlags, l.Mod.LimitAt, l.Mod.OxygenAt,
                       l.List.SettingsAt, l.List.CnsBeforeAt, l.BlockMaxDepthAt})
            EXPECT_LT(at, block) << c.family;
    }
    // An unknown family reads nothing and follows no family's rules.
    const TFamilyLayout& unknown = FamilyLayoutOf(3);
    // Family 3 is not in the table, and its layout is a default: every offset is -1, the call kind
    // is A, there are no columns and every flag is off.
    EXPECT_EQ(unknown.Replay, nullptr);
    EXPECT_EQ(unknown.Block.SettingsWord, -1);
    EXPECT_EQ(unknown.Mod.LimitAt, -1);
    EXPECT_EQ(unknown.List.CnsBeforeAt, -1);
    EXPECT_EQ(unknown.BlockMaxDepthAt, -1);
    EXPECT_EQ(unknown.CallKind, TCallKind::A);
    EXPECT_EQ(unknown.Columns, nullptr);
    EXPECT_FALSE(unknown.VariantNamesFamily || unknown.ComputerKeepsFirstTankPressures ||
                 unknown.ComputerKeepsLaterTankPressures || unknown.ComputerKeepsLaterGases);
}

// The cases show the rule. A low byte of 0x11 takes the family from the bits from 12 up: 0x2011
// gives 2, 0x18011 gives 0x18 = 24, and 0x100011 gives 0x100, whose low byte is 0. Any other low
// byte is the family itself: 0x1012 gives 0x12 = 18. Negative types go by their two's-complement
// bits, so -0xFE gives 2 and -1 gives 255.
TEST(DiveComputerModelsTest, FamilyOfAStoredTypeIsItsLowByteOrTheVariantOfModel17) {
    const struct {
        std::int32_t type;
        int family;
    } cases[] = {
        {0x10, 16},    {0x11, 0},  {0x2011, 2},  {0x0118, 24}, {0x18011, 24}, {0x11011, 17},
        {0x100011, 0}, {0x1C, 28}, {0x1012, 18}, {-1, 255},    {-0xFE, 2},    {0x7FFFF011, 0xFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModelFamily(c.type), c.family) << std::hex << c.type;
}

// Older dives store a type byte of their own numbering; generations of one model share its name.
TEST(DiveComputerModelsTest, OlderTypeBytesNameTheirModel) {
    // Each row lists every older type byte that one name covers.
    const struct {
        const char* name;
        std::vector<int> types;
    } cases[] = {
        {"Orvisto Brev J/Brev Q", {4, 20, 36, 52, 68, 84}},
        {"Orvisto Brev", {28, 44}},
        {"Orvisto Varo/Varo Ilt", {30, 46, 62}},
        {"Orvisto Mek", {31, 47, 63}},
        {"Orvisto Brev J O2/Brev Q O2", {164}},
        {"Orvisto Brev J Nitrox/Brev Q Nitrox", {244}},
        {"Orvisto Mek Nitrox/Mek Quon", {255}},
    };
    // The count of bytes named here must equal the size of the older table, so the table holds no
    // entry these cases leave untested.
    std::size_t named = 0;
    for (const auto& c : cases)
        for (const int type : c.types) {
            const char* name = OlderModelName(std::uint8_t(type));
            ASSERT_NE(name, nullptr) << type;
            EXPECT_STREQ(name, c.name) << type;
            ++named;
        }
    EXPECT_EQ(OlderDiveComputerModels().size(), named);
    // Bytes beside named ones, such as 5 next to 4 and 165 next to 164, have no name.
    for (const int type : {0, 5, 16, 24, 165, 254})
        EXPECT_EQ(OlderModelName(std::uint8_t(type)), nullptr) << type;

    // The gas follows the byte's range and not whether the byte has a name. The cases pin 0xA0 and
    // 0xAF as oxygen, and 0xF0, 244 and 255 as nitrox. 0x9F, 0xB0 and 0xEF, just outside those
    // ranges, are air.
    const struct {
        int type;
        TOlderGas gas;
    } gases[] = {{4, TOlderGas::Air},       {84, TOlderGas::Air},      {0x9F, TOlderGas::Air},
                 {164, TOlderGas::Oxygen},  {0xA0, TOlderGas::Oxygen}, {0xAF, TOlderGas::Oxygen},
                 {0xB0, TOlderGas::Air},    {244, TOlderGas::Nitrox},  {255, TOlderGas::Nitrox},
                 {0xF0, TOlderGas::Nitrox}, {0xEF, TOlderGas::Air}};
    for (const auto& g : gases)
        EXPECT_EQ(OlderModelGas(std::uint8_t(g.type)), g.gas) << g.type;
}

// Both vectors are filled in table order: only families 16 and 20 carry a recall, each for
// software 20, and only family 17 names its variants.
TEST(DiveComputerModelsTest, RecalledSoftwareAndVariants) {
    std::vector<std::pair<int, int>> recalled;
    std::vector<int> variants;
    for (const TDiveComputerModel& m : DiveComputerModels()) {
        if (m.RecallSoftware != 0)
            recalled.emplace_back(m.Family, m.RecallSoftware);
        if (m.Layout->VariantNamesFamily)
            variants.push_back(m.Family);
    }
    EXPECT_EQ(recalled, (std::vector<std::pair<int, int>>{{16, 20}, {20, 20}}));
    EXPECT_EQ(variants, std::vector<int>{17});
}

TEST(DiveComputerModelsTest, ModelFactsOfTheLinkByReportedCode) {
    // The identifier of the models without its command; 0: none fixed.
    const struct {
        int model;
        std::uint32_t deviceId;
    } ids[] = {{0, 0},           {16, 0x40B9F1FF}, {17, 0},          {18, 0}, {19, 0},
               {20, 0x40B9F1FF}, {24, 0x48BDF1FF}, {28, 0x40B9F1FF}, {99, 0}};
    // The unknown code 99 gives a zero identifier, the same as the models that have none fixed.
    for (const auto& c : ids)
        EXPECT_EQ(ModelSettingsOf(c.model).FixedDeviceId, c.deviceId) << c.model;
    // The code returned here is 17, which the next checks show is a code that reads its model
    // variant.
    EXPECT_EQ(ZenthraModelCode(), 17);

    EXPECT_TRUE(ReadsModelVariant(17));
    EXPECT_FALSE(ReadsModelVariant(16));
    EXPECT_FALSE(ReadsModelVariant(99));
    EXPECT_TRUE(IsRecalledSoftware(16, 20));
    EXPECT_TRUE(IsRecalledSoftware(20, 20));
    EXPECT_FALSE(IsRecalledSoftware(16, 21));
    EXPECT_FALSE(IsRecalledSoftware(17, 0)); // no recall is no version 0
    EXPECT_FALSE(IsRecalledSoftware(99, 20));
}

TEST(DiveComputerModelsTest, ShortBlockTakesTheFullLayout) {
    // Each byte holds its own position plus one, so every byte in the widened block can be traced
    // to where it came from.
    QByteArray block(124, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i + 1);
    // Widening keeps bytes 0 to 69 and inserts six fixed bytes at 70. It keeps the short block's
    // bytes 76 and 77 at 76 and 77. It moves bytes 70 onward to start at 78. That makes 70 + 6 + 2
    // + 54 = 132 bytes, family 24's full length.
    const QByteArray wide = WidenShortPreDiveBlock(block);
    ASSERT_EQ(wide.size(), FindDiveComputerModel(24)->BlockLength);
    EXPECT_EQ(wide.left(70), block.left(70));
    EXPECT_EQ(wide.mid(70, 6), QByteArray::fromHex("010001000100"));
    EXPECT_EQ(wide.mid(76, 2), block.mid(76, 2));
    EXPECT_EQ(wide.mid(78), block.mid(70));
}

} // namespace
