/*
 * Drives the editor's checklists of buddies, gear, activities, types and fish. Each list shows a
 * lookup table's rows in table order, checked where the edited dive has a link row in the kind's
 * relation table. Item index and table row correspond one to one, so StandOnSelected moves the
 * dataset to recNo index + 1 before any change. Links are written by SQL, after which
 * RelationChanged reopens the relation and query datasets so they show the new rows. Lookup rows
 * are added through TLookupValues and renamed or removed through the table dataset.
 */
#include "logbook/editor/RelationLists.h"

#include "core/data/DataModul.h"
#include "logbook/editor/LookupValues.h"
#include "platform/db/Dataset.h"
#include "platform/db/Statement.h"

#include <QStringList>
#include <algorithm>

using platform::db::Dataset;
using platform::db::Statement;

namespace {

// RelationListDef indexes this array by the kind's integer value, so the entries follow that
// order; the numbers agree with the page codes of PageTables.h.
const TRelationListDef kDefs[RelationKindCount] = {
    {"Buddy", "BuddyRelation", 2, false, false},     {"Gear", "GearRelation", 5, true, true},
    {"Activity", "ActivityRelation", 6, true, true}, {"Type", "TypeRelation", 7, true, true},
    {"Fish", "FishRelation", 8, false, false},
};

void EnsureOpen(Dataset& d) {
    if (!d.isActive())
        d.open();
}

QString Name(const char* text) {
    return QString::fromLatin1(text);
}

} // namespace

const TRelationListDef& RelationListDef(TRelationKind kind) {
    return kDefs[int(kind)];
}

TRelationList::TRelationList(TDiveData& data, TLookupValues& values, TRelationKind kind)
    : m_data(data), m_values(values), m_kind(kind) {}

Dataset& TRelationList::Table() const {
    switch (m_kind) {
    case TRelationKind::Buddy:
        return m_data.tblBuddy;
    case TRelationKind::Gear:
        return m_data.tblGear;
    case TRelationKind::Activity:
        return m_data.tblActivity;
    case TRelationKind::Type:
        return m_data.tblType;
    case TRelationKind::Fish:
        break;
    }
    return m_data.tblFish;
}

Dataset& TRelationList::Relation() const {
    switch (m_kind) {
    case TRelationKind::Buddy:
        return m_data.tblBuddyRel;
    case TRelationKind::Gear:
        return m_data.tblGearRel;
    case TRelationKind::Activity:
        return m_data.tblActivityRel;
    case TRelationKind::Type:
        return m_data.tblTypeRel;
    case TRelationKind::Fish:
        break;
    }
    return m_data.tblFishRel;
}

Dataset& TRelationList::Query() const {
    switch (m_kind) {
    case TRelationKind::Buddy:
        return m_data.tblBuddyQuery;
    case TRelationKind::Gear:
        return m_data.tblGearQuery;
    case TRelationKind::Activity:
        return m_data.tblActivityQuery;
    case TRelationKind::Type:
        return m_data.tblTypeQuery;
    case TRelationKind::Fish:
        break;
    }
    return m_data.tblFishQuery;
}

std::int32_t TRelationList::DiveIdx() const {
    return CurrentIdx(m_data.tblDive, QStringLiteral("Idx"));
}

void TRelationList::Load(int selected) {
    Dataset& table = Table();
    EnsureOpen(table);
    m_items.clear();
    // The edited dive's links, read once; a row counts as linked however often it is stored.
    std::vector<std::int64_t> linked;
    {
        Statement s(m_data.Connection,
                    QStringLiteral("SELECT DISTINCT Idx FROM %1 WHERE DiveIdx = :d")
                        .arg(Name(RelationListDef(m_kind).Relation)));
        s.bind(QStringLiteral("d"), DiveIdx());
        while (s.step())
            linked.push_back(s.integer(0));
    }
    const int idx = table.field(QStringLiteral("Idx")).index();
    const int text = table.field(QStringLiteral("Text")).index();
    const platform::db::Field* flag = table.findField(QStringLiteral("DefaultItem"));
    const int rows = table.recordCount();
    m_items.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row) {
        TRelationItem item;
        item.Text = table.valueAt(row, text).toString();
        item.Checked = std::find(linked.begin(), linked.end(),
                                 table.valueAt(row, idx).toLongLong()) != linked.end();
        item.Marked = flag && table.valueAt(row, flag->index()).toDouble() != 0;
        m_items.push_back(item);
    }
    // The selection is clamped to the items: with 7 items, 10 selects item 6 and -3 selects item
    // 0; no items gives -1.
    m_selected = m_items.empty() ? -1 : std::clamp(selected, 0, int(m_items.size()) - 1);
}

