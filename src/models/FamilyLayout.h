#pragma once
// Where a dive-computer family keeps its fields in the pre-dive block and which decoding rules it
// follows. Each row of the model table holds one; code asks it instead of testing model codes.
// Offsets are bytes into the block; -1 means the family has no such field.

#include <cstdint>

// Which calculator calls replay the family's dives.
enum class TCallKind { A, B, C };

// The record set of a prefix-coded stream.
enum class TStreamDialect { Byte, Set16, Set19, Set20, Set24 };

// How the average air consumption is weighed over the tanks.
enum class TSacRule { Logbook, FirstTankTransmitter, Transmitters };

// The replay's fields.
struct TReplayLayout {
    std::uint16_t timeCap;
    std::uint8_t noStopCap;
    int depthLimit;
    int diveTimeLimit;
    int ppO2Limit[3];
    int startCns;
    int reserveLimit;
    int endFlag; // offset of the word or byte whose bit 0x04 marks the end
    bool endFlagIsWord;
    int startTemperature;
    bool clearTemperatureBits;
    int filterMode; // 1, 0 or -1 (bit 0 of the word at 60)
    int tissueLoads;
    int mbLevel;
    int stateWords[3]; // into state words 38, 40, 48
    int gas1Oxygen;
    bool gas1OxygenIsByte;
    bool gaugeForcesAir;
    int stateLongs[2]; // into state uint32s 63, 67
    int altitudeClass;
    int gasOxygen[3]; // for the gas setup; -1: none
    bool gasOxygenIsByte;
};

// The settings a decoded dive reads from its block.
struct TBlockFields {
    int SettingsWord = -1;
    bool SettingsLong = false; // uint32, else uint16
    int SettingsWord2 = -1;    // uint32
    int DisplayFlags = -1;     // uint32; -1: FixedDisplayFlags
    std::uint32_t FixedDisplayFlags = 0;
    int SafetyStopMinutes = -1; // byte
    int AscentRateLimit = -1;   // byte
    int GasModeOxygen = -1;     // oxygen of the second gas, the third follows
    bool GasModeOxygenIsByte = false;
    bool GasModeNeedsMultiGas = false; // else read whatever the mode
    int Transmitters[3] = {-1, -1, -1};
};

// The maximum operating depth's inputs (LimitAt -1: 1.4 bar on air, altitude class 0).
struct TModLayout {
    int LimitAt = -1;
    int LimitStride = 0; // per gas in use
    bool LimitScaled = false;
    int OxygenAt = -1;
    int OxygenStride = 0;
    bool OxygenIsByte = false;
    bool GaugeBreathesAir = false;
    int AltitudeClassAt = -1;
};

// Where the dive list finds CNS, average depth and heart rate in a stored block.
struct TListFields {
    int SettingsAt = -1; // uint32 whose gauge bit turns CNS off
    int CnsBeforeAt = -1;
    int CnsAfterAt = -1;
    int AverageDepthAt = -1;
    bool AverageDepthOnlyInGauge = false;
    int HeartRateAt = -1; // byte, shown when the settings' top bit is set
};

// How the store reads the Dives columns of a stored pre-dive block (chosen by the reported model
// code, not the family). Offsets as above.
enum class TLimitRule {
    Plain,         // depth limit always set, no time limit
    ArmedByMode,   // mode bits 18 and 19 arm them
    ArmedBySecond, // bits 0-1 and 2-3 of the uint32 at 96 arm them
};
enum class TGasRule {
    Plain,
    Above20,     // 20 % or less reads 0
    ZeroInGauge, // gauge mode reads 0
};
enum class TPpO2Rule {
    One,        // the first gas's limit only
    Three,      // the second and third limits follow the first
    ByGasSet,   // the uint32 at 64 says which of the later limits are set
    OneOfThree, // one limit read, the later two cleared in gauge mode
};

