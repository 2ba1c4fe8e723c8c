// Roamwise CE import: raw records rebuilt from entry headers, grouping by dive computer, and the
// import into a logbook through the store routine in one transaction.
#include "exchange/roamwise/RoamwiseImport.h"
#include "core/base/AppContext.h"
#include "core/data/LogbookTables.h"
#include "core/decode/DecodeOldProfile.h"
#include "exchange/asd/AsdArchive.h"
#include "exchange/roamwise/LogImage.h"
#include "platform/dialogs/Prompts.h"
#include "platform/progress/ReadProgressSink.h"
#include "platform/time/DateTime.h"
#include "support/FifoReads.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace storefixture;

namespace {

const unsigned kFamilies[] = {16, 17, 18, 19, 20, 24, 28};

QByteArray PatternHeader(unsigned type) {
    QByteArray h(asd::kHeaderSize, '\0');
    for (int i = 0; i < h.size(); ++i)
        h[i] = char(0x31 + i * 7);
    PutU32(h, 0, type);
    return h;
}

TEST(LogImage, HeaderSurvivesTheBlockOfEveryFamily) {
    for (const unsigned type : kFamilies) {
        SCOPED_TRACE(type);
        const QByteArray header = PatternHeader(type);
        const QByteArray profile("\x07\x08\x09", 3);
        const QByteArray record = roamwise::RebuildLogImage(header, profile);
        const int size = roamwise::BlockSizeOfType(type);
        ASSERT_EQ(record.size(), size + 3);
        EXPECT_EQ(record.right(3), profile);
        EXPECT_EQ(record.left(4), QByteArray("\xA5\xA5\x5A\x5A", 4));
        EXPECT_EQ(std::uint8_t(record[4]), size + 3);
        EXPECT_EQ(record.mid(size - 32, 32), header.mid(94, 32)); // tissue loads

        QByteArray back(asd::kHeaderSize, '\0');
        roamwise::HeaderFromBlock(record.left(size), type, back);
        for (const int field : {16, 20, 42, 44, 46, 58, 62, 70, 72, 74, 76, 78, 80})
            EXPECT_EQ(back.mid(field, 2), header.mid(field, 2)) << "field " << field;
        EXPECT_EQ(back.mid(94, 32), header.mid(94, 32));
        EXPECT_EQ(back.mid(86, 8), header.mid(86, 8));
    }
}

TEST(LogImage, PlacesOfTheFamilies) {
    struct Case {
        unsigned type;
        int header, block, width;
    };
    // Spot checks of the table, one per form.
    for (const Case c : {Case{16, 39, 16, 1}, Case{17, 54, 56, 2}, Case{17, 167, 96, 4},
                         Case{19, 48, 34, 1}, Case{24, 126, 46, 2}, Case{28, 141, 60, 2},
                         Case{20, 82, 58, 2}, Case{18, 82, 52, 4}, Case{18, 24, 16, 1}}) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.header);
        QByteArray header(asd::kHeaderSize, '\0');
        PutU32(header, 0, c.type);
        PutU8(header, c.header, 0x5C);
        const QByteArray block = roamwise::RebuildLogImage(header, "x");
        EXPECT_EQ(std::uint8_t(block[c.block]), 0x5C);
        if (c.width > 1) {
            EXPECT_EQ(block[c.block + 1], 0);
        }
    }
    const QByteArray h16 = roamwise::RebuildLogImage(PatternHeader(16), "x");
    EXPECT_EQ(h16.mid(50, 2), QByteArray("\xFF\xFF"));
    const QByteArray h24 = roamwise::RebuildLogImage(PatternHeader(24), "x");
    EXPECT_EQ(h24.mid(76, 2), QByteArray("\xFF\xFF"));

    // A negative time-zone byte comes back sign-extended.
    QByteArray block(152, '\0');
    block[16] = char(-4);
    QByteArray back;
    roamwise::HeaderFromBlock(block, 17, back);
    EXPECT_EQ(back.mid(24, 4), QByteArray("\xFC\xFF\xFF\xFF"));

    try {
        roamwise::RebuildLogImage(PatternHeader(0x1A), "x");
        FAIL();
    } catch (const ERoamwiseImport& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("This version of Fathomlog does not support your "
                                              "dive computer model: 1A."));
    }
}

asd::TEntry Entry(unsigned type, std::uint32_t number, std::uint32_t counter, double date) {
    asd::TEntry e;
    e.Header = QByteArray(asd::kHeaderSize, '\0');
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
        e.ProfileData = QByteArray(30, '\0');
        e.SetHeaderU32(12, 31);
    }
    e.Site = QStringLiteral("Site %1").arg(counter);
    return e;
}

