// The settings window's dive settings page: safety stop, MB level, gauge mode, water type, silent
// mode, PMG, PDIS and the desaturation behind the safety code.

#include "link/ui/DCSettingsWindow.h"

#include "core/base/AppContext.h"
#include "link/CommandTable.h"
#include "link/DCSettingsValues.h"
#include "link/DynaIrDA.h"
#include "link/LinkMonitor.h"
#include "link/ui/AccessCodeDialog.h"
#include "link/ui/DCSettingsWindowInternal.h"
#include "link/ui/Stepper.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace dcsettings;
using namespace dcsettings_window;

// Lays out a grid: safety stop and MB level in row 0, four On/Off style radio groups in rows 1 to
// 3, and desaturation at row 3, column 1. The widgets are created without values; the Enable…
// methods and handlers set them later.
QWidget* TDiveComputerSettings::BuildDivePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsDiveSet"));
    auto* grid = new QGridLayout(page);
    gbSafetyStop = Group(page, "gbSafetyStop", QStringLiteral("Safety stop timer"));
    auto* ss = new QHBoxLayout(gbSafetyStop);
    rbSafetyStopAuto = new QRadioButton(QStringLiteral("Auto"), gbSafetyStop);
    rbSafetyStopAuto->setObjectName(QStringLiteral("rbSafetyStopAuto"));
    rbSafetyStopManual = new QRadioButton(QStringLiteral("Manual"), gbSafetyStop);
    rbSafetyStopManual->setObjectName(QStringLiteral("rbSafetyStopManual"));
    rbSafetyStopOff = new QRadioButton(QStringLiteral("Off"), gbSafetyStop);
    rbSafetyStopOff->setObjectName(QStringLiteral("rbSafetyStopOff"));
    auto* modes = new QVBoxLayout;
    modes->addWidget(rbSafetyStopAuto);
    modes->addWidget(rbSafetyStopManual);
    modes->addWidget(rbSafetyStopOff);
    ss->addLayout(modes);
    // Safety stop time runs 1 to 5 minutes. The radios beside it choose whether the time applies
    // at all.
    eSafetyStop = Stepper(gbSafetyStop, "eSafetyStop", 1, 5, 1, QStringLiteral(" min."));
    ss->addWidget(eSafetyStop);
    grid->addWidget(gbSafetyStop, 0, 0);

    gbMBLevel = Group(page, "gbMBLevel", QStringLiteral("MB level"));
    eMBLevel = Stepper(gbMBLevel, "eMBLevel", 0, 5, 1, {});
    // The MB level is shown through the formatter, so a value of 3 reads "L 3".
    eMBLevel->SetFormatter([](int v) { return QStringLiteral("L ") + QString::number(v); });
    (new QHBoxLayout(gbMBLevel))->addWidget(eMBLevel);
    grid->addWidget(gbMBLevel, 0, 1);

    // "On" comes first, so item 0 means on in every handler that uses this list. For water type,
    // item 1 is Salt.
    const QStringList onOff = {QStringLiteral("On"), QStringLiteral("Off")};
    rbGauge = Radios(page, "rbGauge", QStringLiteral("Gauge mode"), onOff);
    rbSaltWaterCal = Radios(page, "rbSaltWaterCal", QStringLiteral("Water type"),
                            {QStringLiteral("Fresh"), QStringLiteral("Salt")});
    rbBuzzerToggle = Radios(page, "rbBuzzerToggle", QStringLiteral("All silent mode"), onOff);
    rbPMG = Radios(page, "rbPMG", QStringLiteral("PMG"), onOff);
    rbPDIS = Radios(page, "rbPDIS", QStringLiteral("PDIS"), onOff);
    grid->addWidget(rbGauge.Box, 1, 0);
    grid->addWidget(rbSaltWaterCal.Box, 1, 1);
    grid->addWidget(rbBuzzerToggle.Box, 2, 0);
    grid->addWidget(rbPMG.Box, 2, 1);
    grid->addWidget(rbPDIS.Box, 3, 0);

    gbDesat = Group(page, "gbDesat", QStringLiteral("Remaining saturation:"));
    auto* desat = new QHBoxLayout(gbDesat);
    // The button starts unusable. It is enabled only after the "Disabled" box is unchecked and the
    // safety code is accepted in cbResetSatClick.
    ResetSatButton = new QPushButton(QStringLiteral("Desaturate"), gbDesat);
    ResetSatButton->setObjectName(QStringLiteral("ResetSatButton"));
    cbResetSat = new QCheckBox(QStringLiteral("Disabled"), gbDesat);
    cbResetSat->setObjectName(QStringLiteral("cbResetSat"));
    desat->addWidget(ResetSatButton);
    desat->addWidget(cbResetSat);
    grid->addWidget(gbDesat, 3, 1);
    // The stretch on the empty row 4 keeps the groups packed at the top.
    grid->setRowStretch(4, 1);
    pcDCSettings->addTab(page, QStringLiteral("Dive settings"));
    return page;
}

