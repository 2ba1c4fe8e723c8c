/*
 * Builds and maintains the shared dive list dataset: its full SELECT (every Dives column except
 * the deferred blobs, plus fixed joined columns), a narrower key query that joins only the tables
 * it needs, and the per-row calculated fields taken from tank values and the pre-dive block.
 * SetOrderColumn, SetOrderDirection and SetDiveFilter change FilterText, FilterValues,
 * PrimaryOrder, SecondaryOrder or Descending and then call RebuildDiveList, which turns that state
 * into SQL and reopens the list. DeclareCalculatedFields must run before the first open so that
 * onCalcFields can fill the added fields. The other methods reopen, relocate, save and restore the
 * current row, or turn bookmarks into dive keys.
 */
#include "core/data/DiveList.h"
#include "core/data/statements/DivesStatements.h"
#include "models/DiveComputerModels.h"

#include "platform/bytes/ByteReader.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Field.h"
#include "platform/db/Statement.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

using platform::db::ControlsDisabled;
using platform::db::Dataset;
using platform::db::Error;
using platform::db::FieldType;
using platform::db::Statement;

namespace {

// Joined columns of the list: result name, then the expression.
const char* const kListColumns[][2] = {
    {"Site.Text", "Site.Text"},
    {"Latitude", "Site.Latitude"},
    {"Longitude", "Site.Longitude"},
    {"Altitude", "Site.Altitude"},
    {"Location.Text", "Location.Text"},
    {"Platform.Text", "Platform.Text"},
    {"Water.Text", "Water.Text"},
    {"Bottom.Text", "Bottom.Text"},
    {"Weather.Text", "Weather.Text"},
    {"Surface.Text", "Surface.Text"},
    {"Underwater.Text", "Underwater.Text"},
    {"Suit.Text", "Suit.Text"},
    {"Tank1Query.TankType.Text", "Tank1Type.Text"},
    {"Tank1Query.Volume", "Tank1Query.Volume"},
    {"Tank1Query.NominalPressure", "Tank1Query.NominalPressure"},
    {"Tank2Query.TankType.Text", "Tank2Type.Text"},
    {"Tank2Query.Volume", "Tank2Query.Volume"},
    {"Tank2Query.NominalPressure", "Tank2Query.NominalPressure"},
    {"Tank3Query.TankType.Text", "Tank3Type.Text"},
    {"Tank3Query.Volume", "Tank3Query.Volume"},
    {"Tank3Query.NominalPressure", "Tank3Query.NominalPressure"},
};

// Joins of the list, in order: the joined table (its name in the list), the join it is reached
// through (none: the dive's own row), and the join. Each is a LEFT JOIN on the joined row's key,
// so it neither drops nor repeats a dive. A tank is joined by its key in the dive, not through the
// tank views, which would be read whole for every statement.
struct TListJoin {
    const char* Table;
    // Null when the join starts from the dive's own row; otherwise it names a Table listed earlier
    // in kListJoins, because DiveKeySqlFor only searches the entries before a join when it keeps
    // the joins it depends on.
    const char* Through;
    const char* Join;
};
// Order matters: each ON clause refers only to Dives or to a table joined above it, and both
// SELECT builders add the joins in this order.
const TListJoin kListJoins[] = {
    {"Site", nullptr, " LEFT JOIN Site ON Site.Idx = Dives.SiteIdx"},
    {"Location", "Site", " LEFT JOIN Location ON Location.Idx = Site.LocationIdx"},
    {"Platform", "Site", " LEFT JOIN Platform ON Platform.Idx = Site.PlatformIdx"},
    {"Water", "Site", " LEFT JOIN Water ON Water.Idx = Site.WaterIdx"},
    {"Bottom", "Site", " LEFT JOIN Bottom ON Bottom.Idx = Site.BottomIdx"},
    {"Weather", nullptr, " LEFT JOIN Weather ON Weather.Idx = Dives.WeatherIdx"},
    {"Surface", nullptr, " LEFT JOIN Surface ON Surface.Idx = Dives.SurfaceIdx"},
    {"Underwater", nullptr, " LEFT JOIN Underwater ON Underwater.Idx = Dives.UnderwaterIdx"},
    {"Suit", nullptr, " LEFT JOIN Suit ON Suit.Idx = Dives.SuitIdx"},
    {"Tank1Query", nullptr, " LEFT JOIN Tank AS Tank1Query ON Tank1Query.Idx = Dives.Tank1Idx"},
    {"Tank1Type", "Tank1Query",
     " LEFT JOIN TankType AS Tank1Type ON Tank1Type.Idx = Tank1Query.TankTypeIdx"},
    {"Tank2Query", nullptr, " LEFT JOIN Tank AS Tank2Query ON Tank2Query.Idx = Dives.Tank2Idx"},
    {"Tank2Type", "Tank2Query",
     " LEFT JOIN TankType AS Tank2Type ON Tank2Type.Idx = Tank2Query.TankTypeIdx"},
    {"Tank3Query", nullptr, " LEFT JOIN Tank AS Tank3Query ON Tank3Query.Idx = Dives.Tank3Idx"},
    {"Tank3Type", "Tank3Query",
     " LEFT JOIN TankType AS Tank3Type ON Tank3Type.Idx = Tank3Query.TankTypeIdx"},
};

// Large blobs of the list, read when a caller asks for them.
const QStringList kDeferredDiveColumns = {QStringLiteral("Log"), QStringLiteral("Profile")};

// Top byte of a 32-bit value, rounded.
int topByte(quint32 x) {
    // Adding half of 1<<24 before the shift rounds to the nearest value: 0x01800000 becomes
    // 0x02000000 and gives 2, while 0x017FFFFF gives 1.
    return int(quint32(x + 0x800000u) >> 24);
}

// SELECT columns FROM Dives, the joins, the filter and the order.
QString listSelect(const QStringList& columns, const QString& joins, const QString& filter,
                   const QString& primaryOrder, const QString& secondaryOrder, bool descending) {
    // Example: filter "WHERE x", primary " ORDER BY [Date]", secondary ", [Immersion]", descending
    // gives "... WHERE x  ORDER BY [Date] DESC , [Immersion] DESC", so the direction applies to
    // both keys.
    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM Dives") + joins;
    const QString direction = descending ? QStringLiteral("DESC") : QString();
    sql += QLatin1Char(' ') + filter + QLatin1Char(' ') + primaryOrder + QLatin1Char(' ') +
           direction + QLatin1Char(' ') + secondaryOrder + QLatin1Char(' ') +
           (secondaryOrder.isEmpty() ? QString() : direction);

    // A filter that adds joins closing on the FROM clause's nesting stays balanced.
    const int b = int(filter.count(QLatin1Char(')')) - filter.count(QLatin1Char('(')));
    if (b > 0) {
        const int at = int(sql.indexOf(QStringLiteral("FROM "), 0, Qt::CaseInsensitive));
        sql.insert(at + 5, QString(b, QLatin1Char('(')));
    }
    return sql;
}

void checkFilter(const QString& filter) {
    // Rejects quotes, semicolons, backticks and both comment forms, so values can reach the filter
    // only through its named parameters; an empty filter passes.
    static const QRegularExpression forbidden(QStringLiteral("['\";`]|--|/\\*|\\*/"));
    if (forbidden.match(filter).hasMatch())
        throw Error(Error::Kind::Usage,
                    QStringLiteral("The dive list filter may not hold literals or comments."));
}

} // namespace