TEST(RoamwiseGroups, RebuiltDivesComeFirstInTheirGroup) {
    const std::vector<asd::TEntry> entries = {Entry(272, 7, 100, 40000), Entry(16, 7, 200, 40001),
                                              Entry(18, 9, 300, 40002), Entry(16, 7, 400, 40003.5)};
    const auto groups = roamwise::GroupEntries(entries);
    ASSERT_EQ(groups.size(), 2u);
    const roamwise::TComputerGroup& g = groups[0];
    EXPECT_EQ(g.Ident.ModelCode, 16);
    EXPECT_EQ(g.Ident.SerialNumber, 7u);
    EXPECT_EQ(g.Ident.DeviceClock, 400u);
    EXPECT_EQ(g.LastDateCounter, std::uint32_t((40003.5 - 36526) * 172800));
    // The image starts with its length although the group's first entry has none.
    const int record = 92 + 24;
    ASSERT_EQ(g.Image.size(), 4 + 2 * record);
    EXPECT_EQ(std::uint8_t(g.Image[0]) | (std::uint8_t(g.Image[1]) << 8), 4 + 2 * record);
    EXPECT_EQ(g.Image.mid(4, 4), QByteArray("\xA5\xA5\x5A\x5A", 4));
    ASSERT_EQ(g.Records.CE.size(), 3u);
    EXPECT_EQ(g.Records.CE[0].Site, QStringLiteral("Site 200"));
    EXPECT_TRUE(g.Records.CE[0].Header.isEmpty());
    EXPECT_EQ(g.Records.CE[1].Site, QStringLiteral("Site 400"));
    EXPECT_EQ(g.Records.CE[2].Site, QStringLiteral("Site 100"));
    EXPECT_EQ(g.Records.CE[2].Header.size(), asd::kHeaderSize);
    EXPECT_EQ(g.Records.CE[2].OldProfile.size(), 29);
    EXPECT_EQ(g.Records.CE[2].PStart, 200 * 128);
    EXPECT_EQ(groups[1].Ident.ModelCode, 18);

    // An older-format group only: no image at all.
    EXPECT_TRUE(roamwise::GroupEntries({Entry(272, 7, 1, 40000)}).at(0).Image.isEmpty());
    // A raw record of a model without a block: in no group, counted.
    std::vector<roamwise::TLeftOut> leftOut;
    EXPECT_EQ(
        roamwise::GroupEntries({Entry(21, 7, 1, 40000), Entry(272, 7, 2, 40001)}, &leftOut).size(),
        1u);
    ASSERT_EQ(leftOut.size(), 1u);
    EXPECT_EQ(leftOut[0].ModelCode, 21);
    EXPECT_EQ(leftOut[0].Count, 1);
}

TEST(RoamwiseGroups, MarkerBeyondAnyProfileStaysBeyondItsEnd) {
    asd::TEntry e = Entry(16, 7, 100, 40000);
    e.Markers = {{7, QStringLiteral("Turn")}, {0x80000000u, QStringLiteral("Far")}};
    const TLogEntryCE r = roamwise::HandheldRecord(e, true);
    ASSERT_EQ(r.Markers.size(), 2u);
    EXPECT_EQ(r.Markers[0].SampleIndex, 7);
    EXPECT_EQ(r.Markers[1].SampleIndex, INT32_MAX);
}

class RoamwiseImport : public ::testing::Test {
protected:
    RoamwiseImport() : services(lb.db), context(prompts) {
        services.Decode = [](const QByteArray&, const QByteArray&, int) {
            TProfileFacts p;
            p.MaxDepth = 12;
            for (int i = 0; i < 4; ++i) {
                TProfileFacts::Sample s;
                s.Time = i * 4 / 60.0;
                s.Depth = 5 + i;
                p.Samples.push_back(s);
            }
            return std::optional<TProfileFacts>(p);
        };
    }
    QString Save(const asd::TArchive& a, const char* name = "log.asd") {
        const QString path = lb.dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(asd::WriteArchive(a));
        return path;
    }
    asd::TArchive Archive() {
        asd::TArchive a;
        a.Document.Title = QString(160, QLatin1Char('t'));
        a.Document.Lists[asd::Suits] = {QStringLiteral("Trilam")};
        a.Document.Lists[asd::Weather] = {QStringLiteral("Föhn")};
        a.Entries = {Entry(16, 7, 1000, 40000.5), Entry(18, 9, 2000, 40001.5),
                     Entry(272, 7, 3000, 39000.25)};
        a.Entries[0].Buddies = {QStringLiteral("Zoë"), QStringLiteral("Ōta")};
        a.Entries[0].Markers = {{2, QStringLiteral("Turn")}};
        a.Entries[1].Remarks = QStringLiteral("Дельфин");
        return a;
    }
    int Import(const QString& path) {
        return roamwise::ImportRoamwiseCE(lb.db, services, TStoreOptions(), path);
    }

    TestLogbook lb;
    FakeServices services;
    platform::ScriptedPrompts prompts;
    TAppContext context;
};

