#pragma once
// Bit names of the two switch words of TDCSettings. Some bits mean different things on model 17
// and on the other models; both names are given.

#include <cstdint>

// SwitchesA
inline constexpr std::uint32_t swWorkloadHighest = 0x100; // model 17
inline constexpr std::uint32_t swWorkloadResp = 0x200;    // model 17
inline constexpr std::uint32_t swPDIS = 0x400;
inline constexpr std::uint32_t swRBT0Alarm = 0x800;
inline constexpr std::uint32_t swGauge = 0x1000;
inline constexpr std::uint32_t swMixResInt = 0x2000;
inline constexpr std::uint32_t swFeet = 0x4000;
inline constexpr std::uint32_t swFahrenheit = 0x8000;
inline constexpr std::uint32_t swAmPm = 0x10000;
inline constexpr std::uint32_t swClockAlarm = 0x20000;
inline constexpr std::uint32_t swPsi = 0x40000;           // model 17
inline constexpr std::uint32_t swDepthLimit = 0x40000;    // other models
inline constexpr std::uint32_t swBarGraph = 0x80000;      // model 17
inline constexpr std::uint32_t swDiveTimeLimit = 0x80000; // other models
inline constexpr std::uint32_t swSaltWater = 0x100000;
inline constexpr std::uint32_t swWaterContacts = 0x200000;
inline constexpr std::uint32_t swSilent = 0x02000000;
inline constexpr std::uint32_t swSafetyStopAuto = 0x10000000;
inline constexpr std::uint32_t swSafetyStopOff = 0x20000000;
inline constexpr std::uint32_t swPMG = 0x40000000;
inline constexpr std::uint32_t swHeartRate = 0x80000000;

// SwitchesB (model 17)
inline constexpr std::uint32_t swbRotateDisplay = 0x80000000;
inline constexpr std::uint32_t swbWorkloadHR = 0x40000000;
inline constexpr std::uint32_t swbPPO2MaxOn = 0xC0; // both bits: the ppO2 maximum is in force
