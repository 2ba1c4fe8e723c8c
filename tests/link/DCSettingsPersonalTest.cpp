// The personalization page's rules: stored texts, the twenty-line limit, the language list.

#include "link/DCSettingsPersonal.h"

#include <gtest/gtest.h>

using namespace dcsettings;

namespace {

std::string Le32(std::uint32_t v) {
    return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
}

std::string LanguageEntry(std::string_view name) {
    std::string e(32, '\0');
    e[6] = 3;
    std::copy(name.begin(), name.end(), e.begin() + 12);
    return e;
}

TEST(DCSettingsPersonal, TextsAreStoredZeroFilled) {
    const std::string field = FieldOfText("Jo\xC3\xABl");
    ASSERT_EQ(field.size(), TDCSettings::TextSize);
    EXPECT_EQ(field.substr(0, 6), std::string("Jo\xC3\xABl") + '\0');
    EXPECT_EQ(field.find_first_not_of('\0', 6), std::string::npos);
    EXPECT_EQ(TextOfField(field), "Jo\xC3\xABl");
    EXPECT_EQ(TextOfField(std::string(4, 'a')), "aaaa"); // no zero: the whole field
    // A two-byte character whose second byte would take the zero's place is left out whole.
    const std::string cut = FieldOfText(std::string(30, 'a') + "\xC3\xA9", 32);
    EXPECT_EQ(TextOfField(cut), std::string(30, 'a'));
    EXPECT_EQ(TextOfField(FieldOfText(std::string(29, 'a') + "\xC3\xA9", 32)),
              std::string(29, 'a') + "\xC3\xA9");
}

// An edit is refused when it adds a line past the twentieth or bytes past a line's 31-byte room
// (a character that would cross it counts whole); what a text already broke does not count
// against an edit that does not add to it.
TEST(DCSettingsPersonal, AnEditThatBreaksATextRuleIsRefused) {
    const std::string a30(30, 'a'), a31(31, 'a'), e = "\xC3\xA9", euro = "\xE2\x82\xAC";
    std::string twenty;
    for (int i = 1; i <= 20; ++i)
        twenty += "line " + std::to_string(i) + (i < 20 ? "\n" : "");
    struct Case {
        const char* name;
        std::string before, after;
        TTextRule broken;
    } cases[] = {
        {"a letter on a short line", "ab", "abc", TTextRule::Kept},
        {"the 31st byte", a30, a31, TTextRule::Kept},
        {"the 32nd byte", a31, a31 + "b", TTextRule::LineRoom},
        {"a two-byte letter ending on the 31st byte", std::string(29, 'a'),
         std::string(29, 'a') + e, TTextRule::Kept},
        {"a two-byte letter ending on the 32nd byte", a30, a30 + e, TTextRule::LineRoom},
        {"a three-byte letter past the room", std::string(29, 'a'), std::string(29, 'a') + euro,
         TTextRule::LineRoom},
        {"forty letters pasted at the end", "Dana\n+00 123", "Dana\n+00 123" + std::string(40, 'x'),
         TTextRule::LineRoom},
        {"a line break inside a long line", a31 + "bc", a31 + "\nbc", TTextRule::Kept},
        {"a long line shortened", a31 + "bcd", a31 + "bc", TTextRule::Kept},
        {"a letter added to a line already too long", a31 + "b", a31 + "bc", TTextRule::LineRoom},
        {"twenty lines", twenty.substr(0, twenty.rfind('\n')), twenty, TTextRule::Kept},
        {"a 21st line", twenty, twenty + "\n", TTextRule::TwentyLines},
        {"twenty-one lines pasted", "", twenty + "\nmore", TTextRule::TwentyLines},
        {"a 22nd line removed", twenty + "\n\n", twenty + "\n", TTextRule::Kept},
        {"emptied", twenty, "", TTextRule::Kept},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BrokenTextRule(c.before, c.after), c.broken) << c.name;
    EXPECT_EQ(TextRuleWarning(TTextRule::LineRoom, "Owner information")
                  .rfind("Owner information: a line holds 31 bytes", 0),
              0u);
    EXPECT_EQ(TextRuleWarning(TTextRule::TwentyLines, "Emergency information"),
              "Emergency information:\nSorry, just twenty lines available.\nPress CLEAR to start "
              "from scratch");
}

TEST(DCSettingsPersonal, TheLanguageListOfThreeEntries) {
    const std::string list = Le32(4 + 3 * 32) + LanguageEntry("English") +
                             LanguageEntry("Deutsch") + LanguageEntry("Espa\xC3\xB1ol");
    std::string error;
    const auto items = LanguageItems(list, error);
    ASSERT_EQ(items.size(), 3u) << error;
    EXPECT_EQ(items[0], "English (1)");
    EXPECT_EQ(items[2], "Espa\xC3\xB1ol (3)");
    // A length beyond the bytes received is refused, not read past.
    EXPECT_TRUE(LanguageItems(Le32(4 + 4 * 32) + LanguageEntry("English"), error).empty());
    EXPECT_FALSE(error.empty());
}

TEST(DCSettingsPersonal, TheEditorsTextAsTheComputerHoldsIt) {
    // A two-byte character ending on a line's 31st byte fits; one that would end on the 32nd is
    // left out whole, as the computer's line blocks carry 31 bytes.
    const std::string fits = std::string(29, 'a') + "\xC3\xA9";
    const std::string over = std::string(30, 'b') + "\xC3\xA9";
    const std::string field = FieldOfEditorText(fits + "\n" + over + "\n");
    ASSERT_EQ(field.size(), TDCSettings::TextSize);
    EXPECT_EQ(TextOfField(field), fits + "\r\n" + std::string(30, 'b'));
    EXPECT_EQ(EditorTextOfField(field), fits + "\n" + std::string(30, 'b'));
    // Each of the twenty blocks written carries the line whole.
    EXPECT_EQ(TDCSettings::TextBlock(field, 0).substr(0, 31), fits);
    EXPECT_EQ(EditorTextOfField(FieldOfEditorText("")), "");
}

} // namespace