TEST_F(RoamwiseImport, StoresEveryDiveWithItsDetails) {
    services.NewComputer = true; // two new computers: one question
    prompts.queue(platform::Answer::Yes);
    EXPECT_EQ(Import(Save(Archive())), 3);
    EXPECT_EQ(prompts.texts("yesNo").size(), 1);
    EXPECT_EQ(lb.Count("Dives"), 3);
    EXPECT_EQ(lb.Value(R"(SELECT COUNT(*) FROM "Suit" WHERE "Text" = 'Trilam')"), 1);
    EXPECT_EQ(lb.Value(R"(SELECT COUNT(*) FROM "Weather" WHERE "Text" = 'Föhn')"), 1);
    EXPECT_EQ(
        lb.Value(R"(SELECT "Date" + "Immersion" FROM "Dives" WHERE "DiveTimeCounter" = 1000)"),
        40000.5);
    EXPECT_EQ(lb.Value(R"(SELECT "Remarks" FROM "Dives" WHERE "DiveTimeCounter" = 2000)"),
              QStringLiteral("Дельфин"));
    EXPECT_EQ(lb.Value(R"(SELECT "PStart" FROM "Dives" WHERE "DiveTimeCounter" = 3000)"), 200);
    EXPECT_EQ(
        lb.Value(R"(SELECT group_concat("Text") FROM "Buddy" JOIN "BuddyRelation" USING ("Idx"))"),
        QStringLiteral("Zoë,Ōta"));
    EXPECT_EQ(
        lb.Value(R"(SELECT "Text" FROM "Site" JOIN "Dives" ON "Dives"."SiteIdx" = "Site"."Idx" )"
                 R"(WHERE "DiveTimeCounter" = 2000)"),
        QStringLiteral("Site 2000"));
    EXPECT_EQ(lb.Value(R"(SELECT group_concat("Text") FROM "Marker")"), QStringLiteral("Turn"));
    services.NewComputer = false;
    EXPECT_EQ(Import(Save(Archive())), 0); // already there
}

