/*
 * Holds the questionnaire table and answers two lookups from it: a question's entry, and the
 * highest value its answer may be stored as. The table is built on the first call and shared by
 * every later one. DanQuestion picks an entry by the question's enum value. DanHighestStored
 * derives its bound from that entry's encoding and number of choices.
 */
#include "core/data/DanQuestionnaire.h"

#include <limits>

namespace {

using E = TOptionEncoding;

// Rows must stand in the order of TDanQuestion, because DanQuestion picks a row by the enum's
// value; a reordered row would give a question another question's column and items. Within a row
// the stored value follows the item order, so inserting an item changes what stored answers mean,
// while an item added at the end leaves them as they were.
const std::array<TDanQuestionInfo, DanQuestionCount>& Questions() {
    // A function-local static, built on the first call and returned by reference, so the
    // references that DanQuestion hands out stay valid for the whole run.
    static const std::array<TDanQuestionInfo, DanQuestionCount> all{{
        {dives::Purpose,
         E::IndexPlusOne,
         {"Sightseeing", "Learning", "Teaching", "Research", "Photography", "Spearfishing",
          "Proficiency", "Work", "Other"}},
        {dives::Program,
         E::IndexPlusOne,
         {"Recreation", "Training", "Scientific", "Medical", "Commercial", "Military",
          "Competitive", "Other"}},
        {dives::Environment,
         E::IndexPlusOne,
         {"Ocean/Sea", "Lake/Quarry", "River/Spring", "Cave/Cavern", "Pool", "Hyperbaric chamber",
          "Under ice", "Other"}},
        {dives::Platform,
         E::IndexPlusOne,
         {"Beach/Shore", "Pier", "Small boat", "Charter boat", "Live-aboard", "Barge", "Landside",
          "Hyperbaric facility", "Other"}},
        {dives::DivePlan, E::IndexPlusOne, {"None", "Table", "Computer", "Another diver"}},
        {dives::DiveTable,
         E::IndexPlusOne,
         {"PADI", "NAUI", "BSAC", "Buehlmann", "DCIEM", "US Navy", "CSMD", "COMEX", "Other",
          "None"}},
        {dives::Dress,
         E::IndexPlusOne,
         {"Dive skin (Lycra)", "Wet suit", "Dry suit", "Heated suit", "Other"}},
        {dives::Apparatus,
         E::IndexPlusOne,
         {"Scuba open", "Rebreather", "Surface supplied", "Hyperbaric chamber", "Experimental",
          "Other"}},
        {dives::GasSource,
         E::IndexPlusOne,
         {"Diver carried tank", "Compressor", "Air banks", "Gas banks", "Mix maker", "Other"}},
        {dives::BreathingGas,
         E::IndexPlusOne,
         {"Air", "Nitrox", "Heliox", "Trimix", "Oxygen", "Combination", "Other"}},
        {dives::Decompression,
         E::IndexPlusOne,
         {"Safety stop", "In water", "In chamber", "Other", "None"}},
        {dives::RestBeforeDive, E::IndexPlusOne, {"Rested", "Tired", "Exhausted"}},
        {dives::AlcoholBeforeDive, E::Count, {}},
        {dives::ExerciseBeforeDive, E::IndexPlusOne, {"None", "Light", "Moderate", "Heavy"}},
        {dives::ThermalComfort, E::IndexPlusOne, {"Pleasant", "Cold", "Very cold", "Warm/Hot"}},
        {dives::Workload,
         E::IndexPlusOne,
         {"Resting", "Light", "Moderate", "Severe", "Exhausting"}},
        {dives::Problems,
         E::IndexPlusOne,
         {"Equalization", "Vertigo", "Out of air", "Buoyancy", "Shared air", "Rapid ascent",
          "Sea sickness", "NA", "Other", "None"}},
        {dives::Malfunctions,
         E::IndexPlusOne,
         {"Face mask", "Fins", "Weight belt", "BC", "Thermal protection", "Dive computer",
          "Depth gauge", "Pressure gauge", "Breathing apparatus", "None", "Other", "Deco reel"}},
        {dives::Symptoms, E::Boolean, {"No", "Yes"}},
        {dives::ExposureToAltitude,
         E::IndexPlusOne,
         {"Commercial aircraft", "Unpressurized aircraft", "MedEvac aircraft",
          "Ground transportation", "Helicopter", "None"}},
    }};
    return all;
}

} // namespace

// at() checks the index and throws std::out_of_range for any value outside 0 to DanQuestionCount -
// 1.
const TDanQuestionInfo& DanQuestion(TDanQuestion question) {
    return Questions().at(std::size_t(question));
}

// Worked values: Purpose (index + 1, with 9 items) gives 9; Symptoms (a Boolean) gives 1;
// AlcoholBeforeDive (a count) gives the largest int64.
std::int64_t DanHighestStored(TDanQuestion question) {
    const TDanQuestionInfo& q = DanQuestion(question);
    switch (q.Encoding) {
    case E::Index:
        return q.Choices.size() - 1;
    case E::IndexPlusOne:
        return q.Choices.size();
    case E::Boolean:
        return 1;
    case E::Count:
        break;
    }
    // Reached only by Count, which breaks out of the switch.
    return std::numeric_limits<std::int64_t>::max();
}
