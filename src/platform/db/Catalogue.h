#pragma once
// The schema catalogue of an open database: tables, views and their columns with the logbook's
// column types. Table and column names that go into SQL text come from here only.
// Owned by its Connection; UI thread only.

#include "platform/db/Error.h"

#include <QString>
#include <QStringList>
#include <vector>

struct sqlite3;

namespace platform::db {

// Column types of a logbook.
enum class FieldType {
    Unknown,
    Integer,
    AutoInc,
    Smallint,
    Float,
    DateTime,
    Boolean,
    Text,
    Memo,
    Blob
};

// Maps a declared column type to a field type; `size` receives the text size (0 = unlimited).
FieldType fieldTypeFromDeclared(const QString& declared, int* size);
const char* fieldTypeName(FieldType type);

struct ColumnInfo {
    QString name;
    QString declaredType;
    FieldType type = FieldType::Unknown;
    int size = 0; // characters for Text, else 0
    bool autoIncrement = false;
    bool primaryKey = false;
};

struct TableInfo {
    QString name;
    bool isView = false;
    bool hasIntegerKey = false; // an INTEGER PRIMARY KEY column is the row key
    std::vector<ColumnInfo> columns;

    const ColumnInfo* column(const QString& name) const; // case-insensitive; nullptr when missing
};

class Catalogue {
public:
    void load(sqlite3* db); // throws Error
    void clear() { m_tables.clear(); }

    bool hasTable(const QString& name) const { return table(name) != nullptr; }
    bool hasColumn(const QString& table, const QString& column) const;
    const TableInfo* table(const QString& name) const; // case-insensitive
    QStringList tableNames(bool withViews = true) const;

    // Quoted identifiers for SQL text; throw Error(Usage) for names the schema lacks.
    QString quotedTable(const QString& table) const;
    QString quotedColumn(const QString& table, const QString& column) const;

private:
    std::vector<TableInfo> m_tables;
};

// Quotes an identifier for SQL text. Use only with names taken from the catalogue or from the
// program's own constants.
QString quoteIdentifier(const QString& name);

} // namespace platform::db
