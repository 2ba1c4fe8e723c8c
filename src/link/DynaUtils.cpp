/*
 * Turns a comma-separated parameter text into a byte string. SplitItems cuts the text at commas
 * outside apostrophes. EncodeParamText then trims each item and picks its encoding from its first
 * character, or from a '.' anywhere in it. ReadNumber parses the number after a width letter, and
 * Append writes that value low byte first. Nothing throws: an unreadable number or float becomes
 * zero bytes of the chosen width.
 */
#include "link/DynaUtils.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>
#include <vector>

namespace {

// Only spaces and tabs are cut; an all-blank item becomes empty and is skipped by the caller.
std::string Trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Decimal or "$"-hexadecimal; 0 when unreadable.
std::int64_t ReadNumber(const std::string& s) {
    if (s.empty())
        return 0;
    if (s[0] == '$') {
        // At most 8 hex digits after '$' (size 9), so the value fits 32 bits.
        if (s.size() < 2 || s.size() > 9)
            return 0;
        for (std::size_t i = 1; i < s.size(); ++i)
            if (!IsHex(s[i]))
                return 0;
        return static_cast<std::int64_t>(std::strtoull(s.c_str() + 1, nullptr, 16));
    }
    std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    // The 12-character cap keeps strtoll from overflowing; longer text reads as 0.
    if (i == s.size() || s.size() > 12)
        return 0;
    for (std::size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9')
            return 0;
    return std::strtoll(s.c_str(), nullptr, 10);
}

// Writes the `width` lowest bytes of `v`, low byte first. A negative number cast to unsigned gives
// two's complement, so "w-1" yields FF FF.
void Append(std::string& out, std::uint64_t v, int width) {
    for (int i = 0; i < width; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::vector<std::string> SplitItems(const std::string& text) {
    // Commas inside a quoted item belong to the item.
    std::vector<std::string> items(1);
    bool quoted = false;
    for (char c : text) {
        // Each apostrophe toggles the quoted state, and the apostrophes stay in the item so
        // EncodeParamText can recognise and strip them.
        if (c == '\'')
            quoted = !quoted;
        if (c == ',' && !quoted)
            items.emplace_back();
        else
            items.back() += c;
    }
    return items;
}

} // namespace

std::string EncodeParamText(const std::string& text) {
    std::string out;
    for (const std::string& raw : SplitItems(text)) {
        std::string item = Trim(raw);
        if (item.empty())
            continue;
        if (item.size() >= 2 && item.front() == '\'' && item.back() == '\'') {
            out += item.substr(1, item.size() - 2);
        } else if (item.find('.') != std::string::npos) {
            std::istringstream in(item);
            // The classic locale makes '.' the decimal point whatever the user's locale;
            // unreadable text gives 0.0f, four zero bytes.
            in.imbue(std::locale::classic());
            float f = 0;
            if (!(in >> f))
                f = 0;
            std::uint32_t bits;
            std::memcpy(&bits, &f, 4);
            Append(out, bits, 4);
        } else if (item[0] == '$') {
            std::string digits = item.substr(1, 8);
            bool ok = !digits.empty();
            for (char c : digits)
                ok = ok && IsHex(c);
            std::uint64_t v = ok ? std::strtoull(digits.c_str(), nullptr, 16) : 0;
            // Width is the digit count rounded up to whole bytes: "$0A0B" gives 0B 0A, and "$ABC"
            // gives BC 0A.
            Append(out, v, static_cast<int>((digits.size() + 1) / 2));
        } else if (item[0] == 'b' || item[0] == 'B') {
            Append(out, static_cast<std::uint64_t>(ReadNumber(item.substr(1))), 1);
        } else if (item[0] == 'w' || item[0] == 'W' || item[0] == 'i' || item[0] == 'I') {
            Append(out, static_cast<std::uint64_t>(ReadNumber(item.substr(1))), 2);
        } else if (item[0] == 'l' || item[0] == 'L') {
            Append(out, static_cast<std::uint64_t>(ReadNumber(item.substr(1))), 4);
        } else {
            // A bare number is 2 bytes: "300" gives 2C 01.
            Append(out, static_cast<std::uint64_t>(ReadNumber(item)), 2);
        }
    }
    return out;
}
