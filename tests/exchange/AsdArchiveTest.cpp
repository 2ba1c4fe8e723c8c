// The Roamwise CE archive codec: text form, version and schema widening, marker class
// references, the reader's refusals, and that a cut or damaged archive is always refused cleanly.
#include "exchange/asd/AsdArchive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace asd;

namespace {

// Fills kHeaderSize bytes counting up from seed, wrapping in char, so each entry's header differs
// and any shifted or dropped byte shows up in a comparison.
QByteArray Header(std::uint8_t seed) {
    QByteArray h(kHeaderSize, '\0');
    for (int i = 0; i < kHeaderSize; ++i)
        h[i] = char(seed + i);
    return h;
}

// Fills every field with its own value, including text outside Latin-1 and a 300-character remark.
// Tank3Volume is zero and Tank3Type is left empty, testing empty fields.
TEntry Entry(double date, std::uint8_t seed) {
    TEntry e;
    e.Header = Header(seed);
    e.TimeOffset = 123456;
    e.Date = date;
    e.ProfileData = QByteArray("\x01\x02\x03\x04", 4);
    e.Location = QStringLiteral("Ägäis");
    e.Site = QStringLiteral("Wrack Ζήνων 北");
    e.Coordinates = QStringLiteral("N 37°   E 23°");
    e.Tank1Volume = 12000;
    e.Tank1Type = QStringLiteral("Steel");
    e.Suit = QStringLiteral("Drysuit");
    e.Weight = 8500;
    e.Weather = QStringLiteral("Sunny");
    e.Surface = QStringLiteral("Calm");
    e.Water = QStringLiteral("Salt");
    e.Underwater = QStringLiteral("Clear");
    e.Visibility = 150;
    e.Buddies = {QStringLiteral("Łukasz"), QStringLiteral("Ann")};
    e.Gear = {QStringLiteral("Lamp")};
    e.Remarks = QString(300, QLatin1Char('r'));
    e.Tank2Volume = 7000;
    e.Tank3Volume = 0;
    e.Tank2Type = QStringLiteral("Stage");
    return e;
}

// The sample has three entries with markers only on the third, and two lists filled.
TArchive Sample() {
    TArchive a;
    a.Document.Title = QStringLiteral("Logbook of Ñandú");
    a.Document.DiveComputerType = 17;
    a.Document.ModelVariant = 2;
    a.Document.DiveComputerNumber = 4711;
    a.Document.HeaderValue35 = 9;
    a.Document.Lists[Suits] = {QStringLiteral("Drysuit")};
    a.Document.Lists[Underwater] = {QStringLiteral("Clear"), QStringLiteral("Murky")};
    a.Entries = {Entry(40000.5, 1), Entry(40001.25, 2), Entry(40002.75, 3)};
    a.Entries[2].Markers = {{15, QStringLiteral("Turn")}, {30, QStringLiteral("Ascent")}};
    return a;
}

// Returns the import exception's message, or an empty string when reading succeeds; any other
// exception propagates and fails the test.
QString ErrorOf(const QByteArray& bytes) {
    try {
        ReadArchive(bytes);
    } catch (const ERoamwiseImport& e) {
        return e.Message();
    }
    return {};
}

void ExpectEqual(const TEntry& a, const TEntry& b) {
    EXPECT_EQ(a.Header, b.Header);
    EXPECT_EQ(a.TimeOffset, b.TimeOffset);
    EXPECT_EQ(a.Date, b.Date);
    EXPECT_EQ(a.ProfileData, b.ProfileData);
    // Member pointers walk every text field, so a field dropped in either direction shows up as a
    // mismatch.
    for (auto f : {&TEntry::Location, &TEntry::Site, &TEntry::Coordinates, &TEntry::Tank1Type,
                   &TEntry::Suit, &TEntry::Weather, &TEntry::Surface, &TEntry::Water,
                   &TEntry::Underwater, &TEntry::Remarks, &TEntry::Tank2Type, &TEntry::Tank3Type})
        EXPECT_EQ(a.*f, b.*f);
    EXPECT_EQ(a.Tank1Volume, b.Tank1Volume);
    EXPECT_EQ(a.Tank2Volume, b.Tank2Volume);
    EXPECT_EQ(a.Weight, b.Weight);
    EXPECT_EQ(a.Visibility, b.Visibility);
    EXPECT_EQ(a.Buddies, b.Buddies);
    EXPECT_EQ(a.Gear, b.Gear);
    ASSERT_EQ(a.Markers.size(), b.Markers.size());
    for (std::size_t i = 0; i < a.Markers.size(); ++i) {
        EXPECT_EQ(a.Markers[i].X, b.Markers[i].X);
        EXPECT_EQ(a.Markers[i].Text, b.Markers[i].Text);
    }
}

// Offset of the dive computer block of a version-7 document written by WriteArchive.
int ComputerBlockOffset(const TArchive& a) {
    // Skips the fixed-size fields and the title's encoded bytes, so the offset moves with the
    // title's length.
    return 4 + 14 + int(ArchiveText(a.Document.Title).size()) + 16;
}

// Rewrites a written one-entry archive as document `version` with entry `schema`, giving the
// entry the raw header bytes `raw`.
QByteArray Downgrade(const TArchive& a, int version, int schema, const QByteArray& raw) {
    // The class name's position is taken before any edit; the header bytes after it are swapped
    // for raw, which may be shorter, and then the schema byte four bytes before the name is set.
    QByteArray b = WriteArchive(a);
    const int name = int(b.indexOf("CLogEntry"));
    b.replace(name + 9, kHeaderSize, raw);
    b[name - 4] = char(schema);
    b[0] = char(version);
    // The computer block is edited last. Versions 4 to 6 lose the four bytes after the type, and
    // versions up to 3 get a 28-byte layout in place of 16 bytes: 12 zero bytes, the type, 2 zero
    // bytes, the number and 6 zero bytes.
    const int block = ComputerBlockOffset(a);
    if (version >= 4 && version <= 6) {
        b.remove(block + 4, 4); // no model variant
    } else if (version <= 3) {
        QByteArray old(4 + 8, '\0');
        old.append(b.mid(block, 4)); // type
        old.append(2, '\0');
        old.append(b.mid(block + 8, 4)); // number
        old.append(6, '\0');
        b.replace(block, 16, old);
    }
    return b;
}

} // namespace

