/*
 * Copies dives from one open logbook connection into another inside one destination transaction.
 * Copier first collects the source keys the chosen dives reach: their sites and the sites'
 * lookups, tanks and tank types, and relation rows. It then merges each of those tables into the
 * destination, matching existing rows by text, or dives by time counter, depth, time and computer
 * number, and records old-to-new keys in per-table IdxMaps so later tables rewrite their links.
 * Dives it adds bring their relation rows, markers and pictures, and sites and wrecks bring
 * theirs; where a source page is damaged and skipping is allowed, rows are read one rowid at a
 * time and the losses counted. Import, export, conversion and the messages built from the result
 * sit on CopyDives.
 */
#include "core/data/LogbookCopy.h"

#include "core/base/AppContext.h"

#include "core/base/DatabasePassword.h"
#include "core/base/ErrorLog.h"
#include "core/data/LogbookFileRules.h"
#include "core/data/LogbookTables.h"
#include "core/data/ReadFailure.h"
#include "core/data/statements/KeyTable.h"
#include "core/data/statements/LookupStatements.h"
#include "core/data/statements/TableStatements.h"
#include "core/units/UnitTexts.h"
#include "platform/db/Statement.h"
#include "platform/dialogs/Prompts.h"
#include "platform/time/DateTime.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <limits>
#include <map>
#include <set>

using platform::db::Connection;
using platform::db::Error;
using platform::db::FieldType;
using platform::db::Statement;
using platform::db::TableInfo;

namespace {

// The copy's key lists, on the source connection.
const QString SelectedKeys = QStringLiteral("fl_copy_selection");
// rowsWith fills this list for each read it makes, while SelectedKeys keeps the selection, or the
// keys of the dives read, for the whole run; both are bound on the source connection.
const QString ListedKeys = QStringLiteral("fl_copy_keys");

// Turns a stored key into an integer through double, so integer, real and numeric-text values all
// work: 12, 12.0 and "12" give 12. Null, 12.5, non-numbers, NaN, infinities and values past
// ±2147483647 give no key, and callers then skip the row or fall back to the not-set row.
std::optional<qint64> keyOf(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 2147483647.0)
        return std::nullopt;
    return qint64(d);
}

// Upper-cases the text and writes ß as SS, so two texts that differ only in letter case, or in ß
// against SS, compare equal.
QString matchText(const QVariant& v) {
    QString t = v.toString().toUpper();
    t.replace(QStringLiteral("ß"), QStringLiteral("SS"));
    return t;
}

// Sized Text and unsized Memo columns are compared as text by matches; every other type is
// compared as a number or by nullness.
bool isTextType(FieldType t) {
    return t == FieldType::Text || t == FieldType::Memo;
}

// One row read from a table: its columns by name.
struct Row {
    // Kept in the order the statement returned the columns, which append binds as parameters in
    // turn; names keep the spelling they were read or set with.
    std::vector<std::pair<QString, QVariant>> cells;

    // Case-insensitive and linear, and the first match wins: "IDX" finds a cell named "Idx".
    const QVariant* find(const QString& name) const {
        for (const auto& [n, v] : cells)
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                return &v;
        return nullptr;
    }
    // A missing column and an SQL NULL both give a null QVariant; has() tells them apart, which
    // the copy needs where an older layout lacks a column.
    QVariant get(const QString& name) const {
        const QVariant* v = find(name);
        return v ? *v : QVariant();
    }
    bool has(const QString& name) const { return find(name) != nullptr; }
    // Replaces the value of a cell of that name in place, keeping its spelling and position; only
    // a new name is appended at the end.
    void set(const QString& name, const QVariant& value) {
        for (auto& [n, v] : cells)
            if (n.compare(name, Qt::CaseInsensitive) == 0) {
                v = value;
                return;
            }
        cells.emplace_back(name, value);
    }
};

// Runs sql with nothing bound and keeps every row in memory. An Error thrown while stepping leaves
// and drops the rows read so far, which is what lets sourceRows and joinedRows fall back to a
// salvage read.
std::vector<Row> readRows(Connection& db, const QString& sql) {
    Statement st(db, sql);
    std::vector<Row> rows;
    while (st.step()) {
        Row r;
        for (int i = 0; i < st.columnCount(); ++i)
            r.cells.emplace_back(st.columnName(i), st.value(i));
        rows.push_back(std::move(r));
    }
    return rows;
}

// Old key -> new key, in the order the old keys were collected.
class IdxMap {
public:
    // The first sight of a key stores it with new key 0 and gives it its place in keys(); later
    // sightings change nothing.
    void collect(qint64 old) {
        if (m_map.emplace(old, 0).second)
            m_order.push_back(old);
    }
    // Overwrites the new key even when the old one was collected before, and collects an unseen
    // key first so keys() lists it.
    void set(qint64 old, qint64 now) {
        collect(old);
        m_map[old] = now;
    }
    // Gives no value only for keys never collected; a key collected but never set reads 0.
    std::optional<qint64> lookup(qint64 old) const {
        const auto it = m_map.find(old);
        return it == m_map.end() ? std::nullopt : std::optional<qint64>(it->second);
    }
    // Each old key once, in first-collected order; rowsWith takes this list as the keys to read.
    const std::vector<qint64>& keys() const { return m_order; }

private:
    std::map<qint64, qint64> m_map;
    std::vector<qint64> m_order;
};

// Carries one copy from m_src into m_dst: run() collects the source keys, merges table after table
// and fills m_result. It holds references to both connections and to the options, which must
// outlive it, and its maps and result only grow, so it serves one run().
class Copier {
public:
    Copier(Connection& src, Connection& dst, const TCopyOptions& o)
        : m_src(src), m_dst(dst), m_opt(o), m_tables(dst), m_selected(src, SelectedKeys),
          m_keys(src, ListedKeys) {}

    TCopyResult run();

private:
    // Tells applyRule which links of a row to rewrite to destination keys before the row is
    // appended; Plain rewrites none.
    enum class Kind {
        Plain,
        Site,
        Tank,
        Gear,
        Dive,
        Marker,
        DivePicture,
        SitePicture,
        Wreck,
        WreckPicture
    };

    bool srcHas(const QString& t) { return m_src.catalogue().hasTable(t); }
    bool srcHasColumn(const QString& t, const QString& c) {
        return m_src.catalogue().hasColumn(t, c);
    }
    // Positions run on the scale of 100 that CopyDives sets: up to 40 while the dives are read, 45
    // and 50 during the lookup merges, 50 to 90 while dives merge, then 94 and 98.
    void progress(int position) {
        if (m_opt.Progress)
            m_opt.Progress->SetPosition(position);
    }
    // The selection's keys are bound once into m_selected (run()).
    QString selection(const QString& field) const {
        // Without a selection and before any dive damage every row qualifies, so a single space
        // stands in for the clause; otherwise, for field "Dives.Idx", the result is " WHERE
        // Dives.Idx " followed by m_selected's In() text.
        if (!m_opt.Selection && !m_onlyReadDives)
            return QStringLiteral(" ");
        return QStringLiteral(" WHERE ") + field + QLatin1Char(' ') + m_selected.In() +
               QLatin1Char(' ');
    }
    // Rows of the source table whose `column` holds one of the keys, in row order.
    std::vector<Row> rowsWith(const QString& t, const QString& column,
                              const std::vector<qint64>& keys) {
        // m_keys is refilled on every call, so the rows of one call must be read before the next
        // call changes the list; sourceRows reads them at once.
        m_keys.Fill(keys);
        return sourceRows(t, sql::copy::RowsWhere(m_src.catalogue(), t, column, m_keys.In()),
                          m_src.catalogue().quotedColumn(t, column) + QLatin1Char(' ') +
                              m_keys.In());
    }
    // The rows `sql` reads from the source table t, all of whose rows meeting `condition` it
    // reads in row order; past a damaged page, as many of them as can be read.
    std::vector<Row> sourceRows(const QString& t, const QString& sql, const QString& condition);
    std::vector<Row> salvage(const QString& t, const QString& condition);
    // Found: a rowid after the one given exists and is stored; End: none is left; Damaged: the
    // probe itself hit an unreadable page.
    enum class Probe { Found, End, Damaged };
    Probe nextRowid(const QString& t, const QString& condition, qint64 after, qint64* found);
    void countUnread(const QString& t, qint64 rowid);
    // std::map's operator[] creates an empty IdxMap the first time a table is named.
    IdxMap& mapOf(const QString& t) { return m_maps[t]; }
    qint64 notSet(const QString& t);
    qint64 mapped(const QString& t, const QVariant& old);
    // Collects the first column of each row sql returns as an old key of t; rows whose value keyOf
    // rejects are passed over.
    void collectColumn(const QString& t, const QString& sql);
    // collectColumn of a join from the rows of `via` whose `link` holds one of `linkKeys` to the
    // rows of t their `column` names; past a damaged page, from the rows that can be read.
    void collectThrough(const QString& t, const QString& sql, const QString& via,
                        const QString& link, const std::vector<qint64>& linkKeys,
                        const QString& column);
    // The rows of t a join reads; past a damaged page, the readable rows of the keys collected.
    std::vector<Row> joinedRows(const QString& t, const QString& sql);
    // False after a damaged page of the source, which is then logged, when the copy skips damage.
    bool skips(const Error& e);
    void collectAll(const QString& t);
    // Merges rows of a source table; match fields empty: always appended.
    void merge(const QString& t, const std::vector<Row>& rows, const QStringList& match, Kind kind,
               IdxMap* map);
    bool matches(const Row& dstRow, const Row& srcRow, const QStringList& match,
                 const TableInfo& info);
    void applyRule(Kind kind, const Row& src, Row& out);
    // A table whose Idx is its own key gets the next free one; a relation's Idx is a link and
    // keeps the value given.
    qint64 append(const QString& t, const Row& row, bool newKey = true);
    void copyRelations(const QString& t);
    void copyFollowers(const QString& t, const QString& link, const std::vector<qint64>& parents,
                       Kind kind, IdxMap* map);
    void copyOwner();
    Row diveMatchValues(const Row& src) const;
    // True when the source dive, taken as the destination's dive dstIdx, holds other values than
    // it: a differing value of a column both have, or a link to another row than the one its
    // own link was merged into.
    bool recordDiffers(const Row& src, qint64 dstIdx);
    // True when the rows that hang on the source dive (relations, markers, pictures) hold other
    // values than those on the destination's dive dstIdx, as the user sees them.
    bool relatedDiffers(const Row& src, qint64 dstIdx);
    // Per table, per dive: one text for each row hanging on it. Read whole, once, on both sides
    // when the first known dive is compared.
    using RowTexts = std::map<qint64, QStringList>;
    struct Related {
        RowTexts src, dst;
    };
    void readRelated();
    QString rowText(const QString& t, const Row& r, const QStringList& columns, bool source,
                    const TableInfo& info);

