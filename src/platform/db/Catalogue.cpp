/*
 * Reads an open SQLite database's schema into TableInfo and ColumnInfo records, then answers
 * lookups and quotes identifiers from them. load lists tables and views from sqlite_master and
 * asks table_info for each one's columns, mapping declared types to FieldType. For tables it also
 * asks the engine which columns auto-increment. Lookups by table or column name ignore case, and
 * the quoted forms use the name as the schema stores it.
 */
#include "platform/db/Catalogue.h"

#include <sqlite3.h>

namespace platform::db {

// size is reset first, so a caller sees 0 on every path except a sized text type. For example,
// "varchar(40)" becomes "VARCHAR(40)", the base before the parenthesis is VARCHAR, and the digits
// between "(" and ")" give size 40 and type Text.
FieldType fieldTypeFromDeclared(const QString& declared, int* size) {
    if (size)
        *size = 0;
    const QString d = declared.trimmed().toUpper();
    const int paren = d.indexOf(QLatin1Char('('));
    const QString base = (paren >= 0 ? d.left(paren) : d).trimmed();
    if (paren >= 0 &&
        (base == "VARCHAR" || base == "CHAR" || base == "TEXT" || base == "NVARCHAR")) {
        bool ok = false;
        const int n =
            d.mid(paren + 1, d.indexOf(QLatin1Char(')')) - paren - 1).trimmed().toInt(&ok);
        if (size && ok && n > 0)
            *size = n;
        return FieldType::Text;
    }
    if (base == "INTEGER" || base == "INT" || base == "LONG")
        return FieldType::Integer;
    if (base == "SMALLINT" || base == "SHORT")
        return FieldType::Smallint;
    if (base == "DOUBLE" || base == "FLOAT" || base == "REAL")
        return FieldType::Float;
    if (base.startsWith("DATETIME"))
        return FieldType::DateTime;
    if (base == "BOOLEAN" || base == "BIT")
        return FieldType::Boolean;
    // A bare TEXT with no size reaches this line and becomes Memo, while TEXT(n) already returned
    // Text above.
    if (base == "LONGTEXT" || base == "MEMO" || base == "TEXT")
        return FieldType::Memo;
    if (base == "BLOB" || base == "LONGBINARY")
        return FieldType::Blob;
    return FieldType::Unknown;
}

const char* fieldTypeName(FieldType type) {
    switch (type) {
    case FieldType::Integer:
        return "Integer";
    case FieldType::AutoInc:
        return "AutoInc";
    case FieldType::Smallint:
        return "Smallint";
    case FieldType::Float:
        return "Float";
    case FieldType::DateTime:
        return "DateTime";
    case FieldType::Boolean:
        return "Boolean";
    case FieldType::Text:
        return "Text";
    case FieldType::Memo:
        return "Memo";
    case FieldType::Blob:
        return "Blob";
    case FieldType::Unknown:
        // Unknown, and any value outside the listed enumerators, falls through to "Unknown".
        break;
    }
    return "Unknown";
}

QString quoteIdentifier(const QString& name) {
    QString q = name;
    // Embedded double quotes are doubled, so a"b becomes "a""b" inside the outer quotes.
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

const ColumnInfo* TableInfo::column(const QString& name) const {
    for (const auto& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

namespace {
QString columnText(sqlite3_stmt* st, int i) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? QString::fromUtf8(p) : QString();
}

void check(sqlite3* db, int rc, const char* sql) {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        return;
    const QString text = QString::fromUtf8(sqlite3_errmsg(db));
    throw Error(Error::namesMissingPart(text) ? Error::Kind::Missing : Error::Kind::General, text,
                QString::fromUtf8(sql));
}
} // namespace

void Catalogue::load(sqlite3* db) {
    m_tables.clear();
    // The escaped underscore matches only itself, so the engine's own sqlite_ tables are skipped
    // without also skipping names such as sqliteX.
    const char* listSql = "SELECT name, type FROM sqlite_master WHERE type IN ('table','view') "
                          "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid";
    sqlite3_stmt* st = nullptr;
    check(db, sqlite3_prepare_v2(db, listSql, -1, &st, nullptr), listSql);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        TableInfo t;
        t.name = columnText(st, 0);
        t.isView = columnText(st, 1) == QLatin1String("view");
        m_tables.push_back(std::move(t));
    }
    // The statement is finalized before the check, so a throw leaves no statement open; rc is the
    // last step result, which is SQLITE_DONE after a full read.
    sqlite3_finalize(st);
    check(db, rc, listSql);

    for (auto& t : m_tables) {
        const QByteArray sql = "PRAGMA table_info(" + quoteIdentifier(t.name).toUtf8() + ")";
        check(db, sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), sql.constData());
        int pkCount = 0;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            ColumnInfo c;
            c.name = columnText(st, 1);
            c.declaredType = columnText(st, 2);
            c.type = fieldTypeFromDeclared(c.declaredType, &c.size);
            // Column 5 of table_info gives the column's position in the primary key, and 0 when
            // the column is not part of it.
            c.primaryKey = sqlite3_column_int(st, 5) > 0;
            pkCount += c.primaryKey ? 1 : 0;
            t.columns.push_back(std::move(c));
        }
        sqlite3_finalize(st);
        check(db, rc, sql.constData());
        if (t.isView)
            continue;
        for (auto& c : t.columns) {
            int autoinc = 0, primary = 0;
            const QByteArray table = t.name.toUtf8(), column = c.name.toUtf8();
            if (sqlite3_table_column_metadata(db, "main", table.constData(), column.constData(),
                                              nullptr, nullptr, nullptr, &primary,
                                              &autoinc) == SQLITE_OK &&
                autoinc) {
                c.autoIncrement = true;
                c.type = FieldType::AutoInc;
            }
            // Only a single-column key declared exactly INTEGER, in any case, marks the table. A
            // key declared INT, or a key of two columns, leaves hasIntegerKey false.
            if (pkCount == 1 && c.primaryKey &&
                c.declaredType.compare("INTEGER", Qt::CaseInsensitive) == 0)
                t.hasIntegerKey = true;
        }
    }
}

// A linear search that ignores case; the returned pointer lasts until the next load or clear.
const TableInfo* Catalogue::table(const QString& name) const {
    for (const auto& t : m_tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

bool Catalogue::hasColumn(const QString& table, const QString& column) const {
    const TableInfo* t = this->table(table);
    return t && t->column(column);
}

QStringList Catalogue::tableNames(bool withViews) const {
    QStringList out;
    for (const auto& t : m_tables)
        if (withViews || !t.isView)
            out << t.name;
    return out;
}

QString Catalogue::quotedTable(const QString& table) const {
    const TableInfo* t = this->table(table);
    if (!t)
        throw Error(Error::Kind::Missing,
                    QStringLiteral("The table '%1' does not exist.").arg(table));
    // The catalogue's spelling is quoted, not the caller's: asking for "dives" when the table is
    // stored as "Dives" yields "Dives" in double quotes.
    return quoteIdentifier(t->name);
}

QString Catalogue::quotedColumn(const QString& table, const QString& column) const {
    const TableInfo* t = this->table(table);
    const ColumnInfo* c = t ? t->column(column) : nullptr;
    if (!c)
        throw Error(Error::Kind::Missing,
                    QStringLiteral("The column '%1.%2' does not exist.").arg(table, column));
    return quoteIdentifier(c->name);
}

} // namespace platform::db
