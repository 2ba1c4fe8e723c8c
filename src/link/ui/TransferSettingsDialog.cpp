/*
 * Edits and stores the transfer settings in a modal dialog. exec reads the stored settings, has
 * TTransferSettingsRules remember them, fills the controls and runs the dialog. Afterwards it asks
 * the rules what to keep and writes only when that differs from what was read. The depth limit
 * lives in limitTag_ as centimetres; the edit only displays it. Typed text is read back through
 * TakeLimit, either when editing finishes or on OK.
 */
#include "link/ui/TransferSettingsDialog.h"

#include "core/units/UnitTexts.h"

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
    // The limit field can be edited only while its check box is ticked.
    connect(CheckBoxShallow, &QCheckBox::toggled, this, [this] { EnableLimit(); });
    connect(EditShallow, &QLineEdit::editingFinished, this, [this] {
        // The text of a limit not typed is not read again: it shows the limit rounded.
        if (EditShallow->isModified())
            TakeLimit();
    });
    // exec chooses this again each time it runs.
    RdBtnNewerDives->setChecked(true);
}

bool TTransferSettingsDialog::AllDives() const {
    return RdBtnAllDives->isChecked();
}

void TTransferSettingsDialog::ShowLimit() {
    // limitTag_ counts centimetres: a tag of 150 is shown as the length 1.5 metres.
    EditShallow->setText(FormatLengthText(limitTag_ / 100.0));
}

bool TTransferSettingsDialog::TakeLimit() {
    const TShallowLimitEntry entry = ReadShallowLimit(EditShallow->text());
    // On a refusal limitTag_ keeps its previous value.
    if (entry.Tag)
        limitTag_ = *entry.Tag;
    // Shown before the refusal, so that the focus the box takes finds nothing typed to read.
    ShowLimit();
    if (entry.Tag)
        return true;
    prompts().beep(platform::Beep::Warning);
    prompts().warning(entry.Refusal);
    return false;
}

void TTransferSettingsDialog::accept() {
    // Typing left unread when OK is pressed is read here. A refusal keeps the dialog open with the
    // focus in the field. Text already taken by editingFinished is no longer marked modified, so
    // it is not read twice.
    if (EditShallow->isModified() && !TakeLimit()) {
        EditShallow->setFocus();
        return;
    }
    QDialog::accept();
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
    // Every run starts on "New Dives Only" whatever was chosen before; callers read AllDives after
    // exec returns.
    RdBtnNewerDives->setChecked(true);
    int result = QDialog::exec();
    TTransferSettings edited{CheckBoxShallow->isChecked(), limitTag_,
                             CheckBoxOrvistoTime->isChecked()};
    // A cancel gets back the values remembered at Activate, so even a limit already taken from the
    // field is dropped.
    const TTransferSettings kept = rules_.Close(result == QDialog::Accepted, edited);
    // A cancel, or an OK with nothing changed, writes nothing.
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
