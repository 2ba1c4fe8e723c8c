#pragma once
// The dive list window's rules: its columns as designed and their layout stored in the settings,
// the key remapping of a list whose order may be descending, the title-click sort and the
// selection-count label. Plain values and functions; UI thread.

#include "platform/settings/SettingsStore.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Alignment as stored: 0 left, 1 right, 2 centre.
enum class TColumnAlignment { Left = 0, Right = 1, Centre = 2 };

struct TDiveColumn {
    QString FieldName;
    int Width = 0;
    TColumnAlignment Alignment = TColumnAlignment::Left;
    bool Visible = true;
    bool HiddenMarker = false; // hidden on a first start
};

// The 59 columns in design order.
std::vector<TDiveColumn> DesignDiveColumns();

inline const QString kDiveTableSection = QStringLiteral("\\DiveTable");

// Restores the stored layout onto `columns` (position n gets the field stored for n). False when
// no layout is stored (the last position's width is missing): nothing changes. A stored field the
// list does not have (not in `fieldNames`), or a value missing or unreadable, ends the restore
// where it happened, keeping what was restored before.
bool RestoreColumnLayout(const platform::settings::SettingsStore& store,
                         std::vector<TDiveColumn>& columns, const QStringList& fieldNames);
// Writes every position; the columns are all visible afterwards.
void SaveColumnLayout(platform::settings::SettingsStore& store, std::vector<TDiveColumn>& columns);

// --- keys
enum class TListKey { Other, PageUp, PageDown, Up, Down, Left, Right, Home, End, Delete, A };
enum class TKeyShift { None, CtrlOnly, Other };
struct TKeyResult {
    std::optional<TListKey> Key; // the key the grid then handles; unset: swallowed
    bool SelectAll = false;
    bool DeleteDives = false;
};
TKeyResult RemapDiveListKey(TListKey key, TKeyShift shift, bool descending);

// --- sorting by a title click
enum class TSortAction { None, OrderAscendingBy, FlipDirection };
// `primaryOrder` is the list's order clause (" ORDER BY [Field]"); the column's field is matched
// exactly, never as a part of another name.
TSortAction TitleClickSort(const QString& primaryOrder, const QString& fieldName, bool calculated);

// --- the marked rows
// The rows First..Last of the list, both included; empty when Last < First.
struct TRowSpan {
    int First = 0;
    int Last = -1;
    bool operator==(const TRowSpan&) const = default;
};
// Each row of the spans once, as sorted spans that neither overlap nor touch; empty spans are
// left out. A grid holds its marks as ranges that may overlap: working on them costs per range,
// where asking row by row costs per row of a list of any length.
std::vector<TRowSpan> MergeRowSpans(std::vector<TRowSpan> spans);
// The number of rows of merged spans.
int RowsIn(const std::vector<TRowSpan>& merged);

// --- the main window's selected-dives label
class TSelectionCountLabel {
public:
    // The label's new text when the count differs from the one shown last.
    std::optional<QString> Update(int selected);

private:
    int m_shown = -1;
};
QString SelectionCountText(int selected);
