#include "core/ui/RenumberDialog.h"

#include "core/base/AppContext.h"
#include "core/base/settings/SettingsSections.h"
#include "core/ui/DialogPlacement.h"
#include "core/ui/Main.h"
#include "core/units/RefusalTexts.h"
#include "core/units/TypedNumber.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TRenumberDialog::TRenumberDialog(qint64 first, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("RenumberDialog"));
    setWindowTitle(QStringLiteral("Renumber Logbook"));
    setProperty("helpContext", 9); // its page of the user guide
    InitialNumber = new QLineEdit(QString::number(first == -1 ? 1 : first), this);
    InitialNumber->setObjectName(QStringLiteral("InitialNumber"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ButtonOK = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Initial Number:"), InitialNumber);
    form->addRow(buttons);
}

int TRenumberDialog::Number() const {
    return m_number;
}

void TRenumberDialog::accept() {
    const std::optional<std::int64_t> number = ReadCountingNumber(InitialNumber->text());
    if (!number) {
        // Every key reaches the field, so the user sees what was typed and is told what is wrong
        // with it; nothing is renumbered.
        prompts().beep(platform::Beep::Error);
        prompts().error(
            UnreadableValueText(QStringLiteral("Initial Number"), InitialNumber->text()));
        InitialNumber->setFocus();
        InitialNumber->selectAll();
        return;
    }
    if (*number < 1) {
        // Dives are numbered from 1: the renumbering would take a smaller start as 1, which is not
        // what was typed.
        prompts().beep(platform::Beep::Error);
        prompts().error(QStringLiteral("Initial Number: %1 is below the least dive number, 1.")
                            .arg(QuotedHead(InitialNumber->text())));
        InitialNumber->setFocus();
        InitialNumber->selectAll();
        return;
    }
    m_number = int(*number);
    QDialog::accept();
}

void TRenumberDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    PlaceOnFirstShow(this, MainForm(), RenumberSection, QStringLiteral("ButtonOK_Tag"));
}
