/*
 * Stores a downloaded dive computer memory image, with the handheld log entries that came with it,
 * as rows of the Dives table inside one database transaction. WalkImage first reads every record
 * and decides its fate against the dives already stored and those made earlier in the run, so the
 * profiles of new dives can be decoded ahead while AppendDive inserts each row and UpdateDive
 * folds the matching CE or Palm entry into it. Handheld entries past the image's records become
 * dives without raw data. Warnings about uncalculated profiles, refused values and repeats gather
 * in member lists and are named by dive number only after renumbering.
 */
#include "core/store/StoreDives.h"

#include "core/store/StoredRanges.h"
#include "core/units/ColumnRanges.h"

#include "core/base/AppContext.h"
#include "core/units/UnitTexts.h"

#include "core/base/ProgramOptions.h"
#include "core/base/settings/TransferSettings.h"
#include "core/data/statements/DivesStatements.h"
#include "core/data/statements/LookupStatements.h"
#include "core/data/statements/RelationStatements.h"
#include "core/decode/DecodeOldProfile.h"
#include "core/store/DiveRowStatements.h"
#include "core/store/HandheldColumns.h"
#include "core/store/MarkerRows.h"
#include "core/store/PreDiveColumns.h"
#include "core/units/FieldTexts.h"
#include "models/DiveComputerModels.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/db/SystemError.h"
#include "platform/dialogs/Prompts.h"
#include "platform/time/DateTime.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>

using platform::db::Statement;

