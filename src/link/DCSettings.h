#pragma once
// TDCSettings: one complete set of a dive computer's settings (identity, counters, capability
// masks, the two switch words, gas, dive, display and clock values, owner and emergency texts,
// language), the model questions the settings window asks of it, and the read-all and
// write-changed sequences over the shared link (DCSettingsSequences.cpp).
//
// A plain value: copy it freely. A fresh instance is all zeros. Nothing throws.

#include "link/DCSettingsSwitches.h"
#include "models/DiveComputerModels.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class TDynaIrDA;
class TLinkMonitor;

// Where a settings sequence reports the progress bar's range and steps. Called on the thread
// that runs the sequence (the settings worker): an implementation hands the calls over.
class ISettingsProgress {
public:
    virtual ~ISettingsProgress() = default;
    virtual void SetMaximum(int maximum) = 0;
    virtual void LowerMaximum(int by) = 0;
    virtual void Step() = 0;
};

// What a sequence runs over. The monitor, when given, brackets every exchange (its stall
// watchdog); the progress sink may be null.
struct TSettingsExchange {
    TDynaIrDA& Link;
    TLinkMonitor* Monitor = nullptr;
    ISettingsProgress* Progress = nullptr;
    bool UsePCTime = false; // the write sets the computer's clock from the PC's
};

// The clock a write with "Use PC time" sets: the PC's local time less the UTC offset, as the
// computer counts it (half seconds since 1 January 2000).
std::uint32_t PCTimeClock(std::int16_t utcOffset);

class TDCSettings {
public:
    static constexpr std::size_t TextSize = 660; // 20 lines of 31 bytes and CR LF
    static constexpr std::size_t TextLines = 20;
    static constexpr std::size_t LineBytes = 31;

    std::uint8_t ModelCode = 0;
    std::uint8_t SoftwareVersion = 0;
    std::uint8_t Backlight = 0;
    std::uint8_t SafetyStopTime = 0;
    std::uint8_t HardwareVersion = 0;
    std::uint8_t MixResetInterval = 0;
    std::uint32_t TotalDiveTime = 0;
    std::uint32_t SerialNumber = 0;
    std::uint16_t DiveCount = 0;
    std::uint16_t PPO2MaxUser = 0;
    std::uint16_t PPO2MaxT2User = 0;
    std::uint16_t PPO2MaxT3User = 0;
    std::uint16_t PPO2Max = 0;
    std::uint16_t PPO2MaxT2 = 0;
    std::uint16_t PPO2MaxT3 = 0;
    std::uint8_t MixT1 = 0;
    std::uint8_t MixT2 = 0;
    std::uint8_t MixT3 = 0;
    bool TankOnT2 = false;
    bool TankOnT3 = false;
    std::uint16_t PairingT1 = 0;
    std::uint16_t PairingT2 = 0;
    std::uint16_t PairingT3 = 0;
    std::uint8_t GasBlockFlag = 0;
    std::uint16_t DepthLimit = 0;
    std::uint16_t BatteryLevel = 0;
    std::uint16_t AmbientPressure = 0;
    std::uint16_t AmbientPressureExt = 0;
    std::uint16_t Value84 = 0;
    std::uint16_t WorkSensitivity = 0;
    std::uint16_t TankReserve = 0;
    std::uint16_t TankWarning = 0;
    std::uint8_t SOSFlag = 0;
    std::uint8_t SOSFlags = 0;
    std::uint8_t DisplayContrast = 0;
    std::uint16_t DiveTimeLimit = 0;
    std::uint16_t AlarmTime = 0;
    std::int16_t UTCOffset = 0;
    std::uint32_t DeviceClock = 0;
    std::uint16_t MaxDiveTimeEver = 0;
    std::uint16_t MaxDepthEver = 0;
    std::uint8_t BatteryState = 0;
    std::uint16_t ValueFF36 = 0;
    std::uint8_t MBLevel = 0;
    std::int32_t DeviceId = 0;
    std::uint32_t CapsA1 = 0, CapsA2 = 0;
    std::uint32_t CapsB1 = 0, CapsB2 = 0;
    std::uint32_t ReadDelay = 0;  // ms before each read
    std::uint32_t WriteDelay = 0; // ms after each write
    std::string OwnerText = std::string(TextSize, '\0');
    std::string EmergencyText = std::string(TextSize, '\0');
    std::uint8_t DisplayType = 0;
    std::uint8_t MaxHeartRate = 0;
    std::uint8_t BaseHeartRate = 0;
    std::int8_t Declination = 0;
    std::uint16_t AutoOffTime = 0;
    std::string LanguageList; // the whole length-prefixed answer
    std::uint32_t Language = 0;
    std::uint16_t FullTankPressure = 0;
    std::uint8_t ModelVariant = 0;
    std::uint32_t SwitchesA = 0;
    std::uint32_t Caps = 0;
    std::uint32_t Caps2 = 0;
    std::uint32_t SwitchesB = 0;

