#pragma once
// The dive list every window works on: one row per dive joined with its site, location, platform,
// water, bottom, weather, surface, underwater, suit and three tanks, in the user's order and under
// the selection's filter; its calculated fields; and the operations windows use to keep their
// place in it, renumber and delete dives.
//
// The filter is an SQL condition of the program's own text with named parameters (":name") and
// their values; it may not carry literals, quotes, comments or statement separators. Order columns
// must be columns of the list. Owner: the data module, which owns the list dataset and the tables
// helper this refers to. UI thread only. Database errors throw platform::db::Error; LocateDive and
// FirstDiveNumber swallow them.
//
// Windows follow the list through its signals; the list never calls a window. Every signal is
// emitted on the UI thread from inside the operation named, and receivers are connected directly,
// so they run before the operation goes on.

#include "core/data/LogbookTables.h"
#include "core/data/statements/KeyTable.h"
#include "platform/db/Dataset.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <limits>
#include <optional>
#include <vector>

// Values the list computes for a row from its pre-dive block (`Log`) and sample stream.
struct TLogFields {
    std::optional<int> CNSBefore, CNSAfter, AverageHR;
    std::optional<double> AverageDepth;
};
TLogFields ComputeLogFields(const QByteArray& log, const QByteArray& profile,
                            qint64 diveComputerType);

// Fills the calculated fields of the dataset's current row (tank pressure drops, MOD per tank, CNS,
// average depth and heart rate).
void DiveListCalcFields(platform::db::Dataset& dataset);

// Closes and reopens a dataset with its controls disabled.
void ReopenDataSet(platform::db::Dataset& dataset);

class TDiveList : public QObject {
    Q_OBJECT
public:
    TDiveList(platform::db::Dataset& list, TLogbookTables& tables);

    // Adds the calculated fields; call once before the first open.
    void DeclareCalculatedFields();

    QString DiveListSql() const;
    // The list's SELECT for another filter and order, without running it.
    QString DiveListSqlFor(const QString& filter, const QString& primaryOrder,
                           const QString& secondaryOrder, bool descending) const;
    // The keys (Idx) of that SELECT's dives in its order, joining only the tables the filter and
    // the order name; empty for an order it cannot tell (the SELECT's own keys are read then).
    QString DiveKeySqlFor(const QString& filter, const QString& primaryOrder,
                          const QString& secondaryOrder, bool descending) const;
    // Names the list can be ordered by: the columns of Dives and the joined columns.
    QStringList OrderableColumns() const;

    void RebuildDiveList();
    void SetOrderColumn(const QString& fieldName); // throws Error(Usage) for unknown names
    void SetOrderDirection(bool descending);
    // Stores the filter and rebuilds when it differs, or always with `readAgain`; throws
    // Error(Usage) for a filter with literals or several statements.
    void SetDiveFilter(const QString& filter, const QVariantMap& values = {},
                       bool readAgain = false);
    static QString ColumnFieldName(const QString& columnTitle);

    void RefreshSelection();
    void RefreshDiveList();
    void ReopenDetailQueries();
    // Reads the list, its detail queries and pictures again; the shown dive is forgotten, so the
    // next change of row (or srcDive1DataChange) shows the current dive as stored now.
    void ReloadAll();
    void LocateDive(std::int32_t idx);
    void SaveRecNo();
    void RestoreRecNo();
    std::vector<std::int32_t> SelectedDives(const std::vector<platform::db::Dataset::Bookmark>& b);
    // The Idx of the bookmarked dives in bookmark order, for a statement to bind; the current row
    // is kept.
    std::vector<qint64>
    SelectedDiveIdxList(const std::vector<platform::db::Dataset::Bookmark>& bookmarks);
    // A condition on DiveNumber that holds exactly for the dives now listed: every dive excluded
    // from none when all are listed; the listed numbers when they are at most half of all dives;
    // else every dive excluded from the numbers not listed. Bound through a TKeyTable.
    TKeyCondition ShownDivesFilter();
    // The keys (Idx) of the dives now listed: every dive excluded from none when all are listed.
    // Dives without a number or sharing one are told apart.
    TKeyCondition ShownDiveKeys();
    void RenumberDives(qint64 start, std::int32_t idx);
    void DeleteDives(const std::vector<platform::db::Dataset::Bookmark>& bookmarks);
    void srcDive1DataChange();
    // Idx of the list's current dive; -1 when the list is closed or empty.
    std::int32_t CurrentDiveIdx() const;

    // Set by the selection window while it is shown: RefreshSelection then drops the filter.
    bool SelectionDialogOpen = false;
    // Datasets reopened with the detail queries, in order, and the dive pictures.
    std::vector<platform::db::Dataset*> DetailQueries;
    platform::db::Dataset* DivePictures = nullptr;

    QString FilterText;
    QVariantMap FilterValues;
    QString PrimaryOrder = QStringLiteral(" ORDER BY [DiveNumber]");
    QString SecondaryOrder;
    bool Descending = true;
    int SavedRecNo = 0;
    // The Idx of the dive the dive window shows; -1: none remembered (the next change shows the
    // current dive, whichever it is); NoDiveIdx: the list had no dive.
    std::int32_t ShownDiveIdx = -1;
    static constexpr std::int32_t NoDiveIdx = std::numeric_limits<std::int32_t>::min();
    bool DiveWindowSync = false;

signals:
    // SetOrderDirection changed the direction, before the list is rebuilt in it.
    void orderDirectionChanged(bool descending);
    // SetOrderDirection rebuilt the list: the navigator re-reads which moves are possible.
    void navigatorStateChanged();
    // RebuildDiveList reopened the list with the current order and filter.
    void diveListRebuilt();
    // The list was read again: rebuilt, reopened in place (after dives were stored, deleted,
    // renumbered or edited, or in other units) or opened on another logbook. Once per reopen,
    // not per row; a window showing figures or texts of the logbook reads them again here.
    void listReopened();
    // The current row moved to another dive than the one shown, or the list has no dive any
    // more (srcDive1DataChange): the dive window resets its zoom and reloads the current dive.
    void currentDiveChanged();
    // RefreshSelection is about to drop the filter: the grid forgets its marked rows.
    void selectionCleared();
    // RefreshDiveList is about to close the list: a window holding an edit of it posts the edit
    // now. Whatever edit is still pending afterwards is posted by the list itself.
    void aboutToRefresh();

private:
    platform::db::Dataset& m_list;
    TLogbookTables& m_tables;
};
