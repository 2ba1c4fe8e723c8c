#include "link/ui/DCSettingsWindow.h"

#include "core/base/AppContext.h"
#include "link/CommandTable.h"
#include "link/DCSettingsThread.h"
#include "link/DCSettingsValues.h"
#include "link/DCSettingsWarnings.h"
#include "link/DynaIrDA.h"
#include "link/LinkMonitor.h"
#include "link/gas/GasRules.h"
#include "link/ui/AccessCodeDialog.h"
#include "link/ui/DCSettingsSheetSnapshot.h"
#include "link/ui/DefaultSetDialog.h"
#include "link/ui/Stepper.h"
#include "platform/time/DateTime.h"
#include "print/SettingsSheets.h"
#include "print/ui/PrintDialog.h"
#include "print/ui/ReportForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace dcsettings;

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The pickers show the computer's local time as it stands, without the PC's zone rules.
QDateTime PickerDateTime(double day) {
    const double whole = std::floor(day);
    const auto ms = qint64(std::llround((day - whole) * 86400000.0));
    return QDateTime(DateOfDay(qint64(whole)), QTime(0, 0), Qt::UTC).addMSecs(ms);
}

double DayOfPicker(const QDateTime& t) {
    const QDateTime utc = t.toUTC();
    return double(DayOf(utc.date())) + utc.time().msecsSinceStartOfDay() / 86400000.0;
}

QLineEdit* InfoEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}

TStepper* Stepper(QWidget* parent, const char* name, int min, int max, int step,
                  const QString& suffix) {
    auto* s = new TStepper(parent);
    s->setObjectName(QLatin1String(name));
    s->SetRange(min, max, step);
    s->SetSuffix(suffix);
    return s;
}

TRadioGroup Radios(QWidget* parent, const char* name, const QString& title,
                   const QStringList& items) {
    TRadioGroup g;
    g.Box = new QGroupBox(title, parent);
    g.Box->setObjectName(QLatin1String(name));
    g.Buttons = new QButtonGroup(g.Box);
    auto* layout = new QHBoxLayout(g.Box);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], g.Box);
        b->setObjectName(QLatin1String(name) + QString::number(i));
        g.Buttons->addButton(b, i);
        layout->addWidget(b);
    }
    return g;
}

QGroupBox* Group(QWidget* parent, const char* name, const QString& title) {
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(QLatin1String(name));
    return g;
}

// A control's own enabled flag, whatever its parents are (they are disabled while a read runs).
bool OwnEnabled(const QWidget* w) {
    return w->isEnabledTo(w->parentWidget());
}

void Grey(QWidget* w, bool grey) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, grey ? QColor(Qt::gray) : QColor(Qt::black));
    w->setPalette(p);
}

} // namespace

int TRadioGroup::Item() const {
    return Buttons->checkedId();
}

void TRadioGroup::SetItem(int item) {
    if (QAbstractButton* b = Buttons->button(item))
        b->setChecked(true);
}

QAbstractButton* TRadioGroup::Button(int item) const {
    return Buttons->button(item);
}

TDiveComputerSettings::TDiveComputerSettings(TLinkMonitor& monitor, QWidget* parent)
    : QDialog(parent), monitor_(monitor), thread_(std::make_unique<TDCSettingsThread>(monitor)) {
    setObjectName(QStringLiteral("DiveComputerSettings"));
    setWindowTitle(QStringLiteral("Dive Computer Settings"));
    setProperty("helpContext", 105); // its page of the user guide
    RunDialog = [](QDialog& d) { return d.exec(); };
    BuildPages();
    ConnectHandlers();
    work_.DeviceId = 0;
    readDelay_ = 30;
    resize(797, 797 * 564 / 797);
    ShowGroups(false);
}

TDiveComputerSettings::~TDiveComputerSettings() = default;

bool TDiveComputerSettings::Busy() const {
    return thread_->Running();
}

void TDiveComputerSettings::BuildPages() {
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto tool = [this, top](const char* name, const QString& hint, const QString& text) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(hint);
        top->addWidget(b);
        return b;
    };
    ReadBtn = tool("ReadBtn", QStringLiteral("Read"), QStringLiteral("Read"));
    WriteBtn = tool("WriteBtn", QStringLiteral("Write"), QStringLiteral("Write"));
    PrintBtn = tool("PrintBtn", QStringLiteral("Print this window"), QStringLiteral("Print"));
    PrintBtn->setEnabled(false);
    CheckBoxSOS = new QCheckBox(QStringLiteral("SOS mode !!!"), this);
    CheckBoxSOS->setObjectName(QStringLiteral("CheckBoxSOS"));
    CheckBoxSOS->setEnabled(false);
    CheckBoxSOS->hide();
    top->addWidget(CheckBoxSOS);
    eBatInfo = InfoEdit(this, "eBatInfo");
    top->addWidget(eBatInfo, 1);
    root->addLayout(top);

    auto* middle = new QHBoxLayout;
    auto* side = new QVBoxLayout;
    gbInfo = Group(this, "gbInfo", QStringLiteral("Info"));
    auto* info = new QFormLayout(gbInfo);
    eSN = InfoEdit(gbInfo, "eSN");
    eHW = InfoEdit(gbInfo, "eHW");
    eSW = InfoEdit(gbInfo, "eSW");
    eAirP = InfoEdit(gbInfo, "eAirP");
    info->addRow(QStringLiteral("Serial number:"), eSN);
    info->addRow(QStringLiteral("Hardware:"), eHW);
    info->addRow(QStringLiteral("Software:"), eSW);
    info->addRow(QStringLiteral("Air pressure:"), eAirP);
    side->addWidget(gbInfo);
    gbPersStatistic = Group(this, "gbPersStatistic", QStringLiteral("Personal statistic"));
    auto* stats = new QFormLayout(gbPersStatistic);
    eDives = InfoEdit(gbPersStatistic, "eDives");
    eDiveTime = InfoEdit(gbPersStatistic, "eDiveTime");
    eMaxDiveTmEver = InfoEdit(gbPersStatistic, "eMaxDiveTmEver");
    eMaxDepthEver = InfoEdit(gbPersStatistic, "eMaxDepthEver");
    stats->addRow(QStringLiteral("Dives:"), eDives);
    stats->addRow(QStringLiteral("Dive time:"), eDiveTime);
    stats->addRow(QStringLiteral("Longest dive:"), eMaxDiveTmEver);
    stats->addRow(QStringLiteral("Deepest dive:"), eMaxDepthEver);
    side->addWidget(gbPersStatistic);
    gbBat = Group(this, "gbBat", QStringLiteral("Battery"));
    auto* bat = new QGridLayout(gbBat);
    for (int i = 0; i < 6; ++i) {
        rBat[i] = new QLabel(gbBat);
        rBat[i]->setObjectName(QStringLiteral("rBat%1").arg(i + 1));
        rBat[i]->setFixedSize(24, 12);
        rBat[i]->setAutoFillBackground(true);
        rBat[i]->setFrameShape(QFrame::Box);
        lBat[i] = new QLabel(gbBat);
        bat->addWidget(rBat[i], i, 0);
        bat->addWidget(lBat[i], i, 1);
    }
    side->addWidget(gbBat);
    side->addStretch();
    middle->addLayout(side);

    pcDCSettings = new QTabWidget(this);
    pcDCSettings->setObjectName(QStringLiteral("pcDCSettings"));
    tsO2Set = BuildGasPage();
    tsDiveSet = BuildDivePage();
    tsCompass = BuildCompassPage();
    tsWarnSet = BuildWarningsPage();
    tsClockSet = BuildClockPage();
    tsOtherSet = BuildOtherPage();
    tsPersonal = BuildPersonalPage();
    middle->addWidget(pcDCSettings, 1);
    root->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 15);
    ProgressBar->setValue(0);
    DefaultSetButton = new QPushButton(QStringLiteral("Reset to default settings"), this);
    DefaultSetButton->setObjectName(QStringLiteral("DefaultSetButton"));
    BitBtnClose = new QPushButton(QStringLiteral("Close"), this);
    BitBtnClose->setObjectName(QStringLiteral("BitBtnClose"));
    bottom->addWidget(ProgressBar, 1);
    bottom->addWidget(DefaultSetButton);
    bottom->addWidget(BitBtnClose);
    root->addLayout(bottom);
}

