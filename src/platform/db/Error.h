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
    };

    Error(Kind kind, const QString& message, const QString& statement = {})
        : std::runtime_error((statement.isEmpty()
                                  ? message
                                  : QStringLiteral("%1 (SQL: %2)").arg(message, statement))
                                 .toStdString()),
          m_kind(kind), m_message(message), m_statement(statement) {}

    // The engine's words for a statement that names a table or column the file lacks.
    static bool namesMissingPart(const QString& engineText) {
        return engineText.startsWith(QLatin1String("no such table")) ||
               engineText.startsWith(QLatin1String("no such column"));
    }

    Kind kind() const { return m_kind; }
    const QString& message() const { return m_message; }
    const QString& statement() const { return m_statement; }

private:
    Kind m_kind;
    QString m_message;
    QString m_statement;
};

} // namespace platform::db
