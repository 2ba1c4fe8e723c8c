#pragma once
// The DAN questionnaire of a dive, declared once: per question its Dives column, how the answer
// is stored and, for a choice, the captions of its items in order (the stored value follows that
// order). The dive editor's lists and the DL7 export both read it, so a list's items, its count
// and its column cannot drift apart. Plain constants; thread: any.

#include "core/data/DivesColumns.h"

#include <QStringList>
#include <array>
#include <cstdint>

// How a choice is stored: the item's plain index; the index + 1 with 0 (or nothing) for not set;
// a Boolean for the second item; or, without a list, a whole number of things.
enum class TOptionEncoding { Index, IndexPlusOne, Boolean, Count };

// The questions in the order of the DAN dive report.
enum class TDanQuestion {
    Purpose,
    Program,
    Environment,
    Platform,
    DivePlan,
    DiveTable,
    Dress,
    Apparatus,
    GasSource,
    BreathingGas,
    Decompression,
    RestBeforeDive,
    AlcoholBeforeDive,
    ExerciseBeforeDive,
    ThermalComfort,
    Workload,
    Problems,
    Malfunctions,
    Symptoms,
    ExposureToAltitude,
};
inline constexpr int DanQuestionCount = int(TDanQuestion::ExposureToAltitude) + 1;

struct TDanQuestionInfo {
    TDivesColumn Column;
    TOptionEncoding Encoding;
    QStringList Choices; // empty for a count
};

const TDanQuestionInfo& DanQuestion(TDanQuestion question);

// The highest value an answer may be stored as: the number of items (index + 1), the last index,
// 1 for a Boolean, no bound for a count.
std::int64_t DanHighestStored(TDanQuestion question);
