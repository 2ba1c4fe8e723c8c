/*
 * Chooses the enabled state of the navigator buttons from the dataset's position. orderDir swaps
 * which direction counts as first, and Delete also needs a modifiable, non-empty dataset.
 */
#include "core/DBNavRules.h"

std::array<bool, nbCount> NavigatorButtonStates(bool navigatorEnabled, const TNavigatorDataset* ds,
                                                bool orderDir) {
    std::array<bool, nbCount> s;
    // Buttons not set below stay enabled.
    s.fill(true);
    const bool active = navigatorEnabled && ds && ds->Active();
    const bool up = active && ds->RecNo() > 1;
    const bool down = active && ds->RecNo() < ds->RecordCount();
    // At record 1 of 5 with orderDir set, First and Prior are enabled and Next and Last are not.
    const bool towardsFirst = orderDir ? down : up;
    const bool towardsLast = orderDir ? up : down;
    s[nbFirst] = s[nbPrior] = towardsFirst;
    s[nbNext] = s[nbLast] = towardsLast;
    s[nbDelete] = active && ds->CanModify() && !ds->IsEmpty();
    return s;
}
