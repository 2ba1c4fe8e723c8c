/*
 * Builds the dive window caption: "Dive", then the model name in brackets when one is known.
 * Older-format dives name their model by family alone. Current ones go through the model table and
 * refine the name by the display-flags word. DiveModelFamily derives the family byte that both
 * paths need.
 */
#include "diveview/form/DiveCaption.h"

#include "models/DiveComputerModels.h"

namespace {

const char* currentModelName(std::uint8_t family, std::uint32_t word) {
    // A family-0 dive without a model word does not say which Zenthra it is.
    if (family == 0 && word == 0)
        return nullptr;
    const TDiveComputerModel* model = FindDiveComputerModel(family);
    if (!model || !*model->Name)
        return nullptr;
    const char* exact = ModelNameByDisplayFlags(family, word);
    return exact ? exact : model->Name;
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
    // Example: type 0x12011 has low byte 0x11 (17), so the family is (0x12011 >> 12) & 0xFF = 18.
    return low == 17 ? std::uint8_t((std::uint32_t(diveComputerType) >> 12) & 0xFF) : low;
}
