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

void ApplyPPO2(TDCSettings& w, int tank, bool absolute, int mbar) {
    const auto v = std::uint16_t(mbar);
    const bool newGen = w.IsNewGeneration();
    const bool model24 = w.ModelCode == 24;
    // A limit below the lowest position was never set: its edit shows the lowest position.
    auto within = [](std::uint16_t value, std::uint16_t limit) {
        return limit >= PPO2Lowest ? std::min(value, limit) : value;
    };
    if (tank == 0) {
        if (w.ModelCode == 16 || w.ModelCode == 20)
            return;
        if (w.IsZenthra() && !w.IsPPO2MaxInForce())
            return;
        if (absolute) {
            w.PPO2Max = v;
            if (newGen) {
                w.PPO2MaxT2 = w.PPO2MaxT3 = v;
                if (w.PPO2MaxUser > v)
                    ApplyPPO2(w, 0, false, v);
            } else {
                w.PPO2MaxUser = v;
            }
            return;
        }
        if (!newGen) {
            w.PPO2MaxUser = v;
            return;
        }
        w.PPO2MaxUser = within(v, w.PPO2Max);
        if (w.IsOrvistoRul2G())
            w.PPO2MaxT2User = w.PPO2MaxUser;
        else if (!(w.IsZenthra() && w.CapsAllows(0x40000000)))
            w.PPO2MaxT2User = w.PPO2MaxT3User = w.PPO2MaxUser;
        return;
    }
    std::uint16_t& user = tank == 1 ? w.PPO2MaxT2User : w.PPO2MaxT3User;
    std::uint16_t& limit = tank == 1 ? w.PPO2MaxT2 : w.PPO2MaxT3;
    const bool on = tank == 1 ? w.GetTankOnT2() : w.GetTankOnT3() || w.IsOrvistoRul2G();
    if (model24) {
        if (absolute)
            limit = v;
        return;
    }
    if (!on)
        return;
    if (absolute) {
        limit = v;
        user = within(user, v);
    } else {
        user = within(v, limit);
    }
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
