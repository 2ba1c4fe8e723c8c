#include "link/ui/DCSettingsSheetSnapshot.h"

#include "link/DCSettingsValues.h"
#include "link/DCSettingsWarnings.h"
#include "link/ui/DCSettingsWindow.h"
#include "link/ui/DateTimePicker.h"
#include "link/ui/Stepper.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>

namespace {

// The control's own flag: its parents are disabled while a read runs.
bool OwnEnabled(const QWidget* w) {
    return w->isEnabledTo(w->parentWidget());
}

// The window paints a setting the model lacks in grey.
bool PaintedPresent(const QWidget* w) {
    return w->palette().color(QPalette::WindowText) != QColor(Qt::gray);
}

print::TSheetChoice Choice(const TRadioGroup& group) {
    return {{OwnEnabled(group.Box), PaintedPresent(group.Box)}, group.Item() == 0};
}

print::TSheetControl Control(const QWidget* w) {
    return {OwnEnabled(w), PaintedPresent(w)};
}

} // namespace

print::TSettingsSnapshot SettingsSheetSnapshot(const TDiveComputerSettings& w, bool greyScale) {
    const TDCSettings& work = w.Work();
    print::TSettingsSnapshot s;
    s.modelCode = work.ModelCode;
    s.deviceId = std::uint32_t(work.DeviceId);
    s.sos = w.CheckBoxSOS->isChecked();
    s.zenthra = work.IsZenthra();
    s.newGeneration = work.IsNewGeneration();
    s.orvistoRul2G = work.IsOrvistoRul2G();
    s.gasIntegration = work.HasGasIntegration();
    s.gaugeModeActive = work.IsGaugeMode();
    s.serial = w.eSN->text();
    s.hardware = w.eHW->text();
    s.software = w.eSW->text();
    s.dives = w.eDives->text();
    s.diveTime = w.eDiveTime->text();
    s.ambientPressure = w.eAirP->text();
    // The units the window shows: model 17 has its own length and temperature buttons.
    if (work.IsZenthra()) {
        s.meter = w.gbUnitsLength.Item() == 0;
        s.celsius = w.gbUnitsTemp.Item() == 0;
    } else {
        s.meter = w.gbUnitsOld.Item() == 0;
        s.celsius = w.gbUnitsTempOld.Item() == 0;
    }
    s.waterType = Choice(w.rbSaltWaterCal);
    s.waterContacts = Choice(w.rbWaterContacts);
    s.gauge = Choice(w.rbGauge);
    // The window's "All silent mode: On" is silence; the sheet's "All-silent mode:" of model 17
    // reads the same, its "Buzzer:" of the other models the other way round.
    s.buzzer = Choice(w.rbBuzzerToggle);
    if (!work.IsZenthra())
        s.buzzer.first = !s.buzzer.first;
    s.depthLimit = w.eDepthLimit->text();
    s.depthLimitEdit = Control(w.eDepthLimit);
    // The limits are on as the warnings page shows their warnings.
    auto warningOn = [&w](dcsettings::TWarningRow row) {
        return w.cbWarningVisual[int(row)]->isChecked();
    };
    s.depthLimitOn = warningOn(dcsettings::TWarningRow::MaxDepth);
    s.diveTimeLimit = w.eDiveTimeLimit->text();
    s.diveTimeLimitEdit = Control(w.eDiveTimeLimit);
    s.diveTimeLimitOn = warningOn(dcsettings::TWarningRow::DiveTime);
    s.alarmGroupEnabled = OwnEnabled(w.gbAlarmClock);
    s.alarm = {{OwnEnabled(w.rbAlarmOn), PaintedPresent(w.gbAlarmClock)}, w.rbAlarmOn->isChecked()};
    s.alarmCovered = !w.eAlarmClockCover->isHidden();
    s.alarmTime = w.dtpAlarmTm->time();
    s.alarmFormat = w.dtpAlarmTm->displayFormat();
    s.clockAmPm = {Control(w.rbClockAmPm), w.rbClockAmPm->isChecked()};
    s.clockTimeCaption = w.lClockTm->text();
    s.clockDateCaption = w.lClockDate->text();
    s.clockTime = w.dtpClockTime->time();
    s.clockDate = w.dtpClockDate->date();
    s.dateFormat = w.dtpClockDate->displayFormat();
    s.usePcTime = w.CheckBoxPCTime->isChecked();
    s.timeCover = w.pClockTimeCover->text();
    s.dateCover = w.pClockDateCover->text();
    s.utcOffset = w.eUTCOffset->text();
    s.utcEdit = Control(w.eUTCOffset);
    s.longestDive = w.eMaxDiveTmEver->text();
    s.deepestDive = w.eMaxDepthEver->text();
    s.personalEdit = Control(w.eMaxDiveTmEver);
    s.safetyStop = w.eSafetyStop->text();
    s.safetyGroupEnabled = OwnEnabled(w.gbSafetyStop);
    s.safetyEdit = Control(w.eSafetyStop);
    s.premixReset = w.eMixResInt->text();
    s.ppo2Max = w.ePO2Max[0]->text();
    s.backlight = w.eBacklight->text();
    s.backlightGroupEnabled = OwnEnabled(w.gbBacklight);
    s.backlightEdit = Control(w.eBacklight);
    // Model 17 shows its contrast on the track bar, whose range the others' edit (hidden there)
    // would clamp.
    if (work.IsZenthra()) {
        s.displayContrast = QString::number(w.tbDspContrast->value());
        s.contrastEdit = Control(w.tbDspContrast);
    } else {
        s.displayContrast = w.eDisplayContrast->text();
        s.contrastEdit = Control(w.eDisplayContrast);
    }
    s.resetSatGroupEnabled = OwnEnabled(w.gbDesat);
    s.resetSatDisabled = w.cbResetSat->isChecked();
    s.batteryState = work.BatteryState;
    if (!work.IsNewGeneration())
        s.batteryPosition = w.gBat->value();
    s.tankReserve = w.eTankReserve->text();
    // Model 17 sets its tank warning beside the warning's row.
    s.tankPressure = (work.IsZenthra() ? w.eTankWarningSL : w.eTankWarning)->text();
    s.workSensitivity = w.eWorkSens->value();
    s.greyScale = greyScale;
    return s;
}

print::TAttentionsSnapshot AttentionsSheetSnapshot(const TDiveComputerSettings& w) {
    const TDCSettings& work = w.Work();
    print::TAttentionsSnapshot a;
    a.modelCode = work.ModelCode;
    a.deviceId = std::uint32_t(work.DeviceId);
    a.useSelected = true;
    // Every row the page shows, in its words, each with its attention beep's box.
    for (int r = 0; r < dcsettings::WarningRowCount; ++r) {
        if (w.lWarning[r]->isHidden())
            continue;
        const QCheckBox* box = w.cbWarningAudible[r];
        a.rows.push_back({w.lWarning[r]->text(), box->isChecked(), OwnEnabled(box)});
    }
    return a;
}
