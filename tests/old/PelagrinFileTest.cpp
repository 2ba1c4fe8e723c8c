// The 48-bit real, the logbook reader and the date/time helpers.
#include "old/PelagrinFile.h"
#include "old/PelagrinText.h"
#include "old/Real48.h"
#include "support/OldFixtures.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <array>

using namespace old;
using namespace oldtest;

namespace {

// Encodes into a zeroed array for comparison with literal byte lists.
std::array<uint8_t, 6> encode(double x) {
    std::array<uint8_t, 6> b{};
    Real48Encode(x, b);
    return b;
}

// Only date, immersion and number are set; the date is the stored one, before century correction.
TDiveRec sampleDive(int32_t storedDate, uint16_t immersion, uint16_t number) {
    TDiveRec r;
    r.Date = storedDate;
    r.Immersion = immersion;
    r.DiveNumber = number;
    return r;
}

// Reads a logbook from memory instead of a file.
TLogbookRead readBytes(const std::vector<uint8_t>& bytes) {
    return ReadLogbook(std::span<const uint8_t>(bytes.data(), bytes.size()));
}

} // namespace

TEST(Real48, KnownEncodingsAndRoundTrip) {
    // The exponent byte comes first and the sign is the top bit of the last byte. So 1.0 and -1.0
    // differ only there, 0.5 lowers the exponent by one, and zero is all zero bytes.
    EXPECT_EQ(encode(1.0), (std::array<uint8_t, 6>{0x81, 0, 0, 0, 0, 0}));
    EXPECT_EQ(encode(-1.0), (std::array<uint8_t, 6>{0x81, 0, 0, 0, 0, 0x80}));
    EXPECT_EQ(encode(0.5), (std::array<uint8_t, 6>{0x80, 0, 0, 0, 0, 0}));
    EXPECT_EQ(encode(0.0), (std::array<uint8_t, 6>{0, 0, 0, 0, 0, 0}));
    for (double x : {0.79296875, -3.25, 29.266, 1e-30, 123456.789, 0.1}) {
        const auto b = encode(x);
        // Decoding gives x rounded to the format, not x itself; the next check bounds that
        // rounding at a relative 1e-11.
        EXPECT_EQ(Real48Decode(b), Real48Round(x)) << x;
        EXPECT_NEAR(Real48Decode(b), x, std::abs(x) * 1e-11) << x;
    }
    // 40 significant bits: 1 + 2^-40 is a tie that rounds to even (1), 1 + 3 * 2^-40 rounds up.
    EXPECT_EQ(Real48Round(1.0L + 0x1p-40L), 1.0);
    EXPECT_EQ(Real48Round(1.0L + 3 * 0x1p-40L), 1.0 + 0x1p-38);
    // A magnitude beyond the format's exponent range throws.
    EXPECT_THROW(Real48Round(1e40L), EReal48Range);
}

TEST(Real48, PrecisionHelpers) {
    // Bits are counted after the binary point: 1.3 × 4 = 5.2, cut to 5, gives 1.25. Negative
    // values are cut toward zero.
    EXPECT_EQ(TruncToBits(2, 1.3L), 1.25L);
    EXPECT_EQ(TruncToBits(2, -1.3L), -1.25L);
    EXPECT_EQ(CeilToBits(2, 1.3L), 1.5L);
    EXPECT_EQ(CeilToBits(2, 1.25L), 1.5L);  // always one step above the cut value
    EXPECT_EQ(RoundToBits(1, 1.25L), 1.0L); // 2.5 -> 2, ties to even
    EXPECT_EQ(RoundToBits(1, 1.75L), 2.0L); // 3.5 -> 4
}

TEST(PelagrinFile, DateCorrection) {
    // Stored years at the start of the 1900s move on a century, both before and after the end of
    // February. 1950 and 1999 stay, so the cut lies between them.
    EXPECT_EQ(CorrectDate(Day(1905, 2, 1)), Day(2005, 2, 1));
    EXPECT_EQ(CorrectDate(Day(1905, 3, 1)), Day(2005, 3, 1));
    EXPECT_EQ(CorrectDate(Day(1900, 1, 1)), Day(2000, 1, 1));
    EXPECT_EQ(CorrectDate(Day(1950, 1, 1)), Day(1950, 1, 1));
    EXPECT_EQ(CorrectDate(Day(1999, 12, 31)), Day(1999, 12, 31));
    EXPECT_EQ(DayToDateValue(Day(1900, 1, 1)), 2.0); // 1 January 1900 in days since 30 Dec 1899
}