namespace {

// Appended to the Log of an older-format dive after its flags word; Older() recognises such a dive
// by finding the tag anywhere in the Log.
const QString OlderFormatTag = QStringLiteral("Format92");

// A stored dive as UpdateDive needs it.
struct TStoredDive {
    int Idx = 0;
    QByteArray Log, Profile;
    qint64 DiveComputerType = 0;
    double O2Fraction2 = 0, O2Fraction3 = 0, AltitudeIdx = 0, MaxDepth = 0;
    double PStart[3] = {0, 0, 0}, PEnd[3] = {0, 0, 0};
    bool Older() const { return Log.contains(OlderFormatTag.toLatin1()); }
};

// An idx of 1 or more looks the dive up by Idx; otherwise it is found by time counter and computer
// number. Only the first row found is returned, and nothing when none matches.
std::optional<TStoredDive> FindDive(platform::db::Connection& db, int idx, std::uint32_t counter,
                                    std::uint32_t number) {
    Statement st(db, idx >= 1 ? sql::dives::StoredDiveByIdx : sql::dives::StoredDiveByCounter);
    if (idx >= 1) {
        st.bind(QStringLiteral(":idx"), idx);
    } else {
        st.bind(QStringLiteral(":c"), qint64(counter));
        st.bind(QStringLiteral(":n"), qint64(number));
    }
    if (!st.step())
        return std::nullopt;
    TStoredDive d;
    // Column positions follow the statement's select list: the three start and end pressure pairs
    // alternate from column 6 to 11.
    d.Idx = int(st.integer(0));
    d.Log = st.value(1).toByteArray();
    d.Profile = st.value(2).toByteArray();
    d.DiveComputerType = st.integer(3);
    d.O2Fraction2 = st.real(4);
    d.O2Fraction3 = st.real(5);
    for (int t = 0; t < 3; ++t) {
        d.PStart[t] = st.real(6 + 2 * t);
        d.PEnd[t] = st.real(7 + 2 * t);
    }
    d.AltitudeIdx = st.real(12);
    d.MaxDepth = st.real(13);
    return d;
}

// The flags word of an older-format dive rebuilt from a CE entry.
std::uint16_t OlderFormatFlags(int modelType, const QByteArray& profile) {
    // A profile too short to hold bytes 23 and 24 gives no flags. The bits 0x100 and 0x200 come
    // back in UpdateFromCE as the Nitrox and SCR dive types.
    if (profile.size() < 25)
        return 0;
    const int b23 = std::uint8_t(profile[23]);
    const int h = std::uint8_t(profile[24]) >> 4;
    switch (OlderModelGas(std::uint8_t(modelType))) {
    case TOlderGas::Oxygen:
        if ((h == 0 || h == 2) && b23 != 21)
            return 0x100;
        return h == 4 ? 0x200 : 0;
    case TOlderGas::Nitrox:
        // For a nitrox model any non-zero low nibble of byte 23 sets 0x100: 0x32 does, 0x30 does
        // not.
        return (b23 & 0x0F) != 0 ? 0x100 : 0;
    case TOlderGas::Air:
        break;
    }
    return 0;
}

// The flags go low byte first, then the tag, so Older() holds for every Log built here: 0x0200
// gives the bytes 0x00 0x02 before it.
QByteArray OlderFormatLog(std::uint16_t flags) {
    QByteArray log;
    log.append(char(flags & 0xFF));
    log.append(char(flags >> 8));
    log.append(OlderFormatTag.toLatin1());
    return log;
}

// The handheld's coordinate text split into its latitude and longitude texts; an empty text
// gives two empty ones.
CoordinatePair SplitCoordinates(const QString& text) {
    if (text.trimmed().isEmpty())
        return {};
    return SplitCoordinatePair(text);
}

// What the user is told of a failed store: the logbook's words, with the system's reason for a
// refused write ("No space left on device"); the statement is for the error log only.
QString failureText(const std::exception& e, const platform::db::Connection& db) {
    // Only a database error of the storage kind gets the system's reason appended, and only when
    // there is one; any other exception shows its own what() text.
    const auto* error = dynamic_cast<const platform::db::Error*>(&e);
    if (!error)
        return QString::fromUtf8(e.what());
    const QString reason = platform::db::SystemReason(db);
    return error->kind() == platform::db::Error::Kind::Storage && !reason.isEmpty()
               ? QStringLiteral("%1 (%2)").arg(error->message(), reason)
               : error->message();
}

// The dives one store appended, by time counter and computer number, with what each was made
// from. A later record of the same key repeats one of them only when it is the same record of the
// computer (computer type, pre-dive block or entry header, samples), whatever the handheld added
// to it; without such a record, only when it is the same whole handheld entry. A record that only
// shares the key (two Palm dives of one day without a time, two dives a computer counted alike)
// is a dive of its own.
class TAppendedDives {
public:
    // What one appended dive was made from, compared by SameDive: type, block and stream must all
    // be equal, and when there is no block the handheld entry must match too, since two blockless
    // entries of one key would otherwise always look alike.
    struct TMade {
        std::int64_t Type = 0;
        QByteArray Block, Stream;
        THandheldRef Record;
        std::size_t Order = 0; // the record's place in the store's run; not compared
        bool SameDive(const TMade& o) const {
            return Type == o.Type && Block == o.Block && Stream == o.Stream &&
                   (!Block.isEmpty() || SameEntry(Record, o.Record));
        }
    };
    // The dive this store made that `made` repeats, or null.
    const TMade* Repeated(std::uint32_t counter, std::uint32_t number, const TMade& made) const {
        // Within one key the dives are kept in the order they were added, so the first one
        // SameDive accepts is returned; its Order is what the caller uses to find the dive it
        // made.
        const auto it = m_made.find(Key(counter, number));
        if (it == m_made.end())
            return nullptr;
        const auto first = std::find_if(it->second.begin(), it->second.end(),
                                        [&](const TMade& m) { return m.SameDive(made); });
        return first == it->second.end() ? nullptr : &*first;
    }
    // True for any dive under the key, alike or not; WalkImage counts a new dive whose key is
    // already held as one sharing its time.
    bool Holds(std::uint32_t counter, std::uint32_t number) const {
        return m_made.contains(Key(counter, number));
    }
    void Add(std::uint32_t counter, std::uint32_t number, TMade made) {
        m_made[Key(counter, number)].push_back(std::move(made));
    }

private:
    static std::uint64_t Key(std::uint32_t counter, std::uint32_t number) {
        // Counter in the high 32 bits, computer number in the low: counter 5 and number 7 give
        // 0x0000000500000007, so no two pairs collide.
        return std::uint64_t(counter) << 32 | number;
    }
    std::unordered_map<std::uint64_t, std::vector<TMade>> m_made;
};

// A record the walk read, as the store writes it.
struct TWalked {
    TDiveRecordSpan Record;
    TDCIdent Ident;
    double Date = 0;
    THandheldRef Ref;
    std::uint32_t Counter = 0;
    // The record's maximum depth in cm, or the last depth read before it when its block gives
    // none.
    std::uint16_t Depth = 0;
    qsizetype Next = 0; // image position after the record
};

// What becomes of a record: the logbook holds it, this store made it already, it is too shallow,
// or it is a new dive.
enum class TFate { Known, Repeat, Shallow, New };

struct TImageWalk {
    std::vector<TWalked> Records;
    std::vector<TFate> Fates;
    qsizetype UnreadFrom = -1; // where a record that cannot be read starts
    int SharedKeys = 0;        // new dives whose key a different record before them has
    // Per record: for a repeat whose handheld entry differs from the first one's, the place of
    // the record it repeats.
    std::vector<std::optional<std::size_t>> RepeatWithOtherDetails;
};

// The walk of an image's records from its start, and what becomes of each, known before the first
// row is written. `id` and `blockLength` follow the handheld's records that name their own model.
TImageWalk WalkImage(const QByteArray& Image, TDCIdent& id, int& blockLength, int Version,
                     double PCTime, const THandheldRecords& Handheld, const TStoreOptions& Options,
                     const TKnownDives& known, TAppendedDives& appended) {
    // Shallow dives are sorted out only when the option is on and the image is not of
    // ImportVersion.
    const bool shallow = Version != ImportVersion && Options.Shallow;
    TImageWalk walk;
    // Start value until a block yields a depth, so a first record without depth is shallow only
    // under a limit above 32767 cm.
    std::uint16_t depth = 0x7FFF;
    TDatingContext dating{id, PCTime, Options.OrvistoTime, Options.UtcOffsetMinutes};
    // The first record starts at offset 4, past the image's length prefix.
    qsizetype p = 4;
    for (std::size_t n = 0;; ++n) {
        if (Handheld.Kind == 2 && n < Handheld.Palm.size()) {
            // Each record is split with its own model type.
            const TLogEntryPalm& r = Handheld.Palm[n];
            id.ModelCode = r.ModelType;
            id.SerialNumber = r.ComputerNumber;
            blockLength = PreDiveBlockLength(id.ModelCode, Version);
            // A Palm entry naming a model without block length or outside the supported families
            // ends the walk; the entries from it on are stored later as dives without raw data.
            if (blockLength == 0 || !IsSupportedFamily(ModelFamilyOf(id)))
                break;
        }
        // Past a record that cannot be read nothing tells where the next one starts.
        auto record = ReadDiveRecord(Image, p, blockLength);
        if (!record) {
            if (p < Image.size())
                walk.UnreadFrom = p;
            break;
        }
        dating.Ident = id;
        double date = DiveRecordDate(record->Block, id.ModelCode, dating);
        if (shallow)
            depth = BlockMaxDepthCm(record->Block, id.ModelCode).value_or(depth);
        const THandheldRef ref = THandheldRef::At(Handheld, n);
        // The date from the block gives way to the handheld entry's own date whenever the record
        // has a CE or Palm entry.
        if (ref.CE)
            date = ref.CE->Date;
        else if (ref.Palm)
            date = ref.Palm->Date;
        const std::uint32_t counter = ReadU32(record->Block, 8);
        // The record's length is read at its offset 4, so p moves to the next record only after
        // the current one has been read and dated.
        p += qsizetype(ReadU32(Image, p + 4));
        walk.Records.push_back({std::move(*record), id, date, ref, counter, depth, p});
    }
    // Fates are settled in a second pass over the complete list, in record order, so every
    // decision sees exactly the records before it.
    for (std::size_t i = 0; i < walk.Records.size(); ++i) {
        const TWalked& w = walk.Records[i];
        const TAppendedDives::TMade made{DiveComputerTypeOf(w.Ident), w.Record.Block,
                                         w.Record.Stream, w.Ref, i};
        TFate fate = TFate::New;
        std::optional<std::size_t> otherDetails;
        // Known takes precedence over Repeat, and Repeat over Shallow: a stored dive is never
        // counted as a repeat or as shallow.
        if (known.IsKnownDive(w.Counter, w.Ident.SerialNumber, made.Type)) {
            fate = TFate::Known;
        } else if (const TAppendedDives::TMade* first =
                       appended.Repeated(w.Counter, w.Ident.SerialNumber, made)) {
            fate = TFate::Repeat;
            // A repeat whose handheld entry differs from the first one's is reported by the
            // caller; one with the same entry is dropped without a word.
            if (!SameEntry(first->Record, made.Record))
                otherDetails = first->Order;
        } else if (shallow && w.Depth < Options.ShallowLimitCm)
            fate = TFate::Shallow;
        // Only new dives enter appended, so a repeat always points at a new dive, and a shallow
        // record never shadows a later record of its key.
        if (fate == TFate::New) {
            if (appended.Holds(w.Counter, w.Ident.SerialNumber))
                ++walk.SharedKeys;
            appended.Add(w.Counter, w.Ident.SerialNumber, made);
        }
        walk.Fates.push_back(fate);
        walk.RepeatWithOtherDetails.push_back(otherDetails);
    }
    return walk;
}

} // namespace

QString DamagedRecordText(qint64 unreadBytes) {
    return QStringLiteral("The dive computer's memory holds a record that cannot be read: the %1 "
                          "bytes from it to the end were not read, and no dive in them is stored.")
        .arg(unreadBytes);
}

// One name gives the singular sentence; two give "2 entries were left out ...: dive 4 (...), dive
// 7 (...)." with the names joined by commas and a closing full stop.
QString RepeatsLeftOutText(const QStringList& dives) {
    return (dives.size() == 1
                ? QStringLiteral("1 entry was left out as a repeat of a dive stored from the same "
                                 "record, although its details differ: ")
                : QStringLiteral("%1 entries were left out as repeats of dives stored from the "
                                 "same records, although their details differ: ")
                      .arg(dives.size())) +
           dives.join(QStringLiteral(", ")) + QLatin1Char('.');
}

QString ChangedDiveComputerQuestion() {
    return QStringLiteral("The dive computer has changed! Do you want to read with this computer?");
}

