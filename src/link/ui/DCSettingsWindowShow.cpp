// How the settings window shows what was read: the groups each model offers, enabled while no
// read or write runs, the units, and every page filled from Work.

#include "link/ui/DCSettingsWindow.h"

#include "core/base/AppContext.h"
#include "link/DCSettingsOther.h"
#include "link/DCSettingsValues.h"
#include "link/DCSettingsWarnings.h"
#include "link/gas/GasPage.h"
#include "link/gas/GasRules.h"
#include "link/ui/DCSettingsWindowInternal.h"
#include "link/ui/DateTimePicker.h"
#include "link/ui/DefaultSetDialog.h"
#include "link/ui/Stepper.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

using namespace dcsettings;
using namespace dcsettings_window;

// Disabled while a read or write runs. Disabling, or a window that may not be edited, turns off
// every editable group and each of the three tanks' mix and ppO2 edits. Enabling brings the groups
// back through EnableGroups only after a write or a failed read; otherwise they keep the state
// they already had.
void TDiveComputerSettings::EnableControls(bool enable) {
    ReadBtn->setEnabled(enable);
    // Writing also needs editable settings and a connected computer.
    WriteBtn->setEnabled(enable && editable_ && Connected());
    PrintBtn->setEnabled(enable);
    PrintAttentionsBtn->setEnabled(enable);
    pcDCSettings->setEnabled(enable);
    // The defaults button stays off when the read settings carry SOS flags while in gauge mode.
    DefaultSetButton->setEnabled(enable && editable_ &&
                                 !(work_.HasSOSFlags() && work_.IsGaugeMode()));
    gbClock->setEnabled(enable && editable_);
    gbUTCOffset->setEnabled(enable && editable_);
    if (!enable || !editable_) {
        for (QWidget* g : std::initializer_list<QWidget*>{static_cast<QWidget*>(gbUnitsOld.Box),
                                                          gbUnitsLength.Box,
                                                          gbUnitsTemp.Box,
                                                          gbUnitsPressure.Box,
                                                          gbBacklight,
                                                          gbContrast,
                                                          gbSafetyStop,
                                                          gbDesat,
                                                          gbAlarmClock,
                                                          rbGauge.Box,
                                                          rbSaltWaterCal.Box,
                                                          rbWaterContacts.Box,
                                                          rbBuzzerToggle.Box,
                                                          rbPMG.Box,
                                                          rbPDIS.Box,
                                                          gbMBLevel,
                                                          gbCompass,
                                                          gbUnitsTempOld.Box,
                                                          gbGasIntegration,
                                                          eTankWarningSL,
                                                          gbScreen,
                                                          gbLanguage,
                                                          gbWorkload,
                                                          gbOwner,
                                                          gbEmergency})
            g->setEnabled(false);
        for (int t = 0; t < 3; ++t)
            for (QWidget* w : std::initializer_list<QWidget*>{static_cast<QWidget*>(eMix[t]),
                                                              ePO2MaxUser[t], ePO2Max[t]})
                w->setEnabled(false);
    } else if (writeMode_ || restoreGroups_) {
        // The flag is cleared first, so only one re-enable after a failed read rebuilds the
        // groups.
        restoreGroups_ = false;
        EnableGroups();
    }
}

void TDiveComputerSettings::ShowPage(QWidget* page, bool visible) {
    // Only a change: the tab bar lays its tabs out again on its next showing only while a change
    // is pending, and a repeated call takes that pending change back (a hidden page then left
    // its gap in the row).
    const int index = pcDCSettings->indexOf(page);
    if (pcDCSettings->isTabVisible(index) != visible)
        pcDCSettings->setTabVisible(index, visible);
}

