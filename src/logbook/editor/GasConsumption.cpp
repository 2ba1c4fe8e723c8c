#include "logbook/editor/GasConsumption.h"

namespace {
constexpr double kCubicFeetPerLitre = 0.03531466672148859;
}

QString ConsumptionText(double litresPerMinute, int volumeUnit) {
    if (volumeUnit == 1)
        return QString::asprintf("%4.2f", litresPerMinute * kCubicFeetPerLitre) +
               QStringLiteral(" cft/min ");
    return QString::asprintf("%4.1f", litresPerMinute) + QStringLiteral(" l/min ");
}

std::array<QString, 6> ConsumptionTexts(const TConsumptionFacts& facts, int volumeUnit) {
    std::array<QString, 6> texts;
    texts.fill(QString::fromLatin1(NoConsumptionText));
    if (facts.ProfileBytes < 6)
        return texts;
    if (facts.OlderFormat) {
        if (facts.PressureDrop[0] > 0 && facts.Volume[0] > 0 && facts.OldAverage &&
            facts.OldMaximum) {
            texts[0] = ConsumptionText(*facts.OldAverage, volumeUnit);
            texts[1] = ConsumptionText(*facts.OldMaximum, volumeUnit);
        }
        return texts;
    }
    if (!facts.Average || !facts.Maximum)
        return texts;
    for (size_t tank = 0; tank < 3; ++tank)
        if (facts.PressureDrop[tank] > 0 && facts.Volume[tank] > 0) {
            texts[2 * tank] = ConsumptionText((*facts.Average)[tank], volumeUnit);
            texts[2 * tank + 1] = ConsumptionText((*facts.Maximum)[tank], volumeUnit);
        }
    return texts;
}
