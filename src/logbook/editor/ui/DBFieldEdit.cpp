#include "logbook/editor/ui/DBFieldEdit.h"

#include "platform/db/Error.h"
#include "platform/db/Field.h"

#include <QPalette>
#include <QStyle>

using platform::db::Dataset;

namespace {

QString FieldText(const Dataset* d, const QString& field) {
    if (!d || !d->isActive() || d->isEmpty())
        return {};
    const platform::db::Field* f = d->findField(field);
    return f ? f->text() : QString();
}

// Starts editing the dataset's current row on the first typed character.
bool BeginTyping(Dataset* d) {
    if (!d || !d->isActive() || d->isEmpty())
        return false;
    if (!d->isEditing())
        d->edit();
    return true;
}

template <class Control>
void FollowDataset(Control* control, Dataset& dataset, const QString& field) {
    QObject::connect(&dataset, &Dataset::dataChanged, control,
                     [control, field](const platform::db::Field* f) {
                         if (!f || f->name() == field)
                             control->Reload();
                     });
    QObject::connect(&dataset, &Dataset::datasetChanged, control, [control] { control->Reload(); });
}

} // namespace

void ColourReadOnly(QWidget& control, bool readOnly) {
    QPalette p = control.palette();
    const QPalette standard = control.style() ? control.style()->standardPalette() : QPalette();
    p.setColor(QPalette::Base,
               readOnly ? standard.color(QPalette::Button) : standard.color(QPalette::Base));
    control.setPalette(p);
}

TDBFieldEdit::TDBFieldEdit(Dataset& dataset, QString fieldName, QWidget* parent)
    : QLineEdit(parent), m_dataset(&dataset), m_field(std::move(fieldName)) {
    setObjectName(m_field);
    FollowDataset(this, dataset, m_field);
    connect(this, &QLineEdit::textEdited, this, [this] { m_typed = BeginTyping(m_dataset); });
    connect(this, &QLineEdit::editingFinished, this, [this] { UpdateRecord(); });
    Reload();
}

void TDBFieldEdit::UpdateRecord() {
    if (!m_typed || !m_dataset || !m_dataset->isEditing())
        return;
    m_typed = false;
    m_dataset->field(m_field).setText(text());
}

void TDBFieldEdit::Reload() {
    if (m_typed && m_dataset && m_dataset->isEditing())
        return; // keeps what the user is typing
    m_typed = false;
    setText(FieldText(m_dataset, m_field));
}

void TDBFieldEdit::SetReadOnlyColoured(bool readOnly) {
    setReadOnly(readOnly);
    ColourReadOnly(*this, readOnly);
}

TDBFieldMemo::TDBFieldMemo(Dataset& dataset, QString fieldName, QWidget* parent)
    : QPlainTextEdit(parent), m_dataset(&dataset), m_field(std::move(fieldName)) {
    setObjectName(m_field);
    FollowDataset(this, dataset, m_field);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            m_typed = BeginTyping(m_dataset);
    });
    Reload();
}

void TDBFieldMemo::UpdateRecord() {
    if (!m_typed || !m_dataset || !m_dataset->isEditing())
        return;
    m_typed = false;
    m_dataset->field(m_field).setValue(toPlainText());
}

void TDBFieldMemo::Reload() {
    if (m_typed && m_dataset && m_dataset->isEditing())
        return;
    m_typed = false;
    m_loading = true;
    setPlainText(FieldText(m_dataset, m_field));
    m_loading = false;
}

void TDBFieldMemo::SetReadOnlyColoured(bool readOnly) {
    setReadOnly(readOnly);
    ColourReadOnly(*this, readOnly);
}

void TDBFieldMemo::focusOutEvent(QFocusEvent* event) {
    UpdateRecord();
    QPlainTextEdit::focusOutEvent(event);
}