// Shows or hides all the read-out groups together, and always hides the not-read label. Exactly
// one units layout appears: the two older groups for non-Zenthra models, the three split groups
// for Zenthra. The battery info is shown only on the new generation.
void TDiveComputerSettings::ShowGroups(bool visible) {
    for (QWidget* g : std::initializer_list<QWidget*>{
             static_cast<QWidget*>(gbInfo), gbBat, gbPersStatistic, gbClock, gbUTCOffset,
             gbAlarmClock, gbSafetyStop, gbMBLevel, gbBacklight, gbContrast, gbDesat, gbCompass,
             rbGauge.Box, rbSaltWaterCal.Box, rbWaterContacts.Box, rbBuzzerToggle.Box,
             static_cast<QWidget*>(pcDCSettings), CheckBoxPCTime})
        g->setVisible(visible);
    lNotRead->hide();
    const bool newGen = work_.IsNewGeneration();
    eBatInfo->setVisible(visible && newGen);
    gbUnitsOld.Box->setVisible(visible && !work_.IsZenthra());
    gbUnitsTempOld.Box->setVisible(visible && !work_.IsZenthra());
    for (QWidget* g :
         std::initializer_list<QWidget*>{gbUnitsLength.Box, gbUnitsTemp.Box, gbUnitsPressure.Box})
        g->setVisible(visible && work_.IsZenthra());
}

// Sets each group's enabled state and each page's visibility from the model flags in work_ and
// from editable_. It leaves updating_ false on return, whatever it was before the call.
void TDiveComputerSettings::EnableGroups() {
    const TDCSettings& w = work_;
    const bool supported = w.IsKestoModel() || w.IsNewGeneration();
    const bool zenthra = w.IsZenthra();
    const bool newGen = w.IsNewGeneration();
    const bool gauge = w.IsGaugeMode();
    const bool editable = editable_;
    updating_ = true;
    gbUnitsOld.Box->setEnabled(supported && editable);
    gbUnitsTempOld.Box->setEnabled(supported && editable);
    gbGasIntegration->setEnabled(supported && editable);
    // The same group is titled by model; its enabled state does not depend on the model kind.
    gbGasIntegration->setTitle(zenthra ? QStringLiteral("Gas integration")
                                       : QStringLiteral("Air Integrated"));
    for (QWidget* g :
         std::initializer_list<QWidget*>{gbUnitsLength.Box, gbUnitsTemp.Box, gbUnitsPressure.Box})
        g->setEnabled(zenthra && editable);
    gbInfo->setEnabled(supported);
    gbBat->setEnabled(supported);

    // Clock.
    if (!newGen)
        CheckBoxPCTime->setChecked(false);
    dtpClockTime->setEnabled(newGen && !CheckBoxPCTime->isChecked());
    dtpClockDate->setEnabled(newGen && !CheckBoxPCTime->isChecked());
    for (QWidget* c :
         std::initializer_list<QWidget*>{static_cast<QWidget*>(rbClock24h), rbClockAmPm, lClockTm,
                                         lClockDate, CheckBoxPCTime, eUTCOffset, eBatInfo})
        c->setEnabled(newGen);
    Grey(gbClock, !newGen);
    Grey(gbUTCOffset, !newGen);
    // Covers show exactly when the two pickers are disabled: an older model, or PC time checked.
    const bool covers = !(newGen && !CheckBoxPCTime->isChecked());
    pClockTimeCover->setVisible(covers);
    pClockDateCover->setVisible(covers);

    // Pages.
    ShowPage(tsO2Set, !gauge);
    ShowPage(tsCompass, zenthra);
    ShowPage(tsPersonal, zenthra);
    ShowPage(tsClockSet, newGen);
    rbPMG.Box->setVisible(zenthra);
    rbPDIS.Box->setVisible(zenthra);
    EnablePMGAndPDIS();

    EnableAlarmClockGroup(w.DeviceIdHas(0x800), w.CapsAllows(0x20000), rbAlarmOn->isChecked());
    gbPersStatistic->setEnabled(w.DeviceIdHas(0x1000) && newGen);
    EnableFixedGroup(rbWaterContacts, true, w.CapsAllows(0x200000), -1);
    EnableBacklightGroup(w.DeviceIdHas(0x2), w.DeviceIdHas(0x200000));
    const bool model1719or24 = newGen || w.ModelCode == 24;
    // These conditions are repeated in ApplyGaugeMode, so a change here must be made there too.
    EnableSafetyStopGroup(model1719or24 && (w.CapsAllows(0x1000) || !gauge), zenthra,
                          zenthra && !gauge,
                          w.DeviceIdHas(0x40000) && !gauge && (!zenthra || !w.IsSafetyStopOff()));
    EnableMBLevelGroup(newGen, !gauge && !w.IsDeviceIdGroupA() && !w.IsDeviceIdGroupB());
    EnableCompassGroup(w.DeviceIdHas(0x100000) && zenthra, zenthra && editable);
    gbContrast->setEnabled(editable && w.DeviceIdHas(0x400000));
    EnableFixedGroup(rbSaltWaterCal, true, w.CapsAllows(0x100000), 0);
    EnableFixedGroup(rbGauge, w.CapsAllows(0x1000) || gauge,
                     w.CapsAllows(0x1000) && !w.HasSOSFlags(), 1);
    EnableFixedGroup(rbBuzzerToggle, true, w.DeviceIdHas(0x4) && w.CapsAllows(0x2000000), 1);
    EnableDesatGroup(w.DeviceIdHas(0x4000000));
    // The four Zenthra groups are editable only when the settings are.
    for (QGroupBox* g : {gbScreen, gbLanguage, gbOwner, gbEmergency})
        g->setEnabled(editable && zenthra);
    if (zenthra)
        EnableWorkloadGroup();
    EnableTankWarningSL();
    ShowGasLayout(gasrules::GasPageOf(w));
    updating_ = false;
}

