// The settings window's other settings page: the older models' units, water contacts, backlight,
// display contrast and the gas integration group.

#include "link/ui/DCSettingsWindow.h"

#include "link/DCSettingsOther.h"
#include "link/DCSettingsValues.h"
#include "link/ui/DCSettingsWindowInternal.h"
#include "link/ui/Stepper.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QTabWidget>

using namespace dcsettings;
using namespace dcsettings_window;

// Builds the page's widgets into a grid: row 0 holds the two unit groups and water contacts, row 1
// the backlight group (two columns) and contrast, row 2 the gas integration group across all three
// columns. It connects no signal; ConnectOtherPage uses the pointers set here, so this must run
// first.
QWidget* TDiveComputerSettings::BuildOtherPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsOtherSet"));
    auto* grid = new QGridLayout(page);
    gbUnitsOld = Radios(page, "gbUnitsOld", QStringLiteral("Unit system"),
                        {QStringLiteral("m"), QStringLiteral("ft")});
    gbUnitsTempOld = Radios(page, "gbUnitsTempOld", QStringLiteral("Temperature"),
                            {QStringLiteral("\u00B0C"), QStringLiteral("\u00B0F")});
    grid->addWidget(gbUnitsOld.Box, 0, 0);
    grid->addWidget(gbUnitsTempOld.Box, 0, 1);
    rbWaterContacts = Radios(page, "rbWaterContacts", QStringLiteral("Water contacts:"),
                             {QStringLiteral("On"), QStringLiteral("Off")});
    grid->addWidget(rbWaterContacts.Box, 0, 2);
    gbBacklight = Group(page, "gbBacklight", QStringLiteral("Backlight time:"));
    auto* bl = new QHBoxLayout(gbBacklight);
    // The stepper covers 0 to 60 seconds, while work_.Backlight uses 255 for push on/push off, so
    // that value is never shown here and the stepper is blanked instead.
    eBacklight = Stepper(gbBacklight, "eBacklight", 0, 60, 1, QStringLiteral(" s"));
    cbBcklOnOff = new QCheckBox(QStringLiteral("push on/ push off"), gbBacklight);
    cbBcklOnOff->setObjectName(QStringLiteral("cbBcklOnOff"));
    bl->addWidget(eBacklight);
    bl->addWidget(cbBcklOnOff);
    grid->addWidget(gbBacklight, 1, 0, 1, 2);
    gbContrast = Group(page, "gbContrast", QStringLiteral("Display contrast:"));
    auto* contrast = new QHBoxLayout(gbContrast);
    // The contrast has two controls over the same work_.DisplayContrast: this stepper (1 to 12)
    // for the other models and the slider below (28 to 42) for Zenthra models, and ShowOtherPages
    // shows only one of them.
    eDisplayContrast = Stepper(gbContrast, "eDisplayContrast", 1, 12, 1, {});
    tbDspContrast = new QSlider(Qt::Horizontal, gbContrast);
    tbDspContrast->setObjectName(QStringLiteral("tbDspContrast"));
    tbDspContrast->setRange(28, 42);
    contrast->addWidget(eDisplayContrast);
    auto* light = new QLabel(QStringLiteral("Light"), gbContrast);
    light->setObjectName(QStringLiteral("lContrastLight"));
    auto* dark = new QLabel(QStringLiteral("Dark"), gbContrast);
    dark->setObjectName(QStringLiteral("lContrastDark"));
    contrast->addWidget(light);
    contrast->addWidget(tbDspContrast, 1);
    contrast->addWidget(dark);
    grid->addWidget(gbContrast, 1, 2);

    gbGasIntegration = Group(page, "gbGasIntegration", QStringLiteral("Air Integrated"));
    auto* gas = new QGridLayout(gbGasIntegration);
    // Reserve and warning positions run 20 to 120 and 50 to 200 in steps of 5; the handlers turn a
    // position into the stored pressure through TankPressureOfPosition with the current psi
    // setting.
    eTankReserve = Stepper(gbGasIntegration, "ePReserve", 20, 120, 5, QStringLiteral(" bar"));
    eTankWarning = Stepper(gbGasIntegration, "eTankPressLimit", 50, 200, 5, QStringLiteral(" bar"));
    gas->addWidget(new QLabel(QStringLiteral("Tank reserve:"), gbGasIntegration), 0, 0);
    gas->addWidget(eTankReserve, 0, 1);
    auto* warningLabel = new QLabel(QStringLiteral("Tank warning:"), gbGasIntegration);
    warningLabel->setObjectName(QStringLiteral("lTankPressLimit"));
    gas->addWidget(warningLabel, 1, 0);
    gas->addWidget(eTankWarning, 1, 1);
    eWorkSens = new QSlider(Qt::Horizontal, gbGasIntegration);
    eWorkSens->setObjectName(QStringLiteral("eWorkSens"));
    // Positions 0 to 24 are steps mapped by WorkSensitivityOfStep; ShowGasIntegration puts the
    // slider at 12, the middle, under the centred "Normal" label, when the model has no gas
    // integration.
    eWorkSens->setRange(0, 24);
    eWorkSens->setTickPosition(QSlider::TicksBelow);
    eWorkSens->setTickInterval(1);
    // The scale spans the same three columns as the slider, so Min, Normal and Max sit under its
    // ends and centre.
    auto* scale = new QHBoxLayout;
    scale->addWidget(new QLabel(QStringLiteral("Min"), gbGasIntegration));
    scale->addStretch();
    scale->addWidget(new QLabel(QStringLiteral("Normal"), gbGasIntegration));
    scale->addStretch();
    scale->addWidget(new QLabel(QStringLiteral("Max"), gbGasIntegration));
    auto* sensitivity = new QLabel(QStringLiteral("Work sensitivity:"), gbGasIntegration);
    sensitivity->setObjectName(QStringLiteral("lWorkSens"));
    gas->addWidget(sensitivity, 2, 0);
    gas->addWidget(eWorkSens, 2, 1, 1, 3);
    gas->addLayout(scale, 3, 1, 1, 3);
    // Bar graph, full tank and the RBT group fill columns 2 and 3; ShowGasIntegration shows them
    // only on Zenthra models.
    rbBarGraph = Radios(gbGasIntegration, "rbBarGraph", QStringLiteral("Bar graph:"),
                        {QStringLiteral("On"), QStringLiteral("Off")});
    gas->addWidget(rbBarGraph.Box, 0, 2);
    eFullTank = Stepper(gbGasIntegration, "eFullTank", 100, 300, 10, QStringLiteral(" bar"));
    auto* fullTank = new QLabel(QStringLiteral("Full tank:"), gbGasIntegration);
    fullTank->setObjectName(QStringLiteral("lFullTank"));
    gas->addWidget(fullTank, 1, 2);
    gas->addWidget(eFullTank, 1, 3);
    rgRBT0 = Radios(gbGasIntegration, "rgRBT0", QStringLiteral("RBT = 0 min (PMG only):"),
                    {QStringLiteral("Alarm"), QStringLiteral("Warning")});
    gas->addWidget(rgRBT0.Box, 0, 3);
    grid->addWidget(gbGasIntegration, 2, 0, 1, 3);
    // The empty row 3 takes all spare height, keeping the groups at the top of the page.
    grid->setRowStretch(3, 1);
    pcDCSettings->addTab(page, QStringLiteral("Other settings"));
    return page;
}

