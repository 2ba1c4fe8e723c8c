#pragma once
// TDateTimePicker: a date or time picker whose arrows step the section under the cursor, as
// QDateTimeEdit's do, but whose typed text is read whole. QDateTimeEdit reads typing section by
// section and drops what does not fit the section it expects: a first section typed after
// Ctrl+A or Home is lost ("07:30" gave 12:30), a typed separator skips a section, an impossible
// day becomes the day shown. Here typing (or a paste) makes the text plain; when the picker is
// left, Return is pressed or the owner asks (Commit), the text is read in the display format and
// taken, or refused naming the field: the value before it comes back. UI thread.

#include <QDateTimeEdit>
#include <QString>

class QLocale;

// The date and time that `typed` names in the picker format `format` (Qt's letters): the typed
// sections put into `shown` (a time format keeps its date, a date format its time); invalid when
// the text does not read as a date or time of the format. Blanks around the text are no part
// of it.
QDateTime ReadTypedPickerText(const QString& typed, const QString& format, const QDateTime& shown,
                              const QLocale& locale);

class TDateTimePicker : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit TDateTimePicker(QWidget* parent = nullptr);

    // The field's name and the form of its text as a refusal names them ("Date", "dd.mm.yyyy").
    void SetField(const QString& name, const QString& form);
    // A typed text not yet taken.
    bool Typing() const { return typing_; }
    // Takes the typed text, or refuses it (the value before it shown again, `refused` emitted):
    // false when refused. True without typing.
    bool Commit();
    // Drops the typed text: the value shows again.
    void CancelTyping();

signals:
    // A typed text was refused; `message` names the field and says why.
    void refused(const QString& message);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void stepBy(int steps) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Makes the text plain for typing; `fresh` starts it empty when the whole text or its start
    // is where the typing goes.
    void StartTyping(bool fresh);
    void EndTyping();

    bool typing_ = false;
    QString name_, form_;
};
