#pragma once
// TDiveComputerSettings: the window in which the user reads a connected dive computer's
// settings, edits them on seven pages and writes them back. It keeps three value sets: Work
// (shown and edited), AsRead (as last read or written: the reference of a write) and Baseline
// (the reference for unsaved changes). Reads and writes run on the settings worker; the link
// monitor opens the window and closes it when the device is lost. The value rules are in
// link/DCSettingsValues.h. Thread: UI thread.

#include "link/DCSettings.h"
#include "link/ui/LinkFormPlacement.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTimer;
class QToolButton;
class TDCSettingsThread;
class TDateTimePicker;
class TLinkMonitor;
class TStepper;
namespace gasrules {
struct TGasPage;
struct TGasNotices;
} // namespace gasrules

// A radio group of two or three items, asked for its item like the form's radio groups.
struct TRadioGroup {
    QGroupBox* Box = nullptr;
    QButtonGroup* Buttons = nullptr;
    int Item() const;
    void SetItem(int item);
    QAbstractButton* Button(int item) const;
};

class TDiveComputerSettings : public QDialog {
    Q_OBJECT
public:
    explicit TDiveComputerSettings(TLinkMonitor& monitor, QWidget* parent = nullptr);
    ~TDiveComputerSettings() override;

    const TDCSettings& Work() const { return work_; }
    const TDCSettings& AsRead() const { return asRead_; }
    const TDCSettings& Baseline() const { return baseline_; }
    bool Editable() const { return editable_; }
    bool DefaultsPending() const { return defaultsPending_; }
    bool Busy() const;
    // How the window runs its small dialogs (the safety code, the unit system): exec by default;
    // tests answer them.
    std::function<int(QDialog&)> RunDialog;

    // Called by the link monitor's connect: shows the window and reads.
    void Start();
    void ReadBtnClick();
    void WriteBtnClick();
    // The one way out of the window: the Close button, Escape, the window manager's close and the
    // program's exit all come here. Unsaved edits are asked about; a write in progress closes
    // the window once it is verified.
    void BitBtnCloseClick();
    void DefaultSetButtonClick();
    // Prints the settings sheet of what the window shows.
    void PrintBtnClick();
    // Prints the attentions sheet of what the warnings page shows.
    void PrintAttentionsBtnClick();
    void ResetSatButtonClick();
    bool IsUnchanged();
    // The gas spacing check before a write or a page change (model 17 with tank D on, after the
    // pointer was over the gas page): false when MODs had to move; the O2 page is then shown.
    bool EnforceModSpacing();
    // The pointer was over the gas page since the last spacing check.
    bool GasGroupTouched = false;

