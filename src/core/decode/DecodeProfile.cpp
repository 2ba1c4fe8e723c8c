// Construction of a decoded dive: calculator, family, block check, stream, series, replay, rows.

#include "core/decode/DecodeProfile.h"
#include "core/decode/SampleBuffers.h"

#include "core/base/AppContext.h"
#include "core/base/fGlobals.h"
#include "core/decode/DiveComputerModels.h"
#include "platform/bytes/ByteReader.h"
#include "platform/com/ServerRegistry.h"

#include <QObject>
#include <stdexcept>

namespace {

std::unique_ptr<ICalc> createFromRegistry(QString* errorText) {
    return AppContext().Servers().create<ICalc>(QString::fromLatin1(ProgIdCalculate), errorText);
}

double safetyStopMaxDepthOf(int family) {
    return (family == 16 || family == 20 || family == 28) ? 9999.9 : 6.5;
}

std::uint8_t gasModeOf(unsigned secondGasO2, unsigned thirdGasO2) {
    if (secondGasO2 >= 21)
        return 3;
    if (thirdGasO2 >= 21)
        return 2;
    return 1;
}

} // namespace

TCalcFactory DefaultCalcFactory() {
    if (AppContext().CalcFactory)
        return AppContext().CalcFactory;
    return createFromRegistry;
}

TDecodedProfile::TDecodedProfile(const QByteArray& Profile, const QByteArray& PreDive_,
                                 std::int32_t DiveComputerType_, float Tank1Volume, float DPressure,
                                 float Tank2Volume, float DPressure2, float Tank3Volume,
                                 float DPressure3, const TCalcFactory& calcFactory)
    : DiveComputerType(DiveComputerType_) {
    QString errorText;
    if (calcFactory)
        m_calc = calcFactory(&errorText);
    if (!m_calc)
        throw TCalcError(("Calculate.Calc: " + errorText).toStdString());

    const auto type = static_cast<std::uint32_t>(DiveComputerType);
    ModelFamily = static_cast<std::uint8_t>(::ModelFamily(DiveComputerType));

    const bool decoded = FindDiveComputerModel(ModelFamily) != nullptr;
    if (!decoded) {
        Report(
            TDecodeDiagnosticKind::UnsupportedModel,
            QObject::tr("This version of Fathomlog does not support your dive computer model: ") +
                QString::number(type, 16).toUpper().rightJustified(2, QLatin1Char('0')) +
                QStringLiteral("."));
    } else {
        CheckBlock(PreDive_);
    }

    DecodeStream(decoded ? Profile : QByteArray());
    BuildSeries(Tank1Volume, DPressure, Tank2Volume, DPressure2, Tank3Volume, DPressure3);
    if (decoded)
        ReplayDecoModel();
    BuildWarningSeries();
    BuildAggregates();
}

TDecodedProfile::~TDecodedProfile() {
    decode::ReleaseSampleBuffer(std::move(Samples));
}

bool TDecodedProfile::CheckBlock(const QByteArray& block) {
    if (!FitsPreDiveBlock(ModelFamily, block.size())) {
        const double stopDepth = safetyStopMaxDepthOf(ModelFamily);
        Report(TDecodeDiagnosticKind::BadPreDiveBlock,
               QObject::tr("This dive has incorrect pre-dive data block."));
        ModelFamily = 0;
        SafetyStopMaxDepth = stopDepth;
        return false;
    }
    const bool shortBlock = block.size() == FindDiveComputerModel(ModelFamily)->ShortBlockLength;
    PreDive = shortBlock ? WidenShortPreDiveBlock(block) : block;
    SetBlockFields();
    if (shortBlock)
        DisplayFlags = 0;
    return true;
}

void TDecodedProfile::SetBlockFields() {
    const platform::bytes::ByteReader b(PreDive);
    SafetyStopMaxDepth = safetyStopMaxDepthOf(ModelFamily);
    switch (ModelFamily) {
    case 0:
    case 1:
    case 2:
    case 17:
        SettingsWord = b.u32(92);
        SettingsWord2 = b.u32(96);
        DisplayFlags = b.u32(100);
        SafetyStopSeconds = static_cast<std::uint16_t>(b.u8(62) * 60);
        AscentRateLimit = b.u8(63);
        GasMode = IsMultiGas() ? gasModeOf(b.u16(46), b.u16(48)) : 1;
        if (ModelFamily == 0 || ModelFamily == 1) {
            TankTransmitter = {b.u16(72) > 0, b.u16(74) > 0, b.u16(76) > 0};
        }
        break;
    case 16:
        SettingsWord = b.u16(48);
        DisplayFlags = 0x40B9F1FF;
        break;
    case 18:
        SettingsWord = b.u32(52);
        DisplayFlags = b.u32(56);
        SafetyStopSeconds = static_cast<std::uint16_t>(b.u8(32) * 60);
        AscentRateLimit = b.u8(33);
        break;
    case 19:
        SettingsWord = b.u32(60);
        DisplayFlags = b.u32(64);
        SafetyStopSeconds = static_cast<std::uint16_t>(b.u8(38) * 60);
        AscentRateLimit = b.u8(39);
        GasMode = IsMultiGas() ? gasModeOf(b.u8(35), b.u8(36)) : 1;
        break;
    case 20:
        SettingsWord = b.u16(58);
        DisplayFlags = 0x40B9F1FF;
        break;
    case 24:
        SettingsWord = b.u16(90);
        DisplayFlags = 0x48BDF1FF;
        SafetyStopSeconds = static_cast<std::uint16_t>(b.u8(46) * 60);
        GasMode = gasModeOf(b.u16(30), b.u16(32));
        TankTransmitter = {b.u16(70) > 0, b.u16(72) > 0, b.u16(74) > 0};
        break;
    case 28:
        SettingsWord = b.u16(90);
        DisplayFlags = 0x40B9F1FF;
        TankTransmitter = {b.u16(70) > 0, false, false};
        break;
    default:
        break;
    }
}

void TDecodedProfile::GetSample(int Index, TProfileSample& Sample) const {
    if (Index < 0 || Index >= SampleCount())
        throw std::out_of_range("TDecodedProfile::GetSample: index out of range");
    Sample = Samples[static_cast<std::size_t>(Index)];
}

bool TDecodedProfile::IsGaugeModeNoAlarms() const {
    return (ModelFamily == 24 || ModelFamily == 28) && IsGaugeMode();
}

bool TDecodedProfile::IsGaugeModeNoPpO2() const {
    return (ModelFamily <= 2 || ModelFamily == 18 || ModelFamily == 19) && IsGaugeMode();
}

bool TDecodedProfile::SuppressesRbtZeroAlarm() const {
    return ModelFamily == 24 && (SettingsWord & 0x800u) != 0 && GasMode > 1;
}

bool TDecodedProfile::IsFamilyB() const {
    return ModelFamily <= 2 || ModelFamily == 19 || ModelFamily == 24 || ModelFamily == 28;
}

void TDecodedProfile::Report(TDecodeDiagnosticKind kind, const QString& text, int sample) {
    Diagnostics.push_back({kind, text, sample});
}
