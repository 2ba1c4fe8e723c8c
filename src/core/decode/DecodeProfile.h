#pragma once
// A dive of the current dive-computer families decoded from its pre-dive block and sample stream:
// one TProfileSample per 4-second sample, replayed through the dive calculator, with the series,
// warning and alarm rows and summary values the dive window, the store routine and the exporters
// read.
//
// Ownership: the creator owns the profile and frees it; each profile owns its own calculator
// object. Every sample's Owner points back at its profile, so a profile is neither copied nor
// moved. Thread: the creating thread only (the calculator is not shared).
// Throws: TCalcError when the calculator cannot be created or a start or end call of the replay
// fails; bad block and stream data never throw (they are collected in Diagnostics, which the
// caller shows).

#include "calc/CalcRecords.h"
#include "calc/ICalc.h"
#include "core/base/AppContext.h"
#include "core/decode/DecodeDiagnostics.h"
#include "core/decode/DoubleArray.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <source_location>
#include <stdexcept>
#include <vector>

class TDecodedProfile;
struct TFamilyLayout;

// Raised when the dive calculator cannot be created or one of its start or end calls fails.
class TCalcError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The factory profiles use unless given one: the application context's CalcFactory when set, else
// "Calculate.Calc" through a copy of the context's server registry (libraries in the program
// folder). Read on the user-interface thread; the factory it returns may run anywhere.
TCalcFactory DefaultCalcFactory(std::source_location caller = std::source_location::current());

// Why a dive of the current families cannot be decoded as its dive computer recorded it, known
// before any sample is read: a model the decoder does not support, or a pre-dive block of the
// wrong length (then decoded by family 0's rules). The text is the one decoding reports; empty
// when the dive decodes by its own family. Exports leave such a dive out rather than write a
// profile that is not the dive's.
QString UndecodableDiveReason(std::int32_t diveComputerType, qsizetype preDiveLength);

// One 4-second sample.
struct TProfileSample {
    std::int32_t Index = 0;         // sample number; time = Index x 4 s
    std::int32_t Pressure = 0;      // absolute pressure, mbar
    std::int16_t Temperature = 0;   // 0.1 deg C
    std::uint16_t TankPressure = 0; // 1/4 bar
    std::int16_t HeartRate = 0;
    std::uint8_t PressureSignal = 0; // 0 none, 1 valid, 2 no transmitter, 3 signal lost
    std::int16_t Rbt = 99;           // remaining bottom time, minutes
    std::uint8_t RbtInvalid = 0;
    double MaxDepthMark = 0;
    std::int16_t DiveMinutes = 0;
    std::int16_t Bearing = -1;
    std::int16_t AlarmBits = 0;
    std::uint8_t PpO2High = 0;
    TCalcResultA ResultA{};
    TCalcResultB ResultB{};
    TCalcResultB AltResultB{};
    TCalcState ModelState{};
    TCalcInput CalcInput{};
    // The calculator's tissue limit of each group for ModelState and CalcInput, asked once by the
    // replay: the readout and the PDIS read them here.
    std::array<std::int32_t, TCalcState::kCompartments> TissueLimits{};
    std::uint16_t AscentPercent = 0;
    std::uint8_t BubblePercent = 0;
    std::uint8_t WorkloadPercent = 0;
    std::uint8_t ThermalPercent = 0;
    float Sac = 0;
    float SmoothSac = 0;
    std::uint8_t LevelReduced = 0;
    std::uint8_t LevelReducedShown = 0;
    std::int16_t SafetyStopTimer = -1;
    std::int16_t StopwatchReset = -1;
    std::int16_t AvgDepthReset = -1;
    std::uint8_t StreamFlag = 0;
    std::uint8_t TankIndex = 1; // tank in use 1-3 (family 19 may show 4)
    std::uint8_t Phase = 0;
    std::uint8_t StateByte = 0;
    std::int16_t Pdis = 0;
    std::uint16_t PdisDepth = 0;
    const TDecodedProfile* Owner = nullptr;
};

class TDecodedProfile {
public:
    // Builds the whole decoded dive. PreDive holds the block's bytes (its length is the block
    // length); the tank values are the volumes of tanks 1-3 in litres and the pressure drops in
    // bar (0 when unknown). calcFactory creates this profile's calculator.
    TDecodedProfile(const QByteArray& Profile, const QByteArray& PreDive,
                    std::int32_t DiveComputerType, float Tank1Volume, float DPressure,
                    float Tank2Volume, float DPressure2, float Tank3Volume, float DPressure3,
                    const TCalcFactory& calcFactory = DefaultCalcFactory());
    ~TDecodedProfile();
    TDecodedProfile(const TDecodedProfile&) = delete;
    TDecodedProfile& operator=(const TDecodedProfile&) = delete;

    // Copies the record at Index (0 to SampleCount() - 1); out of range throws std::out_of_range.
    void GetSample(int Index, TProfileSample& Sample) const;
    int SampleCount() const { return static_cast<int>(Samples.size()); }

    // The profile's calculator (the replay's; the accessors read what the replay asked it).
    ICalc& Calc() const { return *m_calc; }
    // The calculator's stop depth (GetStopDepth) and stop ceiling (GetStopCeiling) of a stop
    // level: levels 0 to kStopTableLevels - 1 as the replay asked them, others asked now.
    int StopDepth(int level, bool atAltitude) const;
    int StopCeiling(int level, bool atAltitude) const;
    static constexpr int kStopTableLevels = 17;

