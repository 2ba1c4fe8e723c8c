/*
 * Implements TDCSettings' model questions, the masked accessors for mix, interval and warning
 * bits, the MOD pressure, and the snapshot, compare and verify steps around a write. SnapshotInto
 * copies the model and tank flags and then every writable value through CopyWritable. SameValues
 * compares two such sets through the getters, so hidden bits do not count. VerifyWritten first
 * makes the values the computer does not hold agree, then compares. On a mismatch it swaps roles,
 * so the next write against `written` sends the untaken values again.
 */
#include "link/DCSettings.h"
#include "link/DCSettingsValues.h"

bool TDCSettings::IsKestoModel() const {
    return Model().KestoGroup;
}

bool TDCSettings::HasGasIntegration() const {
    switch (Model().GasIntegration) {
    case TGasIntegration::Always:
        return true;
    case TGasIntegration::WhenDeviceIdNegative:
        return DeviceId < 0;
    case TGasIntegration::None:
        break;
    }
    return false;
}

bool TDCSettings::IsDeviceIdGroupA() const {
    // DeviceId is signed; the cast compares its bit pattern with the unsigned constants.
    std::uint32_t id = std::uint32_t(DeviceId);
    return id == 0x0440F038 || id == 0x0640F038;
}

bool TDCSettings::IsDeviceIdGroupB() const {
    std::uint32_t id = std::uint32_t(DeviceId);
    return id == 0x0440793E || id == 0x0448793E;
}

bool TDCSettings::LimitWarningsOff() const {
    return (!IsDepthLimitOn() && !IsDiveTimeLimitOn()) || (IsKestoModel() && IsGaugeMode());
}

bool TDCSettings::HasSOSFlags() const {
    return Model().SOSFlags && SOSFlags != 0;
}

bool TDCSettings::IsSOSMode() const {
    // Models with SOS flags use bit 0 of SOSFlags; the rest use the single SOSFlag byte.
    if (Model().SOSFlags)
        return (SOSFlags & 1) != 0;
    return SOSFlag != 0;
}

std::uint8_t TDCSettings::GetMixResetInterval() {
    // The getter writes as well as reads: once swMixResInt is clear, the stored interval is
    // zeroed, so later writes and comparisons see 0.
    if (!HasSwitchA(swMixResInt))
        MixResetInterval = 0;
    return MixResetInterval;
}

void TDCSettings::SetMixResetInterval(std::uint8_t value) {
    MixResetInterval = value;
    // Only identifiers with bit 0x20 keep the switch in step with the value: 0 clears swMixResInt,
    // anything else sets it.
    if (DeviceIdHas(0x20))
        SetA(swMixResInt, value != 0);
}

std::uint8_t TDCSettings::GetMixT2() const {
    // On Zenthra, bit 7 of the mix byte is a flag and is masked off, e.g. 0x95 reads as 0x15.
    return IsZenthra() ? MixT2 & 0x7F : MixT2;
}

std::uint8_t TDCSettings::GetMixT3() const {
    return IsZenthra() ? MixT3 & 0x7F : MixT3;
}

void TDCSettings::SetMixT2(std::uint8_t value) {
    // On Zenthra, bit 7 is set when no tank is on T2, e.g. 32 with TankOnT2 false is stored as
    // 0xA0, so the tank flag must be set before the mix.
    if (IsZenthra())
        value = TankOnT2 ? value & 0x7F : value | 0x80;
    MixT2 = value;
}

void TDCSettings::SetMixT3(std::uint8_t value) {
    if (IsZenthra())
        value = TankOnT3 ? value & 0x7F : value | 0x80;
    MixT3 = value;
}

// One mask for reading and writing: the usable bits of the model, without those the capability
// word disables, reduced by the identifier, the limit warnings and gauge mode.
std::uint32_t TDCSettings::WarningMask() const {
    // Zenthra: every bit not disabled in Caps2, cut to 0x3300003F in gauge mode.
    if (IsZenthra())
        return IsGaugeMode() ? ~Caps2 & 0x3300003Fu : ~Caps2;
    // Trace: gas integration gives 0x3FF; with Caps 0x100 that is 0x2FF; without DeviceId bit 0x80
    // it is 0x8F; with limit warnings off it is 0x8D; gauge mode leaves 0x8D & 0x2 = 0.
    std::uint32_t mask = IsKestoRul() ? 0xFFF : HasGasIntegration() ? 0x3FF : 0x1FF;
    mask &= ~Caps;
    if (!DeviceIdHas(0x80))
        mask &= 0x8F;
    if (LimitWarningsOff())
        mask &= ~0x2u;
    // Bit 0x400 is added after the identifier cut, so only gauge mode removes it.
    if (IsOrvistoRul2G())
        mask |= 0x400;
    if (IsGaugeMode())
        mask &= 0x2;
    return mask;
}

std::uint32_t TDCSettings::WarningBits() const {
    return WarningMask() & (IsZenthra() ? SwitchesB : SwitchesA);
}