// The count is of new dives whose key an earlier, different dive of the same image already held.
QString SharedTimeText(int dives) {
    return dives == 1 ? QStringLiteral("1 dive shares its time with another dive of the dive "
                                       "computer's memory that differs from it; both are stored.")
                      : QStringLiteral("%1 dives share their time with another dive of the dive "
                                       "computer's memory that differs from them; all are stored.")
                            .arg(dives);
}

// Reads the transfer and program settings anew on every call, and takes the local UTC offset as it
// stands at that moment.
TStoreOptions TStoreOptions::Read() {
    TStoreOptions o;
    const TTransferSettings transfer = TTransferSettings::Read();
    o.Shallow = transfer.Shallow;
    o.ShallowLimitCm = std::uint16_t(transfer.ShallowTag); // read within its range
    o.OrvistoTime = transfer.OrvistoTime;
    const TProgramOptions p = TProgramOptions::Read();
    o.Update = p.CheckBoxUpdate;
    o.Markers.Generate = p.CheckBoxGenerate;
    o.Markers.GenStop = p.CheckBoxGenStop;
    o.Markers.GenBearing = p.CheckBoxGenBearing;
    o.Markers.GenAvgReset = p.CheckBoxGenAvgReset;
    o.Markers.Max = p.UpDownMax;
    o.UtcOffsetMinutes = LocalUtcOffsetMinutes();
    return o;
}

// Counts the dives a store of this image would add, by the same walk without handheld entries, PC
// time or transaction; it writes no row, but replaces the loaded known dives.
std::size_t TDiveStore::NewDiveCount(const QByteArray& Image, const TDCIdent& Ident, int Version) {
    TDCIdent id = Ident;
    int blockLength = PreDiveBlockLength(id.ModelCode, Version);
    if (!IsSupportedFamily(ModelFamilyOf(id)) || blockLength <= 0)
        return 0;
    LoadKnownDives();
    TAppendedDives appended;
    // A fresh TAppendedDives makes repeats count only within this image.
    const TImageWalk walk =
        WalkImage(Image, id, blockLength, Version, 0, {}, Options, m_known, appended);
    return std::size_t(std::count(walk.Fates.begin(), walk.Fates.end(), TFate::New));
}

TDiveStore::TDiveStore(platform::db::Connection& db, TStoreServices& services)
    : m_db(db), m_services(services) {}

// Returns -1 when the user declines a changed computer, 0 when the store fails, and otherwise the
// number of dives added; with DeferWarnings set the warnings accumulate across calls and are not
// reported here.
int TDiveStore::StoreDownloadedDives(const QByteArray& Image, const TDCIdent& Ident, double PCTime,
                                     const THandheldRecords& Handheld, int Version, qint64 StartNo,
                                     bool CheckComputer, bool ProgressByPosition) {
    const TDCIdent ident = Ident;
    // The model variant is passed only for layouts that name variants; others pass -1.
    if (CheckComputer &&
        m_services.IsNewDiveComputer(
            ident.SerialNumber, ident.ModelCode,
            FamilyLayoutOf(ident.ModelCode).VariantNamesFamily ? ident.ModelVariant : -1)) {
        prompts().beep(platform::Beep::Question);
        if (prompts().yesNo(ChangedDiveComputerQuestion()) != platform::Answer::Yes)
            return -1;
    }
    if (ProgressByPosition)
        m_services.ShowStoreProgress(true, int(std::min<qsizetype>(Image.size(), INT32_MAX)));
    m_services.BeginStore();
    if (!DeferWarnings) {
        m_uncalculated.clear();
        m_unstored.clear();
        m_repeatsLeftOut.clear();
    }
    // A store that fails keeps no warning about its dives, which are gone.
    const auto uncalculatedBefore = m_uncalculated;
    const auto unstoredBefore = m_unstored;
    const auto repeatsBefore = m_repeatsLeftOut;
    // IsAppended refers to this set, so it holds only the rows this store inserts.
    m_appended.clear();
    int count = 0;
    try {
        platform::db::Transaction transaction(m_db);
        // Every row written, the warning prompt and the RenumberDives call happen inside the one
        // transaction; an exception skips the commit.
        count = StoreInTransaction(Image, ident, PCTime, Handheld, Version, StartNo,
                                   ProgressByPosition);
        transaction.commit();
    } catch (const std::exception& e) {
        count = 0;
        m_uncalculated = uncalculatedBefore;
        m_unstored = unstoredBefore;
        m_repeatsLeftOut = repeatsBefore;
        // Store mode and progress end before the error prompt, as they do on success.
        m_services.EndStore();
        if (ProgressByPosition)
            m_services.ShowStoreProgress(false, 0);
        prompts().beep(platform::Beep::Error);
        prompts().error(QStringLiteral("The dives could not be stored: ") + failureText(e, m_db));
        return 0;
    }
    m_services.EndStore();
    if (ProgressByPosition)
        m_services.ShowStoreProgress(false, 0);
    if (!DeferWarnings)
        ReportWarnings();
    return count;
}

// Each list is cleared before its prompt, so a later call does not show it again; the names are
// read after StoreInTransaction has renumbered.
void TDiveStore::ReportWarnings() {
    if (!m_repeatsLeftOut.empty()) {
        // Named by the number the dive list shows, known only after the renumbering.
        QStringList names;
        for (const auto& [idx, date] : m_repeatsLeftOut)
            names << QStringLiteral("dive %1 (%2)").arg(DiveNumberOf(idx)).arg(date);
        m_repeatsLeftOut.clear();
        prompts().beep(platform::Beep::Information);
        prompts().warning(RepeatsLeftOutText(names));
    }
    if (!m_uncalculated.empty()) {
        // Named by the number the dive list shows, known only after the renumbering.
        QStringList names;
        for (const auto& [idx, date] : m_uncalculated)
            names << QStringLiteral("dive %1 (%2)").arg(DiveNumberOf(idx)).arg(date);
        m_uncalculated.clear();
        prompts().beep(platform::Beep::Information);
        prompts().warning(UncalculatedProfilesText(names));
    }
    ReportUnstoredValues();
}

// 0 when the row is gone or has no number.
qint64 TDiveStore::DiveNumberOf(int idx) {
    Statement number(m_db,
                     QStringLiteral(R"(SELECT "DiveNumber" FROM "Dives" WHERE "Idx" = :idx)"));
    number.bind(QStringLiteral(":idx"), idx);
    return number.step() && !number.isNull(0) ? number.integer(0) : 0;
}

void TDiveStore::ReportUnstoredValues() {
    if (m_unstored.isEmpty())
        return;
    // Named by the number the dive list shows, known only after the renumbering.
    std::vector<std::pair<qint64, TUnstoredDive>> numbered;
    for (auto it = m_unstored.cbegin(); it != m_unstored.cend(); ++it) {
        const qint64 n = DiveNumberOf(it.key());
        numbered.push_back({n, {QStringLiteral("Dive %1").arg(n), it.value()}});
    }
    // Sorted by dive number, stable so that dives of equal number keep the map's order.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<TUnstoredDive> dives;
    for (const auto& d : numbered)
        dives << d.second;
    m_unstored.clear();
    prompts().beep(platform::Beep::Information);
    prompts().warning(UnstoredValuesText(dives));
}

