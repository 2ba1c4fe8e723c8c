#pragma once
// Errors of the database layer. Messages say in words what went wrong and name the file, table or
// field concerned; the SQL text of a failed statement travels apart (statement(), and what() for
// the error log), so that no message box shows it. Neither carries bound values or the key.

#include <QString>
#include <stdexcept>

namespace platform::db {

class Error : public std::runtime_error {
public:
    enum class Kind {
        General,
        NotADatabase, // wrong key, or not a logbook at all
        Constraint,   // a constraint (text size, key) refused the write
        Usage,        // a programming error: unknown name, unbound parameter, wrong state
        Aborted,      // a handler abandoned the operation; already reported to the user
        Storage,      // the file could not be written or read: read-only, disk full, I/O error
        Missing,      // the file lacks a table or column the program reads: damaged or foreign
        Duplicate,    // a unique or primary key refused a second row with the same key: table()
        Damaged,      // a page of an opened file is damaged: it fails to decrypt or its structure
                      // is broken
    };

    // `engineText`: the engine's own words (they name tables and columns), for the error log only.
    Error(Kind kind, const QString& message, const QString& statement = {},
          const QString& engineText = {})
        : std::runtime_error(logText(message, statement, engineText).toStdString()), m_kind(kind),
          m_message(message), m_statement(statement), m_table(tableOfKeyConflict(engineText)) {}

    // The engine's words for a statement that names a table or column the file lacks.
    static bool namesMissingPart(const QString& engineText) {
        return engineText.startsWith(QLatin1String("no such table")) ||
               engineText.startsWith(QLatin1String("no such column"));
    }

    // The table of a key conflict in the engine's words "UNIQUE constraint failed: T.c, T.d".
    static QString tableOfKeyConflict(const QString& engineText) {
        const qsizetype colon = engineText.indexOf(QLatin1String(": "));
        const qsizetype dot = engineText.indexOf(QLatin1Char('.'), colon);
        return colon < 0 || dot < 0 ? QString() : engineText.mid(colon + 2, dot - colon - 2);
    }

    Kind kind() const { return m_kind; }
    const QString& message() const { return m_message; }
    const QString& statement() const { return m_statement; }
    // Duplicate: the table whose key refused the row; empty for the other kinds.
    const QString& table() const { return m_table; }

private:
    static QString logText(const QString& message, const QString& statement,
                           const QString& engineText) {
        QString text = message;
        if (!engineText.isEmpty())
            text += QStringLiteral(" (%1)").arg(engineText);
        if (!statement.isEmpty())
            text += QStringLiteral(" (SQL: %1)").arg(statement);
        return text;
    }

    Kind m_kind;
    QString m_message;
    QString m_statement;
    QString m_table;
};

} // namespace platform::db