TEST(AsdText, LengthFormAndCharacters) {
    // A text of 254 characters still uses the short length form, while 255 needs the longer one,
    // which is two bytes longer.
    EXPECT_EQ(ArchiveText(QString(254, QLatin1Char('a'))).left(4), QByteArray("\xFF\xFE\xFF\xFE"));
    EXPECT_EQ(ArchiveText(QString(255, QLatin1Char('a'))).left(6),
              QByteArray("\xFF\xFE\xFF\xFF\xFF\x00", 6));
    EXPECT_EQ(ArchiveText(QStringLiteral("é北")),
              QByteArray("\xFF\xFE\xFF\x02\xE9\x00\x17\x53", 8));
    // Text beyond kMaxTextLength characters is cut: each character takes two bytes after a 6-byte
    // prefix.
    EXPECT_EQ(ArchiveText(QString(40000, QLatin1Char('a'))).size(), 6 + 2 * kMaxTextLength);
    // The cut does not split a character outside the basic plane.
    const QString cutInPair = QString(kMaxTextLength - 1, QLatin1Char('a')) + QStringLiteral("🐟");
    // When the limit would split a surrogate pair, the whole pair is dropped, leaving
    // kMaxTextLength - 1 code units.
    EXPECT_EQ(ArchiveText(cutInPair).size(), 6 + 2 * (kMaxTextLength - 1));
}