void TDiveStore::LoadKnownDives() {
    // Replaces, never extends, what was loaded before, so every walk compares against the table as
    // it is now.
    m_known = TKnownDives();
    Statement st(m_db, sql::dives::KnownDives);
    while (st.step()) {
        m_known.Add(std::uint32_t(st.integer(0)), std::uint32_t(st.integer(1)), st.integer(2));
        // A dive without time counter is also recorded by column 3, which the handheld path
        // compares with the date in units of 1/172800 day.
        if (st.integer(0) == 0 && !st.value(3).isNull())
            m_known.AddWithoutCounter(std::uint32_t(st.integer(1)), st.integer(2), st.integer(3));
    }
}

int TDiveStore::KnownDiveIdx(std::uint32_t counter, std::uint32_t number, std::int64_t type,
                             double date) {
    // A counter of 0 looks the dive up by its date instead, rounded to 1/172800 day: 45000.25
    // gives 7776043200. Returns 0 when no dive matches.
    Statement st(m_db,
                 counter != 0 ? sql::dives::ComputerDiveByCounter : sql::dives::ComputerDiveByTime);
    st.bind(QStringLiteral(":n"), qint64(number));
    st.bind(QStringLiteral(":t"), qint64(type));
    if (counter != 0)
        st.bind(QStringLiteral(":c"), qint64(counter));
    else
        st.bind(QStringLiteral(":h"), qint64(std::llround(date * 172800)));
    return st.step() ? int(st.integer(0)) : 0;
}

int TDiveStore::StoreInTransaction(const QByteArray& Image, TDCIdent id, double PCTime,
                                   const THandheldRecords& Handheld, int Version, qint64 StartNo,
                                   bool ProgressByPosition) {
    int showIdx = m_services.CurrentDiveIdx();
    const qint64 firstNumber = m_services.FirstDiveNumber();
    // The caller's StartNo is used only when it is not -1 and the services give no first number:
    // StartNo 50 with FirstDiveNumber -1 starts at 50, with FirstDiveNumber 12 at 12.
    const qint64 startNo = (StartNo == -1 || firstNumber != -1) ? firstNumber : StartNo;
    // Template values and known dives are loaded once, before the first row is written.
    m_services.PrepareTemplateValues();
    LoadKnownDives();

    const auto progress = [&](int position) {
        if (ProgressByPosition)
            m_services.SetStoreProgress(position);
        else
            m_services.StepStoreProgress();
    };

    int count = 0;
    TAppendedDives appended; // the dives this store made, against repeats of them
    // By the place of a record in the run: the Idx of the dive it made.
    std::vector<int> madeIdx(Handheld.size(), 0);
    // Only a first dive this store actually inserted (Idx above 0) can be named; the date shown is
    // the repeating record's own.
    const auto repeatLeftOut = [&](std::size_t first, double date) {
        if (first < madeIdx.size() && madeIdx[first] > 0)
            m_repeatsLeftOut.push_back(
                {madeIdx[first], DateTimeOfDay(date).toString(QStringLiteral("yyyy-MM-dd HH:mm"))});
    };
    std::size_t n = 0;     // dive records handled by the walk
    bool unwalked = false; // an image of records the walk cannot read
    qsizetype unreadFrom = -1;
    int sharedKeys = 0;
    int blockLength = PreDiveBlockLength(id.ModelCode, Version);
    if (IsSupportedFamily(ModelFamilyOf(id)) && blockLength > 0) {
        const TImageWalk walk = WalkImage(Image, id, blockLength, Version, PCTime, Handheld,
                                          Options, m_known, appended);
        n = walk.Records.size();
        unreadFrom = walk.UnreadFrom;
        sharedKeys = walk.SharedKeys;
        const std::vector<TWalked>& walked = walk.Records;
        const std::vector<TFate>& fates = walk.Fates;
        // The services decode the new dives' profiles ahead while the rows are written.
        std::vector<TProfileRequest> expected;
        // The requests list the new dives in walk order, the same order in which DecodeProfile is
        // called below.
        for (std::size_t i = 0; i < walked.size(); ++i)
            if (fates[i] == TFate::New)
                expected.push_back({walked[i].Record.Stream, walked[i].Record.Block,
                                    ModelFamilyOf(walked[i].Ident)});
        // Clears the expected profiles when this block ends, by return or by exception, so no
        // request outlives the walk.
        struct TExpectation {
            TStoreServices& services;
            ~TExpectation() { services.ExpectProfiles({}); }
        } expectation{m_services};
        m_services.ExpectProfiles(std::move(expected));

        // Grows madeIdx when the image holds more records than the handheld list, so every walked
        // record has a slot.
        madeIdx.resize(std::max(madeIdx.size(), walked.size()), 0);
        for (std::size_t i = 0; i < walked.size(); ++i) {
            const TWalked& w = walked[i];
            if (fates[i] == TFate::Repeat && walk.RepeatWithOtherDetails[i])
                repeatLeftOut(*walk.RepeatWithOtherDetails[i], w.Date);
            // A known dive is only updated, and only with the Update option and a dive found for
            // this computer type; shallow and repeated records write no row.
            if (fates[i] == TFate::Known) {
                // The dive of this computer: another model may share its serial and counter.
                if (Options.Update)
                    if (const int idx = KnownDiveIdx(w.Counter, w.Ident.SerialNumber,
                                                     DiveComputerTypeOf(w.Ident), w.Date);
                        idx > 0)
                        UpdateDive(idx, 0, 0, w.Ref);
            } else if (fates[i] == TFate::New) {
                // When no facts come back the dive is still appended, without them.
                const auto facts = m_services.DecodeProfile(w.Record.Stream, w.Record.Block,
                                                            ModelFamilyOf(w.Ident));
                // Each appended dive becomes the one to show, so the last one wins.
                showIdx = AppendDive(facts ? &*facts : nullptr, &w.Ident, w.Date, w.Record.Block,
                                     w.Record.Stream, w.Ref);
                madeIdx[i] = showIdx;
                ++count;
            }
            progress(int(std::min<qsizetype>(w.Next, INT32_MAX)));
        }
    } else {
        // A supported family without a known block length (model types 0-2 reported directly)
        // cannot be walked; an image with only its length prefix has nothing to walk.
        unwalked = IsSupportedFamily(ModelFamilyOf(id)) ? Image.size() > 4 : !Image.isEmpty();
    }

    // Handheld records beyond the image's dives: dives without raw data.
    const std::size_t total = Handheld.size();
    std::size_t leftOut = 0;
    // Progress restarts with one step per entry past the walk.
    if (total > n) {
        if (ProgressByPosition)
            m_services.ShowStoreProgress(true, int(total - n));
        // A dive from the image stays the one shown; only when the walk added none does the last
        // handheld dive take its place.
        const bool walkAppended = count > 0;
        for (std::size_t j = n; j < total; ++j) {
            const THandheldRef ref = THandheldRef::At(Handheld, j);
            int appendedIdx = 0;
            if (ref.CE) {
                const TLogEntryCE& r = *ref.CE;
                // The counter comes from offset 16 of the CE header, where UpdateFromCE also reads
                // it.
                const std::uint32_t counter = ReadU32(r.Header, 16);
                if (r.Header.isEmpty()) {
                    // Its dive lies in a record of the image the walk did not read: there is
                    // nothing else to store it from.
                    ++leftOut;
                } else if (counter != 0 ? m_known.IsKnownDive(counter, id.SerialNumber,
                                                              DiveComputerTypeOf(id))
                                        : m_known.IsKnownWithoutCounter(
                                              id.SerialNumber, DiveComputerTypeOf(id),
                                              std::llround(r.Date * 172800))) {
                    // A dive without counter is known by its moment of immersion; another model
                    // of the same serial and counter is another dive.
                    if (Options.Update)
                        if (const int idx = KnownDiveIdx(counter, id.SerialNumber,
                                                         DiveComputerTypeOf(id), r.Date);
                            idx > 0)
                            UpdateDive(idx, 0, 0, ref);
                } else {
                    // Its header and profile are the computer's record; a dive without counter
                    // is told apart by its whole entry.
                    const TAppendedDives::TMade made{
                        DiveComputerTypeOf(id), counter != 0 ? r.Header : QByteArray(),
                        counter != 0 ? r.OldProfile : QByteArray(), ref, j};
                    // A repeat adds nothing; it is named only when its entry differs from the
                    // first one's.
                    if (const TAppendedDives::TMade* first =
                            appended.Repeated(counter, id.SerialNumber, made)) {
                        if (!SameEntry(first->Record, ref))
                            repeatLeftOut(first->Order, r.Date);
                    } else {
                        // A header whose first 32-bit word is below 256 gives a dive without
                        // block; any other is stored in the older format, its flags rebuilt from
                        // the old profile.
                        if (ReadU32(r.Header, 0) < 256) {
                            appendedIdx = AppendDive(nullptr, &id, r.Date, {}, {}, ref);
                        } else {
                            const QByteArray log =
                                OlderFormatLog(OlderFormatFlags(id.ModelCode, r.OldProfile));
                            appendedIdx = AppendDive(nullptr, &id, r.Date, log, r.OldProfile, ref);
                        }
                        // Recorded right after appending, so later entries of the run can match
                        // this one.
                        appended.Add(counter, id.SerialNumber, made);
                    }
                }
            } else if (ref.Palm) {
                // A Palm entry has no counter of its own: one is made from its date, with computer
                // number and type 0.
                const std::uint32_t counter = TimeCounterOfDate(ref.Palm->Date);
                const TAppendedDives::TMade made{0, {}, {}, ref, j};
                // Two Palm entries of one key repeat each other only when their entries are the
                // same, as their block and stream are empty.
                if (!m_known.IsKnownDive(counter, 0) && !appended.Repeated(counter, 0, made)) {
                    appendedIdx = AppendDive(nullptr, nullptr, ref.Palm->Date, {}, {}, ref);
                    appended.Add(counter, 0, made);
                }
            }
            // appendedIdx stays 0 for a left-out, known or repeated entry, which then counts
            // nothing.
            if (appendedIdx > 0) {
                madeIdx[j] = appendedIdx;
                ++count;
                if (!walkAppended)
                    showIdx = appendedIdx;
            }
            progress(int(j - n));
        }
    }

    // Bytes from the unreadable record to the end: an image of 10000 bytes unread from 8200
    // reports 1800.
    const qsizetype unread = unreadFrom >= 0 ? Image.size() - unreadFrom : 0;
    if (unwalked || leftOut > 0 || unread > 0 || sharedKeys > 0) {
        QStringList lines;
        // The model code is shown as two uppercase hex digits: 10 gives 0A.
        if (unwalked)
            lines << QStringLiteral("This version of Fathomlog does not support your dive "
                                    "computer model: ") +
                         QStringLiteral("%1").arg(id.ModelCode, 2, 16, QLatin1Char('0')).toUpper() +
                         QStringLiteral(".");
        if (leftOut == 1)
            lines << QStringLiteral("1 entry was left out.");
        else if (leftOut > 1)
            lines << QStringLiteral("%1 entries were left out.").arg(leftOut);
        if (unread > 0)
            lines << DamagedRecordText(unread);
        if (sharedKeys > 0)
            lines << SharedTimeText(sharedKeys);
        prompts().beep(platform::Beep::Information);
        // All notes go in one prompt, a line each, shown before the transaction commits.
        prompts().warning(lines.join(QLatin1Char('\n')));
    }

    // Renumbering runs only when a dive was added, with showIdx as the dive chosen last.
    if (count > 0)
        m_services.RenumberDives(startNo, showIdx);
    return count;
}

