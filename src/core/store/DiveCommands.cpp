/*
 * Does the table work of the dive commands through TDiveData. Small queries run direct statements
 * on the connection, while the commands move over the dive list dataset tblDive by bookmark, with
 * its controls disabled. NearestUnselectedDive and AdjustTimeZone put the list's current row back
 * after walking it. DeleteDives and AdjustTimeZone renumber from the first dive number read before
 * they change anything, and only DeleteDives opens its own transaction. The queries catch
 * platform::db::Error and return a fixed answer; the commands let it through to the command
 * boundary.
 */
#include "core/store/DiveCommands.h"

#include "core/data/statements/DivesStatements.h"
#include "core/store/StoreDives.h"
#include "core/store/StoreServices.h"
#include "core/store/TimeZoneRules.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"

#include <algorithm>

using platform::db::ControlsDisabled;
using platform::db::Dataset;
using platform::db::Statement;

namespace {

// A linear search, so each row checked costs one comparison per selected bookmark.
bool isSelected(const TDiveSelection& selection, Dataset::Bookmark b) {
    return std::find(selection.begin(), selection.end(), b) != selection.end();
}

std::int32_t currentIdx(Dataset& list) {
    return std::int32_t(list.field(QStringLiteral("Idx")).asInteger());
}

} // namespace

bool DiveNumbersFollowDates(TDiveData& data) {
    try {
        Statement s(data.Connection, sql::dives::ByDateAndTime);
        bool have = false;
        qint64 last = 0;
        while (s.step()) {
            // A dive without a date has no place in date order.
            if (s.integer(2) != 0)
                continue;
            // Column 1 is compared as the dive number in the statement's date order. Numbers 3, 5,
            // 4 answer false at the 4, and an equal pair such as 5, 5 fails as well.
            const qint64 n = s.integer(1);
            if (have && n <= last)
                return false;
            last = n;
            have = true;
        }
        return true;
    } catch (const platform::db::Error&) {
        // An error answers true, so AdjustTimeZone then leaves the numbers as they are.
        return true;
    }
}

std::int32_t IdxOfDiveNumber(TDiveData& data, std::int32_t number) {
    try {
        Statement s(data.Connection, sql::dives::IdxOfNumber);
        s.bind(QStringLiteral("n"), number);
        return s.step() ? std::int32_t(s.integer(0)) : -1;
    } catch (const platform::db::Error&) {
        return -1;
    }
}

std::int32_t DiveNumberOfIdx(TDiveData& data, std::int32_t idx) {
    try {
        Statement s(data.Connection, sql::dives::NumberOfIdx);
        s.bind(QStringLiteral("i"), idx);
        return s.step() ? std::int32_t(s.integer(0)) : 1;
    } catch (const platform::db::Error&) {
        return 1;
    }
}

std::int32_t NearestUnselectedDive(TDiveData& data, std::int32_t idx,
                                   const TDiveSelection& selection) {
    Dataset& list = data.tblDive;
    try {
        // An inactive or empty list gives 0, the same answer as a list whose rows are all
        // selected.
        if (!list.isActive() || list.isEmpty())
            return 0;
        struct Row {
            std::int32_t Idx;
            bool Selected;
        };
        std::vector<Row> rows;
        // start stays 0 when idx is not listed, so the backward walk then looks only at the first
        // row.
        int start = 0;
        {
            const ControlsDisabled quiet(list);
            // The current row is remembered by bookmark and restored after the walk, so a caller
            // such as DeleteDives keeps its row.
            const Dataset::Bookmark here = list.bookmark();
            for (list.first(); !list.eof(); list.next()) {
                const std::int32_t i = currentIdx(list);
                if (i == idx)
                    start = int(rows.size());
                rows.push_back({i, isSelected(selection, list.bookmark())});
            }
            list.gotoBookmark(here);
        }
        // Walks back from the dive's own row. With rows A, B*, C*, D (starred rows selected) and
        // the idx of C, C and B are skipped and A's Idx is returned.
        for (int r = start; r >= 0; --r)
            if (!rows[size_t(r)].Selected)
                return rows[size_t(r)].Idx;
        // Nothing above is unselected, so the answer is the first unselected row from the top,
        // which can only lie below start.
        for (const Row& r : rows)
            if (!r.Selected)
                return r.Idx;
        return 0;
    } catch (const platform::db::Error&) {
        return 0;
    }
}

