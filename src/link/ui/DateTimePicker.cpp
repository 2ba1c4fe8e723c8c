#include "link/ui/DateTimePicker.h"

#include "core/units/RefusalTexts.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>

QDateTime ReadTypedPickerText(const QString& typed, const QString& format, const QDateTime& shown,
                              const QLocale& locale) {
    static const QRegularExpression dateLetters(QStringLiteral("[dMy]"));
    static const QRegularExpression timeLetters(QStringLiteral("[hHms]"));
    const QString text = typed.trimmed();
    const bool hasDate = format.contains(dateLetters);
    const bool hasTime = format.contains(timeLetters);
    if (text.isEmpty() || (!hasDate && !hasTime))
        return {};
    QDate date = shown.date();
    QTime time = shown.time();
    if (hasDate && hasTime) {
        const QDateTime both = locale.toDateTime(text, format);
        if (!both.isValid())
            return {};
        date = both.date();
        time = both.time();
    } else if (hasDate) {
        date = locale.toDate(text, format);
        if (!date.isValid())
            return {};
    } else {
        // Seconds the format does not show are the shown value's.
        const QTime typedTime = locale.toTime(text, format);
        if (!typedTime.isValid())
            return {};
        time = format.contains(QLatin1Char('s'))
                   ? typedTime
                   : QTime(typedTime.hour(), typedTime.minute(), time.second(), time.msec());
    }
    return QDateTime(date, time, shown.timeSpec(), shown.offsetFromUtc());
}

TDateTimePicker::TDateTimePicker(QWidget* parent) : QDateTimeEdit(parent) {}

void TDateTimePicker::SetField(const QString& name, const QString& form) {
    name_ = name;
    form_ = form;
}

void TDateTimePicker::StartTyping(bool fresh) {
    QLineEdit* edit = lineEdit();
    const bool whole = edit->selectedText() == edit->text();
    const bool atStart =
        edit->hasSelectedText() ? edit->selectionStart() == 0 : edit->cursorPosition() == 0;
    typing_ = true;
    // The spin box follows the text and the cursor to sections and puts the shown value back
    // over a text that is no value yet: not while the typing goes on.
    edit->blockSignals(true);
    if (fresh && (whole || atStart))
        edit->clear();
}

void TDateTimePicker::EndTyping() {
    typing_ = false;
    lineEdit()->blockSignals(false);
}

bool TDateTimePicker::Commit() {
    if (!typing_)
        return true;
    const QString typed = lineEdit()->text();
    EndTyping();
    const QDateTime value = ReadTypedPickerText(typed, displayFormat(), dateTime(), locale());
    if (value.isValid() && value >= minimumDateTime() && value <= maximumDateTime()) {
        setDateTime(value);
        // The same value typed again shows in the picker's own form.
        lineEdit()->setText(textFromDateTime(dateTime()));
        return true;
    }
    CancelTyping();
    const QString quoted = QuotedHead(typed);
    if (value.isValid())
        emit refused(QStringLiteral("%1: \"%2\" lies outside %3 to %4.")
                         .arg(name_, quoted, textFromDateTime(minimumDateTime()),
                              textFromDateTime(maximumDateTime())));
    else
        emit refused(QStringLiteral("%1: \"%2\" is not a valid %3; type it as %4.")
                         .arg(name_, quoted,
                              displayedSections() & DateSections_Mask ? QStringLiteral("date")
                                                                      : QStringLiteral("time"),
                              form_));
    return false;
}

void TDateTimePicker::CancelTyping() {
    EndTyping();
    lineEdit()->setText(textFromDateTime(dateTime()));
}

void TDateTimePicker::keyPressEvent(QKeyEvent* e) {
    if (isReadOnly())
        return QDateTimeEdit::keyPressEvent(e);
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const QString text = e->text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint() && !(e->modifiers() & commands);
    if (printable || e->matches(QKeySequence::Paste)) {
        if (!typing_)
            StartTyping(true);
        // A paste is typed as one: the spin box would take it section by section.
        lineEdit()->insert(printable ? text : QApplication::clipboard()->text());
        return;
    }
    switch (e->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (!typing_)
            StartTyping(false);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (typing_) {
            Commit();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (typing_) {
            CancelTyping();
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (typing_ && !Commit())
            return;
        break;
    default:
        break;
    }
    if (typing_)
        // Plain editing: the spin box hands the key to its line edit, past the sections.
        QAbstractSpinBox::keyPressEvent(e);
    else
        QDateTimeEdit::keyPressEvent(e);
}

void TDateTimePicker::focusInEvent(QFocusEvent* e) {
    // Back from a popup or another program: the typing goes on where it was.
    if (typing_)
        return QAbstractSpinBox::focusInEvent(e);
    QDateTimeEdit::focusInEvent(e);
}

void TDateTimePicker::focusOutEvent(QFocusEvent* e) {
    // A popup or another program taking the focus is no end of the typing.
    if (typing_ && e->reason() != Qt::PopupFocusReason &&
        e->reason() != Qt::ActiveWindowFocusReason)
        Commit();
    if (typing_)
        return QWidget::focusOutEvent(e);
    QDateTimeEdit::focusOutEvent(e);
}

QValidator::State TDateTimePicker::validate(QString& input, int& pos) const {
    // Any text while typing: it is read when the typing ends.
    if (typing_)
        return QValidator::Intermediate;
    return QDateTimeEdit::validate(input, pos);
}

void TDateTimePicker::fixup(QString& input) const {
    if (!typing_)
        QDateTimeEdit::fixup(input);
}

bool TDateTimePicker::focusNextPrevChild(bool next) {
    // Tab ends the typing and leaves the picker; a refused text keeps it here.
    if (typing_)
        return Commit() ? QAbstractSpinBox::focusNextPrevChild(next) : true;
    return QDateTimeEdit::focusNextPrevChild(next);
}

void TDateTimePicker::stepBy(int steps) {
    if (typing_ && !Commit())
        return;
    QDateTimeEdit::stepBy(steps);
}
