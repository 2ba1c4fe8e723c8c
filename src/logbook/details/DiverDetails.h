#pragma once
// The diver's personal details: the first row of UserName, edited inside one transaction of the
// logbook's connection (the one running, else one begun here). OK commits, Cancel rolls back.
// The details are personal data: no value is ever logged or put into an error text; a failing
// statement throws platform::db::Error naming the field only. Owner: the dialog; it borrows the
// connection. Thread: the connection's.

#include <QString>
#include <QVariant>

namespace platform::db {
class Connection;
}

// The four items of the Sex list; the item index is stored.
inline constexpr const char* SexTexts[4] = {"---", "Female", "Male", "Other"};

// The fields of UserName the dialog edits.
const QStringList& DiverDetailFields();

class TDiverDetails {
public:
    // Begins a transaction unless one is running; the first row is created when the table is empty.
    explicit TDiverDetails(platform::db::Connection& db);
    // An unfinished edit is rolled back.
    ~TDiverDetails();
    TDiverDetails(const TDiverDetails&) = delete;
    TDiverDetails& operator=(const TDiverDetails&) = delete;

    QVariant Value(const QString& field) const;
    // Writes one field of the row; throws Error(Usage) for a field not in DiverDetailFields().
    void SetValue(const QString& field, const QVariant& value);
    // Citizenship by display name: its code, nothing for a name not in the table.
    void SetCitizenshipName(const QString& name);
    QString CitizenshipName() const;

    void Ok();     // commits when in a transaction
    void Cancel(); // rolls back when in a transaction

private:
    platform::db::Connection& m_db;
    qint64 m_idx = 0;
    bool m_open = true;
};