// A negative item clears the selection; an item past the end is ignored.
void TRelationList::Select(int item) {
    if (item < 0)
        m_selected = -1;
    else if (item < int(m_items.size()))
        m_selected = item;
}

QString TRelationList::SelectedText() const {
    return m_selected < 0 ? QString() : m_items[size_t(m_selected)].Text;
}

QString TRelationList::Summary() const {
    QStringList names;
    for (const TRelationItem& item : m_items)
        if (item.Checked)
            names << item.Text;
    return names.join(QStringLiteral(", "));
}

// Items are 0-based and recNo is 1-based. A pending edit is posted before the dataset moves.
bool TRelationList::StandOnSelected() const {
    Dataset& table = Table();
    if (m_selected < 0 || m_selected >= table.recordCount())
        return false;
    if (table.recNo() != m_selected + 1) {
        if (table.isEditing())
            table.post();
        table.setRecNo(m_selected + 1);
    }
    return true;
}

std::int32_t TRelationList::SelectedIdx() const {
    return StandOnSelected() ? CurrentIdx(Table(), QStringLiteral("Idx")) : -1;
}

void TRelationList::RelationChanged() {
    for (Dataset* d : {&Relation(), &Query()})
        if (d->isActive())
            ReopenDataSet(*d);
}

// Nothing is written when no item or no dive is current.
void TRelationList::SetChecked(int item, bool checked) {
    Select(item);
    const std::int32_t idx = SelectedIdx();
    const std::int32_t dive = DiveIdx();
    if (idx < 0 || dive < 0)
        return;
    Dataset& relation = Relation();
    if (relation.isEditing())
        relation.post();
    const QString table = Name(RelationListDef(m_kind).Relation);
    // The insert adds a link only if none exists, while the delete removes every stored copy of
    // it.
    Statement s(m_data.Connection,
                checked
                    ? QStringLiteral("INSERT INTO %1 (DiveIdx, Idx) SELECT :d, :i WHERE NOT "
                                     "EXISTS (SELECT 1 FROM %1 WHERE DiveIdx = :d AND Idx = :i)")
                          .arg(table)
                    : QStringLiteral("DELETE FROM %1 WHERE DiveIdx = :d AND Idx = :i").arg(table));
    s.bind(QStringLiteral("d"), dive);
    s.bind(QStringLiteral("i"), idx);
    s.execute();
    // The item is updated directly rather than by Load, so the list keeps its selection.
    m_items[size_t(m_selected)].Checked = checked;
    RelationChanged();
}

// An empty name is not checked for being taken; AddLookupValue then names the row "--" or a longer
// run of dashes. The table stands on the new row afterwards, which Load selects.
QString TRelationList::AddNew(const QString& typed) {
    const QString name = StoredName(typed);
    Dataset& table = Table();
    EnsureOpen(table);
    if (!name.isEmpty())
        if (const std::optional<QString> refusal = NameTakenRefusal(table, name, -1))
            return *refusal;
    m_values.AddLookupValue(table, name);
    Load(table.recNo() - 1);
    return {};
}

QString TRelationList::Rename(const QString& typed) {
    const QString name = StoredName(typed);
    Dataset& table = Table();
    if (!StandOnSelected() || name.isEmpty())
        return {};
    // The row's own Idx is excluded, so retyping the current name is not refused.
    if (const std::optional<QString> refusal =
            NameTakenRefusal(table, name, CurrentIdx(table, QStringLiteral("Idx"))))
        return *refusal;
    table.edit();
    table.field(QStringLiteral("Text")).setValue(name);
    table.post();
    // A table sorted by name moves the row when read again: the selection follows it.
    table.refresh();
    Load(table.recNo() - 1);
    RelationChanged();
    return {};
}

