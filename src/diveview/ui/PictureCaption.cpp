/*
 * A one-line edit bound to the "Text" field of a data source's dataset. dataChange reloads the
 * text when the source reports a change, unless the user is typing. writeBack posts the typed text
 * on Return or when focus leaves. When TDBViewGrid::CopyRowFor gives a row for this widget, the
 * text comes from that record instead, and paintEvent draws it directly.
 */
#include "diveview/ui/PictureCaption.h"

#include "logbook/editor/EntryChecks.h"
#include "logbook/ui/DBViewGrid.h"
#include "platform/db/DataSource.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>

using platform::db::Dataset;
using platform::db::DatasetState;

namespace {

const QString kField = QStringLiteral("Text");

} // namespace

TPictureCaption::TPictureCaption(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(50); // the field's size
    connect(this, &QLineEdit::returnPressed, this, &TPictureCaption::writeBack);
}

void TPictureCaption::SetDataSource(platform::db::DataSource* source) {
    // Drops the old source's connections first, so a replaced source no longer updates this edit.
    if (FSource)
        disconnect(FSource, nullptr, this, nullptr);
    FSource = source;
    if (source) {
        connect(source, &platform::db::DataSource::dataChange, this, [this] { dataChange(); });
        connect(source, &platform::db::DataSource::datasetChange, this, [this] { dataChange(); });
    }
    // Refreshes at once: with no source the text becomes empty.
    dataChange();
}

void TPictureCaption::SetWritable(bool writable) {
    setReadOnly(!writable);
    QPalette p = palette();
    // When read-only, the base uses the button colour instead of white.
    p.setColor(QPalette::Base, writable ? QColor(Qt::white) : p.color(QPalette::Button));
    setPalette(p);
}

QString TPictureCaption::FieldText() const {
    Dataset* ds = FSource ? FSource->dataset() : nullptr;
    const platform::db::Field* f = ds && ds->isActive() ? ds->findField(kField) : nullptr;
    if (!f)
        return {};
    const int copyRow = TDBViewGrid::CopyRowFor(this);
    // A copy row past the end of the dataset shows nothing.
    if (copyRow >= 0)
        return copyRow < ds->recordCount() ? ds->displayTextAt(copyRow, f->index()) : QString();
    // Without a copy row, the current record's value is shown.
    return ds->isEmpty() ? QString() : f->displayText();
}

void TPictureCaption::dataChange() {
    if (hasFocus() && isModified())
        return; // the user's typing stays until the caption is left
    setText(FieldText());
    // Cleared so that loaded text is never written back as if typed.
    setModified(false);
}

void TPictureCaption::writeBack() {
    if (isReadOnly() || !isModified())
        return;
    // Cleared before the checks below, so a text that cannot be stored is not retried on every
    // focus loss.
    setModified(false);
    Dataset* ds = FSource ? FSource->dataset() : nullptr;
    if (!ds || !ds->isActive() || ds->isEmpty() || !ds->findField(kField))
        return;
    // Starts an edit only when the dataset is not already editing or inserting.
    if (ds->state() != DatasetState::Edit && ds->state() != DatasetState::Insert)
        ds->edit();
    // A caption keeps one line, whatever was pasted.
    ds->field(kField).setValue(OneLineText(text()));
    ds->post();
}

void TPictureCaption::focusOutEvent(QFocusEvent* event) {
    // The typed text is stored before the base class handles the focus loss.
    writeBack();
    QLineEdit::focusOutEvent(event);
}

void TPictureCaption::paintEvent(QPaintEvent* event) {
    // Without a copy row, the edit paints itself as usual.
    if (TDBViewGrid::CopyRowFor(this) < 0)
        return QLineEdit::paintEvent(event);
    // A copy of the strip's panel: the frame as the edit draws it, with its own row's text.
    QPainter p(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &p, this);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    p.setPen(palette().color(QPalette::Text));
    p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(FieldText(), Qt::ElideRight, r.width() - 4));
}

void TPictureCaption::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QLineEdit::mouseDoubleClickEvent(event);
}