void TDiveComputerSettings::ConnectDivePage() {
    connect(ResetSatButton, &QPushButton::clicked, this,
            &TDiveComputerSettings::ResetSatButtonClick);
    connect(eSafetyStop, &TStepper::valueChanged, this, &TDiveComputerSettings::eSafetyStopChange);
    for (QRadioButton* b : {rbSafetyStopAuto, rbSafetyStopManual, rbSafetyStopOff})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                rbSafetyStopOffClick();
        });
    connect(eMBLevel, &TStepper::valueChanged, this, &TDiveComputerSettings::eMBLevelChange);
    OnItem(rbGauge, [this](int item) {
        // Item 0 (On) switches gauge mode on. There is no updating_ check here, so values put in
        // during a refresh also reach SwitchGaugeMode and ApplyGaugeMode.
        SwitchGaugeMode(work_, item == 0);
        ApplyGaugeMode();
    });
    OnItem(rbSaltWaterCal, [this](int item) {
        // SetSaltWater runs even during updates, so work_ always follows the radio. ShowUnits then
        // redisplays values that depend on the water type.
        work_.SetSaltWater(item == 1);
        ShowUnits();
    });
    OnItem(rbBuzzerToggle, [this](int) { rbBuzzerToggleClick(); });
    OnItem(rbPMG, [this](int item) {
        // work_ follows the radio even during updates. The widget follow-up below runs only for
        // user changes.
        work_.SetPMG(item == 0);
        if (updating_)
            return;
        // Without PMG tanks 2 and D are off: their boxes and controls follow.
        if (item != 0)
            cbTankOnT3->setChecked(false);
        EnableTankOnBoxes();
        ShowGasValues();
    });
    OnItem(rbPDIS, [this](int item) { work_.SetPDIS(item == 0); });
    connect(cbResetSat, &QCheckBox::toggled, this, &TDiveComputerSettings::cbResetSatClick);
}

void TDiveComputerSettings::EnableSafetyStopGroup(bool available, bool showModes,
                                                  bool modesEditable, bool timeEditable) {
    // Radio visibility and enabling are set on each radio alone. The stepper and radios are also
    // governed by the group, which follows the window-wide editable_.
    for (QRadioButton* b : {rbSafetyStopAuto, rbSafetyStopManual, rbSafetyStopOff}) {
        b->setVisible(showModes);
        b->setEnabled(modesEditable);
    }
    Grey(gbSafetyStop, !available);
    // A disabled group disables its children in Qt. The stepper is therefore usable only when both
    // editable_ and timeEditable hold.
    gbSafetyStop->setEnabled(available && editable_);
    eSafetyStop->setEnabled(available && timeEditable);
}

void TDiveComputerSettings::EnableMBLevelGroup(bool available, bool editable) {
    Grey(gbMBLevel, !available);
    gbMBLevel->setEnabled(available && editable_);
    eMBLevel->setEnabled(available && editable);
}

void TDiveComputerSettings::EnableFixedGroup(TRadioGroup& group, bool available, bool editable,
                                             int fixedItem) {
    // A group is usable only when it is available and editable, and the whole window is editable.
    group.Box->setEnabled(available && editable && editable_);
    Grey(group.Box, !available);
    // Shown only: the fixed item never reaches Work.
    if (!available && fixedItem >= 0) {
        // With the group's signals blocked, the OnItem handler does not run, so work_ keeps its
        // value.
        QSignalBlocker block(group.Buttons);
        group.SetItem(fixedItem);
    }
}

void TDiveComputerSettings::EnableDesatGroup(bool available) {
    gbDesat->setEnabled(available);
    Grey(gbDesat, !available);
    cbResetSat->setEnabled(available);
    // Every call rearms the two-step reset: box checked, button disabled. Checking the box with
    // signals blocked keeps cbResetSatClick from running before resetSatArmed_ is set.
    ResetSatButton->setEnabled(false);
    {
        QSignalBlocker block(cbResetSat);
        cbResetSat->setChecked(true);
    }
    resetSatArmed_ = true;
}

void TDiveComputerSettings::eSafetyStopChange() {
    // Besides this condition, the handler writes to work_ only outside updates. During updates it
    // only blanks or shows the stepper.
    const bool show = (OwnEnabled(eSafetyStop) || work_.IsNewGeneration()) &&
                      !work_.IsGaugeMode() && !rbSafetyStopOff->isChecked();
    // While a read is shown the gauge choice refreshes this display before the time read is put
    // into the edit: its position then is the window's old one, not the computer's.
    if (show && !updating_)
        work_.SafetyStopTime = std::uint8_t(eSafetyStop->Value());
    eSafetyStop->SetBlank(!show);
}

