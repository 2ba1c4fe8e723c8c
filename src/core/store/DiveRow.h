#pragma once
// The column values of one Dives row being built before it is written: set by column name, in
// the order the steps of the append write them (a later value replaces an earlier one).
// Plain value; thread: any.

#include <QMap>
#include <QString>
#include <QVariant>

class TDiveRow {
public:
    void Set(const QString& column, const QVariant& value) { m_values.insert(column, value); }
    bool Has(const QString& column) const { return m_values.contains(column); }
    QVariant Get(const QString& column) const { return m_values.value(column); }
    double Num(const QString& column) const { return m_values.value(column).toDouble(); }
    qint64 Int(const QString& column) const { return m_values.value(column).toLongLong(); }
    const QMap<QString, QVariant>& Values() const { return m_values; }

private:
    QMap<QString, QVariant> m_values;
};
