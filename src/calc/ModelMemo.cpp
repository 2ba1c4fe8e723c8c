/*
 * Keeps the model's most recent answers and returns a stored one when every argument matches bit
 * for bit. Factors are kept one per microbubble level. Plans and no-stop times are kept in
 * two-entry rings: a miss computes the answer, overwrites the next slot in turn and advances the
 * cursor.
 */
#include "calc/ModelMemo.h"

#include <bit>
#include <cstring>

namespace calc {
namespace {

// Bit for bit: -0 and 0 are different arguments, and no NaN is ever the same as itself.
bool same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Compares the raw bytes of the whole array, so each element follows the same bit-for-bit rule as
// the scalar overload.
template <std::size_t N> bool same(const std::array<double, N>& a, const std::array<double, N>& b) {
    return std::memcmp(a.data(), b.data(), sizeof(double) * N) == 0;
}

bool same(const Adaptation& a, const Adaptation& b) {
    return a.workload == b.workload && a.temperatureLoad == b.temperatureLoad;
}

bool same(const PlanInput& a, const PlanInput& b) {
    if (!same(a.ambient, b.ambient) || !same(a.surface, b.surface) ||
        a.atAltitude != b.atAltitude || !same(a.inertFraction, b.inertFraction) ||
        a.switchGasCount != b.switchGasCount)
        return false;
    // Runs over every slot of switchGases, not only the first switchGasCount, so differing values
    // in unused slots also count as a miss.
    for (std::size_t g = 0; g < a.switchGases.size(); ++g)
        if (!same(a.switchGases[g].oxygen, b.switchGases[g].oxygen) ||
            !same(a.switchGases[g].maxAmbient, b.switchGases[g].maxAmbient))
            return false;
    return true;
}

} // namespace

Schedule ModelMemo::plan(const Tensions& p, const PlanInput& in, const Factors& f,
                         const Adaptation& adapt) {
    for (const PlanEntry& e : m_plans)
        if (e.valid && same(e.p, p) && same(e.f, f) && same(e.in, in) && same(e.adapt, adapt))
            return e.s;
    // Round robin over two slots. With calls A, B, A, the third call hits. A following C
    // overwrites A's slot, and a later B still hits.
    PlanEntry& e = m_plans[m_nextPlan];
    m_nextPlan = (m_nextPlan + 1) % m_plans.size();
    e = {true, p, in, f, adapt, planAscent(p, in, f, adapt)};
    return e.s;
}

// The cap is compared first because it is the cheapest test.
int ModelMemo::noStop(const Tensions& p, double ambient, double surface, double inertFraction,
                      const Factors& f, const Adaptation& adapt, int cap) {
    for (const NoStopEntry& e : m_noStops)
        if (e.valid && e.cap == cap && same(e.ambient, ambient) && same(e.surface, surface) &&
            same(e.inertFraction, inertFraction) && same(e.p, p) && same(e.f, f) &&
            same(e.adapt, adapt))
            return e.minutes;
    NoStopEntry& e = m_noStops[m_nextNoStop];
    m_nextNoStop = (m_nextNoStop + 1) % m_noStops.size();
    e = {true,
         p,
         ambient,
         surface,
         inertFraction,
         f,
         adapt,
         cap,
         noStopMinutes(p, ambient, surface, inertFraction, f, adapt, cap)};
    return e.minutes;
}

} // namespace calc
