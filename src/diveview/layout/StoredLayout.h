#pragma once
// The dive window's layout as kept in its form storage (section "Dive"): the heights the user
// chose for its areas, the shares of remarks and pictures, the collapse/expand state, the shift
// panel's place and the remarks font size. Values read back are held to what the window can
// show, so a damaged or hand-edited store never lays the window out wrong.

#include "platform/settings/FormStorage.h"

namespace divelayout {

struct TStoredLayout {
    int TopPanelHeight = 75;
    int TopPanelTag = 125;     // the top panel's other height
    bool CollapseShown = true; // SpeedButton1
    bool ExpandShown = false;  // SpeedButton2
    // The instrument panel's parts' last chosen heights; 0 = not yet taken.
    int DisplayTag = 0;
    int TissueTag = 0;
    int PhDataTag = 0;
    int InfoPanelWidth = 230;
    int BottomPanelHeight = 156;
    int RemarksShare = 56;
    int PicturesShare = 94;
    int PanelShiftLeft = 0;
    int PanelShiftTop = 0;
    int RemarksFontSize = 8;
    bool operator==(const TStoredLayout&) const = default;
};

// What a stored layout may hold; everything else is brought back in.
struct TLayoutBounds {
    int MaxHeight = 4000; // of the top and bottom panels and the instrument panel's parts
    int MinInfoWidth = 150;
    int MaxInfoWidth = 1000;
};

TStoredLayout ClampedLayout(TStoredLayout layout, const TLayoutBounds& bounds = {});
// The stored layout; what is missing keeps the design value of `defaults`.
TStoredLayout ReadStoredLayout(const platform::settings::FormStorage& storage,
                               const TStoredLayout& defaults = {},
                               const TLayoutBounds& bounds = {});
void WriteStoredLayout(platform::settings::FormStorage& storage, const TStoredLayout& layout);

} // namespace divelayout
