#include "logbook/editor/EditorOptions.h"

#include <array>

namespace {

struct ListDef {
    TOptionListInfo info;
    QStringList texts;
};

using E = TOptionEncoding;

const std::array<ListDef, OptionListCount>& Lists() {
    static const std::array<ListDef, OptionListCount> lists{{
        {{"ComboBoxGasType", "Tank", "GasType", E::Index},
         {"Air", "Nitrox", "Oxygen", "Trimix", "Argon", "Heliox"}},
        {{"ComboBoxWaterType", "Water", "Type", E::IndexPlusOne}, {"Fresh water", "Salt water"}},
        {{"ComboBoxPurpose", "Dives", "Purpose", E::IndexPlusOne},
         {"Sightseeing", "Learning", "Teaching", "Research", "Photography", "Spearfishing",
          "Proficiency", "Work", "Other"}},
        {{"ComboBoxProgram", "Dives", "Program", E::IndexPlusOne},
         {"Recreation", "Training", "Scientific", "Medical", "Commercial", "Military",
          "Competitive", "Other"}},
        {{"ComboBoxEnvironment", "Dives", "Environment", E::IndexPlusOne},
         {"Ocean/Sea", "Lake/Quarry", "River/Spring", "Cave/Cavern", "Pool", "Hyperbaric chamber",
          "Under ice", "Other"}},
        {{"ComboBoxPlatform", "Dives", "Platform", E::IndexPlusOne},
         {"Beach/Shore", "Pier", "Small boat", "Charter boat", "Live-aboard", "Barge", "Landside",
          "Hyperbaric facility", "Other"}},
        {{"ComboBoxDivePlan", "Dives", "DivePlan", E::IndexPlusOne},
         {"None", "Table", "Computer", "Another diver"}},
        {{"ComboBoxDiveTable", "Dives", "DiveTable", E::IndexPlusOne},
         {"PADI", "NAUI", "BSAC", "Buehlmann", "DCIEM", "US Navy", "CSMD", "COMEX", "Other",
          "None"}},
        {{"ComboBoxDress", "Dives", "Dress", E::IndexPlusOne},
         {"Dive skin (Lycra)", "Wet suit", "Dry suit", "Heated suit", "Other"}},
        {{"ComboBoxApparatus", "Dives", "Apparatus", E::IndexPlusOne},
         {"Scuba open", "Rebreather", "Surface supplied", "Hyperbaric chamber", "Experimental",
          "Other"}},
        {{"ComboBoxGasSource", "Dives", "GasSource", E::IndexPlusOne},
         {"Diver carried tank", "Compressor", "Air banks", "Gas banks", "Mix maker", "Other"}},
        {{"ComboBoxBreathing", "Dives", "BreathingGas", E::IndexPlusOne},
         {"Air", "Nitrox", "Heliox", "Trimix", "Oxygen", "Combination", "Other"}},
        {{"ComboBoxDeco", "Dives", "Decompression", E::IndexPlusOne},
         {"Safety stop", "In water", "In chamber", "Other", "None"}},
        {{"ComboBoxRest", "Dives", "RestBeforeDive", E::IndexPlusOne},
         {"Rested", "Tired", "Exhausted"}},
        {{"ComboBoxExercise", "Dives", "ExerciseBeforeDive", E::IndexPlusOne},
         {"None", "Light", "Moderate", "Heavy"}},
        {{"ComboBoxComfort", "Dives", "ThermalComfort", E::IndexPlusOne},
         {"Pleasant", "Cold", "Very cold", "Warm/Hot"}},
        {{"ComboBoxWorkload", "Dives", "Workload", E::IndexPlusOne},
         {"Resting", "Light", "Moderate", "Severe", "Exhausting"}},
        {{"ComboBoxProblems", "Dives", "Problems", E::IndexPlusOne},
         {"Equalization", "Vertigo", "Out of air", "Buoyancy", "Shared air", "Rapid ascent",
          "Sea sickness", "NA", "Other", "None"}},
        {{"ComboBoxMalfunctions", "Dives", "Malfunctions", E::IndexPlusOne},
         {"Face mask", "Fins", "Weight belt", "BC", "Thermal protection", "Dive computer",
          "Depth gauge", "Pressure gauge", "Breathing apparatus", "None", "Other", "Deco reel"}},
        {{"ComboBoxSymptoms", "Dives", "Symptoms", E::Boolean}, {"No", "Yes"}},
        {{"ComboBoxExposure", "Dives", "ExposureToAltitude", E::IndexPlusOne},
         {"Commercial aircraft", "Unpressurized aircraft", "MedEvac aircraft",
          "Ground transportation", "Helicopter", "None"}},
    }};
    return lists;
}

const ListDef& Def(TOptionList list) {
    return Lists().at(size_t(list));
}

} // namespace

const QStringList& OptionTexts(TOptionList list) {
    return Def(list).texts;
}

const TOptionListInfo& OptionListInfo(TOptionList list) {
    return Def(list).info;
}

int OptionItemOfStored(TOptionList list, const QVariant& stored) {
    const ListDef& d = Def(list);
    if (stored.isNull() || !stored.isValid())
        return -1;
    bool ok = false;
    const qlonglong v = stored.toLongLong(&ok);
    if (!ok)
        return -1;
    qlonglong item = -1;
    switch (d.info.Encoding) {
    case E::Index:
        item = v;
        break;
    case E::IndexPlusOne:
        item = v - 1;
        break;
    case E::Boolean:
        item = v != 0 ? 1 : 0;
        break;
    }
    return item >= 0 && item < d.texts.size() ? int(item) : -1;
}

QVariant OptionStoredOfItem(TOptionList list, int item) {
    const ListDef& d = Def(list);
    if (item < 0 || item >= d.texts.size())
        return {};
    switch (d.info.Encoding) {
    case E::Index:
        return item;
    case E::IndexPlusOne:
        return item + 1;
    case E::Boolean:
        return item == 1;
    }
    return {};
}
