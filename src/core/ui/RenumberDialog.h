#pragma once
// "Renumber Logbook": the number the first dive gets. OK takes only a whole number from 1 written
// without a decimal mark; any other text is refused naming the field (and the least number, for
// one below it) and stays to be corrected, so nothing is renumbered. Created by the command that
// uses it. UI thread only.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TRenumberDialog : public QDialog {
    Q_OBJECT
public:
    // `first`: the logbook's first dive number, -1 when it has none (the dialog proposes 1).
    explicit TRenumberDialog(qint64 first, QWidget* parent = nullptr);
    int Number() const; // once accepted
    void accept() override;

    QLineEdit* InitialNumber = nullptr;
    QPushButton* ButtonOK = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    int m_number = 1;
};