std::int32_t InsertDive(TDiveData& data, const TTemplateChoice& choice, double now) {
    TLogbookStoreServices services(data.Tables);
    services.Choice = choice;
    // The template values are prepared from the choice before the store is created and appends, so
    // the empty dive starts from them.
    services.PrepareTemplateValues();
    TDiveStore store(data.Connection, services);
    // Appended with `now` and null or empty values for everything else. The returned Idx is the
    // new dive's.
    const int idx = store.AppendDive(nullptr, nullptr, now, {}, {}, {});
    data.List.ReopenDetailQueries();
    // The order is set before the reopen, so tblDive comes back sorted by date with the newest
    // first, and first() then lands on the latest-dated dive.
    data.List.SetOrderDirection(true);
    data.List.SetOrderColumn(QStringLiteral("Date"));
    ReopenDataSet(data.tblDive);
    data.tblDive.first();
    return idx;
}

void DeleteDives(TDiveData& data, const TDiveSelection& selection) {
    // A single transaction covers the template hand-over, the deletion and the renumbering. commit
    // is reached only when nothing threw.
    platform::db::Transaction tx(data.Connection);
    // Read before anything is deleted, so renumbering starts from the old first number even when
    // the first dive goes.
    const qint64 first = data.Tables.FirstDiveNumber();
    {
        const ControlsDisabled quiet(data.tblDive);
        // Found from the current dive before any rows are removed, and handed to RenumberDives as
        // the dive to stay on.
        const std::int32_t keep =
            NearestUnselectedDive(data, data.List.CurrentDiveIdx(), selection);
        // Only a template among the deleted dives passes on; one outside the list stays.
        const std::int32_t templ = data.Tables.TemplateDiveIdx;
        // A template Idx of 0 or less is left alone. any_of moves tblDive to each selected
        // bookmark until one holds the template.
        if (templ > 0 && data.tblDive.isActive() &&
            std::any_of(selection.begin(), selection.end(), [&](Dataset::Bookmark b) {
                return data.tblDive.gotoBookmark(b) && currentIdx(data.tblDive) == templ;
            })) {
            const std::int32_t next = NearestUnselectedDive(data, templ, selection);
            // When every dive is deleted, next is 0 and the template becomes 0.
            if (next != templ)
                data.SetTemplateDive(next);
        }
        data.List.DeleteDives(selection);
        data.List.RenumberDives(first, keep);
    }
    tx.commit();
}

bool AdjustTimeZone(TDiveData& data, const TDiveSelection& selection, double offset) {
    Dataset& list = data.tblDive;
    // Taken before any date moves, like the first number in DeleteDives.
    const qint64 first = data.Tables.FirstDiveNumber();
    {
        const ControlsDisabled quiet(list);
        data.List.SaveRecNo();
        for (Dataset::Bookmark b : selection) {
            // A bookmark no longer in the list is skipped without an error.
            if (!list.gotoBookmark(b))
                continue;
            // Date and Immersion are shifted together by `offset` days.
            const TDiveStart moved =
                ShiftDiveStart({list.field(QStringLiteral("Date")).asFloat(),
                                list.field(QStringLiteral("Immersion")).asFloat()},
                               offset);
            list.edit();
            list.field(QStringLiteral("Date")).setValue(moved.Date);
            list.field(QStringLiteral("Immersion")).setValue(moved.Immersion);
            list.post();
        }
        data.List.RestoreRecNo();
    }
    // Numbers that still rise with the moved dates are kept, and the answer is false.
    if (DiveNumbersFollowDates(data))
        return false;
    data.List.RenumberDives(first, -1);
    return true;
}

void SetTemplateByNumber(TDiveData& data, std::int32_t number) {
    const std::int32_t idx = IdxOfDiveNumber(data, number);
    // SetTemplateDive runs only on a change. An unknown number gives -1, and that then becomes the
    // template.
    if (idx != data.Tables.TemplateDiveIdx)
        data.SetTemplateDive(idx);
}
