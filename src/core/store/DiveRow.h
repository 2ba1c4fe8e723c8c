#pragma once
// The column values of one Dives row being built before it is written: set by typed column, in
// the order the steps of the append write them (a later value replaces an earlier one). A value is
// kept as its column's type stores it.
// Plain value; thread: any.

#include "core/data/DivesColumns.h"

#include <QMap>
#include <QString>
#include <QVariant>

class TDiveRow {
public:
    void Set(const TDivesColumn& column, const QVariant& value) {
        m_values.insert(column.name(), Stored(column, value));
    }
    // Every value of `other`, replacing what this row holds for the same columns.
    void Take(const TDiveRow& other) {
        for (auto it = other.m_values.cbegin(); it != other.m_values.cend(); ++it)
            m_values.insert(it.key(), it.value());
    }
    void Remove(const QString& name) { m_values.remove(name); }
    // A column's mark of no value (NULL, or a value of its own such as -199 °C), by name.
    void SetNone(const QString& name, const QVariant& none) { m_values.insert(name, none); }
    bool Has(const TDivesColumn& column) const { return m_values.contains(column.name()); }
    QVariant Get(const TDivesColumn& column) const { return m_values.value(column.name()); }
    double Num(const TDivesColumn& column) const { return Get(column).toDouble(); }
    qint64 Int(const TDivesColumn& column) const { return Get(column).toLongLong(); }
    // By column name, in name order.
    const QMap<QString, QVariant>& Values() const { return m_values; }

private:
    static QVariant Stored(const TDivesColumn& column, const QVariant& value) {
        using platform::db::FieldType;
        if (value.isNull())
            return value;
        switch (column.Type) {
        case FieldType::Integer:
        case FieldType::AutoInc:
        case FieldType::Smallint:
            return value.toLongLong();
        case FieldType::Boolean:
            return value.toBool();
        case FieldType::Float:
        case FieldType::DateTime:
            return value.toDouble();
        case FieldType::Text:
        case FieldType::Memo:
            return value.toString();
        case FieldType::Blob:
            return value.toByteArray();
        case FieldType::Unknown:
            break;
        }
        return value;
    }

    QMap<QString, QVariant> m_values;
};
