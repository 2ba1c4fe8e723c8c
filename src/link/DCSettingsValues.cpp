/*
 * Holds the settings window's value rules, free of widgets. Table edits map a stored value to its
 * nearest table index, and map an index back through a clamped lookup. Each unit-dependent edit
 * has a range with a step, and an OnStep function rounds a stored value to a position in steps,
 * clamps it, and returns the stored value that position converts back to. SetDefaults fills a
 * TDCSettings per model and device id. The clock functions convert between the computer's
 * half-seconds and local day numbers. The remaining functions build display texts and the checks
 * made before a write.
 */
#include "link/DCSettingsValues.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace dcsettings {
namespace {

constexpr std::array<int, 25> WorkSensitivitySteps = {
    3200, 3456, 3712, 3968, 4224, 4480, 4736, 4992,  5276,  5632,  6016,  6272, 6656,
    7040, 7424, 7808, 8320, 8704, 9216, 9728, 10240, 10752, 11264, 11776, 12416};
constexpr std::array<int, 16> MixResetHours = {1,  2,  3,  4,  5,  6,  8,  10,
                                               12, 14, 16, 18, 24, 36, 48, 0};
constexpr double FeetPerMetre = 3.28084;
constexpr double PsiPerBar = 14.50377;

// Strict less-than keeps the earlier entry on a tie: for 3328, which lies halfway between 3200 and
// 3456, the result is index 0.
template <std::size_t N> int NearestIndex(const std::array<int, N>& table, int value) {
    int best = 0;
    for (int i = 1; i < int(N); ++i)
        if (std::abs(table[i] - value) < std::abs(table[best] - value))
            best = i;
    return best;
}

int Clamp(int position, const TStepRange& r) {
    return position < r.Min ? r.Min : position > r.Max ? r.Max : position;
}

// Saturates rather than wraps: -5 gives 0, 70000 gives 65535.
std::uint16_t U16(long long v) {
    return std::uint16_t(v < 0 ? 0 : v > 0xFFFF ? 0xFFFF : v);
}

// The text is cut at 63 characters by snprintf.
std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

} // namespace

long long RoundEven(double x) {
    // This depends on the floating-point rounding mode staying at its default: 28.5 gives 28 and
    // 29.5 gives 30.
    return std::llrint(x); // the default rounding mode: to nearest, halves to even
}

int WorkSensitivityStep(int value) {
    return NearestIndex(WorkSensitivitySteps, value);
}

int MixResetStep(int value) {
    return NearestIndex(MixResetHours, value);
}

// Out-of-range indices are clamped: -3 gives 3200 and 99 gives 12416.
int WorkSensitivityOfStep(int index) {
    return WorkSensitivitySteps[std::size_t(Clamp(index, {0, 24, 1}))];
}

int MixResetHoursOfStep(int index) {
    return MixResetHours[std::size_t(Clamp(index, {0, 15, 1}))];
}

// 1425 mbar is 28.5 steps, which gives 1400; 1475 mbar is 29.5 steps, which gives 1500.
int PPO2OnStep(int mbar) {
    return int(RoundEven(mbar / 50.0) * 50);
}

TStepRange DepthLimitRange(bool feet, bool fine) {
    if (feet)
        return {20, 420, fine ? 5 : 10};
    return {5, 100, fine ? 1 : 5};
}

// Feet, salt: 130 ft gives 3124*130/100, which is 4061. Feet, fresh: 130 ft gives 13000/3.28084,
// which rounds to 3962. Metres, salt: 40 m gives 4100. Metres, fresh: 40 m gives 4000.
std::uint16_t DepthLimitOfPosition(int position, bool feet, bool salt) {
    if (feet)
        return salt ? U16(3124LL * position / 100) : U16(RoundEven(position * 100 / FeetPerMetre));
    return salt ? U16(position * 1025LL / 10) : U16(position * 100LL);
}

// The position is rounded in whole steps, not in units. Metres, salt, coarse: 4100 gives
// 4100*10/(1025*5), which is 8 steps, so position 40 and value 4100 again.
TOnStep DepthLimitOnStep(std::uint16_t value, bool feet, bool salt, bool fine) {
    const TStepRange r = DepthLimitRange(feet, fine);
    const int step = r.Step;
    long long position;
    if (feet)
        position = salt ? RoundEven(value * 100.0 / (3124.0 * step)) * step
                        : RoundEven(value * FeetPerMetre / (100.0 * step)) * step;
    else
        position = salt ? RoundEven(value * 10.0 / (1025.0 * step)) * step
                        : RoundEven(value / (100.0 * step)) * step;
    const int p = Clamp(int(position), r);
    return {p, DepthLimitOfPosition(p, feet, salt)};
}

