#pragma once
// The editor's data-aware edits of one field of a dataset: a line edit and a plain-text memo. They
// show the field's text, put the dataset into edit state when the user types and write the typed
// text into the field when they are left or the form writes every edit before a post
// (UpdateRecord). Read-only state and colour change together: the window colour for editable,
// the button face for read-only. Do not own the dataset. UI thread only.

#include "platform/db/Dataset.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

// What the form asks of every data-aware edit of the dive.
class TDBFieldControl {
public:
    virtual ~TDBFieldControl() = default;
    virtual QString FieldName() const = 0;
    virtual platform::db::Dataset* BoundDataset() const = 0;
    // Writes a typed text into the field; nothing when nothing was typed. False when the text was
    // refused: the user was told, the field keeps its value and the control has the focus.
    virtual bool UpdateRecord() = 0;
    // Shows the field's value again, dropping what was typed.
    virtual void Reload() = 0;
    virtual void SetReadOnlyColoured(bool readOnly) = 0;
    // Read-only while `locked` too, whatever the rules say (a detail of an empty list).
    virtual void SetLocked(bool locked) = 0;
    virtual bool IsReadOnly() const = 0;
    virtual QWidget* Widget() = 0;
};

class TDBFieldEdit : public QLineEdit, public TDBFieldControl {
    Q_OBJECT
public:
    TDBFieldEdit(platform::db::Dataset& dataset, QString fieldName, QWidget* parent = nullptr);

    QString FieldName() const override { return m_field; }
    platform::db::Dataset* BoundDataset() const override { return m_dataset; }
    bool UpdateRecord() override;
    void Reload() override;
    void SetReadOnlyColoured(bool readOnly) override;
    void SetLocked(bool locked) override;
    bool Locked() const { return m_locked; }
    bool IsReadOnly() const override { return isReadOnly(); }
    QWidget* Widget() override { return this; }
    // The typed text was refused and has not been changed since.
    bool Refused() const { return m_refused; }
    // The field's name as a refusal gives it: the label beside the edit.
    QString Caption() const;

private:
    // The label beside the edit without its colon; empty when it has none.
    QString LabelCaption() const;

    QPointer<platform::db::Dataset> m_dataset;
    QString m_field;
    bool m_ruleReadOnly = false;
    bool m_locked = false;
    bool m_typed = false;
    bool m_refused = false;
    // A refusal is being shown: the focus its message box takes does not refuse again.
    bool m_refusing = false;
};

class TDBFieldMemo : public QPlainTextEdit, public TDBFieldControl {
    Q_OBJECT
public:
    TDBFieldMemo(platform::db::Dataset& dataset, QString fieldName, QWidget* parent = nullptr);

    QString FieldName() const override { return m_field; }
    platform::db::Dataset* BoundDataset() const override { return m_dataset; }
    bool UpdateRecord() override;
    void Reload() override;
    void SetReadOnlyColoured(bool readOnly) override;
    void SetLocked(bool locked) override;
    bool Locked() const { return m_locked; }
    bool IsReadOnly() const override { return isReadOnly(); }
    QWidget* Widget() override { return this; }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPointer<platform::db::Dataset> m_dataset;
    QString m_field;
    bool m_ruleReadOnly = false;
    bool m_locked = false;
    bool m_typed = false;
    bool m_loading = false;
};

// The two colours of a data-aware control's state.
void ColourReadOnly(QWidget& control, bool readOnly);

// A control is read-only by the rules, while locked, and while its dataset has no row to keep a
// typed text in.
bool ControlReadOnly(const platform::db::Dataset* dataset, bool byRule, bool locked);
