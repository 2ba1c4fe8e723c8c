/*
 * Turns a CE archive file into stored dives. The file is read up to a size limit. The parsed
 * entries then go through three steps in a fixed order: dates outside 1900 to 2099 are dropped,
 * texts are cleaned and fitted to the logbook's columns, and entries are grouped per dive
 * computer. The user is asked about an unknown computer before anything is written. The lookup
 * texts and every group are then written in one transaction. Deferred store warnings, left-out
 * models, dropped dates and cut texts are reported only after the commit.
 */
#include "exchange/roamwise/RoamwiseImport.h"

#include "core/base/AppContext.h"
#include "core/store/MemoryImage.h"
#include "core/store/StoreDives.h"
#include "exchange/roamwise/LogImage.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/Prompts.h"
#include "platform/fileread/RegularFile.h"
#include "platform/progress/ReadProgressSink.h"
#include "platform/time/DateTime.h"

#include <algorithm>

namespace roamwise {

namespace {

// The logbook's lookup tables of the archive's lists, in the lists' order.
const char* const kLookupTables[asd::LookupListCount] = {"Suit", "Weather", "Water", "Surface",
                                                         "Underwater"};

// Writes `v` little-endian at byte `at`, so the four bytes from `at` must already exist; for
// example v = 260 gives the bytes 4, 1, 0, 0.
void PutU32(QByteArray& b, int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// The entry claims a raw record of the dive computer's own.
bool IsRebuilt(const asd::TEntry& e) {
    // An entry that fails either header test keeps its own header and old profile in
    // HandheldRecord instead of being rebuilt into the group's image.
    return e.HeaderU32(0) < 256 && e.HeaderU32(12) > 0;
}

// Shows one warning per left-out model, with its code as two upper-case hex digits (code 10 shows
// "0A"), and a count worded for one entry or for several.
void ShowLeftOut(const std::vector<TLeftOut>& leftOut) {
    for (const TLeftOut& l : leftOut) {
        const QString model = QStringLiteral("%1").arg(l.ModelCode, 2, 16, QLatin1Char('0'));
        prompts().beep(platform::Beep::Information);
        prompts().warning(
            QStringLiteral("This version of Fathomlog does not support your dive computer "
                           "model: %1.\n")
                .arg(model.toUpper()) +
            (l.Count == 1 ? QStringLiteral("1 entry was left out.")
                          : QStringLiteral("%1 entries were left out.").arg(l.Count)));
    }
}

// Hides the progress window also when the import fails.
class TProgressShown {
public:
    // SetMaximum takes an int, so a larger maximum is clamped; 3,000,000,000 becomes 2147483647.
    TProgressShown(IReadProgress* progress, qint64 maximum) : m_progress(progress) {
        if (m_progress) {
            m_progress->SetMaximum(int(std::min<qint64>(maximum, INT32_MAX)));
            m_progress->ShowProgress();
        }
    }
    // Runs during stack unwinding too, so an exception from parsing still hides the window.
    ~TProgressShown() {
        if (m_progress)
            m_progress->HideProgress();
    }
    // Copying is forbidden so that no second object hides the same window again.
    TProgressShown(const TProgressShown&) = delete;
    TProgressShown& operator=(const TProgressShown&) = delete;

private:
    IReadProgress* m_progress;
};

// Asks once about the first group whose computer the logbook does not know; false: refused.
// The computer is compared as the logbook stores it: its type with the variant above the model
// code, so that a model 17 of a variant is known by its own dives.
bool AcceptComputers(TStoreServices& services, const std::vector<TComputerGroup>& groups) {
    // Only the first unknown group is asked about, and its answer stands for all groups; a list
    // with no unknown group, or no groups at all, is accepted without a question.
    for (const TComputerGroup& g : groups) {
        if (!services.IsNewDiveComputer(g.Ident.SerialNumber, g.Ident.ModelCode,
                                        g.Ident.ModelVariant))
            continue;
        prompts().beep(platform::Beep::Question);
        return prompts().yesNo(QStringLiteral("The dive computer has changed! Do you want to read "
                                              "with this computer?")) == platform::Answer::Yes;
    }
    return true;
}

} // namespace

namespace {

// A one-line text holds no control character; a remark keeps its line breaks and tabs.
QString WithoutControls(const QString& text, bool multiLine) {
    // Drops every character of category Other_Control; in multi-line mode CR, LF and tab stay, so
    // "a\tb" keeps its tab as a remark but becomes "ab" as a one-line text.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const bool lineMark =
            c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t');
        if (c.category() == QChar::Other_Control && !(multiLine && lineMark))
            continue;
        out += c;
    }
    return out;
}

// Characters the column takes; 0 for a column of any length (or none at all).
int TextSize(const platform::db::Catalogue& catalogue, const char* table, const char* column) {
    // Yields 0 when the table or the column is missing or the column is not text; `fit` treats 0
    // as no limit.
    const platform::db::TableInfo* t = catalogue.table(QLatin1String(table));
    const platform::db::ColumnInfo* c = t ? t->column(QLatin1String(column)) : nullptr;
    return c && c->type == platform::db::FieldType::Text ? c->size : 0;
}

} // namespace

// Cleans every lookup text and entry text in place and returns one message per cut lookup text and
// one per entry with cut fields. A text that fits keeps its cleaned but untrimmed form. A cut
// one-line text is trimmed first, so with size 10 the text "  Drysuit extended  " becomes "Drysuit
// ex". `size` is shared by all calls and is set by `fit` before each message reads it.
QStringList FitTexts(asd::TArchive& archive, const platform::db::Catalogue& catalogue) {
    QStringList cuts;
    // Cleans `text` and fits it to table.column; true when it was cut.
    const auto fit = [&catalogue](QString& text, const char* table, const char* column,
                                  bool multiLine, int* size) {
        text = WithoutControls(text, multiLine);
        *size = TextSize(catalogue, table, column);
        // The lookups take the text trimmed, so only what is left after trimming counts.
        const QString kept = multiLine ? text : text.trimmed();
        // A column without a size limit, or a text that already fits after trimming, is only
        // cleaned.
        if (*size <= 0 || kept.size() <= *size)
            return false;
        text = kept.left(*size);
        return true;
    };
    int size = 0;
    for (int list = 0; list < asd::LookupListCount; ++list)
        for (QString& text : archive.Document.Lists[std::size_t(list)]) {
            // The cleaned text is captured before `fit` changes it in place, so the message shows
            // the text as it was before the cut.
            const QString before = WithoutControls(text, false).trimmed();
            if (fit(text, kLookupTables[list], "Text", false, &size))
                cuts << QStringLiteral("%1 list: '%2' cut to %3 characters")
                            .arg(QLatin1String(kLookupTables[list]), before)
                            .arg(size);
        }
    for (asd::TEntry& e : archive.Entries) {
        QStringList fields;
        const auto fitField = [&](QString& text, const char* table, const char* column,
                                  const char* caption, bool multiLine = false) {
            if (fit(text, table, column, multiLine, &size))
                fields << QStringLiteral("%1 cut to %2 characters")
                              .arg(QLatin1String(caption))
                              .arg(size);
        };
        fitField(e.Location, "Location", "Text", "Location");
        fitField(e.Site, "Site", "Text", "Site");
        // Coordinates have no column size here, so they are cleaned but never cut.
        e.Coordinates = WithoutControls(e.Coordinates, false);
        fitField(e.Tank1Type, "TankType", "Text", "Tank type");
        fitField(e.Tank2Type, "TankType", "Text", "Tank type 2");
        fitField(e.Tank3Type, "TankType", "Text", "Tank type 3");
        fitField(e.Suit, "Suit", "Text", "Suit");
        fitField(e.Weather, "Weather", "Text", "Weather");
        fitField(e.Surface, "Surface", "Text", "Surface");
        fitField(e.Water, "Water", "Text", "Water");
        fitField(e.Underwater, "Underwater", "Text", "Underwater");
        fitField(e.Remarks, "Dives", "Remarks", "Remarks", true);
        for (QString& buddy : e.Buddies)
            fitField(buddy, "Buddy", "Text", "Buddy");
        for (QString& gear : e.Gear)
            fitField(gear, "Gear", "Text", "Gear");
        for (asd::TMarker& m : e.Markers)
            fitField(m.Text, "Marker", "Text", "Marker");
        // Names the entry by header words 8 and 16 and joins all of its cut fields into one line.
        if (!fields.isEmpty())
            cuts << QStringLiteral("The entry of dive computer %1, counter %2: %3")
                        .arg(e.HeaderU32(8))
                        .arg(e.HeaderU32(16))
                        .arg(fields.join(QStringLiteral(", ")));
    }
    return cuts;
}

QStringList DropImpossibleDates(std::vector<asd::TEntry>& entries) {
    // The range is half-open as day numbers: 1900-01-01 is kept, and 2100-01-01 and later dates
    // are dropped.
    const double first = double(DayOf(QDate(1900, 1, 1)));
    const double end = double(DayOf(QDate(2100, 1, 1)));
    QStringList named;
    std::vector<asd::TEntry> kept;
    kept.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        asd::TEntry& e = entries[i];
        if (e.Date >= first && e.Date < end) {
            kept.push_back(std::move(e));
            continue;
        }
        // i + 1 is the position in the archive as read, counting dropped entries, so a message
        // reading "entry 3" means the third entry of the file.
        named << QStringLiteral("entry %1 (dive computer %2, counter %3, %4)")
                     .arg(i + 1)
                     .arg(e.HeaderU32(8))
                     .arg(e.HeaderU32(16))
                     .arg(DateTimeOfDay(e.Date).toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    }
    // Kept entries keep their file order; the dropped ones are only named.
    entries = std::move(kept);
    return named;
}

// Copies the handheld's own fields. The tank pressures are read as 16-bit header words at fixed
// offsets. A rebuilt entry gets no header or old profile, because its raw data go into the group's
// image instead.
TLogEntryCE HandheldRecord(const asd::TEntry& e, bool rebuilt) {
    TLogEntryCE r;
    r.Date = e.Date;
    r.Location = e.Location;
    r.Site = e.Site;
    r.Coordinates = e.Coordinates;
    r.Tank1Type = e.Tank1Type;
    r.Tank2Type = e.Tank2Type;
    r.Tank3Type = e.Tank3Type;
    r.Tank1Volume = e.Tank1Volume;
    r.Tank2Volume = e.Tank2Volume;
    r.Tank3Volume = e.Tank3Volume;
    r.PStart = e.HeaderU16(54);
    r.PEnd = e.HeaderU16(56);
    r.PStart2 = e.HeaderU16(133);
    r.PEnd2 = e.HeaderU16(135);
    r.PStart3 = e.HeaderU16(137);
    r.PEnd3 = e.HeaderU16(139);
    r.Suit = e.Suit;
    r.Weather = e.Weather;
    r.Surface = e.Surface;
    r.Water = e.Water;
    r.Underwater = e.Underwater;
    r.Remarks = e.Remarks;
    r.Weight = e.Weight;
    r.Visibility = e.Visibility;
    r.Buddies = e.Buddies;
    r.Gear = e.Gear;
    // A position past any profile stays past its end instead of wrapping before its start.
    for (const asd::TMarker& m : e.Markers)
        r.Markers.push_back({std::int32_t(std::min<std::uint32_t>(m.X, INT32_MAX)), m.Text});
    if (!rebuilt) {
        r.Header = e.Header;
        // The older format's profile follows a leading byte of its own.
        if (e.ProfileData.size() > 1)
            r.OldProfile = e.ProfileData.mid(1);
    }
    return r;
}

// Groups entries by the low byte of header word 0 together with header word 8. The variant is
// taken from a group's first entry, while DeviceClock and LastDateCounter are overwritten by every
// entry, so the last one in file order wins. Non-rebuilt records wait in `others` and are appended
// after all entries are read, so a group's rebuilt records come first, in the same order as in its
// image.
std::vector<TComputerGroup> GroupEntries(const std::vector<asd::TEntry>& entries,
                                         std::vector<TLeftOut>* leftOut) {
    std::vector<TComputerGroup> groups;
    std::vector<std::vector<TLogEntryCE>> others;
    for (const asd::TEntry& e : entries) {
        const std::uint8_t type = std::uint8_t(e.HeaderU32(0) & 0xFF);
        const std::uint32_t number = e.HeaderU32(8);
        const bool rebuilt = IsRebuilt(e);
        // Only rebuilt entries of a model that cannot be rebuilt are left out; non-rebuilt entries
        // of that model still join a group.
        if (rebuilt && !CanRebuild(e.HeaderU32(0))) {
            if (leftOut) {
                auto l = std::find_if(leftOut->begin(), leftOut->end(),
                                      [&](const TLeftOut& x) { return x.ModelCode == type; });
                if (l == leftOut->end())
                    l = leftOut->insert(leftOut->end(), {type, 0});
                ++l->Count;
            }
            continue;
        }
        std::size_t g = 0;
        while (g < groups.size() &&
               !(groups[g].Ident.ModelCode == type && groups[g].Ident.SerialNumber == number))
            ++g;
        if (g == groups.size()) {
            TComputerGroup group;
            group.Ident.ModelCode = type;
            group.Ident.ModelVariant = std::uint8_t(e.HeaderU32(4) & 0xFF);
            group.Ident.SerialNumber = number;
            group.Records.Kind = 1;
            groups.push_back(std::move(group));
            others.emplace_back();
        }
        TComputerGroup& group = groups[g];
        group.Ident.DeviceClock = e.HeaderU32(16);
        group.LastDateCounter = TimeCounterOfDate(e.Date);
        if (rebuilt) {
            // The image starts with a 4-byte length word that is rewritten after each append and
            // counts itself. A first rebuilt record of 100 bytes gives an image of 104 bytes whose
            // word is 104.
            if (group.Image.isEmpty())
                group.Image = QByteArray(4, '\0');
            group.Image += RebuildLogImage(e.Header, e.ProfileData);
            PutU32(group.Image, 0, std::uint32_t(group.Image.size()));
            group.Records.CE.push_back(HandheldRecord(e, true));
        } else {
            others[g].push_back(HandheldRecord(e, false));
        }
    }
    // Rebuilt records are already in Records.CE; the others are appended after them group by
    // group, in file order.
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (TLogEntryCE& r : others[g])
            groups[g].Records.CE.push_back(std::move(r));
    return groups;
}

int ImportRoamwiseCE(platform::db::Connection& db, TStoreServices& services,
                     const TStoreOptions& options, const QString& fileName,
                     IReadProgress* progress) {
    using platform::fileread::ReadOutcome;
    const platform::fileread::TFileBytes read =
        platform::fileread::ReadRegularFile(fileName, asd::kMaxFileSize);
    // A path that is not a regular file, or a file over the size limit, raises an error. An
    // unreadable or too short file returns 0 without a message.
    if (read.Outcome == ReadOutcome::NotRegular || read.Outcome == ReadOutcome::TooLarge)
        throw ERoamwiseImport(QStringLiteral("Invalid Roamwise logbook. Error: the file is %1.")
                                  .arg(read.Outcome == ReadOutcome::NotRegular
                                           ? read.Error
                                           : QStringLiteral("larger than any handheld's logbook")),
                              0, 0);
    if (!read.Ok() || read.Bytes.size() < asd::kMinimumFileSize)
        return 0;
    const QByteArray& bytes = read.Bytes;

    asd::TArchive archive;
    std::vector<TComputerGroup> groups;
    std::vector<TLeftOut> leftOut;
    QStringList undated, cuts;
    {
        // The scope ends before AcceptComputers, so the progress window is hidden before the
        // question appears.
        TProgressShown shown(progress, bytes.size());
        archive = asd::ReadArchive(bytes, progress);
        undated = DropImpossibleDates(archive.Entries);
        cuts = FitTexts(archive, db.catalogue());
        groups = GroupEntries(archive.Entries, &leftOut);
    }
    // A refusal returns -1 before the transaction starts, so nothing has been written.
    if (!AcceptComputers(services, groups))
        return -1;

    platform::db::Transaction transaction(db);
    for (int list = 0; list < asd::LookupListCount; ++list)
        for (const QString& text : archive.Document.Lists[std::size_t(list)])
            services.FindOrAddLookupRow(QLatin1String(kLookupTables[list]), text, 1, 1, 1, 1);

    int count = 0;
    // The maximum counts the entries left after the date check, including entries that
    // GroupEntries left out.
    services.ShowStoreProgress(true, int(archive.Entries.size()));
    // A first dive number of zero or less is passed on as -1.
    const qint64 firstNumber =
        archive.Document.FirstDiveNumber > 0 ? qint64(archive.Document.FirstDiveNumber) : -1;
    TDiveStore store(db, services);
    store.Options = options;
    store.DeferWarnings = true;
    for (const TComputerGroup& g : groups) {
        const int stored = store.StoreDownloadedDives(
            g.Image, g.Ident, DateOfTimeCounter(g.LastDateCounter, CounterEpoch), g.Records,
            ImportVersion, firstNumber, false, false);
        // A result of zero or less from a group adds nothing to the count.
        if (stored > 0)
            count += stored;
    }
    services.ShowStoreProgress(false, 0);
    transaction.commit();
    // Warnings and messages come only after the commit, so no prompt appears while the transaction
    // is open.
    store.ReportWarnings();
    ShowLeftOut(leftOut);
    if (!undated.isEmpty()) {
        prompts().beep(platform::Beep::Information);
        prompts().warning(
            (undated.size() == 1
                 ? QStringLiteral("1 entry was left out: its date lies outside the years 1900 to "
                                  "2099.\n")
                 : QStringLiteral("%1 entries were left out: their dates lie outside the years "
                                  "1900 to 2099.\n")
                       .arg(undated.size())) +
            undated.join(QStringLiteral(", ")));
    }
    if (!cuts.isEmpty()) {
        prompts().beep(platform::Beep::Information);
        prompts().warning(QStringLiteral("Texts longer than their fields were cut:\n") +
                          cuts.join(QLatin1Char('\n')));
    }
    return count;
}

} // namespace roamwise