// Out-of-range values leave the row before the SQL is built, so the statement and its :p0, :p1 ...
// bindings follow the same remaining columns in the same iteration order.
int TDiveStore::InsertDive(TDiveRow row) {
    const QStringList refused = UnsetUnstorableValues(row);
    Statement st(m_db, InsertDiveSql(row));
    int i = 0;
    for (auto it = row.Values().cbegin(); it != row.Values().cend(); ++it, ++i)
        st.bind(QStringLiteral(":p%1").arg(i), it.value());
    st.execute();
    const int idx = int(m_db.lastInsertRowId());
    // The new Idx joins m_appended, which makes WriteColumns, the tank rule and the Palm keep rule
    // treat it as a dive of this store.
    m_appended.insert(idx);
    SetOutTime(idx);
    if (!refused.isEmpty())
        m_unstored[idx] << refused;
    return idx;
}

void TDiveStore::SetOutTime(int idx) {
    Statement st(m_db, sql::dives::SetOutTime);
    st.bind(QStringLiteral(":idx"), idx);
    st.execute();
}

// A dive of this store runs through UnsetUnstorableValues as InsertDive does; a dive stored before
// goes through DropUnstorableValues instead. Either way the refused values are noted under the
// dive.
void TDiveStore::WriteColumns(int idx, TDiveRow row) {
    const QStringList refused =
        IsAppended(idx) ? UnsetUnstorableValues(row) : DropUnstorableValues(row);
    if (!refused.isEmpty())
        m_unstored[idx] << refused;
    // Nothing left to write means no statement and no new out time.
    if (row.Values().isEmpty())
        return;
    Statement st(m_db, WriteDiveColumnsSql(row));
    int i = 0;
    for (auto it = row.Values().cbegin(); it != row.Values().cend(); ++it, ++i)
        st.bind(QStringLiteral(":p%1").arg(i), it.value());
    st.bind(QStringLiteral(":idx"), idx);
    st.execute();
    SetOutTime(idx);
}