    Connection& m_src;
    Connection& m_dst;
    const TCopyOptions& m_opt;
    TLogbookTables m_tables;
    TKeyTable m_selected, m_keys;
    // Shared by collection and merging. A link is rewritten only through the map of the table it
    // names, so that table must be merged before any table that links to it.
    std::map<QString, IdxMap> m_maps; // by table; "Dives" is the dive map
    // Old keys of the dives, sites and wrecks this copy appended; only their relations, markers
    // and pictures, site pictures and wrecks, and wreck pictures follow.
    std::vector<qint64> m_addedDives, m_addedSites, m_addedWrecks;
    TCopyResult m_result;
    // The dive table was read past damage: the dives read stand in for the selection, so that
    // the reads joined to them look them up by key instead of scanning the damaged pages.
    bool m_onlyReadDives = false;
    std::set<std::pair<QString, qint64>> m_unread; // table and rowid, counted once
    // Empty until relatedDiffers first needs it; then readRelated fills it once for the run.
    std::optional<std::map<QString, Related>> m_related;
    // Per lookup table, the Text of the destination's rows by key, read once by readRelated.
    std::map<QString, std::map<qint64, QString>> m_dstTexts; // lookup texts of the destination
};

// Only Damaged errors lead to a salvage read; any other kind, such as an aborted statement,
// propagates.
bool isDamage(const Error& e) {
    return e.kind() == Error::Kind::Damaged;
}

// Logs the damage before the caller switches to a salvage read; with SkipDamaged off the error
// goes on up and the whole copy fails.
bool Copier::skips(const Error& e) {
    if (!m_opt.SkipDamaged || !isDamage(e))
        return false;
    AppendErrorRecord(nullptr, std::make_exception_ptr(e));
    return true;
}

// The fast path reads all matching rows in one statement; only a damage error that skips accepts
// turns it into the row-by-row salvage, with the same condition.
std::vector<Row> Copier::sourceRows(const QString& t, const QString& sql,
                                    const QString& condition) {
    try {
        return readRows(m_src, sql);
    } catch (const Error& e) {
        if (!skips(e))
            throw;
    }
    return salvage(t, condition);
}

// The fallback reads by key in two steps. The rows of via whose link holds one of linkKeys give
// the keys in column, and only those of them with a readable row in t are collected, so a link to
// a lost row stays uncollected and later maps to the not-set row.
void Copier::collectThrough(const QString& t, const QString& sql, const QString& via,
                            const QString& link, const std::vector<qint64>& linkKeys,
                            const QString& column) {
    try {
        collectColumn(t, sql);
        return;
    } catch (const Error& e) {
        if (!skips(e))
            throw;
    }
    std::vector<qint64> named;
    for (const Row& r : rowsWith(via, link, linkKeys))
        if (const std::optional<qint64> k = keyOf(r.get(column)))
            named.push_back(*k);
    for (const Row& r : rowsWith(t, QStringLiteral("Idx"), named))
        if (const std::optional<qint64> k = keyOf(r.get(QStringLiteral("Idx"))))
            mapOf(t).collect(*k);
}

// The fallback reads t by the keys already collected for it, so the step that collected them must
// have run first.
std::vector<Row> Copier::joinedRows(const QString& t, const QString& sql) {
    try {
        return readRows(m_src, sql);
    } catch (const Error& e) {
        if (!skips(e))
            throw;
    }
    return rowsWith(t, QStringLiteral("Idx"), mapOf(t).keys());
}

// Binds `after` and returns the first rowid the NextRowid statement finds. Damage is caught here
// so salvage can search past it, while any other error still ends the copy.
Copier::Probe Copier::nextRowid(const QString& t, const QString& condition, qint64 after,
                                qint64* found) {
    try {
        Statement st(m_src, sql::copy::NextRowid(m_src.catalogue(), t, condition));
        st.bind(QStringLiteral(":after"), after);
        if (!st.step())
            return Probe::End;
        *found = st.value(0).toLongLong();
        return Probe::Found;
    } catch (const Error& e) {
        if (!isDamage(e))
            throw;
        return Probe::Damaged;
    }
}

// One row at a time: a row that cannot be read is left out; where not even the next rowid can
// be found, the rowids are skipped in growing steps until rows can be listed again, and that
// point is then narrowed down so that no readable row is skipped.
std::vector<Row> Copier::salvage(const QString& t, const QString& condition) {
    // The largest rowid: the growing step saturates at it, so neither the probe nor the sum bad +
    // step overflows.
    constexpr qint64 last = std::numeric_limits<qint64>::max();
    std::vector<Row> rows;
    // Starting below every rowid makes the first probe find the table's first matching row.
    qint64 after = std::numeric_limits<qint64>::min();
    qint64 found = 0;
    for (;;) {
        const Probe p = nextRowid(t, condition, after, &found);
        if (p == Probe::End)
            break;
        // A damaged probe counts one stretch however many rows it hides; those rows are not
        // counted one by one.
        if (p == Probe::Damaged) {
            ++m_result.Unread.Stretches;
            qint64 bad = after, good = after;
            bool resumed = false;
            // Tries steps of 1, 2, 4, … past the damaged rowid until a probe succeeds or ends:
            // after 100 fails, 101 and 103 fail and 107 succeeds, so bad = 103 and good = 107. The
            // condition bad <= last - step keeps bad + step from overflowing, and once step passes
            // last / 2 it jumps to last.
            for (qint64 step = 1; bad <= last - step; step = step > last / 2 ? last : step * 2) {
                good = bad + step;
                if (nextRowid(t, condition, good, &found) != Probe::Damaged) {
                    resumed = true;
                    break;
                }
                bad = good;
            }
            // No probe succeeded up to the top of the rowid range, so the rest of the table is
            // given up.
            if (!resumed)
                break;
            // Bisects between a damaged and a sound start: from bad = 103 and good = 107, mid 105
            // fails and 106 succeeds, so reading resumes after rowid 106 and a row at 107 is kept.
            while (good - bad > 1) {
                const qint64 mid = bad + (good - bad) / 2;
                (nextRowid(t, condition, mid, &found) == Probe::Damaged ? bad : good) = mid;
            }
            after = good;
            continue;
        }
        // Reads the one row at the rowid found; a damage error here drops just that row and counts
        // it as unread.
        try {
            Statement st(m_src, sql::copy::RowAt(m_src.catalogue(), t));
            st.bind(QStringLiteral(":r"), found);
            while (st.step()) {
                Row r;
                for (int i = 0; i < st.columnCount(); ++i)
                    r.cells.emplace_back(st.columnName(i), st.value(i));
                rows.push_back(std::move(r));
            }
        } catch (const Error& e) {
            if (!isDamage(e))
                throw;
            countUnread(t, found);
        }
        // No rowid can follow the largest one, so the loop stops instead of probing past it.
        if (found == last)
            break;
        after = found;
    }
    return rows;
}

// A table may be read more than once (its keys, then its rows): each row counts once.
void Copier::countUnread(const QString& t, qint64 rowid) {
    // The set is keyed by table and rowid, so a row that fails when its keys are collected and
    // again when its rows are read counts once. Dives counts as dives, tables ending in Pictures
    // as pictures, and the rest as other entries.
    if (!m_unread.emplace(t, rowid).second)
        return;
    if (t == QLatin1String("Dives"))
        ++m_result.Unread.Dives;
    else if (t.endsWith(QLatin1String("Pictures")))
        ++m_result.Unread.Pictures;
    else
        ++m_result.Unread.Others;
}

