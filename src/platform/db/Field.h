#pragma once
// One column of a Dataset: its type, metadata for views, and its value in the dataset's current
// row (or the row a view is drawing). Owned by its Dataset; UI thread only.
// Value setters throw Error(Usage) when the dataset is not being edited.

#include "platform/db/Catalogue.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>

namespace platform::db {

class Dataset;

class Field {
public:
    // Display text (displayText = true, for grids and labels) or the text to edit.
    using GetTextHandler = std::function<QString(const Field&, bool displayText)>;
    // Entry text typed by the user; the handler stores the value itself (setValue).
    using SetTextHandler = std::function<void(Field&, const QString&)>;

    Field(Dataset& dataset, int index, QString name, FieldType type, int size, bool calculated);

    Dataset& dataset() const { return m_dataset; }
    int index() const { return m_index; }
    const QString& name() const { return m_name; }
    FieldType type() const { return m_type; }
    int size() const { return m_size; }
    bool isCalculated() const { return m_calculated; }
    bool isWritable() const { return m_writable; }
    const QString& originTable() const { return m_originTable; }
    const QString& originColumn() const { return m_originColumn; }

    // Metadata kept across re-opens of the dataset.
    QString displayLabel() const { return m_label.isEmpty() ? m_name : m_label; }
    void setDisplayLabel(const QString& label) { m_label = label; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    const QString& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format) { m_displayFormat = format; }
    // Characters accepted while typing beyond those of the field's type (empty = no limit).
    const QString& validChars() const { return m_validChars; }
    void setValidChars(const QString& chars) { m_validChars = chars; }
    bool isValidChar(QChar c) const;

    GetTextHandler onGetText;
    SetTextHandler onSetText;

    // Value of the current row.
    QVariant value() const;
    bool isNull() const { return value().isNull(); }
    qint64 asInteger() const;
    double asFloat() const;
    bool asBoolean() const;
    QString asString() const;
    QByteArray asBytes() const;

    // Stores a value into the row being edited (or, inside the calculation handler, a calculated
    // field of the row being calculated). Text longer than the field's size is cut to the size.
    void setValue(const QVariant& value);
    void clear() { setValue(QVariant()); }

    QString text() const { return getText(false); }
    QString displayText() const { return getText(true); }
    // Entry: through onSetText when set, else the type's own conversion (throws Error(Usage) with
    // the field's name for text that is not a value of the type).
    void setText(const QString& text);

    // The type's own texts, used when no handler is bound.
    QString defaultText() const;
    void setDefaultText(const QString& text);

private:
    friend class Dataset;
    QString getText(bool display) const;

    Dataset& m_dataset;
    int m_index;
    QString m_name;
    FieldType m_type;
    int m_size;
    bool m_calculated;
    bool m_writable = false;
    QString m_originTable, m_originColumn;
    QString m_label, m_displayFormat, m_validChars;
    bool m_visible = true;
};

} // namespace platform::db
