// Pre-dive block check and the four sample-stream encodings.

#include "core/base/AppContext.h"
#include "platform/dialogs/Prompts.h"
#include "support/ProfileFixtures.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <random>

using namespace fixtures;

namespace {

// prompts is declared before context, so it exists when context is built from it, and the tests
// read the shown texts and beeps from it.
class DecodeStreamTest : public ::testing::Test {
protected:
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
};

// The decoder's own values of one sample; -999 skips a field.
struct Expect {
    int pressure;
    int temperature;
    int tankPressure;
    int rbt;
    int alarmBits;
    int tankIndex;
    int signal = -999;
    int rbtInvalid = -999;
};

// ASSERT on the count stops the test before the loop could index past either vector.
void expectSamples(const TDecodedProfile& p, const std::vector<Expect>& want) {
    ASSERT_EQ(p.SampleCount(), static_cast<int>(want.size()));
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("sample " + std::to_string(i));
        const TProfileSample& s = p.Samples[i];
        const Expect& e = want[i];
        EXPECT_EQ(s.Pressure, e.pressure);
        EXPECT_EQ(s.Temperature, e.temperature);
        EXPECT_EQ(s.TankPressure, e.tankPressure);
        EXPECT_EQ(s.Rbt, e.rbt);
        // alarmBits is narrowed to 16 bits, so values above 0x7FFF such as 0xFE3E match the signed
        // field, and -2 matches 0xFFFE.
        EXPECT_EQ(s.AlarmBits, static_cast<std::int16_t>(e.alarmBits));
        EXPECT_EQ(s.TankIndex, e.tankIndex);
        if (e.signal != -999) {
            EXPECT_EQ(s.PressureSignal, e.signal);
        }
        if (e.rbtInvalid != -999) {
            EXPECT_EQ(s.RbtInvalid, e.rbtInvalid);
        }
    }
}

} // namespace

// Each family gives one sample with pressure 0, Rbt 99, bearing -1 and tank 1. Surface pressure
// stays 0, and no diagnostics are raised.
TEST_F(DecodeStreamTest, EmptyStreamGivesOneSampleFromTheStartValues) {
    for (int family : {0, 16, 20, 24}) {
        SCOPED_TRACE(family);
        auto p = decode(family, Block(family).bytes, {});
        ASSERT_EQ(p->SampleCount(), 1);
        const TProfileSample& s = p->Samples[0];
        EXPECT_EQ(s.Pressure, 0);
        EXPECT_EQ(s.Rbt, 99);
        EXPECT_EQ(s.Bearing, -1);
        EXPECT_EQ(s.TankIndex, 1);
        EXPECT_EQ(p->SurfacePressure, 0);
        EXPECT_TRUE(p->Diagnostics.empty());
    }
}

