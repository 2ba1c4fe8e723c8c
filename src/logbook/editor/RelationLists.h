#pragma once
// The dive editor's relation lists (buddies, gear, activities, dive types, fish): every row of a
// lookup table as an item that is checked when the edited dive is linked to it and marked when
// new dives get it by default. One controller serves all five lists; the window shows its items
// and passes the user's clicks on. Everything runs inside the editor's transaction on the data
// module's datasets. UI thread only; database errors throw platform::db::Error.

#include "logbook/editor/LookupNames.h"

#include <QString>
#include <cstdint>
#include <vector>

class TDiveData;
class TLookupValues;

namespace platform::db {
class Dataset;
}

enum class TRelationKind { Buddy, Gear, Activity, Type, Fish };
inline constexpr int RelationKindCount = 5;

struct TRelationListDef {
    const char* Table;       // the lookup table
    const char* Relation;    // its relation table
    int PageCode;            // the page table code that opens both
    bool HasApply;           // Apply copies the item's check to every dive
    bool PostsDefaultAtOnce; // buddy and fish rows stay in edit with the page's other edits
};
const TRelationListDef& RelationListDef(TRelationKind kind);

struct TRelationItem {
    QString Text;
    bool Checked = false;
    bool Marked = false; // the row's DefaultItem
};

inline constexpr const char* NothingToDeleteText = "There are no more records to delete.";
inline constexpr const char* ChooseItemText = "You have to choose an item to be deleted first!";
inline constexpr const char* StillUsedText =
    "Can not delete this value, still used in other dives. Used:";

class TRelationList {
public:
    TRelationList(TDiveData& data, TLookupValues& values, TRelationKind kind);

    platform::db::Dataset& Table() const;
    platform::db::Dataset& Relation() const;
    platform::db::Dataset& Query() const;

    // Reads the items again from the table in dataset order, their checks from the edited dive's
    // relation rows and their marks, and selects item `selected` (clamped; -1 when empty).
    void Load(int selected);
    const std::vector<TRelationItem>& Items() const { return m_items; }
    int Selected() const { return m_selected; }
    // Selects an item; a negative one selects none (the user cleared the highlight).
    void Select(int item);
    QString SelectedText() const;
    // The checked items' texts in list order, joined by ", ".
    QString Summary() const;

    // Links the edited dive to the item, or removes every link between them (duplicates too).
    void SetChecked(int item, bool checked);
    // A new row named `name` ("--", "---" ... when empty), unchecked and selected; the refusal to
    // show when a row bears the name.
    QString AddNew(const QString& name);
    // Renames the selected item's row; the refusal to show when the name is taken (its own too,
    // unless only its letter case changes).
    QString Rename(const QString& name);
    // Deletes the selected item's row when no dive but the edited one uses it (its link goes
    // with it); otherwise the refusal to show. Uses count distinct dives.
    QString Delete();
    // The selected row's default flag.
    bool SelectedDefault() const;
    void SetDefault(bool on);
    // Reads the selected item's mark from its row as it stands (after a dropped pending flag);
    // returns it.
    bool ReloadSelectedMark();
    // Makes the selected item's check the state of every dive, each dive linked once.
    void Apply();
    // Reads the edited dive's relation rows again (a pending edit of them posted first) and
    // stands on the one of the selected item; false when the dive is not linked to it.
    bool StandOnSelectedRelation();

private:
    bool StandOnSelected() const;
    std::int32_t DiveIdx() const;
    std::int32_t SelectedIdx() const;
    void RelationChanged();

    TDiveData& m_data;
    TLookupValues& m_values;
    TRelationKind m_kind;
    std::vector<TRelationItem> m_items;
    int m_selected = -1;
};