// Site has its own not-set row, and tanks get one named by NotSetText through AddNamedTank; every
// other table finds or adds a lookup row with that text.
qint64 Copier::notSet(const QString& t) {
    if (t == QLatin1String("Site"))
        return m_tables.NotSetSite();
    if (t == QLatin1String("Tank"))
        return m_tables.AddNamedTank(NotSetText);
    return m_tables.FindOrAddLookupRow(t, NotSetText);
}

// A link that was never collected goes to the table's not-set row; one collected but never
// merged (its row is missing in the source) reads 0.
qint64 Copier::mapped(const QString& t, const QVariant& old) {
    // Keys collected but never merged map to 0, the value collect() stores; only keys never
    // collected, and values keyOf rejects, get the not-set row.
    const std::optional<qint64> key = keyOf(old);
    if (key)
        if (const std::optional<qint64> now = mapOf(t).lookup(*key))
            return *now;
    return notSet(t);
}

// Steps sql on the source connection; an error mid-read leaves the keys already collected in the
// map.
void Copier::collectColumn(const QString& t, const QString& sql) {
    Statement st(m_src, sql);
    while (st.step())
        if (const std::optional<qint64> k = keyOf(st.value(0)))
            mapOf(t).collect(*k);
}

// Collects every key of t for a conversion; a source without the table adds nothing.
void Copier::collectAll(const QString& t) {
    if (srcHas(t))
        collectColumn(t, sql::copy::AllKeys(m_src.catalogue(), t));
}

// Compares the match fields one by one and stops at the first difference. An empty match list
// matches every row, which merge avoids by reading no existing rows then.
bool Copier::matches(const Row& d, const Row& s, const QStringList& match, const TableInfo& info) {
    for (const QString& f : match) {
        const QVariant a = d.get(f), b = s.get(f);
        const platform::db::ColumnInfo* c = info.column(f);
        if (c && isTextType(c->type)) {
            // Texts compare as the destination can hold them.
            const int size = c->type == FieldType::Text && c->size > 0 ? c->size : -1;
            // With size 20, both sides are cut to 20 characters before upper-casing, so a
            // 25-character source text matches its stored 20-character copy; left(-1) keeps a Memo
            // whole.
            if (matchText(a.toString().left(size)) != matchText(b.toString().left(size)))
                return false;
        } else if (a.isNull() || b.isNull()) {
            if (a.isNull() != b.isNull())
                return false;
        } else if (a.toDouble() != b.toDouble()) {
            return false;
        }
    }
    return true;
}

// Builds the four values a dive is matched on. A missing DiveTimeCounter is derived from Date plus
// Immersion against one of two epochs, the older chosen when the Log bytes contain "Format92"; a
// missing computer number becomes 0, the value applyRule stores for it, so such dives match their
// earlier copies.
Row Copier::diveMatchValues(const Row& src) const {
    Row r;
    QVariant counter = src.get(QStringLiteral("DiveTimeCounter"));
    if (counter.isNull()) {
        const bool older = src.get(QStringLiteral("Log")).toByteArray().contains("Format92");
        const TDateTime date = src.get(QStringLiteral("Date")).toDouble() +
                               src.get(QStringLiteral("Immersion")).toDouble();
        counter = qint64(TimeCounterOf(date, older ? OlderFormatEpoch : CounterEpoch));
    }
    r.set(QStringLiteral("DiveTimeCounter"), counter);
    r.set(QStringLiteral("MaxDepth"), src.get(QStringLiteral("MaxDepth")));
    r.set(QStringLiteral("DiveTime"), src.get(QStringLiteral("DiveTime")));
    const QVariant number = src.get(QStringLiteral("DiveComputerNumber"));
    r.set(QStringLiteral("DiveComputerNumber"), number.isNull() ? QVariant(0) : number);
    return r;
}