// Each handler that writes to work_ is guarded by updating_, which the Show methods set while they
// fill controls, so filling does not feed values back.
void TDiveComputerSettings::ConnectOtherPage() {
    connect(eBacklight, &TStepper::valueChanged, this, &TDiveComputerSettings::eBacklightChange);
    connect(cbBcklOnOff, &QCheckBox::toggled, this, &TDiveComputerSettings::cbBcklOnOffClick);
    // The metre/feet choice goes to the same gbUnitsClick as the personal page's length buttons.
    OnItem(gbUnitsOld, [this](int) { gbUnitsClick(); });
    OnItem(gbUnitsTempOld, [this](int item) {
        // These old buttons write the temperature unit only for non-Zenthra models; the personal
        // page's pair writes it only for Zenthra models.
        if (!updating_ && !work_.IsZenthra())
            work_.SetFahrenheit(item == 1);
    });
    // The byte cast holds both ranges, 1 to 12 here and 28 to 42 on the slider.
    connect(eDisplayContrast, &TStepper::valueChanged, this, [this](int v) {
        if (!updating_ && OwnEnabled(eDisplayContrast))
            work_.DisplayContrast = std::uint8_t(v);
    });
    connect(tbDspContrast, &QSlider::valueChanged, this, [this](int v) {
        if (!updating_ && OwnEnabled(tbDspContrast))
            work_.DisplayContrast = std::uint8_t(v);
    });
    // The slider step becomes the stored value through WorkSensitivityOfStep; ShowGasIntegration
    // maps it back with WorkSensitivityStep.
    connect(eWorkSens, &QSlider::valueChanged, this, [this](int p) {
        if (!updating_ && OwnEnabled(eWorkSens))
            work_.WorkSensitivity = std::uint16_t(WorkSensitivityOfStep(p));
    });
    // Item 0 is On. The full-tank stepper follows the choice even while updating_; only the write
    // to work_ is held back.
    OnItem(rbBarGraph, [this](int item) {
        eFullTank->setEnabled(item == 0);
        eFullTank->SetBlank(item != 0);
        if (!updating_)
            work_.SetBarGraph(item == 0);
    });
    // Item 1 is stored as SetRBT0Alarm(true), matching ShowGasIntegration, which checks button 1
    // when IsRBT0Alarm holds.
    OnItem(rgRBT0, [this](int item) {
        if (!updating_ && work_.IsZenthra())
            work_.SetRBT0Alarm(item == 1);
    });
    OnItem(rbWaterContacts, [this](int item) { work_.SetWaterContacts(item == 0); });
    // The pressures: a value set from code stores nothing.
    connect(eTankReserve, &TStepper::valueChanged, this, [this](int p) {
        if (!updating_)
            work_.TankReserve =
                TankPressureOfPosition(TTankPressure::Reserve, p, PressureInPsi(work_));
    });
    // Both warning steppers store the same TankWarning, and each copies its position into the
    // other so the two always show the same value.
    for (TStepper* warning : {eTankWarning, eTankWarningSL})
        connect(warning, &TStepper::valueChanged, this, [this, warning](int p) {
            if (updating_)
                return;
            work_.TankWarning =
                TankPressureOfPosition(TTankPressure::Warning, p, PressureInPsi(work_));
            TStepper* twin = warning == eTankWarning ? eTankWarningSL : eTankWarning;
            // Blocking the twin keeps its SetValue from running this handler again, which would
            // write once more and copy the value back.
            QSignalBlocker block(twin);
            twin->SetValue(p);
        });
    connect(eFullTank, &TStepper::valueChanged, this, [this](int p) {
        if (!updating_)
            work_.FullTankPressure =
                TankPressureOfPosition(TTankPressure::FullTank, p, PressureInPsi(work_));
    });
}

