// Storing a memory image: the walk, dating, duplicate and shallow tests, the block columns by
// model type, handheld records, automatic markers and dive types, and the one transaction.

#include "core/base/AppContext.h"
#include "core/base/Registry.h"
#include "core/data/TemplateColumns.h"
#include "core/store/DiveAutomatics.h"
#include "core/store/MarkerRows.h"
#include "core/store/PreDiveColumns.h"
#include "core/store/StoreProfile.h"
#include "core/store/StoreServices.h"
#include "core/units/Units.h"
#include "demodives/SyntheticDives.h"
#include "platform/dialogs/Prompts.h"
#include "platform/time/DateTime.h"
#include "support/FakeCalc.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <type_traits>

using namespace storefixture;

namespace {

// --- the image and its records

TEST(MemoryImage, BlockLengthsByModelTypeAndVersion) {
    // Block lengths depend on the model type alone, except for type 24, whose block is 124 bytes
    // below software version 10 and 132 bytes from version 10 up to 255. Types without a layout,
    // here 0 and 21, give 0.
    struct Case {
        int type, version, length;
    } cases[] = {{16, 30, 92},  {17, 30, 152}, {18, 30, 108}, {19, 30, 116},
                 {20, 30, 100}, {24, 9, 124},  {24, 10, 132}, {24, 255, 132},
                 {28, 3, 132},  {0, 30, 0},    {21, 30, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(PreDiveBlockLength(c.type, c.version), c.length) << c.type << "/" << c.version;
}

// SplitMemoryImage walks the records after the image's 4-byte length prefix and returns those
// before the first record it cannot read, so a bad record also hides every good record after it.
// Each record gives its offset, a block of the given length and the remaining bytes as its sample
// stream.
TEST(MemoryImage, WalkStopsAtTheFirstBadRecord) {
    const QByteArray good = MakeRecord(MakeBlock(92, 1));
    QByteArray badMarker = MakeRecord(MakeBlock(92, 2));
    // The record's first byte is zeroed, which the walk does not accept as the start of a record.
    badMarker[0] = 0;
    QByteArray tooLong = MakeRecord(MakeBlock(92, 3));
    // The record's length field at offset 4 is set far beyond the image's end.
    PutU32(tooLong, 4, 5000);
    QByteArray tooShort = MakeRecord(MakeBlock(92, 4));
    // A length of 91 cannot hold even the 92-byte block.
    PutU32(tooShort, 4, 91);

    // An image of only its zero length prefix, or no bytes at all, yields no record.
    EXPECT_TRUE(SplitMemoryImage(QByteArray(4, '\0'), 92).empty());
    EXPECT_TRUE(SplitMemoryImage(QByteArray(), 92).empty());
    for (const QByteArray& bad : {badMarker, tooLong, tooShort}) {
        const auto records = SplitMemoryImage(MakeImage({good, good, bad, good}), 92);
        ASSERT_EQ(records.size(), 2u);
        // The second record starts after the 4-byte prefix and the whole first record.
        EXPECT_EQ(records[1].Offset, 4 + good.size());
        EXPECT_EQ(records[1].Block.size(), 92);
        // The stream is the 16 bytes of 0x11 that MakeRecord appends by default.
        EXPECT_EQ(records[1].Stream, QByteArray(16, '\x11'));
    }
    // A record that is its block alone (a dive without samples) is walked, also at the end.
    const auto blockOnly =
        SplitMemoryImage(MakeImage({good, MakeRecord(MakeBlock(92, 5), {})}), 92);
    // A record made of its block alone and placed last in the image is still walked, with an empty
    // stream.
    ASSERT_EQ(blockOnly.size(), 2u);
    EXPECT_EQ(blockOnly[1].Block.size(), 92);
    EXPECT_TRUE(blockOnly[1].Stream.isEmpty());
}

// For model type 18, DiveRecordDate adds the block's time counter, at 172800 counts a day, to day
// number 36526. So 172800*2 + 43200 counts are 2.25 days. The signed time-zone byte at offset 16
// shifts the date: -4 moves it one hour earlier. With UsePCTime, the date is counted from the PC
// time instead: 45000.5, plus the dive's 2.25 - 1/24 days, less the rounded UTC offset, less the
// device clock's ten days.
TEST(MemoryImage, DatesFromTimeCounters) {
    TDatingContext c;
    c.Ident.DeviceClock = 172800 * 10; // ten days of counting
    c.PCTime = 45000.5;
    QByteArray b = MakeBlock(108, 172800 * 2 + 43200); // 2.25 days after 1 January 2000
    EXPECT_DOUBLE_EQ(DiveRecordDate(b, 18, c), 36526 + 2.25);
    PutU8(b, 16, std::uint8_t(-4)); // time zone -1 hour
    EXPECT_DOUBLE_EQ(DiveRecordDate(b, 18, c), 36526 + 2.25 - 1.0 / 24);
    c.UsePCTime = true;
    c.UtcOffsetMinutes = 67; // rounds to 60
    EXPECT_NEAR(DiveRecordDate(b, 18, c), 45000.5 + (2.25 - 1.0 / 24) - 60.0 / 1440 - 10, 1e-9);

    // Other types: back from the PC time by the counter difference (unsigned).
    QByteArray b16 = MakeBlock(92, 172800 * 9);
    // For type 16, the date is the PC time less the clock's lead over the dive's counter: ten days
    // of clock less nine days of counter leaves one day, giving 45000.5 - 1.
    EXPECT_DOUBLE_EQ(DiveRecordDate(b16, 16, c), 45000.5 - 1);
    c.Ident.DeviceClock = 10;
    // The difference is taken in unsigned 32 bits: 10 - (0xFFFFFFFF - 172800 + 11) wraps round to
    // 172800 counts, again one day.
    PutU32(b16, 8, 0xFFFFFFFFu - 172800 + 11); // the clock wrapped since the dive
    EXPECT_DOUBLE_EQ(DiveRecordDate(b16, 16, c), 45000.5 - 1);
}

// --- block columns by model type

struct ColumnCase {
    // Each case writes 16-bit words, 32-bit longs and bytes at the given offsets into a block of
    // the type's length, then lists the column values ApplyPreDiveBlock must read from it.
    int type;
    int length;
    std::vector<std::pair<int, std::uint16_t>> words;
    std::vector<std::pair<int, std::uint32_t>> longs;
    std::vector<std::pair<int, std::uint8_t>> bytes;
    // Values are compared within 1e-9, so scaled results such as minutes converted to days need no
    // exact binary match.
    std::vector<std::pair<TDivesColumn, double>> expected;
};

TEST(PreDiveColumns, OneBlockOfEachModelType) {
    // One minute as a fraction of a day, the unit of the time columns: 60 minutes of interval read
    // as 60 * m.
    const double m = 1.0 / 1440;
    // Offsets and scaling differ by model type. Type 16 reads depth in centimetres (2345 gives
    // 23.45) and temperature in tenths (215 gives 21.5). Pressures of types 20 and 17 are held in
    // 1/128 units (200 * 128 gives 200). Several columns read -1 instead of a value; type 28 with
    // 0x1000 in its mode word is one such case.
    const std::vector<ColumnCase> cases = {
        {16,
         92,
         {{26, 60},
          {20, 45},
          {18, 2345},
          {22, 215},
          {48, 0},
          {30, 2},
          {34, 4000},
          {40, 120},
          {24, 32},
          {38, 300},
          {32, 1600}},
         {},
         {{16, 5}, {17, 2}},
         {{dives::Intvl, 60 * m},
          {dives::DiveTime, 45 * m},
          {dives::MaxDepth, 23.45},
          {dives::MinWaterTemperature, 21.5},
          {dives::Alarms, 5},
          {dives::AltitudeIdx, 2},
          {dives::DepthLimit, 40},
          {dives::TimeLimit, -1},
          {dives::NoFlyBefore, 120 * m},
          {dives::O2Fraction, 32},
          {dives::DesatBefore, 300 * m},
          {dives::SecFact, 2},
          {dives::PPO2Limit, 1.6}}},
        {20,
         100,
         {{26, 0},
          {58, 0},
          {42, 1},
          {30, 200 * 128},
          {32, 50 * 128},
          {36, 100 * 128},
          {38, 40 * 128},
          {40, 65535},
          {48, 10},
          {44, 1400},
          {50, 30}},
         {},
         {},
         {{dives::Intvl, -1},
          {dives::AltitudeIdx, 1},
          {dives::PStart, 200},
          {dives::PEnd, 50},
          {dives::TankPressureLimit, 100},
          {dives::PReserveLimit, 40},
          {dives::WorkSensitivity, 1},
          {dives::DesatBefore, 10 * m},
          {dives::PPO2Limit, 1.4},
          {dives::NoFlyBefore, 30 * m}}},
        {24,
         132,
         {{24, 15},
          {28, 20},
          {30, 50},
          {32, 21},
          {34, 1},
          {38, 128},
          {44, 256},
          {48, 3000},
          {56, 3},
          {82, 60},
          {80, 5},
          {64, 1500},
          {66, 1600},
          {68, 1200}},
         {},
         {},
         {{dives::Intvl, 15 * m},
          {dives::O2Fraction, 0},
          {dives::O2Fraction2, 50},
          {dives::O2Fraction3, 21},
          {dives::PStart, 1.0 / 128},
          {dives::PStart2, 1},
          {dives::PEnd3, 2},
          {dives::DepthLimit, 30},
          {dives::AltitudeIdx, 3},
          {dives::NoFlyBefore, 60 * m},
          {dives::DesatBefore, 5 * m},
          {dives::PPO2Limit, 1.5},
          {dives::PPO2Limit2, 1.6},
          {dives::PPO2Limit3, 1.2}}},
        {28,
         132,
         {{28, 36}, {90, 0x1000}, {64, 1500}},
         {},
         {},
         {{dives::O2Fraction, 36},
          {dives::Mode, 0x1000},
          {dives::DesatBefore, -1},
          {dives::SecFact, -1},
          {dives::PPO2Limit, -1},
          {dives::PPO2Limit2, -1},
          {dives::PPO2Limit3, -1}}},
        {18,
         108,
         {{34, 30},
          {24, 50},
          {22, 2050},
          {26, 180},
          {28, 250},
          {20, 0x100},
          {38, 1},
          {44, 4100},
          {46, 70},
          {30, 28},
          {48, 400},
          {42, 1400}},
         {{52, 0x00100000 | 0x00040000}},
         {{17, 3}, {19, 80}, {18, 1}},
         {{dives::Intvl, 30 * m},
          {dives::DiveTime, 50 * m},
          {dives::MaxDepth, 20},
          {dives::AirTemperature, 25},
          {dives::Alarms, 0x100},
          {dives::DepthLimit, 40},
          {dives::TimeLimit, -1},
          {dives::RepetitiveNo, 3},
          {dives::BatteryQ, 80},
          {dives::O2Fraction, 28},
          {dives::DesatBefore, -5},
          {dives::SecFact, 1},
          {dives::PPO2Limit, 1.4}}},
        {19,
         116,
         {{40, 90},
          {26, 33},
          {22, 1000},
          {30, 120},
          {28, 190},
          {32, 240},
          {20, 0x200},
          {52, 1500},
          {54, 45},
          {56, 100},
          {46, 1400},
          {48, 1600},
          {50, 1300}},
         {{60, 0x00080000}, {64, 0x3D6F7FFE}},
         {{34, 32}, {35, 50}, {36, 99}, {37, 70}},
         {{dives::MaxDepth, 10},
          {dives::MaxWaterTemperature, 19},
          {dives::AirTemperature, 24},
          {dives::DepthLimit, -1},
          {dives::TimeLimit, 45},
          {dives::BatteryQ, 70},
          {dives::O2Fraction, 32},
          {dives::O2Fraction2, 50},
          {dives::O2Fraction3, 99},
          {dives::DesatBefore, -3},
          {dives::PPO2Limit, 1.4},
          {dives::PPO2Limit2, -1},
          {dives::PPO2Limit3, 1.3}}},
        {17,
         152,
         {{38, 10},
          {26, 40},
          {22, 3000},
          {78, 5000},
          {80, 55},
          {44, 21},
          {46, 50},
          {48, 80},
          {56, 200 * 128},
          {50, 60 * 128},
          {58, 190 * 128},
          {54, 70 * 128},
          {88, 200},
          {66, 1400},
          {68, 1600},
          {70, 1200}},
         {{92, 0}, {96, 0x1 | 0x8}, {100, 0x80000000u}},
         {{17, 1}, {19, 90}, {18, 2}},
         {{dives::MaxDepth, 30},
          {dives::DepthLimit, 50},
          {dives::TimeLimit, 55},
          {dives::O2Fraction, 21},
          {dives::O2Fraction2, 50},
          {dives::O2Fraction3, 80},
          {dives::PStart, 200},
          {dives::PEnd, 60},
          {dives::PStart2, 190},
          {dives::PEnd3, 70},
          {dives::DesatBefore, 200 * m},
          {dives::SecFact, 2},
          {dives::PPO2Limit2, 1.6},
          {dives::PPO2Limit3, 1.2}}},
    };
    for (const ColumnCase& c : cases) {
        // MakeBlock writes the time counter 777 into the block, and every layout must copy it to
        // DiveTimeCounter.
        QByteArray b = MakeBlock(c.length, 777);
        for (auto [at, v] : c.words)
            PutU16(b, at, v);
        for (auto [at, v] : c.longs)
            PutU32(b, at, v);
        for (auto [at, v] : c.bytes)
            PutU8(b, at, v);
        TDiveRow row;
        row.Set(dives::PStart, 123.0); // a template value the layout leaves alone stays
        ApplyPreDiveBlock(row, c.type, b);
        EXPECT_EQ(row.Int(dives::DiveTimeCounter), 777) << c.type;
        for (auto [column, value] : c.expected)
            EXPECT_NEAR(row.Num(column), value, 1e-9) << "type " << c.type << " " << column.Name;
        // Types 16, 18 and 19 write no start pressure, so the template value set before stays at
        // 123.
        if (c.type == 16 || c.type == 18 || c.type == 19) {
            EXPECT_EQ(row.Num(dives::PStart), 123.0) << c.type;
        }
    }
}

// Bit 0x1000 of the mode word puts type 16 and type 17 blocks in gauge mode. There the safety
// factor, ppO2 limits, desaturation and O2 fraction read -1 or 0, even though the block holds
// values for them (1400 and 32 here).
TEST(PreDiveColumns, GaugeModeAndSaltWater) {
    QByteArray b16 = MakeBlock(92, 1);
    PutU16(b16, 48, 0x1000);
    PutU16(b16, 32, 1400);
    TDiveRow row;
    ApplyPreDiveBlock(row, 16, b16);
    EXPECT_EQ(row.Num(dives::SecFact), -1);
    EXPECT_EQ(row.Num(dives::PPO2Limit), -1);
    EXPECT_EQ(row.Num(dives::DesatBefore), -1);

    QByteArray b17 = MakeBlock(152, 1);
    PutU32(b17, 92, 0x1000 | 0x00100000);
    PutU16(b17, 22, 2050);
    PutU16(b17, 44, 32);
    ApplyPreDiveBlock(row, 17, b17);
    // With bit 0x00100000 also set, type 17 reads 2050 cm as 20 m rather than 20.5, that is,
    // divided by 1.025. Type 18 reads its depth the same way in the column cases.
    EXPECT_DOUBLE_EQ(row.Num(dives::MaxDepth), 20);
    EXPECT_EQ(row.Num(dives::O2Fraction), 0);
    EXPECT_EQ(row.Num(dives::PPO2Limit3), -1);
    EXPECT_EQ(row.Num(dives::DepthLimit), -1); // no limit bits at 96
}

// WidenPreDiveBlock turns a 124-byte type 24 block into the 132-byte layout by inserting eight
// bytes at offset 70. The inserted bytes are three 16-bit words of value 1 followed by a copy of
// the bytes at 76 and 77, and the bytes from 70 on then follow from offset 78. Blocks of other
// types, and blocks already 132 bytes long, come back unchanged.
TEST(PreDiveColumns, ShortType24BlockIsWidened) {
    QByteArray b(124, '\0');
    // Each byte holds its own offset, so every moved byte shows where it came from.
    for (int i = 0; i < 124; ++i)
        b[i] = char(i);
    const QByteArray w = WidenPreDiveBlock(b, 24);
    ASSERT_EQ(w.size(), 132);
    EXPECT_EQ(w.left(70), b.left(70));
    EXPECT_EQ(ReadU16(w, 70), 1);
    EXPECT_EQ(ReadU16(w, 72), 1);
    EXPECT_EQ(ReadU16(w, 74), 1);
    EXPECT_EQ(w.mid(76, 2), b.mid(76, 2));
    EXPECT_EQ(w.mid(78), b.mid(70));
    EXPECT_EQ(WidenPreDiveBlock(b, 16), b);
    EXPECT_EQ(WidenPreDiveBlock(w, 24), w);
}

// --- automatic markers and dive types

TProfileFacts Facts(std::vector<std::int16_t> stopTimer) {
    // Facts builds a profile with one sample per stop-timer value, depths rising by one from 10
    // and times i * 4 / 60, with a 180-second safety stop and a maximum depth of 20. The tests
    // vary only the timer values.
    TProfileFacts p;
    p.SafetyStopSeconds = 180;
    p.MaxDepth = 20;
    for (std::size_t i = 0; i < stopTimer.size(); ++i) {
        TProfileFacts::Sample s;
        s.Time = double(i) * 4 / 60;
        s.Depth = 10 + double(i);
        s.SafetyStopTimer = stopTimer[i];
        p.Samples.push_back(s);
    }
    return p;
}

QStringList Texts(const std::vector<TAutoMarker>& m) {
    // Each marker is flattened to text@sample, so order, text and sample index are compared in a
    // single list.
    QStringList t;
    for (const auto& x : m)
        t << x.Text + "@" + QString::number(x.Sample);
    return t;
}

TEST(DiveAutomatics, MarkersStopAfterTheLimit) {
    // Timer values -2 and -3 give numbered bookmarks, and -1 gives none. With GenStop, a timer of
    // 180 gives a safety-stop marker. With Max 1, nothing follows the first safety-stop marker, so
    // the later bookmarks are dropped too; Max 100 keeps all six markers.
    const TProfileFacts p = Facts({-2, -1, -3, 180, -2, 180, -2});
    TMarkerOptions o;
    o.GenStop = true;
    o.Max = 1;
    EXPECT_EQ(Texts(AutomaticMarkers(p, 16, o)),
              QStringList({"Bookmark 1@0", "Bookmark 2@2", "Safety stop timer started here!@3"}));
    o.Max = 100;
    EXPECT_EQ(AutomaticMarkers(p, 16, o).size(), 6u);
    o.GenStop = false;
    EXPECT_EQ(Texts(AutomaticMarkers(p, 16, o)),
              QStringList({"Bookmark 1@0", "Bookmark 2@2", "Bookmark 3@4", "Bookmark 4@6"}));
    // With Generate off, no marker is made at all.
    o.Generate = false;
    EXPECT_TRUE(AutomaticMarkers(p, 16, o).empty());
}

TEST(DiveAutomatics, BearingAndAverageResetOnlyForModelType17) {
    // Only samples 1 and 4 get bearing markers: the first sample's 0, the repeated 90 and the -1
    // give none. An AvgDepthReset of 0 at sample 3 gives the reset marker. Bearing markers come
    // first in the list, type 18 gets no marker, and Max 1 leaves two.
    TProfileFacts p = Facts({-1, -1, -1, -1, -1});
    const std::int16_t bearings[] = {0, 90, 90, -1, 270};
    for (int i = 0; i < 5; ++i)
        p.Samples[i].Bearing = bearings[i];
    p.Samples[3].AvgDepthReset = 0;
    TMarkerOptions o;
    EXPECT_EQ(
        Texts(AutomaticMarkers(p, 17, o)),
        QStringList({QString("Bearing 90") + QChar(0xB0) + "@1",
                     QString("Bearing 270") + QChar(0xB0) + "@4", "Reset average depth 1@3"}));
    EXPECT_TRUE(AutomaticMarkers(p, 18, o).empty());
    o.Max = 1;
    EXPECT_EQ(AutomaticMarkers(p, 17, o).size(), 2u);
}

TEST(DiveAutomatics, DiveTypes) {
    // AutomaticDiveTypes builds the type list from the profile facts, the model type, the O2
    // fraction, the no-stop/deco value and a last argument. A value of -3 gives "Decompression", 0
    // with facts gives "No stop", and 4 in the last argument gives "SOS mode !!!".
    TProfileFacts p;
    p.SafetyStopDone = true;
    p.SettingsWord = 0x1000;
    // For this type 16 dive in gauge mode (0x1000), an O2 fraction of 32 adds no "Nitrox" and no
    // water entry is listed.
    EXPECT_EQ(AutomaticDiveTypes(&p, 16, 32, 5, 0),
              QStringList({"Safety stop", "Single ascent", "Gauge mode"}));
    p.SafetyStopDone = false;
    p.MultipleAscent = true;
    p.SettingsWord = 0x00100000;
    // 17 + 18 * 4096 packs the variant above the model type. Bit 0x00100000 of the settings word
    // gives "Sea water", and its absence for type 19 gives "Fresh water".
    EXPECT_EQ(
        AutomaticDiveTypes(&p, 17 + 18 * 4096, 32, -3, 4),
        QStringList({"Multiple ascent", "Sea water", "Nitrox", "Decompression", "SOS mode !!!"}));
    p.SettingsWord = 0;
    EXPECT_EQ(AutomaticDiveTypes(&p, 19, 21, 0, 0),
              QStringList({"Multiple ascent", "Fresh water", "No stop"}));
    // Without facts, only the SOS entry is listed.
    EXPECT_EQ(AutomaticDiveTypes(nullptr, 19, 32, 0, 4), QStringList({"SOS mode !!!"}));
}

// --- marker rows

TEST(MarkerRows, NumberingSameSecondAndFeet) {
    TAppContext context; // its units
    TestLogbook lb;
    // SaveMarker numbers marker rows from Idx 100 upwards and names an empty-text marker "Bookmark
    // n", counting that dive's bookmarks.
    SaveMarker(lb.db, 5, "", 12.499, 10, 40, 30);
    SaveMarker(lb.db, 5, "", 20, 12, 40, 30);
    SaveMarker(lb.db, 6, "Other dive", 1, 1, 40, 30);
    EXPECT_EQ(lb.Value(R"(SELECT "Text" FROM "Marker" WHERE "Idx" = 100 AND "DiveIdx" = 5)"),
              "Bookmark 1");
    EXPECT_EQ(lb.Value(R"(SELECT "Text" FROM "Marker" WHERE "Idx" = 101)"), "Bookmark 2");
    EXPECT_EQ(lb.Value(R"(SELECT "XConnect" FROM "Marker" WHERE "Idx" = 101)").toDouble(), 22);
    EXPECT_EQ(lb.Value(R"(SELECT "YConnect" FROM "Marker" WHERE "Idx" = 101)").toDouble(), 13.5);

    SaveMarker(lb.db, 5, "Wreck", 12.50, 99, 40, 30); // the same second: only the text
    SaveMarker(lb.db, 5, "", 20, 99, 40, 30);         // empty text leaves the row alone
    // The two calls at existing times changed no row count: three markers remain.
    EXPECT_EQ(lb.Count("Marker"), 3);
    EXPECT_EQ(lb.Value(R"(SELECT "Text" FROM "Marker" WHERE "Idx" = 100)"), "Wreck");
    EXPECT_EQ(lb.Value(R"(SELECT "YPosition" FROM "Marker" WHERE "Idx" = 100)").toDouble(), 10);
    EXPECT_EQ(lb.Value(R"(SELECT "Text" FROM "Marker" WHERE "Idx" = 101)"), "Bookmark 2");

    {
        TAppContext feet;
        feet.Units.LengthUnit = 1;
        // Under this context the depth 33 is read as feet and stored in metres: 33 × 0.3048 =
        // 10.0584.
        SaveMarker(lb.db, 7, QString(60, 'x'), 3, 33, 40, 100);
    }
    EXPECT_NEAR(lb.Value(R"(SELECT "YPosition" FROM "Marker" WHERE "DiveIdx" = 7)").toDouble(),
                10.0584, 1e-9);
    // The 60-character text is stored cut to 50 characters.
    EXPECT_EQ(lb.Value(R"(SELECT length("Text") FROM "Marker" WHERE "DiveIdx" = 7)").toInt(), 50);
}

// --- the store

class Store : public ::testing::Test {
protected:
    // The store shares the test logbook's database with the fake services. The context is built on
    // the scripted prompts, so every question the store asks lands there. Options are reset to
    // their defaults, so stored user settings cannot change a test. The identity is a type 16
    // computer with serial 4711 whose clock stands at 100 days.
    Store() : services(lb.db), store(lb.db, services), context(prompts) {
        store.Options = TStoreOptions();
        ident.ModelCode = 16;
        ident.SerialNumber = 4711;
        ident.DeviceClock = 172800 * 100;
    }
    // StoreImage stores an image as a download at PC time 45000. It returns the number of dives
    // appended, or -1 when the user refuses a changed computer. Version, start number and handheld
    // records default to a plain download.
    int StoreImage(const QByteArray& image, int version = 30, int startNo = -1,
                   const THandheldRecords& handheld = {}) {
        return store.StoreDownloadedDives(image, ident, 45000, handheld, version, startNo, true,
                                          true);
    }
    // Record16 wraps a type 16 block with the given time counter and a maximum depth word at
    // offset 18 in centimetres; 1000 gives 10 m.
    QByteArray Record16(std::uint32_t counter, std::uint16_t depthCm = 1000) {
        QByteArray b = MakeBlock(92, counter);
        PutU16(b, 18, depthCm);
        return MakeRecord(b);
    }

    // Members are built in declaration order, so lb must come before services and store, which
    // take its database, and prompts before context.
    TestLogbook lb;
    FakeServices services;
    TDiveStore store;
    platform::ScriptedPrompts prompts;
    TAppContext context;
    TDCIdent ident;
};

TEST_F(Store, LengthPrefixOnlyStoresNothing) {
    // A bare length prefix holds no record: nothing is stored, renumbering is not called and no
    // prompt appears.
    EXPECT_EQ(StoreImage(QByteArray(4, '\0')), 0);
    EXPECT_EQ(lb.Count("Dives"), 0);
    EXPECT_EQ(services.RenumberCalls, 0);
    EXPECT_TRUE(prompts.log().empty());
}

TEST_F(Store, KnownAndRepeatedDivesAreSkipped) {
    EXPECT_EQ(StoreImage(MakeImage({Record16(500)})), 1);
    // Counter 500 is already stored for this computer, and 600 appears twice, so only one dive is
    // appended.
    EXPECT_EQ(StoreImage(MakeImage({Record16(500), Record16(600), Record16(600)})), 1);
    EXPECT_EQ(lb.Count("Dives"), 2);
    // The same counter from another computer is a new dive.
    ident.SerialNumber = 4712;
    EXPECT_EQ(StoreImage(MakeImage({Record16(500)})), 1);
}

// Two computers with one serial number: the same counters are dives of each, unless the type and
// its variant are the same too.
TEST_F(Store, ASecondComputerWithTheSameSerialKeepsItsDives) {
    // The first identity's type and variant, the second's, the block length both use, and how many
    // dives the second store appends.
    struct Case {
        int firstModel, firstVariant, secondModel, secondVariant, blockLength, stored;
    } cases[] = {
        {24, 0, 28, 0, 132, 2},
        {17, 1, 17, 2, 152, 2},
        {16, 0, 16, 0, 92, 0},
        {17, 2, 17, 2, 152, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstModel) + "/" + std::to_string(c.firstVariant) + " " +
                     std::to_string(c.secondModel) + "/" + std::to_string(c.secondVariant));
        // The previous case's rows are deleted, so each case starts from an empty Dives table.
        lb.db.executeScript(R"(DELETE FROM "Dives")");
        const QByteArray image = MakeImage(
            {MakeRecord(MakeBlock(c.blockLength, 500)), MakeRecord(MakeBlock(c.blockLength, 600))});
        ident.SerialNumber = 111;
        ident.ModelCode = std::uint8_t(c.firstModel);
        ident.ModelVariant = std::uint8_t(c.firstVariant);
        EXPECT_EQ(StoreImage(image), 2);
        ident.ModelCode = std::uint8_t(c.secondModel);
        ident.ModelVariant = std::uint8_t(c.secondVariant);
        // Types 24 and 28, or variants 1 and 2 of type 17, are different computers and store both
        // counters again. An identical type and variant stores nothing.
        EXPECT_EQ(StoreImage(image), c.stored);
        EXPECT_EQ(lb.Count("Dives"), 2 + c.stored);
    }
}

// A model 17 whose software did not read the variant stores its dives as type 17 alone: they are
// the dives of that computer whatever variant a later download reads, and the other way round.
TEST_F(Store, AModel17DiveWithoutItsVariantIsKnownUnderEveryVariant) {
    // Each pair has a variant 0 on at least one side, and it must match the other side, so only
    // counter 700 is new.
    const struct { int Stored, Downloaded; } cases[] = {{0, 1}, {0, 2}, {1, 0}, {2, 0}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Stored) + " then " + std::to_string(c.Downloaded));
        lb.db.executeScript(R"(DELETE FROM "Dives")");
        const QByteArray image =
            MakeImage({MakeRecord(MakeBlock(152, 500)), MakeRecord(MakeBlock(152, 600))});
        ident.SerialNumber = 111;
        ident.ModelCode = 17;
        ident.ModelVariant = std::uint8_t(c.Stored);
        EXPECT_EQ(StoreImage(image), 2);
        ident.ModelVariant = std::uint8_t(c.Downloaded);
        EXPECT_EQ(
            StoreImage(MakeImage({MakeRecord(MakeBlock(152, 500)), MakeRecord(MakeBlock(152, 600)),
                                  MakeRecord(MakeBlock(152, 700))})),
            1);
        EXPECT_EQ(lb.Count("Dives"), 3);
    }
}

