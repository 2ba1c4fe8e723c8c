/*
 * These tests cover the parts of the Excel export that turn a decoded dive into a sheet. They
 * check dive numbers read from sheet names, model names by family and flags, and where a dive
 * sheet lands among existing sheets. They also check which optional tank and pulse columns a dive
 * gets, and the headers, formats and row values of BuildProfileSheet and BuildOldSheet. Profile
 * dives come from family24Dive, which decodes a synthetic family-24 stream and 132-byte block with
 * a fake calculator; the older-format dive comes from oldtest fixture bytes. PlanDiveSheet
 * computes a TSheetPlan from the current names, and ApplySheetPlan then edits the list, always
 * called after it with the same sheet name.
 */
#include "exchange/excel/ExcelSheet.h"
#include "exchange/excel/SheetPlan.h"

#include "core/base/AppContext.h"
#include "core/decode/DecodeOldProfile.h"
#include "core/decode/DecodeProfile.h"
#include "demodives/SyntheticDives.h"
#include "support/FakeCalc.h"
#include "support/OldFixtures.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Only the depth in centimetres and the bottom minutes vary; model type 24 and the 132-byte block
// match the decoder's family argument.
std::unique_ptr<TDecodedProfile> family24Dive(int maxDepthCm, int bottomMinutes) {
    demodives::TSyntheticDive d;
    d.ModelType = 24;
    d.MaxDepthCm = maxDepthCm;
    d.BottomMinutes = bottomMinutes;
    return std::make_unique<TDecodedProfile>(demodives::SyntheticStream(d),
                                             demodives::SyntheticBlock(d, 132), 24, 0.f, 0.f, 0.f,
                                             0.f, 0.f, 0.f, fakeCalcFactory());
}

// The digits are gathered wherever they sit, so "3b4" gives 34; a name without digits gives 0.
// Values past 32 bits still parse, and an overflowing run gives kNotADiveSheet - 1. Names without
// "Dive" in that case, including "dive 5", give kNotADiveSheet.
TEST(ExcelSheetNames, DiveNumberOfASheetName) {
    const struct {
        const char* name;
        qint64 number;
    } cases[] = {{"Dive 12", 12},
                 {"Dive", 0},
                 {"My Dive 3b4", 34},
                 {"Dive 2147483647", 2147483647},
                 {"Dive 4294967297", 4294967297},
                 {"Dive 99999999999999999999", kNotADiveSheet - 1},
                 {"Summary", kNotADiveSheet},
                 {"dive 5", kNotADiveSheet}};
    for (const auto& c : cases)
        EXPECT_EQ(SheetDiveNumber(QString::fromLatin1(c.name)), c.number) << c.name;
}

// Family 18 is named by its flags, the two flag words giving different names. Unknown numbers fall
// back to "Unknown new type" for profile families and "Unknown old type" for old models.
TEST(ExcelSheetNames, ModelNamesByFamilyAndFlags) {
    const struct {
        int family;
        std::uint32_t flags;
        const char* name;
    } cases[] = {{17, 0, "Corvane Zenthra Pryn"},
                 {2, 0, "Corvane Zenthra Holt"},
                 {18, 0x0640F038, "Corvane Orvisto Yel"},
                 {18, 0x3D6F7FFE, "Corvane Orvisto"},
                 {19, 0x3D6F7FFE, "Corvane Orvisto Rul 2G"},
                 {24, 0, "Corvane Kesto Rul"},
                 {7, 0, "Unknown new type"}};
    for (const auto& c : cases)
        EXPECT_EQ(ProfileModelName(c.family, c.flags), QString::fromLatin1(c.name)) << c.family;
    EXPECT_EQ(OldModelName(164), "Orvisto Brev J O2/Brev Q O2");
    EXPECT_EQ(OldModelName(5), "Unknown old type");
}

