/*
 * Holds the fixed table of dive computer models, one entry per family code, each pointing at a
 * family layout and, for most, at model settings. Layouts are built at compile time from shared
 * parts: the replay and column tables, ZenthraBlock, RulMod, and for the three Zenthra families
 * the zenthra and keepsTanks helpers. Every lookup by code goes through FindDiveComputerModel.
 * FamilyLayoutOf and ModelSettingsOf answer an unknown code with the default-built Unknown or
 * NoSettings rather than null. A second sorted table names older models by their type byte, and
 * small helpers derive the family, gas and pre-dive block shape from raw codes and blocks.
 */
#include "models/DiveComputerModels.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

using enum TStreamEncoding;

// Each TReplayLayout is filled in field order, so a value's meaning is set only by its place. A
// field inserted into TReplayLayout shifts every later value in all seven tables.
constexpr TReplayLayout Replay02{
    200,          199,  78,  80, {66, 68, 70},    40, -1,    20,   true,       104,
    true,         1,    120, 18, {106, 108, 110}, 44, false, true, {112, 116}, 42,
    {44, 46, 48}, false};
constexpr TReplayLayout Replay16{99,    99,    34,       -1, {32, 32, 32}, 28,   -1,           16,
                                 false, 36,    false,    0,  60,           17,   {42, 44, 46}, 24,
                                 false, false, {52, 56}, 30, {-1, -1, -1}, false};
constexpr TReplayLayout Replay18{100,   99,   44,       46, {42, 42, 42}, 36,   -1,           20,
                                 true,  60,   true,     -1, 76,           18,   {62, 64, 66}, 30,
                                 false, true, {68, 72}, 38, {-1, -1, -1}, false};
constexpr TReplayLayout Replay19{100,  99,   52,       54, {46, 48, 50}, 42,  -1,           20,
                                 true, 68,   true,     1,  84,           18,  {70, 72, 74}, 34,
                                 true, true, {76, 80}, 44, {34, 35, 36}, true};
constexpr TReplayLayout Replay20{99,    99,    34,       -1, {44, 44, 44}, 28,   36,           16,
                                 false, 46,    false,    0,  68,           17,   {52, 54, 56}, 24,
                                 false, false, {60, 64}, 42, {-1, -1, -1}, false};
// Replay24 and Replay28 hold the same values. Rul points at the first and KestoQ at the second, so
// either table can change without touching the other family.
constexpr TReplayLayout Replay24{199,   199,   48,       -1, {64, 66, 68}, 26,   50,           16,
                                 false, 78,    false,    0,  100,          17,   {84, 86, 88}, 28,
                                 false, false, {92, 96}, 56, {28, 30, 32}, false};
constexpr TReplayLayout Replay28{99,    99,    48,       -1, {64, 66, 68}, 26,   50,           16,
                                 false, 78,    false,    0,  100,          17,   {84, 86, 88}, 28,
                                 false, false, {92, 96}, 56, {28, 30, 32}, false};

// The Dives columns of the stored blocks.
constexpr TPreDiveColumns Columns16{.Intvl = 26,
                                    .DiveTime = 20,
                                    .MaxDepth = 18,
                                    .MinTemp = 22,
                                    .ModeAt = 48,
                                    .AltitudeIdx = 30,
                                    .DepthLimit = 34,
                                    .NoFlyBefore = 40,
                                    .DesatBefore = 38,
                                    .SecFact = 17,
                                    .PPO2Limit = 32,
                                    .O2At = {24, -1, -1}};

// Columns20 keeps Columns16's interval, time, depth, temperature, depth limit and oxygen positions
// but moves the mode, altitude, no-fly, desaturation and ppO2 limit columns on. It also adds one
// tank's start and end pressure columns. Designated initializers must name fields in
// TPreDiveColumns' declaration order, so a reordered struct breaks these tables at compile time.
constexpr TPreDiveColumns Columns20{.Intvl = 26,
                                    .DiveTime = 20,
                                    .MaxDepth = 18,
                                    .MinTemp = 22,
                                    .ModeAt = 58,
                                    .AltitudeIdx = 42,
                                    .DepthLimit = 34,
                                    .NoFlyBefore = 50,
                                    .DesatBefore = 48,
                                    .SecFact = 17,
                                    .PPO2Limit = 44,
                                    .O2At = {24, -1, -1},
                                    .PStartAt = {30, -1, -1},
                                    .PEndAt = {32, -1, -1},
                                    .TankPressureLimitAt = 36,
                                    .PReserveLimitAt = 38,
                                    .WorkSensitivityAt = 40};

