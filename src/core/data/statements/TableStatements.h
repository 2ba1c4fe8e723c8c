#pragma once
// Statements whose table or columns are chosen at run time: the table operations of
// TLogbookTables and the logbook copy's reads and writes. Each builder returns the text for the
// names given, without running it, so a test can prepare every form on the schema. Names are
// quoted as the catalogue knows them; an unknown one throws platform::db::Error (Missing).
// Values are never part of the text: they are bound to the parameters named here.

#include "platform/db/Catalogue.h"

#include <QString>
#include <QStringList>

namespace sql::tables {
using platform::db::Catalogue;

QString MaxIdx(const Catalogue& cat, const QString& table);
// One column of every row, in no order.
QString ColumnValues(const Catalogue& cat, const QString& table, const QString& column);
// Sets `column` to :v in the row whose Idx is :idx.
QString SetField(const Catalogue& cat, const QString& table, const QString& column);
// One column of every row, by Text for the lookup tables shown sorted, else in row order.
QString ListFromTable(const Catalogue& cat, const QString& table, const QString& column);
QString PicturePaths(const Catalogue& cat, const QString& table);
// Sets Picture to :p in the row whose Idx is :idx.
QString SetPicturePath(const Catalogue& cat, const QString& table);
// Idx and Text of every row in row order (a site also its LocationIdx).
QString LookupRows(const Catalogue& cat, const QString& table);
// The columns a new lookup row of the table may get, in the order they are written.
QStringList LookupRowColumns(const QString& table);
// Inserts the columns from :p0, :p1, ... in their order.
QString AddRow(const Catalogue& cat, const QString& table, const QStringList& columns);
// Relation rows of dive :d and lookup row :i.
QString RelationExists(const Catalogue& cat, const QString& relationTable);
QString AddRelation(const Catalogue& cat, const QString& relationTable);
// One column of the tank :i.
QString TankField(const Catalogue& cat, const QString& column);

} // namespace sql::tables

namespace sql::copy {
using platform::db::Catalogue;

QString AllKeys(const Catalogue& cat, const QString& table);
QString AllRows(const Catalogue& cat, const QString& table);
// Rows whose `column` meets `condition` (e.g. a key table's "IN (...)"), in row order.
QString RowsWhere(const Catalogue& cat, const QString& table, const QString& column,
                  const QString& condition);
// Reading a table row by row past damaged pages. `condition` is "" or "<column> <condition>".
// The first rowid after :after whose row meets the condition.
QString NextRowid(const Catalogue& cat, const QString& table, const QString& condition);
// The row :r.
QString RowAt(const Catalogue& cat, const QString& table);
// Idx and the match columns of every row, in row order.
QString MatchRows(const Catalogue& cat, const QString& table, const QStringList& match);
// The whole row of the table whose Idx is :i.
QString RowWithIdx(const Catalogue& cat, const QString& table);
// Marks the row :i as a default item.
QString FlagDefaultItem(const Catalogue& cat, const QString& table);
QString Texts(const Catalogue& cat, const QString& table);
// Sets the owner columns from :p0, :p1, ... in the row :row.
QString SetOwner(const Catalogue& cat, const QStringList& columns);

// `selection` is "" or " WHERE <dive key> <condition> ": it follows the FROM clause.
QString SelectedDives(const QString& selection);
QString LookupKeysOfSites(const QString& lookupTable, const QString& selection);
QString TankTypeKeysOfTanks(int tank, const QString& selection);
QString RelatedKeys(const QString& lookupTable, const QString& selection);
// Every row of a lookup table some site uses, and every tank type some tank uses.
QString LookupsOfSites(const QString& lookupTable);
QString TankTypesOfTanks();

inline const QString OwnerRows = QStringLiteral("SELECT * FROM UserName ORDER BY rowid");
inline const QString DestinationOwner =
    QStringLiteral("SELECT rowid AS fl_row, Text FROM UserName ORDER BY rowid");

} // namespace sql::copy
