#pragma once
// "Renumber Logbook": the number the first dive gets. OK is offered only for an integer, so a
// text that is none renumbers nothing. Created by the command that uses it. UI thread only.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TRenumberDialog : public QDialog {
    Q_OBJECT
public:
    // `first`: the logbook's first dive number, -1 when it has none (the dialog proposes 1).
    explicit TRenumberDialog(int first, QWidget* parent = nullptr);
    int Number() const;

    QLineEdit* InitialNumber = nullptr;
    QPushButton* ButtonOK = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};