void TDCSettings::SetWarningBits(std::uint32_t bits) {
    std::uint32_t mask = WarningMask();
    std::uint32_t& word = IsZenthra() ? SwitchesB : SwitchesA;
    // Only masked bits change, e.g. word 0x10F, mask 0x0F and bits 0x05 give 0x105.
    word = (word & ~mask) | (bits & mask);
}

int TDCSettings::LanguageCount() const {
    // Example: 68 bytes give (68 - 4) / 32 = 2; a partial last entry is dropped, and fewer than 4
    // bytes give 0.
    return LanguageList.size() < 4 ? 0 : int((LanguageList.size() - 4) / 32);
}

std::optional<int> TDCSettings::ModPressure(std::uint16_t ppo2, std::uint8_t o2Percent,
                                            int surfacePressure) const {
    if (o2Percent == 0)
        return std::nullopt;
    // 64-bit arithmetic, since ppo2 * 66828 can pass 32 bits (65535 * 66828).
    std::int64_t p = 0;
    if (IsNewGeneration()) {
        // 21 % uses its own divisor rather than 21 * 655; the f / 2 terms round the divisions to
        // nearest.
        std::int64_t f = o2Percent == 21 ? 13568 : std::int64_t(o2Percent) * 655;
        if (IsOrvistoRul2G())
            p = (std::int64_t(ppo2) * 66828 + f / 2) / f;
        else
            p = (((std::int64_t(ppo2) * 65536 + f / 2) / f) * 33414) >> 15;
    } else {
        // Example: ppo2 140 and 32 % give 140 * 100 / 32 = 437; at surface 100 the result is 337.
        p = std::int64_t(ppo2) * 100 / o2Percent;
    }
    // A MOD at or below the surface gives 0, not nullopt.
    return surfacePressure < p ? int(p - surfacePressure) : 0;
}

namespace {

// The values a snapshot and a failed verification copy, without the model and tank flags. The gas
// block's flag goes along: it is sent back as read, so a reference without it would send the
// gas block with every write.
void CopyWritable(TDCSettings source, TDCSettings& target) {
    // `source` is a copy, so the non-const GetMixResetInterval cannot clear the caller's interval.
    target.DeviceId = source.DeviceId;
    target.SwitchesA = source.SwitchesA;
    target.Backlight = source.Backlight;
    target.SafetyStopTime = source.SafetyStopTime;
    // After SwitchesA on purpose: the setter may set or clear swMixResInt in the copied word.
    target.SetMixResetInterval(source.GetMixResetInterval());
    target.PPO2MaxUser = source.PPO2MaxUser;
    target.PPO2MaxT2User = source.PPO2MaxT2User;
    target.PPO2MaxT3User = source.PPO2MaxT3User;
    target.PPO2Max = source.PPO2Max;
    target.PPO2MaxT2 = source.PPO2MaxT2;
    target.PPO2MaxT3 = source.PPO2MaxT3;
    target.MixT1 = source.MixT1;
    target.GasBlockFlag = source.GasBlockFlag;
    // Through getter and setter, bit 7 is rebuilt from the target's own model and tank flags.
    target.SetMixT2(source.GetMixT2());
    target.SetMixT3(source.GetMixT3());
    target.PairingT1 = source.PairingT1;
    target.PairingT2 = source.PairingT2;
    target.PairingT3 = source.PairingT3;
    target.DepthLimit = source.DepthLimit;
    target.Value84 = source.Value84;
    target.WorkSensitivity = source.WorkSensitivity;
    target.TankReserve = source.TankReserve;
    target.TankWarning = source.TankWarning;
    target.UTCOffset = source.UTCOffset;
    target.DisplayContrast = source.DisplayContrast;
    target.DiveTimeLimit = source.DiveTimeLimit;
    target.AlarmTime = source.AlarmTime;
    target.DeviceClock = source.DeviceClock;
    target.MaxDepthEver = source.MaxDepthEver;
    target.MaxDiveTimeEver = source.MaxDiveTimeEver;
    target.ValueFF36 = source.ValueFF36;
    target.MBLevel = source.MBLevel;
    target.MaxHeartRate = source.MaxHeartRate;
    target.BaseHeartRate = source.BaseHeartRate;
    target.SwitchesB = source.SwitchesB;
    target.DisplayType = source.DisplayType;
    target.AutoOffTime = source.AutoOffTime;
    target.Declination = source.Declination;
    target.Language = source.Language;
    target.FullTankPressure = source.FullTankPressure;
    // TextField cuts or zero-fills each text to TextSize.
    target.OwnerText = TDCSettings::TextField(source.OwnerText);
    target.EmergencyText = TDCSettings::TextField(source.EmergencyText);
}

} // namespace

void TDCSettings::SnapshotInto(TDCSettings& target) const {
    // First, because CopyWritable's mix setters read the target's model and tank flags. A
    // non-Zenthra source leaves ModelCode 0 in the target.
    target.SetZenthraModel(IsZenthra());
    target.SetTankOnT2(GetTankOnT2());
    target.SetTankOnT3(GetTankOnT3());
    CopyWritable(*this, target);
}