// Three gases: oxygen at 28, 30 and 32, and each tank's start and end pressures interleaved
// (34/36, 38/40, 42/44), with a second ppO2 limit at 66 for the Three rule.
constexpr TPreDiveColumns Columns24{.Intvl = 24,
                                    .DiveTime = 20,
                                    .MaxDepth = 18,
                                    .MinTemp = 22,
                                    .ModeAt = 90,
                                    .AltitudeIdx = 56,
                                    .DepthLimit = 48,
                                    .NoFlyBefore = 82,
                                    .DesatBefore = 80,
                                    .SecFact = 17,
                                    .PPO2Limit = 64,
                                    .Gases = TGasRule::Above20,
                                    .O2At = {28, 30, 32},
                                    .PStartAt = {34, 38, 42},
                                    .PEndAt = {36, 40, 44},
                                    .TankPressureLimitAt = 50,
                                    .PReserveLimitAt = 52,
                                    .WorkSensitivityAt = 54,
                                    .PpO2 = TPpO2Rule::Three,
                                    .PPO2Limit2At = 66};

// Same positions as Columns24 except that only the first gas and tank are read, and the OneOfThree
// rule needs no second ppO2 limit column.
constexpr TPreDiveColumns Columns28{.Intvl = 24,
                                    .DiveTime = 20,
                                    .MaxDepth = 18,
                                    .MinTemp = 22,
                                    .ModeAt = 90,
                                    .AltitudeIdx = 56,
                                    .DepthLimit = 48,
                                    .NoFlyBefore = 82,
                                    .DesatBefore = 80,
                                    .SecFact = 17,
                                    .PPO2Limit = 64,
                                    .Gases = TGasRule::Above20,
                                    .O2At = {28, -1, -1},
                                    .PStartAt = {34, -1, -1},
                                    .PEndAt = {36, -1, -1},
                                    .TankPressureLimitAt = 50,
                                    .PReserveLimitAt = 52,
                                    .WorkSensitivityAt = 54,
                                    .PpO2 = TPpO2Rule::OneOfThree};

// One gas, with limits armed by the mode and the ZeroInGauge gas rule. It is the only column table
// here with a BatteryAt of 19 alongside ModeLong.
constexpr TPreDiveColumns Columns18{.Intvl = 34,
                                    .DiveTime = 24,
                                    .MaxDepth = 22,
                                    .MinTemp = 26,
                                    .AirTemp = 28,
                                    .AlarmsWord = true,
                                    .ModeAt = 52,
                                    .ModeLong = true,
                                    .AltitudeIdx = 38,
                                    .DepthLimit = 44,
                                    .NoFlyBefore = 50,
                                    .DesatBefore = 48,
                                    .SecFact = 18,
                                    .PPO2Limit = 42,
                                    .SaltWaterDepth = true,
                                    .DesatResetBits = true,
                                    .Limits = TLimitRule::ArmedByMode,
                                    .TimeLimitAt = 46,
                                    .RepetitiveNoAt = 17,
                                    .BatteryAt = 19,
                                    .Gases = TGasRule::ZeroInGauge,
                                    .O2At = {30, -1, -1}};

// The three oxygen values sit in consecutive bytes 34 to 36, which O2IsByte matches. No Gases rule
// is given, so it keeps the TPreDiveColumns default.
constexpr TPreDiveColumns Columns19{.Intvl = 40,
                                    .DiveTime = 26,
                                    .MaxDepth = 22,
                                    .MinTemp = 30,
                                    .MaxTemp = 28,
                                    .AirTemp = 32,
                                    .AlarmsWord = true,
                                    .ModeAt = 60,
                                    .ModeLong = true,
                                    .AltitudeIdx = 44,
                                    .DepthLimit = 52,
                                    .NoFlyBefore = 58,
                                    .DesatBefore = 56,
                                    .SecFact = 18,
                                    .PPO2Limit = 46,
                                    .SaltWaterDepth = true,
                                    .DesatResetBits = true,
                                    .Limits = TLimitRule::ArmedByMode,
                                    .TimeLimitAt = 54,
                                    .RepetitiveNoAt = 17,
                                    .BatteryAt = 37,
                                    .O2At = {34, 35, 36},
                                    .O2IsByte = true,
                                    .PpO2 = TPpO2Rule::ByGasSet,
                                    .PPO2Limit2At = 48};

