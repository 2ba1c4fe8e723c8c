#include "link/ui/TransferSettingsDialog.h"

#include "core/units/UnitTexts.h"
#include "core/units/Units.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

TTransferSettingsDialog::TTransferSettingsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("TransferSettingsDialog");
    setWindowTitle("Transfer Settings");
    setProperty("helpContext", 106); // its page of the user guide
    auto* layout = new QVBoxLayout(this);
    RdBtnAllDives = new QRadioButton("All Dives", this);
    RdBtnNewerDives = new QRadioButton("New Dives Only", this);
    CheckBoxShallow = new QCheckBox("Discard dives shallower than:", this);
    EditShallow = new QLineEdit(this);
    CheckBoxOrvistoTime =
        new QCheckBox("Orvisto: Use time from PC to adjust immersion times", this);
    for (QWidget* w : std::initializer_list<QWidget*>{
             RdBtnAllDives, RdBtnNewerDives, CheckBoxShallow, EditShallow, CheckBoxOrvistoTime})
        layout->addWidget(w);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(CheckBoxShallow, &QCheckBox::toggled, this, [this] { EnableLimit(); });
    connect(EditShallow, &QLineEdit::editingFinished, this, [this] {
        limitTag_ = ShallowLimitTag(EditShallow->text(), LengthUnit());
        ShowLimit();
    });
    RdBtnNewerDives->setChecked(true);
}

bool TTransferSettingsDialog::AllDives() const {
    return RdBtnAllDives->isChecked();
}

void TTransferSettingsDialog::ShowLimit() {
    EditShallow->setText(FormatLengthText(limitTag_ / 100.0));
}

void TTransferSettingsDialog::EnableLimit() {
    EditShallow->setEnabled(CheckBoxShallow->isChecked());
}

int TTransferSettingsDialog::exec() {
    const TTransferSettings stored = TTransferSettings::Read();
    rules_.Activate(stored);
    CheckBoxShallow->setChecked(stored.Shallow);
    CheckBoxOrvistoTime->setChecked(stored.OrvistoTime);
    limitTag_ = stored.ShallowTag;
    ShowLimit();
    EnableLimit();
    RdBtnNewerDives->setChecked(true);
    int result = QDialog::exec();
    if (EditShallow->isModified())
        limitTag_ = ShallowLimitTag(EditShallow->text(), LengthUnit());
    TTransferSettings edited{CheckBoxShallow->isChecked(), limitTag_,
                             CheckBoxOrvistoTime->isChecked()};
    const TTransferSettings kept = rules_.Close(result == QDialog::Accepted, edited);
    if (!(kept == stored))
        kept.Write();
    return result;
}

void TTransferSettingsDialog::showEvent(QShowEvent* e) {
    placement_.Shown(*this);
    QDialog::showEvent(e);
}

void TTransferSettingsDialog::hideEvent(QHideEvent* e) {
    placement_.Hidden(*this);
    QDialog::hideEvent(e);
}