// Re-exports into a workbook keep the dive sheets in descending dive number and other sheets in
// place; a new workbook puts each sheet first.
TEST(ExcelSheetPlan, PlacesSheetsByDiveNumber) {
    QStringList fresh;
    // With replacing off, each new sheet is put first, so adding 3, 5 and 9 leaves 9, 5, 3.
    for (int n : {3, 5, 9})
        ApplySheetPlan(fresh, PlanDiveSheet(fresh, DiveSheetName(n), n, false), DiveSheetName(n));
    EXPECT_EQ(fresh, QStringList({"Dive 9", "Dive 5", "Dive 3"}));

    QStringList names{"Summary", "Dive 9", "Dive 5", "Notes", "Dive 3"};
    const TSheetPlan again = PlanDiveSheet(names, "Dive 5", 5, true);
    // Removed matches the index of the sheet being replaced: 2 for "Dive 5" here, and 1 for "dive
    // 5" in the other-case list below.
    EXPECT_EQ(again.Removed, 2);
    ApplySheetPlan(names, again, "Dive 5");
    // It goes right before the first smaller dive number, past the other sheets between.
    EXPECT_EQ(names, QStringList({"Summary", "Dive 9", "Notes", "Dive 5", "Dive 3"}));
    // Sheet 12 goes before "Dive 9", the first smaller number, not to the front ahead of
    // "Summary". Sheet 1 finds no smaller number and goes last.
    for (int n : {12, 1})
        ApplySheetPlan(names, PlanDiveSheet(names, DiveSheetName(n), n, true), DiveSheetName(n));
    EXPECT_EQ(names,
              QStringList({"Summary", "Dive 12", "Dive 9", "Notes", "Dive 5", "Dive 3", "Dive 1"}));

    // "Dive" parses as 0, which is smaller than 2, so "Dive 2" goes before it at the front.
    QStringList noNumber{"Dive", "Other"};
    ApplySheetPlan(noNumber, PlanDiveSheet(noNumber, "Dive 2", 2, true), "Dive 2");
    EXPECT_EQ(noNumber, QStringList({"Dive 2", "Dive", "Other"}));

    // Sheet names are unique regardless of case: "dive 5" is the sheet the new one replaces.
    QStringList otherCase{"Summary", "dive 5", "Dive 3"};
    const TSheetPlan replaced = PlanDiveSheet(otherCase, "Dive 5", 5, true);
    EXPECT_EQ(replaced.Removed, 1);
    ApplySheetPlan(otherCase, replaced, "Dive 5");
    EXPECT_EQ(otherCase, QStringList({"Summary", "Dive 5", "Dive 3"}));
    EXPECT_TRUE(PlanDiveSheet({"DIVE 5"}, "Dive 5", 5, true).Refill);

    // A dive sheet of number 2147483647 is ordered like the others.
    QStringList large{"Notes", "Dive 4294967297", "Dive 2147483647", "Dive 7"};
    // 2147483648 is one past the 32-bit int maximum, so placing it between 4294967297 and
    // 2147483647 shows the comparison uses 64-bit numbers.
    const qint64 n = 2147483648;
    ApplySheetPlan(large, PlanDiveSheet(large, DiveSheetName(n), n, true), DiveSheetName(n));
    EXPECT_EQ(large, QStringList({"Notes", "Dive 4294967297", "Dive 2147483648", "Dive 2147483647",
                                  "Dive 7"}));

    // Refill follows the last argument when a sheet of that name already exists.
    EXPECT_TRUE(PlanDiveSheet({"Dive 5"}, "Dive 5", 5, true).Refill);
    EXPECT_FALSE(PlanDiveSheet({"Dive 5"}, "Dive 5", 5, false).Refill);
}

TEST(ExcelSheetColumns, ColumnSetIsDecidedOncePerDive) {
    const struct {
        int family;
        std::uint32_t display, settings;
        bool tank, pulse;
    } cases[] = {{24, 0, 0, true, false},         {0, 0x80000000, 0x80000000, true, true},
                 {0, 0, 0x80000000, false, true}, {2, 0x80000000, 0x80000000, false, true},
                 {2, 0, 0, false, false},         {18, 0x80000000, 0x80000000, false, false}};
    for (const auto& c : cases) {
        const TColumnSet set = ProfileColumnSet(c.family, c.display, c.settings);
        EXPECT_EQ(set.Tank, c.tank) << c.family;
        EXPECT_EQ(set.Pulse, c.pulse) << c.family;
    }
}

