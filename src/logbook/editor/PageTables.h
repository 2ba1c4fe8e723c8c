#pragma once
// The lookup and relation tables each page of the dive editor works on. Opening a page's tables
// closes those of every other page, so only one page's tables are read at a time; the site
// pictures are read again whenever the site page opens.

#include <QString>
#include <vector>

class TDiveData;

namespace platform::db {
class Dataset;
}

// Page codes: 0 none (the logbook, notes and DAN pages), 1 site, 2 buddies, 3 conditions,
// 4 gas/tank, 5 gear, 6 activities, 7 type, 8 fish.
inline constexpr int PageTableCodeCount = 9;

struct TPageTableStep {
    QString Table; // the logbook table the dataset reads
    bool Open = false;
};

// The states the tables are set to for a code, in the order they are switched.
std::vector<TPageTableStep> PageTableSteps(int code);

// The data module's dataset of a table named in the steps.
platform::db::Dataset& PageTable(TDiveData& data, const QString& table);

// Switches the data module's page tables to code `code`; a table already in its state is left
// alone. An unknown code closes them all.
void OpenPageTables(TDiveData& data, int code);

// Whether a picture table's bound controls show it: with `keepFilled` and rows they are enabled
// again (undoing one earlier disable); otherwise, unless they are disabled already, the table is
// reopened with its controls disabled, so an empty table (or one whose owner shows nothing) is an
// empty area rather than a grid of empty panels. An insert enables them again.
void RefreshPictureTable(platform::db::Dataset& table, bool keepFilled);