QWidget* TDiveComputerSettings::BuildGasPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsO2Set"));
    auto* grid = new QGridLayout(page);
    const QString names[] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("D")};
    grid->addWidget(new QLabel(QStringLiteral("O2"), page), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("ppO2 max user"), page), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("ppO2 max"), page), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("MOD"), page), 0, 4);
    for (int t = 0; t < 3; ++t) {
        const QByteArray n = QByteArray::number(t + 1);
        grid->addWidget(new QLabel(names[t], page), t + 1, 0);
        eMix[t] = Stepper(page, "eMixT" + n, 0, 100, 1, QStringLiteral(" %"));
        auto bar = [](int mbar) { return QString::number(mbar / 1000.0, 'f', 2) + " bar"; };
        ePO2MaxUser[t] = Stepper(page, "ePO2MaxUser" + n, 1000, 1950, 50, {});
        ePO2MaxUser[t]->SetFormatter(bar);
        ePO2Max[t] = Stepper(page, "ePO2Max" + n, 1000, 1950, 50, {});
        ePO2Max[t]->SetFormatter(bar);
        lMOD[t] = new QLabel(QStringLiteral("--"), page);
        grid->addWidget(eMix[t], t + 1, 1);
        grid->addWidget(ePO2MaxUser[t], t + 1, 2);
        grid->addWidget(ePO2Max[t], t + 1, 3);
        grid->addWidget(lMOD[t], t + 1, 4);
    }
    cbTankOnT2 = new QCheckBox(page);
    cbTankOnT2->setObjectName(QStringLiteral("cbTankOnT2"));
    cbTankOnT3 = new QCheckBox(page);
    cbTankOnT3->setObjectName(QStringLiteral("cbTankOnT3"));
    grid->addWidget(cbTankOnT2, 2, 5);
    grid->addWidget(cbTankOnT3, 3, 5);
    eMixResInt = Stepper(page, "eMixResInt", 0, 15, 1, {});
    eMixResInt->SetFormatter([](int step) { return Q(MixResetText(MixResetHoursOfStep(step))); });
    grid->addWidget(new QLabel(QStringLiteral("Premix reset:"), page), 4, 0, 1, 2);
    grid->addWidget(eMixResInt, 4, 2);
    cbDecoGas = new QCheckBox(QStringLiteral("Enable deco gas option"), page);
    cbDecoGas->setObjectName(QStringLiteral("cbDecoGas"));
    cbPPO2MaxOff = new QCheckBox(QStringLiteral("set ppO2max to OFF"), page);
    cbPPO2MaxOff->setObjectName(QStringLiteral("cbPPO2MaxOff"));
    grid->addWidget(cbDecoGas, 5, 0, 1, 3);
    grid->addWidget(cbPPO2MaxOff, 6, 0, 1, 3);
    grid->setRowStretch(7, 1);
    pcDCSettings->addTab(page, QStringLiteral("O2 settings"));
    return page;
}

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
    eSafetyStop = Stepper(gbSafetyStop, "eSafetyStop", 1, 5, 1, QStringLiteral(" min."));
    ss->addWidget(eSafetyStop);
    grid->addWidget(gbSafetyStop, 0, 0);

    gbMBLevel = Group(page, "gbMBLevel", QStringLiteral("MB level"));
    eMBLevel = Stepper(gbMBLevel, "eMBLevel", 0, 5, 1, {});
    eMBLevel->SetFormatter([](int v) { return QStringLiteral("L ") + QString::number(v); });
    (new QHBoxLayout(gbMBLevel))->addWidget(eMBLevel);
    grid->addWidget(gbMBLevel, 0, 1);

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
    ResetSatButton = new QPushButton(QStringLiteral("Desaturate"), gbDesat);
    ResetSatButton->setObjectName(QStringLiteral("ResetSatButton"));
    cbResetSat = new QCheckBox(QStringLiteral("Disabled"), gbDesat);
    cbResetSat->setObjectName(QStringLiteral("cbResetSat"));
    desat->addWidget(ResetSatButton);
    desat->addWidget(cbResetSat);
    grid->addWidget(gbDesat, 3, 1);
    grid->setRowStretch(4, 1);
    pcDCSettings->addTab(page, QStringLiteral("Dive settings"));
    return page;
}

QWidget* TDiveComputerSettings::BuildCompassPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsCompass"));
    auto* layout = new QVBoxLayout(page);
    gbCompass = Group(page, "gbCompass", QStringLiteral("Digital compass"));
    auto* form = new QFormLayout(gbCompass);
    eAutoOff = Stepper(gbCompass, "eAutoOff", 0, 255, 1, QStringLiteral(" s"));
    eDeclination = Stepper(gbCompass, "eDeclination", 0, 90, 1, QStringLiteral(" \u00B0"));
    form->addRow(QStringLiteral("Auto-off time:"), eAutoOff);
    form->addRow(QStringLiteral("Declination:"), eDeclination);
    rbDeclination = Radios(gbCompass, "rbDeclination", QStringLiteral("Declination direction"),
                           {QStringLiteral("East"), QStringLiteral("West")});
    form->addRow(rbDeclination.Box);
    layout->addWidget(gbCompass);
    layout->addStretch();
    pcDCSettings->addTab(page, QStringLiteral("Digital compass"));
    return page;
}

QWidget* TDiveComputerSettings::BuildWarningsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsWarnSet"));
    auto* form = new QFormLayout(page);
    eDepthLimit = Stepper(page, "eDepthLimit", 5, 100, 5, QStringLiteral(" m"));
    eDiveTimeLimit = Stepper(page, "eDiveTimeLimit", 0, 999, 1, QStringLiteral(" min"));
    eTankReserve = Stepper(page, "eTankReserve", 20, 120, 5, QStringLiteral(" bar"));
    eTankWarning = Stepper(page, "eTankWarning", 50, 200, 5, QStringLiteral(" bar"));
    form->addRow(QStringLiteral("Depth limit:"), eDepthLimit);
    form->addRow(QStringLiteral("Dive time limit:"), eDiveTimeLimit);
    form->addRow(QStringLiteral("Tank reserve:"), eTankReserve);
    form->addRow(QStringLiteral("Tank warning:"), eTankWarning);
    rbWaterContacts = Radios(page, "rbWaterContacts", QStringLiteral("Water contacts"),
                             {QStringLiteral("On"), QStringLiteral("Off")});
    form->addRow(rbWaterContacts.Box);
    static const char* const rows[WarningRowCount][2] = {
        {"MaxDepth", "Maximum depth is reached"},
        {"DiveTm", "Maximum dive time is reached"},
        {"PPO2", "Maximum operating depth / max. ppO2 is reached"},
        {"CNSO2", "CNS O2 reaches 75%"},
        {"MBNoStopEnd", "No-stop time = 2 minutes"},
        {"NoStopEnd", "L0 no-stop time = 2 minutes"},
        {"MBStopStart", "Entering level stops"},
        {"MBStopMissed", "MB level stop ignored"},
        {"DecoMBStart", "Entering decompression when diving with MB level L1-L5"},
        {"DecoStart", "Entering decompression when diving with MB level L0"},
        {"ReduceMB", "MB level reduced"},
        {"AirAttentionOn", "Air integration: RBT < 3 minutes + tank pressure has reached set "
                           "warning level + increased workload"},
        {"TankSwitch", "Depth for tank switch has been reached"},
        {"RBTAlarmWarn", "RBT=0 when more than 1 gas is used: toggle between attention beep (box "
                         "not checked) and alarm (box checked)"},
    };
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Visual"), page), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Audible"), page), 0, 2);
    for (int r = 0; r < WarningRowCount; ++r) {
        const QString name = QLatin1String(rows[r][0]);
        lWarning[r] = new QLabel(QString::fromUtf8(rows[r][1]), page);
        lWarning[r]->setObjectName(QStringLiteral("Label") + name);
        lWarning[r]->setWordWrap(true);
        cbWarningVisual[r] = new QCheckBox(page);
        cbWarningVisual[r]->setObjectName(QStringLiteral("cb") + name + QStringLiteral("Visual"));
        cbWarningAudible[r] = new QCheckBox(page);
        cbWarningAudible[r]->setObjectName(QStringLiteral("cb") + name + QStringLiteral("Audible"));
        grid->addWidget(lWarning[r], r + 1, 0);
        grid->addWidget(cbWarningVisual[r], r + 1, 1);
        grid->addWidget(cbWarningAudible[r], r + 1, 2);
    }
    form->addRow(grid);
    pcDCSettings->addTab(page, QStringLiteral("Warnings settings"));
    return page;
}