TEST(AsdArchive, RoundTripKeepsEveryField) {
    const TArchive a = Sample();
    const TArchive b = ReadArchive(WriteArchive(a));
    EXPECT_EQ(b.Document.Version, 7);
    EXPECT_EQ(b.Document.Title, a.Document.Title);
    EXPECT_EQ(b.Document.DiveComputerType, 17u);
    EXPECT_EQ(b.Document.ModelVariant, 2u);
    EXPECT_EQ(b.Document.DiveComputerNumber, 4711u);
    EXPECT_EQ(b.Document.HeaderValue35, 9u);
    // DocValueA, never set in Sample, reads back as 0xFFFFFFFF.
    EXPECT_EQ(b.Document.DocValueA, 0xFFFFFFFFu);
    EXPECT_EQ(b.Document.Lists, a.Document.Lists);
    ASSERT_EQ(b.Entries.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        ExpectEqual(b.Entries[i], a.Entries[i]);
    EXPECT_EQ(b.Entries[0].MarkerSchema, 7);
    EXPECT_EQ(b.Entries[2].MarkerClass, QStringLiteral("CMarker"));
    // Writing the read archive again gives the same bytes, so nothing is lost or reordered in a
    // round trip.
    EXPECT_EQ(WriteArchive(b), WriteArchive(a));
}

TEST(AsdArchive, CountsBeyondAWordAreCutNotWrapped) {
    TArchive a = Sample();
    TEntry& e = a.Entries[1];
    // Adding 65536 items to "Lamp" makes 65537 gear items and 65536 markers, one and two more than
    // a 16-bit count can hold.
    for (int i = 0; i <= 0xFFFF; ++i) {
        e.Gear << QString::number(i);
        e.Markers.push_back({std::uint32_t(i), QString()});
    }
    a.Document.Lists[Weather] = e.Gear;
    const TArchive read = ReadArchive(WriteArchive(a));
    ASSERT_EQ(read.Entries.size(), 3u);
    EXPECT_EQ(read.Entries[1].Gear.size(), 0xFFFF);
    // Counts are held at 0xFFFF, so "Lamp" and the numbers 0 to 65533 are kept and the rest are
    // dropped.
    EXPECT_EQ(read.Entries[1].Gear.last(), QStringLiteral("65533")); // after "Lamp"
    EXPECT_EQ(read.Entries[1].Markers.size(), 0xFFFFu);
    EXPECT_EQ(read.Document.Lists[Weather].size(), 0xFFFF);
    // The next entry reads intact, so the excess items were left out of the bytes rather than
    // written behind a wrapped count.
    EXPECT_EQ(read.Entries[2].Site, a.Entries[2].Site);
}

TEST(AsdArchive, MarkerReferenceCountsEntriesBeforeTheFirstMarker) {
    TArchive a = Sample();
    // A fourth entry with one marker puts a later reference to the marker class after the first
    // marker has been defined.
    a.Entries.push_back(Entry(40003, 4));
    a.Entries[3].Markers = {{1, QStringLiteral("x")}};
    const QByteArray b = WriteArchive(a);
    // Third entry holds the first marker: later markers refer to class index 5.
    const int first = int(b.indexOf("CMarker"));
    ASSERT_GT(first, 0);
    const QByteArray rest = b.mid(first);
    EXPECT_EQ(rest.count(QByteArray("\x05\x80", 2)), 2); // the second marker and the next entry's
    EXPECT_EQ(ReadArchive(b).Entries[3].Markers.at(0).Text, QStringLiteral("x"));

    // Changing the last class reference to a different index makes the reader refuse with error
    // 27.
    QByteArray wrong = b;
    wrong[int(b.lastIndexOf(QByteArray("\x05\x80", 2)))] = 0x06;
    EXPECT_TRUE(ErrorOf(wrong).startsWith(QStringLiteral("Invalid Roamwise logbook. Error: 27 ")));
}

TEST(AsdArchive, OlderSchemasWidenToTheFullHeader) {
    TArchive a = Sample();
    a.Entries.resize(1);
    a.Entries[0].Markers.clear();
    const QByteArray full = a.Entries[0].Header;

    // Schemas 4-6 drop the model variant and the tail; the reader restores it from the document.
    struct Case {
        int schema, bytes;
    };
    for (const Case c : {Case{6, 167}, Case{5, 158}, Case{4, 153}}) {
        SCOPED_TRACE(c.schema);
        // The raw header keeps the first 4 bytes, skips the 4 bytes of the model variant and then
        // takes bytes - 4 more.
        const QByteArray raw = full.left(4) + full.mid(8, c.bytes - 4);
        const TEntry e = ReadArchive(Downgrade(a, 7, c.schema, raw)).Entries.at(0);
        // The reader restores the model variant 2 from the document.
        EXPECT_EQ(e.HeaderU32(4), 2u);
        EXPECT_EQ(e.Header.mid(8, c.bytes - 4), full.mid(8, c.bytes - 4));
        // Schemas 5 and below also get fixed values at the tail, and schema 4 copies two fields
        // from earlier offsets in the header.
        if (c.schema <= 5) {
            EXPECT_EQ(e.HeaderU8(165), 180);
            EXPECT_EQ(e.HeaderU8(166), 100);
            EXPECT_EQ(e.HeaderU32(167), 0u);
        }
        if (c.schema == 4) {
            EXPECT_EQ(e.HeaderU8(157), e.HeaderU8(41));
            EXPECT_EQ(e.HeaderU16(160), e.HeaderU16(46));
        }
    }
}

TEST(AsdArchive, SchemaZeroTakesTheComputerFromTheDocument) {
    TArchive a = Sample();
    a.Entries.resize(1);
    a.Entries[0].Markers.clear();
    const QByteArray full = a.Entries[0].Header;
    // A schema 0 header holds only 12 bytes from offset 12 and 118 bytes from offset 39; the
    // reader rebuilds the rest.
    const QByteArray raw = full.mid(12, 12) + full.mid(39, 118);
    struct Case {
        int version;
        std::uint32_t type, shift, variant, value35;
    };
    // Version 7 keeps the document's type and the counter at offset 16. Versions 5 and 2 report
    // variant 0 and shift that counter by kOlderCounterShift, and version 2 leaves the value at
    // offset 35 at 0.
    for (const Case c : {Case{7, 17, 0, 2, 9}, Case{5, 272, kOlderCounterShift, 0, 9},
                         Case{2, 272, kOlderCounterShift, 0, 0}}) {
        SCOPED_TRACE(c.version);
        a.Document.DiveComputerType = c.type;
        const TArchive b = ReadArchive(Downgrade(a, c.version, 0, raw));
        const TEntry& e = b.Entries.at(0);
        EXPECT_EQ(b.Document.Version, c.version);
        EXPECT_EQ(e.HeaderU32(0), c.type);
        EXPECT_EQ(e.HeaderU32(4), c.variant);
        EXPECT_EQ(e.HeaderU32(8), 4711u);
        EXPECT_EQ(e.HeaderU32(12), a.Entries[0].HeaderU32(12));
        EXPECT_EQ(e.HeaderU32(16), a.Entries[0].HeaderU32(16) + c.shift);
        EXPECT_EQ(e.HeaderU8(28), 1);
        EXPECT_EQ(e.HeaderU32(35), c.value35);
        EXPECT_EQ(e.Header.mid(39, 118), full.mid(39, 118));
        EXPECT_EQ(e.Site, a.Entries[0].Site);
    }
}

TEST(AsdArchive, RefusalsNameTheirStep) {
    TArchive empty;
    empty.Document.Title = QString(200, QLatin1Char('t'));
    // With no entries and a 200-character title, the archive is still at least kMinimumFileSize
    // bytes long.
    const QByteArray none = WriteArchive(empty);
    ASSERT_GE(none.size(), kMinimumFileSize);

    TArchive edge;
    edge.Document.Title = QString(157, QLatin1Char('t'));
    const QByteArray smallest = WriteArchive(edge); // one byte short of an archive

    QByteArray early = none;
    // Planting the class name at offset 110, inside the title, makes the reader refuse with error
    // 1.
    early.replace(110, 9, "CLogEntry"); // inside the title
    TArchive longName = Sample();
    longName.Document.Title = QString(200, QLatin1Char('t'));
    QByteArray badVersion = none;
    badVersion[0] = 8;
    QByteArray badName = none;
    badName[4] = 'X';
    QByteArray badSchema = WriteArchive(longName);
    badSchema[int(badSchema.indexOf("CLogEntry")) - 4] = 8;
    QByteArray badClass = WriteArchive(longName);
    badClass[int(badClass.indexOf("CLogEntry")) - 2] = 10;

    // The first entry's date follows its class name, header, time offset and flag.
    const auto withDate = [&](double date) {
        QByteArray b = WriteArchive(longName);
        const int at = int(b.indexOf("CLogEntry")) + 9 + kHeaderSize + 12;
        b.replace(at, 8, QByteArray(reinterpret_cast<const char*>(&date), 8));
        return b;
    };

    struct Case {
        const char* name;
        QByteArray bytes;
        QString start; // empty: reads
    };
    TArchive small;
    // An empty title keeps this archive small enough that its one entry's class name falls early,
    // and it must still read.
    small.Entries.resize(1); // its class name falls within the first 120 bytes

    const std::vector<Case> cases = {
        {"short document before its entries", WriteArchive(small), {}},
        {"no entries", none, {}},
        {"one byte after the count", none + 'x', {}},
        {"two bytes after the count", none + "xy", "Invalid Roamwise logbook. Error: 26 "},
        {"short file", smallest, "Invalid Roamwise logbook. Error: 27 "},
        {"smallest file", smallest + 'x', {}},
        {"class name early", early, "Invalid Roamwise logbook. Error: 1 "},
        {"version 8", badVersion, "Unsupported Roamwise logbook version: D8."},
        {"document class", badName, "Unsupported Roamwise logbook version: DocName."},
        {"entry schema 8", badSchema, "Unsupported Roamwise logbook version: L8."},
        {"entry class length", badClass, "Invalid Roamwise logbook. Error: 8 "},
        {"date not a number", withDate(std::nan("")), "Invalid Roamwise logbook. Error: 8 "},
        {"date beyond the year 9999", withDate(1e300), "Invalid Roamwise logbook. Error: 8 "},
        {"date before the year 1", withDate(-700000), "Invalid Roamwise logbook. Error: 8 "},
        {"date of 1899", withDate(0.5), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString error = ErrorOf(c.bytes);
        if (c.start.isEmpty())
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        else
            EXPECT_TRUE(error.startsWith(c.start)) << error.toStdString();
    }
}

// Every proper prefix of a valid archive, down to zero bytes, must be refused with the
// invalid-logbook message rather than read or crash.
TEST(AsdArchive, EveryCutIsRefused) {
    TArchive a = Sample();
    a.Document.Title = QString(200, QLatin1Char('t'));
    const QByteArray whole = WriteArchive(a);
    ASSERT_EQ(ReadArchive(whole).Entries.size(), 3u);
    for (int size = 0; size < whole.size(); ++size) {
        const QString error = ErrorOf(whole.left(size));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Invalid Roamwise logbook. Error: ")))
            << "cut at " << size << ": " << error.toStdString();
    }
}

TEST(AsdArchive, RandomDamageNeverReadsPastTheEnd) {
    const QByteArray whole = WriteArchive(Sample());
    // The fixed seed makes the 3000 damaged archives the same on every run.
    std::mt19937 random(24);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray b = whole;
        // Each round changes one to four bytes, and every third round also truncates the result.
        const int hits = 1 + int(random() % 4);
        for (int i = 0; i < hits; ++i)
            b[int(random() % std::uint32_t(b.size()))] = char(random());
        if (round % 3 == 0)
            b.truncate(int(random() % std::uint32_t(b.size())));
        try {
            const TArchive read = ReadArchive(b);
            // A damaged archive that still reads must hold at most 0xFFFF entries, and a refusal
            // must report an offset within the damaged bytes.
            EXPECT_LE(read.Entries.size(), 0xFFFFu);
        } catch (const ERoamwiseImport& e) {
            ++refused;
            EXPECT_GE(e.Offset, 0);
            EXPECT_LE(e.Offset, b.size());
        }
    }
    // At least one round must be refused, so the loop cannot pass by reading every damaged
    // archive.
    EXPECT_GT(refused, 0);
}