TStepRange TankPressureRange(TTankPressure kind, bool psi) {
    switch (kind) {
    case TTankPressure::Reserve:
        return psi ? TStepRange{300, 1750, 50} : TStepRange{20, 120, 5};
    case TTankPressure::Warning:
        return psi ? TStepRange{750, 2900, 50} : TStepRange{50, 200, 5};
    case TTankPressure::FullTank:
        break;
    }
    return psi ? TStepRange{1500, 4500, 100} : TStepRange{100, 300, 10};
}

std::uint16_t TankPressureOfPosition(TTankPressure, int position, bool psi) {
    // The psi product is computed in integers before the double division: 600 psi gives
    // 76800/14.50377, which rounds to 5295.
    return psi ? U16(RoundEven(position * 128 / PsiPerBar)) : U16(position * 128LL);
}

TOnStep TankPressureOnStep(TTankPressure kind, std::uint16_t value, bool psi) {
    const TStepRange r = TankPressureRange(kind, psi);
    // One step of the edit in the stored unit's scale: 128 per bar.
    const double scale = psi ? 128.0 * r.Step / PsiPerBar : 128.0 * r.Step;
    // In bar, 5120 with a step of 5 has a scale of 640, which gives 8 steps and so 40 bar. In psi,
    // the same 5120 comes to 600 psi, whose value is 5295, so the returned Value need not equal
    // the input.
    const int p = Clamp(int(RoundEven(value / scale) * r.Step), r);
    return {p, TankPressureOfPosition(kind, p, psi)};
}

bool PressureInPsi(const TDCSettings& s) {
    // Where IsZenthra holds, the unit follows its own psi switch; otherwise it follows the depth
    // unit.
    return s.IsZenthra() ? s.IsPsi() : s.IsFeet();
}

// The settings are left untouched whenever Supported comes back false, whether for an unknown
// model or for an unknown id on models 18 and 19.
TDefaultsResult SetDefaults(TDCSettings& w, bool metric) {
    TDefaultsResult r;
    const std::uint32_t id = std::uint32_t(w.DeviceId);
    const int model = w.ModelCode;
    auto depthLimit = [&] { w.DepthLimit = metric ? 4100 : 4061; };
    auto clockAndOffset = [&] {
        r.UsePCTime = true;
        // The offset is in minutes: 60 or -480.
        w.UTCOffset = metric ? 60 : -480;
        if (!metric)
            w.SwitchesA |= 0x1C000; // feet, Fahrenheit, 12 hours: bits, not a sum
    };
    auto backlightAlarmLimit = [&] {
        w.Backlight = 6;
        w.AlarmTime = 720;
        w.DiveTimeLimit = 60;
        depthLimit();
    };
    auto tanks23 = [&](bool users) {
        if (users)
            w.PPO2MaxT2User = w.PPO2MaxT3User = 1400;
        w.PPO2MaxT2 = w.PPO2MaxT3 = 1400;
    };
    if (model == 16 || model == 20 || model == 24 || model == 28) {
        w.Backlight = 8;
        w.SwitchesA = metric ? 0x40000 : 0x4C000;
        w.DepthLimit = metric ? 4000 : 3962;
        tanks23(false);
        w.MixT2 = w.MixT3 = 0;
        w.WorkSensitivity = 6656;
        w.TankReserve = 5120;
        w.TankWarning = 12800;
    } else if (model == 17) {
        // Bits that the Caps word holds are cleared from the defaults, and likewise Caps2 for
        // SwitchesB.
        w.SwitchesA = ~w.Caps & (metric ? 0x10100000u : 0x8014C000u);
        w.SwitchesB &= ~w.Caps2;
        backlightAlarmLimit();
        if (w.DeviceIdHas(0x80000000)) {
            r.ClearPPO2MaxOff = true;
            w.FullTankPressure = 25600;
            w.WorkSensitivity = 6656;
            w.TankReserve = 5120;
            w.TankWarning = 12800;
            w.MaxHeartRate = 180;
            w.BaseHeartRate = 100;
        }
        if (w.CapsAllows(0x40000000)) {
            tanks23(true);
            w.SetTankOnT2(false);
            w.SetTankOnT3(false);
            w.MixT2 = w.MixT3 = 128;
        }
        w.DisplayContrast = 38;
        w.MBLevel = 0;
        w.ValueFF36 = 0;
        w.DisplayType = 1;
        w.AutoOffTime = 15;
        w.Declination = 0;
        // Each branch calls this last, so its bits are ORed in after SwitchesA has been assigned.
        clockAndOffset();
    } else if (model == 18 || model == 19) {
        if (id == 0x0440793E || id == 0x0448793E || id == 0x3C6F7FFE) {
            w.SwitchesA = 0x100000;
            backlightAlarmLimit();
            if (id == 0x0448793E) {
                tanks23(true);
                w.MixT2 = w.MixT3 = 0;
            }
        } else if (id == 0x0440F038 || id == 0x0640F038) {
            w.SwitchesA = 0x12100FFF;
            if (id == 0x0640F038) {
                tanks23(false);
                w.MixT2 = w.MixT3 = 0;
            }
        } else if (id == 0x3D6F7FFE) {
            w.SwitchesA = 0x100000;
            backlightAlarmLimit();
            tanks23(true);
            w.MixT3 = 0;
        } else {
            return r;
        }
        w.DisplayContrast = 4;
        w.MBLevel = 0;
        w.ValueFF36 = 0;
        clockAndOffset();
    } else {
        return r;
    }
    // The common tail applies only to supported branches.
    r.Supported = true;
    w.SafetyStopTime = 3;
    w.PPO2MaxUser = 1400;
    w.PPO2Max = 1400;
    w.MixT1 = 21;
    return r;
}

