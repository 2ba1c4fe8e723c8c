#pragma once
// The CNS oxygen clock: the share of the single-exposure oxygen limit used up, from the NOAA
// limits (piecewise linear between the published points). Plain functions; nothing is thrown.

namespace calc {

// Single-exposure limit in minutes at ppO2 (bar); 0 below 0.5 bar (no accrual). Above 1.65 bar
// the limit stays at 7.5 min, the end of the 1.5-1.65 bar segment.
double cnsLimitMinutes(double ppO2);

// CNS % after `minutes` at ppO2, starting from cns %. Below 0.5 bar the clock decays with a
// 90-minute half-time.
double advanceCns(double cns, double ppO2, double minutes);

} // namespace calc