// A log shorter than 92 bytes is read in its short form, and only CNSBefore comes from it.
TLogFields ComputeLogFields(const QByteArray& log, const QByteArray& profile,
                            qint64 diveComputerType) {
    TLogFields r;
    const platform::bytes::ByteReader b(log);
    auto has = [&b](int at, int width) { return b.has(at, std::size_t(width)); };
    if (b.size() < 92) {
        int before = 0;
        // Example: profile byte 22 holding 123 gives 12.3, which rounds to 12, so 60; under the
        // default rounding mode 125 gives 12.5, which rounds to even, also 60. Without the marker,
        // or with byte 1 zero, CNSBefore is 0.
        if (log.contains("Format92") && b.u8(1) != 0 && profile.size() >= 23)
            before = int(std::nearbyint(quint8(profile[22]) / 10.0)) * 5;
        r.CNSBefore = before;
        r.CNSAfter = 0;
        return r;
    }
    // The family layout is picked by the low byte of the dive computer type, so 0x1234 and 0x0034
    // read the same offsets.
    const TListFields& f = FamilyLayoutOf(int(diveComputerType & 0xFF)).List;
    constexpr quint32 gauge = 0x1000, heartRate = 0x80000000u;
    auto cns = [&] {
        // A negative offset means the family has no such field, and has() leaves the value unset
        // when the log is too short to hold it.
        if (f.CnsBeforeAt >= 0 && has(f.CnsBeforeAt, 4))
            r.CNSBefore = topByte(b.u32(f.CnsBeforeAt));
        if (f.CnsAfterAt >= 0 && has(f.CnsAfterAt, 2))
            r.CNSAfter = int(b.u16(f.CnsAfterAt));
    };
    auto depth = [&] {
        if (f.AverageDepthAt >= 0 && has(f.AverageDepthAt, 2))
            r.AverageDepth = b.u16(f.AverageDepthAt) / 100.0;
    };
    // Without a settings word, CNS is always read. With one that lies past the end of the log,
    // nothing is read here. With the gauge bit set, CNS is skipped, and depth is read here only
    // for families that keep it for gauge dives.
    if (f.SettingsAt < 0) {
        cns();
    } else if (has(f.SettingsAt, 4)) {
        const quint32 settings = b.u32(f.SettingsAt);
        if (!(settings & gauge))
            cns();
        else if (f.AverageDepthOnlyInGauge)
            depth();
        if (f.HeartRateAt >= 0 && (settings & heartRate) && has(f.HeartRateAt, 1))
            r.AverageHR = b.u8(f.HeartRateAt);
    }
    // Families that do not limit average depth to gauge dives read it whatever the settings say.
    if (!f.AverageDepthOnlyInGauge)
        depth();
    if (r.CNSBefore && *r.CNSBefore > 199)
        r.CNSBefore = 199;
    if (r.CNSAfter && *r.CNSAfter > 199)
        r.CNSAfter = 199;
    return r;
}