TEST(ExcelSheetContent, Family24HeadersAndFormatsByUnits) {
    TAppContext context; // the series are built in the context's units
    const auto dive = family24Dive(1800, 10);
    const TExcelSheet metric = BuildProfileSheet(*dive, 7, 4711, {});
    // Empty braces keep all three unit flags off, giving metric. Setting all three switches depth,
    // temperature and pressure to feet, °F and psi.
    const TExcelSheet imperial = BuildProfileSheet(*dive, 7, 4711, {true, true, true});
    const auto headers = [](const TExcelSheet& s) {
        QStringList out;
        for (const TExcelColumn& c : s.Columns)
            out << c.Header + '|' + c.Format;
        return out;
    };
    EXPECT_EQ(headers(metric),
              QStringList({"Dive Time|[m]:ss", "m|0.00", "°C|0.0", "bar|0.0", "RBT|0"}));
    EXPECT_EQ(headers(imperial),
              QStringList({"Dive Time|[m]:ss", "ft|0.0", "°F|0.0", "psi|0", "RBT|0"}));
    EXPECT_EQ(metric.Name, "Dive 7");
    EXPECT_EQ(metric.ModelName, "Corvane Kesto Rul");
    ASSERT_FALSE(metric.Rows.empty());
    EXPECT_EQ(metric.Rows[0][3], 200.0); // tank word 800 quarter bar
    // 200 bar times 14.50377377302092 psi per bar.
    EXPECT_NEAR(imperial.Rows[0][3], 200 * 14.50377377302092, 1e-9);
    EXPECT_NEAR(imperial.Rows[20][1], metric.Rows[20][1] * 3.2808398950131235, 1e-9);
}

// Each header stands above its own column: pulse follows tank pressure and RBT where a dive has
// them, else the temperature.
TEST(ExcelSheetContent, PulseHeaderStandsAboveThePulseColumn) {
    TAppContext context; // the series are built in the context's units
    const auto dive = family24Dive(1800, 10);
    const struct {
        int family;
        std::uint32_t display, settings;
        QStringList headers;
    } cases[] = {
        {2, 0, 0x80000000, {"Dive Time", "m", "°C", "bpm"}},
        {2, 0, 0, {"Dive Time", "m", "°C"}},
        {0, 0x80000000, 0x80000000, {"Dive Time", "m", "°C", "bar", "RBT", "bpm"}},
        {17, 0, 0x80000000, {"Dive Time", "m", "°C", "bpm"}},
    };
    for (const auto& c : cases) {
        // The same decoded samples are reused, and only family, display flags and settings change,
        // so the column choice rests on those three alone.
        dive->ModelFamily = std::uint8_t(c.family);
        dive->DisplayFlags = c.display;
        dive->SettingsWord = c.settings;
        const TExcelSheet sheet = BuildProfileSheet(*dive, 1, 0, {});
        QStringList headers;
        for (const TExcelColumn& col : sheet.Columns)
            headers << col.Header;
        EXPECT_EQ(headers, c.headers) << c.family;
        ASSERT_FALSE(sheet.Rows.empty());
        // The width of row 5 must equal the header count, so no value column is left without a
        // header.
        EXPECT_EQ(sheet.Rows[5].size(), std::size_t(c.headers.size())) << c.family;
        if (c.headers.size() > 4) {
            EXPECT_EQ(sheet.Rows[0][3], 200.0) << c.family; // the tank, not the pulse
        }
    }
}

TEST(ExcelSheetContent, HourLongDiveEndsAtFiftyNineFiftySix) {
    TAppContext context; // the series are built in the context's units
    const auto dive = family24Dive(2820, 50);
    // 2820 cm with 50 bottom minutes yields 900 samples.
    ASSERT_EQ(dive->SampleCount(), 900);
    const TExcelSheet sheet = BuildProfileSheet(*dive, 1, 0, {});
    ASSERT_EQ(sheet.Rows.size(), 900u);
    // Times are stored as fractions of a day, so multiplying by 86400 gives seconds. The last of
    // 900 rows at 4-second steps is 899 × 4 = 3596 s, which is 59:56.
    EXPECT_DOUBLE_EQ(sheet.Rows.back()[0] * 86400, 59 * 60 + 56);
}