QWidget* TDiveComputerSettings::BuildClockPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsClockSet"));
    auto* grid = new QGridLayout(page);
    gbClock = Group(page, "gbClock", QStringLiteral("Clock"));
    auto* clock = new QGridLayout(gbClock);
    auto picker = [](QWidget* parent, const char* name) {
        auto* p = new QDateTimeEdit(parent);
        p->setObjectName(QLatin1String(name));
        p->setTimeSpec(Qt::UTC);
        return p;
    };
    dtpClockTime = picker(gbClock, "dtpClockTime");
    dtpClockDate = picker(gbClock, "dtpClockDate");
    dtpClockDate->setDateRange(QDate(2001, 1, 1), QDate(2067, 12, 31));
    auto cover = [](QWidget* parent, const char* name) {
        auto* c = new QLabel(QStringLiteral("--"), parent);
        c->setObjectName(QLatin1String(name));
        c->setAutoFillBackground(true);
        c->setFrameShape(QFrame::Panel);
        return c;
    };
    pClockTimeCover = cover(gbClock, "pClockTimeCover");
    pClockDateCover = cover(gbClock, "pClockDateCover");
    lClockTm = new QLabel(QStringLiteral("hh:mm:ss"), gbClock);
    lClockDate = new QLabel(QStringLiteral("dd.mm.yy"), gbClock);
    clock->addWidget(new QLabel(QStringLiteral("Time:"), gbClock), 0, 0);
    clock->addWidget(dtpClockTime, 0, 1);
    clock->addWidget(pClockTimeCover, 0, 1);
    clock->addWidget(lClockTm, 0, 2);
    clock->addWidget(new QLabel(QStringLiteral("Date:"), gbClock), 1, 0);
    clock->addWidget(dtpClockDate, 1, 1);
    clock->addWidget(pClockDateCover, 1, 1);
    clock->addWidget(lClockDate, 1, 2);
    rbClock24h = new QRadioButton(QStringLiteral("24h"), gbClock);
    rbClock24h->setObjectName(QStringLiteral("rbClock24h"));
    rbClockAmPm = new QRadioButton(QStringLiteral("am/pm"), gbClock);
    rbClockAmPm->setObjectName(QStringLiteral("rbClockAmPm"));
    clock->addWidget(rbClock24h, 2, 1);
    clock->addWidget(rbClockAmPm, 2, 2);
    CheckBoxPCTime = new QCheckBox(QStringLiteral("Use PC time"), gbClock);
    CheckBoxPCTime->setObjectName(QStringLiteral("CheckBoxPCTime"));
    clock->addWidget(CheckBoxPCTime, 3, 1);
    grid->addWidget(gbClock, 0, 0);

    gbUTCOffset = Group(page, "gbUTCOffset", QStringLiteral("UTC offset"));
    eUTCOffset = Stepper(gbUTCOffset, "eUTCOffset", -780, 780, 15, {});
    eUTCOffset->SetFormatter([](int v) { return Q(UTCOffsetText(v)); });
    (new QHBoxLayout(gbUTCOffset))->addWidget(eUTCOffset);
    grid->addWidget(gbUTCOffset, 1, 0);

    gbAlarmClock = Group(page, "gbAlarmClock", QStringLiteral("Alarm clock"));
    auto* alarm = new QGridLayout(gbAlarmClock);
    rbAlarmOn = new QRadioButton(QStringLiteral("On"), gbAlarmClock);
    rbAlarmOn->setObjectName(QStringLiteral("rbAlarmOn"));
    rbAlarmOff = new QRadioButton(QStringLiteral("Off"), gbAlarmClock);
    rbAlarmOff->setObjectName(QStringLiteral("rbAlarmOff"));
    dtpAlarmTm = picker(gbAlarmClock, "dtpAlarmTm");
    eAlarmClockCover = cover(gbAlarmClock, "eAlarmClockCover");
    alarm->addWidget(rbAlarmOn, 0, 0);
    alarm->addWidget(rbAlarmOff, 1, 0);
    alarm->addWidget(dtpAlarmTm, 0, 1);
    alarm->addWidget(eAlarmClockCover, 0, 1);
    grid->addWidget(gbAlarmClock, 0, 1);
    grid->setRowStretch(2, 1);
    pcClock_ = new QTimer(this);
    pcClock_->setInterval(1000);
    pcDCSettings->addTab(page, QStringLiteral("Clock settings"));
    return page;
}

QWidget* TDiveComputerSettings::BuildOtherPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsOtherSet"));
    auto* grid = new QGridLayout(page);
    gbUnitsOld = Radios(page, "gbUnitsOld", QStringLiteral("Unit system"),
                        {QStringLiteral("Metric"), QStringLiteral("Imperial")});
    gbUnitsLength = Radios(page, "gbUnitsLength", QStringLiteral("Length"),
                           {QStringLiteral("m"), QStringLiteral("ft")});
    gbUnitsTemp = Radios(page, "gbUnitsTemp", QStringLiteral("Temperature"),
                         {QStringLiteral("\u00B0C"), QStringLiteral("\u00B0F")});
    gbUnitsPressure = Radios(page, "gbUnitsPressure", QStringLiteral("Pressure"),
                             {QStringLiteral("bar"), QStringLiteral("psi")});
    grid->addWidget(gbUnitsOld.Box, 0, 0);
    grid->addWidget(gbUnitsLength.Box, 1, 0);
    grid->addWidget(gbUnitsTemp.Box, 1, 1);
    grid->addWidget(gbUnitsPressure.Box, 1, 2);
    gbBacklight = Group(page, "gbBacklight", QStringLiteral("Backlight"));
    auto* bl = new QHBoxLayout(gbBacklight);
    eBacklight = Stepper(gbBacklight, "eBacklight", 0, 60, 1, QStringLiteral(" s"));
    cbBcklOnOff = new QCheckBox(QStringLiteral("push on/ push off"), gbBacklight);
    cbBcklOnOff->setObjectName(QStringLiteral("cbBcklOnOff"));
    bl->addWidget(eBacklight);
    bl->addWidget(cbBcklOnOff);
    grid->addWidget(gbBacklight, 2, 0);
    gbContrast = Group(page, "gbContrast", QStringLiteral("Display contrast"));
    eDisplayContrast = Stepper(gbContrast, "eDisplayContrast", 0, 255, 1, {});
    (new QHBoxLayout(gbContrast))->addWidget(eDisplayContrast);
    grid->addWidget(gbContrast, 2, 1);
    cbDisplayType = new QComboBox(page);
    cbDisplayType->setObjectName(QStringLiteral("cbDisplayType"));
    cbDisplayType->addItems({QStringLiteral("Classic"), QStringLiteral("Classic with grid"),
                             QStringLiteral("Light"), QStringLiteral("Full")});
    cbLanguage = new QComboBox(page);
    cbLanguage->setObjectName(QStringLiteral("cbLanguage"));
    grid->addWidget(new QLabel(QStringLiteral("Screen configuration:"), page), 3, 0);
    grid->addWidget(cbDisplayType, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Language:"), page), 4, 0);
    grid->addWidget(cbLanguage, 4, 1);
    eFullTank = Stepper(page, "eFullTank", 100, 300, 10, QStringLiteral(" bar"));
    grid->addWidget(new QLabel(QStringLiteral("Full tank pressure:"), page), 5, 0);
    grid->addWidget(eFullTank, 5, 1);
    gbWorkload = Group(page, "gbWorkload", QStringLiteral("Workload"));
    grid->addWidget(gbWorkload, 6, 0, 1, 3);
    grid->setRowStretch(7, 1);
    pcDCSettings->addTab(page, QStringLiteral("Other settings"));
    return page;
}

QWidget* TDiveComputerSettings::BuildPersonalPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsPersonal"));
    auto* form = new QFormLayout(page);
    mOwner = new QPlainTextEdit(page);
    mOwner->setObjectName(QStringLiteral("mOwner"));
    mEmergency = new QPlainTextEdit(page);
    mEmergency->setObjectName(QStringLiteral("mEmergency"));
    form->addRow(QStringLiteral("Owner information:"), mOwner);
    form->addRow(QStringLiteral("Emergency information:"), mEmergency);
    pcDCSettings->addTab(page, QStringLiteral("Personalization"));
    return page;
}

