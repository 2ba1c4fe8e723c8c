#pragma once
// The personalization page's rules (model 17), free of widgets: the owner and emergency texts as
// the computer stores them, their twenty-line limit, and the language list's items.

#include "link/DCSettings.h"

#include <string>
#include <string_view>
#include <vector>

namespace dcsettings {

inline constexpr int TextLines = 20;
inline constexpr const char* TwentyLinesWarning =
    "Sorry, just twenty lines available.\nPress CLEAR to start from scratch";

// The stored text (UTF-8, up to the first zero byte) as shown.
std::string TextOfField(const std::string& field);
// The text as stored: the field zero-filled, the UTF-8 text and its zero at the start. A text
// that does not fit is cut at the last whole character that leaves room for the zero.
std::string FieldOfText(std::string_view utf8, std::size_t fieldSize = TDCSettings::TextSize);
// The editor's text (lines split by "\n") as the computer will hold it: each line cut to the bytes
// a line block carries (never inside a character), lines joined by CR LF, zero-filled.
std::string FieldOfEditorText(std::string_view editorText);
// The stored text as the editor shows it: lines split by "\n".
std::string EditorTextOfField(const std::string& field);
// The rules an edit of the owner or emergency text must keep. They are checked once the edit is
// done (never inside it); an edit that breaks one is refused whole and the text before it stays.
enum class TTextRule {
    Kept,
    TwentyLines, // the edit made the text longer than twenty lines
    LineRoom,    // the edit put more bytes on a line than a line block carries
};
// The rule that the edit from `before` to `after` (editor texts, lines split by "\n") broke. Only
// what the edit added counts: a text read from the computer that already breaks a rule can still
// be shortened.
TTextRule BrokenTextRule(std::string_view before, std::string_view after);
// The refusal's message, naming the field and the rule.
std::string TextRuleWarning(TTextRule rule, const std::string& fieldName);

// The items of the language box: each entry's name + " (" + its index + ")". Empty, with `error`
// set, when the list does not fit the bytes received.
std::vector<std::string> LanguageItems(const std::string& languageList, std::string& error);

} // namespace dcsettings
