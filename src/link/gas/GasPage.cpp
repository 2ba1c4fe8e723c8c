#include "link/gas/GasPage.h"

#include "link/gas/GasRules.h"

#include <algorithm>

namespace gasrules {

namespace {

bool Fixed(int mix) {
    return mix >= FixedPPO2Mix;
}

void Range(TTankControls& t, int min, int max) {
    t.MixMin = std::clamp(min, 0, 100);
    t.MixMax = std::clamp(max, t.MixMin, 100);
}

// Places a tank's edit: at its mix when it is on, else at its lowest position ("--").
void Place(TTankControls& t, int mix, bool on) {
    t.MixShown = on && t.MixEditable;
    t.MixPosition = std::clamp(on ? mix : t.MixMin, t.MixMin, t.MixMax);
}

TGasPage Layout(TDCSettings& w, bool switchOff) {
    TGasPage page;
    auto& t1 = page.Tank[0];
    auto& t2 = page.Tank[1];
    auto& t3 = page.Tank[2];
    const int model = w.ModelCode;
    const bool zenthra = w.IsZenthra(), rul2G = w.IsOrvistoRul2G(), newGen = w.IsNewGeneration();
    const int maxO2 = model == 28 ? 100 : MaxO2Percent(w);
    const bool ppo2Off = zenthra && !w.IsPPO2MaxInForce();
    page.DecoGasVisible = rul2G;
    page.TankOnVisible = zenthra;
    page.PPO2OffVisible = zenthra;
    page.PPO2OffChecked = ppo2Off;

    // 2. What can be edited.
    const bool pmg = zenthra && w.IsPMG();
    t1.MixEditable = model != 16 && model != 20;
    t2.MixEditable = model == 24 || (pmg && w.TankOnT2);
    t3.MixEditable = model == 24 || (rul2G && w.IsPMG()) || (pmg && w.TankOnT3);
    t1.MixMin = 21;

    // 5. Ranges and positions; mixes read out of order switch the later tanks off.
    const int m1 = w.MixT1;
    int m2 = w.GetMixT2(), m3 = w.GetMixT3();
    if (model == 16 || model == 20) {
        Place(t1, m1, false);
    } else if (model == 24) {
        w.PPO2MaxUser = w.PPO2Max;
        page.Mix80Notice = {Fixed(m1) || w.PPO2Max == FixedPPO2,
                            Fixed(m2) || w.PPO2MaxT2 == FixedPPO2,
                            Fixed(m3) || w.PPO2MaxT3 == FixedPPO2};
        if (m3 < m1 || m3 < m2) {
            if (switchOff) {
                w.SetMixT2(0);
                w.SetMixT3(0);
            }
            m2 = m3 = 0;
            Range(t1, 21, 100);
            Range(t2, m1 - 1, 100);
            Range(t3, m1 - 1, 100);
        } else if (m2 < m1) {
            if (switchOff)
                w.SetMixT2(0);
            m2 = 0;
            Range(t1, 21, m3);
            Range(t2, m1 - 1, m3);
            Range(t3, m1 - 1, 100);
        } else {
            Range(t1, 21, m2);
            Range(t2, m1 - 1, m3);
            Range(t3, m2 - 1, 100);
        }
        Place(t1, m1, true);
        Place(t2, m2, m2 > 0);
        Place(t3, m3, m3 > 0);
    } else if (rul2G) {
        page.Mix80Notice[0] = Fixed(m1) || w.PPO2MaxUser == FixedPPO2;
        if (m3 < m1) {
            if (switchOff)
                w.SetMixT3(0);
            m3 = 0;
            Range(t1, 21, maxO2);
        } else {
            Range(t1, 21, std::min(m3, maxO2));
        }
        Range(t3, m1, maxO2);
        Place(t1, m1, true);
        Place(t2, 0, false);
        Place(t3, m3, m3 > 20);
    } else if (zenthra && w.GetTankOnT3()) {
        page.Mix80Notice = {Fixed(m1) || w.PPO2Max == FixedPPO2,
                            Fixed(m2) || w.PPO2MaxT2User == FixedPPO2,
                            Fixed(m3) || w.PPO2MaxT3User == FixedPPO2};
        // A tank on lies between its neighbours (equal allowed) and is never switched off by its
        // edit: every position in range is one the mix rules accept.
        const bool t2On = w.GetTankOnT2();
        const int next = t2On ? m2 : m3;
        Range(t1, 21, next > 20 ? std::min(next, maxO2) : maxO2);
        if (t2On) {
            Range(t2, m1, std::min(m3, maxO2));
            Range(t3, m2, maxO2);
        } else {
            Range(t2, m1 - 1, std::min(m3, maxO2));
            Range(t3, m1, maxO2);
        }
        Place(t1, m1, true);
        Place(t2, m2, t2On);
        Place(t3, m3, true);
    } else if (zenthra) {
        if (switchOff) {
            w.SetTankOnT2(false);
            w.SetTankOnT3(false);
            // The tank-on state lives in bit 7 of the mixes: store them again.
            w.SetMixT2(std::uint8_t(m2));
            w.SetMixT3(std::uint8_t(m3));
        }
        Range(t1, 21, maxO2);
        Range(t2, m1 - 1, maxO2);
        Range(t3, m1 - 1, 100);
        Place(t1, m1, true);
        Place(t2, m2, false);
        Place(t3, m3, false);
    } else {
        Range(t1, 21, maxO2);
        Place(t1, m1, true);
        Place(t2, 0, false);
        Place(t3, 0, false);
    }

    // Tanks 2 and D of model 24 and the Rul 2G's tank D are off at their lowest position.
    for (auto* t : {&t2, &t3})
        t->MixOff = t->MixEditable && !t->MixShown && (model == 24 || (rul2G && t == &t3));

    // 3, 6, 7. The ppO2 maxima.
    t1.AbsoluteEnabled = !ppo2Off;
    t2.AbsoluteEnabled = t3.AbsoluteEnabled = model == 24;
    if (newGen) {
        if (w.DeviceIdHas(0x40) || w.DeviceIdHas(0x80000)) {
            t1.AbsoluteMin = 1200;
            t1.AbsoluteMax = 1600;
            t1.UserMax = 1600;
            if (rul2G) {
                t3.AbsoluteMin = 1200;
                t3.AbsoluteMax = 1600;
                t3.UserMax = 1600;
            }
            if (zenthra) {
                t1.UserEnabled = !ppo2Off;
                t1.PPO2Shown = !ppo2Off;
                if (ppo2Off)
                    t2.AbsoluteMax = t3.AbsoluteMax = 1600;
                t2.UserEnabled = t2.MixEditable;
                t3.UserEnabled = t3.MixEditable;
            } else {
                t1.UserEnabled = true;
                page.DecoGasChecked = rul2G && w.IsPMG();
                t3.UserEnabled = page.DecoGasChecked;
            }
            if (zenthra || rul2G) {
                for (const int t : {1, 2}) {
                    auto& tank = page.Tank[std::size_t(t)];
                    if (tank.MixShown && Fixed(tank.MixPosition)) {
                        tank.UserEnabled = false;
                        t1.AbsoluteEnabled = false;
                    }
                }
                // Tank 1 at 80 % holds both its maxima at 1.6 bar.
                if (Fixed(m1))
                    t1.UserEnabled = t1.AbsoluteEnabled = false;
            }
        } else {
            for (auto& t : page.Tank)
                t.UserEnabled = t.AbsoluteEnabled = false;
        }
    } else {
        for (auto& t : page.Tank) {
            t.UserEnabled = false;
            t.AbsoluteMax = 1950;
            if (t.MixShown && Fixed(t.MixPosition))
                t.AbsoluteEnabled = false;
        }
        t1.AbsoluteMin = 1000;
    }

    // MODs of the tanks in use; the maxima of a later tank not in use show "--" (model 24 keeps
    // its own per tank).
    for (auto& t : page.Tank)
        t.ModShown = t.MixShown;
    for (auto* t : {&t2, &t3})
        if (!t->MixShown && model != 24)
            t->PPO2Shown = false;
    // A user maximum the model lacks shows "--": the fixed-mix models have none, model 24 has
    // only tank 1's, which mirrors its absolute one.
    if (model == 16 || model == 20)
        t1.UserShown = false;
    if (model == 24)
        t2.UserShown = t3.UserShown = false;
    // Model 17 with ppO2max OFF: tank 1's maxima and MOD show "--".
    if (ppo2Off) {
        t1.ModShown = t1.PPO2Shown = false;
        t1.UserEnabled = t1.AbsoluteEnabled = false;
    }

    for (auto& t : page.Tank)
        t.UserShown = t.UserShown && t.PPO2Shown;

    // 8. Pairing.
    const std::uint16_t pairing[3] = {w.PairingT1, w.PairingT2, w.PairingT3};
    for (std::size_t t = 0; t < 3; ++t)
        page.Tank[t].Paired = pairing[t] != 0;
    t1.DeleteEnabled = (model == 24 || model == 28 || zenthra) && t1.Paired;
    t2.DeleteEnabled = (model == 24 || zenthra) && t2.Paired;
    t3.DeleteEnabled = (model == 24 || zenthra) && t3.Paired;
    page.PairLabelsEnabled = model == 24 || model == 28 || zenthra;
    return page;
}

} // namespace

int UserMaxTop(const TTankControls& tank, int absolute) {
    // An absolute maximum below the lowest position was never set and limits nothing.
    if (absolute < PPO2Lowest)
        return tank.UserMax;
    return std::max(PPO2Lowest, std::min(tank.UserMax, absolute - absolute % PPO2Step));
}

TGasPage ShowGasPage(TDCSettings& work) {
    return Layout(work, true);
}

TGasPage GasPageOf(TDCSettings work) {
    return Layout(work, false);
}

} // namespace gasrules
