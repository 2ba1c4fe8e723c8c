/*
 * Reads and writes single columns of one UserName row, inside a transaction the object opens on
 * construction. The constructor picks or creates that row; Value and SetValue check the field
 * against DiverDetailFields before the name is spliced into SQL. Ok commits and Cancel rolls back,
 * each at most once. The destructor drops any transaction still held.
 */
#include "logbook/details/DiverDetails.h"

#include "logbook/details/Countries.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"

#include <QStringList>

using platform::db::Error;
using platform::db::Statement;

// This list is also the only gate before a field name is pasted into the statement text in Value
// and SetValue. A column missing here cannot be read or written through this class.
const QStringList& DiverDetailFields() {
    // Initialised once on first call; the order is not used for lookups, only membership.
    static const QStringList fields = {"Text",
                                       "Name",
                                       "FirstName",
                                       "MiddleName",
                                       "Title",
                                       "DivingLicenseNo",
                                       "DivingLicenseOrg",
                                       "DANMemberNumber",
                                       "ExternalID",
                                       "Citizenship",
                                       "Language",
                                       "DateOfBirth",
                                       "BirthPlace",
                                       "MothersMaidenName",
                                       "Sex",
                                       "Street",
                                       "Street2",
                                       "City",
                                       "State",
                                       "ZIP",
                                       "Country",
                                       "Phone",
                                       "Mobile",
                                       "PhoneWork",
                                       "Fax",
                                       "e-Mail",
                                       "HomePage",
                                       "Notes"};
    return fields;
}

namespace {

// Throws before any SQL is built, so a name carrying quotes never reaches the statement text.
void CheckField(const QString& field) {
    if (!DiverDetailFields().contains(field))
        throw Error(Error::Kind::Usage, QStringLiteral("not a diver detail: ") + field);
}

} // namespace

// m_db is declared before m_transaction, so the reference is bound before the transaction is
// created on it. The transaction begins before the SELECT and INSERT, so a row created here is
// undone by Cancel.
TDiverDetails::TDiverDetails(platform::db::Connection& db)
    : m_db(db), m_transaction(std::make_unique<platform::db::Transaction>(db)) {
    // The lowest Idx is the diver's row; any further rows are never touched.
    Statement first(m_db, QStringLiteral("SELECT Idx FROM UserName ORDER BY Idx LIMIT 1"));
    if (first.step()) {
        m_idx = first.integer(0);
    } else {
        // Sex 0 is the first item of SexTexts.
        Statement(m_db, QStringLiteral("INSERT INTO UserName (Sex) VALUES (0)")).execute();
        // Read right after the INSERT on the same connection, before any other statement could
        // change it.
        m_idx = m_db.lastInsertRowId();
    }
}

// An unfinished transaction rolls back as it goes.
TDiverDetails::~TDiverDetails() = default;

QVariant TDiverDetails::Value(const QString& field) const {
    CheckField(field);
    // The field name is double-quoted as an identifier; it cannot contain a quote because
    // CheckField passed it.
    Statement st(m_db, QStringLiteral("SELECT \"%1\" FROM UserName WHERE Idx = :idx").arg(field));
    st.bind(QStringLiteral(":idx"), m_idx);
    // No row (deleted outside this object) gives a null QVariant rather than an error.
    return st.step() ? st.value(0) : QVariant();
}

void TDiverDetails::SetValue(const QString& field, const QVariant& value) {
    CheckField(field);
    Statement st(m_db,
                 QStringLiteral("UPDATE UserName SET \"%1\" = :value WHERE Idx = :idx").arg(field));
    st.bind(QStringLiteral(":value"), value);
    st.bind(QStringLiteral(":idx"), m_idx);
    // The engine's error is replaced, keeping only its kind, so its message never reaches the
    // user.
    try {
        st.execute();
    } catch (const Error& e) {
        // The engine's words never carry the value; the message names the field alone.
        throw Error(e.kind(),
                    QStringLiteral("The diver detail %1 could not be stored.").arg(field));
    }
}

// An empty or unknown name writes nothing, and the stored code stays as it was.
void TDiverDetails::SetCitizenshipName(const QString& name) {
    const QString code = CountryNameToCode(name);
    if (!code.isEmpty())
        SetValue(QStringLiteral("Citizenship"), code);
}

QString TDiverDetails::CitizenshipName() const {
    // A stored code missing from the table, or a null value, shows as an empty name.
    return CountryCodeToName(Value(QStringLiteral("Citizenship")).toString());
}

// Resetting after commit makes a second Ok or Cancel a no-op, and leaves the destructor nothing to
// roll back.
void TDiverDetails::Ok() {
    if (m_transaction)
        m_transaction->commit();
    m_transaction.reset();
}

// Same shape as Ok: only the first of Ok or Cancel acts.
void TDiverDetails::Cancel() {
    if (m_transaction)
        m_transaction->rollback();
    m_transaction.reset();
}