int TDiveStore::AppendDive(const TProfileFacts* Profile, const TDCIdent* Ident, double Date,
                           const QByteArray& PreDive, const QByteArray& ProfileData,
                           THandheldRef Record) {
    TDiveRow row;
    {
        Statement last(m_db, sql::dives::MaxDiveNumber);
        // A provisional number, one above the highest stored or 1 in an empty table; RenumberDives
        // sets the numbers the dive list shows.
        row.Set(dives::DiveNumber, last.step() && !last.isNull(0) ? last.integer(0) + 1 : 1);
    }
    // The date splits into day and time of day: 45000.75 gives Date 45000 and Immersion 0.75. A
    // Palm entry without a time leaves Immersion null.
    const double day = std::floor(Date);
    row.Set(dives::Date, day);
    if (Record.Palm && Record.Palm->TimeLeftOut)
        row.Set(dives::Immersion, QVariant());
    else
        row.Set(dives::Immersion, Date - day);
    const TDiveRow tmpl = m_services.TemplateValues();
    row.Take(tmpl);

    const bool withBlock = !PreDive.isEmpty();
    const int modelType = Ident ? Ident->ModelCode : 0;
    QByteArray block = PreDive;
    if (withBlock) {
        // The row's Log holds the widened block, so a short block of model type 24 or 28 is kept
        // in the long layout.
        block = WidenPreDiveBlock(PreDive, modelType);
        if (Ident) {
            row.Set(dives::DiveComputerType, qint64(DiveComputerTypeOf(*Ident)));
            row.Set(dives::DiveComputerNumber, qint64(Ident->SerialNumber));
        }
        row.Set(dives::Log, block);
        row.Set(dives::Profile, ProfileData);
        if (Profile) {
            row.Set(dives::MaxWaterTemperature, Profile->MaxTemperatureCelsius);
            if (Profile->GaugeMode) {
                row.Set(dives::DesatAfter, -1.0);
                row.Set(dives::NoFly, 2.0);
                row.Set(dives::NostopDeco, -9999);
            } else {
                // A DesatTime of 115 gives (115 + 5) / 1440 = 0.0833 day; a NoFlyTime of 130 gives
                // ceil(2.17) = 3, and 3 / 24 = 0.125 day.
                row.Set(dives::DesatAfter, (Profile->DesatTime + 5) / 1440.0);
                row.Set(dives::NoFly, std::ceil(Profile->NoFlyTime / 60.0) / 24.0);
                row.Set(dives::NostopDeco, int(Profile->NostopDecoMin));
            }
        } else {
            // Without profile facts the after-dive values carry their unset marks, and NoFly reads
            // 0.
            row.Set(dives::DesatAfter, -1.0);
            row.Set(dives::NoFly, 0.0);
            row.Set(dives::NostopDeco, -9999);
        }
        // Only a block of the type's own length carries the type's columns.
        if (Ident && block.size() == PreDiveBlockLength(modelType))
            ApplyPreDiveBlock(row, modelType, block);
    } else {
        // Without a computer record every value the block or profile would give is marked unset,
        // and the counter is derived from the date.
        for (const TDivesColumn& c : {dives::DesatBefore, dives::DesatAfter, dives::NoFlyBefore,
                                      dives::NoFly, dives::Intvl, dives::DepthLimit})
            row.Set(c, -1.0);
        row.Set(dives::NostopDeco, -9999);
        row.Set(dives::TimeLimit, -1);
        row.Set(dives::DiveTimeCounter, qint64(TimeCounterOfDate(Date)));
        // Kept so that a re-import finds the dive again by counter and computer, and knows the
        // computer as its own.
        if (Ident) {
            row.Set(dives::DiveComputerType, qint64(DiveComputerTypeOf(*Ident)));
            row.Set(dives::DiveComputerNumber, qint64(Ident->SerialNumber));
        }
    }

    const int idx = InsertDive(row);
    // The handheld entry is merged right after the insert, so it can overwrite template and block
    // values before the dive types are read.
    UpdateDive(idx, 0, 0, Record);

    // Dive types read the row as the record left it.
    double o2 = 0;
    int nostopDeco = 0, alarms = 0;
    {
        Statement st(m_db, sql::dives::DiveTypeFacts);
        st.bind(QStringLiteral(":idx"), idx);
        if (st.step()) {
            o2 = st.real(0);
            nostopDeco = int(st.integer(1));
            alarms = int(st.integer(2));
        }
    }
    QStringList types;
    if (withBlock) {
        // Markers need decoded samples, so a dive without profile facts gets none.
        if (Profile)
            PlaceMarkers(idx, *Profile, AutomaticMarkers(*Profile, modelType, Options.Markers));
        types = AutomaticDiveTypes(Profile, int(row.Int(dives::DiveComputerType)), o2, nostopDeco,
                                   alarms);
    } else if (o2 > 21) {
        // A dive without block is typed Nitrox only above 21: 32 qualifies, 21 does not.
        types << QStringLiteral("Nitrox");
    }
    for (const QString& t : types)
        m_services.AddRelation(QStringLiteral("TypeRelation"), QStringLiteral("Type"), t, idx);

    // Each new dive gets the default items of these five lookups; an item the entry already linked
    // is skipped.
    for (const char* lookup : {"Buddy", "Gear", "Activity", "Type", "Fish"})
        CreateDefaultItemRelation(QString::fromLatin1(lookup),
                                  QString::fromLatin1(lookup) + QStringLiteral("Relation"), idx);
    m_services.ReopenAfterAppend();
    return idx;
}

void TDiveStore::PlaceMarkers(int diveIdx, const TProfileFacts& p,
                              const std::vector<TAutoMarker>& markers) {
    // Each marker takes its sample's time and depth, with the last sample's time as the span; a
    // sample index past the end is skipped.
    if (p.Samples.empty())
        return;
    const double span = p.Samples.back().Time;
    for (const TAutoMarker& m : markers) {
        if (m.Sample >= p.Samples.size())
            continue;
        const auto& s = p.Samples[m.Sample];
        SaveMarker(m_db, diveIdx, m.Text, s.Time, s.Depth, span, p.MaxDepth);
    }
}

void TDiveStore::UpdateDive(int Idx, std::uint32_t Counter, std::uint32_t Number,
                            THandheldRef Record) {
    // No handheld entry, or no dive under these keys, leaves the table unchanged.
    if (Record.empty())
        return;
    const auto dive = FindDive(m_db, Idx, Counter, Number);
    if (!dive)
        return;
    if (Record.CE)
        UpdateFromCE(dive->Idx, *Record.CE);
    else
        UpdateFromPalm(dive->Idx, *Record.Palm);
}