// Reads the destination row by key and compares it column by column; a row that cannot be found,
// or a destination without a Dives table, counts as no difference.
bool Copier::recordDiffers(const Row& src, qint64 dstIdx) {
    const TableInfo* info = m_dst.catalogue().table(QStringLiteral("Dives"));
    Statement st(m_dst, sql::copy::RowWithIdx(m_dst.catalogue(), QStringLiteral("Dives")));
    st.bind(QStringLiteral(":i"), dstIdx);
    if (!info || !st.step())
        return false;
    Row dst;
    for (int i = 0; i < st.columnCount(); ++i)
        dst.cells.emplace_back(st.columnName(i), st.value(i));
    // What the copy itself would store for a missing value counts as that value, on either side:
    // the logbook may hold the dive as an import stored it.
    Row source = src;
    // The counter compared is the one the copy would store, so a source without DiveTimeCounter
    // still matches a row the copy wrote earlier.
    const Row derived = diveMatchValues(src);
    source.set(QStringLiteral("DiveTimeCounter"), derived.get(QStringLiteral("DiveTimeCounter")));
    for (const char* c : {"DiveComputerNumber", "DiveComputerType"}) {
        if (source.get(QString::fromLatin1(c)).isNull())
            source.set(QString::fromLatin1(c), 0);
        if (dst.has(QString::fromLatin1(c)) && dst.get(QString::fromLatin1(c)).isNull())
            dst.set(QString::fromLatin1(c), 0);
    }
    // Null desaturation and no-fly values become -10000 on both sides, the value applyRule writes
    // for them, but only for a column the row has.
    for (const char* c : {"DesatBefore", "DesatAfter", "NoFly", "NoFlyBefore"}) {
        if (source.has(QString::fromLatin1(c)) && source.get(QString::fromLatin1(c)).isNull())
            source.set(QString::fromLatin1(c), -10000.0);
        if (dst.has(QString::fromLatin1(c)) && dst.get(QString::fromLatin1(c)).isNull())
            dst.set(QString::fromLatin1(c), -10000.0);
    }
    // Only these links can be compared: each names the table whose IdxMap tells which destination
    // row the source row was merged into.
    const std::pair<const char*, const char*> links[] = {
        {"SiteIdx", "Site"},       {"SuitIdx", "Suit"},
        {"Tank1Idx", "Tank"},      {"Tank2Idx", "Tank"},
        {"Tank3Idx", "Tank"},      {"WeatherIdx", "Weather"},
        {"SurfaceIdx", "Surface"}, {"UnderwaterIdx", "Underwater"}};
    // Each source column that the destination also has is compared; a destination column missing
    // in the source is not looked at.
    for (const auto& [name, value] : source.cells) {
        const platform::db::ColumnInfo* c = info->column(name);
        // The key, the number in the list and the end time the copy works out are the
        // destination's own.
        if (!c || name.compare(QStringLiteral("Idx"), Qt::CaseInsensitive) == 0 ||
            name.compare(QStringLiteral("DiveNumber"), Qt::CaseInsensitive) == 0 ||
            name.compare(QStringLiteral("OutTime"), Qt::CaseInsensitive) == 0)
            continue;
        const QVariant there = dst.get(c->name);
        // A listed link whose row was collected but never merged maps to 0 and is not compared,
        // while keyOf(there) != now also counts a null destination link as different.
        if (name.endsWith(QStringLiteral("Idx"), Qt::CaseInsensitive)) {
            // A link compares by the row it was merged into; other links have no common key.
            for (const auto& [column, table] : links)
                if (name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                    if (const std::optional<qint64> k = keyOf(value))
                        if (const auto now = mapOf(QString::fromLatin1(table)).lookup(*k))
                            if (*now != 0 && keyOf(there) != now)
                                return true;
            continue;
        }
        // A null against a value differs, and two nulls are equal.
        if (value.isNull() || there.isNull()) {
            if (value.isNull() != there.isNull())
                return true;
            continue;
        }
        // The source text is cut to the column size, as append stores it, before it is compared
        // with the stored text; blobs compare byte for byte and everything else as numbers, so 3
        // and 3.0 are equal.
        if (c->type == FieldType::Text || c->type == FieldType::Memo) {
            const QString text = c->type == FieldType::Text && c->size > 0
                                     ? value.toString().left(c->size)
                                     : value.toString();
            if (text != there.toString())
                return true;
        } else if (value.typeId() == QMetaType::QByteArray ||
                   there.typeId() == QMetaType::QByteArray) {
            if (value.toByteArray() != there.toByteArray())
                return true;
        } else if (value.toDouble() != there.toDouble()) {
            return true;
        }
    }
    return false;
}

// The tables whose rows hang on a dive, and the lookup table a relation names its rows in.
const std::pair<const char*, const char*> DiveRowTables[] = {
    {"ActivityRelation", "Activity"}, {"TypeRelation", "Type"}, {"GearRelation", "Gear"},
    {"BuddyRelation", "Buddy"},       {"FishRelation", "Fish"}, {"Marker", nullptr},
    {"DivePictures", nullptr}};

// Writes one cell as text for the related-row comparison. Null becomes the control character
// U+0001 so it differs from an empty text, Text is cut to its size as append stores it, a blob
// becomes hex, and numbers print with 17 significant digits so distinct doubles never print alike.
QString valueText(const QVariant& v, const platform::db::ColumnInfo& c) {
    if (v.isNull())
        return QStringLiteral("\x01");
    switch (c.type) {
    case FieldType::Text:
        return c.size > 0 ? v.toString().left(c.size) : v.toString();
    case FieldType::Memo:
        return v.toString();
    case FieldType::Blob:
        return QString::fromLatin1(v.toByteArray().toHex());
    default:
        return QString::number(v.toDouble(), 'g', 17);
    }
}

// A relation row begins with the upper-cased destination text of the lookup row it names, with the
// source key first mapped through the lookup's IdxMap, and that part is empty when there is no
// such row. Each compared column's valueText follows, all joined by U+001F.
QString Copier::rowText(const QString& t, const Row& r, const QStringList& columns, bool source,
                        const TableInfo& info) {
    QStringList parts;
    for (const auto& [rel, lookup] : DiveRowTables)
        if (lookup && t == QLatin1String(rel)) {
            // A relation names its row by the text shown: the source's row as it was merged.
            std::optional<qint64> key = keyOf(r.get(QStringLiteral("Idx")));
            if (source && key)
                key = mapOf(QString::fromLatin1(lookup)).lookup(*key);
            const auto& texts = m_dstTexts[QString::fromLatin1(lookup)];
            const auto it = key ? texts.find(*key) : texts.end();
            parts << (it == texts.end() ? QString() : matchText(it->second));
        }
    for (const QString& name : columns) {
        const platform::db::ColumnInfo* c = info.column(name);
        QVariant v = r.get(name);
        // A picture the copy would store without one reads as it does then.
        if (source && t == QLatin1String("DivePictures") &&
            name.compare(QStringLiteral("Picture"), Qt::CaseInsensitive) == 0 &&
            (v.isNull() || v.toByteArray().isEmpty()))
            v = QStringLiteral("No picture");
        // info.column(name) exists for each name, since readRelated lists only columns both sides
        // have.
        parts << valueText(v, *c);
    }
    return parts.join(QChar(0x1F));
}

// Works through each dive-row table present on both sides with a DiveIdx column. It loads the
// destination lookup texts once, lists the columns to compare, then turns the source rows of the
// collected dives and every destination row into texts grouped by dive.
void Copier::readRelated() {
    m_related.emplace();
    for (const auto& [rel, lookup] : DiveRowTables) {
        const QString t = QString::fromLatin1(rel);
        const TableInfo* info = m_dst.catalogue().table(t);
        if (!info || !srcHas(t) || !srcHasColumn(t, QStringLiteral("DiveIdx")) ||
            !info->column(QStringLiteral("DiveIdx")))
            continue;
        if (lookup && !m_dstTexts.count(QString::fromLatin1(lookup))) {
            auto& texts = m_dstTexts[QString::fromLatin1(lookup)];
            if (m_dst.catalogue().hasColumn(QString::fromLatin1(lookup), QStringLiteral("Text")))
                for (const Row& r : readRows(
                         m_dst, sql::copy::AllRows(m_dst.catalogue(), QString::fromLatin1(lookup))))
                    if (const auto k = keyOf(r.get(QStringLiteral("Idx"))))
                        texts.emplace(*k, r.get(QStringLiteral("Text")).toString());
        }
        // The values compared: the columns the copy carries over, less the links and own keys.
        QStringList columns;
        // Takes the source columns the destination also has, without autoincrement keys, Idx or
        // DiveIdx; a relation's Idx is compared instead through the lookup text rowText puts
        // first.
        for (const platform::db::ColumnInfo& c : m_src.catalogue().table(t)->columns)
            if (const platform::db::ColumnInfo* d = info->column(c.name);
                d && !d->autoIncrement && !c.autoIncrement &&
                c.name.compare(QStringLiteral("Idx"), Qt::CaseInsensitive) != 0 &&
                c.name.compare(QStringLiteral("DiveIdx"), Qt::CaseInsensitive) != 0)
                columns << c.name;
        Related& related = (*m_related)[t];
        const auto collect = [&](RowTexts& into, const std::vector<Row>& rows, bool source) {
            for (const Row& r : rows)
                if (const auto dive = keyOf(r.get(QStringLiteral("DiveIdx"))))
                    into[*dive] << rowText(t, r, columns, source, *info);
        };
        // On the source side only the rows of the dives this copy read are fetched, by key; on the
        // destination side the whole table is read, since any destination dive may be matched.
        collect(related.src,
                rowsWith(t, QStringLiteral("DiveIdx"), mapOf(QStringLiteral("Dives")).keys()),
                true);
        collect(related.dst, readRows(m_dst, sql::copy::AllRows(m_dst.catalogue(), t)), false);
        // A relation keeps one row per lookup text and dive, the first seen, as copyRelations
        // relates a dive to a row at most once; each list is then sorted so row order does not
        // count.
        for (RowTexts* side : {&related.src, &related.dst})
            for (auto& [dive, texts] : *side) {
                // A dive is related to a row once, as the copy relates it.
                if (lookup) {
                    QStringList first, keys;
                    for (const QString& text : texts) {
                        const QString key = text.section(QChar(0x1F), 0, 0);
                        if (!keys.contains(key)) {
                            keys << key;
                            first << text;
                        }
                    }
                    texts = first;
                }
                texts.sort();
            }
    }
}

// Compares the source dive's rows and the destination dive's rows table by table, as sorted text
// lists. A dive with rows on one side only differs, and a dive with none on either side does not.
bool Copier::relatedDiffers(const Row& src, qint64 dstIdx) {
    const std::optional<qint64> srcIdx = keyOf(src.get(QStringLiteral("Idx")));
    if (!srcIdx)
        return false;
    if (!m_related)
        readRelated();
    for (const auto& [t, related] : *m_related) {
        const auto a = related.src.find(*srcIdx);
        const auto b = related.dst.find(dstIdx);
        const QStringList none;
        if ((a == related.src.end() ? none : a->second) !=
            (b == related.dst.end() ? none : b->second))
            return true;
    }
    return false;
}

// Matches each source row against the destination rows read once with the match columns, plus the
// rows this merge appends. A hit maps the old key to the row found; a miss appends the row with
// its links rewritten by applyRule.
void Copier::merge(const QString& t, const std::vector<Row>& rows, const QStringList& match,
                   Kind kind, IdxMap* map) {
    const TableInfo* info = m_dst.catalogue().table(t);
    if (!info)
        return;
    std::vector<Row> existing;
    // With no match columns nothing is read and every row is appended, as in a conversion and for
    // the rows that follow a parent.
    if (!match.isEmpty()) {
        existing = readRows(m_dst, sql::copy::MatchRows(m_dst.catalogue(), t, match));
        // A dive stored without computer number (a Palm import) is the one a copy stores with 0.
        if (kind == Kind::Dive)
            for (Row& d : existing)
                if (d.has(QStringLiteral("DiveComputerNumber")) &&
                    d.get(QStringLiteral("DiveComputerNumber")).isNull())
                    d.set(QStringLiteral("DiveComputerNumber"), 0);
    }
    // Only the rows there before the copy: two dives of the file alike are the file's own.
    const std::size_t held = existing.size();
    // A merge that matches only on Text can meet a source row with an empty text, which gets a
    // placeholder below.
    const bool byText = match.size() == 1 && match.front() == QLatin1String("Text");
    const auto diveName = [](const Row& src) {
        return NamedDive(src.get(QStringLiteral("DiveNumber")).toLongLong(),
                         src.get(QStringLiteral("Date")).toDouble() +
                             src.get(QStringLiteral("Immersion")).toDouble());
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& src = rows[i];
        // Dive merging moves the bar from 50 to 90: of 10 dives, the 5th sets 50 + 20 = 70.
        if (kind == Kind::Dive)
            progress(int(std::nearbyint(double(i + 1) / double(rows.size()) * 40)) + 50);
        // A dive is matched on its derived values, not on the stored row, so a missing counter or
        // computer number matches as the copy would store it.
        const Row key = kind == Kind::Dive ? diveMatchValues(src) : src;
        const Row* hit = nullptr;
        bool heldBefore = false;
        // The first match wins, taking held rows before the rows appended in this merge;
        // heldBefore false means the hit is a dive this copy added.
        for (std::size_t k = 0; k < existing.size(); ++k)
            if (matches(existing[k], key, match, *info)) {
                hit = &existing[k];
                heldBefore = k < held;
                break;
            }
        const std::optional<qint64> oldKey = keyOf(src.get(QStringLiteral("Idx")));
        if (hit) {
            const qint64 idx = hit->get(QStringLiteral("Idx")).toLongLong();
            // A matched row flagged as default in the source, under either column name, sets the
            // flag on the destination row too when that table has DefaultItem.
            const bool flagged = src.get(QStringLiteral("Defaultgear")).toDouble() != 0 ||
                                 src.get(QStringLiteral("DefaultItem")).toDouble() != 0;
            if (flagged && info->column(QStringLiteral("DefaultItem"))) {
                Statement up(m_dst, sql::copy::FlagDefaultItem(m_dst.catalogue(), t));
                up.bind(QStringLiteral(":i"), idx);
                up.execute();
            }
            // The old key now leads to the existing row, so links of later tables point there.
            if (map && oldKey)
                map->set(*oldKey, idx);
            // The rows hanging on a dive this copy added follow it only after the dives.
            if (kind == Kind::Dive &&
                (recordDiffers(src, idx) || (heldBefore && relatedDiffers(src, idx))))
                m_result.Differing << diveName(src);
            continue;
        }
        // A new dive with the same time counter and computer number as a held dive is still
        // appended, but named in AddedAlike, since its depth or dive time differs.
        if (kind == Kind::Dive) {
            const QStringList sameDive{QStringLiteral("DiveTimeCounter"),
                                       QStringLiteral("DiveComputerNumber")};
            for (std::size_t k = 0; k < held; ++k)
                if (matches(existing[k], key, sameDive, *info)) {
                    m_result.AddedAlike << diveName(src);
                    break;
                }
        }
        // The new row takes the source value of every column the destination has, in the
        // destination's spelling, leaving out autoincrement columns and Idx, which append sets.
        Row out;
        for (const auto& [name, value] : src.cells) {
            const platform::db::ColumnInfo* c = info->column(name);
            if (!c || c->autoIncrement ||
                name.compare(QStringLiteral("Idx"), Qt::CaseInsensitive) == 0)
                continue;
            out.set(c->name, value);
        }
        applyRule(kind, src, out);
        // The placeholder grows from "--" one dash at a time until no destination text has it or
        // it reaches the column size (50 without one): with "--" and "---" taken it becomes
        // "----".
        if (byText && src.get(QStringLiteral("Text")).toString().isEmpty()) {
            const platform::db::ColumnInfo* c = info->column(QStringLiteral("Text"));
            const int size = c && c->size > 0 ? c->size : 50;
            QStringList taken;
            Statement st(m_dst, sql::copy::Texts(m_dst.catalogue(), t));
            while (st.step())
                taken << matchText(st.value(0));
            QString placeholder = QStringLiteral("--");
            while (taken.contains(placeholder) && placeholder.size() < size)
                placeholder += QLatin1Char('-');
            out.set(QStringLiteral("Text"), placeholder);
        }
        const qint64 idx = append(t, out);
        if (map && oldKey)
            map->set(*oldKey, idx);
        // The appended row joins the candidates, so a second source row with the same text maps to
        // it instead of being appended again.
        if (!match.isEmpty()) {
            Row added = out;
            added.set(QStringLiteral("Idx"), idx);
            existing.push_back(std::move(added));
        }
        // Only appended dives are counted, set LastIdx and later bring their relations and
        // followers; matched dives do not.
        if (kind == Kind::Dive) {
            ++m_result.Added;
            m_result.LastIdx = std::int32_t(idx);
            if (oldKey)
                m_addedDives.push_back(*oldKey);
        } else if (kind == Kind::Site && oldKey) {
            m_addedSites.push_back(*oldKey);
        } else if (kind == Kind::Wreck && oldKey) {
            m_addedWrecks.push_back(*oldKey);
        }
    }
}

// A table with its own non-autoincrement Idx gets NextFreeIdx, while an autoincrement key is left
// to the engine and read back. With newKey false and a plain Idx, or with no Idx column, the
// returned key is 0.
qint64 Copier::append(const QString& t, const Row& row, bool newKey) {
    const TableInfo* info = m_dst.catalogue().table(t);
    const platform::db::ColumnInfo* key = info->column(QStringLiteral("Idx"));
    Row values = row;
    qint64 idx = 0;
    if (newKey && key && !key->autoIncrement) {
        idx = m_tables.NextFreeIdx(t);
        values.set(QStringLiteral("Idx"), idx);
    }
    QStringList cols;
    std::vector<QVariant> bound;
    // Cells the destination lacks are dropped, and text is cut to the column size.
    for (const auto& [name, value] : values.cells) {
        const platform::db::ColumnInfo* c = info->column(name);
        if (!c)
            continue;
        QVariant v = value;
        if (c->type == FieldType::Text && c->size > 0 && !v.isNull())
            v = v.toString().left(c->size);
        cols << c->name;
        bound.push_back(v);
    }
    // AddRow's parameters are named :p0, :p1, … in the order of cols, and they are bound in that
    // order here.
    Statement st(m_dst, sql::tables::AddRow(m_dst.catalogue(), t, cols));
    for (int i = 0; i < cols.size(); ++i) {
        QVariant v = bound[size_t(i)];
        // Values of any type other than text, bytes, bool, double and the two integer types are
        // bound as their text, so a QDateTime or a float arrives as a string.
        if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray &&
            !v.isNull() && v.typeId() != QMetaType::Bool && v.typeId() != QMetaType::Double &&
            v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Int)
            v = v.toString();
        st.bind(QStringLiteral(":p") + QString::number(i), v);
    }
    st.execute();
    return key && key->autoIncrement ? m_dst.lastInsertRowId() : idx;
}

