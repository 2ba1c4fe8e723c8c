/*
 * Writes the selected logbook dives into the handheld's archive file. It loads an existing
 * archive, or starts a new one from the settings, then reads each dive in date order and finds or
 * inserts its entry, matching by computer and counter, or by date and depth where there is no
 * counter. It fills the entry's header, texts, buddies, gear and markers, adds the entry's lookup
 * texts to the document lists, and writes the file back with a backup. New entries go in before
 * the first later entry, so the entries stay in date order. The optional outputs collect what
 * ExportMessage reports afterwards.
 */
#include "exchange/roamwise/RoamwiseExport.h"

#include "core/base/CountTexts.h"
#include "core/units/UnitTexts.h"
#include "exchange/roamwise/ExportStatements.h"
#include "platform/db/Statement.h"
#include "platform/progress/ReadProgressSink.h"
#include "platform/sys/FileReplace.h"
#include "platform/time/DateTime.h"

#include "platform/fileread/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace roamwise {

namespace {

using platform::db::Statement;

// The columns are read by a running index c, so each read here must match the order of the Dive
// statement's SELECT; a column added to one must be added at the same place in the other. When no
// row is found, the dive comes back with all its defaults.
TExportDive ReadDive(platform::db::Connection& db, int idx) {
    Statement st(db, sql::roamwise::Dive);
    st.bind(QStringLiteral(":idx"), idx);
    TExportDive d;
    if (!st.step())
        return d;
    int c = 0;
    const auto real = [&] { return st.real(c++); };
    const auto integer = [&] { return st.integer(c++); };
    const auto text = [&] { return st.value(c++).toString(); };
    const auto blob = [&] { return st.value(c++).toByteArray(); };
    d.Date = real();
    d.Immersion = real();
    d.Log = blob();
    d.Profile = blob();
    d.DiveComputerType = integer();
    d.DiveComputerNumber = integer();
    d.DiveTimeCounter = integer();
    d.MaxDepth = real();
    d.DiveTime = real();
    // A NULL stays absent, so the header writes the not-measured temperature for it instead of 0.
    if (const QVariant water = st.value(c++); !water.isNull())
        d.MinWaterTemperature = water.toDouble();
    d.O2Fraction = real();
    d.O2Fraction2 = real();
    d.O2Fraction3 = real();
    d.Intvl = real();
    for (double* p : {&d.PStart, &d.PEnd, &d.PStart2, &d.PEnd2, &d.PStart3, &d.PEnd3})
        *p = real();
    d.AltitudeIdx = int(integer());
    for (double* p : {&d.PPO2Limit, &d.PPO2Limit2, &d.PPO2Limit3, &d.DepthLimit,
                      &d.TankPressureLimit, &d.PReserveLimit, &d.DesatBefore, &d.NoFlyBefore})
        *p = real();
    d.Mode = int(integer());
    d.RepetitiveNo = int(integer());
    d.SecFact = int(integer());
    d.Weight = real();
    d.Visibility = real();
    d.Remarks = text();
    d.Location = text();
    d.Site = text();
    d.Latitude = real();
    d.Longitude = real();
    for (QString* p : {&d.Suit, &d.Weather, &d.Water, &d.Surface, &d.Underwater})
        *p = text();
    d.Tank1Volume = real();
    d.Tank1Type = text();
    d.Tank2Volume = real();
    d.Tank2Type = text();
    d.Tank3Volume = real();
    d.Tank3Type = text();
    return d;
}

// The check lets the lookup list statements, which take no :idx, run through the same helper; in
// that case idx is ignored.
QStringList Texts(platform::db::Connection& db, const QString& sql, int idx) {
    Statement st(db, sql);
    if (st.hasParameter(QStringLiteral(":idx")))
        st.bind(QStringLiteral(":idx"), idx);
    QStringList out;
    while (st.step())
        out << st.value(0).toString();
    return out;
}

// Comparison ignores case, so the first spelling stays in the list and later case variants are
// dropped.
void AddNew(QStringList& list, const QString& text) {
    if (!TextInList(text, list))
        list << text;
}

// The selection by ascending date (the dive list's export order).
std::vector<int> InDateOrder(platform::db::Connection& db, const std::vector<int>& diveIdx) {
    // A dive whose date row is not found drops out of the export.
    std::vector<std::pair<double, int>> dated;
    Statement st(db, sql::roamwise::DateOf);
    for (const int idx : diveIdx) {
        st.reset();
        st.bind(QStringLiteral(":idx"), idx);
        if (st.step())
            dated.emplace_back(st.real(0), idx);
    }
    // A stable sort keeps the selection order among dives with the same date.
    std::stable_sort(dated.begin(), dated.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> out;
    for (const auto& d : dated)
        out.push_back(d.second);
    return out;
}

} // namespace

// Compares the upper-cased texts, so "Wetsuit" and "WETSUIT" count as the same text.
bool TextInList(const QString& text, const QStringList& list) {
    const QString upper = text.toUpper();
    return std::any_of(list.begin(), list.end(),
                       [&](const QString& t) { return t.toUpper() == upper; });
}

// Keeps the markers sorted by X: an equal X replaces that marker's text, and otherwise the new
// marker goes before the first larger X. Example: with markers at 10 and 30, x = 20 gives 10, 20,
// 30.
void SetMarker(std::uint32_t x, const QString& text, asd::TEntry& entry) {
    auto& markers = entry.Markers;
    for (auto it = markers.begin(); it != markers.end(); ++it) {
        if (it->X == x) {
            it->Text = text;
            return;
        }
        if (it->X > x) {
            markers.insert(it, {x, text});
            return;
        }
    }
    markers.push_back({x, text});
}

int FindOrInsertEntry(std::vector<asd::TEntry>& entries, const TExportDive& dive,
                      bool updateExisting) {
    // Date plus the immersion time as a fraction of the day; the comparison with an entry's Date
    // is exact.
    const double date = dive.Date + dive.Immersion;
    const bool older = dive.OlderFormat();
    const std::uint16_t depthCm = std::uint16_t(RoundHalfUp(dive.MaxDepth * 100));
    // The same dive: the same computer (serial number, model and variant) and counter. Two models
    // may share a serial number and a counter; a dive without a counter (entered by hand, from a
    // handheld) is told by its date-time and depth, as an older-format dive is.
    const std::uint32_t counter = std::uint32_t(dive.DiveTimeCounter);
    // Example: DiveComputerType 8197 gives type 5 and variant 2; an older-format dive adds 256,
    // giving type 261.
    const std::uint32_t type = std::uint32_t((dive.DiveComputerType & 4095) + (older ? 256 : 0));
    const std::uint32_t variant = std::uint32_t(dive.DiveComputerType / 4096);
    const bool byDate = older || counter == 0;
    int slot = -1;
    for (std::size_t i = 0; i < entries.size() && slot < 0; ++i) {
        const asd::TEntry& e = entries[i];
        if (e.HeaderU32(16) != counter ||
            e.HeaderU32(8) != std::uint32_t(dive.DiveComputerNumber) || e.HeaderU32(0) != type ||
            e.HeaderU32(4) != variant)
            continue;
        if (byDate && (e.Date != date || e.HeaderU16(42) != depthCm))
            continue;
        slot = int(i);
    }
    // An entry for the dive already exists and is not to be updated: -1 tells the caller to skip
    // the dive.
    if (slot >= 0 && !updateExisting)
        return -1;
    if (slot < 0) {
        // The new entry goes before the first entry dated later, so after any entries with the
        // same date.
        auto later = std::find_if(entries.begin(), entries.end(),
                                  [&](const asd::TEntry& e) { return e.Date > date; });
        slot = int(later - entries.begin());
        entries.insert(later, asd::TEntry());
    }
    asd::TEntry& e = entries[std::size_t(slot)];
    // Buddies, gear and markers are emptied so that the caller refills them from the logbook
    // alone.
    e.Buddies.clear();
    e.Gear.clear();
    e.Markers.clear();
    return slot;
}

void FillEntry(asd::TEntry& e, const TExportDive& d) {
    const bool older = d.OlderFormat();
    e.Header = HeaderOfDive(d);
    e.EntryFlag = 0;
    e.Date = d.Date + d.Immersion;
    // The low dword only, counted to the moment of immersion.
    e.TimeOffset = std::uint32_t(TimeCounterOfDate(e.Date) - std::uint32_t(d.DiveTimeCounter));
    // An older-format profile gets a leading 0xFF byte; when the profile does not travel, the
    // entry gets no profile at all.
    e.ProfileData = !d.ProfileTravels() ? QByteArray()
                    : older             ? QByteArray(1, '\xFF') + d.Profile
                                        : d.Profile;
    e.Location = d.Location;
    e.Site = d.Site;
    // A latitude and longitude of exactly 0 and 0 are taken as no coordinates.
    e.Coordinates =
        d.Latitude == 0 && d.Longitude == 0
            ? QString()
            : FormatCoordinate(d.Latitude) + QStringLiteral("   ") + FormatCoordinate(d.Longitude);
    // Example: a volume of 11.5 becomes 11500; visibility is stored in tenths, so 7.25 becomes 73.
    e.Tank1Volume = std::uint32_t(RoundHalfUp(d.Tank1Volume * 1000));
    e.Tank1Type = d.Tank1Type;
    e.Suit = d.Suit;
    e.Weight = std::uint32_t(RoundHalfUp(d.Weight * 1000));
    e.Weather = d.Weather;
    e.Surface = d.Surface;
    e.Water = d.Water;
    e.Underwater = d.Underwater;
    e.Visibility = std::uint16_t(RoundHalfUp(d.Visibility * 10));
    e.Remarks = d.Remarks;
    e.Tank2Volume = std::uint32_t(RoundHalfUp(d.Tank2Volume * 1000));
    e.Tank3Volume = std::uint32_t(RoundHalfUp(d.Tank3Volume * 1000));
    e.Tank2Type = d.Tank2Type;
    e.Tank3Type = d.Tank3Type;
}

int ExportRoamwiseCE(platform::db::Connection& db, const QString& fileName,
                     const std::vector<int>& diveIdx, const TExportSettings& settings,
                     IReadProgress* progress, int* withoutProfile, QStringList* cutRemarks,
                     QStringList* leftMarkers) {
    // Outputs are reset so they report only this run.
    if (withoutProfile)
        *withoutProfile = 0;
    if (cutRemarks)
        cutRemarks->clear();
    if (leftMarkers)
        leftMarkers->clear();
    const bool exists = QFileInfo::exists(fileName);
    asd::TArchive archive;
    if (exists) {
        const platform::fileread::TFileBytes read =
            platform::fileread::ReadRegularFile(fileName, asd::kMaxFileSize);
        // A read failure aborts before anything is written; the message gives the path and reason
        // unless the read itself failed.
        if (!read.Ok())
            throw ERoamwiseImport(
                QStringLiteral("Invalid Roamwise logbook. Error: %1")
                    .arg(read.Outcome == platform::fileread::ReadOutcome::Failed
                             ? QStringLiteral("File load error.")
                             : QStringLiteral("'%1' is %2.").arg(fileName, read.Error)),
                0, 0);
        archive = asd::ReadArchive(read.Bytes);
    } else {
        archive.Document.Title = settings.Title;
        archive.Document.LengthUnit = settings.LengthUnit;
        archive.Document.TemperatureUnit = settings.TemperatureUnit;
    }
    asd::TDocument& doc = archive.Document;
    if (progress) {
        // Entries already in the archive count as done, so the bar starts at their number.
        progress->SetMaximum(int(diveIdx.size() + archive.Entries.size()));
        progress->SetPosition(int(archive.Entries.size()));
        progress->ShowProgress();
    }
    // Hides the progress on every way out, including a throw.
    struct THide {
        IReadProgress* p;
        ~THide() {
            if (p)
                p->HideProgress();
        }
    } hide{progress};

    // With SaveUnused set, every text of the database's lookup lists is added, whether or not an
    // exported dive uses it; the 0 passed as idx is not bound, since these statements take no
    // :idx.
    if (settings.SaveUnused)
        for (int list = 0; list < asd::LookupListCount; ++list)
            for (const QString& t : Texts(db, sql::roamwise::LookupTexts[list], 0))
                AddNew(doc.Lists[std::size_t(list)], t);

    const std::vector<int> dives = InDateOrder(db, diveIdx);
    // A new archive takes its computer identity from the earliest dive; the block after the loop
    // overwrites it when any entry is written.
    if (!exists && !dives.empty()) {
        const TExportDive first = ReadDive(db, dives.front());
        const bool older = first.OlderFormat();
        doc.DiveComputerType = std::uint32_t((first.DiveComputerType & 4095) + (older ? 256 : 0));
        doc.ModelVariant = older ? 0 : std::uint32_t(first.DiveComputerType / 4096);
        doc.DiveComputerNumber = std::uint32_t(first.DiveComputerNumber);
    }

    int count = 0;
    // The entries this export wrote: a dive listed twice in the logbook writes its entry twice,
    // and the message counts entries.
    std::vector<bool> written(archive.Entries.size(), false);
    for (const int idx : dives) {
        if (progress)
            progress->StepIt();
        const TExportDive d = ReadDive(db, idx);
        const std::size_t before = archive.Entries.size();
        const int slot = FindOrInsertEntry(archive.Entries, d, settings.UpdateExisting);
        if (slot < 0)
            continue;
        if (archive.Entries.size() > before)
            written.insert(written.begin() + slot, false);
        // A second dive that lands in the same entry refills it, but it is not counted again and
        // adds to no report.
        const bool again = written[std::size_t(slot)];
        written[std::size_t(slot)] = true;
        asd::TEntry& e = archive.Entries[std::size_t(slot)];
        FillEntry(e, d);
        // Each of the entry's five lookup texts is added to its document list, ignoring case.
        for (const auto& [text, list] :
             {std::pair{e.Suit, asd::Suits}, std::pair{e.Weather, asd::Weather},
              std::pair{e.Surface, asd::Surface}, std::pair{e.Water, asd::Water},
              std::pair{e.Underwater, asd::Underwater}})
            AddNew(doc.Lists[std::size_t(list)], text);
        for (const QString& b : Texts(db, sql::roamwise::Buddies, idx))
            AddNew(e.Buddies, b);
        for (const QString& g : Texts(db, sql::roamwise::Gear, idx))
            AddNew(e.Gear, g);
        const QString diveName =
            QStringLiteral("the dive of ") +
            DateTimeOfDay(d.Date + d.Immersion).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        Statement markers(db, sql::roamwise::Markers);
        markers.bind(QStringLiteral(":idx"), idx);
        while (markers.step()) {
            // Example: a marker at 2.0 gives x = 30; one at -0.1 gives RoundHalfUp(-1.5) = -1 and
            // is left out; one at -0.03 rounds to 0 and is kept.
            const long long x = RoundHalfUp(markers.real(0) * 15);
            const QString text = markers.value(1).toString();
            // A position counts samples from the profile's start, so one before it has no place
            // (it would wrap round to the far end of the unsigned range).
            if (x < 0) {
                if (leftMarkers)
                    *leftMarkers << QStringLiteral("\"%1\" of %2").arg(text, diveName);
                continue;
            }
            SetMarker(std::uint32_t(x), text, e);
        }
        // Buddies, gear and markers were already refilled above; only the counts and reports are
        // skipped for a repeat.
        if (again)
            continue;
        ++count;
        // Counts the dives that have a profile in the logbook but are written without one.
        if (withoutProfile && !d.Profile.isEmpty() && !d.ProfileTravels())
            ++*withoutProfile;
        // The writer cuts a longer text to what the archive holds; the user hears which.
        if (cutRemarks && e.Remarks.size() > asd::kMaxTextLength)
            *cutRemarks << diveName;
    }

    // The document's last counter and computer identity come from the last entry, the one with the
    // latest date, which need not be an entry this export wrote. For an older-format type (above
    // 255), the counter has kOlderCounterShift taken off.
    if (count > 0 && !archive.Entries.empty()) {
        const asd::TEntry& last = archive.Entries.back();
        const std::uint32_t type = last.HeaderU32(0);
        doc.LastTimeCounter = last.HeaderU32(16) - (type > 255 ? asd::kOlderCounterShift : 0);
        doc.DiveComputerType = type;
        doc.ModelVariant = last.HeaderU32(4);
        doc.DiveComputerNumber = last.HeaderU32(8);
        doc.HeaderValue35 = last.HeaderU32(35);
    }
    const QByteArray bytes = asd::WriteArchive(archive);
    // With no entries there is nothing to pad, and a file this short is no archive to any reader.
    if (archive.Entries.empty() && bytes.size() < asd::kMinimumFileSize)
        return count;
    if (progress)
        progress->SetPosition(int(diveIdx.size() + archive.Entries.size()));
    // Written only after the whole archive is built, so a failure while reading dives leaves the
    // file untouched.
    ReplaceArchiveFile(fileName, bytes);
    return count;
}

QString ExportMessage(int written, int withoutProfile, const QStringList& cutRemarks,
                      const QStringList& leftMarkers) {
    // Each report with something in it adds its own line under the exported count.
    QString text = DivesExportedText(written);
    if (withoutProfile > 0)
        text += QLatin1Char('\n') +
                CountText(withoutProfile, "dive was written without its profile",
                          "dives were written without their profile") +
                QStringLiteral(": the handheld takes only the profiles of the dive computers it "
                               "knows.");
    if (!cutRemarks.isEmpty())
        text += QLatin1Char('\n') +
                QStringLiteral("The remarks of %1 were cut to the %2 characters the archive "
                               "holds: %3.")
                    .arg(CountText(int(cutRemarks.size()), "dive", "dives"))
                    .arg(asd::kMaxTextLength)
                    .arg(cutRemarks.join(QStringLiteral(", ")));
    if (!leftMarkers.isEmpty()) {
        // The singular and plural texts differ in more than the count, so the wording is chosen
        // here.
        const bool one = leftMarkers.size() == 1;
        text += QLatin1Char('\n') + CountText(int(leftMarkers.size()), "marker", "markers") +
                (one ? QStringLiteral(" before the start of its dive's profile was left out, "
                                      "since the archive holds no place for it: ")
                     : QStringLiteral(" before the start of their dive's profile were left out, "
                                      "since the archive holds no place for them: ")) +
                leftMarkers.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    return text;
}

void ReplaceArchiveFile(const QString& fileName, const QByteArray& bytes) {
    const QFileInfo info(fileName);
    // The backup lies next to the file, under its complete base name with .bak; for example,
    // /logs/trip.asd gives /logs/trip.bak.
    const QString backup =
        info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".bak");
    const platform::sys::TFileReplace written = platform::sys::ReplaceFile(fileName, bytes, backup);
    // The failure is thrown with the message that ReplaceFile gives for the file.
    if (!written.Ok())
        throw ERoamwiseImport(written.Message(fileName), 0, 0);
}

} // namespace roamwise