    // Mode predicates.
    bool IsGaugeMode() const { return (SettingsWord & 0x1000u) != 0; }
    bool IsGaugeModeNoAlarms() const;
    bool IsGaugeModeNoPpO2() const;
    bool IsHeartPlusMode() const { return (SettingsWord2 & 0x40000000u) != 0; }
    bool IsHeartRateWorkload() const { return (SettingsWord & 0x80000000u) != 0; }
    bool IsHeartRateOn() const { return (SettingsWord & 0x80000000u) != 0; }
    bool IsMultiGas() const { return (SettingsWord & 0x40000000u) != 0; }
    bool IsPdisOn() const { return (SettingsWord & 0x400u) != 0; }
    bool SuppressesRbtZeroAlarm() const;

    // True for the families whose results are in ResultB (0-2, 19, 24, 28).
    bool IsFamilyB() const;

    // FamilyLayoutOf(ModelFamily), looked up again only when ModelFamily has changed: the
    // accessors ask for it several times per sample.
    const TFamilyLayout& Layout() const {
        if (m_layoutFamily != ModelFamily) [[unlikely]]
            FindLayout();
        return *m_layout;
    }

    // The most samples a stream may yield (48 hours).
    static constexpr int MaxSamples = 43200;

    // --- set by the block check and the stream decoder
    std::uint8_t ModelFamily = 0;
    std::int32_t DiveComputerType = 0;
    QByteArray PreDive; // the block as checked (a short family-24 block widened); empty when wrong
    std::uint32_t SettingsWord = 0;
    std::uint32_t SettingsWord2 = 0;
    std::uint32_t DisplayFlags = 0;
    std::uint16_t SafetyStopSeconds = 0;
    double SafetyStopMaxDepth = 0;
    std::uint8_t AscentRateLimit = 0;
    std::uint8_t GasMode = 1;
    std::array<bool, 3> TankTransmitter{};
    std::uint8_t TanksSeen = 1;
    std::vector<TProfileSample> Samples;
    std::uint16_t SurfacePressure = 0;
    bool SampleLimitReached = false; // the stream held more than MaxSamples samples

    // --- set by the replay
    std::uint16_t DepthLimit = 0;                                // mbar
    std::uint16_t DiveTimeLimit = 0xFFFF;                        // minutes
    std::array<std::uint16_t, 3> PpO2Limits{};                   // as in the block
    std::array<std::uint32_t, 3> PpO2LimitPressures{5734, 0, 0}; // 1/4096 bar
    std::uint8_t StartCns = 0;
    std::uint16_t ReserveLimit = 0;    // 1/4 bar
    std::int16_t StartTemperature = 0; // 1/256 deg C
    std::uint8_t TemperatureFilterMode = 0;
    std::uint16_t DesatTime = 0;
    std::uint16_t NoFlyTime = 0;

    // --- series, one value per sample
    TDoubleArray DepthSeries;
    TDoubleArray TemperatureSeries;
    TDoubleArray RawTemperatureSeries;
    TDoubleArray WorkloadSeries;
    TDoubleArray HeartRateSeries;
    TDoubleArray ModSeries;
    TDoubleArray AvgDepthSeries;
    std::vector<std::int32_t> StopwatchSeconds;
    TDoubleArray TimeAxis;
    TDoubleArray AnyWarningSeries;
    TDoubleArray AnyAlarmSeries;
    std::array<TDoubleArray, 9> WarningRows;
    std::array<TDoubleArray, 9> AlarmRows;

    // Held tests per sample (RBT low, reserve, depth limit), see BuildHeldTests.
    std::array<std::vector<std::uint8_t>, 3> HeldTests;

    // --- summary values
    double MaxDepth = 0; // display units
    std::int16_t MaxDepthCm = 0;
    double AvgDepth = 0;
    double MaxTemperature = -199; // display units
    double MaxTemperatureCelsius = -199;
    double MinTemperature = 199;          // display units
    std::int16_t MinTemperatureRaw = 199; // 0.1 deg C (starts at 199 like the display value)
    std::int16_t LastDiveMinutes = 0;
    std::uint8_t MultipleAscent = 0;
    std::array<float, 3> TankSac{};
    float AverageSac = 0;
    float MaxSac = 0;
    std::array<float, 3> TankMaxSac{};
    std::int16_t NostopDecoMin = 99;
    std::array<std::uint8_t, 9> WarningFlags{};
    std::array<std::uint8_t, 9> AlarmFlags{};
    std::uint8_t SafetyStopDone = 0;

    // Steps of construction, public so that their order can be followed; each is called once by
    // the constructor.
    void DecodeStream(const QByteArray& Profile);
    void BuildSeries(float Tank1Volume, float DPressure, float Tank2Volume, float DPressure2,
                     float Tank3Volume, float DPressure3);
    void ReplayDecoModel();
    void BuildWarningSeries();
    void BuildAggregates();

    // What construction found wrong with the dive, in the order found; shown by the caller.
    TDecodeDiagnostics Diagnostics;

private:
    void Report(TDecodeDiagnosticKind kind, const QString& text, int sample = -1);

    bool CheckBlock(const QByteArray& block);
    void SetBlockFields();

    void AskStopTables();
    void FindLayout() const;

    mutable const TFamilyLayout* m_layout = nullptr;
    mutable int m_layoutFamily = -1;

    std::unique_ptr<ICalc> m_calc;
    // By altitude flag and level; filled by the replay.
    using TStopTable = std::array<std::array<std::int32_t, kStopTableLevels>, 2>;
    TStopTable m_stopDepths{};
    TStopTable m_stopCeilings{};
    bool m_haveStopTables = false;
};