    // Controls (form names).
    QToolButton *ReadBtn, *WriteBtn, *PrintBtn;
    QCheckBox *CheckBoxSOS, *CheckBoxPCTime, *cbResetSat, *cbBcklOnOff, *cbPPO2MaxOff;
    QCheckBox *cbTankOnT2, *cbTankOnT3, *cbDecoGas;
    QLineEdit *eBatInfo, *eSN, *eHW, *eSW, *eAirP, *eDives, *eDiveTime, *eMaxDiveTmEver,
        *eMaxDepthEver;
    QProgressBar* ProgressBar;
    QPushButton *BitBtnClose, *DefaultSetButton, *ResetSatButton;
    QTabWidget* pcDCSettings;
    // In place of the pages while a failed read left nothing to show: what happened, what to do.
    QLabel* lNotRead;
    QWidget *tsO2Set, *tsDiveSet, *tsCompass, *tsWarnSet, *tsClockSet, *tsOtherSet, *tsPersonal;
    QGroupBox *gbInfo, *gbPersStatistic, *gbBat, *gbSafetyStop, *gbMBLevel, *gbDesat, *gbClock,
        *gbUTCOffset, *gbAlarmClock, *gbBacklight, *gbContrast, *gbCompass;
    QProgressBar* gBat; // the charge of the models outside 17-19
    QLabel* rBat[6];
    QLabel* lBat[6];
    // Dive settings.
    TStepper *eSafetyStop, *eMBLevel;
    QRadioButton *rbSafetyStopAuto, *rbSafetyStopManual, *rbSafetyStopOff;
    TRadioGroup rbGauge, rbSaltWaterCal, rbBuzzerToggle, rbPMG, rbPDIS;
    // Gases.
    TStepper *eMix[3], *ePO2MaxUser[3], *ePO2Max[3], *eMixResInt;
    QLabel* lMOD[3];
    QCheckBox* CheckBoxPair[3];
    QPushButton* ButtonDel[3];
    // Warnings (the tank warning of model 17 sits with its row).
    TStepper *eDepthLimit, *eDiveTimeLimit, *eTankWarningSL;
    TRadioGroup rbWaterContacts;
    // One row a warning, in the order of dcsettings::TWarningRow.
    QLabel* lWarning[14];
    QCheckBox *cbWarningVisual[14], *cbWarningAudible[14];
    QPushButton* PrintAttentionsBtn;
    // Clock.
    TDateTimePicker *dtpClockTime, *dtpClockDate, *dtpAlarmTm;
    QLabel *pClockTimeCover, *pClockDateCover, *eAlarmClockCover, *lClockTm, *lClockDate;
    TStepper* eUTCOffset;
    QRadioButton *rbClock24h, *rbClockAmPm, *rbAlarmOn, *rbAlarmOff;
    // Other settings and compass. The older models' units are on "Other settings", model 17's
    // (length, temperature, pressure) on "Personalization".
    TRadioGroup gbUnitsOld, gbUnitsTempOld, gbUnitsLength, gbUnitsTemp, gbUnitsPressure;
    TStepper *eBacklight, *eDisplayContrast, *eFullTank, *eAutoOff, *eDeclination;
    TStepper *eTankReserve, *eTankWarning;
    QSlider *tbDspContrast, *eWorkSens;
    QGroupBox* gbGasIntegration;
    TRadioGroup rbBarGraph, rgRBT0, rbDeclination;
    QCheckBox* cbCmpsTmOnOff;
    // Personalization.
    QComboBox *cbDisplayType, *cbLanguage, *cbWL;
    QCheckBox* cbRotateDsp;
    QGroupBox *gbScreen, *gbLanguage, *gbOwner, *gbEmergency, *gbWorkload, *gbHeartRate,
        *gbHRLimits;
    TRadioGroup rbHeartrate;
    TStepper *eMaxHR, *eBaseHR;
    QPlainTextEdit *mOwner, *mEmergency;
    QPushButton *bClearOwner, *bClearEmergency;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildPages();
    QWidget* BuildDivePage();
    QWidget* BuildClockPage();
    QWidget* BuildGasPage();
    QWidget* BuildWarningsPage();
    QWidget* BuildOtherPage();
    QWidget* BuildCompassPage();
    QWidget* BuildPersonalPage();
    // Wires the window's buttons, each page's controls, the worker and the link monitor.
    void ConnectHandlers();
    void ConnectDivePage();
    void ConnectGasPage();
    void ConnectWarningsPage();
    void ConnectClockPage();
    void ConnectOtherPage();
    void ConnectCompassPage();
    void ConnectPersonalPage();
    // Runs the handler with the item a radio group's click checked.
    void OnItem(TRadioGroup& group, std::function<void(int)> handler);

    // The part of the window without controls, on the screen: the pages below their contents.
    QRect MonitorSpare() const;
    // Closes without asking (the user answered, or the link or the worker ended the window): the
    // link closes and the window hides.
    void CloseNow();
    // The window closes once the write running now is verified (and says so to an exit waiting
    // for it).
    void CloseAfterWrite(bool close);
    void StartThread();
    // The link is open for this window (it closes after a failed exchange).
    bool Connected() const;
    void EnableControls(bool enable);
    void ShowGroups(bool visible);
    void ShowPage(QWidget* page, bool visible);
    void EnableGroups();
    void ApplyGaugeMode();
    void EnablePMGAndPDIS();
    void ShowUnits();
    void gbUnitsClick();
    void rbPsiClick();
    void ShowSettings(bool readOk);
    void SetDefaults(bool metric);
    void SnapshotAsRead();
    void SnapshotBaseline();
    void ResetProgress();
    // After a verified write: a clock read back within 10 s of the one written is taken as it,
    // and "Use PC time" is unticked.
    bool ClockMatches();