void DiveListCalcFields(Dataset& d) {
    // A missing field counts as 0, and set ignores missing fields, so a dataset that lacks some
    // calculated fields still works.
    auto num = [&d](const char* name) {
        const platform::db::Field* f = d.findField(QString::fromLatin1(name));
        return f ? f->asFloat() : 0.0;
    };
    auto set = [&d](const char* name, const QVariant& v) {
        if (platform::db::Field* f = d.findField(QString::fromLatin1(name)))
            f->setValue(v);
    };
    // A drop needs both pressures: with one not set there is none, rather than the other one.
    auto drop = [&d, &num](const char* start, const char* end) {
        for (const char* name : {start, end}) {
            const platform::db::Field* f = d.findField(QString::fromLatin1(name));
            if (!f || f->isNull())
                return QVariant();
        }
        // Example: PStart 200 and PEnd 50 give a drop of 150.
        return QVariant(num(start) - num(end));
    };
    set("DPressure", drop("PStart", "PEnd"));
    set("DPressure2", drop("PStart2", "PEnd2"));
    set("DPressure3", drop("PStart3", "PEnd3"));
    const char* const fractions[] = {"O2Fraction", "O2Fraction2", "O2Fraction3"};
    const char* const limits[] = {"PPO2Limit", "PPO2Limit2", "PPO2Limit3"};
    const char* const mods[] = {"MODT1", "MODT2", "MODT3"};
    for (int i = 0; i < 3; ++i) {
        const double fo2 = num(fractions[i]);
        double mod = 0;
        // A zero fraction gives 0 and avoids dividing by zero. Example: a limit of 1.4 with a
        // fraction of 32 gives 1400/32 - 10 = 33.75. A negative result is stored as 0.
        if (fo2 != 0) {
            const double m = num(limits[i]) * 1000 / fo2 - 10;
            mod = m >= 0 ? m : 0;
        }
        set(mods[i], mod);
    }
    set("AverageDepth", -1.0);
    set("AverageHR", -1);
    const platform::db::Field* log = d.findField(QStringLiteral("Log"));
    const platform::db::Field* profile = d.findField(QStringLiteral("Profile"));
    const platform::db::Field* type = d.findField(QStringLiteral("DiveComputerType"));
    // A missing field gives empty bytes and type 0, and an empty log takes the short path.
    const TLogFields r =
        ComputeLogFields(log ? log->asBytes() : QByteArray(),
                         profile ? profile->asBytes() : QByteArray(), type ? type->asInteger() : 0);
    if (r.CNSBefore)
        set("CNSBefore", *r.CNSBefore);
    if (r.CNSAfter)
        set("CNSAfter", *r.CNSAfter);
    if (r.AverageDepth)
        set("AverageDepth", *r.AverageDepth);
    if (r.AverageHR)
        set("AverageHR", *r.AverageHR);
}