// A dive whose samples run past what its sheet gets is marked cut, so the export can say so.
TEST(ExcelSheetContent, DiveLongerThanTheSheetIsMarkedCut) {
    TAppContext context;
    // 2900 minutes is past the 2880 minutes of 48 hours, so decoding stops at the sample limit.
    const auto longDive = family24Dive(1800, 2900); // past 48 hours of 4-second samples
    ASSERT_TRUE(longDive->SampleLimitReached);
    const TExcelSheet cut = BuildProfileSheet(*longDive, 1, 0, {});
    EXPECT_TRUE(cut.Cut);
    EXPECT_EQ(cut.Rows.size(), std::size_t(TDecodedProfile::MaxSamples));
    // The sheet keeps room for two rows beyond its samples within kSheetRowLimit.
    EXPECT_LE(cut.Rows.size() + 2, std::size_t(kSheetRowLimit));
    EXPECT_FALSE(BuildProfileSheet(*family24Dive(1800, 10), 1, 0, {}).Cut);
}

TEST(ExcelSheetContent, SaltWaterDepthIsFreshDepthTimes100Over102_5) {
    TAppContext context; // the series are built in the context's units
    const auto dive = family24Dive(1800, 10);
    // Clearing bit 0x00100000 gives fresh-water depths, and setting it gives salt-water depths.
    // For example, 10 m fresh becomes 10 × 100 / 102.5 ≈ 9.756 m salt.
    dive->SettingsWord &= ~0x00100000u;
    const TExcelSheet fresh = BuildProfileSheet(*dive, 1, 0, {});
    dive->SettingsWord |= 0x00100000u;
    const TExcelSheet salt = BuildProfileSheet(*dive, 1, 0, {});
    // Row 40 must be deeper than 1 m so the ratio is tested on a real depth; row 0 stays at 0.
    ASSERT_GT(fresh.Rows[40][1], 1.0);
    EXPECT_DOUBLE_EQ(salt.Rows[40][1], fresh.Rows[40][1] * 100 / 102.5);
    EXPECT_EQ(fresh.Rows[0][1], 0.0);
}

// An older-format dive through Old and its generated tables: 20-second points, depth from the
// point's centimetres.
TEST(ExcelSheetContent, OlderFormatDiveHasTimeAndDepthOnly) {
    TAppContext context;
    // Per the comment above, the program folder with a trailing slash is where the older decoding
    // finds its generated tables.
    context.SetProgramFolder(qEnvironmentVariable("FL_BIN_DIR") + QLatin1Char('/'));
    std::vector<uint16_t> words;
    for (const double bar : {1.0, 1.0, 59 / 64.0, 0.5, 0.5, 0.5})
        words.push_back(oldtest::DepthWord(bar));
    const std::vector<uint8_t> raw =
        oldtest::ProfileBytes(oldtest::Kind::Plain, oldtest::Header{}, words, 0x00);
    TOldDecodedProfile old(
        QByteArray(reinterpret_cast<const char*>(raw.data()), qsizetype(raw.size())), 1, 0, 0x10, 0,
        0, 0);
    for (const bool feet : {false, true}) {
        // Model 164 picks the old model name, and only the first unit flag, feet, matters for this
        // two-column sheet.
        const TExcelSheet sheet = BuildOldSheet(old, 4, 17, 164, {feet, false, false});
        ASSERT_EQ(sheet.Columns.size(), 2u);
        EXPECT_EQ(sheet.Columns[1].Header, feet ? "ft" : "m");
        EXPECT_EQ(sheet.ModelName, "Orvisto Brev J O2/Brev Q O2");
        ASSERT_EQ(sheet.Rows.size(), 6u);
        // With 20-second points, row 5 falls at 5 × 20 = 100 seconds.
        EXPECT_DOUBLE_EQ(sheet.Rows[5][0] * 86400, 100);
        // Row 3's depth is 9.22 m, or that times 3.2808398950131235 in feet.
        EXPECT_DOUBLE_EQ(sheet.Rows[3][1], 9.22 * (feet ? 3.2808398950131235 : 1));
    }
}

} // namespace
