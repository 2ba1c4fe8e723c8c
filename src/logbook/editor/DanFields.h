#pragma once
// The DAN questionnaire of a dive: which choice lists the DAN page shows on which of its two
// sheets, the free edits beside them, and how a choice is read from and written into the dive
// (item index + 1 with 0 or nothing for "not answered", the symptoms as a Boolean). Nothing here
// touches a window. UI thread only; database errors throw platform::db::Error.

#include "logbook/editor/EditorOptions.h"

#include <QString>
#include <vector>

namespace platform::db {
class Dataset;
}

// The DAN page's two sheets.
enum TDanSheet { DanDiveDetails = 0, DanSafetyReport = 1 };

struct TDanCombo {
    TOptionList List; // its texts, combo name and field (EditorOptions.h)
    TDanSheet Sheet;
    QString Label;
};
// The 19 combos in the page's order.
const std::vector<TDanCombo>& DanCombos();

struct TDanEdit {
    QString Name; // the edit's control name
    QString Field;
    QString Label;
    QString Hint;
};
// The free edits of the Safety and Outcome Report sheet.
const std::vector<TDanEdit>& DanEdits();

// The item the combo of `list` shows for the dive's current row; -1 for no selection (not
// answered, or no dive).
int DanItemOfDive(const platform::db::Dataset& dive, TOptionList list);
// The user chose `item` in the combo of `list`: the dive's field takes it (item + 1; for the
// symptoms true when the item is above 0), the dive put into edit state first. Nothing is posted.
void WriteDanChoice(platform::db::Dataset& dive, TOptionList list, int item);
