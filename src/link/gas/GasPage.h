#pragma once
// The gas page as it comes up after a read: per tank whether its mix can be edited, the range
// and position of its O2 edit, which ppO2 maxima can be edited and within what limits, and
// which MODs show. Mixes read out of order (a later tank leaner than an earlier one) switch the
// later tanks off, as the page would show them.

#include "link/DCSettings.h"

#include <array>

namespace gasrules {

struct TTankControls {
    bool MixEditable = false;
    bool MixShown = false; // else "--"
    bool MixOff = false;   // "--" at the lowest position, from which a step up switches it on
    int MixMin = 20, MixMax = 100, MixPosition = 20;
    bool UserEnabled = false;
    int UserMax = 1950;
    bool AbsoluteEnabled = false;
    int AbsoluteMin = 1000, AbsoluteMax = 1950;
    bool PPO2Shown = true; // else "--" in both maxima
    bool UserShown = true; // else "--" in the user maximum
    bool ModShown = false;
    bool Paired = false;
    bool DeleteEnabled = false;
};

struct TGasPage {
    std::array<TTankControls, 3> Tank;
    // The 80 % notice was shown, or is moot, for each tank.
    std::array<bool, 3> Mix80Notice{false, false, false};
    bool PPO2OffVisible = false, PPO2OffChecked = false;
    bool DecoGasVisible = false, DecoGasChecked = false;
    bool TankOnVisible = false;
    bool PairLabelsEnabled = false;
};

// The top position of a tank's user maximum edit: its range's, but never past the tank's absolute
// maximum `absolute` (mbar) on its step, which the rules would set a higher step back to.
int UserMaxTop(const TTankControls& tank, int absolute);

// The page after a read. `work` loses the tanks the page switches off.
TGasPage ShowGasPage(TDCSettings& work);
// The same page for values being edited: nothing is switched off.
TGasPage GasPageOf(TDCSettings work);

} // namespace gasrules
