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

// Each editor line keeps what its 31-byte block carries, cut before a character that would cross
// its end; the line breaks stay.
TEST(DCSettingsPersonal, EditorLinesAreCutToTheirRoom) {
    const std::string a30(30, 'a'), b30(30, 'b');
    struct Case {
        std::string text, kept;
        bool cut;
    } cases[] = {
        {a30 + "\xC3\xA9"
               "b",
         a30, true},
        {"x\n" + b30 + "\xE2\x82\xAC\xC3\xBC\n", "x\n" + b30 + "\n", true},
        {std::string(29, 'c') + "\xC3\xA9\n\n", std::string(29, 'c') + "\xC3\xA9\n\n", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(CutEditorLines(text), c.cut) << c.text;
        EXPECT_EQ(text, c.kept) << c.text;
    }
    EXPECT_EQ(LineCutWarning("Owner information").rfind("Owner information: ", 0), 0u);
}

TEST(DCSettingsPersonal, TheTwentyFirstLineIsRefused) {
    std::string twenty;
    for (int i = 1; i <= 20; ++i)
        twenty += "line " + std::to_string(i) + (i < 20 ? "\n" : "");
    struct Case {
        std::string text;
        bool dropped;
        std::string after;
    } cases[] = {
        {twenty, false, twenty},
        {twenty + "\nextra", true, twenty},
        {twenty + "\n", true, twenty},
        {twenty + "\nextra\nmore", true, twenty + "\nmore"},
    };
    for (Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(DropTwentyFirstLine(text), c.dropped);
        EXPECT_EQ(text, c.after);
    }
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