// An entry whose record is its block alone (a dive without samples, as the export writes one)
// ends its group's image exactly at the block's end.
TEST_F(RoamwiseImport, BlockWithoutSamplesLastInItsGroupIsStoredOnce) {
    const struct {
        const char* name;
        std::vector<asd::TEntry> before;
    } cases[] = {{"alone", {}}, {"after another dive", {Entry(16, 7, 1000, 40000.5)}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestLogbook fresh;
        FakeServices freshServices(fresh.db);
        freshServices.Decode = services.Decode;
        asd::TArchive a = Archive();
        a.Entries = c.before;
        asd::TEntry blockOnly = Entry(16, 7, 2000, 40001.5);
        blockOnly.ProfileData.clear();
        blockOnly.SetHeaderU32(12, 92);
        a.Entries.push_back(blockOnly);
        const QString path = Save(a, "blockonly.asd");
        const int dives = int(a.Entries.size());

        EXPECT_EQ(roamwise::ImportRoamwiseCE(fresh.db, freshServices, TStoreOptions(), path),
                  dives);
        EXPECT_EQ(fresh.Value(R"(SELECT "DiveComputerType" || '|' || "MaxDepth" || '|' || )"
                              R"(length("Log") || '|' || round("DiveTime" * 1440) FROM "Dives" )"
                              R"(WHERE "DiveTimeCounter" = 2000)"),
                  QStringLiteral("16|12.34|92|41.0"));
        EXPECT_EQ(roamwise::ImportRoamwiseCE(fresh.db, freshServices, TStoreOptions(), path), 0);
        EXPECT_EQ(fresh.Count("Dives"), dives);
    }
}

// The changed-computer question compares the computer as the logbook stores it: a model 17
// with a variant keeps its variant in the stored type, so its own dives imported again are no
// new computer, and a computer the logbook does not hold still is.
TEST_F(RoamwiseImport, AComputerWithAVariantIsKnownByItsStoredType) {
    // The logbook's own test of a known computer instead of the fake's flag.
    struct Services : FakeServices {
        using FakeServices::FakeServices;
        TLogbookTables* Tables = nullptr;
        bool IsNewDiveComputer(std::uint32_t number, int type, int variant) override {
            return Tables->IsNewDiveComputer(number, type, variant);
        }
    };
    struct Case {
        const char* Name;
        std::uint32_t Variant;
    };
    for (const Case& c : {Case{"variant 1", 1}, Case{"variant 2", 2}, Case{"no variant", 0}}) {
        SCOPED_TRACE(c.Name);
        TestLogbook fresh;
        TLogbookTables tables(fresh.db);
        Services real(fresh.db);
        real.Tables = &tables;
        real.Decode = services.Decode;
        prompts.clear();
        asd::TArchive a = Archive();
        a.Entries = {Entry(17, 7, 1000, 40000.5), Entry(17, 7, 2000, 40001.5)};
        for (asd::TEntry& e : a.Entries)
            e.SetHeaderU32(4, c.Variant);
        const QString path = Save(a, "variant.asd");
        EXPECT_EQ(roamwise::ImportRoamwiseCE(fresh.db, real, TStoreOptions(), path), 2);
        EXPECT_EQ(fresh.Value(R"(SELECT DISTINCT "DiveComputerType" FROM "Dives")").toInt(),
                  17 + 4096 * int(c.Variant));

        // The same computer again, with one dive more: no question.
        a.Entries.push_back(Entry(17, 7, 3000, 40002.5));
        a.Entries.back().SetHeaderU32(4, c.Variant);
        EXPECT_EQ(
            roamwise::ImportRoamwiseCE(fresh.db, real, TStoreOptions(), Save(a, "variant.asd")), 1);
        EXPECT_TRUE(prompts.texts("yesNo").isEmpty());

        // Another computer is asked about; No imports nothing.
        for (asd::TEntry& e : a.Entries)
            e.SetHeaderU32(8, 8);
        prompts.queue(platform::Answer::No);
        EXPECT_EQ(
            roamwise::ImportRoamwiseCE(fresh.db, real, TStoreOptions(), Save(a, "variant.asd")),
            -1);
        EXPECT_EQ(prompts.texts("yesNo").size(), 1);
        EXPECT_EQ(fresh.Count("Dives"), 3);
    }
}

// A model 17 whose variant names no family the store decodes: its rebuilt entries are left out
// and counted; the archive's other computers are stored.
TEST_F(RoamwiseImport, EntriesOfAnUndecodableVariantAreLeftOutAndCounted) {
    asd::TArchive a = Archive();
    a.Entries = {Entry(17, 5, 1000, 40000.5), Entry(16, 9, 2000, 40001.5),
                 Entry(17, 5, 3000, 40002.5)};
    a.Entries[0].SetHeaderU32(4, 5);
    a.Entries[2].SetHeaderU32(4, 5);
    EXPECT_EQ(Import(Save(a)), 1);
    EXPECT_EQ(lb.Count("Dives"), 1);
    EXPECT_EQ(lb.Value(R"(SELECT "DiveTimeCounter" FROM "Dives")"), 2000);
    EXPECT_EQ(prompts.texts("warning"),
              QStringList("This version of Fathomlog does not support your dive computer model: "
                          "11.\n2 entries were left out."));
}

// An entry that claims a raw record of a model without a pre-dive block cannot be rebuilt: it is
// left out and counted, and the archive's other entries are stored.
TEST_F(RoamwiseImport, EntriesOfAModelWithoutABlockAreLeftOutAndCounted) {
    asd::TArchive a = Archive();
    a.Entries = {Entry(16, 9, 2000, 40001.5), Entry(21, 3, 1, 40000), Entry(21, 3, 2, 40002)};
    EXPECT_EQ(Import(Save(a)), 1);
    EXPECT_EQ(lb.Count("Dives"), 1);
    EXPECT_EQ(lb.Value(R"(SELECT "DiveTimeCounter" FROM "Dives")"), 2000);
    EXPECT_EQ(prompts.texts("warning"),
              QStringList("This version of Fathomlog does not support your dive computer model: "
                          "15.\n2 entries were left out."));
    EXPECT_TRUE(prompts.texts("yesNo").isEmpty()) << "no computer of theirs is read";
}

// An older-format profile that Old refuses costs its dive only what the profile gives: the
// computer's other dives are stored, and the dive is named.
TEST_F(RoamwiseImport, AnOlderProfileOldRefusesKeepsItsDiveAndNamesIt) {
    services.DecodeOld = [](const QByteArray& data) {
        if (data.size() == 3)
            throw EProfileNotCalculated("refused");
        return std::optional<TStoreServices::TOldProfileFacts>({5, 4});
    };
    asd::TArchive a = Archive();
    a.Entries = {Entry(272, 7, 100, 40000.5), Entry(272, 7, 200, 40001.5)};
    a.Entries[1].ProfileData = QByteArray(1, '\xFF') + QByteArray(3, '\x01');
    a.Entries[1].SetHeaderU32(12, 4);
    EXPECT_EQ(Import(Save(a)), 2);
    EXPECT_EQ(lb.Value(R"(SELECT group_concat(IFNULL("NostopDeco", 'none')) FROM )"
                       R"((SELECT "NostopDeco" FROM "Dives" ORDER BY "Date"))")
                  .toString(),
              QStringLiteral("5,-9999")); // the mark of no value
    EXPECT_TRUE(prompts.texts("error").isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(prompts.texts("warning"),
              QStringList("The profile of dive 2 (2009-07-07 12:00) could not be calculated; "
                          "the dive was imported without its no-stop time."));
}

TEST_F(RoamwiseImport, NothingIsWrittenUnlessTheWholeArchiveIsRead) {
    const qint64 suits = lb.Count("Suit");
    QByteArray bytes = asd::WriteArchive(Archive());
    const QString cut = lb.dir.filePath(QStringLiteral("cut.asd"));
    QFile f(cut);
    f.open(QIODevice::WriteOnly);
    f.write(bytes.left(bytes.size() - 5));
    f.close();
    EXPECT_THROW(Import(cut), ERoamwiseImport);

    services.NewComputer = true;
    prompts.queue(platform::Answer::No);
    EXPECT_EQ(Import(Save(Archive())), -1);
    EXPECT_EQ(prompts.texts("yesNo").size(), 1);

    EXPECT_EQ(Import(lb.dir.filePath(QStringLiteral("missing.asd"))), 0);
    const QString shortFile = lb.dir.filePath(QStringLiteral("short.asd"));
    QFile s(shortFile);
    s.open(QIODevice::WriteOnly);
    s.write(asd::WriteArchive(Archive()).left(asd::kMinimumFileSize - 1));
    s.close();
    EXPECT_EQ(Import(shortFile), 0); // too short to be an archive: silently nothing
    EXPECT_EQ(lb.Count("Dives"), 0);
    EXPECT_EQ(lb.Count("Suit"), suits);
}

// What the import tells its progress window.
class RecordingProgress : public IReadProgress {
public:
    int Maximum = -1, Shown = 0, Hidden = 0;
    std::vector<int> Positions;
    void SetMaximum(int maximum) override { Maximum = maximum; }
    void SetPosition(int position) override { Positions.push_back(position); }
    void StepIt() override {}
    void ShowProgress() override { ++Shown; }
    void HideProgress() override { ++Hidden; }
};

TEST_F(RoamwiseImport, ProgressFollowsTheReadOffset) {
    const asd::TArchive a = Archive();
    const QByteArray bytes = asd::WriteArchive(a);
    const int entries = int(bytes.indexOf("CLogEntry")) + 9;
    struct Case {
        const char* name;
        QByteArray bytes;
        bool fails;
    };
    const std::vector<Case> cases = {{"whole", bytes, false},
                                     {"cut in the last entry", bytes.left(bytes.size() - 3), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = lb.dir.filePath(QStringLiteral("progress.asd"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        RecordingProgress progress;
        if (c.fails)
            EXPECT_THROW(
                roamwise::ImportRoamwiseCE(lb.db, services, TStoreOptions(), path, &progress),
                ERoamwiseImport);
        else
            roamwise::ImportRoamwiseCE(lb.db, services, TStoreOptions(), path, &progress);
        EXPECT_EQ(progress.Maximum, c.bytes.size());
        EXPECT_EQ(progress.Shown, 1);
        EXPECT_EQ(progress.Hidden, 1);
        // After value A, after the lists, then the start of each entry.
        ASSERT_EQ(progress.Positions.size(), 2 + a.Entries.size());
        EXPECT_LT(progress.Positions[0], progress.Positions[1]);
        EXPECT_EQ(progress.Positions[2], entries);
        EXPECT_TRUE(std::is_sorted(progress.Positions.begin(), progress.Positions.end()));
        EXPECT_LT(progress.Positions.back(), c.bytes.size());
    }
}

TEST_F(RoamwiseImport, FirstDiveNumberOfTheArchiveNumbersAnEmptyLogbook) {
    const struct {
        std::uint32_t inArchive;
        qint64 start;
    } cases[] = {{50, 50}, {1, 1}, {0, -1}, {3000000000u, 3000000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inArchive);
        TestLogbook empty;
        FakeServices fresh(empty.db);
        fresh.Decode = services.Decode;
        asd::TArchive a = Archive();
        a.Document.FirstDiveNumber = c.inArchive;
        a.Entries.resize(1); // one group: one store, numbered from the archive's number
        ASSERT_EQ(roamwise::ImportRoamwiseCE(empty.db, fresh, TStoreOptions(), Save(a)), 1);
        EXPECT_EQ(fresh.RenumberStart, c.start);
    }
}

// An entry without a record of its computer (image length 0) is stored with its computer, so
// that the archive imported again is no changed computer.
TEST_F(RoamwiseImport, AnEntryWithoutARecordKeepsItsComputer) {
    struct Services : FakeServices {
        using FakeServices::FakeServices;
        TLogbookTables* Tables = nullptr;
        bool IsNewDiveComputer(std::uint32_t number, int type, int variant) override {
            return Tables->IsNewDiveComputer(number, type, variant);
        }
    };
    TLogbookTables tables(lb.db);
    Services real(lb.db);
    real.Tables = &tables;
    real.Decode = services.Decode;
    asd::TArchive a = Archive();
    a.Entries = {Entry(16, 7, 1000, 40000.5)};
    a.Entries[0].ProfileData.clear();
    a.Entries[0].SetHeaderU32(12, 0);
    a.Entries[0].Tank1Volume = 12000;
    a.Entries[0].SetHeaderU16(54, 210 * 128);
    const QString path = Save(a, "norecord.asd");
    ASSERT_EQ(roamwise::ImportRoamwiseCE(lb.db, real, TStoreOptions(), path), 1);
    EXPECT_EQ(lb.Value(R"(SELECT "DiveComputerType" || '|' || "DiveComputerNumber" || '|' || )"
                       R"("PStart" FROM "Dives")")
                  .toString(),
              QStringLiteral("16|7|210.0"));
    EXPECT_EQ(roamwise::ImportRoamwiseCE(lb.db, real, TStoreOptions(), path), 0);
    EXPECT_TRUE(prompts.texts("yesNo").isEmpty());
    EXPECT_EQ(lb.Count("Dives"), 1);
}

// A logbook's dives as the logbook's own test of a known computer sees them, with the store
// updating dives already there.
struct RealComputerServices : FakeServices {
    using FakeServices::FakeServices;
    TLogbookTables* Tables = nullptr;
    bool IsNewDiveComputer(std::uint32_t number, int type, int variant) override {
        return Tables->IsNewDiveComputer(number, type, variant);
    }
};

// Dives a handheld brought (no computer number, type or counter), exported and read back: no
// changed-computer question, the dive already there is that dive, and a dive without a counter
// that the logbook does not hold is a new one.
TEST_F(RoamwiseImport, DivesWithoutCounterAreKnownByTheirDateAndTime) {
    TLogbookTables tables(lb.db);
    RealComputerServices real(lb.db);
    real.Tables = &tables;
    real.Decode = services.Decode;
    lb.db.executeScript(QStringLiteral(
        R"(INSERT INTO "Dives" ("Idx", "DiveNumber", "Date", "Immersion", "Remarks") )"
        R"(VALUES (1, 1, 40000, 0.5, 'handheld'))"));
    const auto counterless = [](double date, const char* remarks) {
        asd::TEntry e = Entry(0, 0, 0, date);
        e.ProfileData.clear();
        e.SetHeaderU32(12, 0);
        e.Remarks = QString::fromLatin1(remarks);
        return e;
    };
    asd::TArchive a = Archive();
    a.Entries = {counterless(40000.5, "again"), counterless(40003.25, "new one"),
                 counterless(40004.25, "another one")};
    TStoreOptions update;
    update.Update = true;
    prompts.clear();
    EXPECT_EQ(roamwise::ImportRoamwiseCE(lb.db, real, update, Save(a, "handheld.asd")), 2);
    EXPECT_TRUE(prompts.texts("yesNo").isEmpty()) << prompts.texts("yesNo").join('|').toStdString();
    EXPECT_EQ(lb.Count("Dives"), 3);
    EXPECT_EQ(lb.Value(R"(SELECT "Remarks" FROM "Dives" WHERE "Idx" = 1)").toString(),
              QStringLiteral("again"));
    // Read once more: all three are known.
    EXPECT_EQ(roamwise::ImportRoamwiseCE(lb.db, real, update, Save(a, "handheld.asd")), 0);
    EXPECT_EQ(lb.Count("Dives"), 3);
}

// Two models may share a serial number and a counter: an entry of one is no dive of the other,
// neither to skip nor to update.
TEST_F(RoamwiseImport, AnotherModelOfTheSameSerialIsAnotherDive) {
    TLogbookTables tables(lb.db);
    RealComputerServices real(lb.db);
    real.Tables = &tables;
    real.Decode = services.Decode;
    lb.db.executeScript(QStringLiteral(
        R"(INSERT INTO "Dives" ("Idx", "DiveNumber", "Date", "Immersion", "DiveComputerType", )"
        R"("DiveComputerNumber", "DiveTimeCounter", "Remarks") VALUES )"
        R"((1, 1, 40000, 0.5, 18, 7718, 5000, 'eighteen'), )"
        R"((2, 2, 40001, 0.5, 19, 7718, 6000, 'nineteen'))"));
    asd::TEntry other = Entry(19, 7718, 5000, 40002.5);
    other.ProfileData.clear();
    other.SetHeaderU32(12, 0); // no record: stored from the entry alone
    other.Remarks = QStringLiteral("other model");
    asd::TEntry same = Entry(19, 7718, 6000, 40001.5);
    same.ProfileData.clear();
    same.SetHeaderU32(12, 0);
    same.Remarks = QStringLiteral("updated");
    asd::TArchive a = Archive();
    a.Entries = {same, other};
    TStoreOptions update;
    update.Update = true;
    prompts.clear();
    EXPECT_EQ(roamwise::ImportRoamwiseCE(lb.db, real, update, Save(a, "models.asd")), 1);
    EXPECT_TRUE(prompts.texts("yesNo").isEmpty());
    EXPECT_EQ(lb.Value(R"(SELECT group_concat("Remarks", '|') FROM (SELECT "Remarks" FROM )"
                       R"("Dives" ORDER BY "DiveComputerType", "DiveTimeCounter"))")
                  .toString(),
              QStringLiteral("eighteen|other model|updated"));
}

// The values left out are warned about once, after the whole import, each dive named by the
// number it keeps: a later group dated earlier renumbers the dives stored before it.
TEST_F(RoamwiseImport, OneWarningNamesEachDiveByItsFinalNumber) {
    TLogbookTables tables(lb.db);
    services.OnRenumber = [&] { tables.RenumberByDate(1); };
    asd::TArchive a = Archive();
    a.Entries = {Entry(16, 7, 1000, 40010.5), Entry(18, 9, 2000, 40001.5),
                 Entry(18, 9, 3000, 40002.5)};
    a.Entries[0].Tank1Volume = 150000;
    a.Entries[2].Visibility = 2500;
    ASSERT_EQ(Import(Save(a)), 3);
    EXPECT_EQ(lb.Value(R"(SELECT "DiveNumber" FROM "Dives" WHERE "DiveTimeCounter" = 1000)"), 3);
    const QStringList warnings = prompts.texts("warning");
    ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("Dive 2: Visibility: 250.0 m")))
        << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("Dive 3: Volume: 150 l")))
        << warnings[0].toStdString();
}

// An archive holding one computer dive twice (the same record, other remarks and site) stores
// it once; the entry left out is named, and nothing claims the computer's records differ. Entries
// of older-format dives (header and profile) are one dive the same way.
TEST_F(RoamwiseImport, OneComputerDiveTwiceIsStoredOnce) {
    for (const unsigned type : {16u, 272u}) {
        SCOPED_TRACE(type);
        lb.db.executeScript(R"(DELETE FROM "Dives")");
        prompts.clear();
        asd::TArchive a = Archive();
        a.Entries = {Entry(type, 7, 1000, 40000.5), Entry(type, 7, 1000, 40000.5),
                     Entry(type, 7, 1000, 40000.5)};
        a.Entries[0].Remarks = QStringLiteral("first");
        a.Entries[1].Remarks = QStringLiteral("second");
        a.Entries[1].Site = QStringLiteral("SecondSite");
        a.Entries[2].Remarks = QStringLiteral("first"); // the very same entry again
        EXPECT_EQ(Import(Save(a)), 1);
        EXPECT_EQ(lb.Value(R"(SELECT group_concat("Remarks") FROM "Dives")"),
                  QStringLiteral("first"));
        const QStringList warnings = prompts.texts("warning");
        ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
        EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("1 entry was left out as a repeat")))
            << warnings[0].toStdString();
        EXPECT_EQ(Import(Save(a)), 0);
    }
}

