#pragma once
// Storing what a dive computer or a handheld import delivers as new Dives rows: the walk over a
// memory image with dating, duplicate and shallow tests (StoreDownloadedDives), the writing of
// one dive from its pre-dive block, decoded profile and handheld record (AppendDive), and the
// application of a handheld record to a stored dive (UpdateDive).
//
// TDiveStore works on the open logbook's connection. What belongs to the data module's dive list
// and lookup rows (template values, renumbering, find-or-add, the computer question's test), the
// decoding of profiles and the main window's progress display reach it through TStoreServices,
// which the data module implements; tests give their own.
//
// Ownership: borrows the connection and the services, which outlive it. Thread: UI thread only.
// Values outside their columns' sensible ranges are left out of the rows and named in one warning
// after the store. Errors: StoreDownloadedDives runs in one transaction and reports an engine error
// itself (the store is rolled back); AppendDive and UpdateDive throw platform::db::Error.

#include "core/store/DCIdent.h"
#include "core/store/DiveAutomatics.h"
#include "core/store/DiveRow.h"
#include "core/store/HandheldRecords.h"
#include "core/store/MemoryImage.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::db {
class Connection;
}

// A profile the store will ask TStoreServices::DecodeProfile for.
struct TProfileRequest {
    QByteArray Stream, Block;
    int Family = 0;
};

class TStoreServices {
public:
    virtual ~TStoreServices() = default;

    // --- logbook (data module)
    virtual bool IsNewDiveComputer(std::uint32_t number, int type, int variant) = 0;
    virtual qint64 FirstDiveNumber() = 0;
    virtual void PrepareTemplateValues() = 0;
    // The template values as Dives columns (by column name).
    virtual TDiveRow TemplateValues() = 0;
    virtual void RenumberDives(qint64 startNo, int showIdx) = 0;
    virtual int FindOrAddLookupRow(const QString& table, const QString& text, int parentIdx,
                                   int waterIdx, int platformIdx, int bottomIdx) = 0;
    virtual void AddRelation(const QString& relationTable, const QString& lookupTable,
                             const QString& text, int diveIdx) = 0;
    virtual int FindOrAddTank(int tankTypeIdx, double volume, double nominalPressure) = 0;
    virtual int AddNamedTank(const QString& text) = 0;
    virtual double TankFieldValue(const QString& fieldName, int idx) = 0;

    // --- decoding; empty when the dive cannot be decoded at all
    virtual std::optional<TProfileFacts> DecodeProfile(const QByteArray& stream,
                                                       const QByteArray& block, int family) = 0;
    // The profiles DecodeProfile will be asked for next, in this order; empty: no more. A service
    // may decode them ahead; DecodeProfile still answers every call as it would without this.
    virtual void ExpectProfiles(std::vector<TProfileRequest> requests) { (void)requests; }
    // An older-format dive's profile (range, type word, flags, tank size, used gas, data):
    // the fresh-water no-stop value and the dive-type word; empty when not available.
    struct TOldProfileFacts {
        int NZDecFresh = 0;
        int DiveTypeBits = 0;
    };
    virtual std::optional<TOldProfileFacts> DecodeOldProfile(int range, int typeOf, int flags,
                                                             double tankSize, double used,
                                                             const QByteArray& data) {
        (void)range, (void)typeOf, (void)flags, (void)tankSize, (void)used, (void)data;
        return std::nullopt;
    }

    // --- dive list and main window around a store (all optional)
    virtual int CurrentDiveIdx() { return -1; }
    virtual void BeginStore() {}        // dive list controls off
    virtual void EndStore() {}          // navigator, dive list controls, BuddyQuery
    virtual void ReopenAfterAppend() {} // GearQuery, ActivityQuery, TypeQuery, ...
    virtual void ShowStoreProgress(bool show, int count) { (void)show, (void)count; }
    virtual void SetStoreProgress(int position) { (void)position; }
    virtual void StepStoreProgress() {}
};

// The options a store reads: transfer settings and program options.
struct TStoreOptions {
    bool Shallow = false;             // discard shallow dives (downloads only)
    std::uint16_t ShallowLimitCm = 0; // the limit in cm
    bool OrvistoTime = false;         // model types 17-19 dated from the PC's clock
    bool Update = false;              // re-imported handheld records update stored dives
    TMarkerOptions Markers;
    int UtcOffsetMinutes = 0; // local time minus UTC, for OrvistoTime

    // Reads them from the settings ("TransferSettings", "UserName") and the local time zone.
    static TStoreOptions Read();
};