void TDiveStore::UpdateFromCE(int idx, const TLogEntryCE& r) {
    // Read again by Idx; UpdateDive has just found this dive.
    const TStoredDive d = *FindDive(m_db, idx, 0, 0);
    const bool older = d.Older();
    const int family = ModelFamily(std::int32_t(d.DiveComputerType));
    TDiveRow row;
    const TFamilyLayout& rules = FamilyLayoutOf(family);
    // Only a dive with its computer's block has pressures the computer keeps.
    const bool block = !d.Log.isEmpty();
    // Pressures come from the entry unless the dive is older-format, or carries its computer's
    // block and the layout says the computer keeps those pressures.
    WriteCEColumns(row, r, !older && !(block && rules.ComputerKeepsFirstTankPressures),
                   !older && !(block && rules.ComputerKeepsLaterTankPressures));

    const TDiveRow tmpl = m_services.TemplateValues();
    // A value of the dive's tanks or site outside its range is left out like the row's own.
    const auto storable = [&](const char* table, const char* column, double value) {
        const TColumnRange* range =
            ColumnRangeOf(QString::fromLatin1(table), QString::fromLatin1(column));
        // A column without a range always counts as storable.
        if (!range || StorableValue(*range, value))
            return true;
        m_unstored[idx] << OutsideRangeText(*range, RangeValueText(*range, value));
        return false;
    };
    const auto tank = [&](const QString& type, std::uint32_t millilitres,
                          const TDivesColumn& templateTank) -> QVariant {
        // No tank of a volume it does not have; a dive stored before keeps its own.
        if (!storable("Tank", "Volume", millilitres / 1000.0))
            return QVariant();
        // The volume is given in millilitres and the tank found by litres: 12000 gives a 12 l
        // tank, with the nominal pressure of the template's tank for that slot.
        const double volume = millilitres;
        int tankIdx = -1;
        const int typeIdx =
            m_services.FindOrAddLookupRow(QStringLiteral("TankType"), type, 1, 1, 1, 1);
        if (typeIdx >= 0) {
            const double nominal = m_services.TankFieldValue(QStringLiteral("NominalPressure"),
                                                             int(tmpl.Int(templateTank)));
            tankIdx = m_services.FindOrAddTank(typeIdx, volume / 1000.0, nominal);
        }
        // When no tank type or tank can be had, the dive gets a tank named ---.
        return tankIdx >= 0 ? tankIdx : m_services.AddNamedTank(QStringLiteral("---"));
    };
    for (const auto& [column, type, volume] :
         {std::tuple{dives::Tank1Idx, r.Tank1Type, r.Tank1Volume},
          {dives::Tank2Idx, r.Tank2Type, r.Tank2Volume},
          {dives::Tank3Idx, r.Tank3Type, r.Tank3Volume}}) {
        const QVariant tankIdx = tank(type, volume, column);
        if (!tankIdx.isNull() || IsAppended(idx))
            row.Set(column, tankIdx);
    }

    const auto lookup = [&](const TDivesColumn& column, const char* table, const QString& text) {
        const int i = m_services.FindOrAddLookupRow(QString::fromLatin1(table), text, 1, 1, 1, 1);
        // A lookup that yields no row leaves the column as it is.
        if (i >= 0)
            row.Set(column, i);
    };
    lookup(dives::SuitIdx, "Suit", r.Suit);
    lookup(dives::WeatherIdx, "Weather", r.Weather);
    lookup(dives::SurfaceIdx, "Surface", r.Surface);
    lookup(dives::UnderwaterIdx, "Underwater", r.Underwater);

    // A site is made only when the entry names a location or a site; without a site the location's
    // text names it, without a location --- is used.
    if (!r.Location.trimmed().isEmpty() || !r.Site.trimmed().isEmpty()) {
        const QString dash = QStringLiteral("---");
        const int water = m_services.FindOrAddLookupRow(
            QStringLiteral("Water"), r.Water.trimmed().isEmpty() ? dash : r.Water, 1, 1, 1, 1);
        const int platform =
            m_services.FindOrAddLookupRow(QStringLiteral("Platform"), dash, 1, 1, 1, 1);
        const int bottom =
            m_services.FindOrAddLookupRow(QStringLiteral("Bottom"), dash, 1, 1, 1, 1);
        QString location = r.Location, site = r.Site;
        if (site.trimmed().isEmpty())
            site = location;
        else if (location.trimmed().isEmpty())
            location = dash;
        const int locationIdx =
            m_services.FindOrAddLookupRow(QStringLiteral("Location"), location, 1, 1, 1, 1);
        const int siteIdx = m_services.FindOrAddLookupRow(QStringLiteral("Site"), site, locationIdx,
                                                          water, platform, bottom);
        if (siteIdx >= 0) {
            row.Set(dives::SiteIdx, siteIdx);
            const CoordinatePair texts = SplitCoordinates(r.Coordinates);
            // A half that cannot be read stays unset and is named; a missing one stays unset.
            const auto coordinate = [&](const QString& text, TCoordinateAxis axis,
                                        const char* column) -> std::optional<double> {
                if (text.trimmed().isEmpty())
                    return std::nullopt;
                const std::optional<double> value = ReadCoordinate(text, axis);
                if (!value) {
                    m_unstored[idx] << QStringLiteral("%1: '%2' is no position")
                                           .arg(QLatin1String(column), text.trimmed());
                    return std::nullopt;
                }
                if (!storable("Site", column, *value))
                    return std::nullopt;
                return value;
            };
            const std::optional<double> lat =
                coordinate(texts.First, TCoordinateAxis::Latitude, "Latitude");
            const std::optional<double> lon =
                coordinate(texts.Second, TCoordinateAxis::Longitude, "Longitude");
            // Each half is written to the site on its own; a half left unset keeps the site's
            // stored value.
            for (const auto& [sql, value] : {std::pair{sql::lookups::SetSiteLatitude, lat},
                                             {sql::lookups::SetSiteLongitude, lon}}) {
                if (!value)
                    continue;
                Statement st(m_db, sql);
                st.bind(QStringLiteral(":v"), *value);
                st.bind(QStringLiteral(":idx"), siteIdx);
                st.execute();
            }
        }
    }

    // An older-format dive has none of these values, so they are marked unset.
    if (older) {
        for (const TDivesColumn& c : {dives::DesatBefore, dives::DesatAfter, dives::NoFlyBefore,
                                      dives::NoFly, dives::DepthLimit})
            row.Set(c, -1.0);
        row.Set(dives::SecFact, -1);
        row.Set(dives::TimeLimit, -1);
    }

    QStringList types;
    const QByteArray& h = r.Header;
    if (!h.isEmpty()) {
        // Values from the CE header override what the row holds: an interval of 0 gives -1, a
        // maximum depth of 1850 gives 18.5 m, a start pressure of 25600 gives 200 bar.
        const std::uint16_t interval = ReadU16(h, 50);
        row.Set(dives::Intvl, interval == 0 ? -1.0 : interval / 1440.0);
        row.Set(dives::DiveTime, ReadU16(h, 44) / 1440.0);
        row.Set(dives::MaxDepth, ReadU16(h, 42) / 100.0);
        row.Set(dives::O2Fraction, double(ReadU16(h, 48)));
        row.Set(dives::MinWaterTemperature, ReadI16(h, 46) / 10.0);
        row.Set(dives::DiveTimeCounter, qint64(ReadU32(h, 16)));
        row.Set(dives::AltitudeIdx, int(ReadU16(h, 58)));
        row.Set(dives::PPO2Limit, ReadU16(h, 60) / 1000.0);
        row.Set(dives::PStart, ReadU16(h, 54) / 128.0);
        row.Set(dives::PEnd, ReadU16(h, 56) / 128.0);
        row.Set(dives::PReserveLimit, ReadU16(h, 66) / 128.0);
        // Only an older-format dive has a flags word, the first two bytes of its Log; any other
        // reads 0 and gets no type from it.
        const std::uint16_t word = older ? ReadU16(d.Log, 0) : 0;
        if (word & 0x100)
            types << QStringLiteral("Nitrox");
        if (word & 0x200)
            types << QStringLiteral("SCR");
        if (!d.Profile.isEmpty()) {
            // Gas used is start minus end pressure from the header: 200 and 50 bar give 150.
            const double used = row.Num(dives::PStart) - row.Num(dives::PEnd);
            std::optional<TStoreServices::TOldProfileFacts> old;
            try {
                // The stored altitude index is passed one higher.
                old = m_services.DecodeOldProfile(ReadU16(h, 58) + 1, word, int(d.DiveComputerType),
                                                  0, used, d.Profile);
            } catch (const EProfileNotCalculated&) {
                // The dive stays, without the values only its profile gives.
                m_uncalculated.push_back(
                    {idx, DateTimeOfDay(r.Date).toString(QStringLiteral("yyyy-MM-dd HH:mm"))});
            }
            if (old) {
                const int n = old->NZDecFresh;
                // Values above 127 are stored as negatives: 130 gives -2, 20 stays 20.
                row.Set(dives::NostopDeco, n > 127 ? 128 - n : n);
                if (old->DiveTypeBits & 4)
                    types << QStringLiteral("No stop");
                if (old->DiveTypeBits & 8)
                    types << QStringLiteral("Decompression");
                // The Log is rebuilt with the decoded type bits as its flags word, keeping the
                // older-format tag.
                row.Set(dives::Log, OlderFormatLog(std::uint16_t(old->DiveTypeBits)));
            }
        }
    }
    WriteColumns(idx, row);

    for (const QString& t : types)
        m_services.AddRelation(QStringLiteral("TypeRelation"), QStringLiteral("Type"), t, idx);
    for (const QString& b : r.Buddies)
        m_services.AddRelation(QStringLiteral("BuddyRelation"), QStringLiteral("Buddy"), b, idx);
    for (const QString& g : r.Gear)
        m_services.AddRelation(QStringLiteral("GearRelation"), QStringLiteral("Gear"), g, idx);

    // Entry markers are placed only for a dive with its computer's block, decoded again to map
    // each sample index to its time and depth; an index outside the samples is skipped.
    if (!older && !d.Log.isEmpty() && !r.Markers.empty()) {
        const auto p = m_services.DecodeProfile(d.Profile, d.Log, family);
        if (p && !p->Samples.empty()) {
            std::vector<TAutoMarker> markers;
            for (const TMarkerCE& m : r.Markers)
                if (m.SampleIndex >= 0 && std::size_t(m.SampleIndex) < p->Samples.size())
                    markers.push_back({m.Text, std::size_t(m.SampleIndex)});
            PlaceMarkers(idx, *p, markers);
        }
    }
}