void TDiveComputerSettings::ConnectHandlers() {
    connect(ReadBtn, &QToolButton::clicked, this, &TDiveComputerSettings::ReadBtnClick);
    connect(PrintBtn, &QToolButton::clicked, this, &TDiveComputerSettings::PrintBtnClick);
    connect(WriteBtn, &QToolButton::clicked, this, &TDiveComputerSettings::WriteBtnClick);
    connect(BitBtnClose, &QPushButton::clicked, this, &TDiveComputerSettings::BitBtnCloseClick);
    connect(DefaultSetButton, &QPushButton::clicked, this,
            &TDiveComputerSettings::DefaultSetButtonClick);
    connect(ResetSatButton, &QPushButton::clicked, this,
            &TDiveComputerSettings::ResetSatButtonClick);

    // Dive settings.
    connect(eSafetyStop, &TStepper::valueChanged, this, &TDiveComputerSettings::eSafetyStopChange);
    for (QRadioButton* b : {rbSafetyStopAuto, rbSafetyStopManual, rbSafetyStopOff})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                rbSafetyStopOffClick();
        });
    connect(eMBLevel, &TStepper::valueChanged, this, &TDiveComputerSettings::eMBLevelChange);
    auto onItem = [this](TRadioGroup& g, std::function<void(int)> handler) {
        connect(g.Buttons, &QButtonGroup::idToggled, this, [handler](int id, bool on) {
            if (on)
                handler(id);
        });
    };
    onItem(rbGauge, [this](int item) {
        work_.SetGaugeMode(item == 0);
        ApplyGaugeMode();
    });
    onItem(rbSaltWaterCal, [this](int item) {
        work_.SetSaltWater(item == 1);
        ShowUnits();
    });
    onItem(rbBuzzerToggle, [this](int) { rbBuzzerToggleClick(); });
    onItem(rbPMG, [this](int item) { work_.SetPMG(item == 0); });
    onItem(rbPDIS, [this](int item) { work_.SetPDIS(item == 0); });
    onItem(rbWaterContacts, [this](int item) { work_.SetWaterContacts(item == 0); });
    connect(cbResetSat, &QCheckBox::toggled, this, &TDiveComputerSettings::cbResetSatClick);

    // Gases: the values go into Work as they stand.
    for (int t = 0; t < 3; ++t) {
        connect(eMix[t], &TStepper::valueChanged, this, [this, t](int v) {
            if (t == 0)
                work_.MixT1 = std::uint8_t(v);
            else if (t == 1)
                work_.SetMixT2(std::uint8_t(v));
            else
                work_.SetMixT3(std::uint8_t(v));
            MixChange(t);
        });
        connect(ePO2MaxUser[t], &TStepper::valueChanged, this, [this, t](int v) {
            (t == 0   ? work_.PPO2MaxUser
             : t == 1 ? work_.PPO2MaxT2User
                      : work_.PPO2MaxT3User) = std::uint16_t(v);
            ShowMods();
        });
        connect(ePO2Max[t], &TStepper::valueChanged, this, [this, t](int v) {
            (t == 0   ? work_.PPO2Max
             : t == 1 ? work_.PPO2MaxT2
                      : work_.PPO2MaxT3) = std::uint16_t(v);
            ShowMods();
        });
    }
    connect(cbTankOnT2, &QCheckBox::toggled, this, [this] { TankOnClick(); });
    connect(cbTankOnT3, &QCheckBox::toggled, this, [this] { TankOnClick(); });
    tsO2Set->setMouseTracking(true);
    tsO2Set->installEventFilter(this);
    // Leaving the gas page runs the spacing check; when MODs moved the page stays.
    connect(pcDCSettings, &QTabWidget::currentChanged, this, [this](int index) {
        if (pcDCSettings->widget(currentPage_) == tsO2Set && index != currentPage_ &&
            !EnforceModSpacing())
            return; // EnforceModSpacing showed the O2 page again
        currentPage_ = pcDCSettings->currentIndex();
    });
    connect(eMixResInt, &TStepper::valueChanged, this, &TDiveComputerSettings::eMixResIntChange);

    // Warnings: a click changes the switch words; the boxes it couples follow.
    for (int r = 0; r < WarningRowCount; ++r)
        for (const bool audible : {false, true}) {
            QCheckBox* box = audible ? cbWarningAudible[r] : cbWarningVisual[r];
            connect(box, &QCheckBox::clicked, this, [this, r, audible](bool checked) {
                for (const TWarningBoxChange& c :
                     ClickWarning(work_, TWarningRow(r), audible, checked)) {
                    QCheckBox* other =
                        c.Audible ? cbWarningAudible[int(c.Row)] : cbWarningVisual[int(c.Row)];
                    other->setChecked(c.Checked);
                }
                EnableLimitEdits();
            });
        }
    connect(eDepthLimit, &TStepper::valueChanged, this, [this](int p) {
        work_.DepthLimit = DepthLimitOfPosition(p, work_.IsFeet(), work_.IsSaltWater());
    });
    connect(eDiveTimeLimit, &TStepper::valueChanged, this,
            [this](int v) { work_.DiveTimeLimit = std::uint16_t(v); });
    connect(eTankReserve, &TStepper::valueChanged, this, [this](int p) {
        work_.TankReserve = TankPressureOfPosition(TTankPressure::Reserve, p, PressureInPsi(work_));
    });
    connect(eTankWarning, &TStepper::valueChanged, this, [this](int p) {
        work_.TankWarning = TankPressureOfPosition(TTankPressure::Warning, p, PressureInPsi(work_));
    });
    connect(eFullTank, &TStepper::valueChanged, this, [this](int p) {
        work_.FullTankPressure =
            TankPressureOfPosition(TTankPressure::FullTank, p, PressureInPsi(work_));
    });

    // Clock.
    connect(dtpClockTime, &QDateTimeEdit::dateTimeChanged, this,
            [this] { eInternTimeChange(false); });
    connect(dtpClockDate, &QDateTimeEdit::dateTimeChanged, this,
            [this] { eInternTimeChange(true); });
    connect(eUTCOffset, &TStepper::valueChanged, this, &TDiveComputerSettings::eUTCOffsetChange);
    for (QRadioButton* b : {rbClock24h, rbClockAmPm})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                eAMPMFormatEnable();
        });
    for (QRadioButton* b : {rbAlarmOn, rbAlarmOff})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                eClockAlarmEnable();
        });
    connect(dtpAlarmTm, &QDateTimeEdit::dateTimeChanged, this,
            &TDiveComputerSettings::eAlarmTimeChange);
    connect(CheckBoxPCTime, &QCheckBox::toggled, this, &TDiveComputerSettings::CheckBoxPCTimeClick);
    connect(pcClock_, &QTimer::timeout, this, [this] { RefreshPCTimePanels(true); });

    // Other settings.
    connect(eBacklight, &TStepper::valueChanged, this, &TDiveComputerSettings::eBacklightChange);
    connect(cbBcklOnOff, &QCheckBox::toggled, this, &TDiveComputerSettings::cbBcklOnOffClick);
    onItem(gbUnitsOld, [this](int) { gbUnitsClick(); });
    onItem(gbUnitsLength, [this](int) { gbUnitsClick(); });
    onItem(gbUnitsTemp, [this](int item) { work_.SetFahrenheit(item == 1); });
    onItem(gbUnitsPressure, [this](int) { rbPsiClick(); });
    connect(eDisplayContrast, &TStepper::valueChanged, this,
            [this](int v) { work_.DisplayContrast = std::uint8_t(v); });
    connect(cbDisplayType, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (work_.IsZenthra() && i >= 0)
            work_.DisplayType = std::uint8_t(i);
    });
    connect(eAutoOff, &TStepper::valueChanged, this,
            [this](int v) { work_.AutoOffTime = std::uint16_t(v); });

    // The worker.
    TDCSettingsThread* t = thread_.get();
    connect(t, &TDCSettingsThread::progressMaximum, this,
            [this](int m) { ProgressBar->setMaximum(m); });
    connect(t, &TDCSettingsThread::progressLowered, this,
            [this](int by) { ProgressBar->setMaximum(ProgressBar->maximum() - by); });
    connect(t, &TDCSettingsThread::progressStepped, this,
            [this] { ProgressBar->setValue(ProgressBar->value() + 1); });
    connect(t, &TDCSettingsThread::settingsRead, this, [this](const TDCSettings& s, bool ok) {
        work_ = s;
        SnapshotAsRead();
        ShowSettings(ok);
    });
    connect(t, &TDCSettingsThread::asReadTaken, this, [this](const TDCSettings& s) {
        clockChanged_ = CheckBoxPCTime->isChecked() || work_.DeviceClock != asRead_.DeviceClock;
        asRead_ = s;
    });
    connect(t, &TDCSettingsThread::verified, this, [this](const TDCSettings& s, bool ok) {
        work_ = s;
        if (ok)
            ClockMatches();
        SnapshotBaseline();
    });
    connect(t, &TDCSettingsThread::progressReset, this, &TDiveComputerSettings::ResetProgress);
    connect(t, &TDCSettingsThread::windowClose, this, [this] {
        if (isVisible())
            close();
    });
    // Messages wait for the user without holding the worker up.
    connect(
        t, &TDCSettingsThread::message, this,
        [](const QString& text) {
            prompts().beep(platform::Beep::Warning);
            prompts().warning(text);
        },
        Qt::QueuedConnection);

    // The link monitor.
    connect(&monitor_, &TLinkMonitor::clientStart, this, [this](TClientMode mode) {
        if (mode == TClientMode::Settings)
            Start();
    });
    connect(&monitor_, &TLinkMonitor::clientStopRequested, this, [this](TClientMode mode) {
        if (mode == TClientMode::Settings)
            thread_->Stop();
    });
    connect(&monitor_, &TLinkMonitor::clientWindowClose, this, [this](TClientMode mode) {
        if (mode == TClientMode::Settings && isVisible())
            close();
    });
}

