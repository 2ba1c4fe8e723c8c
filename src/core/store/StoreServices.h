#pragma once
// The store routine's services on a logbook's tables: template values, lookup rows, tanks,
// renumbering and the computer question through TLogbookTables, decoding through the dive
// calculator. With a dive list set, renumbering keeps the list's place and the current dive is the
// list's; without one the store renumbers the raw table. The main window follows the store through
// the signals; nobody connected, the store shows nothing.
//
// Borrows the tables object and the list, which outlive it. UI thread only: every signal is
// emitted on the UI thread from inside the store step named, receivers connected directly. Database
// errors throw platform::db::Error, decoding errors TCalcError.

#include "core/data/DiveList.h"
#include "core/data/LogbookTables.h"
#include "core/decode/DecodeProfile.h"
#include "core/store/ProfilePrefetch.h"
#include "core/store/StoreDives.h"

#include <QObject>

// The template values as Dives columns.
TDiveRow TemplateRow(const TTemplateValues& v);

// The Dive Template dialog's choices as stored ("DiveTemplate" section).
TTemplateChoice ReadTemplateChoice();

// The fresh no-deco value and dive type bits of an older-format profile, through the older-logbook
// library. Throws what the library's wrapper throws (a missing table file, no library).
TStoreServices::TOldProfileFacts OlderProfileFacts(int range, int typeOf, int flags,
                                                   double tankSize, double used,
                                                   const QByteArray& data);

class TLogbookStoreServices : public QObject, public TStoreServices {
    Q_OBJECT
public:
    explicit TLogbookStoreServices(TLogbookTables& tables);

    TDiveList* List = nullptr; // the open logbook's dive list, if any
    TTemplateChoice Choice;    // read from the settings on creation
    TCalcFactory CalcFactory;  // the default factory unless replaced

    bool IsNewDiveComputer(std::uint32_t number, int type, int variant) override;
    qint64 FirstDiveNumber() override;
    void PrepareTemplateValues() override;
    TDiveRow TemplateValues() override;
    void RenumberDives(qint64 startNo, int showIdx) override;
    int FindOrAddLookupRow(const QString& table, const QString& text, int parentIdx, int waterIdx,
                           int platformIdx, int bottomIdx) override;
    void AddRelation(const QString& relationTable, const QString& lookupTable, const QString& text,
                     int diveIdx) override;
    int FindOrAddTank(int tankTypeIdx, double volume, double nominalPressure) override;
    int AddNamedTank(const QString& text) override;
    double TankFieldValue(const QString& fieldName, int idx) override;
    std::optional<TProfileFacts> DecodeProfile(const QByteArray& stream, const QByteArray& block,
                                               int family) override;
    // Decodes the expected profiles ahead on worker threads (one per processor, at most 8).
    void ExpectProfiles(std::vector<TProfileRequest> requests) override;
    // Through the older-logbook library; its errors (a missing table file) propagate.
    std::optional<TOldProfileFacts> DecodeOldProfile(int range, int typeOf, int flags,
                                                     double tankSize, double used,
                                                     const QByteArray& data) override;

    int CurrentDiveIdx() override;
    void BeginStore() override;
    void EndStore() override;
    void ReopenAfterAppend() override;
    void ShowStoreProgress(bool show, int count) override;
    void SetStoreProgress(int position) override;
    void StepStoreProgress() override;

signals:
    // The store begins writing dives (BeginStore), before the first one.
    void storeBegins();
    // The store has written its dives (EndStore).
    void storeEnds();
    // Dives were appended (ReopenAfterAppend): the detail queries that list them reopen.
    void divesAppended();
    // The progress display shows (with the number of steps) or hides (ShowStoreProgress).
    void storeProgressShown(bool show, int count);
    // The progress display moves to a position (SetStoreProgress).
    void storeProgressMoved(int position);
    // The progress display moves one step, wrapping at its end (StepStoreProgress).
    void storeProgressStepped();

private:
    TLogbookTables& m_tables;
    std::unique_ptr<TProfilePrefetch> m_prefetch; // the expected profiles, decoding ahead
    TDiveRow m_template;
};