// The end pressure columns (50 to 54) come before the start pressure columns (56 to 60) here, the
// reverse of the Kesto tables. Tanks count only with the transmitter bit.
constexpr TPreDiveColumns Columns17{.Intvl = 38,
                                    .DiveTime = 26,
                                    .MaxDepth = 22,
                                    .MinTemp = 30,
                                    .AirTemp = 32,
                                    .AlarmsWord = true,
                                    .ModeAt = 92,
                                    .ModeLong = true,
                                    .AltitudeIdx = 42,
                                    .DepthLimit = 78,
                                    .NoFlyBefore = 90,
                                    .DesatBefore = 88,
                                    .SecFact = 18,
                                    .PPO2Limit = 66,
                                    .SaltWaterDepth = true,
                                    .DesatResetBits = true,
                                    .Limits = TLimitRule::ArmedBySecond,
                                    .TimeLimitAt = 80,
                                    .RepetitiveNoAt = 17,
                                    .BatteryAt = 19,
                                    .Gases = TGasRule::ZeroInGauge,
                                    .O2At = {44, 46, 48},
                                    .PStartAt = {56, 58, 60},
                                    .PEndAt = {50, 52, 54},
                                    .TanksNeedTransmitterBit = true,
                                    .PpO2 = TPpO2Rule::Three,
                                    .PPO2Limit2At = 68};

// The Zenthra's block (also model 17's, which reports the Zenthra's variants).
constexpr TBlockFields ZenthraBlock{.SettingsWord = 92,
                                    .SettingsLong = true,
                                    .SettingsWord2 = 96,
                                    .DisplayFlags = 100,
                                    .SafetyStopMinutes = 62,
                                    .AscentRateLimit = 63,
                                    .GasModeOxygen = 46,
                                    .GasModeNeedsMultiGas = true};

// Builds the layout the three Zenthra families share. transmitters adds the transmitter positions
// 72, 74 and 76 and the tank-pressure flags that go with them. tankFromAlarms sets both
// AlarmSelectsTank and MaxDepthMarkAlways. Being constexpr, it runs at compile time for Pryn, Vexa
// and Holt.
constexpr TFamilyLayout zenthra(bool transmitters, bool tankFromAlarms) {
    TFamilyLayout l{
        .CallKind = TCallKind::B,
        .Replay = &Replay02,
        .Block = ZenthraBlock,
        .Mod = {.LimitAt = 66,
                .LimitStride = 2,
                .LimitScaled = true,
                .OxygenAt = 44,
                .OxygenStride = 2,
                .GaugeBreathesAir = true,
                .AltitudeClassAt = 42},
        .List = {},
        .AlarmResetMarks = true,
        .AlarmBit12IsReset = true,
        .CentralAscent = true,
        .GaugeAscentFromPressure = true,
        .MinuteWrap = 1000,
        .GaugeDropsPpO2 = true,
        .LimitsInSettingsWord2 = true,
        .ReadsResultB = true,
        .StopTimeCap = 200,
        .CalcFamilyCode = 10,
        .ScaledPpO2Limits = true,
        .ReplayStopCap = 199,
        .Pdis = true,
        .FilteredTemperature = true,
        .PulseColumn = true,
    };
    // Without transmitters, Block.Transmitters keeps whatever ZenthraBlock left there, the
    // TBlockFields default, as do the other fields set in this branch.
    if (transmitters) {
        l.Block.Transmitters[0] = 72;
        l.Block.Transmitters[1] = 74;
        l.Block.Transmitters[2] = 76;
        l.InitialSignal = 1;
        l.LowTankPressure = 56;
        l.KeepsStreamFlag = true;
        l.KeepsSignal3 = true;
        l.WorkloadFromStream = true;
        l.TankColumnsByDisplay = true;
    }
    // Set for both branches: Holt gets true and no transmitters, while Pryn and Vexa get the
    // transmitters and false.
    l.AlarmSelectsTank = tankFromAlarms;
    l.MaxDepthMarkAlways = tankFromAlarms;
    return l;
}

// Handheld records keep the tank pressures the computer's transmitters measured.
constexpr TFamilyLayout keepsTanks(TFamilyLayout l, bool later) {
    l.ComputerKeepsFirstTankPressures = true;
    // later is true for Pryn, which keeps the later tanks' pressures too, and false for Vexa,
    // which keeps only the first tank's.
    l.ComputerKeepsLaterTankPressures = later;
    return l;
}

// Pryn and Vexa differ only in ComputerKeepsLaterTankPressures. Holt differs from both in the
// transmitter fields and the two alarm flags.
constexpr TFamilyLayout Pryn = keepsTanks(zenthra(true, false), true);
constexpr TFamilyLayout Vexa = keepsTanks(zenthra(true, false), false);
constexpr TFamilyLayout Holt = zenthra(false, true);

