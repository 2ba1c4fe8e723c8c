#pragma once
// A list of keys for a condition inside one larger statement (a dive-list filter, an ordered read,
// a join) that chunks of KeyList would split: the keys are bound one by one into a temporary table
// of the connection, and the statement names that table. Owner: the caller; the table is dropped
// with this object. Thread: the connection's.

#include <QString>
#include <vector>

namespace platform::db {
class Connection;
}

// Keys a condition holds for (or, when Excluded, every key but these).
struct TKeyCondition {
    bool Excluded = false;
    std::vector<qint64> Keys;
    bool operator==(const TKeyCondition&) const = default;
};

class TKeyTable {
public:
    // `name` is a plain identifier, unique among the key tables alive on the connection.
    TKeyTable(platform::db::Connection& db, QString name);
    ~TKeyTable();
    TKeyTable(const TKeyTable&) = delete;
    TKeyTable& operator=(const TKeyTable&) = delete;

    // Replaces the keys; repeated keys are kept once.
    void Fill(const std::vector<qint64>& keys);
    // "IN (SELECT ...)" over the keys, for after a column.
    QString In() const;
    // `column` IN or NOT IN the condition's keys; fills the table with them.
    QString Condition(const QString& column, const TKeyCondition& condition);

    // The statements a key table runs, for checking them without a table.
    static QString CreateSql(const QString& name);
    static QString InsertSql(const QString& name);
    static QString InSql(const QString& name);

private:
    platform::db::Connection& m_db;
    QString m_name;
};