TEST(PelagrinFile, HourTextToMinutes) {
    // Anything but hours, a colon and minutes gives 65535. 10:305 reads as 630, the value of
    // 10:30, and large hours wrap modulo 65536.
    const std::pair<const char*, uint16_t> cases[] = {
        {"1:05", 65},  {"12:3x", 65535}, {"90", 65535},          {"-", 65535},
        {"", 65535},   {"0:00", 0},      {"23:59", 1439},        {":15", 65535},
        {"2:", 65535}, {"10:305", 630},  {"99999999:00", 48068}, // 5,999,999,940 minutes kept to 16
                                                                 // bits
    };
    for (const auto& [text, minutes] : cases)
        EXPECT_EQ(HourTextToMinutes(text), minutes) << text;
}

TEST(PelagrinFile, WidenShortDateFormat) {
    // Only a two-digit year is widened; formats with four digits or with no year pass unchanged.
    EXPECT_EQ(WidenShortDateFormat("dd.MM.yy"), "dd.MM.yyyy");
    EXPECT_EQ(WidenShortDateFormat("M/d/yyyy"), "M/d/yyyy");
    EXPECT_EQ(WidenShortDateFormat("yy-MM-dd"), "yyyy-MM-dd");
    EXPECT_EQ(WidenShortDateFormat("dd.MM."), "dd.MM.");
}

TEST(PelagrinFile, DateTextToDay) {
    const QLocale previous;
    // The default locale is restored at the end. EXPECT rather than ASSERT in between keeps that
    // line reachable.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // short format dd.MM.yy
    const std::pair<const char*, int32_t> cases[] = {
        {"01.02.2005", Day(2005, 2, 1)},
        {"1.2.2005", Day(2005, 2, 1)},
        {"1.FEBRUAR.2005", Day(2005, 2, 1)}, // long month names, in any case, stand for numbers
        {"31.12.1999", Day(1999, 12, 31)},
    };
    for (const auto& [text, day] : cases)
        EXPECT_EQ(DateTextToDay(text), day) << text;
    const int32_t today =
        Day(QDate::currentDate().year(), QDate::currentDate().month(), QDate::currentDate().day());
    // Text that is no date, or a day the month lacks, gives today. The tolerance of 1 covers a run
    // crossing midnight.
    EXPECT_NEAR(DateTextToDay("no date"), today, 1);
    EXPECT_NEAR(DateTextToDay("31.02.2005"), today, 1);
    QLocale::setDefault(previous);
}

TEST(PelagrinFile, DefaultRecordAndHelpers) {
    const TDiveRec r = TDiveRec::Default();
    // Unknown unsigned fields hold 65535 and signed ones 32767. The date is today, and immersion
    // is a minute within the day.
    EXPECT_EQ(r.Interval, 65535);
    EXPECT_EQ(r.DiveTime, 65535);
    EXPECT_EQ(r.UsedAir, 65535);
    EXPECT_EQ(r.AirTemp, 32767);
    EXPECT_EQ(r.TankSize, 32767);
    EXPECT_EQ(r.MaxDepth, 32767);
    EXPECT_EQ(r.MinTemp, 32767);
    EXPECT_TRUE(r.Profile.empty());
    EXPECT_NEAR(DayToDateValue(r.Date), QDate(1899, 12, 30).daysTo(QDate::currentDate()), 1);
    EXPECT_LT(r.Immersion, 1440);
    EXPECT_TRUE(HasAllBits(0x0F, 0x05));
    EXPECT_FALSE(HasAllBits(0x0A, 0x05));
    EXPECT_EQ(MinInt16(-3, 2), -3);
    TDiveRec k;
    k.Flags = 0x1F5;
    // 0x1F5 still reads as kind F, and a type with bits besides 512 still counts as type 512.
    EXPECT_TRUE(IsKindF(k));
    k.Flags = 0xA0;
    EXPECT_TRUE(IsKindA(k));
    k.TypeOfDive = 512 | 4;
    EXPECT_TRUE(HasType512(k));
}

