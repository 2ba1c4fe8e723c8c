/*
 * Reads and writes the Marker rows of one dive through prepared statements. SaveMarker adds a
 * marker, or retitles the one at the same second. ReadMarkerRows and WriteMarkerRow move whole
 * rows to and from the editor, and DeleteMarkerRow removes one. New markers get their number from
 * NextMarkerIdx, so a dive's numbers start at 100 and grow past the largest present. Rows are
 * found by dive and number through findRow, and texts are cut to MarkerTextSize on every write and
 * read.
 */
#include "core/store/MarkerRows.h"

#include "core/data/statements/MarkerStatements.h"

#include "core/units/Units.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <cmath>

namespace {
// Longest marker text kept; applied on every write and every read.
constexpr int MarkerTextSize = 50;

std::int64_t Second(double minutes) {
    // Rounds minutes to the nearest whole second, halves up: 2.5 min gives 150; 1.00833 min (60.5
    // s) gives 61.
    return std::int64_t(std::floor(minutes * 60 + 0.5));
}
} // namespace

int NextMarkerIdx(platform::db::Connection& db, int diveIdx) {
    platform::db::Statement st(db, sql::markers::MaxIdxOfDive);
    st.bind(QStringLiteral(":dive"), diveIdx);
    // No result row, a null maximum (no markers) or a maximum under 100 all give 100; rows
    // numbered 100 and 104 give 105.
    if (!st.step() || st.isNull(0) || st.integer(0) < 100)
        return 100;
    return int(st.integer(0) + 1);
}

void SaveMarker(platform::db::Connection& db, int DiveIdx, const QString& Text, double Time,
                double Depth, double TimeSpan, double DepthSpan) {
    using platform::db::Statement;
    const QString text = Text.left(MarkerTextSize);
    {
        Statement find(db, sql::markers::OfDive);
        find.bind(QStringLiteral(":dive"), DiveIdx);
        while (find.step()) {
            // Rows without a time never match. A match is the same rounded second, so 2.5 min and
            // 2.5001 min (150.006 s) are one marker.
            if (find.isNull(1) || Second(find.real(1)) != Second(Time))
                continue;
            const qint64 row = find.integer(0);
            // An empty text keeps the existing row's text. Either way the first matching row ends
            // the call and no row is added.
            if (!text.isEmpty()) {
                Statement upd(db, sql::markers::SetText);
                upd.bind(QStringLiteral(":text"), text);
                upd.bind(QStringLiteral(":row"), row);
                upd.execute();
            }
            return;
        }
    }
    // Depth arrives in display units; with length unit 1 it is multiplied by MetresPerFoot so the
    // table holds metres. Times need no scaling.
    const double factor = LengthUnit() == 1 ? MetresPerFoot : 1.0;
    // Taken only after the search, so a matched row never uses up a number.
    const int idx = NextMarkerIdx(db, DiveIdx);
    Statement add(db, sql::markers::Add);
    add.bind(QStringLiteral(":dive"), DiveIdx);
    add.bind(QStringLiteral(":idx"), idx);
    add.bind(QStringLiteral(":text"),
             text.isEmpty() ? QStringLiteral("Bookmark ") + QString::number(idx - 99) : text);
    add.bind(QStringLiteral(":x"), Time);
    add.bind(QStringLiteral(":y"), Depth * factor);
    // The label point lies a twentieth of the chart's extent later and deeper. A 60-minute, 40 m
    // chart puts it 3 minutes and 2 m from the mark.
    add.bind(QStringLiteral(":xc"), Time + TimeSpan / 20);
    add.bind(QStringLiteral(":yc"), (Depth + DepthSpan / 20) * factor);
    add.execute();
}

std::vector<TMarkerRow> ReadMarkerRows(platform::db::Connection& db, int diveIdx) {
    platform::db::Statement st(db, sql::markers::RowsOfDive);
    st.bind(QStringLiteral(":dive"), diveIdx);
    std::vector<TMarkerRow> rows;
    while (st.step()) {
        TMarkerRow r;
        r.Idx = int(st.integer(0));
        // A null text stays a null QString; otherwise the same length cut as on writes applies.
        r.Text = st.isNull(1) ? QString() : st.value(1).toString().left(MarkerTextSize);
        r.XPosition = st.real(2);
        r.YPosition = st.real(3);
        r.XConnect = st.real(4);
        r.YConnect = st.real(5);
        rows.push_back(std::move(r));
    }
    return rows;
}

namespace {
std::int64_t findRow(platform::db::Connection& db, int diveIdx, int idx) {
    // Gives the table row id of the dive's marker with that number, or -1 when there is none; the
    // first match is taken.
    platform::db::Statement find(db, sql::markers::FindByIdx);
    find.bind(QStringLiteral(":dive"), diveIdx);
    find.bind(QStringLiteral(":idx"), idx);
    return find.step() ? find.integer(0) : -1;
}
} // namespace

void WriteMarkerRow(platform::db::Connection& db, int diveIdx, const TMarkerRow& row) {
    using platform::db::Statement;
    // The lookup and the write run in one transaction, so the choice between update and insert
    // rests on the rows present at that moment.
    platform::db::Transaction work(db);
    const std::int64_t found = findRow(db, diveIdx, row.Idx);
    // An existing row is rewritten through its row id. Otherwise a row is added under the dive and
    // the row's own number, keeping the editor's numbering.
    Statement st(db, found >= 0 ? QString(sql::markers::Update) : QString(sql::markers::Add));
    if (found >= 0) {
        st.bind(QStringLiteral(":row"), qint64(found));
    } else {
        st.bind(QStringLiteral(":dive"), diveIdx);
        st.bind(QStringLiteral(":idx"), row.Idx);
    }
    st.bind(QStringLiteral(":text"), row.Text.left(MarkerTextSize));
    st.bind(QStringLiteral(":x"), row.XPosition);
    st.bind(QStringLiteral(":y"), row.YPosition);
    st.bind(QStringLiteral(":xc"), row.XConnect);
    st.bind(QStringLiteral(":yc"), row.YConnect);
    st.execute();
    work.commit();
}

void DeleteMarkerRow(platform::db::Connection& db, int diveIdx, int idx) {
    platform::db::Transaction work(db);
    const std::int64_t found = findRow(db, diveIdx, idx);
    // Nothing matched: the call returns before commit, having changed nothing.
    if (found < 0)
        return;
    platform::db::Statement del(db, sql::markers::Delete);
    del.bind(QStringLiteral(":row"), qint64(found));
    del.execute();
    work.commit();
}