void TDiveComputerSettings::Start() {
    show();
    writeMode_ = false;
    StartThread();
}

void TDiveComputerSettings::StartThread() {
    EnableControls(false);
    thread_->WriteMode = writeMode_;
    thread_->Work = work_;
    thread_->AsRead = asRead_;
    thread_->UsePCTime = CheckBoxPCTime->isChecked();
    thread_->Start();
}

void TDiveComputerSettings::ReadBtnClick() {
    BitBtnClose->setFocus();
    writeMode_ = false;
    StartThread();
}

void TDiveComputerSettings::WriteBtnClick() {
    if (!EnforceModSpacing())
        return;
    // Every warning shown must be answered OK for the write to go ahead.
    bool goAhead = true;
    for (const std::string& warning : WriteWarnings(work_, cbPPO2MaxOff->isChecked())) {
        prompts().beep(platform::Beep::Information);
        if (prompts().okCancel(Q(warning)) != platform::Answer::Ok) {
            goAhead = false;
            break;
        }
    }
    if (goAhead) {
        KeepUnwrittenSwitches(work_, asRead_);
        BitBtnClose->setFocus();
        writeMode_ = true;
        StartThread();
    }
    defaultsPending_ = false;
}

void TDiveComputerSettings::BitBtnCloseClick() {
    if ((IsUnchanged() || !editable_) && !defaultsPending_) {
        close();
        return;
    }
    if (!editable_)
        return;
    prompts().beep(platform::Beep::Question);
    switch (prompts().yesNoCancel(
        QStringLiteral("Do you want to save your changes to the dive computer?"))) {
    case platform::Answer::Yes:
        defaultsPending_ = false;
        WriteBtnClick();
        break;
    case platform::Answer::No:
        defaultsPending_ = false;
        close();
        break;
    default:
        break;
    }
}

void TDiveComputerSettings::closeEvent(QCloseEvent* e) {
    pcClock_->stop();
    resize(width(), width() * 564 / 797);
    monitor_.CloseLink();
    ShowGroups(false);
    QDialog::closeEvent(e);
}

void TDiveComputerSettings::showEvent(QShowEvent* e) {
    if (!placement_.Shown(*this) && parentWidget()) {
        const QWidget* main = parentWidget()->window();
        move(DCSettingsFirstPlace(main->frameGeometry(), size()));
    }
    QDialog::showEvent(e);
    currentPage_ = 0;
    pcDCSettings->setCurrentIndex(0);
    BitBtnClose->setFocus();
    GasGroupTouched = false;
    CheckBoxPCTime->setChecked(false);
    pcClock_->start();
}

void TDiveComputerSettings::hideEvent(QHideEvent* e) {
    placement_.Hidden(*this);
    QDialog::hideEvent(e);
}

void TDiveComputerSettings::ResetProgress() {
    ProgressBar->setValue(0);
    ProgressBar->setMaximum(15);
    EnableControls(true);
}

void TDiveComputerSettings::PrintBtnClick() {
    const TAppContext& context = AppContext();
    TPrintForm* form = context.Window<TPrintForm>();
    if (!form)
        return;
    const TPrintDialog* dialog = context.Window<TPrintDialog>();
    const print::TSettingsSnapshot snapshot =
        SettingsSheetSnapshot(*this, dialog && dialog->Choices().greyScale);
    form->PrintSheet([&snapshot](const print::ReportPage&) {
        return print::BuiltReport{
            print::BuildSettingsSheet(snapshot, QDate::currentDate(), QLocale()),
            print::SheetRows()};
    });
}

void TDiveComputerSettings::EnableControls(bool enable) {
    ReadBtn->setEnabled(enable);
    WriteBtn->setEnabled(enable && editable_);
    PrintBtn->setEnabled(enable);
    pcDCSettings->setEnabled(enable);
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
                                                          static_cast<QWidget*>(cbDisplayType),
                                                          cbLanguage,
                                                          gbWorkload,
                                                          mOwner,
                                                          mEmergency})
            g->setEnabled(false);
        for (int t = 0; t < 3; ++t)
            for (QWidget* w : std::initializer_list<QWidget*>{static_cast<QWidget*>(eMix[t]),
                                                              ePO2MaxUser[t], ePO2Max[t]})
                w->setEnabled(false);
    } else if (writeMode_) {
        EnableGroups();
    }
}

void TDiveComputerSettings::ShowGroups(bool visible) {
    for (QWidget* g : std::initializer_list<QWidget*>{
             static_cast<QWidget*>(gbInfo), gbBat, gbPersStatistic, gbClock, gbUTCOffset,
             gbAlarmClock, gbSafetyStop, gbMBLevel, gbBacklight, gbContrast, gbDesat, gbCompass,
             rbGauge.Box, rbSaltWaterCal.Box, rbWaterContacts.Box, rbBuzzerToggle.Box,
             static_cast<QWidget*>(pcDCSettings), CheckBoxPCTime})
        g->setVisible(visible);
    const bool newGen = work_.IsNewGeneration();
    eBatInfo->setVisible(visible && newGen);
    gbUnitsOld.Box->setVisible(visible && !work_.IsZenthra());
    for (QWidget* g :
         std::initializer_list<QWidget*>{gbUnitsLength.Box, gbUnitsTemp.Box, gbUnitsPressure.Box})
        g->setVisible(visible && work_.IsZenthra());
}

void TDiveComputerSettings::EnableGroups() {
    const TDCSettings& w = work_;
    const bool supported = w.IsKestoModel() || w.IsNewGeneration();
    const bool zenthra = w.IsZenthra();
    const bool newGen = w.IsNewGeneration();
    const bool gauge = w.IsGaugeMode();
    const bool editable = editable_;
    updating_ = true;
    gbUnitsOld.Box->setEnabled(supported && editable);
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
    const bool covers = !(newGen && !CheckBoxPCTime->isChecked());
    pClockTimeCover->setVisible(covers);
    pClockDateCover->setVisible(covers);

    // Pages.
    pcDCSettings->setTabVisible(pcDCSettings->indexOf(tsO2Set), !gauge);
    pcDCSettings->setTabVisible(pcDCSettings->indexOf(tsCompass), zenthra);
    pcDCSettings->setTabVisible(pcDCSettings->indexOf(tsPersonal), zenthra);
    pcDCSettings->setTabVisible(pcDCSettings->indexOf(tsClockSet), newGen);
    rbPMG.Box->setVisible(zenthra);
    rbPDIS.Box->setVisible(zenthra);
    rbPMG.Box->setEnabled(editable && zenthra && !gauge && w.CapsAllows(0x40000000));
    rbPDIS.Box->setEnabled(editable && w.CapsAllows(0x400) && w.SoftwareVersion >= 20);

    EnableAlarmClockGroup(w.DeviceIdHas(0x800), w.CapsAllows(0x20000), rbAlarmOn->isChecked());
    gbPersStatistic->setEnabled(w.DeviceIdHas(0x1000) && newGen);
    EnableFixedGroup(rbWaterContacts, true, w.CapsAllows(0x200000), -1);
    gbBacklight->setEnabled(editable && w.DeviceIdHas(0x2));
    cbBcklOnOff->setVisible(w.DeviceIdHas(0x200000));
    const bool model1719or24 = newGen || w.ModelCode == 24;
    EnableSafetyStopGroup(model1719or24 && (w.CapsAllows(0x1000) || !gauge), zenthra,
                          zenthra && !gauge,
                          w.DeviceIdHas(0x40000) && !gauge && (!zenthra || !w.IsSafetyStopOff()));
    EnableMBLevelGroup(newGen, !gauge && !w.IsDeviceIdGroupA() && !w.IsDeviceIdGroupB());
    gbCompass->setEnabled(editable && w.DeviceIdHas(0x100000) && zenthra);
    gbContrast->setEnabled(editable && w.DeviceIdHas(0x400000));
    EnableFixedGroup(rbSaltWaterCal, true, w.CapsAllows(0x100000), 0);
    EnableFixedGroup(rbGauge, w.CapsAllows(0x1000) || gauge,
                     w.CapsAllows(0x1000) && !w.HasSOSFlags(), 1);
    EnableFixedGroup(rbBuzzerToggle, true, w.DeviceIdHas(0x4) && w.CapsAllows(0x2000000), 1);
    EnableDesatGroup(w.DeviceIdHas(0x4000000));
    for (QWidget* g : std::initializer_list<QWidget*>{static_cast<QWidget*>(cbDisplayType),
                                                      cbLanguage, mOwner, mEmergency})
        g->setEnabled(editable && zenthra);
    gbWorkload->setEnabled(editable && w.CapsAllows(0x80000000));
    const bool gases = editable && !gauge;
    for (int t = 0; t < 3; ++t)
        for (QWidget* e : std::initializer_list<QWidget*>{static_cast<QWidget*>(eMix[t]),
                                                          ePO2MaxUser[t], ePO2Max[t]})
            e->setEnabled(gases && (t == 0 || zenthra || w.ModelCode == 24 || newGen));
    updating_ = false;
}

