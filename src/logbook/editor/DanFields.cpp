/*
 * Describes the DAN page and moves its choices between the combos and the dive's fields. DanCombos
 * and DanEdits are fixed tables built on first call. DanItemOfDive decodes a stored field into a
 * combo item through OptionItemOfStored. WriteDanChoice encodes a chosen item back into the field.
 */
#include "logbook/editor/DanFields.h"

#include "platform/db/Dataset.h"
#include "platform/db/Field.h"

using platform::db::Dataset;
using platform::db::DatasetState;

// The order of the entries is the order on the page; each entry's field and texts come from
// OptionListInfo and OptionTexts for its TOptionList.
const std::vector<TDanCombo>& DanCombos() {
    using L = TOptionList;
    static const std::vector<TDanCombo> combos = {
        {L::Purpose, DanDiveDetails, QStringLiteral("Purpose:")},
        {L::Program, DanDiveDetails, QStringLiteral("Program:")},
        {L::Environment, DanDiveDetails, QStringLiteral("Environment:")},
        {L::Platform, DanDiveDetails, QStringLiteral("Platform:")},
        {L::DivePlan, DanDiveDetails, QStringLiteral("Dive Plan:")},
        {L::DiveTable, DanDiveDetails, QStringLiteral("Dive Table:")},
        {L::Dress, DanDiveDetails, QStringLiteral("Dress:")},
        {L::Apparatus, DanDiveDetails, QStringLiteral("Apparatus:")},
        {L::GasSource, DanDiveDetails, QStringLiteral("Gas Source:")},
        {L::BreathingGas, DanDiveDetails, QStringLiteral("Breathing Gas:")},
        {L::Decompression, DanDiveDetails, QStringLiteral("Decompression:")},
        {L::RestBeforeDive, DanSafetyReport, QStringLiteral("State of Rest Before Dive:")},
        {L::ExerciseBeforeDive, DanSafetyReport, QStringLiteral("Exercise Before Dive:")},
        {L::ThermalComfort, DanSafetyReport, QStringLiteral("Thermal comfort:")},
        {L::Workload, DanSafetyReport, QStringLiteral("Workload:")},
        {L::Problems, DanSafetyReport, QStringLiteral("Problems:")},
        {L::Malfunctions, DanSafetyReport, QStringLiteral("Equipment Malfunctions:")},
        {L::Symptoms, DanSafetyReport, QStringLiteral("Any Symptoms:")},
        {L::ExposureToAltitude, DanSafetyReport, QStringLiteral("Exposure to Altitude:")},
    };
    return combos;
}

const std::vector<TDanEdit>& DanEdits() {
    // Current has no hint, so its Hint is an empty QString.
    static const std::vector<TDanEdit> edits = {
        {QStringLiteral("DBEditAlcohol"), QStringLiteral("AlcoholBeforeDive"),
         QStringLiteral("Alcohol Before Dive:"), QStringLiteral("Number of drinks before dive")},
        {QStringLiteral("DBEditMedication"), QStringLiteral("Medication"),
         QStringLiteral("Medication Before Dive:"),
         QStringLiteral("A list of medications separated with comma")},
        {QStringLiteral("DBEditCurrent"), QStringLiteral("Current"), QStringLiteral("Current:"),
         QString()},
    };
    return edits;
}

int DanItemOfDive(const Dataset& dive, TOptionList list) {
    // With no open dataset or no row, the combo shows no selection.
    if (!dive.isActive() || dive.isEmpty())
        return -1;
    return OptionItemOfStored(list, dive.value(OptionListInfo(list).Field));
}

void WriteDanChoice(Dataset& dive, TOptionList list, int item) {
    if (!dive.isActive() || dive.isEmpty())
        return;
    const TOptionListInfo& info = OptionListInfo(list);
    // A dive already in edit or insert state is left as it is, so a pending insert stays an
    // insert.
    if (dive.state() != DatasetState::Edit && dive.state() != DatasetState::Insert)
        dive.edit();
    // Boolean lists store item > 0, so item 0 gives false and item 1 gives true. Other lists store
    // item + 1, with anything below -1 treated as -1: item 2 stores 3, and item -1 stores 0.
    const QVariant stored = info.Encoding == TOptionEncoding::Boolean
                                ? QVariant(item > 0)
                                : QVariant(std::max(item, -1) + 1);
    dive.field(info.Field).setValue(stored);
}