QString TRelationList::Delete() {
    if (m_items.empty())
        return Name(NothingToDeleteText);
    const std::int32_t idx = SelectedIdx();
    if (idx < 0)
        return Name(ChooseItemText);
    std::int64_t uses = 0;
    {
        Statement s(m_data.Connection,
                    QStringLiteral("SELECT COUNT(DISTINCT DiveIdx) FROM %1 WHERE Idx = :i")
                        .arg(Name(RelationListDef(m_kind).Relation)));
        s.bind(QStringLiteral("i"), idx);
        if (s.step())
            uses = s.integer(0);
    }
    const bool checked = m_items[size_t(m_selected)].Checked;
    // Refused when links exist from more than one dive, or from one dive that is not the edited
    // one (the item is unchecked). A single link from the edited dive is removed first, so the row
    // goes with no link left.
    if (uses > 1 || (uses == 1 && !checked))
        return Name(StillUsedText) + QLatin1Char(' ') + QString::number(uses);
    const int index = m_selected;
    if (uses == 1)
        SetChecked(index, false);
    Dataset& table = Table();
    StandOnSelected();
    table.remove();
    ReopenDataSet(table);
    // The same position stays selected, moved back at the end: deleting item 3 of 4 leaves 3 rows
    // and selects item 2.
    Load(std::min(index, table.recordCount() - 1));
    StandOnSelected();
    RelationChanged();
    return {};
}

// Stands on the selected row first, so a list with no selection reports false.
bool TRelationList::SelectedDefault() const {
    return StandOnSelected() &&
           Table().field(QStringLiteral("DefaultItem")).value().toDouble() != 0;
}

void TRelationList::SetDefault(bool on) {
    if (!StandOnSelected())
        return;
    Dataset& table = Table();
    platform::db::Field& flag = table.field(QStringLiteral("DefaultItem"));
    if ((flag.value().toDouble() != 0) == on)
        return;
    if (!table.isEditing())
        table.edit();
    flag.setValue(on);
    m_items[size_t(m_selected)].Marked = on;
    // Whether the change is posted at once depends on the kind's definition; otherwise the table
    // stays in edit with the new flag.
    if (RelationListDef(m_kind).PostsDefaultAtOnce)
        table.post();
}

// Sets the selected item's mark from the flag stored in the table row.
bool TRelationList::ReloadSelectedMark() {
    if (m_selected < 0)
        return false;
    const bool on = SelectedDefault();
    m_items[size_t(m_selected)].Marked = on;
    return on;
}

// Copies the edited dive's state of the selected item to every dive. All its links are deleted,
// and if the item is checked, one link is inserted per row of Dives. Kinds without HasApply do
// nothing.
void TRelationList::Apply() {
    const std::int32_t idx = SelectedIdx();
    if (idx < 0 || !RelationListDef(m_kind).HasApply)
        return;
    Dataset& relation = Relation();
    if (relation.isEditing())
        relation.post();
    const QString table = Name(RelationListDef(m_kind).Relation);
    Statement del(m_data.Connection, QStringLiteral("DELETE FROM %1 WHERE Idx = :i").arg(table));
    del.bind(QStringLiteral("i"), idx);
    del.execute();
    if (m_items[size_t(m_selected)].Checked) {
        Statement ins(
            m_data.Connection,
            QStringLiteral("INSERT INTO %1 (DiveIdx, Idx) SELECT Idx, :i FROM Dives").arg(table));
        ins.bind(QStringLiteral("i"), idx);
        ins.execute();
    }
    RelationChanged();
}

// The relation dataset is reopened so rows written by SQL are in it, then put on the link of the
// edited dive and the selected item. Returns false when either is missing or no such link exists.
bool TRelationList::StandOnSelectedRelation() {
    const std::int32_t idx = SelectedIdx();
    Dataset& relation = Relation();
    if (relation.isEditing())
        relation.post();
    if (relation.isActive())
        relation.close();
    relation.open();
    const std::int32_t dive = DiveIdx();
    return idx >= 0 && dive >= 0 &&
           relation.locate(QStringLiteral("DiveIdx"), dive, QStringLiteral("Idx"), idx);
}
