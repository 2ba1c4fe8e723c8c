#pragma once
// Stored colour integers: the low byte is red, then green, then blue; a value with the high bit set
// names a system colour by its index, mapped to the matching role of the application palette.

#include <QColor>
#include <cstdint>

namespace platform::draw {

constexpr std::int32_t kSystemColor = std::int32_t(0x80000000u);
constexpr std::int32_t clBtnFace = kSystemColor | 15;
constexpr std::int32_t clWindow = kSystemColor | 5;
constexpr std::int32_t clWindowText = kSystemColor | 8;

QColor ColorFromInt(std::int32_t value);
// Plain colours only (system colours are resolved first).
std::int32_t ColorToInt(const QColor& color);

} // namespace platform::draw
