#pragma once
// TAccessCodeForm: the safety-code dialog before a risky switch (sound off, desaturation). The
// code is a typed acknowledgement, not access control; the typed text is never logged or kept.

#include <QDialog>

class QLabel;
class QLineEdit;

class TAccessCodeForm : public QDialog {
    Q_OBJECT
public:
    explicit TAccessCodeForm(QWidget* parent = nullptr);

    void SetTexts(const QString& title, const QString& warning1, const QString& warning2,
                  const QString& instruction);
    QLineEdit* CodeEdit() const { return eCode; }
    // Apply: OK when the typed code is the safety code, else Cancel.
    void Apply();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel *lWarning1, *lWarning2, *lInstruction;
    QLineEdit* eCode;
};