// A pipe is refused before anything is read from it: the import neither waits for a writer nor
// takes what one would send.
TEST_F(RoamwiseImport, APipeIsRefusedBeforeItIsRead) {
    const QString fifo = lb.dir.filePath(QStringLiteral("pipe.asd"));
    ASSERT_TRUE(fiforeads::MakeFifo(fifo));
    QString message;
    EXPECT_TRUE(fiforeads::ReturnsWithin(fifo, [&] {
        try {
            Import(fifo);
        } catch (const ERoamwiseImport& e) {
            message = e.Message();
        }
    }));
    EXPECT_EQ(message, QStringLiteral("Invalid Roamwise logbook. Error: the file is a pipe, not a "
                                      "regular file."));
    EXPECT_EQ(lb.Count("Dives"), 0);
}

// A value outside its range is not stored: the dive keeps no value there (a temperature the
// logbook's mark of none), not the template's or a zero, and the warning shows the value with the
// digits that tell it from the bound.
TEST_F(RoamwiseImport, AValueLeftOutStaysUnset) {
    asd::TArchive a = Archive();
    a.Entries = {Entry(272, 7, 100, 40000.5)};
    asd::TEntry& e = a.Entries[0];
    e.Visibility = 2001;     // 200.1 m
    e.Weight = 100001;       // 100.001 kg
    e.Tank1Volume = 100001;  // 100.001 l
    e.SetHeaderU16(46, 501); // 50.1 °C
    ASSERT_EQ(Import(Save(a)), 1);
    EXPECT_EQ(lb.Value(R"(SELECT IFNULL("Visibility", 'none') || '|' || IFNULL("Weight", 'none') )"
                       R"(|| '|' || IFNULL("MinWaterTemperature", 'none') FROM "Dives")")
                  .toString(),
              QStringLiteral("none|none|-199.0"));
    // A tank of no known volume is no tank of the dive's.
    EXPECT_EQ(lb.Value(R"(SELECT IFNULL("Tank1Idx", 'none') FROM "Dives")").toString(),
              QStringLiteral("none"));
    const QString warning = prompts.texts("warning").join(QLatin1Char('\n'));
    EXPECT_TRUE(warning.contains(QStringLiteral("Volume: 100.001 l is outside the range")))
        << warning.toStdString();
}

} // namespace

