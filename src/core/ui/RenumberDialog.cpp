#include "core/ui/RenumberDialog.h"

#include "core/base/settings/SettingsSections.h"
#include "core/ui/DialogPlacement.h"
#include "core/ui/Main.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

TRenumberDialog::TRenumberDialog(int first, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("RenumberDialog"));
    setWindowTitle(QStringLiteral("Renumber Logbook"));
    setProperty("helpContext", 9); // its page of the user guide
    InitialNumber = new QLineEdit(QString::number(first == -1 ? 1 : first), this);
    InitialNumber->setObjectName(QStringLiteral("InitialNumber"));
    InitialNumber->setValidator(new QIntValidator(InitialNumber));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ButtonOK = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(InitialNumber, &QLineEdit::textChanged, this,
            [this] { ButtonOK->setEnabled(InitialNumber->hasAcceptableInput()); });
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Initial Number:"), InitialNumber);
    form->addRow(buttons);
}

int TRenumberDialog::Number() const {
    return InitialNumber->text().toInt();
}

void TRenumberDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    PlaceOnFirstShow(this, MainForm(), RenumberSection, QStringLiteral("ButtonOK_Tag"));
}