void TDiveStore::UpdateFromPalm(int idx, const TLogEntryPalm& r) {
    // Read again by Idx, as in UpdateFromCE.
    const TStoredDive d = *FindDive(m_db, idx, 0, 0);
    const TFamilyLayout& rules = FamilyLayoutOf(ModelFamily(std::int32_t(d.DiveComputerType)));
    const bool noLog = d.Log.isEmpty();
    // A dive stored before keeps what the file leaves out, and so does a new one with its
    // computer's record: it holds what the computer and the template gave, as a download would.
    const bool keep = !IsAppended(idx) || !noLog;
    TDiveRow row;
    WritePalmColumns(row, r, noLog, keep);

    // Tanks: which record tank goes to which of the dive's tanks.
    static const TDivesColumn idxCol[] = {dives::Tank1Idx, dives::Tank2Idx, dives::Tank3Idx};
    static const TDivesColumn startCol[] = {dives::PStart, dives::PStart2, dives::PStart3};
    static const TDivesColumn endCol[] = {dives::PEnd, dives::PEnd2, dives::PEnd3};
    static const TDivesColumn o2Col[] = {dives::O2Fraction, dives::O2Fraction2, dives::O2Fraction3};
    static const TDivesColumn ppo2Col[] = {dives::PPO2Limit, dives::PPO2Limit2, dives::PPO2Limit3};
    // Puts one record tank into one of the dive's tank slots: its tank Idx when it has one, its
    // pressures only where the stored ones are 0, and its gas only on request and where allowed.
    const auto put = [&](const TPalmTank& t, int tank, bool gas) {
        if (t.Idx >= 0)
            row.Set(idxCol[tank], t.Idx);
        if (d.PStart[tank] == 0)
            SetPalmColumn(row, startCol[tank], t.PStart, keep);
        if (d.PEnd[tank] == 0)
            SetPalmColumn(row, endCol[tank], t.PEnd, keep);
        // The first gas is written only to a dive without block; later gases unless the layout
        // keeps them in the computer.
        const bool gasAllowed = tank == 0 ? noLog : !rules.ComputerKeepsLaterGases;
        if (gas && gasAllowed) {
            SetPalmColumn(row, o2Col[tank], t.O2, keep);
            SetPalmColumn(row, ppo2Col[tank], t.PPO2Limit, keep);
        }
    };
    const std::size_t count = r.Tanks.size();
    // The record's second and third tanks change slots when the computer keeps later gases and the
    // dive has a third gas but no second, or when the entry has two tanks and the dive no third
    // gas: the second then goes to slot 3 with its gas, the third to slot 2 without it.
    const bool crossed =
        (rules.ComputerKeepsLaterGases && d.O2Fraction2 == 0 && d.O2Fraction3 != 0) ||
        (count == 2 && d.O2Fraction3 == 0);
    if (crossed) {
        if (count > 2)
            put(r.Tanks[2], 1, false);
        if (count > 1)
            put(r.Tanks[1], 2, true);
    } else {
        if (count > 2)
            put(r.Tanks[2], 2, true);
        if (count > 1)
            put(r.Tanks[1], 1, true);
    }
    if (count > 0)
        put(r.Tanks[0], 0, true);

    const int weather =
        m_services.FindOrAddLookupRow(QStringLiteral("Weather"), r.Weather, 1, 1, 1, 1);
    if (weather >= 0)
        row.Set(dives::WeatherIdx, weather);
    WriteColumns(idx, row);

    for (const QString& b : r.Buddies)
        m_services.AddRelation(QStringLiteral("BuddyRelation"), QStringLiteral("Buddy"), b, idx);
    for (const QString& g : r.Gear)
        m_services.AddRelation(QStringLiteral("GearRelation"), QStringLiteral("Gear"), g, idx);
    for (const QString& t : r.DiveTypes)
        m_services.AddRelation(QStringLiteral("TypeRelation"), QStringLiteral("Type"), t, idx);
}

bool TDiveStore::RelationExists(const QString& relationTable, int diveIdx, int idx) {
    // Only a table whose statement set names it as the relation counts; any other gives false.
    const auto* statements = sql::relations::Of(relationTable);
    if (!statements || relationTable != QLatin1String(statements->Relation))
        return false;
    Statement st(m_db, statements->Exists);
    st.bind(QStringLiteral(":idx"), idx);
    st.bind(QStringLiteral(":dive"), diveIdx);
    return st.step();
}

void TDiveStore::CreateDefaultItemRelation(const QString& lookupTable, const QString& relationTable,
                                           int diveIdx) {
    const auto* statements = sql::relations::Of(lookupTable);
    // Nothing is linked unless both names belong to the same statement set.
    if (!statements || lookupTable != QLatin1String(statements->Lookup) ||
        relationTable != QLatin1String(statements->Relation))
        return;
    std::vector<int> items;
    {
        // All default items are read before any is added, and each is added only when the dive is
        // not yet linked to it.
        Statement st(m_db, statements->DefaultItems);
        while (st.step())
            items.push_back(int(st.integer(0)));
    }
    for (int item : items) {
        if (RelationExists(relationTable, diveIdx, item))
            continue;
        Statement add(m_db, statements->Add);
        add.bind(QStringLiteral(":dive"), diveIdx);
        add.bind(QStringLiteral(":idx"), item);
        add.execute();
    }
}