struct TPreDiveColumns {
    int Intvl = -1, DiveTime = -1, MaxDepth = -1, MinTemp = -1, MaxTemp = -1, AirTemp = -1;
    bool AlarmsWord = false; // uint16 at 20, else byte at 16
    int ModeAt = -1;
    bool ModeLong = false; // uint32, else uint16
    int AltitudeIdx = -1, DepthLimit = -1, NoFlyBefore = -1, DesatBefore = -1, SecFact = -1,
        PPO2Limit = -1;
    bool SaltWaterDepth = false; // the mode's salt bit divides depths by 102.5
    bool DesatResetBits = false; // the alarm word's reset bits override desaturation
    TLimitRule Limits = TLimitRule::Plain;
    int TimeLimitAt = -1;
    int RepetitiveNoAt = -1, BatteryAt = -1; // bytes
    TGasRule Gases = TGasRule::Plain;
    int O2At[3] = {-1, -1, -1};
    bool O2IsByte = false;
    int PStartAt[3] = {-1, -1, -1}, PEndAt[3] = {-1, -1, -1};
    int TankPressureLimitAt = -1, PReserveLimitAt = -1, WorkSensitivityAt = -1;
    bool TanksNeedTransmitterBit = false; // the top bit of the uint32 at 100
    TPpO2Rule PpO2 = TPpO2Rule::One;
    int PPO2Limit2At = -1; // the third follows
};

struct TFamilyLayout {
    TCallKind CallKind = TCallKind::A;
    const TReplayLayout* Replay = nullptr; // nullptr: no replay setup of its own
    TBlockFields Block;
    TModLayout Mod;
    TListFields List;
    double SafetyStopMaxDepth = 6.5;

    // The sample stream.
    TStreamDialect Dialect = TStreamDialect::Byte;
    int InitialSignal = 2;
    int LowPressureHold = 0;
    int LowTankPressure = 32;
    bool AlarmResetMarks = false;   // stopwatch and average-depth resets in the alarm word
    bool AlarmSelectsTank = false;  // alarm bits 10 and 11 name the tank
    bool AlarmBit12IsReset = false; // else bit 8 is cleared with 6 and 7
    bool KeepsStreamFlag = false;   // unless gauge mode silences alarms
    bool KeepsSignal3 = false;
    bool FirstTankTransmitter = false;

    // Series and warnings.
    bool CentralAscent = false;
    bool GaugeAscentFromPressure = false;
    bool MaxDepthMarkAlways = false;
    int MinuteWrap = 200;
    TSacRule Sac = TSacRule::Logbook;
    bool SafetyStopTimerRunsOut = false; // a started timer is not restarted
    int NoStopMinutesCap = 99;
    int MedianWindow = 5;
    bool GaugeSilencesAlarms = false;
    bool GaugeDropsPpO2 = false;
    bool MultiGasSilencesRbtZero = false;
    bool RbtAlarms = false;
    bool LimitsInSettingsWord = false;  // bits 18 and 19 arm depth and time limits
    bool LimitsInSettingsWord2 = false; // bits 0-1 and 2-3 arm them
    bool ReadsResultB = false;
    bool Stop15Feet = false; // a 4 m stop shows as 15 ft
    int StopTimeCap = 99;

    // The replay.
    int CalcFamilyCode = 6;
    bool ScaledPpO2Limits = false;
    int ReplayStopCap = 99;
    bool ExtendedDisplayLimits = false;
    bool WorkloadFromStream = false;
    bool Pdis = false;
    bool FilteredTemperature = false;
    bool ReducedPpO2Check = false;

    // Stored and downloaded dives.
    int BlockMaxDepthAt = -1;
    bool DatedByOwnCounter = false; // the block's counter plus its quarter-hour offset
    int StoredShortBlock = 0;       // a stored block of this length is widened
    bool BearingAndAvgResetMarks = false;
    const TPreDiveColumns* Columns = nullptr; // nullptr: the store reads no columns
    bool VariantNamesFamily = false;          // the reported variant is the family
    // Handheld records: which tank pressures the dive computer's own values keep.
    bool ComputerKeepsFirstTankPressures = false;
    bool ComputerKeepsLaterTankPressures = false;
    bool ComputerKeepsLaterGases = false; // and a missing second gas means the third is crossed

    // Exports.
    const char* SheetName = nullptr;   // the profile sheet's model name; nullptr: the model's
    bool NamedByDisplayFlags = false;  // the display flags name the model more exactly
    bool NamesGasVariants = false;     // including its two- and three-gas variants
    bool TankColumns = false;          // a profile always has tank columns
    bool TankColumnsByDisplay = false; // when the display flags' tank bit is set
    bool PulseColumn = false;          // when the settings' heart-rate bit is set
    int LogHeaderColumn = -1;          // the block's column in the log header table; -1 none
    int LogFillWordAt = -1;            // a block word a rebuilt log image sets to 0xFFFF
};
