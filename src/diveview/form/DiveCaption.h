#pragma once
// The dive window's caption: "Dive" and the model name of the shown dive's family.

#include <QString>
#include <cstdint>

// family: the family byte of the dive (for the older format its family byte); modelWord: the
// profile's display flags (18 and 19 tell their models apart by it; 0 without a profile).
QString DiveCaption(std::uint8_t family, bool oldFormat, std::uint32_t modelWord);

// The family of a dive: the low byte of its type, or for type byte 17 the type shifted right by
// 12 and cut to a byte.
std::uint8_t DiveModelFamily(std::int32_t diveComputerType);