void TDiveComputerSettings::ApplyGaugeMode() {
    const bool gauge = work_.IsGaugeMode();
    const bool newGen = work_.IsNewGeneration();
    EnableMBLevelGroup(newGen, !gauge && !work_.IsDeviceIdGroupA() && !work_.IsDeviceIdGroupB());
    EnableSafetyStopGroup((newGen || work_.ModelCode == 24) && (work_.CapsAllows(0x1000) || !gauge),
                          work_.IsZenthra(), work_.IsZenthra() && !gauge,
                          work_.DeviceIdHas(0x40000) && !gauge &&
                              (!work_.IsZenthra() || !work_.IsSafetyStopOff()));
    eTankReserve->setEnabled(!gauge);
    eTankWarning->setEnabled(!gauge);
    pcDCSettings->setTabVisible(pcDCSettings->indexOf(tsO2Set), !gauge);
    eSafetyStopChange();
    eMBLevelChange();
}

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
    if (work_.IsZenthra())
        pressure(eFullTank, TTankPressure::FullTank, work_.FullTankPressure);
    eAirP->setText(Q(AmbientPressureText(work_)));
}

void TDiveComputerSettings::gbUnitsClick() {
    const bool feet = work_.IsZenthra() ? gbUnitsLength.Item() == 1 : gbUnitsOld.Item() == 1;
    work_.SetFeet(feet);
    ShowUnits();
}

void TDiveComputerSettings::rbPsiClick() {
    work_.SetPsi(gbUnitsPressure.Item() == 1);
    ShowUnits();
}

void TDiveComputerSettings::ShowSettings(bool readOk) {
    if (!readOk) {
        close();
        return;
    }
    TDCSettings& w = work_;
    const bool zenthra = w.IsZenthra();
    const bool newGen = w.IsNewGeneration();
    updating_ = true;
    editable_ = (w.IsKestoModel() || newGen) && !w.IsSOSMode();

    // 1. Gases.
    for (int t = 0; t < 3; ++t)
        mix80Notice_[t] = fixedBy80_[t] = false;
    cbTankOnT3->setChecked(zenthra && w.GetTankOnT3() && w.IsPMG());
    cbTankOnT2->setChecked(zenthra && w.GetTankOnT2() && w.GetTankOnT3() && w.IsPMG());
    cbTankOnT3->setEnabled(zenthra);
    cbTankOnT2->setEnabled(cbTankOnT3->isChecked());
    eMix[0]->SetValue(w.MixT1);
    eMix[1]->SetValue(w.GetMixT2());
    eMix[2]->SetValue(w.GetMixT3());
    // 2.
    EnableGroups();
    updating_ = true;
    // 3. Units, gauge, backlight, safety stop, ppO2 on their 50 mbar steps, premix.
    if (zenthra) {
        gbUnitsLength.SetItem(w.IsFeet() ? 1 : 0);
        gbUnitsTemp.SetItem(w.IsFahrenheit() ? 1 : 0);
        gbUnitsPressure.SetItem(w.IsPsi() ? 1 : 0);
    } else {
        gbUnitsOld.SetItem(w.IsFeet() ? 1 : 0);
    }
    rbGauge.SetItem(w.IsGaugeMode() ? 0 : 1);
    cbBcklOnOff->setChecked(w.Backlight == 255);
    if (w.Backlight != 255)
        eBacklight->SetValue(w.Backlight);
    eSafetyStop->SetValue(w.SafetyStopTime);
    const std::uint16_t users[3] = {w.PPO2MaxUser, w.PPO2MaxT2User, w.PPO2MaxT3User};
    const std::uint16_t maxima[3] = {w.PPO2Max, w.PPO2MaxT2, w.PPO2MaxT3};
    for (int t = 0; t < 3; ++t) {
        ePO2Max[t]->SetValue(PPO2OnStep(maxima[t]));
        ePO2MaxUser[t]->SetValue(PPO2OnStep(users[t]));
    }
    eMixResInt->SetValue(MixResetStep(w.GetMixResetInterval()));

    // 4. Info.
    eSN->setText(Q(SerialNumberText(w.SerialNumber)));
    eHW->setText(QStringLiteral("%1").arg(w.HardwareVersion, 2, 16, QLatin1Char('0')).toUpper());
    eSW->setText(QStringLiteral("%1").arg(w.SoftwareVersion, 2, 16, QLatin1Char('0')).toUpper());
    eDives->setText(QString::number(w.DiveCount));
    eDiveTime->setText(Q(TotalDiveTimeText(w.TotalDiveTime)));
    if (OwnEnabled(gbPersStatistic)) {
        eMaxDiveTmEver->setText(QString::number(w.MaxDiveTimeEver) + QStringLiteral(" min"));
        eMaxDepthEver->setText(Q(MaxDepthEverText(w.MaxDepthEver, w.IsFeet())));
    } else {
        eMaxDiveTmEver->setText(QStringLiteral("--"));
        eMaxDepthEver->setText(QStringLiteral("--"));
    }

    // 5. Display, water contacts, clock, alarm, units, water type, silent mode, MB level.
    eDisplayContrast->SetValue(w.DisplayContrast);
    rbWaterContacts.SetItem(w.IsWaterContacts() ? 0 : 1);
    eUTCOffset->SetValue(w.UTCOffset);
    eDiveTimeLimit->SetValue(w.DiveTimeLimit);
    SetPickers();
    {
        QSignalBlocker block(dtpAlarmTm);
        dtpAlarmTm->setTime(QTime(0, 0).addSecs(w.AlarmTime * 60));
    }
    ShowUnits();
    (w.IsAmPm() ? rbClockAmPm : rbClock24h)->setChecked(true);
    eAMPMFormatEnable();
    (w.IsClockAlarm() ? rbAlarmOn : rbAlarmOff)->setChecked(true);
    eClockAlarmEnable();
    rbSaltWaterCal.SetItem(w.IsSaltWater() ? 1 : 0);
    rbBuzzerToggle.SetItem(w.IsSilent() ? 1 : 0);
    eMBLevel->SetValue(w.MBLevel);
    (w.IsSafetyStopOff()    ? rbSafetyStopOff
     : w.IsSafetyStopAuto() ? rbSafetyStopAuto
                            : rbSafetyStopManual)
        ->setChecked(true);

    // 6. Model 17.
    if (zenthra) {
        rbPMG.SetItem(w.IsPMG() ? 0 : 1);
        rbPDIS.SetItem(w.IsPDIS() ? 0 : 1);
        rbDeclination.SetItem(w.Declination < 1 ? 1 : 0);
        eDeclination->SetValue(std::abs(int(w.Declination)));
        eAutoOff->SetValue(w.AutoOffTime);
        cbDisplayType->setCurrentIndex(w.DisplayType);
        mOwner->setPlainText(Q(TDCSettings::TextOf(w.OwnerText)));
        mEmergency->setPlainText(Q(TDCSettings::TextOf(w.EmergencyText)));
    }

    // 8. Battery.
    if (newGen) {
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
    }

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
    updating_ = false;
    SnapshotBaseline();
}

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
    const bool metric = work_.IsZenthra() ? gbUnitsLength.Item() == 0 : gbUnitsOld.Item() == 0;
    TDefaultSetForm form(metric, this);
    if (RunDialog(form) != QDialog::Accepted)
        return;
    SetDefaults(form.Metric());
    ShowSettings(true);
}

void TDiveComputerSettings::SnapshotAsRead() {
    clockChanged_ = CheckBoxPCTime->isChecked() || work_.DeviceClock != asRead_.DeviceClock;
    work_.SnapshotInto(asRead_);
}

void TDiveComputerSettings::SnapshotBaseline() {
    clockChanged_ = CheckBoxPCTime->isChecked() || work_.DeviceClock != baseline_.DeviceClock;
    work_.SnapshotInto(baseline_);
}

bool TDiveComputerSettings::ClockMatches() {
    if (ClockDiffers(work_.DeviceClock, asRead_.DeviceClock, clockChanged_))
        return false;
    asRead_.DeviceClock = work_.DeviceClock;
    CheckBoxPCTime->setChecked(false);
    return true;
}

bool TDiveComputerSettings::IsUnchanged() {
    const bool clockMatches = ClockMatches();
    TDCSettings baseline = baseline_;
    baseline.DeviceClock = work_.DeviceClock;
    return clockMatches && work_.SameValues(baseline, false);
}

// --- Dive settings page

