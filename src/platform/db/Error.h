#pragma once
// Errors of the database layer. Messages name the file, table, field or SQL text concerned and
// never carry the values that were bound or the key.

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
    };

    Error(Kind kind, const QString& message)
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message) {}

    Kind kind() const { return m_kind; }
    const QString& message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};

} // namespace platform::db
