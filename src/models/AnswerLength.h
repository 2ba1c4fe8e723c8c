#pragma once
// How long an answer of a dive computer, and a file a Zenthra keeps, may be. Thread: any.

#include <cstdint>

// The longest length-prefixed answer, its length field included: the link refuses a longer one,
// so no dive memory image may be larger.
inline constexpr std::int32_t MaxPrefixedAnswerLength = 16 * 1024 * 1024;

// The largest file (language, picture or whole firmware, entries included) a Zenthra keeps: it
// refuses the upload of a larger one.
inline constexpr std::int32_t ZenthraLargestFile = 4 * 1024 * 1024;
