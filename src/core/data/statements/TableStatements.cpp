/*
 * Builds SQL texts whose table and column names are only known at run time, for editing lookup
 * tables, dive relations and copying a logbook. Names passed through the catalogue come back
 * quoted, and an unknown one throws there. The joins near the end splice the lookup table's name
 * in as given. Values stay as named parameters for the caller to bind.
 */
#include "core/data/statements/TableStatements.h"

namespace {
// Quotes each column against `table` and joins them with ", " in the given order, which is the
// order AddRow and MatchRows pair columns with values.
QString quotedColumns(const platform::db::Catalogue& cat, const QString& table,
                      const QStringList& columns) {
    QStringList quoted;
    for (const QString& c : columns)
        quoted << cat.quotedColumn(table, c);
    return quoted.join(QStringLiteral(", "));
}

// Parameter names for AddRow: a count of 3 gives ":p0, :p1, :p2", so :pN goes with the Nth column;
// a count of 0 gives an empty string.
QString parameters(qsizetype count) {
    QStringList names;
    for (qsizetype i = 0; i < count; ++i)
        names << QStringLiteral(":p") + QString::number(i);
    return names.join(QStringLiteral(", "));
}
} // namespace

namespace sql::tables {

// On an empty table SQL's MAX yields NULL, so the result is one row holding NULL, not an empty
// result.
QString MaxIdx(const Catalogue& cat, const QString& t) {
    return QStringLiteral("SELECT MAX(%1) FROM %2")
        .arg(cat.quotedColumn(t, QStringLiteral("Idx")), cat.quotedTable(t));
}

QString ColumnValues(const Catalogue& cat, const QString& t, const QString& column) {
    return QStringLiteral("SELECT %1 FROM %2").arg(cat.quotedColumn(t, column), cat.quotedTable(t));
}

QString SetField(const Catalogue& cat, const QString& t, const QString& column) {
    return QStringLiteral("UPDATE %1 SET %2 = :v WHERE %3 = :idx")
        .arg(cat.quotedTable(t), cat.quotedColumn(t, column),
             cat.quotedColumn(t, QStringLiteral("Idx")));
}

// The table name is matched without regard to case, so "site" sorts like "Site". A listed table
// orders by its quoted Text column, with rowid breaking ties between equal texts; any other table
// orders by rowid alone.
QString ListFromTable(const Catalogue& cat, const QString& t, const QString& column) {
    static const QStringList sortedByText = {QStringLiteral("Site"),   QStringLiteral("Location"),
                                             QStringLiteral("Water"),  QStringLiteral("Platform"),
                                             QStringLiteral("Bottom"), QStringLiteral("Tank"),
                                             QStringLiteral("Buddy"),  QStringLiteral("Fish")};
    const QString order =
        sortedByText.contains(t, Qt::CaseInsensitive)
            ? cat.quotedColumn(t, QStringLiteral("Text")) + QStringLiteral(", rowid")
            : QStringLiteral("rowid");
    return ColumnValues(cat, t, column) + QStringLiteral(" ORDER BY ") + order;
}

QString PicturePaths(const Catalogue& cat, const QString& t) {
    return QStringLiteral("SELECT %1, %2 FROM %3")
        .arg(cat.quotedColumn(t, QStringLiteral("Idx")),
             cat.quotedColumn(t, QStringLiteral("Picture")), cat.quotedTable(t));
}

QString SetPicturePath(const Catalogue& cat, const QString& t) {
    return QStringLiteral("UPDATE %1 SET %2 = :p WHERE %3 = :idx")
        .arg(cat.quotedTable(t), cat.quotedColumn(t, QStringLiteral("Picture")),
             cat.quotedColumn(t, QStringLiteral("Idx")));
}

// Only Site adds LocationIdx, spliced in unquoted after Text; any other table selects just Idx and
// Text.
QString LookupRows(const Catalogue& cat, const QString& t) {
    const bool isSite = t.compare(QStringLiteral("Site"), Qt::CaseInsensitive) == 0;
    return QStringLiteral("SELECT %1, %2%3 FROM %4 ORDER BY rowid")
        .arg(cat.quotedColumn(t, QStringLiteral("Idx")),
             cat.quotedColumn(t, QStringLiteral("Text")),
             isSite ? QStringLiteral(", LocationIdx") : QString(), cat.quotedTable(t));
}

// The names come back unquoted, since no catalogue is consulted. Site gives six columns, Buddy
// four, Tank and Wreck three, and every other table only Idx and Text.
QStringList LookupRowColumns(const QString& t) {
    QStringList cols{QStringLiteral("Idx"), QStringLiteral("Text")};
    if (t.compare(QStringLiteral("Site"), Qt::CaseInsensitive) == 0)
        cols << QStringLiteral("LocationIdx") << QStringLiteral("WaterIdx")
             << QStringLiteral("PlatformIdx") << QStringLiteral("BottomIdx");
    else if (t.compare(QStringLiteral("Buddy"), Qt::CaseInsensitive) == 0)
        cols << QStringLiteral("FirstName") << QStringLiteral("Name");
    else if (t.compare(QStringLiteral("Tank"), Qt::CaseInsensitive) == 0)
        cols << QStringLiteral("TankTypeIdx");
    else if (t.compare(QStringLiteral("Wreck"), Qt::CaseInsensitive) == 0)
        cols << QStringLiteral("SiteIdx");
    return cols;
}

// Column i is paired with :pi, so columns {Idx, Text} give VALUES (:p0, :p1), and values must be
// bound in the list's order.
QString AddRow(const Catalogue& cat, const QString& t, const QStringList& columns) {
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(cat.quotedTable(t), quotedColumns(cat, t, columns), parameters(columns.size()));
}

// LIMIT 1 makes the result either one row holding 1 or no row.
QString RelationExists(const Catalogue& cat, const QString& relationTable) {
    return QStringLiteral("SELECT 1 FROM %1 WHERE DiveIdx = :d AND Idx = :i LIMIT 1")
        .arg(cat.quotedTable(relationTable));
}

QString AddRelation(const Catalogue& cat, const QString& relationTable) {
    return QStringLiteral("INSERT INTO %1 (DiveIdx, Idx) VALUES (:d, :i)")
        .arg(cat.quotedTable(relationTable));
}

QString TankField(const Catalogue& cat, const QString& column) {
    return QStringLiteral("SELECT %1 FROM Tank WHERE Idx = :i LIMIT 1")
        .arg(cat.quotedColumn(QStringLiteral("Tank"), column));
}

} // namespace sql::tables

