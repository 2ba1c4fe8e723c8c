/*
 * Binds an editable combo to two datasets. The list dataset fills the items, showing each row's
 * Text and carrying its Idx as item data, and the record dataset's key field picks the current
 * item. Changes to the list call Reload, which refills the items and then calls ShowValue; changes
 * to the record call ShowValue alone. A picked item goes through Choose, which writes its Idx into
 * the record, and a typed name goes through TypedNameDone on Enter or focus loss. m_filling keeps
 * the combo's own index changes from writing back, and m_takingName stops a nested focus loss from
 * taking the same name again.
 */
#include "logbook/editor/ui/DBLookupCombo.h"

#include "logbook/editor/LookupNames.h"
#include "platform/db/Field.h"

#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

using platform::db::Dataset;

TDBLookupCombo::TDBLookupCombo(Dataset& record, QString dataField, Dataset& list, QWidget* parent)
    : QComboBox(parent), m_record(&record), m_list(&list), m_field(std::move(dataField)) {
    // The combo is editable so names can be typed. NoInsert keeps Enter from adding the typed text
    // as an item, because unknown names leave through newLookupRec instead.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    completer()->setCompletionMode(QCompleter::InlineCompletion);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    // The filter sees the inner edit's mouse, double-click and focus-out events (see eventFilter).
    lineEdit()->installEventFilter(this);
    // activated is emitted only for a user's choice, so the index changes that ShowValue makes do
    // not write into the record.
    connect(this, &QComboBox::activated, this, [this](int item) { Choose(item); });
    connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { TypedNameDone(); });
    // Every change to the list's rows, including a reset or an edited row, rebuilds the items.
    for (Dataset* d : {m_list.data()}) {
        connect(d, &Dataset::datasetChanged, this, [this] { Reload(); });
        connect(d, &Dataset::rowsReset, this, [this] { Reload(); });
        connect(d, &Dataset::rowsInserted, this, [this] { Reload(); });
        connect(d, &Dataset::rowsRemoved, this, [this] { Reload(); });
        connect(d, &Dataset::rowsChanged, this, [this] { Reload(); });
    }
    connect(m_record, &Dataset::datasetChanged, this, [this] { ShowValue(); });
    connect(m_record, &Dataset::stateChanged, this, [this] { ShowValue(); });
    // A null field is taken as a change to any field, so it also shows the value again.
    connect(m_record, &Dataset::dataChanged, this, [this](const platform::db::Field* f) {
        if (!f || f->name() == m_field)
            ShowValue();
    });
    Reload();
}

void TDBLookupCombo::SetDataField(const QString& field) {
    m_field = field;
    ShowValue();
}

std::int32_t TDBLookupCombo::Value() const {
    // A closed or empty record, a missing field and a null value all give -1, which ShowValue maps
    // to no item.
    if (!m_record || !m_record->isActive() || m_record->isEmpty())
        return -1;
    const platform::db::Field* f = m_record->findField(m_field);
    if (!f || f->isNull())
        return -1;
    return std::int32_t(f->asInteger());
}

void TDBLookupCombo::Reload() {
    // While the list's controls are disabled, the old items stay as they are.
    if (m_list->controlsDisabled())
        return;
    // The flag is raised across the refill so that Choose ignores any activation caused by
    // clearing or adding items. ShowValue then runs once, when the list is complete.
    m_filling = true;
    clear();
    if (m_list->isActive()) {
        // The column indexes are looked up once, not once per row.
        const int idx = m_list->field(QStringLiteral("Idx")).index();
        const int text = m_list->field(QStringLiteral("Text")).index();
        for (int row = 0; row < m_list->recordCount(); ++row)
            addItem(m_list->valueAt(row, text).toString(), m_list->valueAt(row, idx));
    }
    m_filling = false;
    ShowValue();
}

void TDBLookupCombo::ShowValue() {
    if (m_filling)
        return;
    const std::int32_t value = Value();
    // Example: the field holds 7 and item 3 carries Idx 7, so item 3 is shown. If no item carries
    // 7, the result is -1. A null value gives -1 without searching.
    const int item = value < 0 ? -1 : findData(value);
    m_filling = true;
    setCurrentIndex(item);
    if (item < 0)
        setEditText(QString());
    m_filling = false;
}

void TDBLookupCombo::Choose(int item) {
    // Activations during a refill are ignored, and so are those when there is no row to write
    // into.
    if (m_filling || item < 0 || !m_record || !m_record->isActive() || m_record->isEmpty())
        return;
    if (!m_record->isEditing())
        m_record->edit();
    m_record->field(m_field).setValue(itemData(item));
    // closedUp is emitted after the write, so listeners already see the new Idx.
    emit closedUp();
}

void TDBLookupCombo::TypedNameDone() {
    // Surrounding spaces do not count, and a name made only of spaces is treated as nothing typed.
    const QString typed = currentText().trimmed();
    // While newLookupRec is being handled, a focus-out that comes back here returns at once.
    if (m_takingName || typed.isEmpty() || !m_record || !m_record->isActive() ||
        m_record->isEmpty())
        return;
    // The items are the list's rows in order; a name that a row bears by the one rule is its.
    const int row = m_list ? RowOfName(*m_list, typed) : -1;
    // The row found by name becomes an item through its Idx, because items are looked up by their
    // data.
    const int item =
        row < 0 ? -1 : findData(m_list->valueAt(row, m_list->field(QStringLiteral("Idx")).index()));
    if (item >= 0) {
        // Example: the field holds 4. Typing the name of the row with Idx 4 writes nothing and
        // leaves the record's state alone, while the name of the row with Idx 9 makes Choose write
        // 9.
        if (item != findData(Value()))
            Choose(item);
        return;
    }
    m_takingName = true;
    // The unknown name is not stored here; the handler of newLookupRec decides what becomes of it.
    emit newLookupRec(typed);
    m_takingName = false;
}

void TDBLookupCombo::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    emit entered();
}

void TDBLookupCombo::focusOutEvent(QFocusEvent* event) {
    // The combo holds the focus for its edit, which then sees no focus-out of its own.
    QComboBox::focusOutEvent(event);
    // A popup focus loss comes from the list dropping down; the user has not left the combo, so
    // the name is not taken yet.
    if (event->reason() != Qt::PopupFocusReason)
        TypedNameDone();
}

void TDBLookupCombo::mousePressEvent(QMouseEvent* event) {
    emit mouseDown();
    QComboBox::mousePressEvent(event);
}

bool TDBLookupCombo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            emit mouseDown();
            break;
        case QEvent::MouseButtonDblClick:
            emit doubleClicked();
            // The double click is consumed: it is not passed on to the edit, and only the signal
            // remains.
            return true;
        case QEvent::FocusOut:
            // Focus leaving the inner edit for anything but the drop-down list takes the typed
            // name.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                TypedNameDone();
            break;
        default:
            break;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void TDBLookupCombo::showPopup() {
    // The hint is saved and cleared so that it is not shown over the open list.
    m_hint = toolTip();
    setToolTip(QString());
    QComboBox::showPopup();
}

void TDBLookupCombo::hidePopup() {
    QComboBox::hidePopup();
    // The saved hint comes back only if no other hint was set while the list was down.
    if (toolTip().isEmpty())
        setToolTip(m_hint);
}
