#pragma once
// What the program is: its version and the run-time libraries it needs by ProgID.

#include <cstdint>

// The program version times 10000 (shown as 2.0301).
inline constexpr std::int32_t ProgramVersion = 20301;

// Required run-time libraries by ProgID.
inline constexpr const char* ProgIdCalculate = "Calculate.Calc";
inline constexpr const char* ProgIdOld = "Old.OldPelagrin";
