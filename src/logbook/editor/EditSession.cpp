/*
 * Carries one showing of the editor from PrepareOpen through Begin to Ok or Cancel, then End, all
 * working on the shared TDiveData. Begin records what Cancel restores and what Ok compares: the
 * dive, its stored date and immersion, the first dive number and the unit options. Begin also
 * widens the list's filter so the edited dive stays in it. PostPages is the one posting path, used
 * by RefreshDiveList and Ok. Ok commits the transaction and Cancel rolls it back, and both undo
 * the filter change through RestoreFilter.
 */
#include "logbook/editor/EditSession.h"

#include "core/data/DataModul.h"
#include "core/store/DiveCommands.h"
#include "logbook/editor/PageTables.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"

#include <QRegularExpression>

using platform::db::ControlsDisabled;
using platform::db::Dataset;

namespace {

// The bind name added to the list's filter values and the SQL parameter that FilterKeepingDive
// appends.
const QString kKeptDiveParameter = QStringLiteral("EditedDiveIdx");

// Used for tables whose pending edit is posted only when something changed.
void PostIfModified(Dataset& d) {
    if (d.isEditing() && d.isModified())
        d.post();
}

// Used for tables whose pending edit is posted even when nothing changed.
void PostIfEditing(Dataset& d) {
    if (d.isEditing())
        d.post();
}

// The stored Date and Immersion of the dive.
QVariantList StoredDateTime(TDiveData& data, std::int32_t idx) {
    // An empty list when the dive has no row, which then differs from any saved date and
    // immersion.
    platform::db::Statement s(data.Connection,
                              QStringLiteral("SELECT Date, Immersion FROM Dives WHERE Idx = :i"));
    s.bind(QStringLiteral("i"), idx);
    return s.step() ? QVariantList{s.value(0), s.value(1)} : QVariantList{};
}

} // namespace

