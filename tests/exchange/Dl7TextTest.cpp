#include "exchange/dl7/Dl7Text.h"
#include "exchange/dl7/InstallationId.h"

#include "core/base/Registry.h"

#include "core/base/AppContext.h"
#include "platform/dialogs/Prompts.h"
#include "support/QtPrinters.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(Dl7Phone, PartsJoinedByCaret) {
    const struct {
        const char* text;
        const char* parts;
    } cases[] = {
        {"", ""},
        {"+49 (0)30 1234-567", "+49^030^1234567"}, // a zero in parentheses joins the area
        {"+41 (012) 34 56 789 / 0123", "+41^012^3456789^0123"}, // an extension after "/"
        {"+49 30 1234", "+49^30^1234"},                         // the first word is the country
        {"030 1234567", "^030^1234567"},                        // no country
        {"  (089)  555-12 ", "^089^55512"},
        {"1234567", ""}, // no area part
        {"+", ""},
        {"+49 (0)301234", "+49^0^301234"}, // the ")" placed on a digit keeps it
    };
    for (const auto& c : cases)
        EXPECT_EQ(dl7::FormatPhone(QString::fromLatin1(c.text)), QString::fromLatin1(c.parts))
            << c.text;
}

TEST(Dl7Phone, FindWordEnd) {
    const struct {
        const char* text;
        int from, end;
    } cases[] = {
        {"ab cd", 1, 3},  // the blank after the word
        {"  ab  ", 1, 5}, // blanks before it skipped
        {"abc", 1, 1},    // a word to the end gives its first character
        {"ab cd", 3, 0},  // a word within the last two characters
        {"", 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dl7::FindWordEnd(QString::fromLatin1(c.text), c.from), c.end)
            << c.text << " from " << c.from;
}

TEST(Dl7Text, MedicationListHasNoEmptyOrPaddedComponents) {
    EXPECT_EQ(dl7::MedicationText(QStringLiteral("Aspirin, , Ibuprofen")), "Aspirin^Ibuprofen");
    EXPECT_EQ(dl7::MedicationText(QStringLiteral(" a ,b,, c ")), "a^b^c");
    EXPECT_EQ(dl7::MedicationText(QString()), "");
}

TEST(Dl7Text, FreeTextCannotBreakASegment) {
    EXPECT_EQ(dl7::FreeText(QStringLiteral("a|b\r\nc")), "a b  c");
    EXPECT_EQ(dl7::FreeText(QStringLiteral("Jo^Ann~B\\C&D")), "Jo Ann B C D");
}

TEST(Dl7Text, DatesToTheSecondAndDamagedValuesBounded) {
    EXPECT_EQ(dl7::DateTimeText(46000.01), "20251209001424"); // 864 s, not 863.99...
    EXPECT_EQ(dl7::DateTimeText(46000.999999999), "20251209235959");
    EXPECT_EQ(dl7::DateTimeText(1e12), "");
    EXPECT_EQ(dl7::DateText(-1e300), "");
    EXPECT_EQ(dl7::Rounded(1e300), "9000000000000000");
    EXPECT_EQ(dl7::Rounded(std::nan("")), "0");
}

// The Windows Western code page: ASCII and Latin-1 letters as they are, the 27 characters of
// 0x80-0x9F at their places, accents composed first, one "?" per character it lacks.
TEST(Dl7Text, WindowsWesternBytes) {
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("abc|^~"), "abc|^~"},
        {QStringLiteral("\u00e9\u00df\u00ff\u00a0"), "\xe9\xdf\xff\xa0"},
        {QStringLiteral("\u20ac\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152"
                        "\u017d"),
         "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8e"},
        {QStringLiteral("\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153"
                        "\u017e\u0178"),
         "\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9a\x9b\x9c\x9e\x9f"},
        {QStringLiteral("e\u0301A\u0308"), "\xe9\xc4"},       // composed first
        {QStringLiteral("\U0001F30A"), "?"},                  // one character, one "?"
        {QStringLiteral("\u0101\u0080\u0081\u4e2d"), "????"}, // lacking, also the C1 controls
    };
    for (const auto& c : cases)
        EXPECT_EQ(dl7::WindowsWestern(c.text), c.bytes) << c.text.toStdString();
}

TEST(Dl7Text, ZoneOffsetFromTheBias) {
    EXPECT_EQ(dl7::ZoneText(0), "+0000");
    EXPECT_EQ(dl7::ZoneText(-60), "+0100"); // an hour east of UTC
    EXPECT_EQ(dl7::ZoneText(330), "-0530");
}

TEST(Dl7Text, DecimalsUseAFullStopWhateverTheLocale) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    context.Locale.DecimalSeparator = QLatin1Char(',');
    EXPECT_EQ(dl7::Decimal(12.5), "12.5");
    EXPECT_EQ(dl7::Decimal(0.07), "0.07");
    EXPECT_EQ(dl7::Decimal(3), "3");
    EXPECT_EQ(dl7::Rounded(-3.5), "-3"); // floor of value + 0.5
    EXPECT_EQ(dl7::GasText(20.6), "1.21");
    EXPECT_EQ(dl7::GasText(32.4), "2.32");
}

} // namespace

namespace {

// The id is made once and then read back; a damaged stored value is made anew.
TEST(Dl7InstallationId, MadeOnceAndKept) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    WriteRegString(QStringLiteral("\\DL7"), QStringLiteral("InstallationId"),
                   QStringLiteral("12x"));
    const QString id = dl7::InstallationId();
    EXPECT_TRUE(dl7::IsInstallationId(id)) << id.toStdString();
    EXPECT_EQ(id.size(), 12);
    EXPECT_EQ(dl7::InstallationId(), id);
    EXPECT_EQ(ReadRegString(QStringLiteral("\\DL7"), QStringLiteral("InstallationId")), id);
}

} // namespace
