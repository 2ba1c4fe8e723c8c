#include "link/gas/GasRules.h"

#include "core/decode/ProfileConversions.h"

#include <algorithm>
#include <cstdio>

namespace gasrules {

int MaxO2Percent(const TDCSettings& s) {
    return s.DeviceIdHas(0x40) ? 100 : 50;
}

int ModPressure(const TDCSettings& s, int ppo2, int o2Percent) {
    if (o2Percent <= 0 || o2Percent > 255)
        return 0;
    return s
        .ModPressure(std::uint16_t(ppo2), std::uint8_t(o2Percent),
                     AltitudeSurfacePressure(s.AmbientPressure))
        .value_or(0);
}

std::string FormatMod(const TDCSettings& s, int ppo2, int o2Percent) {
    const int pressure = std::uint16_t(ModPressure(s, ppo2, o2Percent));
    const bool salt = s.IsSaltWater();
    char text[32];
    if (s.IsFeet())
        std::snprintf(text, sizeof text, "%d ft", PressureToFeet(pressure, salt));
    else
        std::snprintf(text, sizeof text, "%.1f m", PressureToDecimetres(pressure, salt) / 10.0);
    return text;
}

double ModSpacing(const TDCSettings& s) {
    const bool salt = s.IsSaltWater();
    if (s.IsFeet())
        return salt ? 312.4 : 304.8;
    return salt ? 307.5 : 300.0;
}

bool RespectsSpacing(const TDCSettings& s, int ppo2, int o2Percent, int earlierPPO2,
                     int earlierO2Percent) {
    return ModPressure(s, ppo2, o2Percent) + ModSpacing(s) <=
           ModPressure(s, earlierPPO2, earlierO2Percent);
}

bool FixPPO2ForMix(int o2Percent, std::uint16_t& ppo2) {
    if (o2Percent < FixedPPO2Mix || ppo2 == FixedPPO2)
        return false;
    ppo2 = FixedPPO2;
    return true;
}

namespace {

// One tank of the spacing check, as plain numbers.
struct TTank {
    int Mix = 0;
    std::uint16_t User = 0;
    std::uint16_t Absolute = 0;
};

bool SameAs(const TTank& a, const TTank& b) {
    return a.Mix == b.Mix && a.User == b.User;
}

// Distance by which `later` misses the spacing against `earlier` (<= 0: respected).
double Shortfall(const TDCSettings& s, const TTank& later, const TTank& earlier) {
    return ModPressure(s, later.User, later.Mix) + ModSpacing(s) -
           ModPressure(s, earlier.User, earlier.Mix);
}

// Moves `later` until it respects the spacing against `earlier`, equals it, or its mix would
// leave [lowMix, highMix]. Every step changes the mix within that range or lowers the user
// maximum towards its lowest position, so the loop ends; the cap only guards the arithmetic.
// When it ends unsatisfied, the visited state nearest to the rule is kept. Returns whether the
// end state is acceptable.
bool Space(const TDCSettings& s, TTank& later, const TTank& earlier, int lowMix, int highMix) {
    auto acceptable = [&] { return Shortfall(s, later, earlier) <= 0 || SameAs(later, earlier); };
    TTank nearest = later;
    double nearestShortfall = Shortfall(s, later, earlier);
    for (int steps = 0; steps < 1000 && !acceptable(); ++steps) {
        TTank next = later;
        if (next.User > next.Absolute)
            ++next.Mix;
        else if (next.User > PPO2Lowest && next.Mix < FixedPPO2Mix)
            next.User = std::uint16_t(next.User - PPO2Step);
        else
            --next.Mix;
        if (next.Mix < lowMix || next.Mix > highMix)
            break;
        FixPPO2ForMix(next.Mix, next.User);
        later = next;
        const double shortfall = Shortfall(s, later, earlier);
        if (shortfall < nearestShortfall) {
            nearestShortfall = shortfall;
            nearest = later;
        }
    }
    if (acceptable())
        return true;
    later = nearest;
    return false;
}

} // namespace

TSpacingResult EnforceModSpacing(TDCSettings& work) {
    TSpacingResult result;
    if (!work.IsZenthra() || !work.GetTankOnT3())
        return result;
    const bool inForce = work.IsPPO2MaxInForce();
    const int maxO2 = MaxO2Percent(work);
    const TTank t1{work.MixT1, work.PPO2MaxUser, work.PPO2Max};
    TTank t2{work.GetMixT2(), work.PPO2MaxT2User, work.PPO2MaxT2};
    TTank t3{work.GetMixT3(), work.PPO2MaxT3User, work.PPO2MaxT3};
    const TTank before2 = t2, before3 = t3;
    if (work.GetTankOnT2()) {
        if (inForce)
            result.Satisfied = Space(work, t2, t1, t1.Mix, std::min(t3.Mix, maxO2));
        result.Satisfied = Space(work, t3, t2, t2.Mix, maxO2) && result.Satisfied;
    } else if (inForce) {
        result.Satisfied = Space(work, t3, t1, t1.Mix, maxO2);
    }
    work.SetMixT2(std::uint8_t(t2.Mix));
    work.PPO2MaxT2User = t2.User;
    work.SetMixT3(std::uint8_t(t3.Mix));
    work.PPO2MaxT3User = t3.User;
    result.Unchanged = result.Satisfied && SameAs(t2, before2) && SameAs(t3, before3);
    return result;
}

int Rul2GTank1Mix(const TDCSettings& work, int mix, bool& moved) {
    moved = false;
    const int tankD = work.GetMixT3();
    if (tankD <= 20)
        return mix;
    // Each step lowers the mix by one: at most 80 steps from 100 to 21.
    while (mix > 21 && !RespectsSpacing(work, work.PPO2MaxT3User, tankD, work.PPO2MaxUser, mix)) {
        --mix;
        moved = true;
    }
    return mix;
}

int Rul2GTankDMix(const TDCSettings& work, int mix, int maxO2, bool& moved) {
    moved = false;
    if (mix <= 20)
        return mix;
    while (mix < maxO2 &&
           !RespectsSpacing(work, work.PPO2MaxT3User, mix, work.PPO2MaxUser, work.MixT1)) {
        ++mix;
        moved = true;
    }
    return mix;
}

namespace {

// A limit below the lowest position was never set: its edit shows the lowest position.
std::uint16_t Within(std::uint16_t value, std::uint16_t limit) {
    return limit >= PPO2Lowest ? std::min(value, limit) : value;
}

bool TankDSpacedFromTankOne(const TDCSettings& w) {
    return RespectsSpacing(w, w.PPO2MaxT3User, w.GetMixT3(), w.PPO2MaxUser, w.MixT1);
}

void Merge(TGasNotices& into, const TGasNotices& from) {
    into.ModNotice = into.ModNotice || from.ModNotice;
    for (std::size_t t = 0; t < 3; ++t)
        into.Mix80[t] = into.Mix80[t] || from.Mix80[t];
}

// Rul 2G: tank 1's user maximum climbs in steps until a set tank D lies the spacing above it;
// the absolute maximum climbs with it while the two are equal. Each round raises the user
// maximum, which stops at the top of its range.
TGasNotices Rul2GSpaceTankOne(TDCSettings& w) {
    TGasNotices n;
    if (w.GetMixT3() <= 20 || TankDSpacedFromTankOne(w))
        return n;
    n.ModNotice = true;
    while (!TankDSpacedFromTankOne(w) && w.PPO2MaxUser < NewGenerationPPO2Max) {
        if (w.PPO2Max == w.PPO2MaxUser) {
            w.PPO2Max = std::uint16_t(std::min(w.PPO2Max + PPO2Step, NewGenerationPPO2Max));
            w.PPO2MaxT2 = w.PPO2MaxT3 = w.PPO2Max;
        }
        const std::uint16_t next = Within(std::uint16_t(w.PPO2MaxUser + PPO2Step), w.PPO2Max);
        if (next <= w.PPO2MaxUser)
            break;
        w.PPO2MaxUser = next;
    }
    return n;
}

// Rul 2G: a set tank D too deep for tank 1 gets shallower: from 79 % its mix climbs by 10 (at
// 80 % its maximum is fixed), below that its user maximum drops a step. The mix only climbs and
// the maximum only drops within their ranges, so the loop ends.
TGasNotices Rul2GSpaceTankD(TDCSettings& w) {
    TGasNotices n;
    if (w.GetMixT3() <= 20 || TankDSpacedFromTankOne(w))
        return n;
    n.ModNotice = true;
    const int maxO2 = MaxO2Percent(w);
    while (!TankDSpacedFromTankOne(w)) {
        if (w.GetMixT3() >= FixedPPO2Mix - 1) {
            const int next = std::min(w.GetMixT3() + 10, maxO2);
            if (next <= w.GetMixT3())
                break;
            w.SetMixT3(std::uint8_t(next));
            Merge(n, ApplyMix80(w, 2));
        } else if (w.PPO2MaxT3User >= PPO2Lowest + PPO2Step) {
            w.PPO2MaxT3User = std::uint16_t(w.PPO2MaxT3User - PPO2Step);
        } else {
            break;
        }
    }
    return n;
}

} // namespace

TGasNotices ApplyPPO2(TDCSettings& w, int tank, bool absolute, int mbar) {
    TGasNotices n;
    const auto v = std::uint16_t(mbar);
    const bool newGen = w.IsNewGeneration();
    const bool model24 = w.ModelCode == 24;
    if (tank == 0) {
        // The fixed-mix models keep no user maximum apart from the absolute one.
        if (!absolute && (w.ModelCode == 16 || w.ModelCode == 20))
            return n;
        if (w.IsZenthra() && !w.IsPPO2MaxInForce())
            return n;
        if (absolute) {
            w.PPO2Max = v;
            if (newGen) {
                // Tanks 2 and D follow; a user maximum of a tank in use stays within its own.
                w.PPO2MaxT2 = w.PPO2MaxT3 = v;
                if (w.GetTankOnT2())
                    w.PPO2MaxT2User = Within(w.PPO2MaxT2User, v);
                if (w.GetTankOnT3() || w.IsOrvistoRul2G())
                    w.PPO2MaxT3User = Within(w.PPO2MaxT3User, v);
                if (w.PPO2MaxUser > v)
                    return ApplyPPO2(w, 0, false, v);
            } else {
                w.PPO2MaxUser = v;
            }
            return n;
        }
        if (!newGen) {
            w.PPO2MaxUser = v;
            return n;
        }
        w.PPO2MaxUser = Within(v, w.PPO2Max);
        if (w.IsOrvistoRul2G()) {
            n = Rul2GSpaceTankOne(w);
            w.PPO2MaxT2User = w.PPO2MaxUser;
        } else if (!(w.IsZenthra() && w.CapsAllows(0x40000000))) {
            w.PPO2MaxT2User = w.PPO2MaxT3User = w.PPO2MaxUser;
        }
        return n;
    }
    std::uint16_t& user = tank == 1 ? w.PPO2MaxT2User : w.PPO2MaxT3User;
    std::uint16_t& limit = tank == 1 ? w.PPO2MaxT2 : w.PPO2MaxT3;
    const bool on = tank == 1 ? w.GetTankOnT2() : w.GetTankOnT3() || w.IsOrvistoRul2G();
    if (model24) {
        if (absolute)
            limit = v;
        return n;
    }
    if (!on)
        return n;
    if (absolute) {
        limit = v;
        user = Within(user, v);
    } else {
        user = Within(v, limit);
        if (tank == 2 && w.IsOrvistoRul2G())
            n = Rul2GSpaceTankD(w);
    }
    return n;
}

TGasNotices ApplyMix80(TDCSettings& w, int tank) {
    TGasNotices n;
    const int mixes[3] = {w.MixT1, w.GetMixT2(), w.GetMixT3()};
    if (tank < 0 || tank > 2 || mixes[tank] < FixedPPO2Mix)
        return n;
    std::uint16_t* const users[3] = {&w.PPO2MaxUser, &w.PPO2MaxT2User, &w.PPO2MaxT3User};
    std::uint16_t* const maxima[3] = {&w.PPO2Max, &w.PPO2MaxT2, &w.PPO2MaxT3};
    if (!w.IsNewGeneration()) {
        // Older models: the tank's own absolute maximum.
        if (*maxima[tank] == FixedPPO2)
            return n;
        n.Mix80[std::size_t(tank)] = true;
        Merge(n, ApplyPPO2(w, tank, true, FixedPPO2));
        return n;
    }
    if (tank == 1) {
        // Tank 2 (model 17): its own absolute maximum and its user maximum.
        if (w.PPO2MaxT2 == FixedPPO2 && w.PPO2MaxT2User == FixedPPO2)
            return n;
        n.Mix80[1] = true;
        ApplyPPO2(w, 1, true, FixedPPO2);
        ApplyPPO2(w, 1, false, FixedPPO2);
        return n;
    }
    if (*users[tank] == FixedPPO2)
        return n;
    n.Mix80[std::size_t(tank)] = true;
    // Tank 1's absolute maximum leads; the tank's user maximum follows it to 1.6 bar.
    Merge(n, ApplyPPO2(w, 0, true, FixedPPO2));
    if (tank == 0)
        Merge(n, ApplyPPO2(w, 0, false, FixedPPO2));
    else if (w.IsOrvistoRul2G() || w.GetTankOnT3())
        w.PPO2MaxT3User = Within(std::uint16_t(FixedPPO2), w.PPO2MaxT3);
    return n;
}

TGasNotices ApplyMix(TDCSettings& w, int tank, int position, int lowest) {
    TGasNotices n;
    const bool zenthra = w.IsZenthra(), rul2G = w.IsOrvistoRul2G(), model24 = w.ModelCode == 24;
    int p = std::clamp(position, 0, 100);
    if (tank == 0) {
        if (w.ModelCode == 16 || w.ModelCode == 20)
            return n;
        // Model 17: tank 1 never richer than the next tank on (once that tank has a mix).
        const int next = w.GetTankOnT2() ? w.GetMixT2() : w.GetTankOnT3() ? w.GetMixT3() : 0;
        if (zenthra && next > 20)
            p = std::min(p, next);
        w.MixT1 = std::uint8_t(p);
    } else if (tank == 1) {
        if (!model24 && !(w.GetTankOnT2() && w.GetTankOnT3()))
            return n;
        if (p == lowest && !zenthra) {
            w.SetMixT2(0);
            return n;
        }
        p = std::max(p, int(w.MixT1));
        w.SetMixT2(std::uint8_t(p));
        if (w.GetMixT3() <= 20)
            Merge(n, ApplyMix(w, 2, p, -1));
    } else {
        if (!model24 && !rul2G && !w.GetTankOnT3())
            return n;
        if (p == lowest && !zenthra) {
            w.SetMixT3(0);
            if (model24)
                w.SetMixT2(0);
            return n;
        }
        p = std::max(p, int(w.MixT1));
        if (model24 || w.GetTankOnT2())
            p = std::max(p, int(w.GetMixT2()));
        w.SetMixT3(std::uint8_t(p));
    }
    Merge(n, ApplyMix80(w, tank));
    // The Rul 2G keeps tank 1's MOD below tank D's: the moved tank steps until it does.
    if (rul2G && tank != 1) {
        bool moved = false;
        if (tank == 0)
            w.MixT1 = std::uint8_t(Rul2GTank1Mix(w, w.MixT1, moved));
        else
            w.SetMixT3(std::uint8_t(Rul2GTankDMix(w, w.GetMixT3(), MaxO2Percent(w), moved)));
        n.ModNotice = n.ModNotice || moved;
    }
    return n;
}

int RaisedMixMin(const TDCSettings& w, int ppo2, int low, int high, bool& satisfied) {
    const int tankOne = ModPressure(w, w.PPO2MaxUser, w.MixT1);
    auto tooDeep = [&](int mix) { return ModPressure(w, ppo2, mix) + ModSpacing(w) > tankOne; };
    high = std::clamp(high, 0, 100);
    int limit = std::clamp(low, 0, high);
    // One step per round up to the upper limit: at most 100 rounds.
    while (limit < high && tooDeep(limit + 1))
        ++limit;
    satisfied = limit < high || !tooDeep(std::min(limit + 1, 100));
    return limit;
}

void SetPPO2MaxOff(TDCSettings& work, bool off) {
    if (off) {
        work.PPO2MaxT2 = work.PPO2MaxT3 = FixedPPO2;
        work.PPO2Max = work.PPO2MaxUser = PPO2Off;
    } else if (work.PPO2MaxUser == PPO2Off) {
        work.PPO2MaxUser = 1400;
        work.PPO2Max = work.PPO2MaxT3;
    }
    work.SetPPO2MaxInForce(work.PPO2Max != PPO2Off);
}

std::string ModNotice(bool decoGasOption) {
    std::string text = ModNoticeShort;
    if (!decoGasOption)
        text += "\nWhen deco gas option is off, tank D data is still considered as long it is "
                "not '--'.\n\nPlease do the following steps to clear this situation:\n"
                "- Turn on deco gas option\n"
                "- Decrease MOD for tank D, either by increasing the O2% and/or decreasing the "
                "ppO2 max\n"
                "- Turn off deco gas option again, if you just dive with one gas";
    return text;
}

} // namespace gasrules
