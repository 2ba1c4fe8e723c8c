/*
 * Implements the store's services for an open logbook. Most calls pass straight to the borrowed
 * TLogbookTables. PrepareTemplateValues computes the template values once and caches them as a
 * Dives row, which TemplateValues returns, so it must run first. A profile is taken from the ones
 * decoded ahead when ExpectProfiles announced it; otherwise it is decoded on the calling thread.
 * The window hooks only emit signals, so when nothing is connected a store shows nothing.
 */
#include "core/store/StoreServices.h"
#include "core/decode/DecodeOldProfile.h"

#include "core/base/settings/DiveTemplateSettings.h"
#include "core/data/DataModul.h"
#include "core/data/TemplateColumns.h"
#include "core/store/StoreProfile.h"

#include <algorithm>
#include <thread>

// The row holds exactly the columns TemplateColumns lists, one value each.
TDiveRow TemplateRow(const TTemplateValues& v) {
    TDiveRow r;
    for (const TTemplateColumn& c : TemplateColumns())
        r.Set(c.Column, TemplateValue(v, c));
    return r;
}

TTemplateChoice ReadTemplateChoice() {
    const TDiveTemplateSettings stored = TDiveTemplateSettings::Read();
    TTemplateChoice c;
    c.UseTempl = stored.UseTemplate;
    c.LastDive = stored.LastDive;
    return c;
}

TLogbookStoreServices::TLogbookStoreServices(TLogbookTables& tables)
    : Choice(ReadTemplateChoice()), CalcFactory(DefaultCalcFactory()), m_tables(tables) {}

bool TLogbookStoreServices::IsNewDiveComputer(std::uint32_t number, int type, int variant) {
    return m_tables.IsNewDiveComputer(number, type, variant);
}

qint64 TLogbookStoreServices::FirstDiveNumber() {
    return m_tables.FirstDiveNumber();
}

void TLogbookStoreServices::PrepareTemplateValues() {
    // The template dive's Idx returned is stored on the tables and handed back on the next call.
    // m_template is rebuilt from the values just prepared, and TemplateValues returns this row
    // until the next preparation.
    m_tables.TemplateDiveIdx = m_tables.PrepareTemplateValues(Choice, m_tables.TemplateDiveIdx);
    m_template = TemplateRow(m_tables.TemplateValues);
}

TDiveRow TLogbookStoreServices::TemplateValues() {
    return m_template;
}

void TLogbookStoreServices::RenumberDives(qint64 startNo, int showIdx) {
    // With a dive list, renumbering goes through the list so it keeps its place at showIdx.
    // Without one, the table is renumbered by date from startNo and showIdx is not used.
    if (List)
        List->RenumberDives(startNo, showIdx);
    else
        m_tables.RenumberByDate(startNo);
}

int TLogbookStoreServices::FindOrAddLookupRow(const QString& table, const QString& text,
                                              int parentIdx, int waterIdx, int platformIdx,
                                              int bottomIdx) {
    return m_tables.FindOrAddLookupRow(table, text, parentIdx, waterIdx, platformIdx, bottomIdx);
}

void TLogbookStoreServices::AddRelation(const QString& relationTable, const QString& lookupTable,
                                        const QString& text, int diveIdx) {
    m_tables.AddRelation(relationTable, lookupTable, text, diveIdx);
}

int TLogbookStoreServices::FindOrAddTank(int tankTypeIdx, double volume, double nominalPressure) {
    return m_tables.FindOrAddTank(tankTypeIdx, volume, nominalPressure);
}

int TLogbookStoreServices::AddNamedTank(const QString& text) {
    return m_tables.AddNamedTank(text);
}

double TLogbookStoreServices::TankFieldValue(const QString& fieldName, int idx) {
    return m_tables.TankFieldValue(fieldName, idx);
}

TStoreServices::TOldProfileFacts OlderProfileFacts(int range, int typeOf, int flags,
                                                   double tankSize, double used,
                                                   const QByteArray& data) {
    // The casts narrow the values: range to one byte, typeOf and flags to 16 bits. Any higher bits
    // are dropped before the library sees them.
    TOldDecodedProfile profile(data, std::uint8_t(range), std::uint16_t(typeOf),
                               std::uint16_t(flags), tankSize, used, 0);
    return {profile.Old().GetNZDecFresh(), profile.Old().GetTypeOfDive()};
}

std::optional<TStoreServices::TOldProfileFacts>
TLogbookStoreServices::DecodeOldProfile(int range, int typeOf, int flags, double tankSize,
                                        double used, const QByteArray& data) {
    // This always gives a value; a library failure arrives as an exception, not as an empty
    // result.
    return OlderProfileFacts(range, typeOf, flags, tankSize, used, data);
}

std::optional<TProfileFacts> TLogbookStoreServices::DecodeProfile(const QByteArray& stream,
                                                                  const QByteArray& block,
                                                                  int family) {
    if (m_prefetch) {
        // Take gives a result only when the prefetch holds one for this exact stream, block and
        // family. Otherwise the dive is decoded here, so an unexpected order costs time but gives
        // the same facts.
        if (std::optional<TPrefetchedProfile> ahead = m_prefetch->Take(stream, block, family)) {
            // A worker's exception is rethrown here, so the caller sees the error a direct decode
            // would have thrown.
            if (ahead->Error)
                std::rethrow_exception(ahead->Error);
            // Diagnostics are shown on this thread when the dive is asked for, just as after a
            // direct decode.
            ShowDecodeDiagnostics(ahead->Diagnostics);
            return std::move(ahead->Facts);
        }
    }
    return DecodeProfileFacts(stream, block, family, CalcFactory);
}

void TLogbookStoreServices::ExpectProfiles(std::vector<TProfileRequest> requests) {
    // Any earlier prefetch is discarded first, so an empty list leaves no prefetch at all.
    m_prefetch.reset();
    if (requests.empty())
        return;
    // hardware_concurrency may report 0; the clamp keeps the worker count between 1 and 8, so 12
    // processors give 8.
    const int threads = int(std::min(std::max(std::thread::hardware_concurrency(), 1u), 8u));
    m_prefetch = std::make_unique<TProfilePrefetch>(std::move(requests), CalcFactory, threads);
}

int TLogbookStoreServices::CurrentDiveIdx() {
    return List ? List->CurrentDiveIdx() : -1;
}
void TLogbookStoreServices::BeginStore() {
    emit storeBegins();
}
void TLogbookStoreServices::EndStore() {
    emit storeEnds();
}
void TLogbookStoreServices::ReopenAfterAppend() {
    emit divesAppended();
}
void TLogbookStoreServices::ShowStoreProgress(bool show, int count) {
    emit storeProgressShown(show, count);
}
void TLogbookStoreServices::SetStoreProgress(int position) {
    emit storeProgressMoved(position);
}
void TLogbookStoreServices::StepStoreProgress() {
    emit storeProgressStepped();
}
