#pragma once
// Which of the dive editor's fields a dive read from a dive computer lets the user change, and
// what its altitude class list offers: a pure function from the dive's row (and the decoded
// profile the dive window shows of it) to one record, applied by the window to its edits.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

// What the editor reads of the dive window's decoded profile of the shown dive.
struct TShownProfileFacts {
    std::uint8_t ModelFamily = 0;
    std::uint32_t DisplayFlags = 0;
    std::uint32_t SettingsWord = 0;
    std::array<bool, 3> TankPressureRecorded{};
};

// The dive row's values the rules read.
struct TEditorDiveFacts {
    qint64 DiveComputerType = 0;
    bool HasProfile = false; // the row's Profile is not empty
    std::uint32_t Mode = 0;
    int AltitudeIdx = 0;
    int LengthUnit = 0; // 0 metres, 1 feet
    // The dive window's decoded profile; none for a dive without one or in the older format.
    std::optional<TShownProfileFacts> Profile;
};

struct TEditorRules {
    int Family = 0;
    // The fields a dive computer fills (but RepetitiveNo and the gases, below).
    bool DiveComputerFieldsReadOnly = false;
    bool RepetitiveNoReadOnly = false;
    std::array<bool, 3> TankPressureRecorded{}; // T1, T2, T3
    std::array<bool, 3> PressuresReadOnly{};    // PStart/PEnd of tanks 1, 2, 3
    std::array<bool, 3> GasReadOnly{};          // O2Fraction/PPO2Limit of tanks 1, 2, 3
    QStringList AltitudeItems;
    int AltitudeItem = -1; // the selected item; -1 none
    bool AltitudeReadOnly = false;

    bool operator==(const TEditorRules&) const = default;
};

// The family of a DiveComputerType: its low byte, or bits 12 to 19 when that byte is 17.
int DiveFamily(qint64 diveComputerType);

TEditorRules EditorRules(const TEditorDiveFacts& dive);

// The read-only state the rules give a field of the dive (`Dives` column name); nullopt for a
// field they do not govern (editable).
std::optional<bool> FieldReadOnly(const TEditorRules& rules, const QString& fieldName);

// What a choice in the altitude class combo stores into AltitudeIdx: the plain item index, or
// nothing when the combo only displays the stored class (a dive with a profile) or no item is
// chosen.
std::optional<int> AltitudeToStore(const TEditorRules& rules, int chosenItem);