namespace {
constexpr double ClockEpochDay = 36526; // 1 January 2000
constexpr double HalfSecondsADay = 172800;
} // namespace

double PickerOfClock(std::uint32_t clock, std::int16_t utcOffset) {
    // One minute of offset is 120 half-seconds, so an offset of 60 adds 7200, which is 1/24 of a
    // day.
    const std::int64_t local = std::int64_t(utcOffset) * 120 + std::int64_t(clock);
    return double(local) / HalfSecondsADay + ClockEpochDay;
}

std::uint32_t ClockOfPicker(double dateTime, std::int16_t utcOffset) {
    // A day number holds the time as a binary fraction: a whole half-second may come out a hair
    // below itself, which floor must not drop.
    const double clock =
        std::floor((dateTime - ClockEpochDay) * HalfSecondsADay - double(utcOffset) * 120 + 1e-6);
    // Inverse of PickerOfClock: clock 0 at offset 60 gives a day fraction of 7200/172800, which
    // maps back to 0.
    return std::uint32_t(std::int64_t(clock));
}

int AlarmMinutesOfPicker(double dateTime) {
    // Only the day fraction counts: 0.5 gives 720, noon.
    const double fraction = dateTime - std::floor(dateTime);
    return int(std::floor(fraction * 24 * 60 + 0.5));
}

bool ClockDiffers(std::uint32_t work, std::uint32_t reference, bool clockChanged) {
    const std::int64_t d = std::int64_t(work) - std::int64_t(reference);
    // 20 half-seconds is 10 seconds. If the clock was not set, it never differs.
    return clockChanged && (d >= 20 || d <= -20);
}

TSafetyStopMode SafetyStopModeOf(const TDCSettings& s) {
    // Off is tested first, so Off wins even when the Auto bit is also set.
    if (s.IsSafetyStopOff())
        return TSafetyStopMode::Off;
    return s.IsSafetyStopAuto() ? TSafetyStopMode::Auto : TSafetyStopMode::Manual;
}

void SetSafetyStopMode(TDCSettings& s, TSafetyStopMode mode) {
    // Off sets both bits, Auto sets only the Auto bit, and Manual clears both.
    s.SetSafetyStopOff(mode == TSafetyStopMode::Off);
    s.SetSafetyStopAuto(mode != TSafetyStopMode::Manual);
}

std::string UTCOffsetText(int minutes) {
    // Both parts truncate toward zero, so -90 gives "-1 h -30 min".
    return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}

std::string SerialNumberText(std::uint32_t serial) {
    // The low eight decimal digits are summed and appended as two digits: 12345 gives 1234515,
    // printed as "0001234515".
    int digitSum = 0;
    std::uint32_t rest = serial;
    for (int i = 0; i < 8; ++i, rest /= 10)
        digitSum += int(rest % 10);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%010llu",
                  static_cast<unsigned long long>(serial) * 100 + unsigned(digitSum % 100));
    return buffer;
}

