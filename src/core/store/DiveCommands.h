#pragma once
// The table work of the main window's dive commands on the open logbook: inserting an empty dive,
// deleting the selected dives (the template dive passes to the nearest survivor), shifting dives
// in time, and the small queries on the raw dive table these and the dive editor use.
//
// A selection is a set of bookmarks of the dive list (`tblDive`). UI thread only. Database errors
// of the commands throw platform::db::Error; the command boundary reports them and rolls back what
// the command began. The queries swallow errors and answer as documented.

#include "core/data/DataModul.h"
#include "platform/db/Dataset.h"

#include <cstdint>
#include <vector>

using TDiveSelection = std::vector<platform::db::Dataset::Bookmark>;

// True when dive numbers rise strictly in date and time order (also for 0 or 1 dive, or on error);
// dives without a date have no place in that order and are left out.
bool DiveNumbersFollowDates(TDiveData& data);
// Idx of the dive with that number; -1 when none has it or on error.
std::int32_t IdxOfDiveNumber(TDiveData& data, std::int32_t number);
// Number of the dive with that Idx; 1 when there is none or on error.
std::int32_t DiveNumberOfIdx(TDiveData& data, std::int32_t idx);
// In the dive list from the dive with `idx` (the first row when it is not listed): the first
// unselected dive walking back, else walking forward from the top; 0 when every row is selected
// or on error. Keeps the list's current row.
std::int32_t NearestUnselectedDive(TDiveData& data, std::int32_t idx,
                                   const TDiveSelection& selection);

// Appends an empty dive dated `now` from the template values, orders the list by date, newest
// first, and makes the new dive current. Returns its Idx.
std::int32_t InsertDive(TDiveData& data, const TTemplateChoice& choice, double now);
// Deletes the selected dives in one transaction, renumbers from the old first number and stays
// on the nearest surviving dive. A deleted template dive passes to its nearest survivor (0 when
// none is left).
void DeleteDives(TDiveData& data, const TDiveSelection& selection);
// Moves the selected dives by `offset` days; when the numbers then no longer follow the dates,
// renumbers from the old first number. True when it renumbered.
bool AdjustTimeZone(TDiveData& data, const TDiveSelection& selection, double offset);
// The template becomes the dive with that number (-1 when no dive has it).
void SetTemplateByNumber(TDiveData& data, std::int32_t number);
