#pragma once
// Writing profile markers into the logbook's Marker table: shared by the store routine's
// automatic markers and the dive window's marker editor. Depths are stored in metres and times
// in minutes whatever the unit settings.
// Thread: UI thread (the connection's). Throws platform::db::Error on engine errors.

#include <QString>
#include <vector>

namespace platform::db {
class Connection;
}

// The number a new marker of the dive gets: the largest Idx of its rows + 1, or 100 when that is
// below 100 or the dive has none.
int NextMarkerIdx(platform::db::Connection& db, int diveIdx);

// Writes the marker of a point of a dive being stored. Time and Depth are the marked point
// (minutes, display depth), TimeSpan and DepthSpan the extent of the dive's chart. A row of the
// dive at the same second only gets the new text (when Text is not empty); otherwise a row is
// appended, its label a twentieth of the extent away, an empty text naming it "Bookmark n".
void SaveMarker(platform::db::Connection& db, int DiveIdx, const QString& Text, double Time,
                double Depth, double TimeSpan, double DepthSpan);

// One stored marker as the table holds it: times in minutes, depths in metres.
struct TMarkerRow {
    int Idx = 0;
    QString Text;
    double XPosition = 0, YPosition = 0, XConnect = 0, YConnect = 0;
    bool operator==(const TMarkerRow&) const = default;
};

// The markers of a dive, by number.
std::vector<TMarkerRow> ReadMarkerRows(platform::db::Connection& db, int diveIdx);
// Stores a marker of the dive under its number: the row with that number is rewritten, or one is
// appended. One transaction.
void WriteMarkerRow(platform::db::Connection& db, int diveIdx, const TMarkerRow& row);
// Deletes the dive's marker with that number; a missing one is no error.
void DeleteMarkerRow(platform::db::Connection& db, int diveIdx, int idx);
