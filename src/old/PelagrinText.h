#pragma once
// The texts of Pelagrin logbooks, as the IOldPelagrin text getters hand them out, to Unicode.
// The files were written on Windows in code page 1252, which differs from Latin-1 only in the
// range 0x80-0x9F.

#include <string>

namespace old {

inline char16_t Windows1252Char(unsigned char byte) {
    // 0x81, 0x8D, 0x8F, 0x90 and 0x9D are unassigned: they keep their own code points.
    static constexpr char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    return byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : char16_t(byte);
}

// A zero-terminated text of a logbook; an empty text for none.
inline std::u16string PelagrinText(const char* text) {
    std::u16string s;
    for (const char* p = text; p && *p; ++p)
        s.push_back(Windows1252Char(static_cast<unsigned char>(*p)));
    return s;
}

} // namespace old
