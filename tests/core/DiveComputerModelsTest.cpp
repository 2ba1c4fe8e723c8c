// The model table: every known family's block, encoding and flags, and families of stored types.

#include "core/decode/DiveComputerModels.h"

#include <gtest/gtest.h>

namespace {

using enum TStreamEncoding;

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
        EXPECT_TRUE(FitsPreDiveBlock(c.family, c.block)) << c.family;
        EXPECT_EQ(FitsPreDiveBlock(c.family, 124), c.block == 124 || c.shortBlock == 124)
            << c.family;
        EXPECT_FALSE(FitsPreDiveBlock(c.family, 0)) << c.family;
    }
    for (int unknown : {-1, 3, 15, 21, 25, 29, 255, 0x118})
        EXPECT_EQ(FindDiveComputerModel(unknown), nullptr) << unknown;
    EXPECT_FALSE(FitsPreDiveBlock(3, 152));
}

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

TEST(DiveComputerModelsTest, ShortBlockTakesTheFullLayout) {
    QByteArray block(124, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i + 1);
    const QByteArray wide = WidenShortPreDiveBlock(block);
    ASSERT_EQ(wide.size(), FindDiveComputerModel(24)->BlockLength);
    EXPECT_EQ(wide.left(70), block.left(70));
    EXPECT_EQ(wide.mid(70, 6), QByteArray::fromHex("010001000100"));
    EXPECT_EQ(wide.mid(76, 2), block.mid(76, 2));
    EXPECT_EQ(wide.mid(78), block.mid(70));
}

} // namespace
