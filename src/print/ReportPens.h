#pragma once
// Pen widths of the reports' frames are given in screen pixels (96 per inch), as the windows
// the reports copy draw them; on paper they keep that size.

namespace print {

inline constexpr double kScreenDotsPerInch = 96;
inline constexpr double kMmPerScreenPixel = 25.4 / kScreenDotsPerInch;

inline constexpr double PenMm(int pixels) {
    return pixels * kMmPerScreenPixel;
}

} // namespace print