namespace sql::copy {

QString AllKeys(const Catalogue& cat, const QString& t) {
    return QStringLiteral("SELECT Idx FROM %1 ORDER BY rowid").arg(cat.quotedTable(t));
}

QString AllRows(const Catalogue& cat, const QString& t) {
    return QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(cat.quotedTable(t));
}

QString RowsWhere(const Catalogue& cat, const QString& t, const QString& column,
                  const QString& condition) {
    return QStringLiteral("SELECT * FROM %1 WHERE %2 %3 ORDER BY rowid")
        .arg(cat.quotedTable(t), cat.quotedColumn(t, column), condition);
}

// Each call yields at most one rowid; binding :after to the rowid last returned steps through the
// table, and RowAt can then read that single row by itself. An empty condition leaves just rowid >
// :after, while "Idx IN (1, 2)" gives WHERE rowid > :after AND Idx IN (1, 2).
QString NextRowid(const Catalogue& cat, const QString& t, const QString& condition) {
    return QStringLiteral("SELECT rowid FROM %1 WHERE rowid > :after%2 ORDER BY rowid LIMIT 1")
        .arg(cat.quotedTable(t),
             condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition);
}

QString RowAt(const Catalogue& cat, const QString& t) {
    return QStringLiteral("SELECT * FROM %1 WHERE rowid = :r").arg(cat.quotedTable(t));
}

QString RowWithIdx(const Catalogue& cat, const QString& t) {
    return QStringLiteral("SELECT * FROM %1 WHERE Idx = :i").arg(cat.quotedTable(t));
}

// Idx comes first, so column 0 of each result row is Idx and column k + 1 is match[k].
QString MatchRows(const Catalogue& cat, const QString& t, const QStringList& match) {
    return QStringLiteral("SELECT Idx, %1 FROM %2 ORDER BY rowid")
        .arg(quotedColumns(cat, t, match), cat.quotedTable(t));
}

QString FlagDefaultItem(const Catalogue& cat, const QString& t) {
    return QStringLiteral("UPDATE %1 SET DefaultItem = 1 WHERE Idx = :i").arg(cat.quotedTable(t));
}

QString Texts(const Catalogue& cat, const QString& t) {
    return QStringLiteral("SELECT Text FROM %1").arg(cat.quotedTable(t));
}

// Each column is quoted against UserName and gets :p plus its position: columns {A, B} give A =
// :p0, B = :p1 … WHERE rowid = :row.
QString SetOwner(const Catalogue& cat, const QStringList& columns) {
    QStringList sets;
    for (qsizetype i = 0; i < columns.size(); ++i)
        sets << cat.quotedColumn(QStringLiteral("UserName"), columns[i]) + QStringLiteral(" = :p") +
                    QString::number(i);
    return QStringLiteral("UPDATE UserName SET %1 WHERE rowid = :row")
        .arg(sets.join(QStringLiteral(", ")));
}

// The selection is inserted with no spacing of its own, so the spaces at both ends of its " WHERE
// ... " form separate it from Dives and from ORDER BY.
QString SelectedDives(const QString& selection) {
    return QStringLiteral("SELECT * FROM Dives") + selection + QStringLiteral("ORDER BY rowid");
}

// `t` is spliced in unquoted and unchecked. For example, t = "Water" joins Site.WaterIdx to
// Water.Idx and yields one Water.Idx per matching dive, with repeats, since there is no DISTINCT.
QString LookupKeysOfSites(const QString& t, const QString& selection) {
    return QStringLiteral("SELECT %1.Idx FROM Dives INNER JOIN Site ON Dives.SiteIdx = Site.Idx "
                          "INNER JOIN %1 ON Site.%1Idx = %1.Idx")
               .arg(t) +
           selection;
}

QString TankTypeKeysOfTanks(int tank, const QString& selection) {
    return QStringLiteral("SELECT TankType.Idx FROM Dives INNER JOIN Tank ON "
                          "Dives.Tank%1Idx = Tank.Idx INNER JOIN TankType ON "
                          "Tank.TankTypeIdx = TankType.Idx")
               .arg(tank) +
           selection;
}

// The relation table is `t` with "Relation" appended, so t = "Buddy" reads BuddyRelation and
// yields one key per relation row of a matching dive.
QString RelatedKeys(const QString& t, const QString& selection) {
    return QStringLiteral("SELECT %1.Idx FROM Dives INNER JOIN %1Relation ON Dives.Idx = "
                          "%1Relation.DiveIdx INNER JOIN %1 ON %1.Idx = %1Relation.Idx")
               .arg(t) +
           selection;
}

// DISTINCT returns each lookup row once, however many sites use it; rows no site uses are dropped
// by the inner join.
QString LookupsOfSites(const QString& t) {
    return QStringLiteral("SELECT DISTINCT %1.* FROM %1 INNER JOIN Site ON %1.Idx = Site.%1Idx")
        .arg(t);
}

QString TankTypesOfTanks() {
    return QStringLiteral("SELECT DISTINCT TankType.* FROM TankType INNER JOIN Tank ON "
                          "TankType.Idx = Tank.TankTypeIdx");
}

} // namespace sql::copy
