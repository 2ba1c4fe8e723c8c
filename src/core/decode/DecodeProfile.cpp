// Construction of a decoded dive: calculator, family, block check, stream, series, replay, rows.

#include "core/decode/DecodeProfile.h"
#include "core/decode/SampleBuffers.h"

#include "core/base/AppContext.h"
#include "core/base/ProgramIdentity.h"
#include "models/DiveComputerModels.h"
#include "platform/bytes/ByteReader.h"
#include "platform/com/ServerRegistry.h"

#include <QObject>
#include <stdexcept>

namespace {

std::uint8_t gasModeOf(unsigned secondGasO2, unsigned thirdGasO2) {
    if (secondGasO2 >= 21)
        return 3;
    if (thirdGasO2 >= 21)
        return 2;
    return 1;
}

QString unsupportedModelText(std::int32_t diveComputerType) {
    return QObject::tr("This version of Fathomlog does not support your dive computer model: ") +
           QString::number(static_cast<std::uint32_t>(diveComputerType), 16)
               .toUpper()
               .rightJustified(2, QLatin1Char('0')) +
           QStringLiteral(".");
}

QString badBlockText() {
    return QObject::tr("This dive has incorrect pre-dive data block.");
}

} // namespace

// Runs the constructor's two tests in the same order and returns the same texts. An unknown family
// wins over a wrong block length, because a block is checked only for a known family; an empty
// result means the dive decodes by its own family.
QString UndecodableDiveReason(std::int32_t diveComputerType, qsizetype preDiveLength) {
    const int family = ::ModelFamily(diveComputerType);
    if (FindDiveComputerModel(family) == nullptr)
        return unsupportedModelText(diveComputerType);
    if (!FitsPreDiveBlock(family, preDiveLength))
        return badBlockText();
    return {};
}

// The caller's location goes on to AppContext. A factory set in the context takes precedence over
// the registry path.
TCalcFactory DefaultCalcFactory(std::source_location caller) {
    TAppContext& context = AppContext(caller);
    if (context.CalcFactory)
        return context.CalcFactory;
    // A copy of the registry: the factory may run where the context cannot be read.
    return [registry = context.Servers()](QString* errorText) {
        // errorText is passed through so that the constructor can put the registry's reason into
        // its TCalcError.
        return registry.create<ICalc>(QString::fromLatin1(ProgIdCalculate), errorText);
    };
}

// The calculator is created first, so a missing calculator throws before any decoding. Then come
// the family, the block check (for a known model only), the stream, the series, the replay (for a
// known model only), the warning rows and the aggregates, each once and in this order.
TDecodedProfile::TDecodedProfile(const QByteArray& Profile, const QByteArray& PreDive_,
                                 std::int32_t DiveComputerType_, float Tank1Volume, float DPressure,
                                 float Tank2Volume, float DPressure2, float Tank3Volume,
                                 float DPressure3, const TCalcFactory& calcFactory)
    : DiveComputerType(DiveComputerType_) {
    QString errorText;
    if (calcFactory)
        m_calc = calcFactory(&errorText);
    // A null factory and a factory that returns null both end here; with no factory, errorText
    // stays empty.
    if (!m_calc)
        throw TCalcError(("Calculate.Calc: " + errorText).toStdString());

    ModelFamily = static_cast<std::uint8_t>(::ModelFamily(DiveComputerType));

    const bool decoded = FindDiveComputerModel(ModelFamily) != nullptr;
    if (!decoded) {
        Report(TDecodeDiagnosticKind::UnsupportedModel, unsupportedModelText(DiveComputerType));
    } else {
        CheckBlock(PreDive_);
    }

    // For an unknown model an empty stream is decoded instead of the recorded one, so the later
    // steps run on no samples.
    DecodeStream(decoded ? Profile : QByteArray());
    BuildSeries(Tank1Volume, DPressure, Tank2Volume, DPressure2, Tank3Volume, DPressure3);
    // A bad block does not stop the replay: CheckBlock has switched ModelFamily to 0, so the
    // replay runs by family 0's layout.
    if (decoded)
        ReplayDecoModel();
    BuildWarningSeries();
    BuildAggregates();
}

TDecodedProfile::~TDecodedProfile() {
    decode::ReleaseSampleBuffer(std::move(Samples));
}