    // Model predicates
    bool IsKestoModel() const;
    bool HasGasIntegration() const;
    bool IsKestoQ() const { return Model().KestoQ; }
    bool IsKestoRul() const { return Model().KestoRul; }
    bool IsNewGeneration() const { return Model().NewGeneration; }
    bool HasGasBlock() const { return Model().GasBlock; }
    bool IsZenthra() const { return Model().Zenthra; }
    bool IsOrvistoRul2G() const { return std::uint32_t(DeviceId) == 0x3D6F7FFE; }
    bool IsDeviceIdGroupA() const;
    bool IsDeviceIdGroupB() const;
    bool LimitWarningsOff() const;
    bool HasSOSFlags() const;
    bool IsSOSMode() const;

    // Mask tests: all bits set (switches, DeviceId); not all set (capabilities disable features).
    bool HasSwitchA(std::uint32_t mask) const { return (SwitchesA & mask) == mask; }
    bool HasSwitchB(std::uint32_t mask) const { return (SwitchesB & mask) == mask; }
    bool CapsAllows(std::uint32_t mask) const { return (Caps & mask) != mask; }
    bool Caps2Allows(std::uint32_t mask) const { return (Caps2 & mask) != mask; }
    bool DeviceIdHas(std::uint32_t mask) const { return (std::uint32_t(DeviceId) & mask) == mask; }

    // Switch bit tests and setters
    bool IsFahrenheit() const { return HasSwitchA(swFahrenheit); }
    bool IsFeet() const { return HasSwitchA(swFeet); }
    bool IsAmPm() const { return HasSwitchA(swAmPm); }
    bool IsPsi() const { return HasSwitchA(swPsi); }
    bool IsClockAlarm() const { return HasSwitchA(swClockAlarm); }
    bool IsDepthLimitOn() const { return HasSwitchA(swDepthLimit); }
    bool IsDiveTimeLimitOn() const { return HasSwitchA(swDiveTimeLimit); }
    bool IsBarGraph() const { return HasSwitchA(swBarGraph); }
    bool IsSaltWater() const { return HasSwitchA(swSaltWater); }
    bool IsWaterContacts() const { return HasSwitchA(swWaterContacts); }
    bool IsSilent() const { return HasSwitchA(swSilent); }
    bool IsPMG() const { return HasSwitchA(swPMG); }
    bool IsHeartRate() const { return HasSwitchA(swHeartRate); }
    bool IsWorkloadHighest() const { return HasSwitchA(swWorkloadHighest); }
    bool IsWorkloadResp() const { return HasSwitchA(swWorkloadResp); }
    bool IsSafetyStopOff() const { return HasSwitchA(swSafetyStopOff); }
    bool IsSafetyStopAuto() const { return HasSwitchA(swSafetyStopAuto); }
    bool IsRBT0Alarm() const { return HasSwitchA(swRBT0Alarm); }
    bool IsPDIS() const { return HasSwitchA(swPDIS); }
    bool IsGaugeMode() const { return HasSwitchA(swGauge); }
    bool IsRotateDisplay() const { return HasSwitchB(swbRotateDisplay); }
    bool IsPPO2MaxInForce() const { return HasSwitchB(swbPPO2MaxOn); }
    bool IsWorkloadHR() const { return HasSwitchB(swbWorkloadHR); }