TEST(PelagrinFile, ReadsEveryField) {
    TDiveRec d;
    // Every field gets a distinct value, so a shifted or swapped field shows up. Remarks uses all
    // 255 bytes that a length byte allows, and the date comes back century-corrected.
    d.Date = Day(1905, 2, 1);
    d.Immersion = 615;
    d.Location = "Red Sea";
    d.Site = ""; // length byte 0
    d.Range = 2;
    d.Interval = 90;
    d.Weather = 3;
    d.AirTemp = -512;
    d.Suit = 4;
    d.TankSize = 1200;
    d.MaxDepth = 2750;
    d.DiveTime = 48;
    d.MinTemp = 1850;
    d.UsedAir = 15000;
    d.TypeOfDive = 4 | 128;
    d.Activities = 0x0801;
    d.OtherActivity = "photo";
    d.Buddy = "Ana";
    d.Remarks = std::string(255, 'r');
    d.Alarms = 0x0102;
    d.DiveNumber = 17;
    d.DiveId = -123456;
    d.Flags = 0xF0;
    d.Spare1 = 9;
    d.NZDec = 200;
    d.Spare2[0] = 1;
    d.Spare2[3] = 4;
    d.Profile =
        ProfileBytes(Kind::F, Header{}, {DepthWord(1.0), DepthWord(1.5), DepthWord(1.0)}, 0x18);

    const auto result = readBytes(LogbookBytes(-77, {d}));
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.collection.DiveComputerNumber, -77);
    ASSERT_EQ(result.collection.Dives.size(), 1u);
    const TDiveRec& r = result.collection.Dives[0];
    EXPECT_EQ(r.Date, Day(2005, 2, 1));
    EXPECT_EQ(r.Immersion, 615);
    EXPECT_EQ(r.Location, "Red Sea");
    EXPECT_EQ(r.Site, "");
    EXPECT_EQ(r.Range, 2);
    EXPECT_EQ(r.Interval, 90);
    EXPECT_EQ(r.Weather, 3);
    EXPECT_EQ(r.AirTemp, -512);
    EXPECT_EQ(r.Suit, 4);
    EXPECT_EQ(r.TankSize, 1200);
    EXPECT_EQ(r.MaxDepth, 2750);
    EXPECT_EQ(r.DiveTime, 48);
    EXPECT_EQ(r.MinTemp, 1850);
    EXPECT_EQ(r.UsedAir, 15000);
    EXPECT_EQ(r.TypeOfDive, 4 | 128);
    EXPECT_EQ(r.Activities, 0x0801);
    EXPECT_EQ(r.OtherActivity, "photo");
    EXPECT_EQ(r.Buddy, "Ana");
    EXPECT_EQ(r.Remarks, std::string(255, 'r'));
    EXPECT_EQ(r.Alarms, 0x0102);
    EXPECT_EQ(r.DiveNumber, 17); // one dive: not renumbered
    EXPECT_EQ(r.DiveId, -123456);
    EXPECT_EQ(r.Flags, 0xF0);
    EXPECT_EQ(r.Spare1, 9);
    EXPECT_EQ(r.NZDec, 200);
    EXPECT_EQ(r.Spare2[0], 1);
    EXPECT_EQ(r.Spare2[3], 4);
    EXPECT_EQ(r.Profile, d.Profile);
}

TEST(PelagrinFile, SortAndRenumber) {
    // File order: later day, same day later time, same day earlier time, identical pair.
    std::vector<TDiveRec> dives = {
        sampleDive(Day(1960, 5, 2), 600, 40), sampleDive(Day(1960, 5, 1), 900, 7),
        sampleDive(Day(1960, 5, 1), 480, 7),  sampleDive(Day(1960, 4, 1), 300, 1),
        sampleDive(Day(1960, 4, 1), 300, 2),
    };
    dives[3].Site = "first";
    dives[4].Site = "second";
    const auto result = readBytes(LogbookBytes(1, dives));
    ASSERT_EQ(result.error, "");
    const auto& r = result.collection.Dives;
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].Site, "first"); // equal date and time keep file order
    EXPECT_EQ(r[1].Site, "second");
    EXPECT_EQ(r[2].Immersion, 480);
    EXPECT_EQ(r[3].Immersion, 900);
    EXPECT_EQ(r[4].Date, Day(1960, 5, 2));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(r[i].DiveNumber, 40 + i); // numbers start at the first file record's number
    // CompareDives gives 0 for equal date and time, 1 when the first dive is later, and -1 when it
    // is earlier.
    EXPECT_EQ(CompareDives(r[1], r[0]), 0);
    EXPECT_EQ(CompareDives(r[2], r[1]), 1);
    EXPECT_EQ(CompareDives(r[1], r[2]), -1);
}

