#pragma once
// "Dive Template": whether new dives start from a template dive, and which (the last dive, or the
// dive with a chosen number). The main window owns the one instance. OK is refused for a number
// that is no integer; Cancel puts the choices back. UI thread only.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QRadioButton;
class TDiveData;

class TDiveTempl : public QDialog {
    Q_OBJECT
public:
    explicit TDiveTempl(QWidget* parent = nullptr);
    // Shows the dialog for the logbook of `data` and applies OK.
    int Run(TDiveData& data);

    QCheckBox* UseTempl = nullptr;
    QRadioButton *rbLastDive = nullptr, *rbDiveNumber = nullptr;
    QComboBox* DiveNumber = nullptr;

public slots:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ChoiceChanged();
    TDiveData* m_data = nullptr;
    bool m_useTempl = false, m_lastDive = false;
};
