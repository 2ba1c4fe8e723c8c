/*
 * Pins down ByteReader's contract: unsigned and signed little-endian reads of 1 to 4 bytes, with
 * has() telling whether a span lies inside the buffer. Every out-of-range, negative, overflowing
 * or over-wide request shown here reads as 0.
 */
#include "platform/bytes/ByteReader.h"

#include <QByteArray>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using platform::bytes::ByteReader;

namespace {

// The last byte has its top bit set, so signed reads that include it come out negative: i8(4) is
// 0x85 - 256 = -123.
const std::vector<std::uint8_t> kBytes = {0x01, 0x02, 0x03, 0x04, 0x85};

TEST(ByteReader, ReadsLittleEndianFieldsAndAbsentOnesAsZero) {
    const ByteReader r(kBytes);
    struct Case {
        std::ptrdiff_t offset;
        std::size_t width;
        bool present;
        std::uint32_t value;
    } const cases[] = {
        {0, 1, true, 0x01},         {0, 2, true, 0x0201}, {1, 4, true, 0x85040302},
        {4, 1, true, 0x85},         {5, 0, true, 0},      {4, 2, false, 0},
        {2, 4, false, 0},           {5, 1, false, 0},     {-1, 1, false, 0},
        {-1, 2, false, 0},          {6, 0, false, 0},     {PTRDIFF_MAX, 1, false, 0},
        {PTRDIFF_MIN, 4, false, 0},
    };
    // A zero-width read at offset 5 is present, but one at 6 is not. The PTRDIFF_MAX and
    // PTRDIFF_MIN rows stay absent where offset + width would overflow.
    for (const Case& c : cases) {
        EXPECT_EQ(r.has(c.offset, c.width), c.present) << c.offset << " width " << c.width;
        EXPECT_EQ(r.uint(c.offset, c.width), c.value) << c.offset << " width " << c.width;
    }
    // Wider than a 32-bit value: absent even where the bytes are there.
    EXPECT_EQ(r.uint(0, 5), 0u);
    EXPECT_EQ(r.u16(3), 0x8504);
    EXPECT_EQ(r.u32(0), 0x04030201u);
    // This read needs bytes 2 to 5, one past the end.
    EXPECT_EQ(r.u32(2), 0u);
    EXPECT_EQ(r.i8(4), -123);
    EXPECT_EQ(r.i16(3), std::int16_t(0x8504));
    EXPECT_EQ(r.i32(1), std::int32_t(0x85040302));
}

TEST(ByteReader, ReadsEveryByteContainerAlike) {
    const QByteArray q("\x10\xff", 2);
    const std::string s("\x10\xff", 2);
    EXPECT_EQ(ByteReader(q).u16(0), 0xff10);
    EXPECT_EQ(ByteReader(s).u16(0), 0xff10);
    EXPECT_EQ(ByteReader(q).size(), 2u);
    EXPECT_EQ(ByteReader().u8(0), 0);
    // A null pointer reads as empty even when a size of 10 is given.
    EXPECT_EQ(ByteReader(nullptr, 10).u8(0), 0);
}

} // namespace