void TDiveComputerSettings::rbSafetyStopOffClick() {
    // Auto and Manual both use a time; only Off hides it.
    const bool timed = rbSafetyStopManual->isChecked() || rbSafetyStopAuto->isChecked();
    eSafetyStop->setEnabled(timed);
    if (timed) {
        // The time comes back from work_, so switching Off and then on again restores the previous
        // time.
        eSafetyStop->SetValue(work_.SafetyStopTime);
        eSafetyStop->SetBlank(false);
    } else {
        eSafetyStop->SetBlank(true);
    }
    // Off is tested first, then Auto. If neither is checked, the mode falls to Manual.
    SetSafetyStopMode(work_, rbSafetyStopOff->isChecked()    ? TSafetyStopMode::Off
                             : rbSafetyStopAuto->isChecked() ? TSafetyStopMode::Auto
                                                             : TSafetyStopMode::Manual);
    // Called directly so that the blank state and work_ follow the new mode even when SetValue did
    // not change the value.
    eSafetyStopChange();
}

void TDiveComputerSettings::eMBLevelChange() {
    // Same rule as the safety stop time, without the Off radio.
    const bool show = (OwnEnabled(eMBLevel) || work_.IsNewGeneration()) && !work_.IsGaugeMode();
    if (show && !updating_) // as the safety stop time
        work_.MBLevel = std::uint8_t(eMBLevel->Value());
    eMBLevel->SetBlank(!show);
}

bool TDiveComputerSettings::AskSafetyCode(const QString& title, const QString& warning1,
                                          const QString& warning2, const QString& instruction) {
    // Beeps, then shows the access-code form modally. Only an accepted dialog counts as success.
    // Callers put their widgets back when it returns false.
    prompts().beep(platform::Beep::Warning);
    TAccessCodeForm form(this);
    form.SetTexts(title, warning1, warning2, instruction);
    return RunDialog(form) == QDialog::Accepted;
}

// "All silent mode: On" switches all sound off, behind the safety code.
void TDiveComputerSettings::rbBuzzerToggleClick() {
    // Only switching sound off (item 0) asks for the code; switching it back on needs none. Values
    // put in during updates skip the prompt.
    if (rbBuzzerToggle.Item() == 0 && !updating_) {
        const bool ok = AskSafetyCode(
            QStringLiteral("Setting sound off"),
            QStringLiteral("WARNING!\r\n\r\nIf you turn off the sound you will have no audible "
                           "warnings. Without audible\r\nwarnings you could inadvertently get "
                           "into potentially hazardous situations\r\nwhich could result in "
                           "death or serious injury."),
            QStringLiteral("Serious injury or death may result from failing to immediately "
                           "respond to alarms\r\ngiven by your Corvane dive computer."),
            QStringLiteral("Enter code to set sound off."));
        if (!ok) {
            // Blocking signals keeps SetItem(1) from running this handler again. Focus moves to
            // the close button.
            QSignalBlocker block(rbBuzzerToggle.Buttons);
            rbBuzzerToggle.SetItem(1);
            BitBtnClose->setFocus();
        }
    }
    // After a refused code the radio is back on item 1, so this stores silent mode as off.
    work_.SetSilent(rbBuzzerToggle.Item() == 0);
}

void TDiveComputerSettings::cbResetSatClick() {
    // Before EnableDesatGroup has armed it, changes of the box are ignored.
    if (!resetSatArmed_)
        return;
    if (cbResetSat->isChecked()) {
        // Re-checking the box locks the button again without asking anything.
        ResetSatButton->setEnabled(false);
        return;
    }
    const bool ok = AskSafetyCode(
        QStringLiteral("Reset remaining saturation"),
        QStringLiteral("WARNING!\r\n\r\nDiving after a reset of the remaining saturation may "
                       "lead you into potentially\r\nhazardous situations which, could result "
                       "in death or serious injury.\r\nAfter a reset of the remaining saturation "
                       "do not dive for at least 48 hours."),
        QStringLiteral("Reset the remaining saturation only, if you know you will not be diving "
                       "or\r\nflying or going to higher altitude for the next 48 hours."),
        QStringLiteral("Enter code to desaturate."));
    // An accepted code unlocks the button. A refusal puts the check mark back with signals
    // blocked, so this handler does not run again.
    ResetSatButton->setEnabled(ok);
    if (!ok) {
        QSignalBlocker block(cbResetSat);
        cbResetSat->setChecked(true);
    }
}

void TDiveComputerSettings::ResetSatButtonClick() {
    // Sent at once; the window shows nothing of its result.
    monitor_.Link().ExecCommand(cmdResetDesaturation);
    // Outside SOS mode nothing else changes.
    if (!work_.IsSOSMode())
        return;
    // After a desaturation in SOS mode the window becomes editable: writing is allowed, the SOS
    // box is cleared and hidden, and EnableGroups re-evaluates every group with editable_ now
    // true. The default button stays off only when SOS flags and gauge mode are both set.
    editable_ = true;
    WriteBtn->setEnabled(true);
    CheckBoxSOS->setChecked(false);
    CheckBoxSOS->hide();
    DefaultSetButton->setEnabled(!(work_.HasSOSFlags() && work_.IsGaugeMode()));
    EnableGroups();
}
