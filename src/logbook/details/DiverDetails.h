#pragma once
// The diver's personal details: the first row of UserName, edited inside one transaction of the
// logbook's connection, nested in the one running (the program options' dialog holds one): OK
// commits the details into it, Cancel rolls back the details alone.
// The details are personal data: no value is ever logged or put into an error text; a failing
// statement throws platform::db::Error naming the field only. Owner: the dialog; it borrows the
// connection. Thread: the connection's.

#include <QString>
#include <QVariant>
#include <memory>

namespace platform::db {
class Connection;
class Transaction;
} // namespace platform::db

// The four items of the Sex list; the item index is stored.
inline constexpr const char* SexTexts[4] = {"---", "Female", "Male", "Other"};

// The fields of UserName the dialog edits.
const QStringList& DiverDetailFields();

class TDiverDetails {
public:
    // Begins the transaction; the first row is created when the table is empty.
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

    void Ok();
    void Cancel();

private:
    platform::db::Connection& m_db;
    std::unique_ptr<platform::db::Transaction> m_transaction;
    qint64 m_idx = 0;
};
