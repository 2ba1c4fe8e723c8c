/*
 * Provides data-aware line and plain-text editors bound to one field of a Dataset. Both follow the
 * dataset's signals to reload their text, and both start editing the current row at the first
 * keystroke. Until UpdateRecord writes the text back, the typed flag makes Reload keep what the
 * user entered. The line edit checks an entry before writing it: free text by length, other fields
 * by the entry rules. A refusal is shown under the label's caption and focus is kept. The memo
 * writes on focus out without checks. Read-only combines a rule, a lock and whether the dataset
 * has a row, and is shown by colouring the base.
 */
#include "logbook/editor/ui/DBFieldEdit.h"

#include "core/base/AppContext.h"
#include "core/units/ColumnRanges.h"
#include "core/units/FieldTexts.h"
#include "logbook/editor/EntryChecks.h"
#include "platform/db/Error.h"
#include "platform/db/Field.h"

#include <QFormLayout>
#include <QLabel>
#include <QPalette>
#include <QStyle>

using platform::db::Dataset;

namespace {

QString FieldText(const Dataset* d, const QString& field) {
    // Gives an empty text when there is no dataset, when it is closed or empty, or when it has no
    // such field.
    if (!d || !d->isActive() || d->isEmpty())
        return {};
    const platform::db::Field* f = d->findField(field);
    return f ? f->text() : QString();
}

// Starts editing the dataset's current row on the first typed character.
bool BeginTyping(Dataset* d) {
    // Returns false when there is no row to edit; the typed flag then stays false, so nothing is
    // written later.
    if (!d || !d->isActive() || d->isEmpty())
        return false;
    if (!d->isEditing())
        d->edit();
    return true;
}

template <class Control>
void FollowDataset(Control* control, Dataset& dataset, const QString& field) {
    // A calculated field (a MOD, a pressure drop) follows every change of the row it is computed
    // from, before anything is posted.
    QObject::connect(&dataset, &Dataset::dataChanged, control,
                     [control, field, d = &dataset](const platform::db::Field* f) {
                         // A change with no field (null) always reloads. Otherwise the control
                         // reloads when its own field changed or when its field is calculated: a
                         // change of Depth reloads an edit on a calculated MOD field.
                         const platform::db::Field* shown = f ? d->findField(field) : nullptr;
                         if (!f || f->name() == field || (shown && shown->isCalculated()))
                             control->Reload();
                     });
    QObject::connect(&dataset, &Dataset::datasetChanged, control, [control] { control->Reload(); });
    // A first row being appended can be typed into.
    QObject::connect(&dataset, &Dataset::stateChanged, control,
                     [control] { control->SetLocked(control->Locked()); });
}

} // namespace

void ColourReadOnly(QWidget& control, bool readOnly) {
    QPalette p = control.palette();
    // Uses the standard palette's Button colour when read-only and its Base colour otherwise, so
    // turning read-only off brings the normal base back.
    const QPalette standard = control.style() ? control.style()->standardPalette() : QPalette();
    p.setColor(QPalette::Base,
               readOnly ? standard.color(QPalette::Button) : standard.color(QPalette::Base));
    control.setPalette(p);
}

bool ControlReadOnly(const Dataset* dataset, bool byRule, bool locked) {
    // Read-only when any of these holds: a rule, a lock, no dataset, a closed dataset or an empty
    // one.
    return byRule || locked || !dataset || !dataset->isActive() || dataset->isEmpty();
}

namespace {

template <class Control>
void ApplyReadOnly(Control& control, const Dataset* dataset, bool byRule, bool locked) {
    const bool readOnly = ControlReadOnly(dataset, byRule, locked);
    // setReadOnly is called only on a change; the colour is set every time.
    if (control.isReadOnly() != readOnly)
        control.setReadOnly(readOnly);
    ColourReadOnly(control, readOnly);
}

} // namespace

TDBFieldEdit::TDBFieldEdit(Dataset& dataset, QString fieldName, QWidget* parent)
    : QLineEdit(parent), m_dataset(&dataset), m_field(std::move(fieldName)) {
    setObjectName(m_field);
    // A date field shows the forms it takes.
    if (const platform::db::Field* f = dataset.findField(m_field)) {
        const FieldTextBinding* b = FindFieldTextBinding(f->originTable(), f->originColumn());
        if (b && b->Entry == EntryHandler::SetDate)
            setPlaceholderText(DateEntryHint());
    }
    FollowDataset(this, dataset, m_field);
    // A new keystroke clears an earlier refusal and opens the row for editing.
    connect(this, &QLineEdit::textEdited, this, [this] {
        m_refused = false;
        m_typed = BeginTyping(m_dataset);
    });
    connect(this, &QLineEdit::editingFinished, this, [this] { UpdateRecord(); });
    Reload();
}