// Model 17 sets no Replay and reads its values through List and Columns17. VariantNamesFamily
// makes ReadsModelVariant true for it, the only layout here that sets it. Its Models entry carries
// an empty name, and SheetName holds a Zenthra name instead.
constexpr TFamilyLayout Reported17{
    .Block = ZenthraBlock,
    .Mod = {},
    .List = {.SettingsAt = 92,
             .CnsBeforeAt = 112,
             .CnsAfterAt = 40,
             .AverageDepthAt = 24,
             .HeartRateAt = 34},
    .Dialect = TStreamDialect::Byte,
    .InitialSignal = 1,
    .BlockMaxDepthAt = 22,
    .DatedByOwnCounter = true,
    .BearingAndAvgResetMarks = true,
    .Columns = &Columns17,
    .VariantNamesFamily = true,
    .SheetName = "Corvane Zenthra Pryn",
    .TankColumnsByDisplay = true,
    .PulseColumn = true,
    .LogHeaderColumn = 5,
};

// Mek, Dax and KestoQ share the fixed display flag word that Settings16, Settings20 and Settings28
// give as FixedDeviceId. Rul's word matches Settings24's in the same way.
constexpr TFamilyLayout Mek{
    .Replay = &Replay16,
    .Block = {.SettingsWord = 48, .FixedDisplayFlags = 0x40B9F1FF},
    .Mod = {.LimitAt = 32, .OxygenAt = 24, .AltitudeClassAt = 30},
    .List = {.CnsBeforeAt = 52, .CnsAfterAt = 28},
    .SafetyStopMaxDepth = 9999.9,
    .Dialect = TStreamDialect::Set16,
    .Stop15Feet = true,
    .BlockMaxDepthAt = 18,
    .Columns = &Columns16,
    .LogHeaderColumn = 0,
    .LogFillWordAt = 50,
};

// Orvisto18 and Orvisto19 are the layouts that set NamedByDisplayFlags, so ModelNameByDisplayFlags
// names their variants. Both families share the name "Corvane Orvisto" in Models.
constexpr TFamilyLayout Orvisto18{
    .Replay = &Replay18,
    .Block = {.SettingsWord = 52,
              .SettingsLong = true,
              .DisplayFlags = 56,
              .SafetyStopMinutes = 32,
              .AscentRateLimit = 33},
    .Mod = {.LimitAt = 42,
            .LimitScaled = true,
            .OxygenAt = 30,
            .GaugeBreathesAir = true,
            .AltitudeClassAt = 38},
    .List = {.SettingsAt = 52,
             .CnsBeforeAt = 68,
             .CnsAfterAt = 36,
             .AverageDepthAt = 30,
             .AverageDepthOnlyInGauge = true},
    .Dialect = TStreamDialect::Set16,
    .AlarmBit12IsReset = true,
    .GaugeDropsPpO2 = true,
    .LimitsInSettingsWord = true,
    .ScaledPpO2Limits = true,
    .FilteredTemperature = true,
    .BlockMaxDepthAt = 22,
    .DatedByOwnCounter = true,
    .Columns = &Columns18,
    .NamedByDisplayFlags = true,
    .LogHeaderColumn = 3,
};

// Unlike Orvisto18, it sets NamesGasVariants, which lets the 2G and 3G names through. Its Mod
// reads oxygen as single bytes one apart, matching the byte-wide oxygen of Columns19.
constexpr TFamilyLayout Orvisto19{
    .CallKind = TCallKind::B,
    .Replay = &Replay19,
    .Block = {.SettingsWord = 60,
              .SettingsLong = true,
              .DisplayFlags = 64,
              .SafetyStopMinutes = 38,
              .AscentRateLimit = 39,
              .GasModeOxygen = 35,
              .GasModeOxygenIsByte = true,
              .GasModeNeedsMultiGas = true},
    .Mod = {.LimitAt = 46,
            .LimitStride = 2,
            .LimitScaled = true,
            .OxygenAt = 34,
            .OxygenStride = 1,
            .OxygenIsByte = true,
            .AltitudeClassAt = 44},
    .List = {.SettingsAt = 60, .CnsBeforeAt = 76, .CnsAfterAt = 42, .AverageDepthAt = 24},
    .Dialect = TStreamDialect::Set19,
    .AlarmBit12IsReset = true,
    .CentralAscent = true,
    .GaugeDropsPpO2 = true,
    .LimitsInSettingsWord = true,
    .ReadsResultB = true,
    .ScaledPpO2Limits = true,
    .Pdis = true,
    .FilteredTemperature = true,
    .BlockMaxDepthAt = 22,
    .DatedByOwnCounter = true,
    .Columns = &Columns19,
    .NamedByDisplayFlags = true,
    .NamesGasVariants = true,
    .LogHeaderColumn = 4,
};