    void SetFahrenheit(bool on) { SetA(swFahrenheit, on); }
    void SetFeet(bool on) { SetA(swFeet, on); }
    void SetAmPm(bool on) { SetA(swAmPm, on); }
    void SetPsi(bool on) { SetA(swPsi, on); }
    void SetClockAlarm(bool on) { SetA(swClockAlarm, on); }
    void SetDepthLimitOn(bool on) { SetA(swDepthLimit, on); }
    void SetDiveTimeLimitOn(bool on) { SetA(swDiveTimeLimit, on); }
    void SetBarGraph(bool on) { SetA(swBarGraph, on); }
    void SetSaltWater(bool on) { SetA(swSaltWater, on); }
    void SetWaterContacts(bool on) { SetA(swWaterContacts, on); }
    void SetSilent(bool on) { SetA(swSilent, on); }
    void SetPMG(bool on) { SetA(swPMG, on); }
    void SetHeartRate(bool on) { SetA(swHeartRate, on); }
    void SetWorkloadHighest(bool on) { SetA(swWorkloadHighest, on); }
    void SetWorkloadResp(bool on) { SetA(swWorkloadResp, on); }
    void SetSafetyStopOff(bool on) { SetA(swSafetyStopOff, on); }
    void SetSafetyStopAuto(bool on) { SetA(swSafetyStopAuto, on); }
    void SetRBT0Alarm(bool on) { SetA(swRBT0Alarm, on); }
    void SetPDIS(bool on) { SetA(swPDIS, on); }
    void SetGaugeMode(bool on) { SetA(swGauge, on); }
    void SetRotateDisplay(bool on) { SetB(swbRotateDisplay, on); }
    void SetPPO2MaxInForce(bool on) { SetB(swbPPO2MaxOn, on); }
    void SetWorkloadHR(bool on) { SetB(swbWorkloadHR, on); }

    // Value accessors
    std::uint8_t GetMixResetInterval(); // clears the stored interval when swMixResInt is clear
    void SetMixResetInterval(std::uint8_t value);
    std::uint8_t GetMixT2() const;
    std::uint8_t GetMixT3() const;
    void SetMixT2(std::uint8_t value);
    void SetMixT3(std::uint8_t value);
    bool GetTankOnT2() const { return IsZenthra() && IsPMG() && TankOnT2; }
    bool GetTankOnT3() const { return IsZenthra() && IsPMG() && TankOnT3; }
    void SetTankOnT2(bool on) { TankOnT2 = IsZenthra() && on; }
    void SetTankOnT3(bool on) { TankOnT3 = IsZenthra() && on; }
    void SetZenthraModel(bool flag) { ModelCode = flag ? ZenthraModelCode() : 0; }

    // The warning bits the computer offers, under one mask for reading and writing (WarningMask).
    std::uint32_t WarningMask() const;
    std::uint32_t WarningBits() const;
    void SetWarningBits(std::uint32_t bits);

    // Owner and emergency texts: lines separated by CR LF, zero-filled to TextSize bytes.
    static std::string TextOf(const std::string& field);   // up to the first zero
    static std::string TextField(const std::string& text); // cut or zero-filled to TextSize
    static void TrimLineEnds(std::string& field);
    // At most `limit` bytes of `line`, never ending inside a UTF-8 character.
    static std::string CutLine(const std::string& line, std::size_t limit = LineBytes);
    // The 20 blocks of 31 bytes a text is written as (each zero-filled).
    static std::string TextBlock(const std::string& field, std::size_t block);

    // Languages in LanguageList (4-byte length, then 32-byte entries).
    int LanguageCount() const;

    // The pressure above the surface at a tank's maximum operating depth, with the surface
    // pressure of the window's altitude class; none for a mix without oxygen.
    std::optional<int> ModPressure(std::uint16_t ppo2, std::uint8_t o2Percent,
                                   int surfacePressure) const;

    // The values the window snapshots (AsRead, Baseline) into `target`.
    void SnapshotInto(TDCSettings& target) const;
    // Equal in every value the window edits; `clockChanged`: the window's "clock set" flag.
    bool SameValues(const TDCSettings& other, bool clockChanged) const;
    // After a write: `work` holds the values read back, `written` those written. The values the
    // computer does not hold are taken from `written`; true when the rest agrees. Else `work`
    // gets the written values back and `written` becomes what the computer holds, so that the
    // values it did not take are still unwritten: the next write sends them again. What the
    // computer changes by itself (its clock, unless set and not taken; its records) stays as read
    // back in `work`.
    static bool VerifyWritten(TDCSettings& work, TDCSettings& written, bool clockChanged);
    // The switch word as a read returns it after a write of `switches` (older models keep 16
    // bits).
    std::uint32_t SwitchesAsRead(std::uint32_t switches) const;

    // The sequences; both return LinkOK.
    bool ReadAll(TSettingsExchange& x, bool showProgress);
    bool WriteChanged(TSettingsExchange& x, const TDCSettings& reference);

private:
    // The model table's facts of ModelCode.
    const TModelSettings& Model() const { return ModelSettingsOf(ModelCode); }
    void SetA(std::uint32_t mask, bool on) {
        SwitchesA = on ? SwitchesA | mask : SwitchesA & ~mask;
    }
    void SetB(std::uint32_t mask, bool on) {
        SwitchesB = on ? SwitchesB | mask : SwitchesB & ~mask;
    }
};