// A record that cannot be read ends the walk: no guess is made past it. The dives before it are
// stored, and the user is told at every store of the memory that it holds such a record and how
// many bytes from it on were not read, also when no dive was stored.
TEST_F(Store, DamagedRecordKeepsTheDivesBeforeItAndIsTold) {
    QByteArray badMarker = Record16(3);
    // Zeroing byte 1 also makes the record unreadable for the walk.
    badMarker[1] = 0;
    QByteArray tooLong = Record16(3);
    PutU32(tooLong, 4, 5000);
    const struct {
        const char* Name;
        QByteArray Unread; // the bytes from the damaged record on
    } cases[] = {
        {"marker", badMarker + Record16(4)},
        {"length", tooLong + Record16(4)},
        {"a tail shorter than a block", Record16(3).left(50)},
        {"the first record", badMarker + Record16(4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        lb.db.executeScript(R"(DELETE FROM "Dives")");
        // The last case puts the damaged record first, so nothing is stored and renumbering is not
        // called.
        const bool first = std::string(c.Name) == "the first record";
        const QByteArray image =
            first ? MakeImage({c.Unread}) : MakeImage({Record16(1), Record16(2), c.Unread});
        // The warning counts the bytes from the damaged record to the image's end, which is
        // Unread's size.
        const QStringList told{
            QStringLiteral("The dive computer's memory holds a record that cannot be read: the %1 "
                           "bytes from it to the end were not read, and no dive in them is stored.")
                .arg(c.Unread.size())};
        const int renumbered = services.RenumberCalls;
        prompts.clear();
        EXPECT_EQ(StoreImage(image), first ? 0 : 2);
        // Renumbering runs only when a dive was stored.
        EXPECT_EQ(services.RenumberCalls, renumbered + (first ? 0 : 1));
        EXPECT_EQ(prompts.texts("warning"), told);
        prompts.clear();
        // On a second store the two good dives are known and nothing is appended, yet the same
        // warning is repeated.
        EXPECT_EQ(StoreImage(image), 0);
        EXPECT_EQ(prompts.texts("warning"), told);
    }
}

// What a store would append, counted without storing or telling anything: a record held twice
// counts once, the known and the shallow dives not at all, nor anything past a record that
// cannot be read.
TEST_F(Store, NewDiveCountIsWhatAStoreWouldAppend) {
    QByteArray bad = Record16(5);
    // With byte 1 zeroed this record ends the walk, so Record16(6) after it is never read.
    bad[1] = 0;
    EXPECT_EQ(StoreImage(MakeImage({Record16(1)})), 1);
    store.Options.Shallow = true;
    store.Options.ShallowLimitCm = 150;
    // Against the stored 1 and a 150 cm limit: 2 counts once, 3 at 149 cm is shallow, 4 counts,
    // and the walk ends at the bad record. That makes 2 new dives.
    const QByteArray image = MakeImage(
        {Record16(1), Record16(2), Record16(2), Record16(3, 149), Record16(4), bad, Record16(6)});
    prompts.clear();
    // NewDiveCount only counts. The Dives table keeps its one row, and no prompt is shown, not
    // even the damaged-record warning.
    EXPECT_EQ(store.NewDiveCount(image, ident, 30), 2u);
    EXPECT_EQ(lb.Count("Dives"), 1);
    EXPECT_TRUE(prompts.log().empty()) << prompts.texts().join("|").toStdString();
    // The store then appends those two, after which the count for the same image is 0.
    EXPECT_EQ(StoreImage(image), 2);
    EXPECT_EQ(store.NewDiveCount(image, ident, 30), 0u);
}

TEST_F(Store, DiveWithoutSamplesAtTheImageEndIsStored) {
    // A record of its 92-byte block alone, last in the image, is a dive without samples.
    const QByteArray blockOnly = MakeRecord(MakeBlock(92, 2), {});
    EXPECT_EQ(StoreImage(MakeImage({Record16(1), blockOnly})), 2);
    // The Log column holds the block, so its length is 92.
    EXPECT_EQ(lb.Value(R"(SELECT length("Log") FROM "Dives" WHERE "DiveTimeCounter" = 2)"), 92);
    ident.SerialNumber = 4712;
    EXPECT_EQ(StoreImage(MakeImage({blockOnly})), 1);
}

// For type 24 the software version picks the block length used to split records. Version 9 splits
// 124-byte blocks and stores them widened to 132, with the 16 stream bytes as Profile. Version 10
// splits 132-byte blocks, so a 124-byte image read that way puts 8 stream bytes into each block:
// 124 + 16 = 140 bytes per record leaves 8 bytes of Profile.
TEST_F(Store, Type24BlockLengthFollowsTheSoftwareVersion) {
    ident.ModelCode = 24;
    const auto image = [](int length) {
        return MakeImage({MakeRecord(MakeBlock(length, 10)), MakeRecord(MakeBlock(length, 20))});
    };
    EXPECT_EQ(StoreImage(image(124), 9), 2);
    EXPECT_EQ(lb.Value(R"(SELECT length("Log") FROM "Dives" WHERE "DiveTimeCounter" = 20)"), 132);
    EXPECT_EQ(lb.Value(R"(SELECT length("Profile") FROM "Dives" WHERE "DiveTimeCounter" = 20)"),
              16);
    // A new serial for each store, so the same counters are not known dives.
    ident.SerialNumber = 1;
    EXPECT_EQ(StoreImage(image(132), 10), 2);
    ident.SerialNumber = 2;
    EXPECT_EQ(StoreImage(image(124), 10), 2); // split as 132-byte blocks
    EXPECT_EQ(lb.Value(R"(SELECT length("Profile") FROM "Dives" WHERE "DiveComputerNumber" = 2)"),
              8);
}

// With a 150 cm limit, a depth of 149 cm is dropped and 150 cm is kept. A dive stored with
// ImportVersion is kept even when it is shallow.
TEST_F(Store, ShallowDivesAreDroppedOnlyFromDownloads) {
    store.Options.Shallow = true;
    store.Options.ShallowLimitCm = 150;
    EXPECT_EQ(StoreImage(MakeImage({Record16(1, 149), Record16(2, 150)})), 1);
    EXPECT_EQ(lb.Value(R"(SELECT "DiveTimeCounter" FROM "Dives")"), 2);
    ident.SerialNumber = 9;
    EXPECT_EQ(StoreImage(MakeImage({Record16(1, 149)}), ImportVersion), 1);
}

// A type 17 counter of 172800 is one day after day 36526, and the time-zone byte -4 takes off an
// hour. So Date holds day 36526 and Immersion the time 23/24. The decoder receives variant 18 as
// the family for this type 17 dive.
TEST_F(Store, TimeZoneByteMovesTheDive) {
    ident.ModelCode = 17;
    ident.ModelVariant = 18;
    QByteArray b = MakeBlock(152, 172800);
    PutU8(b, 16, std::uint8_t(-4));
    EXPECT_EQ(StoreImage(MakeImage({MakeRecord(b)})), 1);
    EXPECT_EQ(lb.Value(R"(SELECT "Date" FROM "Dives")").toDouble(), 36526);
    EXPECT_NEAR(lb.Value(R"(SELECT "Immersion" FROM "Dives")").toDouble(), 23.0 / 24, 1e-9);
    EXPECT_EQ(lb.Value(R"(SELECT "DiveComputerType" FROM "Dives")"), 17 + 18 * 4096);
    EXPECT_EQ(services.DecodedFamilies, std::vector<int>({18}));
}

TEST_F(Store, StartNumberOnlyForAnEmptyLogbook) {
    // The start number 7 reaches renumbering only in an empty logbook, while the store's own
    // numbers begin at 1. Once dives exist, renumbering starts at the logbook's first number and
    // is told to show the dive just stored.
    EXPECT_EQ(StoreImage(MakeImage({Record16(1), Record16(2)}), 30, 7), 2);
    EXPECT_EQ(services.RenumberStart, 7);
    EXPECT_EQ(lb.Value(R"(SELECT MIN("DiveNumber") FROM "Dives")"), 1);
    EXPECT_EQ(StoreImage(MakeImage({Record16(3)}), 30, 7), 1);
    EXPECT_EQ(services.RenumberStart, 1); // the logbook's own first number
    EXPECT_EQ(lb.Value(R"(SELECT MAX("DiveNumber") FROM "Dives")"), 3);
    EXPECT_EQ(services.RenumberShow,
              lb.Value(R"(SELECT "Idx" FROM "Dives" WHERE "DiveTimeCounter" = 3)"));
}

TEST_F(Store, ChangedComputerRefusedStoresNothing) {
    // A changed computer is asked about with Yes/No. With no answer queued the question counts as
    // refused: -1 is returned and nothing is stored. Queuing Yes lets the same image store its
    // dive.
    services.NewComputer = true;
    EXPECT_EQ(StoreImage(MakeImage({Record16(1)})), -1);
    EXPECT_EQ(
        prompts.texts("yesNo"),
        QStringList("The dive computer has changed! Do you want to read with this computer?"));
    EXPECT_EQ(lb.Count("Dives"), 0);
    prompts.queue(platform::Answer::Yes);
    EXPECT_EQ(StoreImage(MakeImage({Record16(1)})), 1);
}

TEST_F(Store, UnsupportedModelIsReported) {
    // An unsupported model code is named in the warning as two uppercase hex digits, and nothing
    // is stored.
    ident.ModelCode = 0x1A;
    EXPECT_EQ(StoreImage(MakeImage({Record16(1)})), 0);
    EXPECT_EQ(prompts.texts("warning"),
              QStringList("This version of Fathomlog does not support your dive computer model: "
                          "1A."));
}

// Model types 0-2 pass the family check but have no known block length: an image with records
// cannot be walked and is reported, one with only its length prefix (a Palm logbook whose
// entries carry no raw data) has nothing to walk and stores its entries without a warning.
TEST_F(Store, FamilyWithoutBlockLengthWarnsOnlyForRecords) {
    ident.ModelCode = 0;
    EXPECT_EQ(StoreImage(MakeImage({Record16(1)})), 0);
    EXPECT_EQ(prompts.texts("warning"),
              QStringList("This version of Fathomlog does not support your dive computer model: "
                          "00."));
    prompts.clear();
    THandheldRecords run;
    run.Kind = 2;
    run.Palm.resize(2);
    run.Palm[0].Date = 41000.5;
    run.Palm[1].Date = 41001.5;
    // The Palm entries are stored from the handheld records alone, without a warning, because the
    // prefix holds no record to walk.
    EXPECT_EQ(StoreImage(QByteArray(4, '\0'), ImportVersion, -1, run), 2);
    EXPECT_TRUE(prompts.log().empty()) << prompts.texts().join("|").toStdString();
}

TEST_F(Store, ErrorRollsBackTheWholeStore) {
    // Renumbering runs inside the store's transaction, so its exception rolls back both inserted
    // dives. The error text is shown, and no transaction is left open.
    services.OnRenumber = [] {
        throw platform::db::Error(platform::db::Error::Kind::General, "disk full");
    };
    EXPECT_EQ(StoreImage(MakeImage({Record16(1), Record16(2)})), 0);
    EXPECT_EQ(lb.Count("Dives"), 0);
    ASSERT_EQ(prompts.texts("error").size(), 1);
    EXPECT_TRUE(prompts.texts("error")[0].contains("disk full"));
    EXPECT_FALSE(lb.db.inTransaction());
}

// Another program reading the logbook keeps the store from committing: the store says so and
// keeps nothing, no lock or open transaction, so the retry it advises stores the dives for real.
TEST_F(Store, AStoreAReaderRefusedLeavesNoLockAndTheRetryCommits) {
    // committedDives opens its own read-only connection, so it sees only committed rows; -1 means
    // the count query returned no row.
    const auto committedDives = [&] {
        platform::db::Connection other;
        other.open(lb.db.path(), QString::fromLatin1(DefaultDatabasePassword),
                   platform::db::Connection::OpenMode::ReadOnly);
        platform::db::Statement count(other, QStringLiteral("SELECT count(*) FROM Dives"));
        return count.step() ? count.integer(0) : -1;
    };
    const QByteArray image = MakeImage({Record16(1), Record16(2)});
    {
        platform::db::Connection reader;
        reader.open(lb.db.path(), QString::fromLatin1(DefaultDatabasePassword),
                    platform::db::Connection::OpenMode::ReadOnly);
        // BEGIN followed by a read gives the reader a shared lock, which keeps the store from
        // committing.
        reader.executeScript(QStringLiteral("BEGIN; SELECT count(*) FROM Dives;"));
        EXPECT_EQ(StoreImage(image), 0);
        ASSERT_EQ(prompts.texts("error").size(), 1);
        EXPECT_TRUE(prompts.texts("error")[0].contains("locked by another program"))
            << prompts.texts("error")[0].toStdString();
        EXPECT_FALSE(lb.db.inTransaction());
        reader.executeScript(QStringLiteral("COMMIT"));
    }
    platform::db::Connection writer;
    writer.open(lb.db.path(), QString::fromLatin1(DefaultDatabasePassword));
    // BEGIN IMMEDIATE takes the write lock at once, so it succeeds only if the refused store left
    // no lock behind. The count of 0 then shows that the store kept nothing.
    EXPECT_NO_THROW(writer.executeScript(QStringLiteral("BEGIN IMMEDIATE; ROLLBACK;")));
    writer.close();
    EXPECT_EQ(committedDives(), 0);

    EXPECT_EQ(StoreImage(image), 2);
    EXPECT_FALSE(lb.db.inTransaction());
    EXPECT_EQ(committedDives(), 2);
}

TEST_F(Store, DecodedDiveGetsProfileValuesMarkersTypesAndDefaults) {
    // Only the buddy whose DefaultItem is 1, Ann with Idx 3, is linked to the new dive.
    lb.Value(R"(INSERT INTO "Buddy" ("Idx", "Text", "DefaultItem") VALUES (3, 'Ann', 1))");
    lb.Value(R"(INSERT INTO "Buddy" ("Idx", "Text", "DefaultItem") VALUES (4, 'Bob', 0))");
    store.Options.Markers.GenStop = true;
    // The fake decoder returns fixed facts whatever the bytes. A desaturation of 100 is stored as
    // 105 minutes and a no-fly time of 61 as two hours. The no-stop/deco value -4 is stored as it
    // is and adds "Decompression".
    services.Decode = [](const QByteArray&, const QByteArray&, int) {
        TProfileFacts p = Facts({-1, -2, 180, -1});
        p.MaxTemperatureCelsius = 24.5;
        p.DesatTime = 100;
        p.NoFlyTime = 61;
        p.NostopDecoMin = -4;
        p.SafetyStopDone = true;
        return std::optional<TProfileFacts>(p);
    };
    QByteArray b = MakeBlock(92, 1);
    // An O2 fraction of 32 at offset 24 makes the dive "Nitrox".
    PutU16(b, 24, 32);
    EXPECT_EQ(StoreImage(MakeImage({MakeRecord(b)})), 1);
    const int idx = lb.Value(R"(SELECT "Idx" FROM "Dives")").toInt();
    EXPECT_EQ(lb.Value(R"(SELECT "MaxWaterTemperature" FROM "Dives")").toDouble(), 24.5);
    EXPECT_DOUBLE_EQ(lb.Value(R"(SELECT "DesatAfter" FROM "Dives")").toDouble(), 105.0 / 1440);
    EXPECT_DOUBLE_EQ(lb.Value(R"(SELECT "NoFly" FROM "Dives")").toDouble(), 2.0 / 24);
    EXPECT_EQ(lb.Value(R"(SELECT "NostopDeco" FROM "Dives")"), -4);
    EXPECT_EQ(lb.Value(R"(SELECT "DiveComputerNumber" FROM "Dives")"), 4711);
    EXPECT_EQ(services.TypesOf(idx),
              QStringList({"Safety stop", "Single ascent", "Nitrox", "Decompression"}));
    // The markers come from the decoded stop timer: -2 at sample 1 gives "Bookmark 1", and 180 at
    // sample 2 gives the safety-stop marker because GenStop is on.
    EXPECT_EQ(lb.Value(R"(SELECT group_concat("Text", '|') FROM "Marker")"),
              "Bookmark 1|Safety stop timer started here!");
    EXPECT_EQ(lb.Value(R"(SELECT group_concat("Idx") FROM "BuddyRelation")"), "3");
}

// Crafted and cut images through the real decoder: every read stays inside the bytes (run under
// the sanitizers), a cut image stores exactly the records that lie wholly inside it, and damaged
// bytes never store more dives than the image holds.
TEST_F(Store, CraftedAndTruncatedImagesAreReadWithinTheirBytes) {
    // The real DecodeProfileFacts, with the fake calculation factory, reads the synthetic streams.
    services.Decode = [](const QByteArray& stream, const QByteArray& block, int family) {
        return std::optional<TProfileFacts>(
            DecodeProfileFacts(stream, block, family, fakeCalcFactory()));
    };
    struct Computer {
        int type, variant, version;
    } computers[] = {{16, 0, 30}, {17, 0, 30}, {17, 1, 30}, {17, 2, 30}, {18, 0, 30},
                     {19, 0, 30}, {20, 0, 30}, {24, 0, 9},  {24, 0, 30}, {28, 0, 30}};
    // A fixed seed repeats the same cuts and byte changes on every run.
    std::mt19937 random(20261212);
    std::uint32_t serial = 1;
    for (const Computer& c : computers) {
        // The records as the computer writes them (a short block of type 24 narrowed from the
        // wide one).
        QByteArray image(4, '\0');
        // ends holds each record's end offset in the image, counted from 0 with the 4-byte prefix
        // included.
        std::vector<qsizetype> ends;
        for (std::uint32_t i = 0; i < 3; ++i) {
            demodives::TSyntheticDive d;
            d.ModelType = c.type;
            d.Variant = c.variant;
            d.Counter = 172800 * (100 + i);
            d.BottomMinutes = 3;
            QByteArray r = demodives::SyntheticRecord(d);
            const int block = PreDiveBlockLength(c.type, c.version);
            // A 124-byte block is narrowed from the synthetic wide record by dropping the 8 bytes
            // at offset 70, the reverse of WidenPreDiveBlock.
            if (block == 124)
                r = r.left(70) + r.mid(78);
            // The record's length field is rewritten to its new size, and below, the prefix to the
            // image's size.
            PutU32(r, 4, std::uint32_t(r.size()));
            image += r;
            ends.push_back(image.size());
        }
        PutU32(image, 0, std::uint32_t(image.size()));
        ident.ModelCode = std::uint8_t(c.type);
        ident.ModelVariant = std::uint8_t(c.variant);
        // Every store uses a fresh serial number, so dives of earlier stores are never known and
        // the result counts this image alone.
        const auto store = [&](const QByteArray& bytes) {
            ident.SerialNumber = serial++;
            return StoreImage(bytes, c.version);
        };

        // Cuts fall inside the 4-byte prefix, at it and one byte past it, and one byte before, at
        // and after each record end, plus twelve random ones.
        std::vector<qsizetype> cuts = {0, 3, 4, 5, 12};
        for (qsizetype e : ends)
            cuts.insert(cuts.end(), {e - 1, e, e + 1});
        for (int i = 0; i < 12; ++i)
            cuts.push_back(qsizetype(random() % std::uint32_t(image.size())));
        for (qsizetype cut : cuts) {
            // Cutting one byte past the last record would go beyond the image, so the cut is
            // clamped to its size.
            cut = std::min(cut, image.size());
            // The expected count is the number of records ending at or before the cut; a cut at
            // ends[1] - 1 stores one dive.
            const int expected =
                int(std::count_if(ends.begin(), ends.end(), [&](qsizetype e) { return e <= cut; }));
            prompts.clear();
            EXPECT_EQ(store(image.left(cut)), expected) << c.type << "/" << c.variant << " " << cut;
            // A record cut short is told with the bytes of it that were not read.
            const qsizetype walked = expected == 0 ? 4 : ends[std::size_t(expected - 1)];
            EXPECT_EQ(prompts.texts("warning"),
                      cut > walked ? QStringList{DamagedRecordText(cut - walked)} : QStringList{})
                << c.type << "/" << c.variant << " " << cut;
            EXPECT_EQ(prompts.log().size(), cut > walked ? 2u : 0u); // the warning and its beep
        }
        prompts.clear();
        for (int i = 0; i < 25; ++i) {
            QByteArray bytes = image;
            // One to forty random byte positions are overwritten each round.
            const int flips = 1 + int(random() % 40);
            for (int f = 0; f < flips; ++f)
                bytes[qsizetype(random() % std::uint32_t(bytes.size()))] = char(random());
            // The length field of the second or third record, 4 bytes after the previous record's
            // end, gets a random 32-bit value.
            if (i % 5 == 0) // a record length anywhere in the 32-bit range
                PutU32(bytes, int(ends[i % 2] + 4), std::uint32_t(random()));
            // The damaged image is also cut at a random length, up to its full size.
            const int n = store(bytes.left(qsizetype(random() % std::uint32_t(bytes.size() + 1))));
            EXPECT_GE(n, 0);
            // The image holds three records, so no store may return more.
            EXPECT_LE(n, 3);
        }
        // Damaged blocks are reported by the decoder, their absurd values by the store; the
        // store itself never failed.
        for (const QString& text : prompts.texts("error"))
            EXPECT_FALSE(text.startsWith("The dives could not be stored")) << text.toStdString();
        prompts.clear();
    }
}

// Handheld records that do not match the image: Palm entries of any model type split a
// download's records with the wrong block lengths, CE headers and older-format profiles of any
// length.
TEST_F(Store, HandheldRecordsOfAnyShapeAreReadWithinTheirBytes) {
    services.Decode = [](const QByteArray& stream, const QByteArray& block, int family) {
        return std::optional<TProfileFacts>(
            DecodeProfileFacts(stream, block, family, fakeCalcFactory()));
    };
    std::mt19937 random(4711);
    std::vector<demodives::TSyntheticDive> dives(4);
    for (std::uint32_t i = 0; i < dives.size(); ++i) {
        // Odd dives are type 24 and even ones type 16, all in one image written with
        // ImportVersion.
        dives[i].ModelType = i % 2 ? 24 : 16;
        dives[i].Counter = 1000 + i;
        dives[i].BottomMinutes = 2;
    }
    const QByteArray image = demodives::SyntheticImage(dives, ImportVersion);
    // The list mixes types with and without a known layout, so Palm entries split the image with
    // wrong or no block lengths.
    const std::uint8_t types[] = {0, 16, 17, 18, 19, 20, 24, 28, 0x1A, 0xA3, 0xF1};
    store.Options.Update = true;
    for (int round = 0; round < 30; ++round) {
        THandheldRecords palm;
        palm.Kind = 2;
        // One to six Palm entries with random types, computer numbers 0 to 2 and random dates.
        palm.Palm.resize(1 + random() % 6);
        for (TLogEntryPalm& r : palm.Palm) {
            r.ModelType = types[random() % std::size(types)];
            r.ComputerNumber = std::uint32_t(random() % 3);
            r.Date = 40000 + double(random() % 1000) / 7;
        }
        ident.ModelCode = palm.Palm[0].ModelType;
        // The image is cut at a random length, and the last flag alternates between rounds.
        const int stored =
            store.StoreDownloadedDives(image.left(random() % (image.size() + 1)), ident, 45000,
                                       palm, ImportVersion, -1, false, round % 2);
        EXPECT_GE(stored, 0);
        // The walk goes on past the records with the last record's computer, whose type may be
        // new to the logbook: at most one dive per record of the image or per Palm record.
        EXPECT_LE(stored, int(std::max(palm.Palm.size(), dives.size())));

        THandheldRecords ce;
        ce.Kind = 1;
        ce.CE.resize(1 + random() % 4);
        for (TLogEntryCE& r : ce.CE) {
            r.Date = 39000 + double(random() % 1000) / 7;
            // CE headers of 0 to 199 bytes, about a quarter of them random and the rest zero; old
            // profiles of up to 39 bytes; and one marker whose sample index may be negative.
            r.Header = QByteArray(int(random() % 200), '\0');
            for (char& c : r.Header)
                c = char(random() % 4 == 0 ? random() : 0);
            r.OldProfile = QByteArray(int(random() % 40), char(random()));
            r.Markers = {{std::int32_t(random() % 50) - 5, "m"}};
        }
        ident.ModelCode = types[random() % std::size(types)];
        // Only a non-negative result is required of the CE store.
        EXPECT_GE(store.StoreDownloadedDives(image.left(random() % (image.size() + 1)), ident,
                                             45000, ce, ImportVersion, -1, false, false),
                  0);
    }
    // None of the errors may be the store's own failure message; errors from the decoder are
    // allowed.
    for (const QString& text : prompts.texts("error"))
        EXPECT_FALSE(text.startsWith("The dives could not be stored")) << text.toStdString();
}

// --- handheld records

QByteArray CEHeader(std::uint32_t first, std::uint32_t counter) {
    // The header has the given first word at 0 and the time counter at 16. As the later tests read
    // it, the word at 42 is the maximum depth in centimetres (1875 gives 18.75) and the word at 44
    // is the dive time in minutes (38).
    QByteArray h(171, '\0');
    PutU32(h, 0, first);
    PutU32(h, 16, counter);
    PutU16(h, 42, 1875);
    PutU16(h, 44, 38);
    PutU16(h, 48, 32);
    PutU16(h, 50, 0);
    PutU16(h, 60, 1400);
    return h;
}

TEST_F(Store, Kind1RecordsWithAndWithoutRawData) {
    THandheldRecords run;
    run.Kind = 1;
    // withRaw has no header, so it takes the raw data of the image's record, counter 1, along with
    // its own date, remarks, weight, pressure, buddies, site and markers.
    TLogEntryCE withRaw;
    withRaw.Date = 40000.25;
    withRaw.Remarks = "Reef";
    // Weight 6500 is stored as 6.5, and PStart2 200 * 128 as 200.
    withRaw.Weight = 6500;
    withRaw.PStart2 = 200 * 128;
    withRaw.Buddies = QStringList({"Ann", "Bob"});
    withRaw.Site = "North Wall";
    // The coordinates are parsed into degrees: N 12°30' gives 12.5, and W 3°15' gives -3.25
    // because west is negative.
    withRaw.Coordinates = QString::fromUtf8("N 12°30' W 3°15'");
    // The marker at sample 99 lies past the three decoded samples and is not stored; "Turtle" at
    // sample 1 is.
    withRaw.Markers = {{1, "Turtle"}, {99, "Beyond the profile"}};
    services.Decode = [](const QByteArray&, const QByteArray&, int) {
        return std::optional<TProfileFacts>(Facts({-1, -1, -1}));
    };
    // current has a header but no raw data: its values come from the header, Intvl is -1 and Log
    // stays NULL.
    TLogEntryCE current;
    current.Date = 40001.5;
    current.Header = CEHeader(3, 5555);
    TLogEntryCE older;
    older.Date = 39000;
    older.Header = CEHeader(0x10000, 6666);
    older.OldProfile = QByteArray(30, '\0');
    older.OldProfile[24] = char(0x40);
    run.CE = {withRaw, current, older};

    ident.ModelCode = 16;
    const int n = store.StoreDownloadedDives(MakeImage({Record16(1)}), ident, 45000, run,
                                             ImportVersion, -1, false, false);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(lb.Value(R"(SELECT "Date" + "Immersion" FROM "Dives" WHERE "DiveTimeCounter" = 1)"),
              40000.25);
    EXPECT_EQ(lb.Value(R"(SELECT "Remarks" FROM "Dives" WHERE "DiveTimeCounter" = 1)"), "Reef");
    EXPECT_EQ(lb.Value(R"(SELECT "Weight" FROM "Dives" WHERE "DiveTimeCounter" = 1)"), 6.5);
    EXPECT_EQ(lb.Value(R"(SELECT "PStart2" FROM "Dives" WHERE "DiveTimeCounter" = 1)"), 200);
    EXPECT_EQ(lb.Count("BuddyRelation"), 2);
    EXPECT_EQ(lb.Value(R"(SELECT "Latitude" FROM "Site" WHERE "Text" = 'North Wall')"), 12.5);
    EXPECT_EQ(lb.Value(R"(SELECT "Longitude" FROM "Site" WHERE "Text" = 'North Wall')"), -3.25);
    EXPECT_EQ(lb.Value(R"(SELECT group_concat("Text") FROM "Marker")"), "Turtle");

    EXPECT_EQ(lb.Value(R"(SELECT "MaxDepth" FROM "Dives" WHERE "DiveTimeCounter" = 5555)"), 18.75);
    EXPECT_EQ(lb.Value(R"(SELECT "Intvl" FROM "Dives" WHERE "DiveTimeCounter" = 5555)"), -1);
    EXPECT_TRUE(lb.Value(R"(SELECT "Log" FROM "Dives" WHERE "DiveTimeCounter" = 5555)").isNull());

    // The older-format dive: flags word 0x200 ("SCR") before "Format92".
    const QByteArray log =
        lb.Value(R"(SELECT "Log" FROM "Dives" WHERE "DiveTimeCounter" = 6666)").toByteArray();
    EXPECT_EQ(log, QByteArray("\x00\x00", 2) + "Format92"); // model type 16 has no older flags
    EXPECT_EQ(lb.Value(R"(SELECT "SecFact" FROM "Dives" WHERE "DiveTimeCounter" = 6666)"), -1);

    // Re-importing with updates on changes the stored dive instead of adding one.
    run.CE[0].Remarks = "Reef again";
    // With Update on, a second import of the same records changes the stored dive's remarks and
    // appends nothing, so 0 is returned.
    store.Options.Update = true;
    EXPECT_EQ(store.StoreDownloadedDives(MakeImage({Record16(1)}), ident, 45000, run, ImportVersion,
                                         -1, false, false),
              0);
    EXPECT_EQ(lb.Value(R"(SELECT "Remarks" FROM "Dives" WHERE "DiveTimeCounter" = 1)"),
              "Reef again");

    // An older computer's dive: the flags word from the profile bytes.
    ident.ModelCode = 0xA3;
    THandheldRecords olderRun;
    olderRun.Kind = 1;
    older.Header = CEHeader(0x10000, 7777);
    olderRun.CE = {older};
    EXPECT_EQ(
        store.StoreDownloadedDives({}, ident, 45000, olderRun, ImportVersion, -1, false, false), 1);
    EXPECT_EQ(lb.Value(R"(SELECT "Log" FROM "Dives" WHERE "DiveTimeCounter" = 7777)"),
              QByteArray("\x00\x02", 2) + "Format92");
    EXPECT_TRUE(prompts.texts("warning").isEmpty()) << prompts.texts().join("|").toStdString();
}

// A dive one store meets twice (a run of handheld records, an image) is stored once: its later
// record is the same record of the computer, and when the handheld's details of it differ the user
// is told it was left out. Two dives that only share the key a dive is known by (the day of two
// Palm dives without a time, a counter) are two dives, and each is stored.
TEST_F(Store, ARepeatInOneStoreIsDroppedOnlyWhenItIsTheSameDive) {
    TLogEntryCE ce;
    ce.Date = 40001.5;
    ce.Header = CEHeader(3, 5555);
    TLogEntryCE otherCe = ce;
    otherCe.Remarks = "Another dive of the same counter";
    PutU16(otherCe.Header, 42, 2000);
    TLogEntryCE ceDetails = ce;
    ceDetails.Remarks = "second";
    ceDetails.Site = "SecondSite";
    TLogEntryCE first, second;
    first.Date = second.Date = 40003.25;
    first.Remarks = "first";
    second.Remarks = "second";
    // The warning for a repeat left out names the dive's number and its date and time in
    // yyyy-MM-dd HH:mm.
    const auto leftOut = [](double date) {
        return QStringLiteral("1 entry was left out as a repeat of a dive stored from the same "
                              "record, although its details differ: dive 1 (%1).")
            .arg(DateTimeOfDay(date).toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    };
    TLogEntryPalm palm;
    palm.Date = 40002.5;
    palm.MaxDepth = 12;
    TLogEntryPalm otherPalm = palm;
    otherPalm.MaxDepth = 18.5f;
    otherPalm.VoskID = "second";
    // run builds a two-entry CE or Palm run, choosing the list from the entries' type at compile
    // time.
    const auto run = [](int kind, auto first, auto second) {
        THandheldRecords r;
        r.Kind = kind;
        if constexpr (std::is_same_v<decltype(first), TLogEntryCE>)
            r.CE = {first, second};
        else
            r.Palm = {first, second};
        return r;
    };
    const QByteArray record = Record16(700);
    QByteArray otherRecord = record;
    // Byte 92 is the first stream byte after the 92-byte block, so the two records share a counter
    // but not their samples.
    otherRecord[92] = char(0x22); // another first sample
    const QString shared = "1 dive shares its time with another dive of the dive computer's "
                           "memory that differs from it; both are stored.";
    const struct {
        const char* Name;
        THandheldRecords Records;
        QByteArray Image;
        int Stored;
        QString Warning;
    } cases[] = {
        {"CE entry twice", run(1, ce, ce), {}, 1, {}},
        {"CE entry twice with other details", run(1, ce, ceDetails), {}, 1, leftOut(ce.Date)},
        {"CE entries of one counter", run(1, ce, otherCe), {}, 2, {}},
        {"CE entries of one record", run(1, first, second), MakeImage({record, record}), 1,
         leftOut(first.Date)},
        {"Palm entry twice", run(2, palm, palm), {}, 1, {}},
        {"Palm entries of one day", run(2, palm, otherPalm), {}, 2, {}},
        {"record twice", {}, MakeImage({record, record}), 1, {}},
        {"records of one counter", {}, MakeImage({record, otherRecord}), 2, shared},
    };
    ident.ModelCode = 16;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        lb.db.executeScript(R"(DELETE FROM "Dives")");
        prompts.clear();
        EXPECT_EQ(store.StoreDownloadedDives(c.Image, ident, 45000, c.Records, ImportVersion, -1,
                                             false, false),
                  c.Stored);
        // The row count equals the stored count, so nothing else was written.
        EXPECT_EQ(lb.Count("Dives"), c.Stored);
        // Two records of the computer that share their counter but differ are named, and so
        // is a repeat left out whose details differ.
        EXPECT_EQ(prompts.texts("warning"),
                  c.Warning.isEmpty() ? QStringList{} : QStringList{c.Warning});
        prompts.clear();
        // Nothing of it waits for a later store either.
        EXPECT_EQ(store.NewDiveCount(c.Image, ident, ImportVersion), 0u);
        // Stored before, the same key is known: nothing again.
        EXPECT_EQ(store.StoreDownloadedDives(c.Image, ident, 45000, c.Records, ImportVersion, -1,
                                             false, false),
                  0);
        EXPECT_TRUE(prompts.log().empty()) << prompts.texts().join("|").toStdString();
    }
}

// A download or an import may carry values no dive has (a depth word of 655 m, a weight of a
// thousand tonnes, a temperature of 9,727 °C): the dive is stored without them, the rest of it
// kept, and one warning names the dive by its number and each value left out.
TEST_F(Store, ValuesOutsideTheirRangesAreLeftOutAndNamed) {
    // ce builds a one-entry CE run with the remarks "kept", which the case's lambda then changes.
    const auto ce = [](std::function<void(TLogEntryCE&)> change) {
        THandheldRecords run;
        run.Kind = 1;
        TLogEntryCE r;
        r.Date = 40000.25;
        r.Remarks = "kept";
        change(r);
        run.CE = {r};
        return run;
    };
    // palm builds the same for a Palm entry.
    const auto palm = [](std::function<void(TLogEntryPalm&)> change) {
        THandheldRecords run;
        run.Kind = 2;
        TLogEntryPalm r;
        r.Date = 40000.25;
        r.Remarks = "kept";
        change(r);
        run.Palm = {r};
        return run;
    };
    struct Case {
        const char* Source;
        QByteArray Image;
        THandheldRecords Run;
        const char* Column; // of Dives, or a query of the value
        const char* Field;
        // Whether the case checks that the remarks survived; the plain download has none to check.
        bool Remarks;
    };
    const Case cases[] = {
        {"download depth word",
         MakeImage({Record16(1, 65535)}),
         {},
         "MaxDepth",
         "Max. Depth",
         false},
        {"CE weight", MakeImage({Record16(1)}), ce([](TLogEntryCE& r) { r.Weight = 1000000000; }),
         "Weight", "Weight", true},
        {"CE visibility", MakeImage({Record16(1)}),
         ce([](TLogEntryCE& r) { r.Visibility = 65535; }), "Visibility", "Visibility", true},
        {"CE end pressure", MakeImage({Record16(1)}), ce([](TLogEntryCE& r) { r.PEnd2 = 65535; }),
         "PEnd2", "End pressure", true},
        {"Palm depth",
         {},
         palm([](TLogEntryPalm& r) { r.MaxDepth = 3.4e38f; }),
         "MaxDepth",
         "Max. Depth",
         true},
        {"Palm negative depth",
         {},
         palm([](TLogEntryPalm& r) { r.MaxDepth = -5; }),
         "MaxDepth",
         "Max. Depth",
         true},
        {"Palm air temperature",
         {},
         palm([](TLogEntryPalm& r) { r.AirTemperature = 9727; }),
         "AirTemperature",
         "Air Temperature",
         true},
        {"Palm water temperature",
         {},
         palm([](TLogEntryPalm& r) { r.WaterTemperature = 9727; }),
         "MinWaterTemperature",
         "Min. Temp.",
         true},
        {"CE tank volume", MakeImage({Record16(1)}), ce([](TLogEntryCE& r) {
             r.Tank1Type = "Steel";
             r.Tank1Volume = 4000000000u;
         }),
         R"(SELECT "Volume" FROM "Tank" JOIN "Dives" ON "Dives"."Tank1Idx" = "Tank"."Idx")",
         "Volume", true},
        {"CE latitude", MakeImage({Record16(1)}), ce([](TLogEntryCE& r) {
             r.Site = "Nowhere";
             r.Coordinates = QString::fromUtf8("N 95°00' W 3°15'");
         }),
         R"(SELECT "Latitude" FROM "Site" JOIN "Dives" ON "Dives"."SiteIdx" = "Site"."Idx")",
         "Latitude", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Source);
        lb.db.executeScript(QStringLiteral(R"(DELETE FROM "Dives";)"));
        prompts.clear();
        EXPECT_EQ(store.StoreDownloadedDives(c.Image, ident, 45000, c.Run, ImportVersion, -1, false,
                                             false),
                  1);
        const QString column = QString::fromLatin1(c.Column);
        // A column name is turned into a query on Dives, while a full SELECT (tank volume,
        // latitude) is used as it stands.
        const QString query = column.startsWith(QLatin1String("SELECT"))
                                  ? column
                                  : QStringLiteral(R"(SELECT "%1" FROM "Dives")").arg(column);
        // Left out means unset: no value, or the logbook's mark of a temperature not measured;
        // never a zero, which is a value of its own.
        const QVariant stored = lb.Value(query);
        if (column.endsWith(QLatin1String("Temperature"))) {
            // Temperatures left out read -199, and other columns read NULL.
            EXPECT_EQ(stored.toDouble(), -199);
        } else {
            EXPECT_TRUE(stored.isNull()) << stored.toString().toStdString();
        }
        if (c.Remarks) {
            EXPECT_EQ(lb.Value(R"(SELECT "Remarks" FROM "Dives")"), "kept");
        }
        const QStringList warnings = prompts.texts("warning");
        EXPECT_EQ(warnings.size(), 1);
        // The warning names the dive on its own line as "Dive 1: ", followed by "Field: " for each
        // value left out.
        EXPECT_TRUE(warnings.value(0).contains(QLatin1String("\nDive 1: ")));
        EXPECT_TRUE(warnings.value(0).contains(QStringLiteral("%1: ").arg(QLatin1String(c.Field))))
            << warnings.value(0).toStdString();
        EXPECT_TRUE(warnings.value(0).contains(QLatin1String("is outside the range")));
    }
}

TEST_F(Store, Kind2RecordsSplitWithTheirOwnModelType) {
    // Palm entries carry their own model type and computer number. In order, a is type 24 and
    // takes the 132-byte record, and b is type 16 and takes Record16. noRaw has no record and is
    // stored from its own values.
    THandheldRecords run;
    run.Kind = 2;
    TLogEntryPalm a;
    a.ModelType = 24;
    a.ComputerNumber = 100;
    a.Date = 41000.5;
    a.Tanks = {{5, 200, 50, 21, 1.4f}, {6, 180, 60, 50, 1.6f}};
    a.DiveTypes = QStringList({"Photo"});
    TLogEntryPalm b;
    b.ModelType = 16;
    b.ComputerNumber = 200;
    b.Date = 41001.5;
    b.Remarks = "Second computer";
    TLogEntryPalm noRaw;
    noRaw.Date = 41002.75;
    noRaw.MaxDepth = 12.5f;
    noRaw.DiveTime = 40.0 / 1440;
    noRaw.WaterTemperature = 18;
    run.Palm = {a, b, noRaw};

    ident.ModelCode = 24;
    const QByteArray image = MakeImage({MakeRecord(MakeBlock(132, 1)), Record16(2)});
    // The start number 3 reaches renumbering because the logbook is empty.
    EXPECT_EQ(store.StoreDownloadedDives(image, ident, 45000, run, ImportVersion, 3, true, true),
              3);
    EXPECT_EQ(lb.Value(R"(SELECT group_concat("DiveComputerType" || ':' || )"
                       R"("DiveComputerNumber", ' ') FROM "Dives" WHERE "Log" IS NOT NULL)"),
              "24:100 16:200");
    // Each record is decoded with its own entry's type as the family, not the identity's 24.
    EXPECT_EQ(services.DecodedFamilies, std::vector<int>({24, 16}));
    // Two tanks on a dive without a third gas: the second record tank fills tank 3.
    EXPECT_EQ(lb.Value(R"(SELECT "Tank3Idx" FROM "Dives" WHERE "DiveTimeCounter" = 1)"), 6);
    EXPECT_EQ(lb.Value(R"(SELECT "PStart3" FROM "Dives" WHERE "DiveTimeCounter" = 1)"), 180);
    EXPECT_EQ(lb.Value(R"(SELECT "O2Fraction3" FROM "Dives" WHERE "DiveTimeCounter" = 1)"), 0);
    EXPECT_EQ(lb.Value(R"(SELECT "Tank1Idx" FROM "Dives" WHERE "DiveTimeCounter" = 1)"), 5);
    EXPECT_EQ(lb.Value(R"(SELECT "Remarks" FROM "Dives" WHERE "DiveTimeCounter" = 2)"),
              "Second computer");
    EXPECT_EQ(lb.Value(R"(SELECT "MaxDepth" FROM "Dives" WHERE "Log" IS NULL)"), 12.5);
    EXPECT_EQ(lb.Value(R"(SELECT "MaxWaterTemperature" FROM "Dives" WHERE "Log" IS NULL)"), 18);
    // The dive without raw data gets TimeCounterOfDate of its date as its counter.
    EXPECT_EQ(lb.Value(R"(SELECT "DiveTimeCounter" FROM "Dives" WHERE "Log" IS NULL)"),
              TimeCounterOfDate(41002.75));
    EXPECT_EQ(services.RenumberStart, 3);
}

// Every row the store writes is surfaced at Immersion + DiveTime, as a posted row is: a download,
// a handheld dive without raw data, and a stored dive a re-import changes.
TEST_F(Store, EveryWrittenRowGetsItsOutTime) {
    // outTime reads, as a number of days, the OutTime of the dive with the given counter.
    const auto outTime = [&](std::uint32_t counter) {
        return lb
            .Value(QStringLiteral(R"(SELECT "OutTime" FROM "Dives" WHERE "DiveTimeCounter" = %1)")
                       .arg(counter))
            .toDouble();
    };
    QByteArray block = MakeBlock(92, 500);
    PutU16(block, 20, 45); // dive time in minutes
    ASSERT_EQ(StoreImage(MakeImage({MakeRecord(block)})), 1);
    const double immersion =
        lb.Value(R"(SELECT "Immersion" FROM "Dives" WHERE "DiveTimeCounter" = 500)").toDouble();
    // The 45 minutes add 45/1440 of a day to Immersion.
    EXPECT_NEAR(outTime(500), immersion + 45.0 / 1440, 1e-9);

    THandheldRecords run;
    run.Kind = 1;
    TLogEntryCE entry;
    entry.Date = 40001.5;
    entry.Header = CEHeader(3, 5555); // 38 minutes
    run.CE = {entry};
    const auto importRun = [&] {
        return store.StoreDownloadedDives({}, ident, 45000, run, ImportVersion, -1, false, false);
    };
    ASSERT_EQ(importRun(), 1);
    // The CE date 40001.5 puts Immersion at 0.5 day, followed by the header's 38 minutes.
    EXPECT_NEAR(outTime(5555), 0.5 + 38.0 / 1440, 1e-9);

    // Changing the header's dive time to 50 and importing again with Update rewrites OutTime.
    PutU16(run.CE[0].Header, 44, 50);
    store.Options.Update = true;
    ASSERT_EQ(importRun(), 0);
    EXPECT_NEAR(outTime(5555), 0.5 + 50.0 / 1440, 1e-9);
}

TEST_F(Store, InsertedEmptyDive) {
    const double now = 45100.75;
    // AppendDive with no record or facts inserts an empty dive at the given time. In the empty
    // logbook it gets number 1, a counter from the date, NostopDeco -9999 and no dive types. A
    // template with O2 32 then gives the next empty dive the type "Nitrox".
    const int first = store.AppendDive(nullptr, nullptr, now, {}, {}, {});
    services.Template.Set(dives::O2Fraction, 32.0);
    const int second = store.AppendDive(nullptr, nullptr, now + 1, {}, {}, {});
    EXPECT_EQ(
        lb.Value(R"(SELECT "DiveNumber" FROM "Dives" WHERE "Idx" = )" + QString::number(first)), 1);
    EXPECT_EQ(lb.Value(R"(SELECT "DiveTimeCounter" FROM "Dives" WHERE "Idx" = )" +
                       QString::number(first)),
              TimeCounterOfDate(now));
    EXPECT_EQ(
        lb.Value(R"(SELECT "NostopDeco" FROM "Dives" WHERE "Idx" = )" + QString::number(first)),
        -9999);
    EXPECT_TRUE(services.TypesOf(first).isEmpty());
    EXPECT_EQ(services.TypesOf(second), QStringList("Nitrox"));
}

TEST(StoreOptions, ReadFromTheirSections) {
    TAppContext context; // its user settings
    WriteRegString("\\TransferSettings", "CheckBoxShallow_Checked", "True");
    WriteRegString("\\TransferSettings", "EditShallow_Tag", "150");
    WriteRegString("\\TransferSettings", "CheckBoxOrvistoTime_Checked", "True");
    WriteRegString("\\UserName", "CheckBoxUpdate_Checked", "True");
    WriteRegString("\\UserName", "CheckBoxGenStop_Checked", "True");
    WriteRegString("\\UserName", "UpDownMax_Position", "7");
    // Read takes the shallow, limit and time settings from \TransferSettings, and the update and
    // marker settings from \UserName.
    const TStoreOptions o = TStoreOptions::Read();
    EXPECT_TRUE(o.Shallow);
    EXPECT_EQ(o.ShallowLimitCm, 150);
    EXPECT_TRUE(o.OrvistoTime);
    EXPECT_TRUE(o.Update);
    EXPECT_TRUE(o.Markers.GenStop);
    EXPECT_EQ(o.Markers.Max, 7);
}

} // namespace

namespace {

// The store on the logbook's own tables: template defaults, renumbering and a decoded dive.
TEST(StoreOnLogbookTables, SyntheticDownload) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    TestLogbook lb;
    TLogbookTables tables(lb.db);
    TLogbookStoreServices services(tables);
    services.Choice = TTemplateChoice();
    services.CalcFactory = fakeCalcFactory();
    TDiveStore store(lb.db, services);
    store.Options = TStoreOptions();
    QStringList events; // what a window following the store hears; one append per dive
    QObject::connect(&services, &TLogbookStoreServices::storeBegins, [&] { events << "begins"; });
    QObject::connect(&services, &TLogbookStoreServices::divesAppended,
                     [&] { events << "appended"; });
    QObject::connect(&services, &TLogbookStoreServices::storeEnds, [&] { events << "ends"; });

    demodives::TSyntheticDive a, b;
    a.Counter = 172800 * 3000;
    b.Counter = 172800 * 2000; // older: numbered first
    b.MaxDepthCm = 950;
    TDCIdent ident;
    ident.ModelCode = 16;
    ident.SerialNumber = 77;
    // The clock stands one day past a's counter, so a dates one day before the PC time 45000, at
    // 44999.
    ident.DeviceClock = 172800 * 3001;
    // Start number 5 in an empty logbook makes the older dive b, 9.5 deep, number 5 and a number
    // 6.
    EXPECT_EQ(store.StoreDownloadedDives(demodives::SyntheticImage({a, b}), ident, 45000, {}, 30, 5,
                                         false, false),
              2);
    EXPECT_TRUE(prompts.log().empty());
    // One storeBegins, one divesAppended per dive and one storeEnds, in that order.
    EXPECT_EQ(events, QStringList({"begins", "appended", "appended", "ends"}));
    EXPECT_EQ(lb.Value(R"(SELECT "DiveNumber" FROM "Dives" WHERE "MaxDepth" = 9.5)"), 5);
    EXPECT_EQ(lb.Value(R"(SELECT "DiveNumber" FROM "Dives" WHERE "MaxDepth" = 18)"), 6);
    // With no site chosen, the dive's site reads "---".
    EXPECT_EQ(lb.Value(R"(SELECT "Site"."Text" FROM "Dives" JOIN "Site" ON "Site"."Idx" = )"
                       R"("Dives"."SiteIdx" LIMIT 1)"),
              "---");
    EXPECT_EQ(lb.Value(R"(SELECT "MaxWaterTemperature" FROM "Dives" LIMIT 1)"), 18);
    EXPECT_DOUBLE_EQ(
        lb.Value(R"(SELECT "Date" + "Immersion" FROM "Dives" WHERE "MaxDepth" = 18)").toDouble(),
        44999);
}

} // namespace