// For example, "WHERE Site = 4" becomes "WHERE (Site = 4) OR Dives.Idx = :EditedDiveIdx". The
// first WHERE at the filter's final nesting wins, and everything after it goes inside the
// parentheses.
QString FilterKeepingDive(const QString& filter, const QString& parameter) {
    if (filter.trimmed().isEmpty())
        return filter;
    // The conditions follow the WHERE at the filter's own nesting; WHEREs of sub-selects lie
    // deeper.
    int finalDepth = 0;
    // A balanced filter ends at depth 0, so its outermost WHERE is the one taken.
    for (QChar c : filter)
        finalDepth += c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
    static const QRegularExpression where(QStringLiteral("\\bWHERE\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    int depth = 0, scanned = 0;
    for (auto it = where.globalMatch(filter); it.hasNext();) {
        const auto m = it.next();
        // scanned carries over between matches, so each character is counted once however many
        // WHEREs there are.
        for (; scanned < m.capturedStart(); ++scanned)
            depth += filter[scanned] == QLatin1Char('(')   ? 1
                     : filter[scanned] == QLatin1Char(')') ? -1
                                                           : 0;
        if (depth != finalDepth)
            continue;
        const qsizetype at = m.capturedEnd();
        return filter.left(at) + QStringLiteral(" (") + filter.mid(at).trimmed() +
               QStringLiteral(") OR Dives.Idx = :") + parameter;
    }
    // No WHERE at the right depth: the text comes back unchanged, which KeepDiveInList takes as
    // nothing to extend.
    return filter;
}

TDiveEditSession::TDiveEditSession(TDiveData& data) : m_data(data) {}

bool TDiveEditSession::PrepareOpen() {
    // The selection is refreshed before the list is inspected, so the emptiness check sees its
    // current state.
    m_data.List.RefreshSelection();
    Dataset& list = m_data.tblDive;
    if (!list.isActive() || list.isEmpty()) {
        m_data.Context.Prompts().beep(platform::Beep::Warning);
        m_data.Context.Prompts().information(
            QStringLiteral("No record for editing, transfer first"));
        return false;
    }
    // A pending edit is posted before the close below, which would otherwise discard it.
    PostIfEditing(list);
    // Another program may have changed the logbook since the list was read (a download there
    // renumbers): the editor and the dive window start from what is stored now.
    const std::int32_t idx = m_data.List.CurrentDiveIdx();
    {
        const ControlsDisabled quiet(list);
        list.close();
        list.open();
        m_data.List.LocateDive(idx);
    }
    // Resetting the shown dive makes the following change notification reload the dive window even
    // if the same dive is current.
    m_data.List.ShownDiveIdx = -1;
    m_data.List.srcDive1DataChange();
    // The reopened list can be empty when the stored logbook lost its dives, so the check is
    // repeated.
    if (list.isEmpty()) {
        m_data.Context.Prompts().beep(platform::Beep::Warning);
        m_data.Context.Prompts().information(
            QStringLiteral("No record for editing, transfer first"));
        return false;
    }
    return true;
}

void TDiveEditSession::Begin() {
    // Turned off before anything else, so the steps below do not drive the dive window.
    m_data.List.DiveWindowSync = false;
    // A transaction already open is joined, and Ok or Cancel then ends it.
    if (!m_data.Connection.inTransaction())
        m_data.Connection.beginTransaction();
    m_savedFullVolume = m_data.Context.Units.ShowFullVolume;
    m_savedVanDerWaals = m_data.Context.Units.UseVanDerWaals;
    m_diveIdx = m_data.List.CurrentDiveIdx();
    m_firstDiveNumber = m_data.Tables.FirstDiveNumber();
    // Read before any page is edited, so Ok can tell whether the dive's date or immersion moved.
    m_savedDateTime = StoredDateTime(m_data, m_diveIdx);
    m_open = true;
    // Last, because it needs m_diveIdx.
    KeepDiveInList();
}

void TDiveEditSession::KeepDiveInList() {
    const QString kept = FilterKeepingDive(m_data.List.FilterText, kKeptDiveParameter);
    // Nothing to extend: m_filterExtended stays false and RestoreFilter does nothing.
    if (kept == m_data.List.FilterText)
        return;
    m_savedFilter = m_data.List.FilterText;
    m_savedFilterValues = m_data.List.FilterValues;
    QVariantMap values = m_savedFilterValues;
    // A copy of the saved values with the dive added, so the saved set stays as RestoreFilter
    // needs it.
    values.insert(kKeptDiveParameter, m_diveIdx);
    const ControlsDisabled quiet(m_data.tblDive);
    m_data.List.SetDiveFilter(kept, values);
    m_data.List.LocateDive(m_diveIdx);
    m_filterExtended = true;
}

void TDiveEditSession::RestoreFilter() {
    if (!m_filterExtended)
        return;
    // Cleared first, so a second call cannot reapply the saved filter.
    m_filterExtended = false;
    m_data.List.SetDiveFilter(m_savedFilter, m_savedFilterValues);
}

void TDiveEditSession::PostPages() {
    // Relation and list tables are posted only when modified, site and wreck whenever editing, and
    // the dive last.
    for (Dataset* d : {&m_data.tblBuddy, &m_data.tblGear, &m_data.tblActivity, &m_data.tblType,
                       &m_data.tblFish, &m_data.tblFishRel})
        PostIfModified(*d);
    PostIfEditing(m_data.tblSite);
    PostIfEditing(m_data.tblWreck);
    PostIfModified(m_data.tblDive);
}

void TDiveEditSession::RefreshDiveList() {
    PostPages();
    Dataset& list = m_data.tblDive;
    // Read after posting, so the reopened list finds the dive as it now stands.
    const std::int32_t idx = m_data.List.CurrentDiveIdx();
    const ControlsDisabled quiet(list);
    list.close();
    list.open();
    m_data.List.LocateDive(idx);
}

bool TDiveEditSession::Ok() {
    try {
        // On failure the transaction stays open and m_open stays true, so the user's values
        // survive for another try.
        PostPages();
    } catch (const platform::db::Error& e) {
        // A handler of the table that showed its message already aborts the post.
        if (e.kind() != platform::db::Error::Kind::Aborted)
            m_data.Context.Prompts().error(e.message());
        return false;
    }
    if (m_data.Connection.inTransaction())
        m_data.Connection.commit();
    // Cleared after the commit and before any reopening.
    m_open = false;
    {
        const ControlsDisabled quiet(m_data.tblDive);
        RestoreFilter();
        // Only a dive moved by its new date or time asks for new numbers; numbers that did not
        // follow the dates before (a dive without a date among them) stay as they are.
        // Either way the list is read again, so that what follows it shows the edit.
        if (StoredDateTime(m_data, m_diveIdx) == m_savedDateTime ||
            DiveNumbersFollowDates(m_data)) {
            m_data.tblDive.close();
            m_data.tblDive.open();
            m_data.List.LocateDive(m_diveIdx);
        } else {
            // Here the dive's date or time changed and the numbers no longer follow the dates, so
            // all dives are renumbered from the number recorded at Begin.
            m_data.List.RenumberDives(m_firstDiveNumber, m_diveIdx);
        }
        // Refreshed after the list is positioned on the edited dive.
        m_data.List.ReopenDetailQueries();
    }
    return true;
}

void TDiveEditSession::Cancel() {
    m_data.Context.Units.ShowFullVolume = m_savedFullVolume;
    m_data.Context.Units.UseVanDerWaals = m_savedVanDerWaals;
    Dataset& list = m_data.tblDive;
    // Captured before any cancel or rollback changes the position.
    const int recNo = list.recNo();
    for (Dataset* d :
         {&list, &m_data.tblBuddy, &m_data.tblGear, &m_data.tblActivity, &m_data.tblType,
          &m_data.tblFish, &m_data.tblFishRel, &m_data.tblSite, &m_data.tblWreck})
        if (d->isEditing())
            d->cancel();
    if (m_data.Connection.inTransaction())
        m_data.Connection.rollback();
    m_open = false;
    m_data.List.ReopenDetailQueries();
    const ControlsDisabled quiet(list);
    RestoreFilter();
    list.close();
    list.open();
    // Clamped to the new record count: record 12 in a reopened list of 10 becomes 10. A record
    // number of 0 or an empty list keeps the reopened position.
    if (recNo > 0 && !list.isEmpty())
        list.setRecNo(std::min(recNo, list.recordCount()));
}

void TDiveEditSession::End() {
    OpenPageTables(m_data, 0);
    // Sync comes back before the notification below, so the dive window acts on it.
    m_data.List.DiveWindowSync = true;
    // The dive window reloads the current dive once, through the list's change of dive.
    m_data.List.ShownDiveIdx = -1;
    m_data.List.srcDive1DataChange();
}
