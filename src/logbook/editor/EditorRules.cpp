/*
 * Works out which editor fields a dive read from a dive computer leaves editable. EditorRules
 * turns the dive's facts into one TEditorRules record. FieldReadOnly answers for a column name by
 * finding its rule in a fixed table, where each rule points into that record. AltitudeToStore
 * turns a combo choice back into the stored class. FieldReadOnly only reads the record, so the
 * record has to be rebuilt whenever the shown dive or its decoded profile changes.
 */
#include "logbook/editor/EditorRules.h"

#include "core/units/UnitTexts.h"

#include <QHash>

namespace {

// kGaugeMode is tested against the dive's Mode; the other three masks are tested against the
// profile's SettingsWord and DisplayFlags.
constexpr std::uint32_t kGaugeMode = 0x1000;
constexpr std::uint32_t kMultiGas = 0x40000000u;
constexpr std::uint32_t kTank3GasFlag = 0x01000000u;
constexpr std::uint32_t kTank2GasFlag = 0x00800000u;

// A linear search; each list passed in is a handful of literals.
bool FamilyIn(int family, std::initializer_list<int> families) {
    for (int f : families)
        if (f == family)
            return true;
    return false;
}

// The gas of tank 3 (or 2, by its display flag) follows the profile when the tank before it in the
// test does and the model reports that tank's gas itself.
bool GasFromProfile(const TEditorDiveFacts& dive, int family, bool before, std::uint32_t flag) {
    // With no decoded profile, or when the tank tested before this one is editable, this tank's
    // gas stays editable.
    if (!dive.Profile || !before)
        return false;
    // For these families the profile being present is enough; its flags are not read.
    if (FamilyIn(family, {0, 24}))
        return true;
    const TShownProfileFacts& p = *dive.Profile;
    return FamilyIn(p.ModelFamily, {1, 2, 19}) && (p.DisplayFlags & flag) != 0 &&
           (p.SettingsWord & kMultiGas) != 0;
}

enum class Rule { DiveComputer, Always, RepetitiveNo, Pressure, Gas };

struct FieldRule {
    Rule rule;
    int tank = 0;
};

// The table is built on the first call and kept. Keys match column names exactly, so a name with
// different letter case is not found and FieldReadOnly gives nullopt.
const QHash<QString, FieldRule>& FieldRules() {
    static const QHash<QString, FieldRule> rules = [] {
        QHash<QString, FieldRule> r;
        for (const char* name : {"Date", "Immersion", "Intvl", "MaxDepth", "DiveTime", "DesatAfter",
                                 "MaxWaterTemperature", "MinWaterTemperature", "SecFact",
                                 "TimeLimit", "DepthLimit", "DesatBefore", "NoFly", "NoFlyBefore"})
            r.insert(QString::fromLatin1(name), {Rule::DiveComputer});
        for (const char* name : {"OutTime", "CNSBefore", "CNSAfter"})
            r.insert(QString::fromLatin1(name), {Rule::Always});
        r.insert(QStringLiteral("RepetitiveNo"), {Rule::RepetitiveNo});
        // Tank 1's columns have no suffix, and tanks 2 and 3 end in "2" and "3" ("PStart",
        // "PStart2", "PStart3"). Loop index t picks index t of the record's arrays.
        const char* suffix[] = {"", "2", "3"};
        for (int t = 0; t < 3; ++t) {
            const QString s = QString::fromLatin1(suffix[t]);
            r.insert(QStringLiteral("PStart") + s, {Rule::Pressure, t});
            r.insert(QStringLiteral("PEnd") + s, {Rule::Pressure, t});
            r.insert(QStringLiteral("O2Fraction") + s, {Rule::Gas, t});
            r.insert(QStringLiteral("PPO2Limit") + s, {Rule::Gas, t});
            // What the data module computes or joins of the tank: shown, never typed.
            const QString query = QStringLiteral("Tank%1Query.").arg(t + 1);
            for (const QString& name :
                 {query + QStringLiteral("Volume"), query + QStringLiteral("NominalPressure"),
                  query + QStringLiteral("TankType.Text"), QStringLiteral("DPressure") + s,
                  QStringLiteral("MODT%1").arg(t + 1)})
                r.insert(name, {Rule::Always});
        }
        return r;
    }();
    return rules;
}

} // namespace