// Only the first tank has a transmitter here: FirstTankTransmitter and the SAC rule of that name,
// with Columns20 giving one tank's pressure columns to match.
constexpr TFamilyLayout Dax{
    .Replay = &Replay20,
    .Block = {.SettingsWord = 58, .FixedDisplayFlags = 0x40B9F1FF},
    .Mod = {.LimitAt = 44, .OxygenAt = 24, .AltitudeClassAt = 42},
    .List = {.CnsBeforeAt = 60, .CnsAfterAt = 28},
    .SafetyStopMaxDepth = 9999.9,
    .Dialect = TStreamDialect::Set20,
    .InitialSignal = 1,
    .LowPressureHold = 22,
    .FirstTankTransmitter = true,
    .Sac = TSacRule::FirstTankTransmitter,
    .RbtAlarms = true,
    .Stop15Feet = true,
    .WorkloadFromStream = true,
    .BlockMaxDepthAt = 18,
    .Columns = &Columns20,
    .ComputerKeepsFirstTankPressures = true,
    .TankColumns = true,
    .LogHeaderColumn = 1,
};

// Shared by Rul and KestoQ, so a change here reaches both families.
constexpr TModLayout RulMod{
    .LimitAt = 64, .LimitStride = 2, .OxygenAt = 28, .OxygenStride = 2, .AltitudeClassAt = 56};

// The Kesto layout with three transmitters. It keeps the later tanks' pressures and gases and caps
// stop and no-stop minutes at 199. StoredShortBlock is 124, the length WidenShortPreDiveBlock
// reads.
constexpr TFamilyLayout Rul{
    .CallKind = TCallKind::B,
    .Replay = &Replay24,
    .Block = {.SettingsWord = 90,
              .FixedDisplayFlags = 0x48BDF1FF,
              .SafetyStopMinutes = 46,
              .GasModeOxygen = 30,
              .Transmitters = {70, 72, 74}},
    .Mod = RulMod,
    .List = {.CnsBeforeAt = 92, .CnsAfterAt = 26},
    .Dialect = TStreamDialect::Set24,
    .InitialSignal = 1,
    .KeepsStreamFlag = true,
    .MinuteWrap = 1000,
    .Sac = TSacRule::Transmitters,
    .SafetyStopTimerRunsOut = true,
    .NoStopMinutesCap = 199,
    .MedianWindow = 7,
    .GaugeSilencesAlarms = true,
    .MultiGasSilencesRbtZero = true,
    .RbtAlarms = true,
    .StopTimeCap = 199,
    .ReplayStopCap = 199,
    .ExtendedDisplayLimits = true,
    .WorkloadFromStream = true,
    .ReducedPpO2Check = true,
    .BlockMaxDepthAt = 18,
    .StoredShortBlock = 124,
    .Columns = &Columns24,
    .ComputerKeepsFirstTankPressures = true,
    .ComputerKeepsLaterTankPressures = true,
    .ComputerKeepsLaterGases = true,
    .TankColumns = true,
    .LogHeaderColumn = 2,
    .LogFillWordAt = 76,
};

// Repeats most of Rul but has one transmitter and keeps only the first tank's pressures. It sets
// no MinuteWrap, stop caps or timer run-out, and reads one gas through Columns28.
constexpr TFamilyLayout KestoQ{
    .CallKind = TCallKind::C,
    .Replay = &Replay28,
    .Block = {.SettingsWord = 90, .FixedDisplayFlags = 0x40B9F1FF, .Transmitters = {70, -1, -1}},
    .Mod = RulMod,
    .List = {.CnsBeforeAt = 92, .CnsAfterAt = 26},
    .SafetyStopMaxDepth = 9999.9,
    .Dialect = TStreamDialect::Set24,
    .InitialSignal = 1,
    .KeepsStreamFlag = true,
    .Sac = TSacRule::Transmitters,
    .MedianWindow = 7,
    .GaugeSilencesAlarms = true,
    .RbtAlarms = true,
    .ExtendedDisplayLimits = true,
    .WorkloadFromStream = true,
    .ReducedPpO2Check = true,
    .BlockMaxDepthAt = 18,
    .StoredShortBlock = 124,
    .Columns = &Columns28,
    .ComputerKeepsFirstTankPressures = true,
    .TankColumns = true,
    .LogHeaderColumn = 2,
    .LogFillWordAt = 76,
};