// PMG needs Zenthra and its capability bit. PDIS needs software version 20 or above, which eSW
// shows in hex as "14". Neither is enabled in gauge mode.
void TDiveComputerSettings::EnablePMGAndPDIS() {
    const TDCSettings& w = work_;
    // A write in gauge mode keeps the PDIS bit as read (it lies among the warning bits).
    const bool gauge = w.IsGaugeMode();
    rbPMG.Box->setEnabled(editable_ && w.IsZenthra() && !gauge && w.CapsAllows(0x40000000));
    rbPDIS.Box->setEnabled(editable_ && !gauge && w.CapsAllows(0x400) && w.SoftwareVersion >= 20);
}

// Refreshes only what depends on gauge mode, using the same conditions as EnableGroups. It ends by
// running the safety stop and MB level handlers so their displays follow.
void TDiveComputerSettings::ApplyGaugeMode() {
    const bool gauge = work_.IsGaugeMode();
    const bool newGen = work_.IsNewGeneration();
    EnableMBLevelGroup(newGen, !gauge && !work_.IsDeviceIdGroupA() && !work_.IsDeviceIdGroupB());
    EnableSafetyStopGroup((newGen || work_.ModelCode == 24) && (work_.CapsAllows(0x1000) || !gauge),
                          work_.IsZenthra(), work_.IsZenthra() && !gauge,
                          work_.DeviceIdHas(0x40000) && !gauge &&
                              (!work_.IsZenthra() || !work_.IsSafetyStopOff()));
    ShowGasIntegration();
    if (work_.IsZenthra())
        EnableWorkloadGroup();
    EnablePMGAndPDIS();
    // The warnings the computer offers, and the limit edits, change with gauge mode.
    ShowWarnings();
    ShowPage(tsO2Set, !gauge);
    eSafetyStopChange();
    eMBLevelChange();
}

