#include "diveview/form/DiveCaption.h"

#include "models/DiveComputerModels.h"

namespace {

const char* orvistoName(std::uint8_t family, std::uint32_t word) {
    switch (word) {
    case 0x0440793E:
    case 0x0448793E:
        return "Corvane Orvisto Osk";
    case 0x0440F038:
    case 0x0640F038:
        return "Corvane Orvisto Yel";
    case 0x0860101A:
        return "Corvane Orvisto Pim";
    case 0x0860181E:
        return "Corvane Orvisto Navrel";
    case 0x3C6F7FFE:
        return "Corvane Orvisto Rul";
    case 0x3D6F7FFE:
        return family == 19 ? "Corvane Orvisto Rul 2G" : "Corvane Orvisto";
    case 0x3DEF7FFE:
        return family == 19 ? "Corvane Orvisto Rul 3G" : "Corvane Orvisto";
    default:
        return "Corvane Orvisto";
    }
}

const char* currentModelName(std::uint8_t family, std::uint32_t word) {
    switch (family) {
    case 0:
        return word != 0 ? "Corvane Zenthra Pryn" : nullptr;
    case 1:
        return "Corvane Zenthra Vexa";
    case 2:
        return "Corvane Zenthra Holt";
    case 16:
        return "Corvane Kesto Mek";
    case 20:
        return "Corvane Kesto Dax";
    case 24:
        return "Corvane Kesto Rul";
    case 28:
        return "Corvane Kesto Q";
    case 18:
    case 19:
        return orvistoName(family, word);
    default:
        return nullptr;
    }
}

} // namespace

QString DiveCaption(std::uint8_t family, bool oldFormat, std::uint32_t modelWord) {
    const char* name = oldFormat ? OlderModelName(family) : currentModelName(family, modelWord);
    QString caption = QStringLiteral("Dive");
    if (name)
        caption += QStringLiteral("  [") + QString::fromLatin1(name) + QLatin1Char(']');
    return caption;
}

std::uint8_t DiveModelFamily(std::int32_t diveComputerType) {
    const auto low = std::uint8_t(diveComputerType & 0xFF);
    return low == 17 ? std::uint8_t((std::uint32_t(diveComputerType) >> 12) & 0xFF) : low;
}