// FamilyLayoutOf returns this for a family not in Models: every field holds its default, so
// callers read it without a null check.
constexpr TFamilyLayout Unknown{};

// The settings of the reported model codes.
using enum TGasIntegration;
// Settings belong to the reported model codes. Models 0 to 2 point at none, so ModelSettingsOf
// gives them NoSettings.
constexpr TModelSettings Settings16{.KestoGroup = true, .FixedDeviceId = 0x40B9F1FF};
// The one settings block with Zenthra set, which the static_assert below checks and
// ZenthraModelCode relies on.
constexpr TModelSettings Settings17{.GasIntegration = WhenDeviceIdNegative,
                                    .NewGeneration = true,
                                    .GasBlock = true,
                                    .Zenthra = true,
                                    .SOSFlags = true,
                                    .ReadSteps = 87,
                                    .ReadStepsWithGas = 91,
                                    .WriteSteps = 150,
                                    .WriteStepsWithGas = 162};
constexpr TModelSettings Settings18{.NewGeneration = true,
                                    .SOSFlags = true,
                                    .ReadSteps = 33,
                                    .ReadStepsWithGas = 33,
                                    .WriteSteps = 49,
                                    .WriteStepsWithGas = 49};
constexpr TModelSettings Settings19{.NewGeneration = true,
                                    .GasBlock = true,
                                    .SOSFlags = true,
                                    .ReadSteps = 33,
                                    .ReadStepsWithGas = 33,
                                    .WriteSteps = 49,
                                    .WriteStepsWithGas = 49};
constexpr TModelSettings Settings20{.KestoGroup = true,
                                    .GasIntegration = Always,
                                    .FixedDeviceId = 0x40B9F1FF,
                                    .WriteStepsWithGas = 27};
constexpr TModelSettings Settings24{.KestoGroup = true,
                                    .GasIntegration = Always,
                                    .KestoRul = true,
                                    .SOSFlags = true,
                                    .FixedDeviceId = 0x48BDF1FF,
                                    .ReadStepsWithGas = 28,
                                    .WriteStepsWithGas = 46};
constexpr TModelSettings Settings28{.KestoGroup = true,
                                    .GasIntegration = Always,
                                    .KestoQ = true,
                                    .SOSFlags = true,
                                    .FixedDeviceId = 0x40B9F1FF,
                                    .ReadStepsWithGas = 21,
                                    .WriteStepsWithGas = 32};
// ModelSettingsOf returns this for a code with no model or a model without settings.
constexpr TModelSettings NoSettings{};

// Entries are positional TDiveComputerModel aggregates in ascending family order. The first three
// leave out their trailing fields, so those take their defaults, including a null Settings
// pointer.
constexpr std::array<TDiveComputerModel, 10> Models{{
    {0, 152, 0, ByteCoded, false, true, "Corvane Zenthra Pryn", &Pryn},
    {1, 152, 0, ByteCoded, false, true, "Corvane Zenthra Vexa", &Vexa},
    {2, 152, 0, ByteCoded, false, true, "Corvane Zenthra Holt", &Holt},
    {16, 92, 0, PrefixCoded, true, true, "Corvane Kesto Mek", &Mek, 20, &Settings16},
    {17, 152, 0, ByteCoded, true, false, "", &Reported17, 0, &Settings17},
    {18, 108, 0, PrefixCoded, true, true, "Corvane Orvisto", &Orvisto18, 0, &Settings18},
    {19, 116, 0, PrefixCoded, true, true, "Corvane Orvisto", &Orvisto19, 0, &Settings19},
    {20, 100, 0, PrefixCoded, true, true, "Corvane Kesto Dax", &Dax, 20, &Settings20},
    {24, 132, 124, PrefixCoded, true, true, "Corvane Kesto Rul", &Rul, 0, &Settings24},
    {28, 132, 0, PrefixCoded, true, true, "Corvane Kesto Q", &KestoQ, 0, &Settings28},
}};

// FindDiveComputerModel binary searches by Family, so a new entry must keep the order or the build
// fails.
static_assert(std::ranges::is_sorted(Models, {}, &TDiveComputerModel::Family));
// FamilyLayoutOf dereferences Layout without a check.
static_assert(std::ranges::all_of(Models, [](const auto& m) { return m.Layout != nullptr; }));
// ZenthraModelCode dereferences its find_if result without an end check, so exactly one entry may
// carry Zenthra settings.
static_assert(std::ranges::count_if(Models, [](const auto& m) {
                  return m.Settings && m.Settings->Zenthra;
              }) == 1);

