/*
 * Turns a pO2 limit and O2 share into the depth shown on the gas page. For families 0-2 and 19, a
 * value scaled from the limit by the O2 share loses the altitude class's surface pressure, both in
 * mbar. Other families convert the limit unchanged.
 */
#include "diveview/form/GasMod.h"

#include "core/decode/ProfileConversions.h"

#include <algorithm>
#include <array>

namespace {
// Surface pressures of the altitude classes, 1/4096 bar.
constexpr std::array<std::int64_t, 5> kSurface{4096, 3776, 3392, 3024, 2544};
} // namespace

double ComputeGasMod(int ppO2Limit, int o2Percent, const TGasModDive& dive) {
    std::int64_t m = ppO2Limit;
    if (dive.Family <= 2 || dive.Family == 19) {
        const std::int64_t f = o2Percent <= 21 ? 0x3500 : std::int64_t(o2Percent) * 655;
        // Adding f/2 rounds the division to the nearest integer.
        const std::int64_t p = (std::int64_t(ppO2Limit) * 66828 + f / 2) / f;
        // (x*1000+2048)>>12 rounds 1/4096 bar to mbar: class 0 gives 1000 and class 1 gives 922.
        // An out-of-range class takes the nearest end of the table.
        const std::int64_t s =
            (kSurface[std::clamp(dive.AltitudeIdx, 0, int(kSurface.size()) - 1)] * 1000 + 2048) >>
            12;
        // Zero, not negative, when the surface pressure reaches the scaled value.
        m = p > s ? p - s : 0;
    }
    if (dive.LengthUnit == 1)
        return PressureToFeet(int(m), dive.Salt);
    return PressureToDecimetres(int(m), dive.Salt) / 10.0;
}
