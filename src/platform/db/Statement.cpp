/*
 * Wraps one SQLite prepared statement and enforces named parameters and complete binding. The
 * constructor prepares exactly one statement whose parameters all have names, and sets up one
 * bound flag per parameter. bind() converts each QVariant to an SQLite value and sets its flag.
 * The first step() of a run refuses to start while any flag is unset. step() hands out rows until
 * the end, and reset() ends a run early while keeping the bindings. execute() loops step() and
 * resets the statement, and the column readers read only the row the last step() made current.
 */
#include "platform/db/Statement.h"

#include "platform/db/Connection.h"

#include <sqlite3.h>

namespace platform::db {

Statement::Statement(Connection& connection, const QString& sql)
    : m_connection(connection), m_sql(sql) {
    // A closed connection has no handle to prepare against, so this fails before SQLite is called.
    if (!connection.isOpen())
        throw Error(Error::Kind::Usage,
                    QStringLiteral("The database is not open (SQL: %1)").arg(sql));
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    const int rc =
        sqlite3_prepare_v2(connection.handle(), text.constData(), int(text.size()), &m_stmt, &tail);
    if (rc != SQLITE_OK) {
        // The error is read before finalizing so that it still describes the prepare failure.
        Error e = connection.lastError(sql, rc);
        // The destructor does not run when a constructor throws, so every throw after a successful
        // prepare finalizes the statement first.
        sqlite3_finalize(m_stmt);
        throw e;
    }
    // SQL holding only whitespace or comments prepares without error but yields no statement.
    if (!m_stmt)
        throw Error(Error::Kind::Usage, QStringLiteral("Empty statement"), sql);
    // For "SELECT 1; SELECT 2" the tail is " SELECT 2", which is rejected, while "SELECT 1;"
    // leaves an empty tail and is accepted.
    if (tail && QByteArray(tail).trimmed().size() > 0) {
        sqlite3_finalize(m_stmt);
        throw Error(Error::Kind::Usage, QStringLiteral("Only one statement may be prepared"), sql);
    }
    const int n = sqlite3_bind_parameter_count(m_stmt);
    for (int i = 1; i <= n; ++i) {
        const char* name = sqlite3_bind_parameter_name(m_stmt, i);
        // A bare "?" has no name, and "?NNN" names start with '?'; both are rejected so every
        // parameter can be bound by name.
        if (!name || name[0] == '?') {
            sqlite3_finalize(m_stmt);
            throw Error(Error::Kind::Usage,
                        QStringLiteral("Parameters must be named (SQL: %1)").arg(sql));
        }
    }
    // Slot 0 is unused so the flags line up with SQLite's parameter indexes, which start at 1.
    m_bound.assign(size_t(n) + 1, false);
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

// SQLite answers 0 for an unknown name, and this method also answers 0 for an empty name, so both
// make bind() throw.
int Statement::parameterIndex(const QString& name) const {
    if (name.isEmpty())
        return 0;
    QByteArray key = name.toUtf8();
    // A bare name gets the ':' prefix, so "id" looks up ":id", while "@id" and "$id" are looked up
    // as given.
    if (key.at(0) != ':' && key.at(0) != '@' && key.at(0) != '$')
        key.prepend(':');
    return sqlite3_bind_parameter_index(m_stmt, key.constData());
}

void Statement::bind(const QString& name, const QVariant& value) {
    const int i = parameterIndex(name);
    if (i <= 0)
        throw Error(
            Error::Kind::Usage,
            QStringLiteral("The statement has no parameter '%1' (SQL: %2)").arg(name, m_sql));
    // SQLite rejects binding while a run is in progress, so the run is abandoned and the next
    // step() starts over.
    if (m_running)
        reset();
    int rc;
    // A null QVariant binds NULL whatever its type.
    switch (value.isNull() ? QMetaType::UnknownType : value.typeId()) {
    case QMetaType::UnknownType:
        rc = sqlite3_bind_null(m_stmt, i);
        break;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        rc = sqlite3_bind_int64(m_stmt, i, value.toLongLong());
        break;
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = value.toULongLong();
        // Values above the qint64 maximum, for example 2^64-1, are stored as a real, which rounds
        // them.
        rc = u > qulonglong(std::numeric_limits<qint64>::max())
                 ? sqlite3_bind_double(m_stmt, i, double(u))
                 : sqlite3_bind_int64(m_stmt, i, qint64(u));
        break;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        rc = sqlite3_bind_double(m_stmt, i, value.toDouble());
        break;
    case QMetaType::QString: {
        const QString s = value.toString();
        // The length is in bytes, two per UTF-16 unit. SQLITE_TRANSIENT makes SQLite copy the text
        // because `s` dies here.
        rc = sqlite3_bind_text16(m_stmt, i, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        rc = sqlite3_bind_blob(m_stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        throw Error(
            Error::Kind::Usage,
            QStringLiteral("Unsupported value type for parameter '%1' (SQL: %2)").arg(name, m_sql));
    }
    if (rc != SQLITE_OK)
        throw m_connection.lastError(m_sql, rc);
    // The flag is set only after SQLite accepted the value, so a failed bind leaves the parameter
    // unbound.
    m_bound[size_t(i)] = true;
}

bool Statement::step() {
    // Bindings are checked once per run, at its first step.
    if (!m_running) {
        for (size_t i = 1; i < m_bound.size(); ++i)
            if (!m_bound[i])
                throw Error(Error::Kind::Usage,
                            QStringLiteral("The parameter '%1' is not bound (SQL: %2)")
                                .arg(QString::fromUtf8(sqlite3_bind_parameter_name(m_stmt, int(i))),
                                     m_sql));
        m_running = true;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    Error e = m_connection.lastError(m_sql, rc);
    // The reset comes after the error is read, and it lets the next step() start a fresh run.
    sqlite3_reset(m_stmt);
    m_running = false;
    throw e;
}

qint64 Statement::execute() {
    while (step()) {
    }
    // The count is taken before the reset. The bindings survive the reset, so the statement can be
    // executed again.
    const qint64 changes = sqlite3_changes(m_connection.handle());
    reset();
    return changes;
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
    m_running = false;
}

int Statement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

// Converts SQLite's possibly null name pointer into a QString. A null pointer, such as the origin
// table of an expression column, becomes a null QString.
static QString utf8(const char* p) {
    return p ? QString::fromUtf8(p) : QString();
}

QString Statement::columnName(int i) const {
    return utf8(sqlite3_column_name(m_stmt, i));
}
QString Statement::originTable(int i) const {
    return utf8(sqlite3_column_table_name(m_stmt, i));
}
QString Statement::originColumn(int i) const {
    return utf8(sqlite3_column_origin_name(m_stmt, i));
}
QString Statement::declaredType(int i) const {
    return utf8(sqlite3_column_decltype(m_stmt, i));
}

QVariant Statement::value(int i) const {
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_TEXT: {
        const void* p = sqlite3_column_text16(m_stmt, i);
        // The byte count is read after fetching the UTF-16 text so that it counts that encoding;
        // halving it gives the QChar count.
        const int bytes = sqlite3_column_bytes16(m_stmt, i);
        return QVariant(QString(reinterpret_cast<const QChar*>(p), bytes / 2));
    }
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(m_stmt, i);
        const int bytes = sqlite3_column_bytes(m_stmt, i);
        return QVariant(QByteArray(static_cast<const char*>(p), bytes));
    }
    default:
        // SQLITE_NULL yields an invalid QVariant.
        return QVariant();
    }
}

bool Statement::isNull(int i) const {
    return sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}
qint64 Statement::integer(int i) const {
    return sqlite3_column_int64(m_stmt, i);
}
double Statement::real(int i) const {
    return sqlite3_column_double(m_stmt, i);
}

} // namespace platform::db
