#pragma once
// How long an answer of a dive computer may be. Thread: any.

#include <cstdint>

// The longest length-prefixed answer, its length field included: the link refuses a longer one,
// so no dive memory image may be larger.
inline constexpr std::int32_t MaxPrefixedAnswerLength = 16 * 1024 * 1024;
