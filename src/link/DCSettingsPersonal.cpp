/*
 * Converts the owner and emergency texts between the computer's zero-filled UTF-8 fields and the
 * editor's lines split by "\n". It also judges whether an edit broke the line-count or line-size
 * rule and builds the language box items. FieldOfEditorText and EditorTextOfField build on
 * TextOfField and FieldOfText. BrokenTextRule compares Measure of the text before and after an
 * edit, and TextRuleWarning words the result.
 */
#include "link/DCSettingsPersonal.h"

#include "link/files/FileHeader.h"

#include <algorithm>

namespace dcsettings {

std::string TextOfField(const std::string& field) {
    // find yields npos when the field holds no zero, and min turns that into the whole field.
    return field.substr(0, std::min(field.find('\0'), field.size()));
}

std::string FieldOfText(std::string_view utf8, std::size_t fieldSize) {
    std::string field(fieldSize, '\0');
    if (fieldSize == 0)
        return field;
    // fieldSize - 1 keeps room for at least one zero. For example, "aé" (61 C3 A9) into 3 bytes
    // gives n = 2, which lands on A9 and backs up to 1, so the field holds "a" and two zeros.
    std::size_t n = std::min(utf8.size(), fieldSize - 1);
    // Never end inside a multi-byte character: back up over its continuation bytes.
    if (n < utf8.size())
        while (n > 0 && (std::uint8_t(utf8[n]) & 0xC0) == 0x80)
            --n;
    std::copy_n(utf8.data(), n, field.begin());
    return field;
}

std::string FieldOfEditorText(std::string_view editorText) {
    std::string joined;
    std::size_t start = 0;
    // At most TDCSettings::TextLines lines are taken and the rest are dropped. An empty text still
    // makes one empty line, and a text ending in "\n" makes a last empty line.
    for (std::size_t line = 0; line < TDCSettings::TextLines && start <= editorText.size();
         ++line) {
        const std::size_t end = std::min(editorText.find('\n', start), editorText.size());
        std::string text(editorText.substr(start, end - start));
        // Drops the CR of a line typed with CR LF, so that the join below adds exactly one.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (line > 0)
            joined += "\r\n";
        joined += TDCSettings::CutLine(text);
        start = end + 1;
    }
    std::string field = FieldOfText(joined);
    TDCSettings::TrimLineEnds(field);
    return field;
}

std::string EditorTextOfField(const std::string& field) {
    std::string text = TextOfField(field);
    std::string out;
    out.reserve(text.size());
    // Only a CR followed by LF is dropped; a lone CR stays.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

namespace {

// The lines of an editor text and the bytes they carry past a line block's room (whole
// characters, as a block is cut).
struct TTextMeasure {
    std::size_t Lines = 0;
    std::size_t BytesPastRoom = 0;
};

TTextMeasure Measure(std::string_view text) {
    TTextMeasure m;
    std::size_t start = 0;
    // Each round moves past one line break: at most one round a byte.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line(text.substr(start, end - start));
        // Counts the bytes CutLine would remove from each line. An empty text, or one ending in
        // "\n", counts one more empty line.
        m.BytesPastRoom += line.size() - TDCSettings::CutLine(line).size();
        ++m.Lines;
        start = end + 1;
    }
    return m;
}

} // namespace

TTextRule BrokenTextRule(std::string_view before, std::string_view after) {
    const TTextMeasure was = Measure(before), now = Measure(after);
    // Growth counts, not the level: 22 lines cut to 21 passes, while 20 lines grown to 21 fails.
    // The line-room rule is checked only when the line count passed.
    if (now.Lines > std::size_t(TextLines) && now.Lines > was.Lines)
        return TTextRule::TwentyLines;
    if (now.BytesPastRoom > was.BytesPastRoom)
        return TTextRule::LineRoom;
    return TTextRule::Kept;
}

std::string TextRuleWarning(TTextRule rule, const std::string& fieldName) {
    switch (rule) {
    case TTextRule::TwentyLines:
        return fieldName + ":\n" + TwentyLinesWarning;
    case TTextRule::LineRoom:
        return fieldName + ": a line holds " + std::to_string(TDCSettings::LineBytes) +
               " bytes (an accented letter takes two or three); the change that made a line "
               "longer was not taken.";
    case TTextRule::Kept:
        break;
    }
    // Kept yields an empty message.
    return {};
}

std::vector<std::string> LanguageItems(const std::string& languageList, std::string& error) {
    std::vector<std::string> items;
    const auto entries = ReadDirectory(languageList, error);
    // On failure no items are built at all.
    if (!entries)
        return items;
    for (const TFileHeader& h : *entries)
        items.push_back(h.NameText() + " (" + std::to_string(int(h.Index)) + ")");
    return items;
}

} // namespace dcsettings