    // Dive settings page.
    void EnableSafetyStopGroup(bool available, bool showModes, bool modesEditable,
                               bool timeEditable);
    void EnableMBLevelGroup(bool available, bool editable);
    void EnableFixedGroup(TRadioGroup& group, bool available, bool editable, int fixedItem);
    void EnableDesatGroup(bool available);
    void eSafetyStopChange();
    void rbSafetyStopOffClick();
    void eMBLevelChange();
    void rbBuzzerToggleClick();
    void cbResetSatClick();
    bool AskSafetyCode(const QString& title, const QString& warning1, const QString& warning2,
                       const QString& instruction);

    // Clock page.
    void EnableAlarmClockGroup(bool available, bool editable, bool alarmOn);
    void eInternTimeChange(bool fromDate);
    void eUTCOffsetChange();
    void eAMPMFormatEnable();
    void eClockAlarmEnable();
    void eAlarmTimeChange();
    void CheckBoxPCTimeClick();
    void RefreshPCTimePanels(bool timeOnly);
    void SetPickers();
    // Takes what is being typed into the pickers, before the values are compared, written or the
    // window closes: false when a picker refused its text (it says so and shows its value).
    bool CommitPickers();
    // The form of each picker's text as the hints beside them give it.
    void NamePickerForms();

    // Warnings page.
    void ShowWarnings();
    void EnableLimitEdits();
    void KeepWarningTextsWhole();

    // Gas page.
    void ShowMods();
    void MixChange(int tank, int position);
    void EnableTankOnBoxes();
    void TankOnClick();
    void ShowGasValues();
    void ShowGasLayout(const gasrules::TGasPage& page);
    void ShowGasNotices(const gasrules::TGasNotices& notices, bool modNoticeOnce);
    void RaiseUnsetTankLimit(int tank);
    void eMixResIntChange();

    // Other settings page; ShowOtherPages fills it, the compass and the personalization.
    void ShowOtherPages();
    void ShowGasIntegration();
    void EnableTankWarningSL();
    // "push on/ push off" on model 17 and the Rul 2G only; the time edit where the computer lets
    // it be edited.
    void EnableBacklightGroup(bool available, bool editable);
    void eBacklightChange();
    void cbBcklOnOffClick();

    // Compass page.
    void EnableCompassGroup(bool available, bool editable);
    void ShowAutoOffTime();
    void ShowDeclination();

    // Personalization page.
    void EnableWorkloadGroup();
    void ApplyWorkload();
    void ShowHeartRates();
    void FillLanguageList();
    void ShowPersonalTexts();
    // The owner and emergency texts. An edit is checked once it is done, by a queued call: never
    // inside the editor's own edit (a paste), whose document must not be replaced under it.
    struct TTextField {
        QPlainTextEdit* Editor = nullptr;
        std::string TDCSettings::*Field = nullptr;
        const char* Name = "";
        QString Accepted; // the text as last taken (or shown from the computer)
        bool Due = false; // edited since the last check
    };
    void TextEdited(TTextField& text);
    // Takes the edit into Work, or refuses it whole: the text before it comes back and a message
    // names the field and the rule.
    void CheckText(TTextField& text);
    // Runs the checks still due, before the values are compared, written or the window closes.
    void CheckTexts();

    TLinkMonitor& monitor_;
    std::unique_ptr<TDCSettingsThread> thread_;
    TDCSettings work_, asRead_, baseline_;
    bool writeMode_ = false;
    bool editable_ = false;
    bool defaultsPending_ = false;
    bool clockChanged_ = false;
    bool updating_ = false;
    bool resetSatArmed_ = false;
    bool backlightEditable_ = false; // the backlight time, unless push on/push off
    // The groups were disabled without a read that fills the pages again (a failed read, an open
    // of the link again): enabling the controls enables them by Work.
    bool restoreGroups_ = false;
    // Close was asked while a write ran: the window closes once the write verified.
    bool closeAfterWrite_ = false;
    bool lastWriteVerified_ = false;
    int readDelay_ = 30;
    int currentPage_ = 0;
    bool mix80Notice_[3] = {false, false, false};
    bool modShown_[3] = {false, false, false};
    bool modNoticeShown_ = false;      // the tank-1/tank-D MOD notice, once per read
    int raisedMixMin_[3] = {0, 0, 0};  // lowest position of an unset tank, raised for spacing
    std::vector<int> workloadChoices_; // TWorkload of each item of cbWL
    TTextField texts_[2];              // owner, emergency
    QString clockFormat_;
    QTimer* pcClock_;
    TLinkFormPlacement placement_{DCSettingsSection};
};
