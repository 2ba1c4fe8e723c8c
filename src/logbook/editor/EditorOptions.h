#pragma once
// The fixed choice lists of the dive editor's combo boxes and how a choice is stored: the item's
// index + 1 with 0 (or nothing) meaning not set, the plain index for the gas type, a Boolean for
// the symptoms. The order of the texts is the stored encoding. The DAN questionnaire's lists are
// its table's (core/data/DanQuestionnaire.h); this adds only the combo each is shown in.

#include "core/data/DanQuestionnaire.h"

#include <QString>
#include <QStringList>
#include <QVariant>

enum class TOptionList {
    GasType,
    WaterType,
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
    ExerciseBeforeDive,
    ThermalComfort,
    Workload,
    Problems,
    Malfunctions,
    Symptoms,
    ExposureToAltitude,
};
inline constexpr int OptionListCount = 21;

struct TOptionListInfo {
    QString ComboName; // the combo box that shows it
    QString Table;     // where the choice is stored
    QString Field;
    TOptionEncoding Encoding;
};

const QStringList& OptionTexts(TOptionList list);
const TOptionListInfo& OptionListInfo(TOptionList list);

// The combo item a stored value selects; -1 for none (not set, empty, or out of the list).
int OptionItemOfStored(TOptionList list, const QVariant& stored);
// The value a chosen combo item stores; a null value for no item.
QVariant OptionStoredOfItem(TOptionList list, int item);