namespace {

// Template values written into a new dive read back the same from it as the template dive.
TEST(StoreOnLogbookTables, TemplateValuesReadBackFromTheDiveTheyWrote) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    TestLogbook lb;
    FakeServices services(lb.db);
    TTemplateValues written;
    written.SiteIdx = 5;
    written.Tank3Idx = 9;
    written.AltitudeIdx = 2;
    written.Weight = 7.5;
    written.PPO2Limit2 = 1.2;
    written.BatteryQ = 3;
    written.Purpose = 4;
    written.Symptoms = true;
    written.Medication = QStringLiteral("Aspirin");
    // The template row is built from these values, and AppendDive writes them into the new dive.
    services.Template = TemplateRow(written);
    TDiveStore(lb.db, services).AppendDive(nullptr, nullptr, 45000.5, {}, {}, {});

    TLogbookTables tables(lb.db);
    // The template values are then read back through the logbook tables from the dive just
    // written.
    tables.PrepareTemplateValues({true, true}, -1);
    for (const TTemplateColumn& c : TemplateColumns())
        if (c.Column.name() != dives::DiveComputerType.name()) { // never taken from a template
            // For each template column, the value read back must equal the value written.
            EXPECT_EQ(TemplateValue(tables.TemplateValues, c), TemplateValue(written, c))
                << c.Column.Name;
        }
}

} // namespace
