#pragma once
// The store routine's services on a logbook's tables: template values, lookup rows, tanks,
// renumbering and the computer question through TLogbookTables, decoding through the dive
// calculator. The dive list and the main window plug into the hooks; without them the store
// renumbers the raw table and shows nothing.
//
// Borrows the tables object, which outlives it. UI thread only. Database errors throw
// platform::db::Error, decoding errors TCalcError.

#include "core/data/LogbookTables.h"
#include "core/decode/DecodeProfile.h"
#include "core/store/StoreDives.h"

#include <functional>

// The template values as Dives columns.
TDiveRow TemplateRow(const TTemplateValues& v);

// The Dive Template dialog's choices as stored ("DiveTemplate" section).
TTemplateChoice ReadTemplateChoice();

// The fresh no-deco value and dive type bits of an older-format profile, through the older-logbook
// library. Throws what the library's wrapper throws (a missing table file, no library).
TStoreServices::TOldProfileFacts OlderProfileFacts(int range, int typeOf, int flags,
                                                   double tankSize, double used,
                                                   const QByteArray& data);

class TLogbookStoreServices : public TStoreServices {
public:
    struct Hooks {
        std::function<int()> CurrentDiveIdx;
        std::function<void()> BeginStore, EndStore, ReopenAfterAppend;
        std::function<void(int start, int showIdx)> RenumberDives;
        std::function<void(bool show, int count)> ShowStoreProgress;
        std::function<void(int position)> SetStoreProgress;
        std::function<void()> StepStoreProgress;
    };

    explicit TLogbookStoreServices(TLogbookTables& tables);

    Hooks hooks;
    TTemplateChoice Choice;   // read from the settings on creation
    TCalcFactory CalcFactory; // the default factory unless replaced

    bool IsNewDiveComputer(std::uint32_t number, int type, int variant) override;
    int FirstDiveNumber() override;
    void PrepareTemplateValues() override;
    TDiveRow TemplateValues() override;
    void RenumberDives(int startNo, int showIdx) override;
    int FindOrAddLookupRow(const QString& table, const QString& text, int parentIdx, int waterIdx,
                           int platformIdx, int bottomIdx) override;
    void AddRelation(const QString& relationTable, const QString& lookupTable, const QString& text,
                     int diveIdx) override;
    int FindOrAddTank(int tankTypeIdx, double volume, double nominalPressure) override;
    int AddNamedTank(const QString& text) override;
    double TankFieldValue(const QString& fieldName, int idx) override;
    std::optional<TProfileFacts> DecodeProfile(const QByteArray& stream, const QByteArray& block,
                                               int family) override;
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

private:
    TLogbookTables& m_tables;
    TDiveRow m_template;
};
