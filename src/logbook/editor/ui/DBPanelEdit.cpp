/*
 * Shows one field of the data source's dataset in a line edit. For copies that the panel grid
 * paints, it draws another row's text of that field. Typing sets m_typed and puts the dataset into
 * edit state. editingFinished or the owner then writes the text through UpdateRecord. Reload
 * refreshes the edit from the field, except while typed text is waiting to be written.
 */
#include "logbook/editor/ui/DBPanelEdit.h"

#include "logbook/editor/EntryChecks.h"
#include "logbook/ui/DBViewGrid.h"
#include "platform/db/Field.h"

#include <QPainter>
#include <QStyleOptionFrame>

using platform::db::Dataset;

TDBPanelEdit::TDBPanelEdit(platform::db::DataSource& source, QString fieldName, QWidget* parent)
    : QLineEdit(parent), m_source(&source), m_field(std::move(fieldName)) {
    connect(&source, &platform::db::DataSource::dataChange, this,
            [this](const platform::db::Field* f) {
                if (!f || f->name() == m_field)
                    Reload();
            });
    connect(&source, &platform::db::DataSource::datasetChange, this, [this] { Reload(); });
    connect(this, &QLineEdit::textEdited, this, [this] {
        Dataset* d = ShownDataset();
        // Typing is not recorded on an empty dataset that is not being edited, because there is no
        // row to write into.
        if (!d || (d->isEmpty() && !d->isEditing()))
            return;
        if (!d->isEditing())
            d->edit();
        m_typed = true;
    });
    connect(this, &QLineEdit::editingFinished, this, [this] { UpdateRecord(); });
    Reload();
}

Dataset* TDBPanelEdit::ShownDataset() const {
    Dataset* d = m_source ? m_source->dataset() : nullptr;
    // A closed dataset, or one whose controls are disabled, counts as none, so every method then
    // shows or writes nothing.
    return d && d->isActive() && !d->controlsDisabled() ? d : nullptr;
}

void TDBPanelEdit::UpdateRecord() {
    Dataset* d = ShownDataset();
    if (!m_typed || !d || !d->isEditing())
        return;
    // The flag is cleared before the write so that the Reload caused by the field's change shows
    // the stored one-line text instead of keeping the typed one.
    m_typed = false;
    // A caption keeps one line, whatever was pasted.
    d->field(m_field).setText(OneLineText(text()));
}

void TDBPanelEdit::Reload() {
    Dataset* d = ShownDataset();
    if (m_typed && d && d->isEditing())
        return; // keeps what the user is typing
    m_typed = false;
    const platform::db::Field* f = d ? d->findField(m_field) : nullptr;
    // The field's text is shown only when there is a row or one is being edited; otherwise the
    // edit is emptied.
    setText(f && (!d->isEmpty() || d->isEditing()) ? f->text() : QString());
}

void TDBPanelEdit::paintEvent(QPaintEvent* event) {
    const int copyRow = TDBViewGrid::CopyRowFor(this);
    // A negative row means the real panel, which is painted as a normal edit.
    if (copyRow < 0) {
        QLineEdit::paintEvent(event);
        return;
    }
    // A copy for another record: the frame of the edit with that record's text.
    Dataset* d = ShownDataset();
    const platform::db::Field* f = d ? d->findField(m_field) : nullptr;
    const QString text = f ? d->textAt(copyRow, f->index()) : QString();
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    painter.setPen(palette().color(QPalette::Text));
    // The text is inset 2 pixels on each side, keeps the edit's horizontal alignment and is
    // centred vertically.
    painter.drawText(r.adjusted(2, 0, -2, 0), int(alignment()) | Qt::AlignVCenter, text);
}