// Rewrites the links of a row about to be appended, by Kind, through the IdxMaps merged so far;
// for dives it also fills in the values the copy derives.
void Copier::applyRule(Kind kind, const Row& src, Row& out) {
    auto mapLink = [&](const QString& column, const QString& t) {
        out.set(column, mapped(t, src.get(column)));
    };
    auto pictureText = [&] {
        const QVariant p = src.get(QStringLiteral("Picture"));
        if (p.isNull() || p.toByteArray().isEmpty())
            out.set(QStringLiteral("Picture"), QStringLiteral("No picture"));
    };
    switch (kind) {
    case Kind::Plain:
        break;
    case Kind::Site:
        // Location and Water are mapped only when set and otherwise stay null, while a missing or
        // null Platform or Bottom gets that table's not-set row.
        for (const char* t : {"Location", "Water"}) {
            const QString col = QString::fromLatin1(t) + QStringLiteral("Idx");
            if (!src.get(col).isNull())
                mapLink(col, QString::fromLatin1(t));
        }
        for (const char* t : {"Platform", "Bottom"}) {
            const QString name = QString::fromLatin1(t);
            const QString col = name + QStringLiteral("Idx");
            if (src.has(col) && !src.get(col).isNull())
                mapLink(col, name);
            else
                out.set(col, m_tables.FindOrAddLookupRow(name, NotSetText));
        }
        break;
    case Kind::Tank:
        if (src.has(QStringLiteral("TankTypeIdx")) &&
            !src.get(QStringLiteral("TankTypeIdx")).isNull())
            mapLink(QStringLiteral("TankTypeIdx"), QStringLiteral("TankType"));
        else
            out.set(QStringLiteral("TankTypeIdx"),
                    m_tables.FindOrAddLookupRow(QStringLiteral("TankType"), NotSetText));
        break;
    // Defaultgear is carried over as DefaultItem, true for any non-zero number.
    case Kind::Gear:
        if (!src.get(QStringLiteral("Defaultgear")).isNull())
            out.set(QStringLiteral("DefaultItem"),
                    src.get(QStringLiteral("Defaultgear")).toDouble() != 0);
        break;
    // Markers and dive pictures link to their dive, site pictures and wrecks to their site, and
    // wreck pictures to their wreck, each mapped like any other link.
    case Kind::Marker:
        mapLink(QStringLiteral("DiveIdx"), QStringLiteral("Dives"));
        break;
    case Kind::DivePicture:
        mapLink(QStringLiteral("DiveIdx"), QStringLiteral("Dives"));
        pictureText();
        break;
    case Kind::SitePicture:
        mapLink(QStringLiteral("SiteIdx"), QStringLiteral("Site"));
        pictureText();
        break;
    case Kind::Wreck:
        mapLink(QStringLiteral("SiteIdx"), QStringLiteral("Site"));
        break;
    case Kind::WreckPicture:
        mapLink(QStringLiteral("WreckIdx"), QStringLiteral("Wreck"));
        pictureText();
        break;
    case Kind::Dive: {
        // Null site and lookup links get their table's not-set row; set ones are mapped, and a set
        // link whose key was never collected gets the not-set row through mapped().
        if (src.get(QStringLiteral("SiteIdx")).isNull())
            out.set(QStringLiteral("SiteIdx"), m_tables.NotSetSite());
        else
            mapLink(QStringLiteral("SiteIdx"), QStringLiteral("Site"));
        for (const char* t : {"Suit", "Weather", "Surface", "Underwater"}) {
            const QString name = QString::fromLatin1(t);
            const QString col = name + QStringLiteral("Idx");
            if (src.get(col).isNull())
                out.set(col, m_tables.FindOrAddLookupRow(name, NotSetText));
            else
                mapLink(col, name);
        }
        // A source with the Tank1Idx to Tank3Idx columns has them mapped, and a null one gets a
        // tank named by NotSetText.
        for (int n = 1; n <= 3; ++n) {
            const QString col = QStringLiteral("Tank%1Idx").arg(n);
            if (src.has(col)) {
                if (src.get(col).isNull())
                    out.set(col, m_tables.AddNamedTank(NotSetText));
                else
                    mapLink(col, QStringLiteral("Tank"));
                continue;
            }
            // Older layouts have no tank links: the type's text (NotSetText when blank or
            // missing), size and pressure find or add an equal tank. Tank 1 reads Tank1TypeIdx,
            // TankSize and TankPressure; tank 2 reads Tank2TypeIdx, TankSize2 and TankPressure2.
            const QString suffix = n == 1 ? QString() : QString::number(n);
            QString typeName = NotSetText;
            const std::optional<qint64> type =
                keyOf(src.get(QStringLiteral("Tank%1TypeIdx").arg(n)));
            if (type && srcHas(QStringLiteral("TankType"))) {
                Statement st(m_src, sql::lookups::TankTypeText);
                st.bind(QStringLiteral(":i"), *type);
                if (st.step() && !st.value(0).toString().trimmed().isEmpty())
                    typeName = st.value(0).toString();
            }
            const double volume = src.get(QStringLiteral("TankSize") + suffix).toDouble();
            const double pressure = src.get(QStringLiteral("TankPressure") + suffix).toDouble();
            const std::int32_t typeIdx =
                m_tables.FindOrAddLookupRow(QStringLiteral("TankType"), typeName);
            out.set(col, m_tables.FindOrAddTank(typeIdx, volume, pressure));
        }
        // Stores the derived counter, the one later copies compare; null computer numbers and
        // types become 0, and null desaturation and no-fly values -10000.
        const Row derived = diveMatchValues(src);
        out.set(QStringLiteral("DiveTimeCounter"), derived.get(QStringLiteral("DiveTimeCounter")));
        for (const char* c : {"DiveComputerNumber", "DiveComputerType"})
            if (src.get(QString::fromLatin1(c)).isNull())
                out.set(QString::fromLatin1(c), 0);
        for (const char* c : {"DesatBefore", "DesatAfter", "NoFly", "NoFlyBefore"})
            if (src.get(QString::fromLatin1(c)).isNull())
                out.set(QString::fromLatin1(c), -10000.0);
        // OutTime is always recomputed as Immersion plus DiveTime, whatever the source held, which
        // is why recordDiffers leaves it out.
        out.set(QStringLiteral("OutTime"), src.get(QStringLiteral("Immersion")).toDouble() +
                                               src.get(QStringLiteral("DiveTime")).toDouble());
        break;
    }
    }
}