TDiveList::TDiveList(Dataset& list, TLogbookTables& tables) : m_list(list), m_tables(tables) {
    // Held still, a reopen tells its reset once at the end, however many rows it read.
    connect(&m_list, &Dataset::rowsReset, this, [this] {
        if (m_list.isActive())
            emit listReopened();
    });
}

void TDiveList::DeclareCalculatedFields() {
    // A name that is already a field is skipped, so a second call adds nothing. The calculation
    // callback is assigned again each time.
    for (const auto n :
         {"DPressure", "DPressure2", "DPressure3", "MODT1", "MODT2", "MODT3", "AverageDepth"})
        if (!m_list.findField(QString::fromLatin1(n)))
            m_list.addCalculatedField(QString::fromLatin1(n), FieldType::Float);
    for (const auto n : {"CNSBefore", "CNSAfter", "AverageHR"})
        if (!m_list.findField(QString::fromLatin1(n)))
            m_list.addCalculatedField(QString::fromLatin1(n), FieldType::Smallint);
    m_list.onCalcFields = [](Dataset& d) { DiveListCalcFields(d); };
}

QStringList TDiveList::OrderableColumns() const {
    // The Dives columns come first and then the joined names. Without a Dives table only the
    // joined names are returned.
    QStringList names;
    if (const platform::db::TableInfo* dives =
            m_tables.connection().catalogue().table(QStringLiteral("Dives")))
        for (const auto& c : dives->columns)
            names << c.name;
    for (const auto& [name, expression] : kListColumns)
        names << QString::fromLatin1(name);
    return names;
}

QString TDiveList::DiveListSql() const {
    return DiveListSqlFor(FilterText, PrimaryOrder, SecondaryOrder, Descending);
}

