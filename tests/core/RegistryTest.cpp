/*
 * Tests the settings functions against their ini file, and the non-digit replacement helpers
 * against two locales. The fixture sets its own registry base key on the context and empties the
 * whole file before every test. Free functions such as UserSettings() and ReadRegString() pick up
 * that key, so each test reads only what it wrote. Text reads return the stored text unchanged,
 * while integer and bool reads are strict.
 */
#include "core/base/Registry.h"
#include "core/base/AppContext.h"
#include "core/base/LocaleFormats.h"
#include "core/base/NonDigitText.h"

#include <QFileInfo>
#include <QLocale>
#include <gtest/gtest.h>

namespace {
struct RegistryTest : ::testing::Test {
    TAppContext context;
    void SetUp() override {
        context.Switches.RegistryBaseKey = QStringLiteral("Software\\FathomlogRegistryTest");
        // An empty section name addresses the top level, so this empties the whole file rather
        // than one section.
        UserSettings().removeSection({});
    }
};
} // namespace

TEST_F(RegistryTest, FileFollowsTheBaseKey) {
    EXPECT_TRUE(
        UserSettings().filePath().endsWith("/FathomlogRegistryTest/FathomlogRegistryTest.ini"));
}

TEST_F(RegistryTest, ReadsConvertTextsLikeTheProgramWroteThem) {
    struct Case {
        const char* text; // nullptr: value missing
        std::int32_t asInteger;
        bool asBool;
    };
    // Integers are parsed from the whole text as 32 bits: 12abc and 2147483648, one past the
    // largest int32, both read 0. Only the exact text True reads true, so true, TRUE and 1 read
    // false.
    const Case cases[] = {
        {nullptr, 0, false}, {"", 0, false},           {"42", 42, false}, {"-17", -17, false},
        {"12abc", 0, false}, {"2147483648", 0, false}, {"True", 0, true}, {"true", 0, false},
        {"False", 0, false}, {"TRUE", 0, false},       {"1", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(missing)");
        // Removing the value first makes the missing case really missing, since the previous case
        // wrote it.
        UserSettings().removeSection("\\Main");
        if (c.text)
            WriteRegString("\\Main", "Value", QString::fromUtf8(c.text));
        EXPECT_EQ(ReadRegString("\\Main", "Value"), QString::fromUtf8(c.text ? c.text : ""));
        EXPECT_EQ(ReadRegInteger("\\Main", "Value"), c.asInteger);
        EXPECT_EQ(ReadRegBool("\\Main", "Value"), c.asBool);
        // Only existence tells an empty stored text from a missing value; both read as empty, 0
        // and false.
        EXPECT_EQ(RegValueExists("\\Main", "Value"), c.text != nullptr);
    }
}

TEST_F(RegistryTest, MissingSectionsAndBadFilesReadAsEmpty) {
    EXPECT_FALSE(RegValueExists("\\Nowhere", "Value"));
    EXPECT_FALSE(UserSettings().sectionExists("\\Nowhere"));
    WriteRegString("", "OriginalName", "Fathomlog");
    EXPECT_EQ(ReadRegString("", "OriginalName"), "Fathomlog");
    EXPECT_FALSE(RegValueExists("\\Main", "OriginalName"));

    // A base key whose file cannot exist: reads are empty, writes vanish silently.
    context.Switches.RegistryBaseKey = QStringLiteral("Software\\bad\0name");
    WriteRegString("\\Main", "A", "1");
    EXPECT_EQ(ReadRegString("\\Main", "A"), QString());
    EXPECT_EQ(ReadRegInteger("\\Main", "A"), 0);
}

TEST(ReplaceNonDigits, EveryNonDigitBecomesTheSeparator) {
    TAppContext german;
    german.Locale = LocaleFormats::fromLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ReplaceNonDigitsByDot("2,0301"), "2.0301");
    // The minus sign is a non-digit too, so -12a3 gives .12.3 and the sign is lost.
    EXPECT_EQ(ReplaceNonDigitsByDot("-12a3"), ".12.3");
    EXPECT_EQ(ReplaceNonDigitsByDot(""), "");
    EXPECT_EQ(ReplaceNonDigitsByDot(QString::fromUtf8("4²5")), "4.5") << "only 0-9 are digits";
    EXPECT_EQ(ReplaceNonDigitsByDecimalSeparator("46000.5"), "46000,5");
    EXPECT_EQ(ReplaceNonDigitsByTimeSeparator("12.34"), "12:34");
    EXPECT_EQ(ReplaceNonDigitsByDateSeparator("1/2/2024"), "1.2.2024");
    // For universal time the first non-digit becomes a colon and each later one a space, so
    // 12.34.56 gives 12:34 56.
    EXPECT_EQ(ReplaceNonDigitsForUniversalTime("12.34.56"), "12:34 56");
    EXPECT_EQ(ReplaceNonDigitsForUniversalTime("12 34 56 7"), "12:34 56 7");

    // Constructing this second context switches the separators the helpers use from the German
    // ones to the US English ones.
    TAppContext english;
    english.Locale = LocaleFormats::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(ReplaceNonDigitsByDecimalSeparator("46000,5"), "46000.5");
    EXPECT_EQ(ReplaceNonDigitsByDateSeparator("1.2.2024"), "1/2/2024");
}