// backlightEditable_ keeps available && editable for cbBcklOnOffClick, which re-enables the
// stepper when push on/push off is unchecked. A stored Backlight of 255 counts as pushed only when
// PushOnPushOff shows the box.
void TDiveComputerSettings::EnableBacklightGroup(bool available, bool editable) {
    const bool box = PushOnPushOff(work_);
    const bool pushed = box && work_.Backlight == 255;
    backlightEditable_ = available && editable;
    gbBacklight->setEnabled(editable_ && available);
    cbBcklOnOff->setVisible(box);
    {
        // Blocked so setting the box from work_ does not run cbBcklOnOffClick and rewrite
        // Backlight.
        QSignalBlocker block(cbBcklOnOff);
        cbBcklOnOff->setChecked(pushed);
    }
    cbBcklOnOff->setEnabled(available);
    eBacklight->setEnabled(backlightEditable_ && !pushed);
}

// Writes the stepper value only while the backlight group is enabled and Backlight is not 255;
// otherwise the stepper is blanked, so a push on/push off setting is never replaced by a number.
void TDiveComputerSettings::eBacklightChange() {
    const bool show = OwnEnabled(gbBacklight) && work_.Backlight != 255;
    if (show)
        work_.Backlight = std::uint8_t(eBacklight->Value());
    eBacklight->SetBlank(!show);
}

// Checking stores 255 and blanks the disabled stepper. Unchecking restores the stored time if it
// fits the stepper, e.g. 20 within 60; a stored 255 is over the maximum, so the stepper keeps what
// it last showed, and that value is stored. The explicit store is needed because eBacklightChange
// skips any write while Backlight is still 255.
void TDiveComputerSettings::cbBcklOnOffClick() {
    if (cbBcklOnOff->isChecked()) {
        eBacklight->setEnabled(false);
        work_.Backlight = 255;
        eBacklight->SetBlank(true);
        return;
    }
    eBacklight->setEnabled(backlightEditable_);
    if (work_.Backlight <= eBacklight->Maximum())
        eBacklight->SetValue(work_.Backlight);
    work_.Backlight = std::uint8_t(eBacklight->Value());
    eBacklight->SetBlank(false);
}