TEST_F(DecodeStreamTest, ModelFamilyFromTheComputerType) {
    const struct {
        int type;
        int family;
    } cases[] = {{0x2011, 2}, {0x0118, 24}, {0x0010, 16}, {0x11011, 17}, {0x0100, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Built directly rather than through decode, with an empty stream and all six floats zero,
        // so only the type decides the family.
        auto p = std::make_unique<TDecodedProfile>(QByteArray(), Block(c.family).bytes, c.type, 0.f,
                                                   0.f, 0.f, 0.f, 0.f, 0.f, fakeCalcFactory());
        EXPECT_EQ(p->ModelFamily, c.family);
        EXPECT_TRUE(p->Diagnostics.empty());
    }
}

TEST_F(DecodeStreamTest, ByteCodedDepthAndRepeat) {
    // Word depth, +1, 0xC3 repeats the last sample three times, 0x7F is -1, 0x40 is -64.
    auto p = decode(0, Block(0).bytes, bytes({0xF1, 0x02, 0x00, 0x01, 0xC3, 0x7F, 0x40}));
    ASSERT_EQ(p->SampleCount(), 7);
    // One step of the byte code is 2 in Pressure. So +1 takes 1024 to 1026, -1 brings it back to
    // 1024, and -64 gives 1024 - 128 = 896.
    const int want[] = {1024, 1026, 1026, 1026, 1026, 1024, 896};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(p->Samples[static_cast<std::size_t>(i)].Pressure, want[i]) << i;
    // The surface pressure is the pressure of the first sample.
    EXPECT_EQ(p->SurfacePressure, 1024);
}

TEST_F(DecodeStreamTest, Family20PackedDepthAndTankPressure) {
    auto p = decode(20, Block(20).bytes,
                    wordRec(9, 400) + wordRec(8, 512) + bytes({0x00, 0xFF, 0x7F, 0x00}));
    ASSERT_EQ(p->SampleCount(), 3);
    EXPECT_EQ(p->Samples[1].Pressure, 1022); // D - 1, P + 0
    EXPECT_EQ(p->Samples[1].TankPressure, 400);
    EXPECT_EQ(p->Samples[2].Pressure, 1022); // D + 0, P - 1
    EXPECT_EQ(p->Samples[2].TankPressure, 399);
}

TEST_F(DecodeStreamTest, Family0) {
    Block b(0);
    b.u32(92, 0x40000000).u16(46, 32).u16(72, 1);
    const QByteArray stream = bytes({0xF4, 0x1F, 0x40, 0xF3, 0x00, 0x32, 0xF1, 0x01, 0xFA, 0x3C,
                                     0xB1, 0x83, 0xE4, 0x7F, 0xF5, 0x00, 0x64, 0xC1});
    auto p = decode(0, b.bytes, stream);
    // Both GasMode and TanksSeen are taken from what the stream and block report.
    EXPECT_EQ(p->GasMode, 3);
    EXPECT_EQ(p->TanksSeen, 3);
    expectSamples(*p, {{1012, 200, 8000, 99, 0, 1, 0},
                       {1132, 200, 8000, 99, 0, 1, 1},
                       {1130, 204, 8000, 102, 0x04, 1, 1},
                       {1130, 204, 100, 102, 0x04, 2, 2}});
}

TEST_F(DecodeStreamTest, Family1) {
    Block b(1);
    b.u16(72, 1).u16(74, 1).u16(76, 1);
    const QByteArray stream = bytes({0xF7, 0x48, 0xF8, 0x00, 0xB4, 0xF6, 0x00, 0xC8, 0xF1, 0x02,
                                     0x00, 0xD2, 0xA2, 0x9F, 0xF9, 0x04, 0x30, 0xF0, 0xE3, 0xC2});
    auto p = decode(1, b.bytes, stream);
    expectSamples(*p, {{1024, 0, 200, 99, 0, 3},
                       {1120, 0, 202, 98, 0x4000, 3, 3},
                       {1120, 0, 202, 98, 0x5C18, 3, 3},
                       {1120, 0, 202, 98, 0x4C18, 3, 3}});
    // Heart rate is kept per sample, and the bearing is read from the stream.
    EXPECT_EQ(p->Samples[0].HeartRate, 72);
    EXPECT_EQ(p->Samples[1].HeartRate, 74);
    EXPECT_EQ(p->Samples[0].Bearing, 180);
    // AvgDepthReset is 0 until the reset, and -1 marks the sample where it happens.
    EXPECT_EQ(p->Samples[2].AvgDepthReset, 0);
    EXPECT_EQ(p->Samples[3].AvgDepthReset, -1);
    EXPECT_EQ(p->TanksSeen, 2);
    // One flag per tank; here tanks 1 and 3 have a transmitter.
    EXPECT_EQ(p->TankTransmitter, (std::array<bool, 3>{true, false, true}));
}

TEST_F(DecodeStreamTest, Family2TankFromEventBits) {
    const QByteArray stream = bytes({0xF0, 0x20, 0xE8, 0xF1, 0x02, 0x20, 0x01, 0xF0, 0x40, 0x00});
    auto p = decode(2, Block(2).bytes, stream);
    expectSamples(*p, {{1088, 0, 0, 99, 0x440, 2, 2},
                       {1090, 0, 0, 99, 0x400, 2, 2},
                       {1090, 0, 0, 99, 0x800, 3, 2}});
    EXPECT_EQ(p->Samples[0].StopwatchReset, 0);
    EXPECT_EQ(p->Samples[1].StopwatchReset, -1);
    // One stopwatch entry per sample, 4 seconds apart, starting at 0.
    EXPECT_EQ(p->StopwatchSeconds, (std::vector<std::int32_t>{0, 4, 8}));
}

TEST_F(DecodeStreamTest, Family17TakesTheByteCodedStream) {
    auto p = decode(17, Block(17).bytes, bytes({0xF1, 0x02, 0x00, 0x3C, 0xC1}));
    EXPECT_EQ(p->ModelFamily, 17);
    expectSamples(*p,
                  {{1024, 0, 0, 99, 0, 1}, {1144, 0, 0, 99, 0, 1, 2}, {1144, 0, 0, 99, 0, 1, 2}});
    EXPECT_EQ(p->Samples[1].StopwatchReset, -1);
}

TEST_F(DecodeStreamTest, Family16) {
    const QByteArray stream = wordRec(7, 50) + wordRec(6, 512) + rec(0, 0x3C) + rec(1, 0x3F) +
                              rec(3, 0x0D) + rec(2, 2) + longRec(4, -100) + rec(8, 0x35) +
                              rec(0, 1);
    auto p = decode(16, Block(16).bytes, stream);
    expectSamples(*p, {{1024, 200, 0, 99, 0, 1},
                       {1144, 200, 0, 99, 0, 1, 2},
                       {1144, 196, 0, 99, 0xC1, 1, 2},
                       {1144, 196, 0, 99, 0x01, 1, 2},
                       {944, 196, 0, 99, 0x01, 1},
                       {946, 196, 0, 99, 0x341, 1}});
}

TEST_F(DecodeStreamTest, Family18) {
    const QByteArray stream = wordRec(6, 600) + longRec(5, -10) + rec(0, 2) + rec(9, 0x1F) +
                              rec(3, 0x04) + rec(0, 0) + rec(0, 0);
    auto p = decode(18, Block(18).bytes, stream);
    expectSamples(*p, {{1200, 0, 0, 99, 0, 1},
                       {1204, -40, 0, 99, 0, 1},
                       {1204, -40, 0, 99, 0x40, 1},
                       {1204, -40, 0, 99, 0, 1}});
    // The stopwatch reset lands on the third sample, where the event record is.
    EXPECT_EQ(p->Samples[2].StopwatchReset, -1);
}

TEST_F(DecodeStreamTest, Family19TankFourKeepsItsIndex) {
    const QByteArray stream = rec(8, 0x18) + wordRec(6, 550) + rec(3, 0x0F) + rec(0, 5) +
                              rec(0, 0) + rec(8, 0x08) + rec(0, 0);
    auto p = decode(19, Block(19).bytes, stream);
    expectSamples(*p, {{1100, 0, 0, 99, 0xC00, 4, 2},
                       {1110, 0, 0, 99, 0x1C43, 4, 2},
                       {1110, 0, 0, 99, 0x0C03, 4, 2},
                       {1110, 0, 0, 99, 0x0403, 2, 2}});
    // Tank 4 keeps index 4 for three samples, yet TanksSeen counts 3.
    EXPECT_EQ(p->TanksSeen, 3);
}

TEST_F(DecodeStreamTest, Family20) {
    const QByteArray stream = wordRec(9, 400) + wordRec(10, 60) + wordRec(8, 512) +
                              longRec(0, 0x00FF) + longRec(0, 0x7F00) + rec(1, 0x3E) +
                              longRec(11, 300) + rec(2, 0x1F) + longRec(3, -100) + longRec(4, 100) +
                              longRec(5, 4) + rec(6, 0, {0x04}) + rec(7, 0, {3}) + wordRec(9, 20) +
                              longRec(4, 1);
    auto p = decode(20, Block(20).bytes, stream);
    // Signal and RbtInvalid are checked only on samples 0, 3 and 7; the other samples leave them
    // at -999.
    expectSamples(*p, {{1024, 240, 400, 99, 0, 1, 0, 1},
                       {1022, 240, 400, 99, 0, 1},
                       {1022, 240, 399, 99, 0, 1},
                       {1222, 236, 299, 300, 0, 1, 1, 1},
                       {1222, 252, 299, 300, 4, 1},
                       {1222, 252, 299, 300, 4, 1},
                       {1222, 252, 299, 300, 4, 1},
                       {1224, 252, 20, 300, 4, 1, 0, 1}});
}

TEST_F(DecodeStreamTest, Family24) {
    Block b(24);
    b.u16(70, 1).u16(74, 1);
    const QByteArray stream = rec(11, 0, {0x00, 0x10}) + rec(10, 0x01, {0x03, 0x20}) +
                              wordRec(9, 40) + wordRec(8, 520) + longRec(13, 45) + rec(1, 0x3F) +
                              longRec(13, 300) + rec(1, 0x01) + longRec(6, -2) + longRec(4, 60) +
                              rec(11, 0, {0x01, 0x90}) + longRec(0, 2) + rec(12, 0x02, {0, 0}) +
                              longRec(0, 0);
    auto p = decode(24, b.bytes, stream);
    // The second sample's alarm bits are -2 in the signed 16-bit field.
    expectSamples(*p, {{1040, 160, 800, 99, 0, 1, 0, 0},
                       {1160, 160, 800, 44, -2, 1, 1, 1},
                       {1164, 160, 400, 44, 0xFE3E, 2, 2},
                       {1164, 160, 400, 44, 0xFE3E, 3, 0}});
    // StreamFlag is set on sample 1 and clear on sample 2.
    EXPECT_EQ(p->Samples[1].StreamFlag, 1);
    EXPECT_EQ(p->Samples[2].StreamFlag, 0);
    EXPECT_EQ(p->TanksSeen, 3);
    // DisplayFlags is built from the records of this stream; the short-block test below gets 0.
    EXPECT_EQ(p->DisplayFlags, 0x48BDF1FFu);
}

// A 124-byte block is widened to 132. Byte 70 moves to 78, byte 123 moves to 131, and bytes 76 and
// 77 keep their places.
TEST_F(DecodeStreamTest, Family24ShortBlockIsWidened) {
    QByteArray shortBlock(124, '\0');
    shortBlock[70] = static_cast<char>(0xAB);
    shortBlock[76] = 0x12;
    shortBlock[77] = 0x34;
    shortBlock[123] = 0x56;
    auto p = decode(24, shortBlock, wordRec(8, 500) + rec(11, 0, {1, 0}) + longRec(0, 0));
    ASSERT_EQ(p->PreDive.size(), 132);
    EXPECT_EQ(static_cast<unsigned char>(p->PreDive[78]), 0xAB);
    EXPECT_EQ(p->PreDive[76], 0x12);
    EXPECT_EQ(p->PreDive[77], 0x34);
    EXPECT_EQ(p->PreDive[131], 0x56);
    for (int off : {70, 72, 74})
        EXPECT_EQ(p->PreDive[off] + 256 * p->PreDive[off + 1], 1) << off;
    EXPECT_EQ(p->TankTransmitter, (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(p->DisplayFlags, 0u);
    EXPECT_TRUE(p->Diagnostics.empty());
}

TEST_F(DecodeStreamTest, Family28) {
    Block b(28);
    b.u16(70, 1).u16(72, 1).u8(90, 0x00);
    // One record sets the tank pressure, one the depth and one the repeat; all three samples then
    // read pressure 1200 and tank pressure 256.
    auto p = decode(28, b.bytes, rec(10, 0, {0x01, 0x00}) + wordRec(8, 600) + rec(7, 0, {2}));
    expectSamples(*p,
                  {{1200, 0, 256, 99, 0, 1}, {1200, 0, 256, 99, 0, 1}, {1200, 0, 256, 99, 0, 1}});
    EXPECT_EQ(p->TankTransmitter, (std::array<bool, 3>{true, false, false}));
    EXPECT_DOUBLE_EQ(p->SafetyStopMaxDepth, 9999.9);
}

// The signal is lost at sample 1, and 80 more one-byte samples follow. The flag is cleared by the
// end, and sample 1 reads signal 3.
TEST_F(DecodeStreamTest, LostSignalClearsTheTransmitterLongBeforeTheEnd) {
    Block b(0);
    b.u16(72, 1);
    // Signal lost at sample 1, then 80 more samples: the tank's flag is cleared at the end.
    QByteArray stream = bytes({0xF4, 0x00, 0x80, 0xF1, 0x02, 0x00, 0xF9, 0x04});
    for (int i = 0; i < 80; ++i)
        stream.append('\x01');
    auto p = decode(0, b.bytes, stream);
    EXPECT_EQ(p->SampleCount(), 81);
    EXPECT_FALSE(p->TankTransmitter[0]);
    EXPECT_EQ(p->Samples[1].PressureSignal, 3);
}

TEST_F(DecodeStreamTest, WrongBlockLengthIsReportedAndDecodedAsFamily0) {
    Block b(20);
    b.u16(58, 0x1000);
    // Dropping one byte makes the block the wrong length for family 20.
    b.bytes.chop(1);
    auto p = decode(20, b.bytes, bytes({0xF1, 0x02, 0x00, 0x05}));
    // With a bad block, decoding falls back to family 0: settings word 0, gas mode 1 and the
    // default stop depth. The stream is read as byte-coded.
    EXPECT_EQ(p->ModelFamily, 0);
    EXPECT_EQ(p->SettingsWord, 0u);
    EXPECT_EQ(p->GasMode, 1);
    EXPECT_DOUBLE_EQ(p->SafetyStopMaxDepth, 9999.9);
    EXPECT_EQ(p->SampleCount(), 2); // byte-coded rules
    ASSERT_EQ(p->Diagnostics.size(), 1u);
    EXPECT_EQ(p->Diagnostics[0].Kind, TDecodeDiagnosticKind::BadPreDiveBlock);
    // Decoding shows nothing itself; the beep and the error text appear only after
    // ShowDecodeDiagnostics.
    EXPECT_TRUE(prompts.log().empty()); // the caller shows them
    ShowDecodeDiagnostics(p->Diagnostics);
    EXPECT_EQ(prompts.texts("error"), QStringList{"This dive has incorrect pre-dive data block."});
    EXPECT_EQ(prompts.log().front().kind, "beep:error");
}

TEST_F(DecodeStreamTest, UnsupportedFamilyIsReportedAndYieldsOneSample) {
    // Type 0x05 has no family. Decoding still gives one sample at pressure 0 and records
    // UnsupportedModel, which is shown as a warning with an information beep.
    auto p =
        std::make_unique<TDecodedProfile>(bytes({0xF1, 0x02, 0x00}), QByteArray(40, '\0'), 0x05,
                                          0.f, 0.f, 0.f, 0.f, 0.f, 0.f, fakeCalcFactory());
    EXPECT_EQ(p->SampleCount(), 1);
    EXPECT_EQ(p->Samples[0].Pressure, 0);
    ASSERT_EQ(p->Diagnostics.size(), 1u);
    EXPECT_EQ(p->Diagnostics[0].Kind, TDecodeDiagnosticKind::UnsupportedModel);
    ShowDecodeDiagnostics(p->Diagnostics);
    EXPECT_EQ(prompts.log().front().kind, "beep:information");
    EXPECT_EQ(prompts.texts("warning"),
              QStringList{"This version of Fathomlog does not support your dive computer "
                          "model: 05."});
}

TEST_F(DecodeStreamTest, SampleCountStopsAtFortyEightHours) {
    QByteArray stream = bytes({0xF1, 0x02, 0x00});
    // The filler length, MaxSamples / 15 plus 10 bytes, is chosen to give more samples than
    // MaxSamples.
    stream.append(QByteArray(TDecodedProfile::MaxSamples / 15 + 10, static_cast<char>(0xCF)));
    auto p = decode(0, Block(0).bytes, stream);
    // Decoding stops at exactly MaxSamples, sets SampleLimitReached and adds one ProfileTooLong
    // diagnostic, which is shown as one warning.
    EXPECT_EQ(p->SampleCount(), TDecodedProfile::MaxSamples);
    EXPECT_TRUE(p->SampleLimitReached);
    ASSERT_EQ(p->Diagnostics.size(), 1u);
    EXPECT_EQ(p->Diagnostics[0].Kind, TDecodeDiagnosticKind::ProfileTooLong);
    ShowDecodeDiagnostics(p->Diagnostics);
    EXPECT_EQ(prompts.texts("warning").size(), 1);
}

// Random and truncated streams and blocks: decoding ends, stays within its bounds and keeps at
// least one sample. Run under the sanitizers this is the bounds check.
TEST_F(DecodeStreamTest, RandomAndTruncatedInputDecodesWithoutFault) {
    // A fixed seed makes every run decode the same inputs, so a failure can be repeated.
    std::mt19937 rng(20261212);
    std::uniform_int_distribution<int> byte(0, 255);
    const int families[] = {0, 1, 2, 16, 17, 18, 19, 20, 24, 28};
    for (int round = 0; round < 40; ++round) {
        for (int family : families) {
            // The stream length ranges from 0 to 300 bytes, so empty streams are covered too.
            QByteArray stream(std::uniform_int_distribution<int>(0, 300)(rng), '\0');
            for (auto& c : stream)
                c = static_cast<char>(byte(rng));
            QByteArray block(blockLength(family), '\0');
            for (auto& c : block)
                c = static_cast<char>(byte(rng));
            // Every fourth round cuts the block to a random length, anywhere from 0 to its full
            // size.
            if (round % 4 == 3)
                block.truncate(std::uniform_int_distribution<int>(0, block.size())(rng));
            // A stream cut inside its last record as well.
            for (const QByteArray& s : {stream, stream.left(stream.size() / 2)}) {
                auto p = decode(family, block, s);
                // Every decode keeps at least one sample, and DepthSeries has one entry per
                // sample.
                ASSERT_GE(p->SampleCount(), 1);
                ASSERT_EQ(p->DepthSeries.size(), p->Samples.size());
                for (const TProfileSample& x : p->Samples)
                    ASSERT_EQ(x.Owner, p.get());
            }
        }
    }
}