// Several firmware generations of one older model share its name.
constexpr auto OlderModels = std::to_array<TOlderDiveComputerModel>({
    {4, "Orvisto Brev J/Brev Q"},
    {20, "Orvisto Brev J/Brev Q"},
    {28, "Orvisto Brev"},
    {30, "Orvisto Varo/Varo Ilt"},
    {31, "Orvisto Mek"},
    {36, "Orvisto Brev J/Brev Q"},
    {44, "Orvisto Brev"},
    {46, "Orvisto Varo/Varo Ilt"},
    {47, "Orvisto Mek"},
    {52, "Orvisto Brev J/Brev Q"},
    {62, "Orvisto Varo/Varo Ilt"},
    {63, "Orvisto Mek"},
    {68, "Orvisto Brev J/Brev Q"},
    {84, "Orvisto Brev J/Brev Q"},
    {164, "Orvisto Brev J O2/Brev Q O2"},
    {244, "Orvisto Brev J Nitrox/Brev Q Nitrox"},
    {255, "Orvisto Mek Nitrox/Mek Quon"},
});

// OlderModelName binary searches by Type, which needs this order.
static_assert(std::ranges::is_sorted(OlderModels, {}, &TOlderDiveComputerModel::Type));

} // namespace

// The span views the static table, so it stays valid for the whole program.
std::span<const TDiveComputerModel> DiveComputerModels() {
    return Models;
}

const TDiveComputerModel* FindDiveComputerModel(int family) {
    // The decoders ask for every sample: families that fit a byte are looked up in a table.
    static const auto byFamily = [] {
        // Built once on the first call. Slots of byte-sized families not in Models stay null, so
        // such a family gets nullptr straight from the table.
        std::array<const TDiveComputerModel*, 256> t{};
        // The null test keeps the first entry when two share a family, matching what lower_bound
        // would find.
        for (const TDiveComputerModel& m : Models)
            if (m.Family >= 0 && m.Family < 256 && !t[static_cast<std::size_t>(m.Family)])
                t[static_cast<std::size_t>(m.Family)] = &m;
        return t;
    }();
    // Family 24 reads slot 24, Rul's entry. Family 300 or -1 falls to the search below, finds no
    // equal Family and gives nullptr.
    if (family >= 0 && family < 256)
        return byFamily[static_cast<std::size_t>(family)];
    const auto* it = std::ranges::lower_bound(Models, family, {}, &TDiveComputerModel::Family);
    return (it != Models.end() && it->Family == family) ? it : nullptr;
}

// An unknown family gets Unknown, never null.
const TFamilyLayout& FamilyLayoutOf(int family) {
    const TDiveComputerModel* model = FindDiveComputerModel(family);
    return model ? *model->Layout : Unknown;
}

// Returns null unless the family's layout sets NamedByDisplayFlags and flags is one of the listed
// words. Some names answer to two words.
const char* ModelNameByDisplayFlags(int family, std::uint32_t flags) {
    const TFamilyLayout& layout = FamilyLayoutOf(family);
    if (!layout.NamedByDisplayFlags)
        return nullptr;
    switch (flags) {
    case 0x0440793Eu:
    case 0x0448793Eu:
        return "Corvane Orvisto Osk";
    case 0x0440F038u:
    case 0x0640F038u:
        return "Corvane Orvisto Yel";
    case 0x0860101Au:
        return "Corvane Orvisto Pim";
    case 0x0860181Eu:
        return "Corvane Orvisto Navrel";
    case 0x3C6F7FFEu:
        return "Corvane Orvisto Rul";
    // The gas-variant names appear only when the layout sets NamesGasVariants, which Orvisto19
    // does and Orvisto18 does not. For family 18, these two words give null.
    case 0x3D6F7FFEu:
        return layout.NamesGasVariants ? "Corvane Orvisto Rul 2G" : nullptr;
    case 0x3DEF7FFEu:
        return layout.NamesGasVariants ? "Corvane Orvisto Rul 3G" : nullptr;
    default:
        return nullptr;
    }
}

// An unknown code and a known code without settings, such as 0, 1 or 2, both get NoSettings.
const TModelSettings& ModelSettingsOf(int modelCode) {
    const TDiveComputerModel* model = FindDiveComputerModel(modelCode);
    return model && model->Settings ? *model->Settings : NoSettings;
}

