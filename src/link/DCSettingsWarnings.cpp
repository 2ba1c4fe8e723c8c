/*
 * Turns the connected model's switch words into the warnings page's box states, and turns box
 * clicks back into switch-word changes. WarningRowsOf and the caption functions give the rows and
 * their texts. AvailableWarnings combines the model's warning mask with capability and device-id
 * checks, and ShowWarnings reads that mask together with WarningBits to fill a TWarningPage.
 * ClickWarning writes WarningBits or the limit switches and returns the boxes whose check mark
 * must follow, so a caller applies a click and then applies the returned changes to the page.
 * Model 17 (IsZenthra) takes its own branch in every function that tests it.
 */
#include "link/DCSettingsWarnings.h"

namespace dcsettings {

namespace {

// Visual17 and Audible17 are enable bits, where set means on; AudibleOff is a bit where set means
// silent. A 0 entry means the row has no such bit.
struct TRowBits {
    std::uint32_t Visual17, Audible17; // model 17, SwitchesB enable bits
    std::uint32_t AudibleOff;          // other models, SwitchesA "audible off" bit
};
// In the order of TWarningRow.
constexpr TRowBits RowBits[WarningRowCount] = {
    {0x1, 0x2, 0x2},
    {0x4, 0x8, 0x2},
    {0, 0, 0x1},
    {0x100, 0x200, 0x4},
    {0x10000, 0x20000, 0x8},
    {0x400, 0x800, 0},
    {0x1000, 0x2000, 0x10},
    {0x100000, 0x200000, 0x20},
    {0x40000, 0x80000, 0x40},
    {0x4000, 0x8000, 0x80},
    {0x400000, 0x800000, 0x100},
    {0x4000000, 0x8000000, 0x200},
    {0x1000000, 0x2000000, 0x400},
    {0x10000000, 0x20000000, 0x800},
};
// Model 17 writes the dive-time bits with two neighbours.
constexpr std::uint32_t DiveTimeVisualWritten = 0x14, DiveTimeAudibleWritten = 0x28;
// The depth and dive-time boxes of the other models, in the available mask.
constexpr std::uint32_t DepthBoxes = 0x40000, DiveTimeBoxes = 0x80000, LimitAudibleOff = 0x2;

// Position of a row in RowBits and RowTexts, both of which follow the enum order; valid only for
// the 14 enumerators.
int Index(TWarningRow row) {
    return int(row);
}
// True only when every bit of `bits` is set in `word`. An empty mask gives false, so a row with a
// 0 entry always shows a disabled, unchecked box; e.g. Has(0x3, 0x2) is true, Has(0x1, 0x3) is
// false.
bool Has(std::uint32_t word, std::uint32_t bits) {
    return bits != 0 && (word & bits) == bits;
}

// The rows of SwitchesA's audible-off bits on the other models.
constexpr TWarningRow AudibleRows[] = {
    TWarningRow::PPO2,        TWarningRow::CNSO2,        TWarningRow::MBNoStopEnd,
    TWarningRow::MBStopStart, TWarningRow::MBStopMissed, TWarningRow::DecoMBStart,
    TWarningRow::DecoStart,   TWarningRow::ReduceMB,     TWarningRow::AirAttentionOn,
    TWarningRow::TankSwitch,  TWarningRow::RBTAlarmWarn,
};

// Name forms the page's control names; Model17Caption replaces Caption only when the model is 17.
struct TRowText {
    const char* Name;
    const char* Caption;
    const char* Model17Caption; // null: the same
};
// In the order of TWarningRow.
constexpr TRowText RowTexts[WarningRowCount] = {
    {"MaxDepth", "Maximum depth is reached", nullptr},
    {"DiveTm", "Maximum dive time is reached", nullptr},
    {"PPO2", "Maximum operating depth / max. ppO2 is reached", nullptr},
    {"CNSO2", "CNS O2 reaches 75%", nullptr},
    {"MBNoStopEnd", "No-stop time = 2 minutes", nullptr},
    {"NoStopEnd", "L0 no-stop time = 2 minutes", nullptr},
    {"MBStopStart", "Entering level stops", nullptr},
    {"MBStopMissed", "MB level stop ignored", nullptr},
    {"DecoMBStart", "Entering decompression when diving with MB level L1-L5", nullptr},
    {"DecoStart", "Entering decompression when diving with MB level L0", nullptr},
    {"ReduceMB", "MB level reduced", nullptr},
    {"AirAttentionOn",
     "Air integration: RBT < 3 minutes + tank pressure has reached set warning level + increased "
     "workload",
     "RBT = 3 minutes"},
    {"TankSwitch", "Depth for tank switch has been reached", "Tank pressure"},
    {"RBTAlarmWarn",
     "RBT=0 when more than 1 gas is used: toggle between attention beep (box not checked) and "
     "alarm (box checked)",
     "Pressure signal"},
};

} // namespace

// Walks the enum order and drops only NoStopEnd, and only on models other than 17, so the result
// has 14 or 13 rows.
std::vector<TWarningRow> WarningRowsOf(const TDCSettings& s) {
    std::vector<TWarningRow> rows;
    for (int r = 0; r < WarningRowCount; ++r)
        if (TWarningRow(r) != TWarningRow::NoStopEnd || s.IsZenthra())
            rows.push_back(TWarningRow(r));
    return rows;
}

const char* WarningRowName(TWarningRow row) {
    return RowTexts[Index(row)].Name;
}

// Falls back to Caption whenever the row has no model-17 text, whatever `zenthra` says.
const char* WarningRowCaption(TWarningRow row, bool zenthra) {
    const TRowText& t = RowTexts[Index(row)];
    return zenthra && t.Model17Caption ? t.Model17Caption : t.Caption;
}

// Model 17 takes the mask as read. Other models add the depth-boxes bit on a new-generation model,
// or on a Kesto model outside gauge mode, when the capabilities allow it or device id bit 0x10000
// is set; the dive-time bit is added only on new-generation models.
std::uint32_t AvailableWarnings(const TDCSettings& s) {
    std::uint32_t available = s.WarningMask();
    if (s.IsZenthra())
        return available;
    if (s.IsNewGeneration() || (s.IsKestoModel() && !s.IsGaugeMode()))
        if (s.CapsAllows(DepthBoxes) || s.DeviceIdHas(0x10000))
            available |= DepthBoxes;
    if (s.IsNewGeneration() && (s.CapsAllows(DiveTimeBoxes) || s.DeviceIdHas(0x20000)))
        available |= DiveTimeBoxes;
    return available;
}

TWarningPage ShowWarnings(const TDCSettings& s) {
    TWarningPage page{};
    const std::uint32_t available = AvailableWarnings(s);
    const std::uint32_t bits = s.WarningBits();
    // Model 17: a box is usable when its enable bit is available and checked when that bit is set
    // in WarningBits. PPO2 is skipped and keeps its all-false defaults.
    if (s.IsZenthra()) {
        for (int r = 0; r < WarningRowCount; ++r) {
            if (r == Index(TWarningRow::PPO2))
                continue;
            TWarningRowState& row = page[std::size_t(r)];
            row.Visual = {Has(available, RowBits[r].Visual17), Has(bits, RowBits[r].Visual17)};
            row.Audible = {Has(available, RowBits[r].Audible17), Has(bits, RowBits[r].Audible17)};
            row.LabelEnabled = row.Visual.Enabled || row.Audible.Enabled;
        }
        return page;
    }
    const bool gauge = s.IsGaugeMode();
    auto at = [&](TWarningRow r) -> TWarningRowState& { return page[std::size_t(Index(r))]; };
    // Checked only when the bit is available and clear; e.g. available 0x2 with bits 0x0 shows
    // checked, with bits 0x2 unchecked.
    for (TWarningRow r : AudibleRows) {
        const std::uint32_t bit = RowBits[Index(r)].AudibleOff;
        at(r).Audible = {Has(available, bit), Has(available, bit) && !Has(bits, bit)};
    }
    // These visual boxes keep Enabled false and only show a check outside gauge mode.
    for (TWarningRow r : {TWarningRow::PPO2, TWarningRow::CNSO2, TWarningRow::MBNoStopEnd,
                          TWarningRow::MBStopStart, TWarningRow::MBStopMissed,
                          TWarningRow::DecoMBStart, TWarningRow::DecoStart, TWarningRow::ReduceMB})
        at(r).Visual.Checked = !gauge;
    // MaxDepth and DiveTime share this one audible-off bit, so both audible boxes take this value
    // on new-generation models.
    const bool limitAudible = Has(available, LimitAudibleOff) && !Has(bits, LimitAudibleOff);
    TWarningRowState& depth = at(TWarningRow::MaxDepth);
    TWarningRowState& time = at(TWarningRow::DiveTime);
    // Kesto models get the audible depth box but never the visual one.
    depth.Visual.Enabled = Has(available, DepthBoxes) && !s.IsKestoModel();
    depth.Audible.Enabled = Has(available, DepthBoxes);
    time.Visual.Enabled = time.Audible.Enabled = Has(available, DiveTimeBoxes);
    if (s.IsNewGeneration()) {
        depth.Visual.Checked = s.IsDepthLimitOn();
        time.Visual.Checked = s.IsDiveTimeLimitOn();
        depth.Audible.Checked = time.Audible.Checked = limitAudible;
    } else {
        depth.Audible.Checked = limitAudible && !gauge;
        depth.Visual.Checked = !gauge;
    }
    // Air-integration rows show a visual check only where their audible box is usable.
    for (TWarningRow r :
         {TWarningRow::AirAttentionOn, TWarningRow::TankSwitch, TWarningRow::RBTAlarmWarn})
        at(r).Visual.Checked = at(r).Audible.Enabled && !gauge;
    // On these models labels follow the audible box alone, overwriting nothing set earlier in this
    // branch.
    for (TWarningRowState& row : page)
        row.LabelEnabled = row.Audible.Enabled;
    return page;
}

// Model 17 writes enable bits directly and returns no follow-ups; PPO2 clicks change nothing. A
// DiveTime click writes the wider masks 0x14 or 0x28 rather than the row's own 0x4 or 0x8, so the
// neighbouring bits change with it.
std::vector<TWarningBoxChange> ClickWarning(TDCSettings& s, TWarningRow row, bool audible,
                                            bool checked) {
    std::vector<TWarningBoxChange> follow;
    const int r = Index(row);
    // Read-modify-write of WarningBits: `on` ORs the mask in, off clears it.
    auto setBits = [&](std::uint32_t mask, bool on) {
        const std::uint32_t bits = s.WarningBits();
        s.SetWarningBits(on ? bits | mask : bits & ~mask);
    };
    if (s.IsZenthra()) {
        if (row == TWarningRow::PPO2)
            return follow;
        std::uint32_t mask = audible ? RowBits[r].Audible17 : RowBits[r].Visual17;
        if (row == TWarningRow::DiveTime)
            mask = audible ? DiveTimeAudibleWritten : DiveTimeVisualWritten;
        setBits(mask, checked);
        return follow;
    }
    const bool newGen = s.IsNewGeneration();
    switch (row) {
    case TWarningRow::MaxDepth:
    case TWarningRow::DiveTime: {
        const bool depthRow = row == TWarningRow::MaxDepth;
        const TWarningRow other = depthRow ? TWarningRow::DiveTime : TWarningRow::MaxDepth;
        // A visual click switches the limit itself, and its audible box follows: checked only when
        // the limit went on and the shared audible-off bit is clear.
        if (!audible) {
            if (depthRow)
                s.SetDepthLimitOn(checked);
            else
                s.SetDiveTimeLimitOn(checked);
            follow.push_back({row, true, checked && !Has(s.WarningBits(), LimitAudibleOff)});
        } else if (depthRow && s.IsKestoModel()) {
            setBits(LimitAudibleOff, !checked);
        } else if (newGen && (depthRow ? s.IsDepthLimitOn() : s.IsDiveTimeLimitOn())) {
            // One shared bit: the other limit's audible box follows when its limit is on.
            setBits(LimitAudibleOff, !checked);
            // The other row's audible box is echoed only when its own limit is on.
            if (depthRow ? s.IsDiveTimeLimitOn() : s.IsDepthLimitOn())
                follow.push_back({other, true, checked});
        } else {
            // An audible click whose limit is off is refused: the clicked box is reported back
            // unchecked and no bit changes.
            follow.push_back({row, true, false});
        }
        return follow;
    }
    default:
        // Other rows have only audible-off bits; visual clicks, and rows whose bit is 0, change
        // nothing.
        if (audible && RowBits[r].AudibleOff != 0)
            setBits(RowBits[r].AudibleOff, !checked);
        return follow;
    }
}

// Upper bound of the dive-time limit edit: 995 on model 17, 195 elsewhere.
int DiveTimeLimitMaximum(const TDCSettings& s) {
    return s.IsZenthra() ? 995 : 195;
}

// On model 17 the edit is open when either depth enable bit (0x1 visual, 0x2 audible) is set in
// SwitchesB.
bool DepthLimitEditable(const TDCSettings& s) {
    if (s.IsZenthra())
        return (s.SwitchesB & 0x3) != 0;
    if (s.IsKestoModel())
        return !s.IsGaugeMode();
    return s.IsNewGeneration() && s.IsDepthLimitOn();
}

// On model 17, 0xC covers the dive-time enable bits 0x4 and 0x8.
bool DiveTimeLimitEditable(const TDCSettings& s) {
    if (s.IsZenthra())
        return (s.SwitchesB & 0xC) != 0;
    return s.IsNewGeneration() && s.IsDiveTimeLimitOn();
}

} // namespace dcsettings
