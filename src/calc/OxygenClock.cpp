/*
 * Turns ppO2 into a CNS limit from a table of linear segments, then advances the CNS percentage by
 * the share of that limit used, or decays it below 0.5 bar.
 */
#include "calc/OxygenClock.h"

#include <array>
#include <cmath>

namespace calc {
namespace {

struct Segment {
    double upTo; // ppO2 bound of the segment (bar)
    double slope;
    double intercept;
};

constexpr std::array<Segment, 7> kSegments{{
    {0.6, -1800, 1800},
    {0.7, -1500, 1620},
    {0.8, -1200, 1410},
    {0.9, -900, 1170},
    {1.1, -600, 900},
    {1.5, -300, 570},
    {1.65, -750, 1245},
}};

constexpr double kDecayHalfTime = 90.0;

} // namespace

double cnsLimitMinutes(double ppO2) {
    if (ppO2 < 0.5)
        return 0;
    for (const Segment& s : kSegments)
        if (ppO2 <= s.upTo)
            return s.slope * ppO2 + s.intercept;
    const Segment& last = kSegments.back();
    return last.slope * last.upTo + last.intercept;
}

double advanceCns(double cns, double ppO2, double minutes) {
    if (ppO2 < 0.5)
        return cns * std::exp2(-minutes / kDecayHalfTime);
    // The limit is never 0 here, because that case returns above. For example, 10 min at 1.2 bar
    // adds 100 × 10 / 210 ≈ 4.76 %.
    return cns + 100.0 * minutes / cnsLimitMinutes(ppO2);
}

} // namespace calc