// Gives 17, the family of the one entry whose settings set Zenthra. The static_assert above
// guarantees find_if finds it, and the byte cast cannot cut it.
std::uint8_t ZenthraModelCode() {
    const auto* it = std::ranges::find_if(
        Models, [](const TDiveComputerModel& m) { return m.Settings && m.Settings->Zenthra; });
    return std::uint8_t(it->Family);
}

// Gives 0 for an unknown code or a model that is not a reported code. With a short length set,
// versions up to 9 get it: for lengths 132 and 124, version 9 gives 124 and version 10 gives 132.
int PreDiveBlockLengthOf(int modelCode, int softwareVersion) {
    const TDiveComputerModel* model = FindDiveComputerModel(modelCode);
    if (!model || !model->ReportedCode)
        return 0;
    return (model->ShortBlockLength != 0 && softwareVersion <= 9) ? model->ShortBlockLength
                                                                  : model->BlockLength;
}

// True only for families whose layout sets VariantNamesFamily, which in this table is model 17.
// Unknown codes read Unknown and give false.
bool ReadsModelVariant(int modelCode) {
    return FamilyLayoutOf(modelCode).VariantNamesFamily;
}

// A RecallSoftware of 0 marks no recalled version, so version 0 never matches. Otherwise only the
// exact version counts.
bool IsRecalledSoftware(int modelCode, int softwareVersion) {
    const TDiveComputerModel* model = FindDiveComputerModel(modelCode);
    return model && model->RecallSoftware != 0 && model->RecallSoftware == softwareVersion;
}

std::span<const TOlderDiveComputerModel> OlderDiveComputerModels() {
    return OlderModels;
}

// Binary search over the table sorted by Type. A type not listed gives null.
const char* OlderModelName(std::uint8_t type) {
    const auto* it =
        std::ranges::lower_bound(OlderModels, type, {}, &TOlderDiveComputerModel::Type);
    return (it != OlderModels.end() && it->Type == type) ? it->Name : nullptr;
}

// Older generations sharing a name fold onto the largest type with that name. Type 4 shares its
// name with 20, 36, 52, 68 and 84, so it gives 84; type 28 gives 44; an unlisted type gives
// nullopt.
std::optional<std::uint8_t> OlderModelFamily(std::uint8_t type) {
    const char* name = OlderModelName(type);
    if (!name)
        return std::nullopt;
    std::uint8_t family = type;
    // Names compare by their text through string_view, not by pointer, so equal names in separate
    // literals still match.
    for (const TOlderDiveComputerModel& m : OlderModels)
        if (std::string_view(m.Name) == name)
            family = std::max(family, m.Type);
    return family;
}

// Uses the high four bits: 164 (0xA4) gives Oxygen, 244 and 255 (0xF4, 0xFF) give Nitrox, and 4
// (0x04) gives Air. Any type works, listed or not.
TOlderGas OlderModelGas(std::uint8_t type) {
    switch (type >> 4) {
    case 0xA:
        return TOlderGas::Oxygen;
    case 0xF:
        return TOlderGas::Nitrox;
    default:
        return TOlderGas::Air;
    }
}

// The low byte is the family, except for 17, where bits 12 to 19 carry it: 0x1011 has low byte 17
// and gives (0x1011 >> 12) & 0xFF = 1. The unsigned cast keeps a negative type from shifting in
// sign bits.
int ModelFamily(std::int32_t diveComputerType) {
    const auto type = static_cast<std::uint32_t>(diveComputerType);
    const auto low = int(type & 0xFF);
    return low == 17 ? int((type >> 12) & 0xFF) : low;
}

// True when length equals the model's full or short length. A model with no short block holds 0
// there, which the length > 0 test keeps from matching an empty block. Unknown families never fit.
bool FitsPreDiveBlock(int family, qsizetype length) {
    const TDiveComputerModel* model = FindDiveComputerModel(family);
    return model && length > 0 &&
           (length == model->BlockLength || length == model->ShortBlockLength);
}

// Turns a 124-byte short block into a 132-byte one. Bytes 0 to 69 stay, six bytes alternating 1
// and 0 go in at 70, bytes 76 and 77 follow at 76, and bytes 70 to 123 move to 78 to 131, so short
// bytes 76 and 77 appear twice. A shorter input gives a shorter result, since left and mid clip to
// the data.
QByteArray WidenShortPreDiveBlock(const QByteArray& block) {
    QByteArray wide = block.left(70);
    static const char ones[] = {1, 0, 1, 0, 1, 0};
    wide.append(ones, 6);
    wide.append(block.mid(76, 2));
    wide.append(block.mid(70, 54));
    return wide;
}
