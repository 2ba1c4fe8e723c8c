/*
 * Builds the safety-code dialog: three text labels, a code edit and Apply/Cancel buttons. SetTexts
 * fills the title and labels for whichever switch asks for the code. Apply checks the typed text
 * with dcsettings::SafetyCodeAccepted and closes the dialog as Accepted or Rejected, so callers
 * need only read the dialog's result. The edit is emptied each time the dialog is shown and after
 * each Apply.
 */
#include "link/ui/AccessCodeDialog.h"

#include "link/DCSettingsValues.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TAccessCodeForm::TAccessCodeForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AccessCodeForm"));
    auto* layout = new QVBoxLayout(this);
    lWarning1 = new QLabel(this);
    lWarning2 = new QLabel(this);
    lInstruction = new QLabel(this);
    eCode = new QLineEdit(this);
    eCode->setObjectName(QStringLiteral("eCode"));
    auto* buttons = new QHBoxLayout;
    auto* apply = new QPushButton(QStringLiteral("Apply"), this);
    apply->setObjectName(QStringLiteral("ApplyBtn"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    for (QWidget* w : {static_cast<QWidget*>(lWarning1), static_cast<QWidget*>(lWarning2),
                       static_cast<QWidget*>(lInstruction), static_cast<QWidget*>(eCode)})
        layout->addWidget(w);
    layout->addLayout(buttons);
    connect(apply, &QPushButton::clicked, this, &TAccessCodeForm::Apply);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Starts with the sound-off title and empty texts; callers for any other switch call SetTexts
    // before showing the dialog.
    SetTexts(QStringLiteral("Setting sound off"), {}, {}, {});
}

void TAccessCodeForm::SetTexts(const QString& title, const QString& warning1,
                               const QString& warning2, const QString& instruction) {
    setWindowTitle(title);
    lWarning1->setText(warning1);
    lWarning2->setText(warning2);
    lInstruction->setText(instruction);
}

void TAccessCodeForm::Apply() {
    const bool accepted = dcsettings::SafetyCodeAccepted(eCode->text().toStdString());
    // Cleared before done so the typed code does not stay in the widget once the dialog closes.
    eCode->clear();
    done(accepted ? QDialog::Accepted : QDialog::Rejected);
}

void TAccessCodeForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    eCode->clear();
    eCode->setFocus();
}