std::string TotalDiveTimeText(std::uint32_t minutes) {
    char buffer[32];
    // 125 minutes gives " 2:05": a blank-padded hour and a two-digit minute.
    std::snprintf(buffer, sizeof buffer, "%2u:%2.2u", minutes / 60, minutes % 60);
    return buffer;
}

std::string MixResetText(int hours) {
    // 0, the never entry, gets its own text instead of "0 h".
    return hours == 0 ? std::string("\u00B0\u00B0 h") : std::to_string(hours) + " h";
}

std::string AmbientPressureText(const TDCSettings& s) {
    const int mbar = s.IsNewGeneration() ? int(s.AmbientPressureExt)
                                         : int(((s.AmbientPressure + 1LL) * 32768) / 33414);
    // In feet mode, 1013 mbar is shown as "14.69 psi".
    if (s.IsFeet())
        return Format("%5.2f psi", mbar * PsiPerBar / 1000);
    return std::to_string(mbar) + " mbar";
}

std::string MaxDepthEverText(std::uint16_t centimetres, bool feet) {
    if (feet)
        return std::to_string(long(std::floor(centimetres * FeetPerMetre / 100 + 0.5))) + " ft";
    return Format("%.1f m", centimetres / 100.0);
}

int BatteryPercent(std::uint16_t level) {
    // 32768 gives 50.
    return int(std::nearbyint(level * 100.0 / 65536.0));
}

std::string BatteryInfoText(int state) {
    switch (state) {
    case 1:
        return "Diving not possible, dive planer and settings disabled.";
    case 2:
        return "No audible alarms and attention messages! Replace the battery!";
    case 3:
        return "Backlight deactivated. Replace the battery!";
    case 4:
    case 5:
    case 6:
        return "Battery capacity high enough for diving.";
    default:
        return {};
    }
}

std::string PCTimeText(int hour, int minute, int second, bool ampm, const std::string& amText,
                       const std::string& pmText) {
    int shown = hour;
    if (ampm)
        shown = hour % 12 == 0 ? 12 : hour % 12;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%2d:%02d:%02d", shown, minute, second);
    std::string text = buffer;
    if (ampm)
        text += " " + (hour < 12 ? amText : pmText);
    return text;
}

std::string PCDateText(int year, int month, int day, bool ampm) {
    char buffer[64];
    if (ampm)
        std::snprintf(buffer, sizeof buffer, "%2d/%02d/%04d", month, day, year);
    else
        std::snprintf(buffer, sizeof buffer, "%2d.%02d.%04d", day, month, year);
    return buffer;
}

const char* ClockDateFormat(bool ampm) {
    return ampm ? "M/dd/yyyy" : "d.MM.yyyy";
}

const char* ClockDateHint(bool ampm) {
    return ampm ? "mm/dd/yyyy" : "dd.mm.yyyy";
}

std::vector<std::string> WriteWarnings(const TDCSettings& w, bool ppo2OffChecked) {
    std::vector<std::string> warnings;
    const bool high =
        w.PPO2Max > 1600 || (w.ModelCode == 24 && (w.PPO2MaxT2 > 1600 || w.PPO2MaxT3 > 1600));
    // The ppO2 warning is given first and the sound warning second. In gauge mode there is no ppO2
    // warning, and neither is there on model 17 when the OFF box is checked.
    if (!w.IsGaugeMode() && high && (w.ModelCode != 17 || !ppo2OffChecked))
        warnings.emplace_back(PPO2Warning);
    if (w.IsSilent() && w.DeviceIdHas(0x4) && w.CapsAllows(0x2000000))
        warnings.emplace_back(SoundOffWarning);
    return warnings;
}

void SwitchGaugeMode(TDCSettings& w, bool on) {
    w.SetGaugeMode(on);
    if (w.IsKestoModel())
        w.SetDepthLimitOn(!on);
}

void KeepUnwrittenSwitches(TDCSettings& w, const TDCSettings& asRead) {
    auto keep = [&](std::uint32_t mask) {
        w.SwitchesA = (w.SwitchesA & ~mask) | (asRead.SwitchesA & mask);
    };
    // Each mask copies its bits from asRead; with both conditions true, 0x2 and 0xFFD together
    // keep bits 0xFFF.
    if (w.LimitWarningsOff())
        keep(0x2);
    if (w.IsGaugeMode())
        keep(0xFFD);
}

bool SafetyCodeAccepted(const std::string& text) {
    // This is an exact comparison, so text with surrounding blanks is refused.
    return text == "742";
}

} // namespace dcsettings