// Copies relations of appended dives only; a matched dive keeps its own. Each row's dive and
// lookup keys go through the maps, and a pair the destination already relates is skipped.
void Copier::copyRelations(const QString& t) {
    const QString rel = t + QStringLiteral("Relation");
    if (!srcHas(rel) || !srcHasColumn(rel, QStringLiteral("DiveIdx")) ||
        !m_dst.catalogue().hasTable(rel))
        return;
    const std::vector<Row> rows = rowsWith(rel, QStringLiteral("DiveIdx"), m_addedDives);
    const TableInfo* info = m_dst.catalogue().table(rel);
    for (const Row& src : rows) {
        const std::optional<qint64> dive = keyOf(src.get(QStringLiteral("DiveIdx")));
        if (!dive)
            continue;
        const std::optional<qint64> newDive = mapOf(QStringLiteral("Dives")).lookup(*dive);
        if (!newDive)
            continue;
        // A lookup row never collected maps to its not-set row; one collected but never merged
        // gives 0.
        const qint64 newIdx = mapped(t, src.get(QStringLiteral("Idx")));
        if (m_tables.RelationExists(rel, std::int32_t(*newDive), std::int32_t(newIdx)))
            continue;
        Row out;
        for (const auto& [name, value] : src.cells)
            if (const platform::db::ColumnInfo* c = info->column(name); c && !c->autoIncrement)
                out.set(c->name, value);
        out.set(QStringLiteral("DiveIdx"), *newDive);
        out.set(QStringLiteral("Idx"), newIdx);
        // newKey false keeps Idx as the link just set, instead of a fresh key.
        append(rel, out, false);
    }
}

// Appends, without matching, the source rows of t whose link names one of the parents this copy
// appended. applyRule rewrites that link, and a wreck's new keys go into its map so wreck pictures
// can follow.
void Copier::copyFollowers(const QString& t, const QString& link,
                           const std::vector<qint64>& parents, Kind kind, IdxMap* map) {
    if (!srcHas(t) || !srcHasColumn(t, link))
        return;
    // A conversion keeps site and wreck rows whose parent is missing: they go to the not-set row.
    const bool all = m_opt.KeepAll && kind != Kind::Marker && kind != Kind::DivePicture;
    // Markers and dive pictures are left out of KeepAll and are always read by the appended dives'
    // keys.
    const std::vector<Row> rows = all ? readRows(m_src, sql::copy::AllRows(m_src.catalogue(), t))
                                      : rowsWith(t, link, parents);
    merge(t, rows, {}, kind, map);
}

// With KeepAll and an empty destination owner table, the source owner rows are appended. Otherwise
// the destination's first owner row is filled from the first source row only while its Text is
// empty, so a named owner is never overwritten.
void Copier::copyOwner() {
    if (!srcHas(QStringLiteral("UserName")))
        return;
    const std::vector<Row> src = readRows(m_src, sql::copy::OwnerRows);
    if (src.empty())
        return;
    const std::vector<Row> dst = readRows(m_dst, sql::copy::DestinationOwner);
    if (m_opt.KeepAll && dst.empty()) {
        merge(QStringLiteral("UserName"), src, {}, Kind::Plain, nullptr);
        return;
    }
    if (dst.empty() || !dst.front().get(QStringLiteral("Text")).toString().isEmpty())
        return;
    const TableInfo* info = m_dst.catalogue().table(QStringLiteral("UserName"));
    QStringList columns;
    std::vector<QVariant> values;
    for (const auto& [name, value] : src.front().cells) {
        const platform::db::ColumnInfo* c = info->column(name);
        if (!c || name.compare(QStringLiteral("Idx"), Qt::CaseInsensitive) == 0)
            continue;
        columns << c->name;
        values.push_back(c->type == FieldType::Text && c->size > 0 && !value.isNull()
                             ? QVariant(value.toString().left(c->size))
                             : value);
    }
    if (columns.isEmpty())
        return;
    Statement up(m_dst, sql::copy::SetOwner(m_dst.catalogue(), columns));
    for (size_t i = 0; i < values.size(); ++i)
        up.bind(QStringLiteral(":p") + QString::number(i), values[i]);
    // fl_row, read by DestinationOwner, picks the row to update; the value parameters are :p0,
    // :p1, … in column order.
    up.bind(QStringLiteral(":row"), dst.front().get(QStringLiteral("fl_row")));
    up.execute();
}

