// Roamwise CE export: the entry slots, markers and lookup lists, the replacement of an existing
// archive, and a logbook carried through an archive into an empty logbook.
#include "exchange/roamwise/RoamwiseExport.h"
#include "core/base/AppContext.h"
#include "exchange/asd/AsdArchive.h"
#include "exchange/roamwise/DiveHeader.h"
#include "exchange/roamwise/ExportStatements.h"
#include "exchange/roamwise/LogImage.h"
#include "exchange/roamwise/RoamwiseImport.h"
#include "platform/dialogs/Prompts.h"
#include "support/FifoReads.h"
#include "support/FileFailures.h"
#include "support/QtPrinters.h"
#include "support/StoreFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace storefixture;

namespace {

// Reads the whole file, or gives an empty array when the file cannot be opened, so a missing
// archive compares unequal to any written bytes.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A dive of model 16, serial 7, depth 12.34 m. With `older`, its log begins with two zero bytes
// and the text Format92, which the tests below see exported as type 272, the older format.
roamwise::TExportDive Dive(qint64 counter, double date, bool older = false) {
    roamwise::TExportDive d;
    d.DiveComputerType = 16;
    d.DiveComputerNumber = 7;
    d.DiveTimeCounter = counter;
    d.Date = date;
    d.MaxDepth = 12.34;
    if (older)
        d.Log = QByteArray("\x00\x00", 2) + "Format92";
    return d;
}

// The closing message counts in words that fit the number, and says how many dives went without
// their profile.
TEST(RoamwiseExportRules, ClosingMessage) {
    // Each case pairs the counts with the whole expected text: "dive" for one and "dives"
    // otherwise. The profile sentence appears only when some dives went without their profile,
    // with was/were and its/their following that count.
    const struct {
        int Written, WithoutProfile;
        const char* Message;
    } cases[] = {
        {0, 0, "0 dives exported."},
        {1, 0, "1 dive exported."},
        {3, 0, "3 dives exported."},
        {1, 1,
         "1 dive exported.\n1 dive was written without its profile: the handheld takes "
         "only the profiles of the dive computers it knows."},
        {5, 2,
         "5 dives exported.\n2 dives were written without their profile: the handheld takes "
         "only the profiles of the dive computers it knows."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roamwise::ExportMessage(c.Written, c.WithoutProfile),
                  QString::fromUtf8(c.Message))
            << c.Written << "/" << c.WithoutProfile;
}

TEST(RoamwiseExportRules, SlotsByCounterNumberAndDate) {
    std::vector<asd::TEntry> entries;
    // FindOrInsertEntry only picks the slot; FillEntry then writes the dive into it. An empty list
    // gives index 0.
    EXPECT_EQ(roamwise::FindOrInsertEntry(entries, Dive(10, 40010), true), 0);
    roamwise::FillEntry(entries[0], Dive(10, 40010));
    entries[0].Buddies = {QStringLiteral("Ann")};
    // The same dive again: its slot, cleared; refused when updates are off.
    EXPECT_EQ(roamwise::FindOrInsertEntry(entries, Dive(10, 40010), true), 0);
    // Finding the same dive with updates on clears the slot's texts (here the buddy set above) so
    // it can be filled again.
    EXPECT_TRUE(entries[0].Buddies.isEmpty());
    EXPECT_EQ(roamwise::FindOrInsertEntry(entries, Dive(10, 40010), false), -1);
    // An earlier dive goes first.
    EXPECT_EQ(roamwise::FindOrInsertEntry(entries, Dive(5, 40000), true), 0);
    roamwise::FillEntry(entries[0], Dive(5, 40000));
    // Counter 5 sorts before counter 10, so the earlier entry moved to index 1, where header
    // offset 16 holds its counter of 10.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].HeaderU32(16), 10u);

    // An older-format dive matches only with the same date-time and depth.
    const roamwise::TExportDive older = Dive(20, 40020, true);
    // Counter 20 sorts after both, so the older-format dive takes index 2.
    EXPECT_EQ(roamwise::FindOrInsertEntry(entries, older, true), 2);
    roamwise::FillEntry(entries[2], older);
    EXPECT_EQ(roamwise::FindOrInsertEntry(entries, older, false), -1);
    roamwise::TExportDive deeper = older;
    deeper.MaxDepth = 13;
    // A depth of 13 instead of 12.34 makes it another dive, so even with updates off it gets a new
    // slot, index 3, instead of being refused.
    EXPECT_EQ(roamwise::FindOrInsertEntry(entries, deeper, false), 3);
    // The older dive's entry carries type 272. Dive() sets no profile, so its ProfileData stays
    // empty.
    EXPECT_EQ(entries[2].HeaderU32(0), 272u);
    EXPECT_EQ(entries[2].ProfileData, QByteArray());
}

// Every dive takes its own entry unless it is the same dive: the same counter, serial number and
// model, and for a dive without a counter the same date-time and depth as well.
TEST(RoamwiseExportRules, OnlyTheSameDiveSharesAnEntry) {
    // Returns a copy with another type. 4096 + 16 below keeps model 16 but adds a variant, since
    // NewArchiveTakesItsComputerFromTheLatestDive reads 2 * 4096 + 18 as model 18, variant 2.
    const auto withType = [](roamwise::TExportDive d, qint64 type) {
        d.DiveComputerType = type;
        return d;
    };
    const auto deeper = [](roamwise::TExportDive d) {
        d.MaxDepth += 1;
        return d;
    };
    const roamwise::TExportDive first = Dive(10, 40010);
    const struct {
        const char* name;
        roamwise::TExportDive second;
        bool sameEntry;
    } cases[] = {
        {"the same dive", Dive(10, 40010), true},
        {"another model of the same serial and counter", withType(Dive(10, 40010), 18), false},
        {"another variant of the same model", withType(Dive(10, 40010), 4096 + 16), false},
        {"another counter", Dive(11, 40010), false},
        {"another serial",
         [] {
             roamwise::TExportDive d = Dive(10, 40010);
             d.DiveComputerNumber = 8;
             return d;
         }(),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<asd::TEntry> entries;
        // Each case starts from a fresh list holding the first dive, then adds the second with
        // updates on. One entry means the second was found as the same dive; two means it got its
        // own.
        ASSERT_EQ(roamwise::FindOrInsertEntry(entries, first, true), 0);
        roamwise::FillEntry(entries[0], first);
        roamwise::FindOrInsertEntry(entries, c.second, true);
        EXPECT_EQ(entries.size(), c.sameEntry ? 1u : 2u);
    }

    // Dives without a counter (entered by hand, from a handheld) are told apart by what else
    // identifies them.
    const struct {
        const char* name;
        roamwise::TExportDive second;
        bool sameEntry;
    } counterless[] = {
        {"the same dive", Dive(0, 40010), true},
        {"another date", Dive(0, 40011), false},
        {"another depth", deeper(Dive(0, 40010)), false},
        {"another model", withType(Dive(0, 40010), 0), false},
        {"a dive with a counter", Dive(10, 40010), false},
    };
    for (const auto& c : counterless) {
        SCOPED_TRACE(
            QStringLiteral("without a counter: %1").arg(QLatin1String(c.name)).toStdString());
        std::vector<asd::TEntry> entries;
        // The base dive has counter 0, which counts as no counter. A dive with counter 10 at the
        // same date and depth still gets an entry of its own.
        ASSERT_EQ(roamwise::FindOrInsertEntry(entries, Dive(0, 40010), true), 0);
        roamwise::FillEntry(entries[0], Dive(0, 40010));
        roamwise::FindOrInsertEntry(entries, c.second, true);
        EXPECT_EQ(entries.size(), c.sameEntry ? 1u : 2u);
    }
}

TEST(RoamwiseExportRules, MarkersAndTexts) {
    TAppContext context; // the marker texts use its locale and coordinate format
    asd::TEntry e;
    // SetMarker keeps markers ordered by position: 15 comes before 30 though set later. A second
    // text at 30 replaces the first instead of adding a marker, which leaves three.
    roamwise::SetMarker(30, QStringLiteral("b"), e);
    roamwise::SetMarker(15, QStringLiteral("a"), e);
    roamwise::SetMarker(0x80000000u, QStringLiteral("far"), e);
    roamwise::SetMarker(30, QStringLiteral("b2"), e);
    ASSERT_EQ(e.Markers.size(), 3u);
    EXPECT_EQ(e.Markers[0].Text, QStringLiteral("a"));
    EXPECT_EQ(e.Markers[1].Text, QStringLiteral("b2"));
    // 0x80000000 is kept as a full unsigned position and sorts last.
    EXPECT_EQ(e.Markers[2].X, 0x80000000u);
    // The match ignores case outside ASCII too; an empty text is never found in a list.
    EXPECT_TRUE(roamwise::TextInList(QStringLiteral("zoë"), {QStringLiteral("ZOË")}));
    EXPECT_FALSE(roamwise::TextInList(QString(), {QStringLiteral("x")}));

    roamwise::TExportDive d = Dive(1, 40000);
    // Without a latitude the entry gets no coordinates; setting Latitude alone is enough to give
    // it some.
    roamwise::FillEntry(e, d);
    EXPECT_TRUE(e.Coordinates.isEmpty());
    d.Latitude = 12.5;
    roamwise::FillEntry(e, d);
    EXPECT_FALSE(e.Coordinates.isEmpty());
}

// The entry's time offset: the half seconds from 2000 to the dive's immersion, less its counter.
TEST(RoamwiseExportRules, TimeOffsetCountsToTheImmersion) {
    // Date 40000 lies 600307200 half seconds (3474 days of 172800) after 2000. 14:40 is 880
    // minutes, or 105600 half seconds, giving 600412800; the last case adds 172799. The counter of
    // 600000000 is then taken off each.
    const struct {
        const char* name;
        double immersion;
        std::uint64_t offset;
    } cases[] = {
        {"midnight", 0, 600307200 - 600000000},
        {"14:40", 14.0 / 24 + 40.0 / 1440, 600412800 - 600000000},
        {"a half second before midnight", 1 - 1.0 / 172800, 600479999 - 600000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        roamwise::TExportDive d = Dive(600000000, 40000);
        d.Immersion = c.immersion;
        asd::TEntry e;
        roamwise::FillEntry(e, d);
        EXPECT_EQ(e.TimeOffset, c.offset);
    }
}

TEST(RoamwiseExportRules, HeaderFromTheLogbookValues) {
    // An older-format dive with a 10-byte profile gets a record length of 11 at offset 12, one
    // more than the profile. Entry below likewise gives 31 for a leading byte plus 30 profile
    // bytes.
    roamwise::TExportDive d = Dive(99, 40000, true);
    d.Profile = QByteArray(10, 'p');
    d.DiveTime = 41.0 / 1440;
    d.MinWaterTemperature = -1.5;
    d.PStart = 200;
    d.PPO2Limit = 1.4;
    d.SecFact = -1;
    const QByteArray h = roamwise::HeaderOfDive(d);
    asd::TEntry e;
    e.Header = h;
    EXPECT_EQ(e.HeaderU32(0), 272u);
    EXPECT_EQ(e.HeaderU32(12), 11u);
    // 12.34 m is 1234 cm, and 41/1440 of a day is 41 minutes. -1.5 °C is -15 tenths, a start
    // pressure of 200 is 25600 in 128ths, and a pO2 limit of 1.4 is 1400, at both offset 60 and
    // offset 145.
    EXPECT_EQ(e.HeaderU16(42), 1234);
    EXPECT_EQ(e.HeaderU16(44), 41);
    EXPECT_EQ(std::int16_t(e.HeaderU16(46)), -15);
    EXPECT_EQ(e.HeaderU16(54), 200 * 128);
    EXPECT_EQ(e.HeaderU16(60), 1400);
    EXPECT_EQ(e.HeaderU16(145), 1400);
    EXPECT_EQ(e.HeaderU8(41), 0);
    // Offset 160 repeats the water temperature at 46, and byte 165 holds the constant 180.
    EXPECT_EQ(e.HeaderU16(160), e.HeaderU16(46));
    EXPECT_EQ(e.HeaderU8(165), 180);

    // A family with a block: the block's fields, the rest from the row; a short log reads 0.
    roamwise::TExportDive b = Dive(5, 40000);
    // The record length of 100 at offset 12 is the 92-byte block of type 16 plus the 8 profile
    // bytes. The 40-byte log is shorter than that block, so block offsets past its end read as 0.
    b.Log = QByteArray(40, '\0');
    b.Log[18] = char(0x10); // depth at block 18
    b.Log[32] = char(0x22); // block word 32 becomes header 145
    b.PStart = 150;
    b.Profile = QByteArray(8, 'p');
    e.Header = roamwise::HeaderOfDive(b);
    EXPECT_EQ(e.HeaderU32(12), 100u);
    // The block's little-endian word at 18 (0x10, then a zero byte) becomes the depth at offset
    // 42.
    EXPECT_EQ(e.HeaderU16(42), 0x10);
    EXPECT_EQ(e.HeaderU16(145), 0x22);
    // The start pressure still comes from the row, 150 * 128, because family 16 takes offset 54
    // from the row (see the gaps table below).
    EXPECT_EQ(e.HeaderU16(54), 150 * 128);
    EXPECT_EQ(e.HeaderU8(126), 3);
}

// The header fields a family's block leaves out: from the dive's row, a constant, or the block
// where the family keeps them elsewhere.
// A water temperature not set travels as the header's mark of one not measured (-199.0 °C),
// which an import reads back as not set.
TEST(RoamwiseExportRules, AWaterTemperatureNotSetTravelsAsNotMeasured) {
    // -199 itself, anything colder, and no value at all each become -1990, the not-measured mark;
    // -1.5 and 0 pass through as tenths.
    const struct {
        std::optional<double> celsius;
        int tenths;
    } cases[] = {{-1.5, -15},   {0, 0},        {-199, -1990},
                 {-250, -1990}, {-1e9, -1990}, {std::nullopt, -1990}};
    for (const auto& c : cases) {
        roamwise::TExportDive d = Dive(99, 40000, true);
        d.MinWaterTemperature = c.celsius;
        asd::TEntry e;
        e.Header = roamwise::HeaderOfDive(d);
        EXPECT_EQ(std::int16_t(e.HeaderU16(46)), c.tenths) << c.celsius.value_or(0);
    }
}

TEST(RoamwiseExportRules, HeaderGapsOfEveryFamily) {
    // Byte i of a patterned block is i*5+3 cut to 8 bits, so each offset has its own value. Byte
    // 32 holds 163, and the word at 32 is 163 | 168 << 8 = 43171.
    const auto pattern = [](int at) { return std::uint8_t(at * 5 + 3); };
    const auto word = [&](int at) { return pattern(at) | (pattern(at + 1) << 8); };
    // Sources below 0 stand for the row or a constant, so they cannot be mistaken for a block
    // offset, which is 0 or more.
    constexpr int kRow = -1, kConst = -2;
    struct Case {
        unsigned family;
        bool zeroBlock;
        int header, width;
        int source; // a block offset, kRow or kConst
        int value;  // of a row or a constant; for a block, 1: its low byte only
    };
    // Row values follow from the fields set below: 28 is RepetitiveNo 9, 54 is 100 * 128 = 12800,
    // 64 is 60 * 128 = 7680, 66 is 40 * 128 = 5120, 129 is 32.7 cut to 32, 133 is 111 * 128, 137
    // is 122 * 128, 60 is 1.2 * 1000 and 141 is 1.3 * 1000. zeroBlock cases show where an all-zero
    // block gives way to the row or a constant.
    const Case cases[] = {
        {16, false, 28, 1, kRow, 9},      {16, false, 54, 2, kRow, 12800},
        {16, false, 60, 2, 32, 0},        {16, false, 64, 2, kRow, 7680},
        {16, false, 66, 2, kRow, 5120},   {16, false, 68, 2, kConst, 0},
        {16, false, 126, 1, kConst, 3},   {16, false, 129, 2, kRow, 32},
        {16, false, 133, 2, kRow, 14208}, {16, false, 141, 2, kRow, 1300},
        {16, false, 145, 2, 32, 0},       {16, false, 157, 1, 17, 1},
        {16, false, 160, 2, 22, 0},       {16, false, 165, 1, kConst, 180},
        {16, false, 166, 1, kConst, 100}, {20, false, 28, 1, kRow, 9},
        {20, false, 54, 2, 30, 0},        {20, false, 64, 2, 36, 0},
        {20, false, 126, 1, kConst, 3},   {20, false, 129, 2, kRow, 32},
        {20, false, 145, 2, 44, 0},       {20, false, 160, 2, 22, 0},
        {24, false, 54, 2, 34, 0},        {24, false, 133, 2, 38, 0},
        {24, false, 137, 2, 42, 0},       {24, false, 126, 1, 46, 1},
        {24, false, 141, 2, 60, 0},       {24, false, 28, 1, kRow, 9},
        {24, true, 54, 2, kRow, 12800},   {24, true, 133, 2, kRow, 14208},
        {24, true, 137, 2, kRow, 15616},  {28, false, 165, 1, kConst, 180},
        {18, false, 28, 1, 17, 1},        {18, false, 54, 2, kRow, 12800},
        {18, false, 64, 2, kRow, 7680},   {18, false, 126, 1, 32, 1},
        {18, false, 129, 2, kRow, 32},    {18, false, 145, 2, 42, 0},
        {18, false, 157, 1, 18, 1},       {18, false, 160, 2, 26, 0},
        {19, false, 54, 2, kRow, 12800},  {19, false, 60, 2, kRow, 1200},
        {19, false, 129, 1, 35, 1},       {19, false, 141, 2, kRow, 1300},
        {19, false, 157, 1, 19, 1},       {19, false, 160, 2, 28, 0},
        {17, false, 54, 2, 56, 0},        {17, false, 56, 2, 50, 0},
        {17, false, 60, 2, 66, 0},        {17, false, 133, 2, 58, 0},
        {17, false, 139, 2, 54, 0},       {17, false, 141, 2, 68, 0},
        {17, false, 143, 2, 70, 0},       {17, false, 165, 1, 64, 1},
        {17, true, 54, 2, kRow, 12800},   {17, true, 137, 2, kRow, 15616},
        {17, true, 165, 1, kConst, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.family << (c.zeroBlock ? " zero" : "") << " @" << c.header);
        roamwise::TExportDive d = Dive(1, 40000);
        d.DiveComputerType = c.family;
        // The log is exactly the family's block size, so every block offset in the table lies
        // inside it; zeroBlock cases leave it all zero.
        d.Log = QByteArray(roamwise::BlockSizeOfType(c.family), '\0');
        if (!c.zeroBlock)
            for (int i = 0; i < d.Log.size(); ++i)
                d.Log[i] = char(pattern(i));
        d.RepetitiveNo = 9;
        d.PStart = 100;
        d.PEnd = 50;
        d.PPO2Limit = 1.2;
        d.TankPressureLimit = 60;
        d.PReserveLimit = 40;
        d.O2Fraction2 = 32.7;
        d.PStart2 = 111;
        d.PStart3 = 122;
        d.PPO2Limit2 = 1.3;
        asd::TEntry e;
        e.Header = roamwise::HeaderOfDive(d);
        const int got = c.width == 1 ? e.HeaderU8(c.header) : e.HeaderU16(c.header);
        // A row or constant source expects the case's value. A block source expects its byte when
        // the field is one byte wide or the case asks for the low byte only, and otherwise the
        // little-endian word starting there.
        const int expected = c.source < 0                   ? c.value
                             : c.value == 1 || c.width == 1 ? pattern(c.source)
                                                            : word(c.source);
        EXPECT_EQ(got, expected);
    }
}

class RoamwiseExport : public ::testing::Test {
protected:
    // Both services get the same decoder, which ignores its input: 60 samples at 5 m, maximum 12
    // m. Sample i lies at i*4/60, so 15 samples make one unit of time, and a marker at sample 15
    // comes back at 1 (Turn@1 below).
    RoamwiseExport() : services(a.db), servicesB(b.db), context(prompts) {
        const auto decode = [](const QByteArray&, const QByteArray&, int) {
            TProfileFacts p;
            p.MaxDepth = 12;
            for (int i = 0; i < 60; ++i) {
                TProfileFacts::Sample s;
                s.Time = i * 4 / 60.0;
                s.Depth = 5;
                p.Samples.push_back(s);
            }
            return std::optional<TProfileFacts>(p);
        };
        services.Decode = decode;
        servicesB.Decode = decode;
    }
    // The Idx of every dive in a, in whatever order the query yields them.
    std::vector<int> AllDives(TestLogbook& lb) {
        std::vector<int> out;
        platform::db::Statement st(lb.db, QStringLiteral(R"(SELECT "Idx" FROM "Dives")"));
        while (st.step())
            out.push_back(int(st.integer(0)));
        return out;
    }
    // All files of a test go into logbook a's folder.
    QString Path(const char* name) { return a.dir.filePath(QString::fromLatin1(name)); }
    // A dive of computer `type` / `number` at `date` (days), its counter unset when null.
    void AddDive(int idx, double date, int type, int number, const QVariant& counter,
                 const QByteArray& log = {}) {
        platform::db::Statement add(
            a.db, QStringLiteral(R"(INSERT INTO "Dives" ("Idx", "Date", "Immersion", )"
                                 R"("DiveComputerType", "DiveComputerNumber", "DiveTimeCounter", )"
                                 R"("MaxDepth", "Log") VALUES (:i, :d, 0.5, :t, :n, :c, 10, :l))"));
        add.bind(QStringLiteral(":i"), idx);
        add.bind(QStringLiteral(":d"), date);
        add.bind(QStringLiteral(":t"), type);
        add.bind(QStringLiteral(":n"), number);
        add.bind(QStringLiteral(":c"), counter);
        // A null array binds NULL, so the dive has no log. A null counter QVariant likewise leaves
        // DiveTimeCounter NULL, which is how dives without a counter are made.
        add.bind(QStringLiteral(":l"), log.isNull() ? QVariant() : QVariant(log));
        add.execute();
    }

    // What a dive's comparison covers, one text per dive in counter order.
    QStringList Summary(TestLogbook& lb) {
        // Joins with | every compared value, the lookup texts, buddies, gear and markers (as
        // text@position), so two logbooks match only when all of these came through. Idx is not
        // among the columns, so differing row numbers do not matter; ordering by counter lines the
        // rows up.
        QStringList out;
        platform::db::Statement st(
            lb.db,
            QStringLiteral(
                R"(SELECT d."DiveTimeCounter", d."DiveComputerNumber", d."DiveComputerType", )"
                R"(d."Date" + d."Immersion", d."MaxDepth", d."DiveTime", d."PStart", d."PEnd", )"
                R"(d."PStart2", d."PEnd2", d."PStart3", d."PEnd3", d."Weight", d."Visibility", )"
                R"(d."Remarks", hex(d."Log"), hex(d."Profile"), s."Text", l."Text", su."Text", )"
                R"(we."Text", sf."Text", uw."Text", )"
                R"((SELECT group_concat(b."Text") FROM "BuddyRelation" r JOIN "Buddy" b )"
                R"(ON b."Idx" = r."Idx" WHERE r."DiveIdx" = d."Idx"), )"
                R"((SELECT group_concat(g."Text") FROM "GearRelation" r JOIN "Gear" g )"
                R"(ON g."Idx" = r."Idx" WHERE r."DiveIdx" = d."Idx"), )"
                R"((SELECT group_concat(m."Text" || '@' || m."XPosition") FROM "Marker" m )"
                R"(WHERE m."DiveIdx" = d."Idx") )"
                R"(FROM "Dives" d LEFT JOIN "Site" s ON s."Idx" = d."SiteIdx" )"
                R"(LEFT JOIN "Location" l ON l."Idx" = s."LocationIdx" )"
                R"(LEFT JOIN "Suit" su ON su."Idx" = d."SuitIdx" )"
                R"(LEFT JOIN "Weather" we ON we."Idx" = d."WeatherIdx" )"
                R"(LEFT JOIN "Surface" sf ON sf."Idx" = d."SurfaceIdx" )"
                R"(LEFT JOIN "Underwater" uw ON uw."Idx" = d."UnderwaterIdx" )"
                R"(ORDER BY d."DiveTimeCounter")"));
        while (st.step()) {
            QStringList row;
            for (int i = 0; i < st.columnCount(); ++i)
                row << st.value(i).toString();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }

    TestLogbook a, b;
    FakeServices services, servicesB;
    platform::ScriptedPrompts prompts;
    TAppContext context;
};

// Types below 256 get a record of their block size plus 24 profile bytes. Larger types, the older
// format, get a 0xFF byte and 30 zeros. Offset 12 holds the record's length either way, and the
// texts carry the counter so that entries differ.
asd::TEntry Entry(unsigned type, std::uint32_t number, std::uint32_t counter, double date) {
    asd::TEntry e;
    e.SetHeaderU32(0, type);
    e.SetHeaderU32(8, number);
    e.SetHeaderU32(16, counter);
    e.SetHeaderU16(42, 1234);
    e.SetHeaderU16(44, 41);
    e.SetHeaderU16(54, 200 * 128);
    e.SetHeaderU16(56, 50 * 128);
    e.Date = date;
    if (type < 256) {
        e.ProfileData = QByteArray(24, '\x11');
        e.SetHeaderU32(12, std::uint32_t(roamwise::BlockSizeOfType(type) + 24));
    } else {
        e.ProfileData = QByteArray(1, '\xFF') + QByteArray(30, '\0');
        e.SetHeaderU32(12, 31);
    }
    e.Site = QStringLiteral("Site %1").arg(counter);
    e.Location = QStringLiteral("Łódź");
    e.Suit = QStringLiteral("Trilam");
    e.Weather = QStringLiteral("Föhn %1").arg(counter);
    e.Surface = QStringLiteral("Swell");
    e.Underwater = QStringLiteral("Kelp");
    // Offsets 137 and 139 hold 150 and 90 in 128ths; they come back as the |150|90| pair looked
    // for below.
    e.SetHeaderU16(137, 150 * 128);
    e.SetHeaderU16(139, 90 * 128);
    return e;
}

TEST_F(RoamwiseExport, LogbookSurvivesTheTripThroughAnArchive) {
    asd::TArchive source;
    source.Document.Title = QString(160, QLatin1Char('t'));
    source.Entries = {Entry(16, 7, 1000, 40000.5), Entry(18, 9, 2000, 40001.5),
                      Entry(272, 7, 3000, 39000.25)};
    source.Entries[0].Buddies = {QStringLiteral("Zoë"), QStringLiteral("Ōta")};
    source.Entries[0].Gear = {QStringLiteral("Lamp")};
    source.Entries[0].Markers = {{15, QStringLiteral("Turn")}, {45, QStringLiteral("Up")}};
    source.Entries[1].Remarks = QStringLiteral("Дельфин");
    source.Entries[1].SetHeaderU16(133, 180 * 128);
    {
        QFile f(Path("source.asd"));
        f.open(QIODevice::WriteOnly);
        f.write(asd::WriteArchive(source));
    }
    // The trip goes source into a, a out to out.asd, then out.asd into the empty b. So b's summary
    // is compared with a's, the logbook that was exported.
    ASSERT_EQ(roamwise::ImportRoamwiseCE(a.db, services, TStoreOptions(), Path("source.asd")), 3);

    roamwise::TExportSettings settings;
    settings.Title = QStringLiteral("Fathomlog");
    int withoutProfile = -1;
    EXPECT_EQ(roamwise::ExportRoamwiseCE(a.db, Path("out.asd"), AllDives(a), settings, nullptr,
                                         &withoutProfile),
              3);
    // All three models keep their profile, so none goes out without one.
    EXPECT_EQ(withoutProfile, 0);
    EXPECT_EQ(roamwise::ImportRoamwiseCE(b.db, servicesB, TStoreOptions(), Path("out.asd")), 3);

    const QStringList before = Summary(a), after = Summary(b);
    ASSERT_EQ(before.size(), 3);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(before.join(QString()).contains(QStringLiteral("Zoë,Ōta")));
    // Marker X 15 reads 1 after import, by the decoder's 15 samples to a unit of time.
    EXPECT_TRUE(before.join(QString()).contains(QStringLiteral("Turn@1")));
    for (const char* carried : {"|Trilam|Föhn 2000|Swell|Kelp|", "|150|90|"})
        EXPECT_TRUE(before.join(QString()).contains(QString::fromUtf8(carried))) << carried;
}

// A dive without samples goes out as an entry whose record is its block alone, and comes back
// as the same dive, once.
// The archive holds texts of at most 32767 characters: a longer remark is cut there, and the
// closing message counts and names the dives whose remarks were cut.
TEST_F(RoamwiseExport, RemarksCutToTheArchivesLengthAreNamed) {
    // Idx and the counter both take :i, so each dive's counter equals its Idx.
    platform::db::Statement add(
        a.db,
        QStringLiteral(R"(INSERT INTO "Dives" ("Idx", "Date", "Immersion", "DiveTimeCounter", )"
                       R"("MaxDepth", "Remarks") VALUES (:i, :d, 0.5, :i, 10, :r))"));
    const struct {
        int idx;
        double date;
        qsizetype length;
    } dives[] = {
        {1, 40000, asd::kMaxTextLength + 10}, {2, 40001, asd::kMaxTextLength}, {3, 40002, 40000}};
    for (const auto& d : dives) {
        add.reset();
        add.bind(QStringLiteral(":i"), d.idx);
        add.bind(QStringLiteral(":d"), d.date);
        add.bind(QStringLiteral(":r"), QString(d.length, QLatin1Char('r')));
        add.execute();
    }
    QStringList cut;
    ASSERT_EQ(
        roamwise::ExportRoamwiseCE(a.db, Path("out.asd"), {1, 2, 3}, {}, nullptr, nullptr, &cut),
        3);
    // Date 40000 with immersion 0.5 is named as 2009-07-06 12:00, and 40002 as 2009-07-08.
    EXPECT_EQ(cut, QStringList({QStringLiteral("the dive of 2009-07-06 12:00"),
                                QStringLiteral("the dive of 2009-07-08 12:00")}));
    QFile f(Path("out.asd"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const asd::TArchive archive = asd::ReadArchive(f.readAll());
    ASSERT_EQ(archive.Entries.size(), 3u);
    // All three entries come out at exactly the limit: two cut to it and one already there.
    for (const asd::TEntry& e : archive.Entries)
        EXPECT_EQ(e.Remarks.size(), asd::kMaxTextLength);
    const QString message = roamwise::ExportMessage(3, 0, cut);
    EXPECT_TRUE(message.startsWith(QStringLiteral("3 dives exported.\n"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("2 dives")) &&
                message.contains(QStringLiteral("32767")) &&
                message.contains(QStringLiteral("the dive of 2009-07-08 12:00")))
        << message.toStdString();
}

// A marker before the profile's start has no place in the archive, whose positions count samples
// from the start: it is left out (not wrapped round to a position near 2^32) and named.
TEST_F(RoamwiseExport, MarkersBeforeTheProfilesStartAreLeftOutAndNamed) {
    platform::db::Statement(
        a.db, QStringLiteral(R"(INSERT INTO "Dives" ("Idx", "Date", "Immersion", )"
                             R"("DiveTimeCounter", "MaxDepth") VALUES (1, 40000, 0.5, 5000, 10))"))
        .execute();
    platform::db::Statement add(
        a.db, QStringLiteral(R"(INSERT INTO "Marker" ("DiveIdx", "Idx", "Text", "Type", )"
                             R"("XPosition", "YPosition", "XConnect", "YConnect") )"
                             R"(VALUES (1, :i, :t, 0, :x, 5, :x, 5))"));
    const struct {
        const char* text;
        double minutes;
    } markers[] = {{"Early", -1.0},
                   {"Start", 0.0},
                   {"Just before", -0.04},
                   {"Rounds to the start", -0.02},
                   {"Turn", 2.0}};
    // Positions come out at 15 samples a minute, rounded. 2 minutes is 30; -0.02 is -0.3 and
    // rounds to 0; -0.04 is -0.6 and rounds to -1, so it is left out along with -1 minute (-15).
    int i = 100;
    for (const auto& m : markers) {
        add.reset();
        add.bind(QStringLiteral(":i"), i++);
        add.bind(QStringLiteral(":t"), QString::fromUtf8(m.text));
        add.bind(QStringLiteral(":x"), m.minutes);
        add.execute();
    }
    QStringList left;
    ASSERT_EQ(roamwise::ExportRoamwiseCE(a.db, Path("out.asd"), {1}, {}, nullptr, nullptr, nullptr,
                                         &left),
              1);
    const asd::TArchive archive = asd::ReadArchive(ReadFile(Path("out.asd")));
    ASSERT_EQ(archive.Entries.size(), 1u);
    QStringList written;
    for (const asd::TMarker& m : archive.Entries[0].Markers)
        written << QStringLiteral("%1@%2").arg(m.Text).arg(m.X);
    // Start and Rounds to the start both land on 0, and only the later text is written, as a
    // second marker at one position replaces the first (see MarkersAndTexts).
    EXPECT_EQ(written, QStringList({"Rounds to the start@0", "Turn@30"}));
    EXPECT_EQ(left, QStringList({"\"Early\" of the dive of 2009-07-06 12:00",
                                 "\"Just before\" of the dive of 2009-07-06 12:00"}));
    const QString message = roamwise::ExportMessage(1, 0, {}, left);
    EXPECT_EQ(message, QStringLiteral("1 dive exported.\n2 markers before the start of their "
                                      "dive's profile were left out, since the archive holds "
                                      "no place for them: \"Early\" of the dive of 2009-07-06 "
                                      "12:00, \"Just before\" of the dive of 2009-07-06 12:00."));
    // A single marker takes the singular throughout: marker, its, was, it.
    EXPECT_EQ(
        roamwise::ExportMessage(1, 0, {}, {left.value(0)}),
        QStringLiteral("1 dive exported.\n1 marker before the start of its dive's profile was "
                       "left out, since the archive holds no place for it: \"Early\" of the "
                       "dive of 2009-07-06 12:00."));
}

TEST_F(RoamwiseExport, DiveWithoutSamplesComesBackOnce) {
    QByteArray block = MakeBlock(92, 5000);
    PutU16(block, 18, 1550); // depth in cm
    PutU16(block, 20, 33);   // dive time in minutes
    // Model 16 with a block but no profile, so the archive's record is the block alone.
    platform::db::Statement add(
        a.db,
        QStringLiteral(R"(INSERT INTO "Dives" ("Idx", "Date", "Immersion", )"
                       R"("DiveComputerType", "DiveComputerNumber", "DiveTimeCounter", )"
                       R"("MaxDepth", "Log") VALUES (1, 40000, 0.5, 16, 7, 5000, 15.5, :l))"));
    add.bind(QStringLiteral(":l"), block);
    add.execute();
    int withoutProfile = -1;
    ASSERT_EQ(roamwise::ExportRoamwiseCE(a.db, Path("out.asd"), {1}, {}, nullptr, &withoutProfile),
              1);
    EXPECT_EQ(withoutProfile, 0) << "it has no profile to leave behind";
    // The second import finds the dive already there and adds nothing; the logbook holds one dive
    // after each import.
    for (const int expected : {1, 0}) {
        EXPECT_EQ(roamwise::ImportRoamwiseCE(b.db, servicesB, TStoreOptions(), Path("out.asd")),
                  expected);
        EXPECT_EQ(b.Count("Dives"), 1);
    }
    // 1550 cm comes back as 15.5 m, 33 minutes as a DiveTime of 33/1440 of a day, and the whole
    // 92-byte block as the log.
    EXPECT_EQ(b.Value(R"(SELECT "DiveTimeCounter" || '|' || "DiveComputerType" || '|' || )"
                      R"("MaxDepth" || '|' || round("DiveTime" * 1440) || '|' || length("Log") )"
                      R"(FROM "Dives")")
                  .toString(),
              QStringLiteral("5000|16|15.5|33.0|92"));
}

// A dive of a model without a pre-dive block goes out described by its logbook values, without a
// raw record its import could not rebuild, and comes back.
TEST_F(RoamwiseExport, DiveOfAModelWithoutABlockGoesOutAsItsImportTakesIt) {
    platform::db::Statement add(
        a.db,
        QStringLiteral(R"(INSERT INTO "Dives" ("Idx", "Date", "Immersion", "DiveComputerType", )"
                       R"("DiveComputerNumber", "DiveTimeCounter", "MaxDepth", "Profile") )"
                       R"(VALUES (1, 40000, 0.5, 21, 7, 5000, 15.5, :p))"));
    add.bind(QStringLiteral(":p"), QByteArray(40, '\x22'));
    add.execute();
    int withoutProfile = -1;
    ASSERT_EQ(roamwise::ExportRoamwiseCE(a.db, Path("out.asd"), {1}, {}, nullptr, &withoutProfile),
              1);
    EXPECT_EQ(withoutProfile, 1) << "its profile stays behind";
    const asd::TArchive archive = asd::ReadArchive(ReadFile(Path("out.asd")));
    ASSERT_EQ(archive.Entries.size(), 1u);
    // Offset 12, the record's length, is 0 and no profile bytes are written, so the entry carries
    // only the logbook values.
    EXPECT_EQ(archive.Entries[0].HeaderU32(12), 0u);
    EXPECT_TRUE(archive.Entries[0].ProfileData.isEmpty());
    EXPECT_EQ(roamwise::ImportRoamwiseCE(b.db, servicesB, TStoreOptions(), Path("out.asd")), 1);
    EXPECT_EQ(b.Value(R"(SELECT "DiveTimeCounter" || '|' || "MaxDepth" FROM "Dives")").toString(),
              QStringLiteral("5000|15.5"));
}

TEST_F(RoamwiseExport, ExistingArchiveIsKeptAsBackupOrLeftWhole) {
    // Three dives of model 0, alike but for their counters 1, 2 and 3.
    platform::db::Statement add(
        a.db, QStringLiteral(R"(INSERT INTO "Dives" ("Date", "Immersion", "DiveComputerType", )"
                             R"("DiveComputerNumber", "DiveTimeCounter", "MaxDepth", "Remarks") )"
                             R"(VALUES (40000, 0.5, 0, 3, :c, 10, 'r'))"));
    for (const int counter : {1, 2}) {
        add.reset();
        add.bind(QStringLiteral(":c"), counter);
        add.execute();
    }
    add.reset();
    add.bind(QStringLiteral(":c"), 3);
    add.execute();
    roamwise::TExportSettings settings;
    const QString out = Path("log.asd");
    // A new archive has nothing to replace, so no backup is kept.
    EXPECT_EQ(roamwise::ExportRoamwiseCE(a.db, out, {1}, settings), 1);
    EXPECT_FALSE(QFile::exists(Path("log.bak")));
    const QByteArray first = ReadFile(out);

    settings.UpdateExisting = false;
    // Dive 1 is already in the archive and updates are off, so only dive 2 is written and counted.
    // The archive as it stood is kept as log.bak, the suffix replaced.
    EXPECT_EQ(roamwise::ExportRoamwiseCE(a.db, out, {1, 2}, settings), 1);
    EXPECT_EQ(ReadFile(Path("log.bak")), first);
    EXPECT_EQ(asd::ReadArchive(ReadFile(out)).Entries.size(), 2u);

    // A damaged archive is refused and stays as it was.
    QByteArray damaged = ReadFile(out);
    damaged.chop(3);
    {
        QFile f(out);
        f.open(QIODevice::WriteOnly);
        f.write(damaged);
    }
    // Cutting the last 3 bytes makes the existing archive unreadable; the export throws instead of
    // rewriting it.
    EXPECT_THROW(roamwise::ExportRoamwiseCE(a.db, out, {3}, settings), ERoamwiseImport);
    EXPECT_EQ(ReadFile(out), damaged);

    // A folder that does not exist: nothing is created.
    try {
        // The missing folder makes creation fail before anything is written.
        roamwise::ExportRoamwiseCE(a.db, Path("none/x.asd"), {3}, settings);
        FAIL();
    } catch (const ERoamwiseImport& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot create file ")));
    }
}

TEST_F(RoamwiseExport, NewArchiveTakesItsComputerFromTheLatestDive) {
    // A log in the older format, as Dive(..., true) makes, here with four leading zero bytes.
    const QByteArray older = QByteArray(4, '\0') + "Format92";
    // Types carry a variant above the model: 2 * 4096 + 18 is model 18, variant 2, and 3 * 4096 +
    // 16 is model 16, variant 3.
    AddDive(1, 40000, 2 * 4096 + 18, 5, 1000);
    AddDive(2, 40010, 3 * 4096 + 16, 6, 2000);
    AddDive(3, 40020, 16, 7, 400000000, older);

    const struct {
        const char* name;
        std::vector<int> dives;
        std::uint32_t type, variant, number, counter;
    } cases[] = {
        {"one dive", {1}, 18, 2, 5, 1000},
        {"latest last, whatever the order chosen", {2, 1}, 16, 3, 6, 2000},
        {"older format", {3, 1}, 272, 0, 7, 400000000 - asd::kOlderCounterShift},
        {"nothing chosen", {}, 0, 0, 0, 0},
    };
    roamwise::TExportSettings settings;
    settings.Title = QStringLiteral("Fathomlog - Ηλέκτρα");
    settings.LengthUnit = 1;
    settings.TemperatureUnit = 1;
    // The archive takes the computer of the chosen dive with the latest date. Dive 2 (40010) wins
    // over dive 1 in either order, and dive 3 (40020) over dive 1, its older format giving type
    // 272, variant 0 and its counter less kOlderCounterShift.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = Path("new.asd");
        // Each case starts with no file, so each writes a new document.
        QFile::remove(out);
        // The count equals the number of dives chosen, 0 when none are.
        EXPECT_EQ(roamwise::ExportRoamwiseCE(a.db, out, c.dives, settings), int(c.dives.size()));
        if (c.dives.empty()) { // an empty archive would be shorter than any reader takes
            EXPECT_FALSE(QFileInfo::exists(out));
            continue;
        }
        const QByteArray bytes = ReadFile(out);
        const asd::TDocument doc = asd::ReadArchive(bytes).Document;
        EXPECT_EQ(doc.Title, settings.Title);
        EXPECT_EQ(doc.FirstDiveNumber, 1u);
        EXPECT_EQ(doc.LengthUnit, 1u);
        EXPECT_EQ(doc.TemperatureUnit, 1u);
        EXPECT_EQ(doc.DocValueA, 0xFFFFFFFFu);
        EXPECT_EQ(doc.DocValueB, 1u);
        EXPECT_EQ(doc.DiveComputerType, c.type);
        EXPECT_EQ(doc.ModelVariant, c.variant);
        EXPECT_EQ(doc.DiveComputerNumber, c.number);
        EXPECT_EQ(doc.LastTimeCounter, c.counter);
    }
}

// Dives of two models that share a serial number and a counter (as the import stores them), and
// dives without any counter, each go out as an entry of their own; the message counts the
// entries written, so a dive listed twice in the logbook counts once.
TEST_F(RoamwiseExport, EveryDiveTakesItsOwnEntryAndIsCountedOnce) {
    // Dives 1 and 2 share serial 7718 and counter 1604318400 but differ in model. Dives 3 and 4
    // have no counter and dive 5 has counter 0, each on its own date; dive 6 repeats dive 1
    // exactly.
    AddDive(1, 40000, 18, 7718, 1604318400);
    AddDive(2, 40001, 19, 7718, 1604318400);
    AddDive(3, 40002, 0, 0, QVariant());
    AddDive(4, 40003, 0, 0, QVariant());
    AddDive(5, 40004, 0, 0, 0);
    AddDive(6, 40000, 18, 7718, 1604318400); // the first dive a second time

    const QString out = Path("own.asd");
    EXPECT_EQ(roamwise::ExportRoamwiseCE(a.db, out, {1, 2, 3, 4, 5}, {}), 5);
    EXPECT_EQ(asd::ReadArchive(ReadFile(out)).Entries.size(), 5u);
    QFile::remove(out);
    // Dive 6 finds dive 1's entry, so only 2 entries are written and the count is 2, not 3.
    EXPECT_EQ(roamwise::ExportRoamwiseCE(a.db, out, {1, 2, 6}, {}), 2);
    EXPECT_EQ(asd::ReadArchive(ReadFile(out)).Entries.size(), 2u);
    // Again into the archive: the same entries, rewritten and counted.
    EXPECT_EQ(roamwise::ExportRoamwiseCE(a.db, out, {1, 2, 3, 4, 5}, {}), 5);
    EXPECT_EQ(asd::ReadArchive(ReadFile(out)).Entries.size(), 5u);
}

TEST_F(RoamwiseExport, LookupListsHoldTheUsedOrEveryText) {
    // Two suits and a weather text, of which the dive uses only suit 901.
    platform::db::Statement(a.db, QStringLiteral(R"(INSERT INTO "Suit" ("Idx", "Text") VALUES )"
                                                 R"((901, 'Trilam'), (902, 'Neopren'))"))
        .execute();
    platform::db::Statement(a.db, QStringLiteral(R"(INSERT INTO "Weather" ("Idx", "Text") )"
                                                 R"(VALUES (901, 'Föhn'))"))
        .execute();
    platform::db::Statement(
        a.db, QStringLiteral(R"(INSERT INTO "Dives" ("Idx", "Date", "Immersion", "SuitIdx", )"
                             R"("DiveComputerNumber", "DiveTimeCounter", "MaxDepth") )"
                             R"(VALUES (1, 40000, 0.5, 901, 3, 1, 10))"))
        .execute();
    const struct {
        bool saveUnused;
        bool neopren, foehn;
    } cases[] = {{false, false, false}, {true, true, true}};
    // With SaveUnused off, the lists hold only what the chosen dives use; with it on, every text
    // of the logbook. The used suit appears once either way.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saveUnused);
        const QString out = Path("lists.asd");
        QFile::remove(out);
        roamwise::TExportSettings settings;
        settings.SaveUnused = c.saveUnused;
        ASSERT_EQ(roamwise::ExportRoamwiseCE(a.db, out, {1}, settings), 1);
        const asd::TDocument doc = asd::ReadArchive(ReadFile(out)).Document;
        const QStringList& suits = doc.Lists[asd::Suits];
        EXPECT_EQ(suits.count(QStringLiteral("Trilam")), 1);
        EXPECT_EQ(suits.contains(QStringLiteral("Neopren")), c.neopren);
        EXPECT_EQ(doc.Lists[asd::Weather].contains(QStringLiteral("Föhn")), c.foehn);
    }
}

TEST_F(RoamwiseExport, ExistingNameThatCannotBeReadIsRefused) {
    const QString out = Path("folder.asd");
    ASSERT_TRUE(QDir().mkpath(out));
    try {
        roamwise::ExportRoamwiseCE(a.db, out, {}, roamwise::TExportSettings());
        FAIL();
    } catch (const ERoamwiseImport& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid Roamwise logbook. Error: '%1' is a "
                                              "folder, not a regular file.")
                                   .arg(out));
    }
    // The refused folder is left in place.
    EXPECT_TRUE(QFileInfo(out).isDir());
}

// A pipe of the chosen name is refused before it is read: no wait for a writer.
TEST_F(RoamwiseExport, ExistingPipeIsRefusedBeforeItIsRead) {
    const QString out = Path("pipe.asd");
    ASSERT_TRUE(fiforeads::MakeFifo(out));
    QString message;
    // The export must finish within the time limit. Opening a FIFO for reading waits for a writer,
    // so returning in time shows the name was refused before any open.
    EXPECT_TRUE(fiforeads::ReturnsWithin(out, [&] {
        try {
            roamwise::ExportRoamwiseCE(a.db, out, {}, roamwise::TExportSettings());
        } catch (const ERoamwiseImport& e) {
            message = e.Message();
        }
    }));
    EXPECT_EQ(message,
              QStringLiteral("Invalid Roamwise logbook. Error: '%1' is a pipe, not a regular file.")
                  .arg(out));
}

TEST(RoamwiseArchiveFile, ReplacementKeepsTheFileMode) {
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain"));
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The mode bits alone, without the flags of the current user.
    const auto mode = [](const QString& path) {
        // The ReadUser, WriteUser and ExeUser flags tell what the current user may do, not the
        // file's mode, so they are masked out before comparing.
        return QFile::permissions(path) &
               ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    // The mode any new file gets in this folder, which a newly created archive must match.
    const QFileDevice::Permissions created = mode(plain);
    // Owner and group may read and write, others may read; a replaced archive must keep exactly
    // this.
    const QFileDevice::Permissions shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther;
    const struct {
        const char* name;
        bool exists;
        QFileDevice::Permissions expected;
    } cases[] = {{"new file: as any file created here", false, created},
                 {"replaced file: its own mode", true, shared}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = dir.filePath(QStringLiteral("log.asd"));
        QFile::remove(target);
        if (c.exists) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.close();
            ASSERT_TRUE(QFile::setPermissions(target, shared));
        }
        roamwise::ReplaceArchiveFile(target, QByteArray("new"));
        EXPECT_EQ(ReadFile(target), QByteArray("new"));
        EXPECT_EQ(mode(target), c.expected);
    }
}

// Only a regular file is replaced (a FIFO stays as it is); a file that may be written in a folder
// that may not is written in place, where no backup can be kept; a failure names the system's
// reason and what failed.
TEST(RoamwiseArchiveFile, ReplacesOnlyRegularFilesAndGivesTheReason) {
    QTemporaryDir dir;
    const auto message = [](const QString& target, const QByteArray& bytes) {
        try {
            roamwise::ReplaceArchiveFile(target, bytes);
        } catch (const ERoamwiseImport& e) {
            return e.Message();
        }
        return QString();
    };
    const QString fifo = dir.filePath(QStringLiteral("pipe.asd"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A FIFO of the archive's name is refused with the reason in brackets.
    EXPECT_EQ(message(fifo, "new"),
              QStringLiteral("Cannot create file %1 (not a regular file).").arg(fifo));
    // The FIFO stays a FIFO, and no backup is made beside it.
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("pipe.bak"))));

    const QString shut = dir.filePath(QStringLiteral("shut/log.asd"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("shut"))));
    {
        QFile f(shut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // The file may be written by anyone, its folder shut only read, and the outer folder is open
    // to all. So another user can write the file but cannot create a backup or a new file beside
    // it.
    ASSERT_EQ(::chmod(QFile::encodeName(shut).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("shut"))).constData(), 0555),
              0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    {
        const fixtures::TAsOtherUser other;
        // For that other user the replacement succeeds by writing the file in place, which then
        // reads new.
        EXPECT_EQ(message(shut, "new"), QString());
    }
    EXPECT_EQ(ReadFile(shut), QByteArray("new"));

    const QString big = dir.filePath(QStringLiteral("big.asd"));
    {
        // With a size limit of 64 bytes, the 100 bytes cannot be written; the message gives the
        // system's text for EFBIG.
        const fixtures::TFileSizeLimit full(64);
        EXPECT_EQ(message(big, QByteArray(100, 'x')),
                  QStringLiteral("Cannot write file %1 (%2).")
                      .arg(big, QString::fromLocal8Bit(std::strerror(EFBIG))));
    }
    // Only pipe.asd and shut remain: the failed write left no big.asd, temporary file or backup.
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList({"pipe.asd", "shut"}));
}

TEST(RoamwiseExportStatements, PrepareOnAFreshLogbook) {
    TestLogbook lb;
    // Building each named statement on a freshly made logbook must not throw, so each fits that
    // logbook's tables.
    for (const TStatementText& s : sql::roamwise::All())
        EXPECT_NO_THROW(platform::db::Statement(lb.db, s.Sql)) << s.Name;
}

} // namespace