void TDiveComputerSettings::EnableSafetyStopGroup(bool available, bool showModes,
                                                  bool modesEditable, bool timeEditable) {
    for (QRadioButton* b : {rbSafetyStopAuto, rbSafetyStopManual, rbSafetyStopOff}) {
        b->setVisible(showModes);
        b->setEnabled(modesEditable);
    }
    Grey(gbSafetyStop, !available);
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
    group.Box->setEnabled(available && editable && editable_);
    Grey(group.Box, !available);
    // Shown only: the fixed item never reaches Work.
    if (!available && fixedItem >= 0) {
        QSignalBlocker block(group.Buttons);
        group.SetItem(fixedItem);
    }
}

void TDiveComputerSettings::EnableDesatGroup(bool available) {
    gbDesat->setEnabled(available);
    Grey(gbDesat, !available);
    cbResetSat->setEnabled(available);
    ResetSatButton->setEnabled(false);
    {
        QSignalBlocker block(cbResetSat);
        cbResetSat->setChecked(true);
    }
    resetSatArmed_ = true;
}

void TDiveComputerSettings::eSafetyStopChange() {
    const bool show = (OwnEnabled(eSafetyStop) || work_.IsNewGeneration()) &&
                      !work_.IsGaugeMode() && !rbSafetyStopOff->isChecked();
    if (show)
        work_.SafetyStopTime = std::uint8_t(eSafetyStop->Value());
    eSafetyStop->SetBlank(!show);
}

void TDiveComputerSettings::rbSafetyStopOffClick() {
    const bool timed = rbSafetyStopManual->isChecked() || rbSafetyStopAuto->isChecked();
    eSafetyStop->setEnabled(timed);
    if (timed) {
        eSafetyStop->SetValue(work_.SafetyStopTime);
        eSafetyStop->SetBlank(false);
    } else {
        eSafetyStop->SetBlank(true);
    }
    SetSafetyStopMode(work_, rbSafetyStopOff->isChecked()    ? TSafetyStopMode::Off
                             : rbSafetyStopAuto->isChecked() ? TSafetyStopMode::Auto
                                                             : TSafetyStopMode::Manual);
    eSafetyStopChange();
}

void TDiveComputerSettings::eMBLevelChange() {
    const bool show = (OwnEnabled(eMBLevel) || work_.IsNewGeneration()) && !work_.IsGaugeMode();
    if (show)
        work_.MBLevel = std::uint8_t(eMBLevel->Value());
    eMBLevel->SetBlank(!show);
}

bool TDiveComputerSettings::AskSafetyCode(const QString& title, const QString& warning1,
                                          const QString& warning2, const QString& instruction) {
    prompts().beep(platform::Beep::Warning);
    TAccessCodeForm form(this);
    form.SetTexts(title, warning1, warning2, instruction);
    return RunDialog(form) == QDialog::Accepted;
}

void TDiveComputerSettings::rbBuzzerToggleClick() {
    if (rbBuzzerToggle.Item() == 1 && !updating_) {
        const bool ok = AskSafetyCode(
            QStringLiteral("Setting sound off"),
            QStringLiteral("WARNING!\r\n\r\nIf you turn off the sound you will have no audible "
                           "warnings.Without audible\r\nwarnings you could inadvertently get "
                           "into potentially hazardous situations\r\nwhich could result in "
                           "death or serious injury."),
            QStringLiteral("Serious injury or death may result from failing to immediately "
                           "respond to alarms\r\ngiven by your Corvane dive computer."),
            QStringLiteral("Enter code to set sound off."));
        if (!ok) {
            QSignalBlocker block(rbBuzzerToggle.Buttons);
            rbBuzzerToggle.SetItem(0);
            BitBtnClose->setFocus();
        }
    }
    work_.SetSilent(rbBuzzerToggle.Item() == 1);
}

