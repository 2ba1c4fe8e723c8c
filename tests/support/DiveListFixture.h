/*
 * Test helpers for a throwaway logbook. createLogbook opens a new file and runs the schema script,
 * which it reads from FL_SOURCE_DIR when none is given. insert, scalar and column then run SQL
 * built or passed by the test, and dump turns the whole database into text so two states can be
 * compared.
 */
#pragma once
// Small logbooks built by code: a current one from the schema script, and rows put in by name.

#include "core/base/DatabasePassword.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace fixture {

using Cells = std::initializer_list<std::pair<const char*, QVariant>>;

inline QString schemaScript() {
    QFile f(qEnvironmentVariable("FL_SOURCE_DIR") + QStringLiteral("/data/schema.sql"));
    // On failure this records a non-fatal test failure and goes on, so an empty script is returned
    // and run.
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "schema script missing";
    return QString::fromUtf8(f.readAll());
}

// Opens a new logbook at path; `script` empty: the current schema.
inline void createLogbook(platform::db::Connection& db, const QString& path,
                          const QString& script = {}) {
    db.open(path, DatabasePassword(), platform::db::Connection::OpenMode::Create);
    db.executeScript(script.isEmpty() ? schemaScript() : script);
    // Called after the script because the script creates the tables.
    db.invalidateCatalogue();
}

inline qint64 insert(platform::db::Connection& db, const QString& table, Cells cells) {
    QStringList cols, params;
    for (const auto& [name, value] : cells) {
        cols << QStringLiteral("\"%1\"").arg(QString::fromLatin1(name));
        // params.size() is read before the append, so the names run :p0, :p1, … For example,
        // {{"Idx",1},{"Name","x"}} builds ("Idx","Name") VALUES (:p0,:p1).
        params << QStringLiteral(":p%1").arg(params.size());
    }
    platform::db::Statement st(db, QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                       .arg(table, cols.join(','), params.join(',')));
    int i = 0;
    // Walks cells in the same order as the first loop, so :p<i> gets the value of the i-th column.
    for (const auto& [name, value] : cells)
        st.bind(QStringLiteral(":p%1").arg(i++), value);
    st.execute();
    return db.lastInsertRowId();
}

inline QVariant scalar(platform::db::Connection& db, const QString& sql) {
    platform::db::Statement st(db, sql);
    // A query that returns no row gives a null QVariant.
    return st.step() ? st.value(0) : QVariant();
}

inline QStringList column(platform::db::Connection& db, const QString& sql) {
    platform::db::Statement st(db, sql);
    QStringList out;
    // Only column 0 of each row is collected, converted to text.
    while (st.step())
        out << st.value(0).toString();
    return out;
}

// Every row of every table as text, for before/after comparisons.
inline QString dump(platform::db::Connection& db) {
    QString out;
    for (const QString& t : db.catalogue().tableNames(false)) {
        platform::db::Statement st(db,
                                   QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t));
        out += t + '\n';
        while (st.step()) {
            for (int i = 0; i < st.columnCount(); ++i)
                out += st.value(i).toString() + '|';
            out += '\n';
        }
    }
    return out;
}

} // namespace fixture