QString TDiveList::DiveListSqlFor(const QString& filter, const QString& primaryOrder,
                                  const QString& secondaryOrder, bool descending) const {
    const platform::db::TableInfo* dives =
        m_tables.connection().catalogue().table(QStringLiteral("Dives"));
    // The list cannot be built without Dives, so this throws instead of producing a SELECT with no
    // dive columns.
    if (!dives)
        throw Error(Error::Kind::Missing, QStringLiteral("The table 'Dives' does not exist."));
    QStringList columns;
    for (const auto& c : dives->columns)
        if (!kDeferredDiveColumns.contains(c.name, Qt::CaseInsensitive)) {
            // Named, so that ordering by a name a joined table shares (Idx) means this one.
            const QString name = platform::db::quoteIdentifier(c.name);
            columns << QStringLiteral("Dives.") + name + QStringLiteral(" AS ") + name;
        }
    // Joined columns are aliased with their quoted list names, so field names such as
    // "Tank1Query.Volume" contain dots.
    for (const auto& [name, expression] : kListColumns)
        columns << QString::fromLatin1(expression) + QStringLiteral(" AS ") +
                       platform::db::quoteIdentifier(QString::fromLatin1(name));
    QString joins;
    // The full list always carries every join, whatever the filter names.
    for (const TListJoin& j : kListJoins)
        joins += QString::fromLatin1(j.Join);
    return listSelect(columns, joins, filter, primaryOrder, secondaryOrder, descending);
}

QString TDiveList::DiveKeySqlFor(const QString& filter, const QString& primaryOrder,
                                 const QString& secondaryOrder, bool descending) const {
    const platform::db::TableInfo* dives =
        m_tables.connection().catalogue().table(QStringLiteral("Dives"));
    if (!dives)
        throw Error(Error::Kind::Missing, QStringLiteral("The table 'Dives' does not exist."));
    // Only an order of bracketed result names is told: each name gets the expression it has in
    // the list, so that the order means the same in both.
    static const QRegularExpression bracketed(QStringLiteral("\\[([^\\]]*)\\]"));
    // Only an order made of bracketed names, commas, blanks and an optional ORDER BY is accepted.
    // " ORDER BY [Date] , [Immersion]" leaves " ORDER BY  , " once the brackets are removed and
    // matches, while " ORDER BY Date" leaves "Date" and the method returns an empty string. An
    // empty order matches too.
    static const QRegularExpression orderFrame(QStringLiteral("^\\s*(ORDER\\s+BY\\b)?[\\s,]*$"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QString order = primaryOrder + QLatin1Char(' ') + secondaryOrder;
    if (!orderFrame.match(QString(order).remove(bracketed)).hasMatch())
        return {};
    QStringList columns{QStringLiteral("Dives.Idx AS Idx")};
    QString named = filter;
    for (auto it = bracketed.globalMatch(order); it.hasNext();) {
        const QString name = it.next().captured(1);
        // The dive's own columns come first in the list, so a name means them first.
        QString expression;
        if (dives->column(name))
            expression = QStringLiteral("Dives.") + platform::db::quoteIdentifier(name);
        for (const auto& [listName, listExpression] : kListColumns)
            if (expression.isEmpty() &&
                name.compare(QString::fromLatin1(listName), Qt::CaseInsensitive) == 0)
                expression = QString::fromLatin1(listExpression);
        // A bracketed name that is neither a Dives column nor a list name cannot be translated, so
        // no key query is produced.
        if (expression.isEmpty())
            return {};
        columns << expression + QStringLiteral(" AS ") + platform::db::quoteIdentifier(name);
        // Collects the filter text and every used expression, and the joins are chosen from this
        // text.
        named += QLatin1Char(' ') + expression;
    }
    // A join neither drops nor repeats a dive: only those whose tables are named are kept.
    auto isNamed = [&named](const char* table) {
        // Matches whole words without regard to case: "Site.Latitude" names Site, but
        // "Dives.SiteIdx" does not.
        return named.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(table),
                                                 QRegularExpression::CaseInsensitiveOption));
    };
    // A join is kept when named or when a kept join is reached through it.
    std::vector<bool> kept;
    for (const TListJoin& j : kListJoins)
        kept.push_back(isNamed(j.Table));
    // Walks from the last join to the first, and each kept join marks the join it is reached
    // through. Because that join always sits earlier, one pass follows whole chains: ordering by
    // [Tank1Query.TankType.Text] names Tank1Type, which keeps Tank1Query. Ordering by
    // [Location.Text] keeps Location and then Site.
    for (size_t i = std::size(kListJoins); i-- > 0;)
        for (size_t t = 0; kept[i] && kListJoins[i].Through && t < i; ++t)
            if (qstrcmp(kListJoins[t].Table, kListJoins[i].Through) == 0)
                kept[t] = true;
    QString joins;
    for (size_t i = 0; i < std::size(kListJoins); ++i)
        if (kept[i])
            joins += QString::fromLatin1(kListJoins[i].Join);
    return listSelect(columns, joins, filter, primaryOrder, secondaryOrder, descending);
}