bool TDCSettings::SameValues(const TDCSettings& other, bool clockChanged) const {
    // Copies, because GetMixResetInterval may clear the interval. Identity, counters, battery and
    // records are not compared.
    TDCSettings a = *this, b = other;
    bool clockMatches = !dcsettings::ClockDiffers(a.DeviceClock, b.DeviceClock, clockChanged);
    return a.SwitchesA == b.SwitchesA && a.Backlight == b.Backlight &&
           a.SafetyStopTime == b.SafetyStopTime &&
           a.GetMixResetInterval() == b.GetMixResetInterval() && a.PPO2MaxUser == b.PPO2MaxUser &&
           a.PPO2MaxT2User == b.PPO2MaxT2User && a.PPO2MaxT3User == b.PPO2MaxT3User &&
           a.PPO2Max == b.PPO2Max && a.PPO2MaxT2 == b.PPO2MaxT2 && a.PPO2MaxT3 == b.PPO2MaxT3 &&
           a.MixT1 == b.MixT1 && a.GetMixT2() == b.GetMixT2() && a.GetMixT3() == b.GetMixT3() &&
           a.WorkSensitivity == b.WorkSensitivity && a.TankReserve == b.TankReserve &&
           a.PairingT1 == b.PairingT1 && a.PairingT2 == b.PairingT2 && a.PairingT3 == b.PairingT3 &&
           a.DepthLimit == b.DepthLimit && a.Value84 == b.Value84 && a.UTCOffset == b.UTCOffset &&
           a.DisplayContrast == b.DisplayContrast && a.DiveTimeLimit == b.DiveTimeLimit &&
           a.AlarmTime == b.AlarmTime && clockMatches && a.TankWarning == b.TankWarning &&
           a.ValueFF36 == b.ValueFF36 && a.MBLevel == b.MBLevel &&
           a.MaxHeartRate == b.MaxHeartRate && a.BaseHeartRate == b.BaseHeartRate &&
           a.SwitchesB == b.SwitchesB && a.DisplayType == b.DisplayType &&
           a.AutoOffTime == b.AutoOffTime && a.Declination == b.Declination &&
           a.Language == b.Language && a.FullTankPressure == b.FullTankPressure &&
           TextOf(a.OwnerText) == TextOf(b.OwnerText) &&
           TextOf(a.EmergencyText) == TextOf(b.EmergencyText);
}

// Older models keep 16 bits and report swDepthLimit on, unless a Kesto model is in gauge mode.
// Example: 0x12345 reads as 0x2345 | swDepthLimit.
std::uint32_t TDCSettings::SwitchesAsRead(std::uint32_t switches) const {
    if (IsNewGeneration())
        return switches;
    std::uint32_t low = switches & 0xFFFF;
    return IsKestoModel() && (low & swGauge) ? low : low | swDepthLimit;
}

bool TDCSettings::VerifyWritten(TDCSettings& work, TDCSettings& written, bool clockChanged) {
    // In gauge mode the gas and stop values are not held, so they are taken from `written`.
    if (work.IsGaugeMode()) {
        work.SafetyStopTime = written.SafetyStopTime;
        work.MixResetInterval = written.MixResetInterval;
        work.PPO2MaxUser = written.PPO2MaxUser;
        work.PPO2MaxT2User = written.PPO2MaxT2User;
        work.PPO2MaxT3User = written.PPO2MaxT3User;
        work.PPO2Max = written.PPO2Max;
        work.PPO2MaxT2 = written.PPO2MaxT2;
        work.PPO2MaxT3 = written.PPO2MaxT3;
        work.MixT1 = written.MixT1;
        work.MixT2 = written.MixT2;
        work.MixT3 = written.MixT3;
        work.WorkSensitivity = written.WorkSensitivity;
        work.TankReserve = written.TankReserve;
        work.TankWarning = written.TankWarning;
    }
    // The limit is taken from `written` when the capability disables it and the switch is off, or
    // when the identifier lacks the bit.
    if ((!work.CapsAllows(0x40000) && !work.IsDepthLimitOn()) || !work.DeviceIdHas(0x10000))
        work.DepthLimit = written.DepthLimit;
    if ((!work.CapsAllows(0x80000) && !work.IsDiveTimeLimitOn()) || !work.DeviceIdHas(0x20000))
        work.DiveTimeLimit = written.DiveTimeLimit;
    // The computer holds only what a read gives back of the switch word.
    TDCSettings held = written;
    // A copy, so that `written` keeps the word as it was sent.
    held.SwitchesA = work.SwitchesAsRead(written.SwitchesA);
    if (work.SameValues(held, clockChanged))
        return true;
    // The read-back is saved before `work` is overwritten with the written values.
    const TDCSettings computer = work;
    CopyWritable(written, work);
    // What the computer changes by itself was read before this read-back: the window shows the
    // computer's, and it is no edit. The clock goes back only when it was set and not taken.
    if (!dcsettings::ClockDiffers(computer.DeviceClock, written.DeviceClock, clockChanged))
        work.DeviceClock = computer.DeviceClock;
    work.MaxDepthEver = computer.MaxDepthEver;
    work.MaxDiveTimeEver = computer.MaxDiveTimeEver;
    // Now `written` matches the computer, so every value it did not take differs from `work`
    // again.
    CopyWritable(computer, written);
    return false;
}
