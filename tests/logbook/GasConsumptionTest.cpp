// The gas consumption texts of the tank sheets.

#include "logbook/editor/GasConsumption.h"

#include <gtest/gtest.h>

namespace {

TEST(GasConsumptionTest, Texts) {
    const std::array<double, 3> sac{20.0, 15.0, 9.5}, maxSac{31.0, 22.25, 12.0};
    TConsumptionFacts decoded;
    decoded.ProfileBytes = 100;
    decoded.PressureDrop = {150, 0, 40};
    decoded.Volume = {12, 10, 0};
    decoded.Average = sac;
    decoded.Maximum = maxSac;
    TConsumptionFacts noProfile = decoded;
    noProfile.ProfileBytes = 5;
    TConsumptionFacts notShown = decoded;
    notShown.Average.reset();
    notShown.Maximum.reset();
    TConsumptionFacts older = decoded;
    older.OlderFormat = true;
    older.PressureDrop = {150, 40, 40};
    older.Volume = {12, 10, 10};
    older.OldAverage = 18.0;
    older.OldMaximum = 25.0;
    TConsumptionFacts olderNoTank = older;
    olderNoTank.Volume[0] = 0;
    // A tank whose figures the profile could not compute (no transmitter on it, a dive too short
    // for a maximum): not set, not 0 litres a minute.
    TConsumptionFacts uncomputed = decoded;
    uncomputed.Average = std::array<double, 3>{0.0, 15.0, 9.5};
    uncomputed.Maximum = std::array<double, 3>{0.0, 22.25, 12.0};
    TConsumptionFacts olderUncomputed = older;
    olderUncomputed.OldMaximum = 0.0;

    const QString none = "--- ";
    struct Case {
        const char* name;
        const TConsumptionFacts* facts;
        int unit;
        std::array<QString, 6> texts;
    } cases[] = {
        {"litres", &decoded, 0, {"20.0 l/min ", "31.0 l/min ", none, none, none, none}},
        {"cubic feet", &decoded, 1, {"0.71 cft/min ", "1.09 cft/min ", none, none, none, none}},
        {"short profile", &noProfile, 0, {none, none, none, none, none, none}},
        {"no shown profile", &notShown, 0, {none, none, none, none, none, none}},
        {"older format", &older, 0, {"18.0 l/min ", "25.0 l/min ", none, none, none, none}},
        {"older format without tank", &olderNoTank, 0, {none, none, none, none, none, none}},
        {"not computed", &uncomputed, 0, {none, none, none, none, none, none}},
        {"older format without maximum",
         &olderUncomputed,
         0,
         {"18.0 l/min ", none, none, none, none, none}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConsumptionTexts(*c.facts, c.unit), c.texts) << c.name;
    EXPECT_EQ(ConsumptionText(5.0, 0), " 5.0 l/min ");
}

} // namespace