// A line of the store's warning: the memory's bytes from a record that cannot be read on.
QString DamagedRecordText(qint64 unreadBytes);
// A line of the store's warning: new dives that share their counter with a differing one.
QString SharedTimeText(int dives);
// The store's warning of repeats of a dive whose handheld details differ from the dive's first
// entry, left out: "dive <number> (<date and time>)" each.
QString RepeatsLeftOutText(const QStringList& dives);
// The question a store asks before reading dives of another dive computer than the logbook's.
QString ChangedDiveComputerQuestion();

class TDiveStore {
public:
    TDiveStore(platform::db::Connection& db, TStoreServices& services);

    TStoreOptions Options;
    // Several stores of one import (a CE archive's groups): their warnings about values left out
    // and profiles not calculated wait for ReportWarnings after the last store, when every dive
    // has the number it keeps.
    bool DeferWarnings = false;
    void ReportWarnings();

    // The whole store: the number of dives appended, or -1 when the user refused a changed
    // computer (nothing stored). An engine error rolls back the store, is reported and gives 0.
    // A dive the logbook holds (by counter and computer) is not stored again; a record that
    // repeats a dive this store appended is dropped only when it is the same record of the
    // computer (or, without one, the same whole handheld entry), so that two dives sharing a key
    // (two Palm dives of one day without a time) are both stored. A repeat whose handheld entry
    // differs from the first one's is named in a warning as left out.
    // A CE record without a header stands for a record of the image; when the walk does not
    // read that record (a family it cannot decode) the entry is left out, and one warning names
    // the model and how many entries were left out. The walk ends at a record that cannot be read,
    // which the warning names with the bytes from it on; it names too the new dives that share
    // their counter with a differing one before them, all of which are stored.
    int StoreDownloadedDives(const QByteArray& Image, const TDCIdent& Ident, double PCTime,
                             const THandheldRecords& Handheld, int Version, qint64 StartNo,
                             bool CheckComputer, bool ProgressByPosition);

    // How many dives a store of the download's `Image` would append now (nothing is written, no
    // one is told): its records up to one that cannot be read, less those the logbook holds, the
    // repeats of a record before them and, as Options say, the shallow ones.
    std::size_t NewDiveCount(const QByteArray& Image, const TDCIdent& Ident, int Version);

    // Writes one new dive; returns its Idx. `Profile` and `Ident` may be null, PreDive empty.
    int AppendDive(const TProfileFacts* Profile, const TDCIdent* Ident, double Date,
                   const QByteArray& PreDive, const QByteArray& ProfileData, THandheldRef Record);

    // Applies Record to the dive with Idx, or (Idx < 1) to the dive with that time counter and
    // computer number. Nothing happens for an empty record or a missing dive.
    void UpdateDive(int Idx, std::uint32_t Counter, std::uint32_t Number, THandheldRef Record);

    void CreateDefaultItemRelation(const QString& lookupTable, const QString& relationTable,
                                   int diveIdx);
    bool RelationExists(const QString& relationTable, int diveIdx, int idx);

private:
    int StoreInTransaction(const QByteArray& Image, TDCIdent ident, double PCTime,
                           const THandheldRecords& Handheld, int Version, qint64 StartNo,
                           bool ProgressByPosition);
    void LoadKnownDives();
    // The stored dive of the computer (number, type with variant) with that counter, or without
    // counter immersed at `date`; 0 when there is none.
    int KnownDiveIdx(std::uint32_t counter, std::uint32_t number, std::int64_t type, double date);
    void UpdateFromCE(int idx, const TLogEntryCE& r);
    void UpdateFromPalm(int idx, const TLogEntryPalm& r);
    // Both leave out the values outside their columns' ranges and note them for the warning.
    void WriteColumns(int idx, TDiveRow row);
    int InsertDive(TDiveRow row);
    void ReportUnstoredValues();
    qint64 DiveNumberOf(int idx);
    void SetOutTime(int idx);
    void PlaceMarkers(int diveIdx, const TProfileFacts& p, const std::vector<TAutoMarker>& markers);

    platform::db::Connection& m_db;
    TStoreServices& m_services;
    TKnownDives m_known; // the logbook's dives when the store began
    // Older-format dives whose profile Old refused, by Idx with their date, during a store.
    std::vector<std::pair<int, QString>> m_uncalculated;
    // Repeats left out whose handheld entries differ: the Idx of the dive stored, the repeat's
    // date.
    std::vector<std::pair<int, QString>> m_repeatsLeftOut;
    QMap<int, QStringList> m_unstored; // by Idx: values left out as outside their ranges
    // Dives appended by this store: a value of theirs left out is unset, not kept.
    QSet<int> m_appended;
    bool IsAppended(int idx) const { return m_appended.contains(idx); }
};
