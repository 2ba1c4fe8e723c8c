/*
 * Builds the Dive Template dialog: whether a template is used, and whether it is the last dive or
 * a chosen dive number. The constructor loads the stored choices. Run fills the number list from
 * the Dives table, snapshots the choices and runs the dialog modally. accept applies the template
 * number and stores the choices; reject restores the snapshot, since the widgets keep their state
 * between runs.
 */
#include "core/ui/DiveTempl.h"

#include "core/base/AppContext.h"
#include "core/base/settings/DiveTemplateSettings.h"
#include "core/base/settings/SettingsSections.h"
#include "core/data/DataModul.h"
#include "core/store/DiveCommands.h"
#include "core/ui/DialogPlacement.h"
#include "core/ui/Main.h"
#include "core/units/RefusalTexts.h"
#include "core/units/TypedNumber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

TDiveTempl::TDiveTempl(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DiveTempl"));
    setWindowTitle(QStringLiteral("Dive Template"));
    setProperty("helpContext", 18); // its page of the user guide
    UseTempl = new QCheckBox(QStringLiteral("Use Template"), this);
    auto* group = new QGroupBox(QStringLiteral("Template"), this);
    rbLastDive = new QRadioButton(QStringLiteral("Last Dive"), group);
    rbDiveNumber = new QRadioButton(QStringLiteral("Dive Number:"), group);
    DiveNumber = new QComboBox(group);
    DiveNumber->setEditable(true);
    DiveNumber->setEditText(QStringLiteral("1"));
    auto* number = new QHBoxLayout;
    number->addWidget(rbDiveNumber);
    number->addWidget(DiveNumber);
    auto* inGroup = new QVBoxLayout(group);
    inGroup->addWidget(rbLastDive);
    inGroup->addLayout(number);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TDiveTempl::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TDiveTempl::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(UseTempl);
    layout->addWidget(group);
    layout->addWidget(buttons);

    // The stored choices set the controls once, when the dialog is built; later runs start from
    // the widgets' own state.
    const TDiveTemplateSettings stored = TDiveTemplateSettings::Read();
    UseTempl->setChecked(stored.UseTemplate);
    rbLastDive->setChecked(stored.LastDive);
    rbDiveNumber->setChecked(!stored.LastDive);
    connect(rbLastDive, &QRadioButton::toggled, this, &TDiveTempl::ChoiceChanged);
    // Called once here so the number field's enabled state matches the stored choice before any
    // toggle.
    ChoiceChanged();
}

void TDiveTempl::ChoiceChanged() {
    DiveNumber->setEnabled(!rbLastDive->isChecked());
}

int TDiveTempl::Run(TDiveData& data) {
    // m_data is set only while exec runs, so accept changes the template only during Run.
    m_data = &data;
    DiveNumber->clear();
    DiveNumber->addItems(
        data.Tables.FillListFromTable(QStringLiteral("Dives"), QStringLiteral("DiveNumber")));
    // The edit text shows the dive number of the current template dive, replacing the "1" set in
    // the constructor.
    DiveNumber->setEditText(QString::number(DiveNumberOfIdx(data, data.Tables.TemplateDiveIdx)));
    // Snapshot for reject, taken before the user can change anything.
    m_useTempl = UseTempl->isChecked();
    m_lastDive = rbLastDive->isChecked();
    const int result = exec();
    m_data = nullptr;
    return result;
}

void TDiveTempl::accept() {
    const std::optional<std::int64_t> number = ReadCountingNumber(DiveNumber->currentText());
    // An unreadable number keeps the dialog open; nothing is applied or stored.
    if (!number) {
        // Nothing changes for a number that is none; the user is told which field.
        prompts().beep(platform::Beep::Error);
        prompts().error(
            UnreadableValueText(QStringLiteral("Dive Number"), DiveNumber->currentText()));
        DiveNumber->setFocus();
        return;
    }
    if (m_data)
        SetTemplateByNumber(*m_data, int(*number));
    // The choices are written to the settings only on OK.
    TDiveTemplateSettings{UseTempl->isChecked(), rbLastDive->isChecked()}.Write();
    QDialog::accept();
}

void TDiveTempl::reject() {
    // The snapshot taken in Run puts the check boxes back, so Cancel leaves them as they were
    // before this run.
    UseTempl->setChecked(m_useTempl);
    rbLastDive->setChecked(m_lastDive);
    rbDiveNumber->setChecked(!m_lastDive);
    QDialog::reject();
}

void TDiveTempl::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    PlaceOnFirstShow(this, MainForm(), DiveTemplateSection, QStringLiteral("ButtonOK_Tag"));
}
