#pragma once
// The rules that keep a dive computer's gases consistent: the maximum operating depth (MOD) of a
// mix at a ppO2 limit, the 3 m / 10 ft spacing between the MODs of successive tanks, the fixed
// 1.6 bar for mixes of 80 % oxygen or more, and the spacing check that runs before a write or a
// page change. All act on a TDCSettings value set; nothing here touches a widget.

#include "link/DCSettings.h"

#include <array>
#include <cstdint>
#include <string>

namespace gasrules {

// The ppO2 (mbar) forced on mixes of 80 % oxygen or more, and the mix where that starts.
inline constexpr int FixedPPO2 = 1600;
inline constexpr int FixedPPO2Mix = 80;
// The lowest position of a ppO2 limit and its step.
inline constexpr int PPO2Lowest = 1000;
inline constexpr int PPO2Step = 50;
// "ppO2max OFF" on model 17: both the absolute and the user maximum hold this.
inline constexpr std::uint16_t PPO2Off = 0xFFFF;

// Highest O2 percentage the model accepts: 100 when DeviceId has bit 0x40, else 50.
int MaxO2Percent(const TDCSettings& s);

// Pressure above the surface at the MOD of `o2Percent` at `ppo2` (mbar); 0 when the mix is 0
// or the MOD lies at or above the surface.
int ModPressure(const TDCSettings& s, int ppo2, int o2Percent);
// The MOD as shown: "34.6 m" or "114 ft", in the settings' depth unit and water type.
std::string FormatMod(const TDCSettings& s, int ppo2, int o2Percent);
// The 3 m / 10 ft spacing as a pressure, by depth unit and water type.
double ModSpacing(const TDCSettings& s);
// True when the later tank's MOD lies at least the spacing above the earlier tank's.
bool RespectsSpacing(const TDCSettings& s, int ppo2, int o2Percent, int earlierPPO2,
                     int earlierO2Percent);

// The 80 % rule: a mix of 80 % or more fixes its ppO2 maximum at 1.6 bar. Returns true when
// `ppo2` had to change (the notice is due the first time per tank).
bool FixPPO2ForMix(int o2Percent, std::uint16_t& ppo2);

// The spacing check of model 17 before a write or a page change. Runs only with PMG and tank D
// on; moves tank 2 (against tank 1) and tank D (against the previous tank on) until their MODs
// respect the spacing, a tank equals the previous one, or no further step is possible. Each
// loop is bounded; when no position satisfies the rule the nearest state found is kept.
struct TSpacingResult {
    bool Unchanged = true; // nothing had to change: the write or page change may go on
    bool Satisfied = true; // every checked tank respects the spacing (or equals its previous)
};
TSpacingResult EnforceModSpacing(TDCSettings& work);

// The Rul 2G keeps tank 1's MOD the spacing below tank D's (when tank D is set, above 20 %).
// The mix tank 1 may take when raised to `mix`: stepped back while the spacing fails, never
// below 21; and the mix tank D takes when set to `mix`: stepped up while it fails, never above
// `maxO2`. `moved` tells whether the rule had to step (the MOD notice is due).
int Rul2GTank1Mix(const TDCSettings& work, int mix, bool& moved);
int Rul2GTankDMix(const TDCSettings& work, int mix, int maxO2, bool& moved);

// The notices a change of the gases makes due; the page shows each as its once-flags allow.
struct TGasNotices {
    bool ModNotice = false;                         // the tank-1/tank-D MOD notice (Rul 2G)
    std::array<bool, 3> Mix80{false, false, false}; // the 80 % rule changed that tank's maximum
};

// The highest ppO2 position tank 1 (and tank D on the Rul 2G) may take on the new models.
inline constexpr int NewGenerationPPO2Max = 1600;

// A ppO2 maximum set by the user (tank 0..2; `absolute` or the user maximum; models 16 and 20
// take tank 1's absolute maximum only): a user maximum is
// never above its absolute one; on the new-generation models tank 1's absolute maximum is the
// one of tanks 2 and D too, and its user maximum is theirs unless model 17 offers PMG; on the
// older models tank 1's user maximum mirrors its absolute one. Nothing changes while model 17
// has ppO2max OFF. On the Rul 2G a user maximum that leaves tank 1's MOD within the spacing of
// a set tank D's is moved in 50 mbar steps until it holds: tank 1's up (its absolute maximum
// with it when the two are equal), tank D's down (or, from 79 %, tank D's mix up by 10). Every
// step stops at the end of its range, keeping the nearest state.
TGasNotices ApplyPPO2(TDCSettings& work, int tank, bool absolute, int mbar);

// The 80 % rule for the mix a tank (0..2) now holds: its maximum goes to 1.6 bar. On model 17
// and the Rul 2G tank 1 or tank D at 80 % sets tank 1's absolute maximum as well as the tank's
// user maximum; on the older models the tank's absolute maximum (tank 1's user one mirrors it).
TGasNotices ApplyMix80(TDCSettings& work, int tank);

// A mix the user sets for a tank (0..2) at up-down position `position`, `lowest` being that
// up-down's lowest position. The lowest position switches tank 2 or D off except on model 17
// (tank D takes tank 2 along on model 24); a mix below an earlier tank's is raised to it, and on
// model 17 tank 1 stays at or below tank 2 (or tank D). Tank 2 set while tank D is not gives
// tank D its mix. Then the 80 % rule, and on the Rul 2G the spacing of tank 1 and tank D.
TGasNotices ApplyMix(TDCSettings& work, int tank, int position, int lowest);

// The lowest position of a tank whose mix is not set yet (model 17 tank 2 or tank D, Rul 2G
// tank D) at user maximum `ppo2`: raised from `low` while the next mix's MOD would lie within the
// spacing of tank 1's; never past `high`. `satisfied` is false when even `high` falls short.
int RaisedMixMin(const TDCSettings& work, int ppo2, int low, int high, bool& satisfied);

// "set ppO2max to OFF" on model 17, after the safety code: tanks 2 and D go to 1.6 bar and tank
// 1's maxima to OFF. Switching it back (only while tank 1 is OFF) gives tank 1 the user maximum
// 1.4 bar and tank D's absolute maximum. The ppO2-maximum switch bits follow.
void SetPPO2MaxOff(TDCSettings& work, bool off);
inline constexpr const char* PPO2OffTitle = "Setting pp02max to OFF";
inline constexpr const char* PPO2OffWarning1 =
    "WARNING!\r\n\r\n\r\nIf you set ppO2max to OFF, you will not get any MOD warnings.";
inline constexpr const char* PPO2OffWarning2 =
    "Setting the ppO2max value to OFF can result in exposure to high levels of\r\n"
    "oxygen partial pressure and can result in serious injury or death.";
inline constexpr const char* PPO2OffInstruction = "Enter code to set ppO2max to OFF";

inline constexpr const char* Mix80Notice =
    "For all mixes with oxygen percentage of 80% or higher, the ppO2 is fixed at 1.6bar.\n"
    "Fathomlog is now changing the ppO2max for the selected tank to 1.6bar.";
inline constexpr const char* ModsChangedNotice =
    "Please note: MODs have been CHANGED so that a\n"
    "minimum depth difference of 3m/10ft is respected.";
inline constexpr const char* ModNoticeShort =
    "MOD for tank 1 has to be at least 3m/10ft deeper than MOD for tank D.";
// The tank-1/tank-D notice: the short text with the deco gas option on, else the longer one.
std::string ModNotice(bool decoGasOption);

} // namespace gasrules
