/*
 * Holds one fixed definition for each TOptionList: where the list's value is stored, how an item
 * is encoded, and the texts the combo shows. OptionItemOfStored and OptionStoredOfItem convert
 * between a combo item and the stored value by that encoding. The DAN lists take their column,
 * encoding and choices from DanQuestion.
 */
#include "logbook/editor/EditorOptions.h"

#include "core/units/UnitTexts.h"

#include <array>

namespace {

struct ListDef {
    TOptionListInfo info;
    QStringList texts;
};

using E = TOptionEncoding;

// Every DAN list is stored in the Dives table, under the column of its question.
ListDef Dan(const char* comboName, TDanQuestion question) {
    const TDanQuestionInfo& q = DanQuestion(question);
    return {{QString::fromLatin1(comboName), QStringLiteral("Dives"), q.Column.name(), q.Encoding},
            q.Choices};
}

// Built once on first use. Def indexes the array by enum value, so position n has to describe
// TOptionList value n.
const std::array<ListDef, OptionListCount>& Lists() {
    using Q = TDanQuestion;
    static const std::array<ListDef, OptionListCount> lists{{
        {{"ComboBoxGasType", "Tank", "GasType", E::Index},
         {"Air", "Nitrox", "Oxygen", "Trimix", "Argon", "Heliox"}},
        {{"ComboBoxWaterType", "Water", "Type", E::IndexPlusOne}, WaterTypeTexts},
        Dan("ComboBoxPurpose", Q::Purpose),
        Dan("ComboBoxProgram", Q::Program),
        Dan("ComboBoxEnvironment", Q::Environment),
        Dan("ComboBoxPlatform", Q::Platform),
        Dan("ComboBoxDivePlan", Q::DivePlan),
        Dan("ComboBoxDiveTable", Q::DiveTable),
        Dan("ComboBoxDress", Q::Dress),
        Dan("ComboBoxApparatus", Q::Apparatus),
        Dan("ComboBoxGasSource", Q::GasSource),
        Dan("ComboBoxBreathing", Q::BreathingGas),
        Dan("ComboBoxDeco", Q::Decompression),
        Dan("ComboBoxRest", Q::RestBeforeDive),
        Dan("ComboBoxExercise", Q::ExerciseBeforeDive),
        Dan("ComboBoxComfort", Q::ThermalComfort),
        Dan("ComboBoxWorkload", Q::Workload),
        Dan("ComboBoxProblems", Q::Problems),
        Dan("ComboBoxMalfunctions", Q::Malfunctions),
        Dan("ComboBoxSymptoms", Q::Symptoms),
        Dan("ComboBoxExposure", Q::ExposureToAltitude),
    }};
    return lists;
}

const ListDef& Def(TOptionList list) {
    // at() throws std::out_of_range for a value past the array rather than reading beyond it.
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
    // A null, invalid or non-numeric stored value gives -1, no selection.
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
        // Any non-zero value counts as item 1.
        item = v != 0 ? 1 : 0;
        break;
    case E::Count: // no list, so no item
        break;
    }
    // Out of range gives -1. For example, under IndexPlusOne a stored 0 gives -1 and a stored 3
    // gives item 2.
    return item >= 0 && item < d.texts.size() ? int(item) : -1;
}

QVariant OptionStoredOfItem(TOptionList list, int item) {
    const ListDef& d = Def(list);
    // An item outside the texts gives a null QVariant.
    if (item < 0 || item >= d.texts.size())
        return {};
    switch (d.info.Encoding) {
    case E::Index:
        return item;
    case E::IndexPlusOne:
        return item + 1;
    case E::Boolean:
        // Item 1 stores true and item 0 stores false.
        return item == 1;
    case E::Count:
        break;
    }
    return {};
}
