#pragma once
// The gas consumption texts of the dive editor's tank sheets: the average and maximum figures of
// each tank from the decoded profile the dive window shows, in litres or cubic feet per minute.
// Pure rules; the window gathers the facts.

#include <QString>
#include <array>
#include <optional>

// What the texts of one dive depend on.
struct TConsumptionFacts {
    int ProfileBytes = 0;
    bool OlderFormat = false; // the dive's log is of the older format
    std::array<double, 3> PressureDrop{};
    std::array<double, 3> Volume{};
    // The shown profile's figures per tank (litres per minute), when one is shown.
    std::optional<std::array<double, 3>> Average, Maximum;
    // The shown older-format profile's tank-1 figures, when one is shown.
    std::optional<double> OldAverage, OldMaximum;
};

// A figure in litres per minute as the panels show it: volume unit 0 litres, 1 cubic feet. The
// texts of a dive show NoConsumptionText where a figure is not above 0 (it was not computed).
QString ConsumptionText(double litresPerMinute, int volumeUnit);
inline constexpr const char* NoConsumptionText = "--- ";

// The six panel texts: tank n's average at 2n, its maximum at 2n + 1.
std::array<QString, 6> ConsumptionTexts(const TConsumptionFacts& facts, int volumeUnit);
