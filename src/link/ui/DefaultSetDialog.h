#pragma once
// TDefaultSetForm: asks for the unit system of the default settings.

#include <QDialog>

class QRadioButton;

class TDefaultSetForm : public QDialog {
    Q_OBJECT
public:
    explicit TDefaultSetForm(bool metric, QWidget* parent = nullptr);
    bool Metric() const;
    QRadioButton* MetricButton() const { return rbMetric; }
    QRadioButton* ImperialButton() const { return rbImperial; }

private:
    QRadioButton *rbMetric, *rbImperial;
};
