// The owner and emergency texts: lines of at most 31 bytes separated by CR LF in a zero-filled
// field of 660 bytes.

#include "link/DCSettings.h"

#include <algorithm>

std::string TDCSettings::TextOf(const std::string& field) {
    return field.substr(0, std::min(field.find('\0'), TextSize));
}

std::string TDCSettings::TextField(const std::string& text) {
    std::string field = TextOf(text);
    field.resize(TextSize, '\0');
    return field;
}

void TDCSettings::TrimLineEnds(std::string& field) {
    for (std::size_t i = field.size(); i-- > 0;) {
        char c = field[i];
        if (c == '\r' || c == '\n')
            field[i] = '\0';
        else if (c != '\0')
            break;
    }
}

std::string TDCSettings::CutLine(const std::string& line, std::size_t limit) {
    if (line.size() <= limit)
        return line;
    auto continuation = [&](std::size_t i) { return (std::uint8_t(line[i]) & 0xC0) == 0x80; };
    std::size_t n = limit;
    while (n > 0 && limit - n < 3 && continuation(n))
        --n;
    // Only a lead byte starts the character that did not fit; other bytes are no UTF-8.
    if (n < limit && std::uint8_t(line[n]) < 0xC0)
        n = limit;
    return line.substr(0, n);
}

std::string TDCSettings::TextBlock(const std::string& field, std::size_t block) {
    const std::size_t end = std::min(field.find('\0'), std::min(field.size(), TextSize));
    std::size_t pos = 0;
    std::string line;
    for (std::size_t b = 0; b <= block; ++b) {
        std::size_t lineEnd = std::min(field.find('\r', pos), end);
        line = field.substr(pos, lineEnd - pos);
        // The next line starts after this one's CR LF, never past the text's end.
        pos = std::min(lineEnd + 2, end);
    }
    line = CutLine(line);
    line.resize(LineBytes + 1, '\0');
    return line;
}
