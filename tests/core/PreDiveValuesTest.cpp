/*
 * Checks that a raw pre-dive block, written into a dive row by ApplyPreDiveBlock, reads back
 * through PreDiveValuesOf as typed values in the row's units. The block is built by hand with
 * little-endian 16-bit fields at fixed offsets. It runs once with the mode word clear and once in
 * gauge mode, where the decompression values must read as -1.
 */
#include "core/store/PreDiveColumns.h"

#include <gtest/gtest.h>

namespace {

// Stores v little-endian at byte offset at, low byte first, so 2350 becomes 0x2E then 0x09.
void put16(QByteArray& b, int at, std::uint16_t v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

} // namespace

// A block's values written into a row come back as the typed values the block held, in the
// row's units; gauge mode leaves the decompression values unset.
TEST(PreDiveValues, BlockRowValuesRoundTrip) {
    for (const bool gauge : {false, true}) {
        QByteArray b(132, '\0');
        b[8] = char(0x34); // counter 0x1234
        b[9] = char(0x12);
        b[17] = char(3); // safety factor
        // 2350 reads back as depth 23.5, and 4000 at offset 48 as a depth limit of 40, both in
        // hundredths.
        put16(b, 18, 2350);
        put16(b, 20, 47);
        put16(b, 22, std::uint16_t(-35)); // -3.5 °C
        put16(b, 24, 90);
        put16(b, 28, 32);
        put16(b, 30, 20); // 20 % or less reads 0
        put16(b, 32, 50);
        // Pressures are written in 128ths: 200 * 128 reads back as 200.
        put16(b, 34, 200 * 128);
        put16(b, 36, 55 * 128);
        put16(b, 48, 4000);
        put16(b, 50, 60 * 128);
        put16(b, 52, 40 * 128);
        put16(b, 54, 65535);
        put16(b, 56, 2);
        // 1400, 1600 and 1200 read back as the partial-pressure limits 1.4, 1.6 and 1.2.
        put16(b, 64, 1400);
        put16(b, 66, 1600);
        put16(b, 68, 1200);
        put16(b, 80, 300);
        put16(b, 82, 720);
        // Setting 0x1000 in the mode word turns the safety factor, the desaturation time and the
        // partial-pressure limits to -1 below.
        put16(b, 90, gauge ? 0x1000 : 0);

        TDiveRow row;
        ApplyPreDiveBlock(row, 24, b);
        const TPreDiveValues v = PreDiveValuesOf(row);
        EXPECT_EQ(v.DiveTimeCounter, 0x1234);
        EXPECT_DOUBLE_EQ(v.MaxDepth, 23.5);
        EXPECT_DOUBLE_EQ(v.DiveTime, 47 / 1440.0);
        EXPECT_DOUBLE_EQ(v.MinWaterTemperature, -3.5);
        EXPECT_DOUBLE_EQ(v.Intvl, 90 / 1440.0);
        EXPECT_DOUBLE_EQ(v.O2Fraction[0], 32);
        EXPECT_DOUBLE_EQ(v.O2Fraction[1], 0);
        EXPECT_DOUBLE_EQ(v.O2Fraction[2], 50);
        EXPECT_DOUBLE_EQ(v.PStart[0], 200);
        EXPECT_DOUBLE_EQ(v.PEnd[0], 55);
        EXPECT_DOUBLE_EQ(v.DepthLimit, 40);
        EXPECT_DOUBLE_EQ(v.TankPressureLimit, 60);
        EXPECT_DOUBLE_EQ(v.PReserveLimit, 40);
        EXPECT_DOUBLE_EQ(v.WorkSensitivity, 1);
        EXPECT_EQ(v.AltitudeIdx, 2);
        EXPECT_DOUBLE_EQ(v.NoFlyBefore, 720 / 1440.0);
        EXPECT_EQ(v.Mode, gauge ? 0x1000 : 0);
        EXPECT_EQ(v.SecFact, gauge ? -1 : 3) << gauge;
        EXPECT_DOUBLE_EQ(v.DesatBefore, gauge ? -1 : 300 / 1440.0) << gauge;
        EXPECT_DOUBLE_EQ(v.PPO2Limit[0], gauge ? -1 : 1.4) << gauge;
        EXPECT_DOUBLE_EQ(v.PPO2Limit[1], gauge ? -1 : 1.6) << gauge;
        EXPECT_DOUBLE_EQ(v.PPO2Limit[2], gauge ? -1 : 1.2) << gauge;
    }
}