bool TDBFieldEdit::UpdateRecord() {
    // While the refusal prompt is up, a second call returns false without checking again.
    if (m_refusing)
        return false;
    // With nothing typed, no dataset or no edit in progress, the entry counts as accepted and
    // nothing is written.
    if (!m_typed || !m_dataset || !m_dataset->isEditing())
        return true;
    platform::db::Field& field = m_dataset->field(m_field);
    if (text() == field.text()) {
        // The field's own text ("---" of a value not set) leaves the value as it is.
        m_typed = false;
        m_refused = false;
        return true;
    }
    const platform::db::Dataset* dataset = m_dataset;
    const auto row = [dataset](const QString& name) {
        const platform::db::Field* other = dataset->findField(name);
        return other ? other->value() : QVariant();
    };
    // A free text keeps one line, and the whole of it or nothing: a text too long for the column
    // is refused rather than cut by the field.
    using platform::db::FieldType;
    // Free text is a Text, Memo or Unknown field with no onSetText handler; every other field goes
    // through EntryRefusal with access to the row's other values.
    const bool freeText =
        !field.onSetText && (field.type() == FieldType::Text || field.type() == FieldType::Memo ||
                             field.type() == FieldType::Unknown);
    const QString typed = freeText ? OneLineText(text()) : text();
    std::optional<QString> refusal =
        freeText ? TextLengthRefusal(Caption(), typed, field.size())
                 : EntryRefusal(field.originTable(), field.originColumn(), typed, row);
    // A column shown on two pages under two captions (Min. Temp., Min. Water Temperature) is named
    // as the label beside this edit reads.
    if (refusal && !freeText)
        if (const TColumnRange* range = ColumnRangeOf(field.originTable(), field.originColumn())) {
            // Example: a refusal starting with the range name followed by ':' gets the label's
            // text and ':' in its place, with the rest of the message kept.
            const QString own = QString::fromUtf8(range->Name) + QLatin1Char(':');
            const QString label = LabelCaption();
            if (!label.isEmpty() && refusal->startsWith(own))
                refusal = label + QLatin1Char(':') + refusal->mid(own.size());
        }
    if (refusal) {
        // The typed text stays for the user to correct; the field keeps its value.
        m_refused = true;
        // Set around the prompt so that a call arriving while the message is shown is refused
        // without a second message.
        m_refusing = true;
        prompts().beep(platform::Beep::Error);
        prompts().error(*refusal);
        m_refusing = false;
        setFocus();
        selectAll();
        return false;
    }
    m_typed = false;
    m_refused = false;
    // The typed text is first converted by EntryText for its column and then set through the
    // field's text.
    field.setText(EntryText(field.originTable(), field.originColumn(), typed));
    return true;
}

QString TDBFieldEdit::Caption() const {
    // The caption is the form label's text, else the field's display label, else the field name.
    const QString label = LabelCaption();
    if (!label.isEmpty())
        return label;
    const platform::db::Field* f = m_dataset ? m_dataset->findField(m_field) : nullptr;
    return f ? f->displayLabel() : m_field;
}

QString TDBFieldEdit::LabelCaption() const {
    QWidget* host = parentWidget();
    QString label;
    if (host) {
        // A QFormLayout label is looked for first, then any QLabel whose buddy is this edit.
        // Example: "&min. temp.:" becomes "Min. temp.".
        for (const QFormLayout* form : host->findChildren<QFormLayout*>())
            if (const auto* l = qobject_cast<const QLabel*>(
                    form->labelForField(const_cast<TDBFieldEdit*>(this)))) {
                label = l->text();
                break;
            }
        if (label.isEmpty())
            for (const QLabel* l : host->findChildren<QLabel*>())
                if (l->buddy() == this) {
                    label = l->text();
                    break;
                }
    }
    label = label.remove(QLatin1Char('&')).trimmed();
    if (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    label = label.trimmed();
    // A message starts with a capital ("E-Mail: ...").
    return label.isEmpty() ? label : label.left(1).toUpper() + label.mid(1);
}

void TDBFieldEdit::Reload() {
    // Also covers the dataset's own signals during typing: the edit is kept until UpdateRecord or
    // a cancel ends the editing.
    if (m_typed && m_dataset && m_dataset->isEditing())
        return; // keeps what the user is typing
    m_typed = false;
    m_refused = false;
    setText(FieldText(m_dataset, m_field));
    ApplyReadOnly(*this, m_dataset, m_ruleReadOnly, m_locked);
}

void TDBFieldEdit::SetReadOnlyColoured(bool readOnly) {
    m_ruleReadOnly = readOnly;
    ApplyReadOnly(*this, m_dataset, m_ruleReadOnly, m_locked);
}

void TDBFieldEdit::SetLocked(bool locked) {
    m_locked = locked;
    ApplyReadOnly(*this, m_dataset, m_ruleReadOnly, m_locked);
}

TDBFieldMemo::TDBFieldMemo(Dataset& dataset, QString fieldName, QWidget* parent)
    : QPlainTextEdit(parent), m_dataset(&dataset), m_field(std::move(fieldName)) {
    setObjectName(m_field);
    FollowDataset(this, dataset, m_field);
    // m_loading keeps the textChanged raised by Reload's setPlainText from counting as typing.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            m_typed = BeginTyping(m_dataset);
    });
    Reload();
}

bool TDBFieldMemo::UpdateRecord() {
    // No entry checks are made: the plain text is stored as it is, and the call always returns
    // true.
    if (!m_typed || !m_dataset || !m_dataset->isEditing())
        return true;
    m_typed = false;
    m_dataset->field(m_field).setValue(toPlainText());
    return true;
}

void TDBFieldMemo::Reload() {
    if (m_typed && m_dataset && m_dataset->isEditing())
        return;
    m_typed = false;
    m_loading = true;
    setPlainText(FieldText(m_dataset, m_field));
    m_loading = false;
    ApplyReadOnly(*this, m_dataset, m_ruleReadOnly, m_locked);
}

void TDBFieldMemo::SetReadOnlyColoured(bool readOnly) {
    m_ruleReadOnly = readOnly;
    ApplyReadOnly(*this, m_dataset, m_ruleReadOnly, m_locked);
}

void TDBFieldMemo::SetLocked(bool locked) {
    m_locked = locked;
    ApplyReadOnly(*this, m_dataset, m_ruleReadOnly, m_locked);
}

void TDBFieldMemo::focusOutEvent(QFocusEvent* event) {
    // The memo has no editingFinished signal, so the text is written when focus leaves it, before
    // the base handler runs.
    UpdateRecord();
    QPlainTextEdit::focusOutEvent(event);
}