namespace {

// An entry whose date lies outside 1900-2099 is no dive of any handheld: it is left out, named
// by its computer and counter, and the entries around it are stored.
TEST_F(RoamwiseImport, AnEntryWithoutAPossibleDateIsLeftOutAndNamed) {
    const double first = DayOf(QDate(1900, 1, 1)), last = DayOf(QDate(2099, 12, 31)) + 0.99;
    asd::TArchive a = Archive();
    a.Entries = {Entry(272, 7, 100, 40000.5),
                 Entry(272, 7, 200, DayOf(QDate(1899, 12, 31)) + 0.5),
                 Entry(272, 7, 300, DayOf(QDate(2100, 1, 1)) + 0.5),
                 Entry(272, 7, 400, DayOf(QDate(1000, 6, 1)) + 0.5),
                 Entry(272, 7, 500, DayOf(QDate(9000, 6, 1)) + 0.5),
                 Entry(272, 7, 600, first),
                 Entry(272, 7, 700, last)};
    ASSERT_EQ(Import(Save(a)), 3);
    EXPECT_EQ(lb.Value(R"(SELECT group_concat("DiveTimeCounter") FROM )"
                       R"((SELECT "DiveTimeCounter" FROM "Dives" ORDER BY 1))")
                  .toString(),
              QStringLiteral("100,600,700"));
    const QString warning = prompts.texts("warning").join(QLatin1Char('\n'));
    for (const char* counter : {"counter 200", "counter 300", "counter 400", "counter 500"})
        EXPECT_TRUE(warning.contains(QLatin1String(counter))) << warning.toStdString();
    for (const char* counter : {"counter 100", "counter 600", "counter 700"})
        EXPECT_FALSE(warning.contains(QLatin1String(counter))) << warning.toStdString();
}

// A position that cannot be read leaves the site's coordinate unset, never 0, and is named; a
// readable one is stored, and a missing half stays unset without a word.
TEST_F(RoamwiseImport, UnreadableCoordinatesStayUnsetAndAreNamed) {
    const struct {
        const char* text;
        const char* latitude;
        const char* longitude;
        const char* named;
    } cases[] = {
        {"N 47.5 E 8.25", "47.5", "8.25", nullptr},
        {"47.5", "47.5", "none", nullptr},
        {"N 47.5 xyz", "47.5", "none", "'xyz'"},
        {"abc 12q 8.25", "none", "8.25", "'abc 12q'"},
        {"N 95.5 E 8.25", "none", "8.25", "Latitude"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        prompts.clear();
        asd::TArchive a = Archive();
        ++n;
        a.Entries = {Entry(272, 7, 100 * n, 40000.5 + n)};
        a.Entries[0].Site = QStringLiteral("Site %1").arg(n);
        a.Entries[0].Coordinates = QString::fromUtf8(c.text);
        ASSERT_EQ(Import(Save(a)), 1);
        EXPECT_EQ(
            lb.Value(QStringLiteral(R"(SELECT IFNULL("Latitude", 'none') || '|' || )"
                                    R"(IFNULL("Longitude", 'none') FROM "Site" )"
                                    R"(WHERE "Text" = 'Site %1')")
                         .arg(n))
                .toString(),
            QStringLiteral("%1|%2").arg(QLatin1String(c.latitude), QLatin1String(c.longitude)));
        const QString warning = prompts.texts("warning").join(QLatin1Char('\n'));
        if (c.named)
            EXPECT_TRUE(warning.contains(QLatin1String(c.named))) << warning.toStdString();
        else
            EXPECT_TRUE(warning.isEmpty()) << warning.toStdString();
    }
}

// Control characters of the archive's texts are dropped (a remark keeps its line breaks and
// tabs); a text longer than its column is cut there by the store, and the cut is named.
TEST_F(RoamwiseImport, TextsLoseControlCharactersAndTheirCutsAreNamed) {
    asd::TArchive a = Archive();
    a.Document.Lists[asd::Suits] = {QStringLiteral("Tri\x01lam")};
    a.Entries = {Entry(16, 7, 100, 40000.5)};
    asd::TEntry& e = a.Entries[0];
    e.Site = QStringLiteral("Reef\x1b Bay\x7f");
    e.Location = QString(60, QLatin1Char('L'));
    e.Remarks = QStringLiteral("Line one\r\n\tLine\x07 two\x00");
    e.Buddies = {QStringLiteral("A\x02nn")};
    e.Markers = {{2, QStringLiteral("Tu\x1frn")}};
    ASSERT_EQ(Import(Save(a)), 1) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(lb.Value(R"(SELECT "Text" FROM "Site" JOIN "Dives" ON "Dives"."SiteIdx" = )"
                       R"("Site"."Idx")"),
              QStringLiteral("Reef Bay"));
    EXPECT_EQ(lb.Value(R"(SELECT "Remarks" FROM "Dives")"),
              QStringLiteral("Line one\r\n\tLine two"));
    EXPECT_EQ(lb.Value(R"(SELECT group_concat("Text") FROM "Buddy")"), QStringLiteral("Ann"));
    EXPECT_EQ(lb.Value(R"(SELECT group_concat("Text") FROM "Marker")"), QStringLiteral("Turn"));
    EXPECT_EQ(lb.Value(R"(SELECT COUNT(*) FROM "Suit" WHERE "Text" = 'Trilam')"), 1);
    const QString warning = prompts.texts("warning").join(QLatin1Char('\n'));
    EXPECT_TRUE(warning.contains(QStringLiteral("Location")) &&
                warning.contains(QStringLiteral("counter 100")) &&
                warning.contains(QStringLiteral("50 characters")))
        << warning.toStdString();
    EXPECT_FALSE(warning.contains(QStringLiteral("Site"))) << warning.toStdString();
}

} // namespace
