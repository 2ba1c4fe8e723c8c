/*
 * Turns a dive's consumption figures into the six tank-sheet texts, an average and a maximum per
 * tank. Wherever a figure, or a fact it depends on, is missing or not above 0, the not-set text
 * stays in place.
 */
#include "logbook/editor/GasConsumption.h"

namespace {
// Litres to cubic feet.
constexpr double kCubicFeetPerLitre = 0.03531466672148859;
}

// Example: 20 l/min gives "20.0 l/min " in litres and "0.71 cft/min " in cubic feet; the trailing
// blank matches NoConsumptionText.
QString ConsumptionText(double litresPerMinute, int volumeUnit) {
    if (volumeUnit == 1)
        return QString::asprintf("%4.2f", litresPerMinute * kCubicFeetPerLitre) +
               QStringLiteral(" cft/min ");
    return QString::asprintf("%4.1f", litresPerMinute) + QStringLiteral(" l/min ");
}

std::array<QString, 6> ConsumptionTexts(const TConsumptionFacts& facts, int volumeUnit) {
    std::array<QString, 6> texts;
    texts.fill(QString::fromLatin1(NoConsumptionText));
    // A figure the profile could not compute (no transmitter on the tank, a dive too short for a
    // maximum) is not set, not 0 litres a minute.
    const auto text = [volumeUnit](double litresPerMinute) {
        return litresPerMinute > 0 ? ConsumptionText(litresPerMinute, volumeUnit)
                                   : QString::fromLatin1(NoConsumptionText);
    };
    // A profile shorter than six bytes leaves all six texts not set.
    if (facts.ProfileBytes < 6)
        return texts;
    // The older format fills only tank 1's pair (slots 0 and 1), and needs both old figures for
    // that.
    if (facts.OlderFormat) {
        if (facts.PressureDrop[0] > 0 && facts.Volume[0] > 0 && facts.OldAverage &&
            facts.OldMaximum) {
            texts[0] = text(*facts.OldAverage);
            texts[1] = text(*facts.OldMaximum);
        }
        return texts;
    }
    if (!facts.Average || !facts.Maximum)
        return texts;
    // A tank with no pressure drop or no volume keeps its texts not set, even when figures exist
    // for it.
    for (size_t tank = 0; tank < 3; ++tank)
        if (facts.PressureDrop[tank] > 0 && facts.Volume[tank] > 0) {
            texts[2 * tank] = text((*facts.Average)[tank]);
            texts[2 * tank + 1] = text((*facts.Maximum)[tank]);
        }
    return texts;
}
