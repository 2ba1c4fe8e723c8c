#pragma once
// One showing of the dive editor on the data module: the transaction that spans it, what OK and
// Cancel do with it, renumbering after a date change, and what the close gives back to the rest of
// the program. The window drives it; nothing here touches a window.
//
// While a session is open the dive window does not follow the dive list (DiveWindowSync is off)
// and the list keeps the edited dive even when an edit moves it out of the list's filter, so that
// reopening the list never lands later edits on another dive. Every way out that is not OK is
// Cancel. UI thread only. Database errors of OK's posts are shown and leave the session open;
// others throw platform::db::Error to the caller (the command boundary).

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>

class TDiveData;

namespace platform::db {
class Dataset;
}

// The list's filter extended so that it also holds the dive bound to `parameter`; an empty filter
// (every dive) or one without a top-level WHERE is returned as it is.
QString FilterKeepingDive(const QString& filter, const QString& parameter);

class TDiveEditSession {
public:
    explicit TDiveEditSession(TDiveData& data);

    // Before showing: drops the selection while the selection window is shown and posts a pending
    // edit of the list. False, after a warning beep and "No record for editing, transfer first",
    // when the list has no dive: the editor is not shown.
    bool PrepareOpen();

    // The editor is shown: the dive window stops following the list, a transaction begins unless
    // one is open, and the dive, the first dive number and the tank volume options are
    // remembered.
    void Begin();
    bool IsOpen() const { return m_open; }

    std::int32_t DiveIdx() const { return m_diveIdx; }
    qint64 FirstDiveNumber() const { return m_firstDiveNumber; }

    // Posts what the pages hold: the relation and list tables with unposted changes, the site and
    // wreck when edited, and the dive. A database error propagates.
    void PostPages();
    // Posts the pages and reopens the dive list at the edited dive, so every page shows posted
    // values (a page is left).
    void RefreshDiveList();

    // Posts, commits and puts the list on the edited dive, renumbering all dives in date order
    // from the first number of the start when the dive's date or time changed and the numbers no
    // longer follow the dates (a dive moved among the others). A post the
    // database refuses shows its message and returns false: the session stays open with the
    // user's values.
    bool Ok();
    // Rolls back everything since Begin, restores the tank volume options and reopens the list at
    // the record number it had.
    void Cancel();
    // The editor has closed: the page tables close, the dive window follows the list again and is
    // told to reload the current dive.
    void End();

private:
    void KeepDiveInList();
    void RestoreFilter();

    TDiveData& m_data;
    bool m_open = false;
    std::int32_t m_diveIdx = -1;
    qint64 m_firstDiveNumber = -1;
    QVariantList m_savedDateTime; // the dive's Date and Immersion at the start
    bool m_savedFullVolume = false;
    bool m_savedVanDerWaals = false;
    bool m_filterExtended = false;
    QString m_savedFilter;
    QVariantMap m_savedFilterValues;
};
