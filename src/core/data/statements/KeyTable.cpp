/*
 * Holds a key list in a temporary table named per instance. The constructor creates and empties
 * the table, Fill replaces its rows, In and Condition give text naming it for a larger statement,
 * and the destructor drops it. Condition fills the table itself, so run its text only after the
 * call.
 */
#include "core/data/statements/KeyTable.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

using platform::db::Statement;

QString TKeyTable::CreateSql(const QString& name) {
    return QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (Key INTEGER PRIMARY KEY)").arg(name);
}

QString TKeyTable::InsertSql(const QString& name) {
    return QStringLiteral("INSERT OR IGNORE INTO temp.%1 (Key) VALUES (:key)").arg(name);
}

QString TKeyTable::InSql(const QString& name) {
    return QStringLiteral("IN (SELECT Key FROM temp.%1)").arg(name);
}

TKeyTable::TKeyTable(platform::db::Connection& db, QString name)
    : m_db(db), m_name(std::move(name)) {
    Statement(m_db, CreateSql(m_name)).execute();
    // CREATE IF NOT EXISTS keeps an existing table of that name with its rows, so it is emptied
    // here.
    Statement(m_db, QStringLiteral("DELETE FROM temp.%1").arg(m_name)).execute();
}

TKeyTable::~TKeyTable() {
    try {
        Statement(m_db, QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(m_name)).execute();
    } catch (...) {
        // A closed connection took its temporary tables with it.
    }
}

void TKeyTable::Fill(const std::vector<qint64>& keys) {
    Statement(m_db, QStringLiteral("DELETE FROM temp.%1").arg(m_name)).execute();
    Statement insert(m_db, InsertSql(m_name));
    for (const qint64 key : keys) {
        // One prepared insert is bound, run and reset for each key; with OR IGNORE and the primary
        // key, a repeated key adds no second row.
        insert.bind(QStringLiteral(":key"), key);
        insert.execute();
        insert.reset();
    }
}

QString TKeyTable::In() const {
    return InSql(m_name);
}

QString TKeyTable::Condition(const QString& column, const TKeyCondition& condition) {
    Fill(condition.Keys);
    // With Excluded set, the result reads like "Idx NOT IN (SELECT Key FROM temp.name)".
    return column + (condition.Excluded ? QStringLiteral(" NOT ") : QStringLiteral(" ")) + In();
}