// Example: 0x12011 has low byte 0x11 = 17, so its family is (0x12011 >> 12) & 0xFF = 0x12 = 18.
// 0x105 simply gives 5.
int DiveFamily(qint64 diveComputerType) {
    const int low = int(diveComputerType & 0xFF);
    return low == 17 ? int((diveComputerType >> 12) & 0xFF) : low;
}

TEditorRules EditorRules(const TEditorDiveFacts& dive) {
    TEditorRules r;
    r.Family = DiveFamily(dive.DiveComputerType);
    const bool hasProfile = dive.HasProfile;
    r.DiveComputerFieldsReadOnly = hasProfile;

    // Any length unit other than 0 picks the second row of AltitudeClassTexts.
    const int unit = dive.LengthUnit == 0 ? 0 : 1;
    r.AltitudeReadOnly = hasProfile;
    // With a profile, the combo holds only the stored class as its single, selected item, and
    // AltitudeToStore then stores nothing.
    if (hasProfile) {
        // A stored class outside the six has no text: the combo stays empty.
        if (dive.AltitudeIdx >= 0 && dive.AltitudeIdx <= 5) {
            r.AltitudeItems << QString::fromUtf8(AltitudeClassTexts[unit][dive.AltitudeIdx]);
            r.AltitudeItem = 0;
        }
    } else {
        for (int i = 0; i < 5; ++i) // "Vacuum" is not offered
            r.AltitudeItems << QString::fromUtf8(AltitudeClassTexts[unit][i]);
        // A stored class of 5 or more, or a negative one, selects none of the five offered items.
        r.AltitudeItem = dive.AltitudeIdx >= 0 && dive.AltitudeIdx < 5 ? dive.AltitudeIdx : -1;
    }

    // Only these families take the recorded pressures from the profile. Otherwise, family 20
    // counts tank 1 as recorded and no other tank is.
    if (FamilyIn(r.Family, {0, 1, 24, 28}) && dive.Profile)
        r.TankPressureRecorded = dive.Profile->TankPressureRecorded;
    else
        r.TankPressureRecorded = {r.Family == 20, false, false};

    // With a profile, RepetitiveNo is read-only for families 2 and below, 18 and 19. Family 5, for
    // example, leaves it editable.
    r.RepetitiveNoReadOnly = hasProfile && !(r.Family > 2 && r.Family != 18 && r.Family != 19);
    for (int t = 0; t < 3; ++t)
        r.PressuresReadOnly[size_t(t)] = r.TankPressureRecorded[size_t(t)] && hasProfile;

    // The order matters: tank 3 is tested against tank 1, then tank 2 against tank 3. So tank 2's
    // gas is read-only only when tanks 1 and 3 both are.
    const bool r1 = hasProfile && (dive.Mode & kGaugeMode) == 0;
    const bool r3 = GasFromProfile(dive, r.Family, r1, kTank3GasFlag);
    const bool r2 = GasFromProfile(dive, r.Family, r3, kTank2GasFlag);
    r.GasReadOnly = {r1, r2, r3};
    return r;
}

std::optional<bool> FieldReadOnly(const TEditorRules& rules, const QString& fieldName) {
    const auto it = FieldRules().constFind(fieldName);
    if (it == FieldRules().constEnd())
        return std::nullopt;
    switch (it->rule) {
    case Rule::DiveComputer:
        return rules.DiveComputerFieldsReadOnly;
    case Rule::Always:
        return true;
    case Rule::RepetitiveNo:
        return rules.RepetitiveNoReadOnly;
    case Rule::Pressure:
        return rules.PressuresReadOnly[size_t(it->tank)];
    case Rule::Gas:
        return rules.GasReadOnly[size_t(it->tank)];
    }
    // Reached only for a rule value outside the enumerators.
    return std::nullopt;
}

std::optional<int> AltitudeToStore(const TEditorRules& rules, int chosenItem) {
    // An item index equals the stored class, because the items are the class texts from index 0 in
    // order.
    if (rules.AltitudeReadOnly || chosenItem < 0 || chosenItem >= rules.AltitudeItems.size())
        return std::nullopt;
    return chosenItem;
}