// Collects before it merges: every key the dives reach must be known before the first merge, since
// a merge reads a table's rows by its collected keys.
TCopyResult Copier::run() {
    // Read before anything is appended, so the renumbering at the end starts from the
    // destination's own first number.
    const qint64 firstNumber = m_tables.FirstDiveNumber();
    const auto& cat = m_src.catalogue();
    const QStringList lookups = {QStringLiteral("Location"), QStringLiteral("Water"),
                                 QStringLiteral("Platform"), QStringLiteral("Bottom")};
    const QStringList relations = {QStringLiteral("Activity"), QStringLiteral("Type"),
                                   QStringLiteral("Gear"), QStringLiteral("Buddy"),
                                   QStringLiteral("Fish")};
    if (!cat.hasTable(QStringLiteral("Dives")))
        throw Error(Error::Kind::General, QStringLiteral("The logbook has no table 'Dives'."));

    // 1. The dives and what they link to.
    if (m_opt.Selection)
        m_selected.Fill(std::vector<qint64>(m_opt.Selection->begin(), m_opt.Selection->end()));
    const std::vector<Row> dives = sourceRows(
        QStringLiteral("Dives"), sql::copy::SelectedDives(selection(QStringLiteral("Idx"))),
        m_opt.Selection ? QStringLiteral("Idx ") + m_selected.In() : QString());
    // After dive damage, the selection becomes the keys of the dives actually read, so the joined
    // reads below look those up by key; with no selection this also narrows all dives down to
    // them.
    if (m_result.Unread.Dives || m_result.Unread.Stretches) {
        std::vector<qint64> read;
        for (const Row& dive : dives)
            if (const auto k = keyOf(dive.get(QStringLiteral("Idx"))))
                read.push_back(*k);
        m_selected.Fill(read);
        m_onlyReadDives = true;
    }
    const std::pair<const char*, const char*> links[] = {
        {"SiteIdx", "Site"},       {"SuitIdx", "Suit"},
        {"Tank1Idx", "Tank"},      {"Tank2Idx", "Tank"},
        {"Tank3Idx", "Tank"},      {"WeatherIdx", "Weather"},
        {"SurfaceIdx", "Surface"}, {"UnderwaterIdx", "Underwater"}};
    // Collecting from the dives moves the bar from 0 to 40, gathering each dive key and each of
    // its eight links.
    for (size_t i = 0; i < dives.size(); ++i) {
        progress(int(std::nearbyint(double(i + 1) / double(dives.size()) * 40)));
        if (const auto k = keyOf(dives[i].get(QStringLiteral("Idx"))))
            mapOf(QStringLiteral("Dives")).collect(*k);
        for (const auto& [column, t] : links)
            if (const auto k = keyOf(dives[i].get(QString::fromLatin1(column))))
                mapOf(QString::fromLatin1(t)).collect(*k);
    }
    // The later joins restrict themselves to the same selection, by Dives.Idx.
    const QString sel = selection(QStringLiteral("Dives.Idx"));
    // 2. Locations, waters, platforms and bottoms of their sites.
    for (const QString& t : lookups)
        if (cat.hasTable(t) && cat.hasColumn(QStringLiteral("Site"), t + QStringLiteral("Idx")))
            collectThrough(t, sql::copy::LookupKeysOfSites(t, sel), QStringLiteral("Site"),
                           QStringLiteral("Idx"), mapOf(QStringLiteral("Site")).keys(),
                           t + QStringLiteral("Idx"));
    // 3. Tank types of their tanks.
    if (cat.hasTable(QStringLiteral("Tank")) && cat.hasTable(QStringLiteral("TankType")))
        for (int n = 1; n <= 3; ++n)
            if (cat.hasColumn(QStringLiteral("Dives"), QStringLiteral("Tank%1Idx").arg(n)))
                collectThrough(QStringLiteral("TankType"), sql::copy::TankTypeKeysOfTanks(n, sel),
                               QStringLiteral("Tank"), QStringLiteral("Idx"),
                               mapOf(QStringLiteral("Tank")).keys(), QStringLiteral("TankTypeIdx"));
    // 4. Rows linked through relations.
    for (const QString& t : relations)
        if (cat.hasTable(t) && cat.hasTable(t + QStringLiteral("Relation")))
            collectThrough(t, sql::copy::RelatedKeys(t, sel), t + QStringLiteral("Relation"),
                           QStringLiteral("DiveIdx"), mapOf(QStringLiteral("Dives")).keys(),
                           QStringLiteral("Idx"));
    // For a conversion, every row of these tables is collected, whether a dive links to it or not.
    if (m_opt.KeepAll)
        for (const char* t :
             {"Location", "Water", "Platform", "Bottom", "Site", "Suit", "TankType", "Tank",
              "Weather", "Surface", "Underwater", "Activity", "Type", "Gear", "Buddy", "Fish"})
            collectAll(QString::fromLatin1(t));

    // A conversion appends rows as they are; other copies match lookup and equipment rows by Text
    // and reuse a destination row of the same text.
    const QStringList byText = m_opt.KeepAll ? QStringList() : QStringList{QStringLiteral("Text")};
    auto rowsOf = [&](const QString& t) {
        return rowsWith(t, QStringLiteral("Idx"), mapOf(t).keys());
    };
    // Merging. 1. Locations, waters, platforms, bottoms of every site.
    for (const QString& t : lookups) {
        if (!cat.hasTable(t))
            continue;
        // Lookups the Site table links to are read through the join from the sites; the others are
        // read by the keys collected for them.
        if (m_opt.KeepAll || !cat.hasColumn(QStringLiteral("Site"), t + QStringLiteral("Idx")))
            merge(t, rowsOf(t), byText, Kind::Plain, &mapOf(t));
        else
            merge(t, joinedRows(t, sql::copy::LookupsOfSites(t)), byText, Kind::Plain, &mapOf(t));
    }
    // Sites come after their lookups, tank types before tanks, and all of them before the dives,
    // since each merge rewrites links through the maps of tables merged earlier.
    if (cat.hasTable(QStringLiteral("Site")))
        merge(QStringLiteral("Site"), rowsOf(QStringLiteral("Site")), byText, Kind::Site,
              &mapOf(QStringLiteral("Site")));
    if (cat.hasTable(QStringLiteral("Suit")))
        merge(QStringLiteral("Suit"), rowsOf(QStringLiteral("Suit")), byText, Kind::Plain,
              &mapOf(QStringLiteral("Suit")));
    if (cat.hasTable(QStringLiteral("TankType"))) {
        if (m_opt.KeepAll || !cat.hasTable(QStringLiteral("Tank")))
            merge(QStringLiteral("TankType"), rowsOf(QStringLiteral("TankType")), byText,
                  Kind::Plain, &mapOf(QStringLiteral("TankType")));
        else
            merge(QStringLiteral("TankType"),
                  joinedRows(QStringLiteral("TankType"), sql::copy::TankTypesOfTanks()), byText,
                  Kind::Plain, &mapOf(QStringLiteral("TankType")));
    }
    if (cat.hasTable(QStringLiteral("Tank")))
        merge(QStringLiteral("Tank"), rowsOf(QStringLiteral("Tank")), byText, Kind::Tank,
              &mapOf(QStringLiteral("Tank")));
    if (cat.hasTable(QStringLiteral("Weather")))
        merge(QStringLiteral("Weather"), rowsOf(QStringLiteral("Weather")), byText, Kind::Plain,
              &mapOf(QStringLiteral("Weather")));
    progress(45);
    for (const char* name :
         {"Surface", "Underwater", "Activity", "Type", "Gear", "Buddy", "Fish"}) {
        const QString t = QString::fromLatin1(name);
        if (cat.hasTable(t))
            merge(t, rowsOf(t), byText, t == QLatin1String("Gear") ? Kind::Gear : Kind::Plain,
                  &mapOf(t));
    }
    progress(50);

    // 7. The dives themselves.
    const QStringList diveMatch =
        m_opt.KeepAll
            ? QStringList()
            : QStringList{QStringLiteral("DiveTimeCounter"), QStringLiteral("MaxDepth"),
                          QStringLiteral("DiveTime"), QStringLiteral("DiveComputerNumber")};
    // A conversion matches no dives and appends every one; otherwise a dive already there by
    // counter, depth, time and computer number is left out.
    merge(QStringLiteral("Dives"), dives, diveMatch, Kind::Dive, &mapOf(QStringLiteral("Dives")));

    // 8. Relations of the added dives.
    for (const QString& t : relations) {
        // Relations, and then followers, come after the dives, since their links need the dive
        // map, and they follow only dives appended here.
        copyRelations(t);
        if (t == QLatin1String("Type"))
            progress(94);
    }
    progress(98);

    // 9. Rows that follow their parent.
    copyFollowers(QStringLiteral("Marker"), QStringLiteral("DiveIdx"), m_addedDives, Kind::Marker,
                  nullptr);
    copyFollowers(QStringLiteral("DivePictures"), QStringLiteral("DiveIdx"), m_addedDives,
                  Kind::DivePicture, nullptr);
    copyFollowers(QStringLiteral("SitePictures"), QStringLiteral("SiteIdx"), m_addedSites,
                  Kind::SitePicture, nullptr);
    copyFollowers(QStringLiteral("Wreck"), QStringLiteral("SiteIdx"), m_addedSites, Kind::Wreck,
                  &mapOf(QStringLiteral("Wreck")));
    copyFollowers(QStringLiteral("WreckPictures"), QStringLiteral("WreckIdx"), m_addedWrecks,
                  Kind::WreckPicture, nullptr);

    // 10. The owner.
    if (m_opt.CopyOwner || m_opt.KeepAll)
        copyOwner();

    // 11. Dive numbers in date order; a failure here keeps the copy.
    try {
        platform::db::Transaction renumber(m_dst);
        // Numbers every destination dive in date order starting from firstNumber, which was read
        // before the copy.
        m_tables.RenumberByDate(firstNumber);
        renumber.commit();
    } catch (const Error&) {
    }
    return m_result;
}

// Copies FLLog.cfg from the program folder to `file`, after removing any existing file. The copy
// is made writable for its owner and its modification time set to now, which needs the file open.
// Returns false after a message when the template is missing or the copy fails.
bool createFromTemplate(const QString& file, const QString& programFolder) {
    const QString source = QDir(programFolder).filePath(QStringLiteral("FLLog.cfg"));
    if (!QFileInfo::exists(source)) {
        prompts().beep(platform::Beep::Error);
        prompts().error(QStringLiteral("The file FLLog.cfg is not correctly installed. "
                                       "Restore the file and try again."));
        return false;
    }
    // QFile::copy does not overwrite an existing file, so the old one must go first.
    QFile::remove(file);
    QFile templateFile(source);
    if (!templateFile.copy(file)) {
        // A copy cut short (a full disk) leaves a part behind.
        QFile::remove(file);
        prompts().beep(platform::Beep::Error);
        prompts().error(QStringLiteral("The logbook '%1' could not be created: %2")
                            .arg(QDir::toNativeSeparators(file), templateFile.errorString()));
        return false;
    }
    QFile f(file);
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    return true;
}

void showFailure(const QString& text) {
    prompts().beep(platform::Beep::Error);
    prompts().error(text);
}

// A failed copy in words, naming the logbook written when it is another file than the open one;
// the statement and the engine's words go to the error log.
void showCopyFailure(const std::exception& e, const QString& target = {}) {
    // Non-database errors show their own text, with the intro only when a target is named. Aborted
    // statements show nothing, and other database errors are logged and shown through ReadFailure.
    const QString intro = target.isEmpty()
                              ? QStringLiteral("The dives could not be copied: ")
                              : QStringLiteral("The dives could not be copied into '%1': ")
                                    .arg(QDir::toNativeSeparators(target));
    const auto* dbError = dynamic_cast<const Error*>(&e);
    if (!dbError) {
        showFailure(target.isEmpty() ? QString::fromUtf8(e.what())
                                     : intro + QString::fromUtf8(e.what()));
        return;
    }
    if (dbError->kind() == Error::Kind::Aborted)
        return;
    AppendErrorRecord(nullptr, std::current_exception());
    QString reason = ReadFailure(*dbError);
    // Lower-cases the first letter only when the second is lower-case, so the sentence reads on
    // after the intro while a leading acronym stays: "The file…" becomes "the file…", while "SQL…"
    // stays.
    if (reason.size() > 1 && reason.at(1).isLower())
        reason[0] = reason.at(0).toLower();
    showFailure(intro + reason);
}