TEST(PelagrinFile, TextsAreWindows1252) {
    // Bytes 0x80 to 0x9F follow the code page, so 0x80 gives the euro sign; a byte such as 0xE9
    // keeps its own code point.
    const std::pair<const char*, std::u16string> cases[] = {
        {"", u""},
        {"Reef", u"Reef"},
        {"\x80 5", u"\u20AC 5"},
        {"Caf\xE9", u"Caf\u00E9"},
        {"\x82\x8A\x9F\x99", u"\u201A\u0160\u0178\u2122"},
        // Undefined in the code page: kept as their own code points.
        {"\x81\x8D\x8F\x90\x9D", std::u16string{0x81, 0x8D, 0x8F, 0x90, 0x9D}},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_TRUE(PelagrinText(bytes) == text) << bytes;
    // A null pointer gives an empty text.
    EXPECT_TRUE(PelagrinText(nullptr).empty());
}

TEST(PelagrinFile, WrongHeaderTagGivesEmptyCollection) {
    auto bytes = LogbookBytes(5, {sampleDive(Day(1990, 1, 1), 0, 1)});
    // Only byte 0, the low byte of the logbook tag, changes.
    bytes[0] = 0xA2;
    const auto result = readBytes(bytes);
    EXPECT_EQ(result.error, kInvalidDataformat);
    EXPECT_TRUE(result.collection.Dives.empty());
    // The error also leaves the dive-computer number at 0, not the 5 in the file.
    EXPECT_EQ(result.collection.DiveComputerNumber, 0);
}

TEST(PelagrinFile, TruncatedAndCorruptedFilesAreRefusedCleanly) {
    TDiveRec a = sampleDive(Day(1990, 1, 1), 60, 3);
    a.Location = "Lake";
    a.Profile = ProfileBytes(Kind::Plain, Header{}, {DepthWord(1), DepthWord(2), DepthWord(1)}, 0);
    TDiveRec b = sampleDive(Day(1990, 1, 2), 60, 4);
    b.Buddy = "Bo";
    const auto whole = LogbookBytes(9, {a, b});
    // The 12-byte head plus the first record: the offset where the second record starts.
    const size_t firstEnd = 12 + DiveRecordBytes(a).size();

    // Every cut keeps only whole dives read before it, and says so.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        // Every prefix, the empty one included, reports an error and keeps only the dives wholly
        // inside it.
        const std::vector<uint8_t> part(whole.begin(), whole.begin() + cut);
        const auto result = readBytes(part);
        EXPECT_FALSE(result.error.empty()) << cut;
        EXPECT_EQ(result.collection.Dives.size(), cut >= firstEnd ? 1u : 0u) << cut;
    }
    EXPECT_EQ(readBytes(whole).error, "");

    // A bad second dive tag ends reading after the first dive.
    auto badTag = whole;
    // The first byte of the second record's tag.
    badTag[firstEnd] = 0x55;
    auto result = readBytes(badTag);
    EXPECT_NE(result.error.find(kInvalidDataformat), std::string::npos);
    EXPECT_EQ(result.collection.Dives.size(), 1u);

    // A text longer than the bytes left.
    auto longText = whole;
    // Tag (2), date (4) and immersion (2) put Location's length at offset 8 of the record. Its 255
    // exceeds the roughly 100 bytes kept.
    longText[12 + 8] = 0xFF; // Location's length byte of the first dive
    longText.resize(12 + 8 + 100);
    EXPECT_TRUE(readBytes(longText).collection.Dives.empty());

    // A profile count past the end, and one of more points than a profile holds.
    auto longProfile = LogbookBytes(9, {a});
    // With one dive, the 16-bit profile count sits just before the profile bytes. 0x00FF = 255
    // asks for more than remain.
    const size_t countAt = longProfile.size() - a.Profile.size() - 2;
    longProfile[countAt] = 0xFF;
    longProfile[countAt + 1] = 0x00;
    EXPECT_TRUE(readBytes(longProfile).collection.Dives.empty());
    // A profile of more points than a short dive's 660 is kept whole, and so are the dives
    // after it.
    TDiveRec huge = a;
    // 22 header bytes plus 221 groups of 7 (three two-byte samples and a factor byte) make 663
    // points, three more than 660.
    huge.Profile.assign(22 + 7 * 221, 0); // 663 points
    const auto hugeBytes = LogbookBytes(9, {huge, b});
    result = readBytes(hugeBytes);
    EXPECT_EQ(result.error, "");
    ASSERT_EQ(result.collection.Dives.size(), 2u);
    EXPECT_EQ(result.collection.Dives[0].Location, "Lake");
    EXPECT_EQ(result.collection.Dives[0].Profile, huge.Profile);
    EXPECT_EQ(result.collection.Dives[1].Buddy, "Bo");
    // ... but its bytes must still be there.
    const size_t hugeEnd = 12 + DiveRecordBytes(huge).size();
    // One byte short of the huge record's end, the record is refused and with it the only dive.
    result = readBytes(std::vector<uint8_t>(hugeBytes.begin(), hugeBytes.begin() + hugeEnd - 1));
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(result.collection.Dives.empty());
    huge.Profile.assign(22 + 7 * 220, 0); // 660 points still fit
    result = readBytes(LogbookBytes(9, {huge}));
    ASSERT_EQ(result.collection.Dives.size(), 1u);
    EXPECT_EQ(result.collection.Dives[0].Profile, huge.Profile);

    // A dive count above the records present.
    auto moreCounted = whole;
    // Byte 6 is the dive count's low byte. Claiming 200 against the 2 records present keeps both
    // and reports an error.
    moreCounted[6] = 200;
    result = readBytes(moreCounted);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(result.collection.Dives.size(), 2u);
}