void TDiveList::RebuildDiveList() {
    {
        // The guard lives in this inner block, so the list's controls are enabled again before
        // diveListRebuilt is emitted.
        const ControlsDisabled quiet(m_list);
        m_list.close();
        m_list.setQuery(DiveListSql());
        m_list.setOnDemandQueries(
            DiveKeySqlFor(FilterText, PrimaryOrder, SecondaryOrder, Descending),
            DiveListSqlFor(QString(), QString(), QString(), false));
        m_list.setUpdateTable(QStringLiteral("Dives"), QStringLiteral("Idx"));
        m_list.setDeferredColumns(kDeferredDiveColumns);
        // Parameters are bound after the query text is set and before the open that uses them.
        for (auto it = FilterValues.cbegin(); it != FilterValues.cend(); ++it)
            m_list.setParameter(it.key(), it.value());
        m_list.open();
    }
    emit diveListRebuilt();
}

void TDiveList::SetOrderColumn(const QString& fieldName) {
    QString name;
    if (!fieldName.isEmpty()) {
        // The loop does not stop at a match, so the stored name takes the spelling of the last
        // column that matches without regard to case.
        for (const QString& c : OrderableColumns())
            if (c.compare(fieldName, Qt::CaseInsensitive) == 0)
                name = c;
        if (name.isEmpty())
            throw Error(Error::Kind::Usage,
                        QStringLiteral("The dive list has no column '%1'.").arg(fieldName));
    }
    if (PrimaryOrder == name)
        return;
    // Date gets Immersion as its tie-break. Otherwise the old primary name becomes the secondary:
    // " ORDER BY " is 10 characters, and mid(9) of " ORDER BY [DiveNumber]" gives " [DiveNumber]",
    // so the secondary becomes ", [DiveNumber]".
    if (name == QLatin1String("Date"))
        SecondaryOrder = QStringLiteral(", [Immersion]");
    else if (PrimaryOrder.size() > 10)
        SecondaryOrder = QLatin1Char(',') + PrimaryOrder.mid(9);
    else
        SecondaryOrder.clear();
    // An empty name removes ordering entirely, including any secondary key set just above.
    if (name.isEmpty()) {
        PrimaryOrder.clear();
        SecondaryOrder.clear();
    } else {
        PrimaryOrder = QStringLiteral(" ORDER BY [") + name + QLatin1Char(']');
    }
    RebuildDiveList();
}

void TDiveList::SetOrderDirection(bool descending) {
    if (descending == Descending)
        return;
    Descending = descending;
    emit orderDirectionChanged(descending);
    RebuildDiveList();
    emit navigatorStateChanged();
}

void TDiveList::SetDiveFilter(const QString& filter, const QVariantMap& values, bool readAgain) {
    // The check runs before any state changes, so a rejected filter leaves the stored filter and
    // values as they were.
    checkFilter(filter);
    if (!readAgain && filter == FilterText && values == FilterValues)
        return;
    FilterText = filter;
    FilterValues = values;
    RebuildDiveList();
}

QString TDiveList::ColumnFieldName(const QString& title) {
    // Takes everything after the first '[' except the last character, for example "Depth
    // [MaxDepth]" gives "MaxDepth". With no brackets it takes the last word ("Max depth" gives
    // "depth"), or the whole title when there is no blank.
    const int open = int(title.indexOf(QLatin1Char('[')));
    if (open >= 0 && title.contains(QLatin1Char(']')))
        return title.mid(open + 1, title.size() - open - 2);
    const int blank = int(title.lastIndexOf(QLatin1Char(' ')));
    return blank < 0 ? title : title.mid(blank + 1);
}