void TDiveComputerSettings::cbResetSatClick() {
    if (!resetSatArmed_)
        return;
    if (cbResetSat->isChecked()) {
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
    ResetSatButton->setEnabled(ok);
    if (!ok) {
        QSignalBlocker block(cbResetSat);
        cbResetSat->setChecked(true);
    }
}

void TDiveComputerSettings::ResetSatButtonClick() {
    // Sent at once; the window shows nothing of its result.
    monitor_.Link().ExecCommand(cmdResetDesaturation);
    if (!work_.IsSOSMode())
        return;
    editable_ = true;
    WriteBtn->setEnabled(true);
    CheckBoxSOS->setChecked(false);
    CheckBoxSOS->hide();
    DefaultSetButton->setEnabled(!(work_.HasSOSFlags() && work_.IsGaugeMode()));
    EnableGroups();
}

// --- Clock page

void TDiveComputerSettings::SetPickers() {
    const QDateTime t = PickerDateTime(PickerOfClock(work_.DeviceClock, work_.UTCOffset));
    QSignalBlocker a(dtpClockTime), b(dtpClockDate);
    dtpClockTime->setDateTime(t);
    dtpClockDate->setDateTime(t);
}

void TDiveComputerSettings::eInternTimeChange(bool fromDate) {
    QDateTimeEdit* changed = fromDate ? dtpClockDate : dtpClockTime;
    QDateTimeEdit* other = fromDate ? dtpClockTime : dtpClockDate;
    {
        QSignalBlocker block(other);
        other->setDateTime(changed->dateTime());
    }
    work_.DeviceClock = ClockOfPicker(DayOfPicker(changed->dateTime()), work_.UTCOffset);
    if (!updating_)
        clockChanged_ = true;
}

void TDiveComputerSettings::eUTCOffsetChange() {
    if (!OwnEnabled(eUTCOffset)) {
        eUTCOffset->SetBlank(true);
        return;
    }
    eUTCOffset->SetBlank(false);
    work_.UTCOffset = std::int16_t(eUTCOffset->Value());
    SetPickers();
}

void TDiveComputerSettings::eAMPMFormatEnable() {
    const bool ampm = rbClockAmPm->isChecked();
    clockFormat_ = ampm ? QStringLiteral("h@mm@ss ampm") : QStringLiteral("h@mm@ss");
    dtpClockTime->setDisplayFormat(ampm ? QStringLiteral("h:mm:ss AP") : QStringLiteral("H:mm:ss"));
    lClockTm->setText(ampm ? QStringLiteral("hh:mm:ss tt") : QStringLiteral("hh:mm:ss"));
    dtpAlarmTm->setDisplayFormat(ampm ? QStringLiteral("h:mm AP") : QStringLiteral("H:mm"));
    dtpClockDate->setDisplayFormat(ampm ? QStringLiteral("M/dd/yy") : QStringLiteral("d.MM.yy"));
    lClockDate->setText(ampm ? QStringLiteral("mm/dd/yy") : QStringLiteral("dd.mm.yy"));
    work_.SetAmPm(ampm);
    if (CheckBoxPCTime->isChecked())
        RefreshPCTimePanels(false);
}

void TDiveComputerSettings::RefreshPCTimePanels(bool timeOnly) {
    if (!CheckBoxPCTime->isChecked())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const QTime t = now.time();
    pClockTimeCover->setText(
        Q(PCTimeText(t.hour(), t.minute(), t.second(), rbClockAmPm->isChecked(),
                     QLocale().amText().toStdString(), QLocale().pmText().toStdString())));
    if (timeOnly)
        return;
    const QDate d = now.date();
    pClockDateCover->setText(Q(PCDateText(d.year(), d.month(), d.day(), rbClockAmPm->isChecked())));
}

void TDiveComputerSettings::CheckBoxPCTimeClick() {
    const bool checked = CheckBoxPCTime->isChecked();
    for (QLabel* cover : {pClockTimeCover, pClockDateCover}) {
        cover->setVisible(!OwnEnabled(gbClock) || checked || !work_.IsNewGeneration());
        Grey(cover, !checked);
        if (!checked)
            cover->setText(QStringLiteral("--"));
    }
    dtpClockTime->setEnabled(OwnEnabled(gbClock) && !checked);
    dtpClockDate->setEnabled(OwnEnabled(gbClock) && !checked);
    if (checked) {
        clockChanged_ = true;
        RefreshPCTimePanels(false);
    }
}

void TDiveComputerSettings::eClockAlarmEnable() {
    const bool on = rbAlarmOn->isChecked();
    dtpAlarmTm->setEnabled(on);
    eAlarmClockCover->setVisible(!on);
    work_.SetClockAlarm(on);
}

void TDiveComputerSettings::eAlarmTimeChange() {
    if (!OwnEnabled(dtpAlarmTm))
        return;
    const double day = dtpAlarmTm->time().msecsSinceStartOfDay() / 86400000.0;
    work_.AlarmTime = std::uint16_t(AlarmMinutesOfPicker(day));
}

void TDiveComputerSettings::EnableAlarmClockGroup(bool available, bool editable, bool alarmOn) {
    Grey(gbAlarmClock, !available);
    rbAlarmOn->setEnabled(available && editable);
    rbAlarmOff->setEnabled(available && editable);
    gbAlarmClock->setEnabled(available && editable_);
    eAlarmClockCover->setVisible(!(available && alarmOn));
    dtpAlarmTm->setEnabled(available && alarmOn);
}

// --- Core handlers of other pages

void TDiveComputerSettings::eMixResIntChange() {
    if (!OwnEnabled(eMixResInt)) {
        eMixResInt->SetBlank(true);
        return;
    }
    eMixResInt->SetBlank(false);
    work_.SetMixResetInterval(std::uint8_t(MixResetHoursOfStep(eMixResInt->Value())));
}

void TDiveComputerSettings::eBacklightChange() {
    const bool show = OwnEnabled(gbBacklight) && work_.Backlight != 255;
    if (show)
        work_.Backlight = std::uint8_t(eBacklight->Value());
    eBacklight->SetBlank(!show);
}

void TDiveComputerSettings::cbBcklOnOffClick() {
    if (cbBcklOnOff->isChecked()) {
        eBacklight->setEnabled(false);
        work_.Backlight = 255;
        eBacklight->SetBlank(true);
        return;
    }
    eBacklight->setEnabled(true);
    if (work_.Backlight <= eBacklight->Maximum())
        eBacklight->SetValue(work_.Backlight);
    work_.Backlight = std::uint8_t(eBacklight->Value());
    eBacklight->SetBlank(false);
}

// ---- Gas page

bool TDiveComputerSettings::eventFilter(QObject* watched, QEvent* e) {
    if (watched == tsO2Set && (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter))
        GasGroupTouched = true;
    return QDialog::eventFilter(watched, e);
}

void TDiveComputerSettings::ShowMods() {
    const TDCSettings& w = work_;
    const bool fixedMix = w.ModelCode == 16 || w.ModelCode == 20;
    const bool model24 = w.ModelCode == 24;
    const bool ppo2Off = w.IsZenthra() && !w.IsPPO2MaxInForce() && w.PPO2Max == gasrules::PPO2Off;
    auto mod = [&](bool shown, int ppo2, int mix) {
        return shown && mix > 0 ? Q(gasrules::FormatMod(w, ppo2, mix)) : QStringLiteral("--");
    };
    const bool t2 = model24 || w.GetTankOnT2();
    const bool t3 = model24 || w.GetTankOnT3() || (w.IsOrvistoRul2G() && w.GetMixT3() > 20);
    lMOD[0]->setText(mod(!fixedMix && !ppo2Off, w.PPO2MaxUser, w.MixT1));
    lMOD[1]->setText(mod(!fixedMix && t2, model24 ? w.PPO2MaxT2 : w.PPO2MaxT2User, w.GetMixT2()));
    lMOD[2]->setText(mod(!fixedMix && t3, model24 ? w.PPO2MaxT3 : w.PPO2MaxT3User, w.GetMixT3()));
}

void TDiveComputerSettings::MixChange(int tank) {
    // The 80 % rule applies to what the user sets; filling the page stores what was read.
    if (!updating_) {
        const bool model24 = work_.ModelCode == 24 || work_.ModelCode == 28;
        std::uint16_t* maxima[3] = {model24 ? &work_.PPO2Max : &work_.PPO2MaxUser,
                                    model24 ? &work_.PPO2MaxT2 : &work_.PPO2MaxT2User,
                                    model24 ? &work_.PPO2MaxT3 : &work_.PPO2MaxT3User};
        const int mix = eMix[tank]->Value();
        if (gasrules::FixPPO2ForMix(mix, *maxima[tank])) {
            if (!mix80Notice_[tank]) {
                mix80Notice_[tank] = true;
                prompts().warning(QLatin1String(gasrules::Mix80Notice));
            }
            ShowGasValues();
        }
        // At 80 % the maximum is fixed; below, it is given back only if this rule took it.
        TStepper* fixedMax = model24 ? ePO2Max[tank] : ePO2MaxUser[tank];
        if (mix >= gasrules::FixedPPO2Mix && fixedMax->isEnabled()) {
            fixedMax->setEnabled(false);
            fixedBy80_[tank] = true;
        } else if (mix < gasrules::FixedPPO2Mix && fixedBy80_[tank]) {
            fixedMax->setEnabled(true);
            fixedBy80_[tank] = false;
        }
    }
    ShowMods();
}

void TDiveComputerSettings::TankOnClick() {
    if (updating_)
        return;
    const bool pmg = work_.IsZenthra() && work_.IsPMG();
    if (!cbTankOnT3->isChecked())
        cbTankOnT2->setChecked(false);
    cbTankOnT2->setEnabled(cbTankOnT3->isChecked());
    const std::uint8_t mix2 = work_.GetMixT2(), mix3 = work_.GetMixT3();
    work_.SetTankOnT3(pmg && cbTankOnT3->isChecked());
    work_.SetTankOnT2(pmg && cbTankOnT2->isChecked() && cbTankOnT3->isChecked());
    // The tank-on state lives in bit 7 of the mixes on model 17: store them again.
    work_.SetMixT2(mix2);
    work_.SetMixT3(mix3);
    ShowMods();
}

// Shows Work's gas values without storing them back through the handlers.
void TDiveComputerSettings::ShowGasValues() {
    const bool was = updating_;
    updating_ = true;
    const TDCSettings w = work_;
    eMix[0]->SetValue(w.MixT1);
    eMix[1]->SetValue(w.GetMixT2());
    eMix[2]->SetValue(w.GetMixT3());
    const std::uint16_t users[3] = {w.PPO2MaxUser, w.PPO2MaxT2User, w.PPO2MaxT3User};
    const std::uint16_t maxima[3] = {w.PPO2Max, w.PPO2MaxT2, w.PPO2MaxT3};
    for (int t = 0; t < 3; ++t) {
        ePO2Max[t]->SetValue(maxima[t]);
        ePO2MaxUser[t]->SetValue(users[t]);
    }
    // A stepper clamps to its range; Work keeps what the rules set.
    work_ = w;
    updating_ = was;
    ShowMods();
}

bool TDiveComputerSettings::EnforceModSpacing() {
    if (!GasGroupTouched)
        return true;
    GasGroupTouched = false;
    const gasrules::TSpacingResult r = gasrules::EnforceModSpacing(work_);
    if (r.Unchanged)
        return true;
    ShowGasValues();
    prompts().warning(QLatin1String(gasrules::ModsChangedNotice));
    currentPage_ = pcDCSettings->indexOf(tsO2Set);
    pcDCSettings->setCurrentWidget(tsO2Set);
    return false;
}

// ---- Warnings page

void TDiveComputerSettings::ShowWarnings() {
    const TWarningPage page = dcsettings::ShowWarnings(work_);
    for (int r = 0; r < WarningRowCount; ++r) {
        const TWarningRowState& row = page[std::size_t(r)];
        cbWarningVisual[r]->setEnabled(row.Visual.Enabled);
        cbWarningVisual[r]->setChecked(row.Visual.Checked);
        cbWarningAudible[r]->setEnabled(row.Audible.Enabled);
        cbWarningAudible[r]->setChecked(row.Audible.Checked);
        lWarning[r]->setEnabled(row.LabelEnabled);
    }
    const int noStop = int(TWarningRow::NoStopEnd);
    for (QWidget* w : std::initializer_list<QWidget*>{lWarning[noStop], cbWarningVisual[noStop],
                                                      cbWarningAudible[noStop]})
        w->setVisible(work_.IsZenthra());
    if (work_.IsZenthra()) {
        lWarning[int(TWarningRow::AirAttentionOn)]->setText(QStringLiteral("RBT = 3 minutes"));
        lWarning[int(TWarningRow::TankSwitch)]->setText(QStringLiteral("Tank pressure"));
        lWarning[int(TWarningRow::RBTAlarmWarn)]->setText(QStringLiteral("Pressure signal"));
    }
    EnableLimitEdits();
}

void TDiveComputerSettings::EnableLimitEdits() {
    const bool depth = DepthLimitEditable(work_);
    const bool time = DiveTimeLimitEditable(work_);
    eDepthLimit->setEnabled(depth);
    eDepthLimit->SetBlank(!depth);
    {
        // A range never changes the value read.
        QSignalBlocker block(eDiveTimeLimit);
        eDiveTimeLimit->SetRange(5, DiveTimeLimitMaximum(work_), 5);
    }
    eDiveTimeLimit->setEnabled(time);
    eDiveTimeLimit->SetBlank(!time);
    if (work_.IsNewGeneration() && !work_.IsZenthra()) {
        lWarning[int(TWarningRow::MaxDepth)]->setEnabled(depth);
        lWarning[int(TWarningRow::DiveTime)]->setEnabled(time);
    }
}