// On a wrong length, PreDive keeps its prior value, the dive falls back to family 0 and false is
// returned. Only a right length fills the block fields.
bool TDecodedProfile::CheckBlock(const QByteArray& block) {
    if (!FitsPreDiveBlock(ModelFamily, block.size())) {
        // This is read before ModelFamily changes, because Layout() would then return family 0's
        // value; the recorded family's stop depth survives the fallback.
        const double stopDepth = Layout().SafetyStopMaxDepth;
        Report(TDecodeDiagnosticKind::BadPreDiveBlock, badBlockText());
        ModelFamily = 0;
        SafetyStopMaxDepth = stopDepth;
        return false;
    }
    // A block of the family's short length is widened to the full layout before the fields are
    // read. Its display flags are then cleared, after SetBlockFields, which would otherwise have
    // set them.
    const bool shortBlock = block.size() == FindDiveComputerModel(ModelFamily)->ShortBlockLength;
    PreDive = shortBlock ? WidenShortPreDiveBlock(block) : block;
    SetBlockFields();
    if (shortBlock)
        DisplayFlags = 0;
    return true;
}

// A negative offset in the layout means the family has no such field, and the member keeps its
// default. With no settings word, nothing past SafetyStopMaxDepth is read.
void TDecodedProfile::SetBlockFields() {
    const platform::bytes::ByteReader b(PreDive);
    const TFamilyLayout& layout = Layout();
    const TBlockFields& f = layout.Block;
    SafetyStopMaxDepth = layout.SafetyStopMaxDepth;
    if (f.SettingsWord < 0)
        return;
    SettingsWord = f.SettingsLong ? b.u32(f.SettingsWord) : b.u16(f.SettingsWord);
    if (f.SettingsWord2 >= 0)
        SettingsWord2 = b.u32(f.SettingsWord2);
    DisplayFlags = f.DisplayFlags >= 0 ? b.u32(f.DisplayFlags) : f.FixedDisplayFlags;
    // The block holds minutes: 3 becomes 180 seconds.
    if (f.SafetyStopMinutes >= 0)
        SafetyStopSeconds = static_cast<std::uint16_t>(b.u8(f.SafetyStopMinutes) * 60);
    if (f.AscentRateLimit >= 0)
        AscentRateLimit = b.u8(f.AscentRateLimit);
    if (f.GasModeOxygen >= 0) {
        const int at = f.GasModeOxygen;
        // Byte fields sit at `at` and `at + 1`, word fields at `at` and `at + 2`.
        const unsigned second = f.GasModeOxygenIsByte ? b.u8(at) : b.u16(at);
        const unsigned third = f.GasModeOxygenIsByte ? b.u8(at + 1) : b.u16(at + 2);
        // IsMultiGas reads SettingsWord, which is set above, so this must come after it.
        GasMode = (!f.GasModeNeedsMultiGas || IsMultiGas()) ? gasModeOf(second, third) : 1;
    }
    // A tank counts as having a transmitter when its 16-bit word is nonzero; an absent offset for
    // tank 2 or 3 gives false.
    if (f.Transmitters[0] >= 0) {
        for (std::size_t t = 0; t < 3; ++t)
            TankTransmitter[t] = f.Transmitters[t] >= 0 && b.u16(f.Transmitters[t]) > 0;
    }
}

void TDecodedProfile::GetSample(int Index, TProfileSample& Sample) const {
    if (Index < 0 || Index >= SampleCount())
        throw std::out_of_range("TDecodedProfile::GetSample: index out of range");
    Sample = Samples[static_cast<std::size_t>(Index)];
}

bool TDecodedProfile::IsGaugeModeNoAlarms() const {
    return Layout().GaugeSilencesAlarms && IsGaugeMode();
}

bool TDecodedProfile::IsGaugeModeNoPpO2() const {
    return Layout().GaugeDropsPpO2 && IsGaugeMode();
}

bool TDecodedProfile::SuppressesRbtZeroAlarm() const {
    // Needs the family's rule, settings bit 0x800 and a gas mode of 2 or 3.
    return Layout().MultiGasSilencesRbtZero && (SettingsWord & 0x800u) != 0 && GasMode > 1;
}

bool TDecodedProfile::IsFamilyB() const {
    return Layout().CallKind != TCallKind::A;
}

// The cache is mutable, so const accessors can refresh it once ModelFamily has changed, as it does
// in CheckBlock.
void TDecodedProfile::FindLayout() const {
    m_layout = &FamilyLayoutOf(ModelFamily);
    m_layoutFamily = ModelFamily;
}

// A sample of -1, the default, ties the diagnostic to no sample.
void TDecodedProfile::Report(TDecodeDiagnosticKind kind, const QString& text, int sample) {
    Diagnostics.push_back({kind, text, sample});
}
