#pragma once
// A prepared statement with named parameters (:name). Binding a name the statement lacks, or
// running it while a parameter is unbound, throws Error(Usage). Error texts name the SQL text,
// never the bound values. Does not own the Connection, which must outlive it. UI thread only.

#include "platform/db/Error.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

struct sqlite3_stmt;

namespace platform::db {

class Connection;

class Statement {
public:
    Statement(Connection& connection, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    const QString& sql() const { return m_sql; }

    bool hasParameter(const QString& name) const { return parameterIndex(name) > 0; }
    // null QVariant -> NULL; bool and integer types -> integer; double -> real; QString -> text;
    // QByteArray -> blob. Other types throw.
    void bind(const QString& name, const QVariant& value);

    bool step();      // true when a row is ready
    qint64 execute(); // runs to the end; returns the number of changed rows
    void reset();     // ready to run again; bindings are kept

    int columnCount() const;
    QString columnName(int i) const;
    QString originTable(int i) const; // empty for expressions
    QString originColumn(int i) const;
    QString declaredType(int i) const;
    QVariant value(int i) const; // by stored type: qlonglong, double, QString, QByteArray or null
    bool isNull(int i) const;
    qint64 integer(int i) const;
    double real(int i) const;

private:
    int parameterIndex(const QString& name) const;

    Connection& m_connection;
    QString m_sql;
    sqlite3_stmt* m_stmt = nullptr;
    std::vector<bool> m_bound;
    bool m_running = false;
};

} // namespace platform::db
