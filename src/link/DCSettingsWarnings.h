#pragma once
// The warnings page's rules, free of widgets: which warning can be switched on the connected
// model, what its "Visual" and "Audible" boxes show, and what a click on one changes. Model 17
// keeps a visual and an audible enable bit per warning in SwitchesB; the other models keep
// "audible off" bits in SwitchesA and switch the depth and dive-time warnings by their limit
// switches.

#include "link/DCSettings.h"

#include <array>
#include <cstdint>
#include <vector>

namespace dcsettings {

enum class TWarningRow {
    MaxDepth,
    DiveTime,
    PPO2,
    CNSO2,
    MBNoStopEnd,
    NoStopEnd, // model 17 only
    MBStopStart,
    MBStopMissed,
    DecoMBStart,
    DecoStart,
    ReduceMB,
    AirAttentionOn,
    TankSwitch,
    RBTAlarmWarn,
};
inline constexpr int WarningRowCount = 14;

struct TWarningBox {
    bool Enabled = false;
    bool Checked = false;
};
struct TWarningRowState {
    TWarningBox Visual, Audible;
    bool LabelEnabled = false;
};
using TWarningPage = std::array<TWarningRowState, WarningRowCount>;

// The rows the warnings page shows for the connected model, in its order: every row on model 17,
// all but its own L0 no-stop row on the others. The attentions sheet prints the same rows.
std::vector<TWarningRow> WarningRowsOf(const TDCSettings& s);
// A row's name in the page's control names (cbMaxDepthVisual, LabelMaxDepth, ...).
const char* WarningRowName(TWarningRow row);
// A row's caption as the page words it for the model (model 17 names three rows its own way).
const char* WarningRowCaption(TWarningRow row, bool zenthra);

// The warning bits whose boxes are usable.
std::uint32_t AvailableWarnings(const TDCSettings& s);
// The boxes as the page shows them after a read.
TWarningPage ShowWarnings(const TDCSettings& s);

// A box another box's click sets.
struct TWarningBoxChange {
    TWarningRow Row;
    bool Audible;
    bool Checked;
};
// A click on a box: changes the switch words and names the boxes whose check mark follows
// (the clicked box itself when the click is refused).
std::vector<TWarningBoxChange> ClickWarning(TDCSettings& s, TWarningRow row, bool audible,
                                            bool checked);

// The limit edits.
int DiveTimeLimitMaximum(const TDCSettings& s);
bool DepthLimitEditable(const TDCSettings& s);
bool DiveTimeLimitEditable(const TDCSettings& s);

} // namespace dcsettings