void TDiveList::RefreshSelection() {
    if (!SelectionDialogOpen)
        return;
    const ControlsDisabled quiet(m_list);
    // -1 stands for an empty list. When locate finds no row with the remembered Idx, LocateDive
    // moves to the first row.
    const std::int32_t idx =
        m_list.isEmpty() ? -1 : std::int32_t(m_list.field(QStringLiteral("Idx")).asInteger());
    emit selectionCleared();
    // Clearing the filter rebuilds only when a filter or values were stored.
    SetDiveFilter(QString());
    LocateDive(idx);
}

void TDiveList::RefreshDiveList() {
    emit aboutToRefresh();
    // Receivers of aboutToRefresh post their edits first; anything still in edit or insert is
    // posted here, because closing would otherwise drop it.
    if (m_list.state() == platform::db::DatasetState::Edit ||
        m_list.state() == platform::db::DatasetState::Insert)
        m_list.post();
    {
        const ControlsDisabled quiet(m_list);
        const int recNo = m_list.recNo();
        m_list.close();
        m_list.open();
        // The old row number is clamped to the new count: row 40 of a list reopened with 35 rows
        // lands on row 35.
        if (recNo > 0 && !m_list.isEmpty())
            m_list.setRecNo(std::min(recNo, m_list.recordCount()));
    }
    // Forgetting the shown dive makes the next srcDive1DataChange emit currentDiveChanged, even
    // when the dive is the same.
    ShownDiveIdx = -1;
}

void ReopenDataSet(Dataset& d) {
    const ControlsDisabled quiet(d);
    d.close();
    d.open();
}

void TDiveList::ReopenDetailQueries() {
    for (Dataset* d : DetailQueries)
        ReopenDataSet(*d);
}

void TDiveList::ReloadAll() {
    // This guard still holds while RebuildDiveList runs, so diveListRebuilt is emitted with the
    // controls disabled.
    const ControlsDisabled quiet(m_list);
    m_list.close();
    m_list.open();
    ReopenDetailQueries();
    RebuildDiveList();
    if (DivePictures)
        ReopenDataSet(*DivePictures);
    ShownDiveIdx = -1;
}

void TDiveList::LocateDive(std::int32_t idx) {
    // Any database error is swallowed, and the row stays wherever locate or first left it.
    try {
        if (!m_list.locate(QStringLiteral("Idx"), idx))
            m_list.first();
    } catch (const Error&) {
    }
}

void TDiveList::SaveRecNo() {
    SavedRecNo = m_list.recNo();
}

void TDiveList::RestoreRecNo() {
    // Does nothing on an empty list or when no positive row number was saved; otherwise the saved
    // row is clamped to the current count.
    if (m_list.isEmpty() || SavedRecNo <= 0)
        return;
    m_list.setRecNo(std::min(SavedRecNo, m_list.recordCount()));
}

std::vector<std::int32_t>
TDiveList::SelectedDives(const std::vector<Dataset::Bookmark>& bookmarks) {
    std::vector<std::int32_t> out;
    // An empty bookmark list returns at once without moving the list.
    if (bookmarks.empty())
        return out;
    const ControlsDisabled quiet(m_list);
    // The caller's saved row number is kept and put back afterwards, so a SaveRecNo and
    // RestoreRecNo pair around this call still works.
    const int saved = SavedRecNo;
    SaveRecNo();
    for (const Dataset::Bookmark b : bookmarks)
        if (m_list.gotoBookmark(b))
            out.push_back(std::int32_t(m_list.field(QStringLiteral("Idx")).asInteger()));
    RestoreRecNo();
    SavedRecNo = saved;
    return out;
}