// Each stepper shows a step position, not a value. A value read off-step is snapped, and the
// snapped value is written back into work_. Signals are blocked so setting the range, suffix and
// value triggers no change handler.
void TDiveComputerSettings::ShowUnits() {
    const bool feet = work_.IsFeet();
    const bool fine = work_.IsZenthra() || work_.IsOrvistoRul2G();
    const TStepRange depth = DepthLimitRange(feet, fine);
    const TOnStep d = DepthLimitOnStep(work_.DepthLimit, feet, work_.IsSaltWater(), fine);
    work_.DepthLimit = d.Value;
    eDepthLimit->blockSignals(true);
    eDepthLimit->SetRange(depth.Min, depth.Max, depth.Step);
    eDepthLimit->SetSuffix(feet ? QStringLiteral(" ft") : QStringLiteral(" m"));
    eDepthLimit->SetValue(d.Position);
    eDepthLimit->blockSignals(false);
    const bool psi = PressureInPsi(work_);
    auto pressure = [&](TStepper* e, TTankPressure kind, std::uint16_t& value) {
        const TStepRange r = TankPressureRange(kind, psi);
        const TOnStep p = TankPressureOnStep(kind, value, psi);
        value = p.Value;
        e->blockSignals(true);
        e->SetRange(r.Min, r.Max, r.Step);
        e->SetSuffix(psi ? QStringLiteral(" psi") : QStringLiteral(" bar"));
        e->SetValue(p.Position);
        e->blockSignals(false);
    };
    pressure(eTankReserve, TTankPressure::Reserve, work_.TankReserve);
    pressure(eTankWarning, TTankPressure::Warning, work_.TankWarning);
    // Both warning steppers share TankWarning. This second call starts from the value the first
    // call already snapped.
    pressure(eTankWarningSL, TTankPressure::Warning, work_.TankWarning);
    // The full tank pressure is shown only for Zenthra.
    if (work_.IsZenthra())
        pressure(eFullTank, TTankPressure::FullTank, work_.FullTankPressure);
    eAirP->setText(Q(AmbientPressureText(work_)));
    // Uses the group's own flag, because its parents are disabled while a read runs and isEnabled
    // would then be false.
    eMaxDepthEver->setText(OwnEnabled(gbPersStatistic)
                               ? Q(MaxDepthEverText(work_.MaxDepthEver, feet))
                               : QStringLiteral("--"));
    // The MODs are in the depth unit and water type too.
    ShowMods();
}

// Reads whichever length group the model shows; item 1 means feet.
void TDiveComputerSettings::gbUnitsClick() {
    const bool feet = work_.IsZenthra() ? gbUnitsLength.Item() == 1 : gbUnitsOld.Item() == 1;
    work_.SetFeet(feet);
    ShowUnits();
}

void TDiveComputerSettings::rbPsiClick() {
    // Item 1 of the pressure group means psi.
    work_.SetPsi(gbUnitsPressure.Item() == 1);
    ShowUnits();
}

