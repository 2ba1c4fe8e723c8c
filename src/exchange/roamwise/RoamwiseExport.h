#pragma once
// Export of dives into a Roamwise CE archive. An existing archive is read first: its entries are
// kept, entries of dives already there are rewritten (or left, by option), new dives go in by
// date. The new archive is written to a temporary file in the target folder; only then is the old
// archive renamed to ".bak" and the new one put in its place, so a failure leaves the original.
//
// UI thread (the logbook's connection). Errors: ERoamwiseImport (a damaged existing archive, a
// file that cannot be written), platform::db::Error.

#include "exchange/asd/AsdArchive.h"
#include "exchange/roamwise/DiveHeader.h"

#include <QString>
#include <QStringList>
#include <vector>

class IReadProgress;

namespace platform::db {
class Connection;
}

namespace roamwise {

struct TExportSettings {
    bool UpdateExisting = true; // rewrite entries of dives already in the archive
    bool SaveUnused = false;    // every lookup text of the logbook, not only the used ones
    QString Title;              // of a new archive: the main window's caption
    std::uint32_t LengthUnit = 0, TemperatureUnit = 0;
};

// Whether `list` holds `text`, ignoring case.
bool TextInList(const QString& text, const QStringList& list);

// Puts a marker into an entry's markers, kept in x order; a marker at the same x takes the text.
void SetMarker(std::uint32_t x, const QString& text, asd::TEntry& entry);

// The slot of a dive in `entries`: its existing entry, or a new one inserted by date; -1 when it
// exists and may not be updated. The slot's buddies, gear and markers are cleared.
int FindOrInsertEntry(std::vector<asd::TEntry>& entries, const TExportDive& dive,
                      bool updateExisting);

// Fills an entry from a dive (without buddies, gear and markers).
void FillEntry(asd::TEntry& entry, const TExportDive& dive);

// Writes the dives with `diveIdx` (exported in date order) into `fileName`; returns the number of
// dives written (new or rewritten). `withoutProfile` receives how many of them went without the
// profile the logbook holds (a dive of a computer the handheld's import cannot rebuild goes as
// its header alone); `cutRemarks` names the dives ("the dive of <date and time>") whose remarks
// were longer than an archive text holds and were cut to asd::kMaxTextLength; `leftMarkers` names
// the markers ("\"<text>\" of the dive of <date and time>") that lie before the start of their
// dive's profile, where the archive, counting samples from the start, has no place for them.
int ExportRoamwiseCE(platform::db::Connection& db, const QString& fileName,
                     const std::vector<int>& diveIdx, const TExportSettings& settings,
                     IReadProgress* progress = nullptr, int* withoutProfile = nullptr,
                     QStringList* cutRemarks = nullptr, QStringList* leftMarkers = nullptr);

// The closing message: the dives written, those written without their profile, those whose
// remarks were cut and the markers left out.
QString ExportMessage(int written, int withoutProfile, const QStringList& cutRemarks = {},
                      const QStringList& leftMarkers = {});

// Puts `bytes` in place of `fileName` (a regular file or a new one), keeping an existing file as
// ".bak"; a writable file in a folder that may not be written is rewritten in place, with no
// backup. ERoamwiseImport names the file and the system's reason.
void ReplaceArchiveFile(const QString& fileName, const QByteArray& bytes);

} // namespace roamwise
