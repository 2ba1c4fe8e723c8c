// Construction of a decoded dive: calculator, family, block check, stream, series, replay, rows.

#include "core/decode/DecodeProfile.h"

#include "core/base/AppContext.h"
#include "core/base/fGlobals.h"
#include "core/decode/DiveComputerModels.h"
#include "core/decode/PreDiveBytes.h"
#include "platform/com/ServerRegistry.h"
#include "platform/dialogs/Prompts.h"

#include <QObject>
#include <stdexcept>

using predive::byteAt;
using predive::dwordAt;
using predive::wordAt;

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
        prompts().beep(platform::Beep::Information);
        prompts().warning(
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

TDecodedProfile::~TDecodedProfile() = default;

bool TDecodedProfile::CheckBlock(const QByteArray& block) {
    if (!FitsPreDiveBlock(ModelFamily, block.size())) {
        const double stopDepth = safetyStopMaxDepthOf(ModelFamily);
        prompts().beep(platform::Beep::Error);
        prompts().error(QObject::tr("This dive has incorrect pre-dive data block."));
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
    const QByteArray& b = PreDive;
    SafetyStopMaxDepth = safetyStopMaxDepthOf(ModelFamily);
    switch (ModelFamily) {
    case 0:
    case 1:
    case 2:
    case 17:
        SettingsWord = dwordAt(b, 92);
        SettingsWord2 = dwordAt(b, 96);
        DisplayFlags = dwordAt(b, 100);
        SafetyStopSeconds = static_cast<std::uint16_t>(byteAt(b, 62) * 60);
        AscentRateLimit = byteAt(b, 63);
        GasMode = IsMultiGas() ? gasModeOf(wordAt(b, 46), wordAt(b, 48)) : 1;
        if (ModelFamily == 0 || ModelFamily == 1) {
            TankTransmitter = {wordAt(b, 72) > 0, wordAt(b, 74) > 0, wordAt(b, 76) > 0};
        }
        break;
    case 16:
        SettingsWord = wordAt(b, 48);
        DisplayFlags = 0x40B9F1FF;
        break;
    case 18:
        SettingsWord = dwordAt(b, 52);
        DisplayFlags = dwordAt(b, 56);
        SafetyStopSeconds = static_cast<std::uint16_t>(byteAt(b, 32) * 60);
        AscentRateLimit = byteAt(b, 33);
        break;
    case 19:
        SettingsWord = dwordAt(b, 60);
        DisplayFlags = dwordAt(b, 64);
        SafetyStopSeconds = static_cast<std::uint16_t>(byteAt(b, 38) * 60);
        AscentRateLimit = byteAt(b, 39);
        GasMode = IsMultiGas() ? gasModeOf(byteAt(b, 35), byteAt(b, 36)) : 1;
        break;
    case 20:
        SettingsWord = wordAt(b, 58);
        DisplayFlags = 0x40B9F1FF;
        break;
    case 24:
        SettingsWord = wordAt(b, 90);
        DisplayFlags = 0x48BDF1FF;
        SafetyStopSeconds = static_cast<std::uint16_t>(byteAt(b, 46) * 60);
        GasMode = gasModeOf(wordAt(b, 30), wordAt(b, 32));
        TankTransmitter = {wordAt(b, 70) > 0, wordAt(b, 72) > 0, wordAt(b, 74) > 0};
        break;
    case 28:
        SettingsWord = wordAt(b, 90);
        DisplayFlags = 0x40B9F1FF;
        TankTransmitter = {wordAt(b, 70) > 0, false, false};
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

void TDecodedProfile::ReportCalculateError() {
    prompts().beep(platform::Beep::Error);
    prompts().error(QObject::tr("Error in Calculate.dll"));
}