void TDiveComputerSettings::ShowSettings(bool readOk) {
    // A failed read leaves the window as it was; the controls come back as they were.
    if (!readOk) {
        // Makes the next EnableControls(true) rebuild the groups even outside write mode.
        restoreGroups_ = true;
        // Nothing was shown yet: the window says why it is empty.
        if (!pcDCSettings->isVisibleTo(this))
            lNotRead->show();
        return;
    }
    restoreGroups_ = false;
    TDCSettings& w = work_;
    const bool zenthra = w.IsZenthra();
    const bool newGen = w.IsNewGeneration();
    // The gas page switches off tanks read out of order; beyond that, filling the pages changes
    // no setting: the controls clamp and step what they show, Work keeps what was read.
    const gasrules::TGasPage gas = gasrules::ShowGasPage(work_);
    // The per-tank notices come from this read, and the other per-read notices start over.
    for (int t = 0; t < 3; ++t)
        mix80Notice_[t] = gas.Mix80Notice[std::size_t(t)];
    modNoticeShown_ = false;
    std::fill(std::begin(raisedMixMin_), std::end(raisedMixMin_), 0);
    // Taken after ShowGasPage, so the tanks it switched off stay off. work_ is set back to this
    // copy at the end, undoing any snapping or handler changes made while the pages are filled.
    const TDCSettings read = work_;
    updating_ = true;
    // Set before EnableGroups, which reads editable_.
    editable_ = (w.IsKestoModel() || newGen) && !w.IsSOSMode();

    // 1. Gases (laid out with the groups).
    cbTankOnT3->setChecked(zenthra && w.GetTankOnT3() && w.IsPMG());
    cbTankOnT2->setChecked(zenthra && w.GetTankOnT2() && w.GetTankOnT3() && w.IsPMG());
    EnableTankOnBoxes();
    // 2.
    EnableGroups();
    // EnableGroups cleared updating_ on its way out.
    updating_ = true;
    // 3. Units, gauge, backlight, safety stop, ppO2 on their 50 mbar steps, premix.
    if (zenthra) {
        gbUnitsLength.SetItem(w.IsFeet() ? 1 : 0);
        gbUnitsTemp.SetItem(w.IsFahrenheit() ? 1 : 0);
        gbUnitsPressure.SetItem(w.IsPsi() ? 1 : 0);
    } else {
        gbUnitsOld.SetItem(w.IsFeet() ? 1 : 0);
    }
    // Item 0 is gauge mode, item 1 is not.
    rbGauge.SetItem(w.IsGaugeMode() ? 0 : 1);
    cbBcklOnOff->setChecked(PushOnPushOff(w) && w.Backlight == 255);
    // A Backlight of 255 leaves the stepper at its previous value.
    if (w.Backlight != 255)
        eBacklight->SetValue(w.Backlight);
    eSafetyStop->SetValue(w.SafetyStopTime);
    const std::uint16_t users[3] = {w.PPO2MaxUser, w.PPO2MaxT2User, w.PPO2MaxT3User};
    const std::uint16_t maxima[3] = {w.PPO2Max, w.PPO2MaxT2, w.PPO2MaxT3};
    // Absolute maxima first: a user maximum is never held below its absolute one.
    for (int t = 0; t < 3; ++t) {
        ePO2Max[t]->SetValue(PPO2OnStep(maxima[t]));
        ePO2MaxUser[t]->SetValue(PPO2OnStep(users[t]));
    }
    ShowGasLayout(gasrules::GasPageOf(w));
    eMixResInt->SetValue(MixResetStep(w.GetMixResetInterval()));

    // 4. Info.
    eSN->setText(Q(SerialNumberText(w.SerialNumber)));
    // Two uppercase hex digits, e.g. 10 shows as "0A".
    eHW->setText(QStringLiteral("%1").arg(w.HardwareVersion, 2, 16, QLatin1Char('0')).toUpper());
    eSW->setText(QStringLiteral("%1").arg(w.SoftwareVersion, 2, 16, QLatin1Char('0')).toUpper());
    eDives->setText(QString::number(w.DiveCount));
    eDiveTime->setText(Q(TotalDiveTimeText(w.TotalDiveTime)));
    // The deepest dive follows the units (ShowUnits below).
    eMaxDiveTmEver->setText(OwnEnabled(gbPersStatistic)
                                ? QString::number(w.MaxDiveTimeEver) + QStringLiteral(" min")
                                : QStringLiteral("--"));

    // 5. Display, water contacts, clock, alarm, units, water type, silent mode, MB level.
    eDisplayContrast->SetValue(w.DisplayContrast);
    rbWaterContacts.SetItem(w.IsWaterContacts() ? 0 : 1);
    eUTCOffset->SetValue(w.UTCOffset);
    eDiveTimeLimit->SetValue(w.DiveTimeLimit);
    SetPickers();
    {
        // Any half-typed text is dropped first. The blocker keeps setTime from reaching the change
        // handlers. AlarmTime counts minutes from midnight, e.g. 390 gives 06:30.
        dtpAlarmTm->CancelTyping();
        QSignalBlocker block(dtpAlarmTm);
        dtpAlarmTm->setTime(QTime(0, 0).addSecs(w.AlarmTime * 60));
    }
    // Runs after EnableGroups, so the deepest-dive text sees gbPersStatistic's state for this
    // model.
    ShowUnits();
    (w.IsAmPm() ? rbClockAmPm : rbClock24h)->setChecked(true);
    eAMPMFormatEnable();
    (w.IsClockAlarm() ? rbAlarmOn : rbAlarmOff)->setChecked(true);
    eClockAlarmEnable();
    rbSaltWaterCal.SetItem(w.IsSaltWater() ? 1 : 0);
    rbBuzzerToggle.SetItem(w.IsSilent() ? 0 : 1);
    eMBLevel->SetValue(w.MBLevel);
    (w.IsSafetyStopOff()    ? rbSafetyStopOff
     : w.IsSafetyStopAuto() ? rbSafetyStopAuto
                            : rbSafetyStopManual)
        ->setChecked(true);

    // 6. Model 17.
    if (zenthra) {
        rbPMG.SetItem(w.IsPMG() ? 0 : 1);
        rbPDIS.SetItem(w.IsPDIS() ? 0 : 1);
        ShowPersonalTexts();
    }
    ShowOtherPages();

    // 8. Battery.
    if (newGen) {
        // The first `state` segments are lit, e.g. 4 lights red, yellow, yellow, green. A state of
        // 0 lights none.
        const int state = w.BatteryState;
        const char* colours[6] = {"red", "yellow", "yellow", "green", "green", "green"};
        for (int i = 0; i < 6; ++i) {
            const bool lit = i < state;
            rBat[i]->setStyleSheet(lit ? QStringLiteral("background:%1").arg(colours[i])
                                       : QString());
        }
        const char* levels[6] = {"High", "High", "Medium", "Low", "Very low", "Inoperable"};
        for (int i = 0; i < 6; ++i)
            lBat[i]->setText(QLatin1String(levels[i]));
        eBatInfo->setText(Q(BatteryInfoText(state)));
    } else {
        for (int i = 0; i < 6; ++i)
            lBat[i]->setText(QStringLiteral("%1%").arg(100 - 20 * i));
        gBat->setValue(BatteryPercent(w.BatteryLevel));
    }
    // The six segments on models 17-19, the gauge on the others.
    gBat->setVisible(!newGen);
    for (QLabel* segment : rBat)
        segment->setVisible(newGen);

    // 9.
    ApplyGaugeMode();
    ShowGroups(true);

    // 11. Editable unless in SOS mode.
    CheckBoxSOS->setChecked(w.IsSOSMode());
    CheckBoxSOS->setVisible(w.IsSOSMode());

    // 7. Warnings.
    ShowWarnings();

    // 12. Every display through its handler, then the baseline.
    eSafetyStopChange();
    eMBLevelChange();
    eMixResIntChange();
    eUTCOffsetChange();
    eBacklightChange();
    work_ = read;
    updating_ = false;
    // The baseline is taken from the restored values, so the freshly shown window counts as
    // unchanged.
    SnapshotBaseline();
}

// Fills work_ with the model's defaults in the chosen units. A model without defaults gets a
// warning beep and message. Otherwise, the two checkboxes are changed only when the defaults ask
// for it.
void TDiveComputerSettings::SetDefaults(bool metric) {
    defaultsPending_ = true;
    const TDefaultsResult r = dcsettings::SetDefaults(work_, metric);
    if (!r.Supported) {
        prompts().beep(platform::Beep::Warning);
        prompts().warning(QLatin1String(DefaultsUnsupported));
        return;
    }
    if (r.ClearPPO2MaxOff)
        cbPPO2MaxOff->setChecked(false);
    if (r.UsePCTime)
        CheckBoxPCTime->setChecked(true);
}

void TDiveComputerSettings::DefaultSetButtonClick() {
    // Item 0 of the model's length group means metric; this only preselects the dialog.
    const bool metric = work_.IsZenthra() ? gbUnitsLength.Item() == 0 : gbUnitsOld.Item() == 0;
    TDefaultSetForm form(metric, this);
    if (RunDialog(form) != QDialog::Accepted)
        return;
    SetDefaults(form.Metric());
    // Refills the whole window as if just read. Its baseline snapshot then records the defaulted
    // values.
    ShowSettings(true);
}
