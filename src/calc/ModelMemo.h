#pragma once
// The model's last answers with their arguments. Within one step the plan on the microbubble level
// in force often has the arguments of the plan on level 0, the alternate plan those of the step's
// plan, and the tissue limits the state the step wrote. The model's functions are pure, so a kept
// answer is the answer: the records come out bit for bit as without the memo.

#include "calc/DecoModel.h"

#include <cstdint>

namespace calc {

// The factors of a microbubble level (0 to kMaxMbLevel) keyed by what else they depend on.
struct FactorKey {
    std::uint8_t bubbleLevel = 0;
    std::uint16_t deepestWord = 0; // 1/4096 bar
    std::uint8_t repetitiveShare = 0;
    bool operator==(const FactorKey&) const = default;
};

class ModelMemo {
public:
    template <class Compute> Factors factors(int level, const FactorKey& key, Compute compute) {
        Entry& e = m_factors[static_cast<std::size_t>(level)];
        if (!e.valid || !(e.key == key)) {
            e.f = compute();
            e.key = key;
            e.valid = true;
        }
        return e.f;
    }
    Schedule plan(const Tensions& p, const PlanInput& in, const Factors& f,
                  const Adaptation& adapt);
    int noStop(const Tensions& p, double ambient, double surface, double inertFraction,
               const Factors& f, const Adaptation& adapt, int cap);

private:
    struct Entry {
        bool valid = false;
        FactorKey key;
        Factors f{};
    };
    struct PlanEntry {
        bool valid = false;
        Tensions p{};
        PlanInput in;
        Factors f{};
        Adaptation adapt;
        Schedule s;
    };
    struct NoStopEntry {
        bool valid = false;
        Tensions p{};
        double ambient = 0, surface = 0, inertFraction = 0;
        Factors f{};
        Adaptation adapt;
        int cap = 0;
        int minutes = 0;
    };
    std::array<Entry, kMaxMbLevel + 1> m_factors{};
    std::array<PlanEntry, 2> m_plans{};
    std::array<NoStopEntry, 2> m_noStops{};
    std::size_t m_nextPlan = 0;
    std::size_t m_nextNoStop = 0;
};

} // namespace calc
