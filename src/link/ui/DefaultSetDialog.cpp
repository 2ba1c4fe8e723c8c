/*
 * Builds the dialog that asks which unit system to restore: a prompt, a Metric and an Imperial
 * radio button, and Cancel and OK buttons that reject or accept it. The caller runs it and, once
 * accepted, reads the choice through Metric.
 */
#include "link/ui/DefaultSetDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// `metric` picks the button that starts checked; both buttons share this dialog as parent, so Qt
// keeps them mutually exclusive.
TDefaultSetForm::TDefaultSetForm(bool metric, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DefaultSetForm"));
    setWindowTitle(QStringLiteral("Reset to default settings"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("To restore the default settings to your dive computer,\r\nplease choose "
                       "unit system:"),
        this));
    rbMetric = new QRadioButton(QStringLiteral("Metric"), this);
    rbImperial = new QRadioButton(QStringLiteral("Imperial"), this);
    (metric ? rbMetric : rbImperial)->setChecked(true);
    layout->addWidget(rbMetric);
    layout->addWidget(rbImperial);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OkBtn"));
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// False means Imperial: one of the two buttons is checked from the start and an exclusive pair
// cannot be left with neither.
bool TDefaultSetForm::Metric() const {
    return rbMetric->isChecked();
}