// counted(1, "dive", "dives") gives "1 dive" and counted(3, …) gives "3 dives"; zero takes the
// plural.
QString counted(int n, const char* one, const char* many) {
    return QString::number(n) + QLatin1Char(' ') + QString::fromLatin1(n == 1 ? one : many);
}

// What a damaged source kept back, told once after the copy.
void showUnread(const TCopyResult& r, const QString& file) {
    // With 5 dives added and 2 dives and 1 picture unread it reads "5 dives were copied. The file
    // 'x.flb' is damaged: 2 dives and 1 picture could not be read and were left out.", the verb
    // following the sum of the counts.
    if (!r.Unread.any())
        return;
    QStringList items;
    if (r.Unread.Dives)
        items << counted(r.Unread.Dives, "dive", "dives");
    if (r.Unread.Pictures)
        items << counted(r.Unread.Pictures, "picture", "pictures");
    if (r.Unread.Others)
        items << counted(r.Unread.Others, "other entry", "other entries");
    QString text = counted(r.Added, "dive was", "dives were") + QStringLiteral(" copied. ") +
                   QStringLiteral("The file '%1' is damaged: ").arg(QFileInfo(file).fileName());
    if (!items.isEmpty()) {
        const QString last = items.takeLast();
        text += (items.isEmpty() ? last : items.join(QStringLiteral(", ")) + " and " + last) +
                (r.Unread.Dives + r.Unread.Pictures + r.Unread.Others == 1
                     ? QStringLiteral(" could not be read and was left out.")
                     : QStringLiteral(" could not be read and were left out."));
        // Stretches are told only in words, since their rows could not even be counted.
        if (r.Unread.Stretches)
            text += QStringLiteral(" Other parts of it could not be read at all.");
    } else {
        text += QStringLiteral("parts of it could not be read, and what they held was left out.");
    }
    prompts().warning(text);
}

// Dives the copy names once at its end; `place` names where they came from or went to.
void showNamedDives(const QStringList& dives, const QString& place, const QString& oneWas,
                    const QString& manyWere) {
    // An empty list shows nothing; otherwise one warning names all the dives, as "2 dives" + place
    // + the plural text + "dive 3 (…), dive 4 (…)."
    if (dives.isEmpty())
        return;
    prompts().beep(platform::Beep::Warning);
    prompts().warning(counted(int(dives.size()), "dive", "dives") + place +
                      (dives.size() == 1 ? oneWas : manyWere) + dives.join(QStringLiteral(", ")) +
                      QLatin1Char('.'));
}

// Dives left out as known although their records differ, and dives added beside one of the same
// time and computer.
void showDivesLeftOutOrAddedAlike(const TCopyResult& r, const QString& place) {
    showNamedDives(r.Differing, place,
                   QStringLiteral(" was left out as one already there, although its record there "
                                  "differs: "),
                   QStringLiteral(" were left out as ones already there, although their records "
                                  "there differ: "));
    ShowDivesAddedAlike(r.AddedAlike, place);
}

} // namespace

// Names a dive as "dive <number> (<date and time>)", the moment formatted as yyyy-MM-dd HH:mm;
// merge passes Date plus Immersion.
QString NamedDive(qint64 number, double dateTime) {
    return QStringLiteral("dive %1 (%2)")
        .arg(number)
        .arg(DateTimeOfDay(dateTime).toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

// The place phrase that follows the count in an import's dive messages.
QString ImportPlace(const QString& file) {
    return QStringLiteral(" of the file '%1' for the open logbook").arg(QFileInfo(file).fileName());
}

void ShowDivesAddedAlike(const QStringList& dives, const QString& place) {
    showNamedDives(dives, place,
                   QStringLiteral(" was added as a new dive, although one of the same time and "
                                  "dive computer is there with another depth or dive time: "),
                   QStringLiteral(" were added as new dives, although ones of the same time and "
                                  "dive computer are there with another depth or dive time: "));
}

// Sets up a progress of 0 to 100, runs one Copier inside one destination transaction and commits
// only when run() returns, so an exception leaves without the commit. The local Hide hides the
// progress on every way out, thrown or not.
TCopyResult CopyDives(Connection& source, Connection& destination, const TCopyOptions& options) {
    if (options.Progress) {
        options.Progress->SetMaximum(100);
        options.Progress->ShowProgress();
    }
    struct Hide {
        IReadProgress* p;
        ~Hide() {
            if (p)
                p->HideProgress();
        }
    } hide{options.Progress};
    platform::db::Transaction transaction(destination);
    Copier copier(source, destination, options);
    const TCopyResult result = copier.run();
    transaction.commit();
    return result;
}

// Returns the number of dives added, or -1 after a message when the file cannot be opened or the
// copy fails. Damaged parts are skipped and reported, and the owner is filled into an unnamed
// destination owner.
int ImportLogbook(Connection& destination, const QString& file, std::int32_t* lastIdx) {
    Connection source;
    try {
        source.open(file, DatabasePassword());
    } catch (const Error& e) {
        showFailure(QStringLiteral("Open Logbook") + QStringLiteral(": ") + e.message());
        return -1;
    }
    try {
        const std::unique_ptr<IReadProgress> progress = CreateReadProgress();
        TCopyOptions options;
        options.CopyOwner = true;
        options.Progress = progress.get();
        options.SkipDamaged = true;
        const TCopyResult r = CopyDives(source, destination, options);
        // LastIdx is the destination key of the last dive appended; it is written even when no
        // dive was added.
        if (lastIdx)
            *lastIdx = r.LastIdx;
        showUnread(r, file);
        showDivesLeftOutOrAddedAlike(r, ImportPlace(file));
        return r.Added;
    } catch (const std::exception& e) {
        showCopyFailure(e);
        return -1;
    }
}

// Copies the selected dives, or all of them when there is no selection, into another logbook file,
// creating it from the template when it does not exist. Returns the number of dives added, 0 when
// the file is the open logbook, and -1 on failure.
int ExportDivesToLogbook(Connection& source, const QString& file,
                         const std::optional<std::vector<std::int32_t>>& selection,
                         const QString& programFolder) {
    if (IsSameFile(file, source.path()))
        return 0;
    // Remembered so that a file made here is removed again when a failure leaves it without dives.
    const bool created = !QFileInfo::exists(file);
    if (created && !createFromTemplate(file, programFolder))
        return -1;
    int added = -1;
    {
        // Scoped so the connection is closed before a file made here is removed.
        Connection destination;
        try {
            destination.open(file, DatabasePassword());
        } catch (const Error& e) {
            showFailure(QStringLiteral("Open Logbook") +
                        QStringLiteral(" '%1': ").arg(QDir::toNativeSeparators(file)) +
                        e.message());
        }
        if (destination.isOpen()) {
            try {
                const std::unique_ptr<IReadProgress> progress = CreateReadProgress();
                TCopyOptions options;
                options.Selection = selection;
                options.Progress = progress.get();
                options.SkipDamaged = true;
                const TCopyResult r = CopyDives(source, destination, options);
                added = r.Added;
                showUnread(r, source.path());
                const QString place =
                    QStringLiteral(" for the logbook '%1'").arg(QFileInfo(file).fileName());
                showDivesLeftOutOrAddedAlike(r, place);
            } catch (const std::exception& e) {
                showCopyFailure(e, file);
            }
        }
    }
    if (added < 0 && created)
        QFile::remove(file);
    return added;
}

// Never overwrites: tries file.bak, then file.bak2, file.bak3, … and copies to the first free
// name; throws a General error when the copy fails.
QString BackupLogbookFile(const QString& file) {
    QString backup = file + QStringLiteral(".bak");
    for (int n = 2; QFileInfo::exists(backup); ++n)
        backup = file + QStringLiteral(".bak") + QString::number(n);
    if (!QFile::copy(file, backup))
        throw Error(Error::Kind::General,
                    QStringLiteral("The backup '%1' could not be written.").arg(backup));
    return backup;
}

// Copies everything with KeepAll; SkipDamaged is left at its default, and any error thrown leaves
// before the backup is made. Both files are closed before the backup copies the source.
void ConvertLogbookInto(const QString& sourceFile, const QString& target) {
    Connection source, destination;
    source.open(sourceFile, DatabasePassword());
    destination.open(target, DatabasePassword());
    const std::unique_ptr<IReadProgress> progress = CreateReadProgress();
    TCopyOptions options;
    options.KeepAll = true;
    options.Progress = progress.get();
    CopyDives(source, destination, options);
    source.close();
    destination.close();
    BackupLogbookFile(sourceFile);
}