// Fills the gas integration controls from work_ with updating_ set, restoring the earlier flag
// afterwards so a caller that already set it keeps it set.
void TDiveComputerSettings::ShowGasIntegration() {
    const TDCSettings& w = work_;
    const bool zenthra = w.IsZenthra();
    const bool gas = w.HasGasIntegration();
    const bool gauge = w.IsGaugeMode();
    const bool was = updating_;
    updating_ = true;
    eWorkSens->setValue(gas ? WorkSensitivityStep(w.WorkSensitivity) : 12);
    eWorkSens->setEnabled(gas && !gauge);
    findChild<QLabel*>(QStringLiteral("lWorkSens"))
        ->setText(zenthra ? QStringLiteral("Breathing sensitivity:")
                          : QStringLiteral("Work sensitivity:"));
    // A disabled pressure stepper is also blanked, so it shows no stale number.
    auto pressure = [&](TStepper* e, bool on) {
        e->setEnabled(on);
        e->SetBlank(!on);
    };
    pressure(eTankReserve, gas && !gauge);
    // Zenthra models hide this warning stepper and its label and use eTankWarningSL instead.
    pressure(eTankWarning, gas && !gauge && !zenthra);
    eTankWarning->setVisible(!zenthra);
    findChild<QLabel*>(QStringLiteral("lTankPressLimit"))->setVisible(!zenthra);
    EnableTankWarningSL();
    eTankWarningSL->setVisible(zenthra);
    findChild<QLabel*>(QStringLiteral("lTankPressLimitSL"))->setVisible(zenthra);
    rbBarGraph.Box->setVisible(zenthra);
    rgRBT0.Box->setVisible(zenthra);
    eFullTank->setVisible(zenthra);
    findChild<QLabel*>(QStringLiteral("lFullTank"))->setVisible(zenthra);
    if (zenthra) {
        rbBarGraph.SetItem(w.IsBarGraph() ? 0 : 1);
        rbBarGraph.Box->setEnabled(gas && !gauge);
        pressure(eFullTank, gas && !gauge && w.IsBarGraph());
        // Neither RBT button is checked unless both flags tested here are present.
        const bool rbt0 = w.CapsAllows(0x40000000) && w.DeviceIdHas(0x80000000);
        // An exclusive button group cannot uncheck its checked button, so exclusivity is lifted
        // while both buttons are set, which allows the state where neither is checked.
        rgRBT0.Buttons->setExclusive(false);
        for (int i = 0; i < 2; ++i)
            rgRBT0.Button(i)->setChecked(rbt0 && i == (w.IsRBT0Alarm() ? 1 : 0));
        rgRBT0.Buttons->setExclusive(true);
        // Enabling the group takes a second capability flag besides the one that allows a checked
        // button.
        rgRBT0.Box->setEnabled(gas && !gauge && w.CapsAllows(0x40000000) && w.CapsAllows(0x800));
    }
    updating_ = was;
}

// Model 17 with gas integration sets its tank pressure warning beside the warning's row, while
// either of the row's boxes ("Tank pressure") is on; gauge mode writes no gas value.
void TDiveComputerSettings::EnableTankWarningSL() {
    const TDCSettings& w = work_;
    // editable_ comes first, so a read-only window leaves this stepper disabled and blanked
    // whatever the model reports.
    const bool on = editable_ && w.IsZenthra() && w.HasGasIntegration() && !w.IsGaugeMode() &&
                    (w.SwitchesB & 0x3000000u) != 0;
    eTankWarningSL->setEnabled(on);
    eTankWarningSL->SetBlank(!on);
}

// Fills this page from work_, then the gas integration and compass groups; for Zenthra models it
// goes on to the screen, language and workload controls of the personal page, and other models
// return before those.
void TDiveComputerSettings::ShowOtherPages() {
    const TDCSettings& w = work_;
    const bool zenthra = w.IsZenthra();
    // Set for every model; the handler writes back only for non-Zenthra models.
    gbUnitsTempOld.SetItem(w.IsFahrenheit() ? 1 : 0);
    // Model 17 sets its contrast on a track bar, the others on an edit.
    const bool contrast = editable_ && w.DeviceIdHas(0x400000);
    eDisplayContrast->setVisible(!zenthra);
    for (QWidget* c : std::initializer_list<QWidget*>{
             tbDspContrast, findChild<QLabel*>(QStringLiteral("lContrastLight")),
             findChild<QLabel*>(QStringLiteral("lContrastDark"))})
        c->setVisible(zenthra);
    // Only the visible control gets the value, so the hidden stepper never clamps a Zenthra value
    // of 28 to 42 into its 1 to 12 range.
    if (zenthra)
        tbDspContrast->setValue(w.DisplayContrast);
    else
        eDisplayContrast->SetValue(w.DisplayContrast);
    eDisplayContrast->setEnabled(contrast);
    eDisplayContrast->SetBlank(!contrast);
    tbDspContrast->setEnabled(contrast);
    ShowGasIntegration();
    EnableCompassGroup(w.DeviceIdHas(0x100000) && zenthra, zenthra && editable_);
    if (!zenthra)
        return;
    // There are four display types; a stored value of 4 or more shows as the first, "Classic".
    cbDisplayType->setCurrentIndex(w.DisplayType < 4 ? w.DisplayType : 0);
    cbRotateDsp->setChecked(w.IsRotateDisplay());
    FillLanguageList();
    EnableWorkloadGroup();
}