std::vector<qint64>
TDiveList::SelectedDiveIdxList(const std::vector<Dataset::Bookmark>& bookmarks) {
    const std::vector<std::int32_t> idx = SelectedDives(bookmarks);
    return {idx.begin(), idx.end()};
}

TKeyCondition TDiveList::ShownDivesFilter() {
    std::vector<qint64> all, shown;
    {
        Statement st(m_tables.connection(), sql::dives::AllDiveNumbers);
        while (st.step())
            all.push_back(st.integer(0));
    }
    // A closed list counts as listing nothing.
    if (m_list.isActive()) {
        const int column = m_list.field(QStringLiteral("DiveNumber")).index();
        for (int row = 0; row < m_list.recordCount(); ++row)
            shown.push_back(m_list.valueAt(row, column).toLongLong());
    }
    // The decision rests on counts alone. With 100 dives: 100 listed means every dive; 30 listed
    // (100 >= 60) gives those 30 numbers; 70 listed gives the 30 numbers not listed, as
    // exclusions.
    if (all.size() == shown.size())
        return {true, {}};
    if (all.size() >= 2 * shown.size())
        return {false, shown};
    std::vector<qint64> hidden;
    for (const qint64 n : all)
        if (std::find(shown.begin(), shown.end(), n) == shown.end())
            hidden.push_back(n);
    return {true, hidden};
}

TKeyCondition TDiveList::ShownDiveKeys() {
    qint64 total = 0;
    {
        Statement st(m_tables.connection(), QStringLiteral("SELECT count(*) FROM Dives"));
        if (st.step())
            total = st.integer(0);
    }
    std::vector<qint64> shown;
    if (m_list.isActive()) {
        const int column = m_list.field(QStringLiteral("Idx")).index();
        for (int row = 0; row < m_list.recordCount(); ++row)
            shown.push_back(m_list.valueAt(row, column).toLongLong());
    }
    // Any filter, even one that lets every dive through, gives an explicit key list. So does a
    // closed list, which gives an empty one.
    if (FilterText.isEmpty() && qint64(shown.size()) == total)
        return {true, {}};
    return {false, shown};
}

void TDiveList::RenumberDives(qint64 start, std::int32_t idx) {
    // -1 means the current dive, and it stays -1 when the list is closed or empty.
    if (idx == -1 && m_list.isActive() && !m_list.isEmpty())
        idx = std::int32_t(m_list.field(QStringLiteral("Idx")).asInteger());
    ShownDiveIdx = -1;
    m_tables.RenumberByDate(start);
    const ControlsDisabled quiet(m_list);
    m_list.close();
    m_list.open();
    LocateDive(idx);
}

void TDiveList::DeleteDives(const std::vector<Dataset::Bookmark>& bookmarks) {
    // Bookmarks are turned into Idx values against the list before the tables delete them; the
    // list itself is not reopened here.
    m_tables.DeleteDivesByIdx(SelectedDives(bookmarks));
}

void TDiveList::srcDive1DataChange() {
    if (!DiveWindowSync)
        return;
    // A list left without a dive (closed for another logbook, emptied by a filter or a delete)
    // changes the current dive as well: the window must not go on showing the one before.
    const std::int32_t idx = m_list.isActive() && !m_list.isEmpty()
                                 ? std::int32_t(m_list.field(QStringLiteral("Idx")).asInteger())
                                 : NoDiveIdx;
    // NoDiveIdx differs from -1, so a list emptied after the shown dive was forgotten emits once,
    // and later empty states emit nothing.
    if (idx == ShownDiveIdx)
        return;
    // The signal goes out before ShownDiveIdx is updated, so receivers still see the old value
    // there.
    emit currentDiveChanged();
    ShownDiveIdx = idx;
}

std::int32_t TDiveList::CurrentDiveIdx() const {
    // Returns -1, not NoDiveIdx, when there is no dive.
    return m_list.isActive() && !m_list.isEmpty()
               ? std::int32_t(m_list.field(QStringLiteral("Idx")).asInteger())
               : -1;
}
