#include "link/ui/DCSettingsWindow.h"

#include "core/base/AppContext.h"
#include "link/CommandTable.h"
#include "link/DCSettingsOther.h"
#include "link/DCSettingsPersonal.h"
#include "link/DCSettingsThread.h"
#include "link/DCSettingsValues.h"
#include "link/DCSettingsWarnings.h"
#include "link/DynaIrDA.h"
#include "link/LinkMonitor.h"
#include "link/gas/GasPage.h"
#include "link/gas/GasRules.h"
#include "link/ui/AccessCodeDialog.h"
#include "link/ui/DCSettingsSheetSnapshot.h"
#include "link/ui/DefaultSetDialog.h"
#include "link/ui/LinkMonitorWindow.h"
#include "link/ui/Stepper.h"
#include "platform/time/DateTime.h"
#include "platform/ui/ValueField.h"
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
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoreApplication>

#include <algorithm>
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
    platform::keepValueWhole(*e);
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
        // Segment 1 (the lowest state) sits at the bottom; the level labels read from the top.
        bat->addWidget(rBat[i], 5 - i, 0);
        bat->addWidget(lBat[i], i, 1);
    }
    side->addWidget(gbBat);
    side->addStretch();
    middle->addLayout(side);

    pcDCSettings = new QTabWidget(this);
    pcDCSettings->setObjectName(QStringLiteral("pcDCSettings"));
    // The whole tab row in view, each tab's title whole: the window is at least that wide.
    pcDCSettings->tabBar()->setUsesScrollButtons(false);
    pcDCSettings->tabBar()->setElideMode(Qt::ElideNone);
    pcDCSettings->tabBar()->setExpanding(true);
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
    grid->addWidget(new QLabel(QStringLiteral("Paired:"), page), 0, 6);
    grid->addWidget(new QLabel(QStringLiteral("Delete pair:"), page), 0, 7);
    for (int t = 0; t < 3; ++t) {
        const QByteArray n = QByteArray::number(t + 1);
        CheckBoxPair[t] = new QCheckBox(page);
        CheckBoxPair[t]->setObjectName(QStringLiteral("CheckBoxPairT") + QString::number(t + 1));
        CheckBoxPair[t]->setEnabled(false);
        ButtonDel[t] = new QPushButton(QStringLiteral("Delete"), page);
        ButtonDel[t]->setObjectName(QStringLiteral("ButtonDelT") + QString::number(t + 1));
        grid->addWidget(CheckBoxPair[t], t + 1, 6);
        grid->addWidget(ButtonDel[t], t + 1, 7);
    }
    auto* on = new QLabel(QStringLiteral("ON:"), page);
    on->setObjectName(QStringLiteral("lOn"));
    grid->addWidget(on, 0, 5);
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
    eAutoOff = Stepper(gbCompass, "eAutoOffTm", 5, 60, 5, QStringLiteral(" s"));
    cbCmpsTmOnOff = new QCheckBox(QStringLiteral("push on/ push off"), gbCompass);
    cbCmpsTmOnOff->setObjectName(QStringLiteral("cbCmpsTmOnOff"));
    auto* autoOff = new QHBoxLayout;
    autoOff->addWidget(eAutoOff);
    autoOff->addWidget(cbCmpsTmOnOff);
    form->addRow(QStringLiteral("Auto-off time:"), autoOff);
    eDeclination = Stepper(gbCompass, "eDeclination", 0, 90, 1, QStringLiteral(" \u00B0"));
    rbDeclination = Radios(gbCompass, "rbDeclination", QString(),
                           {QStringLiteral("East"), QStringLiteral("West")});
    rbDeclination.Box->setFlat(true);
    auto* declination = new QHBoxLayout;
    declination->addWidget(eDeclination);
    declination->addWidget(rbDeclination.Box);
    form->addRow(QStringLiteral("Declination:"), declination);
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
    eTankWarningSL = Stepper(page, "eTankPressLimitSL", 50, 200, 5, QStringLiteral(" bar"));
    for (TStepper* e : {eDepthLimit, eDiveTimeLimit, eTankWarningSL})
        e->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000 psi")) + 40);
    auto* limits = new QHBoxLayout;
    limits->addWidget(new QLabel(QStringLiteral("Depth limit:"), page));
    limits->addWidget(eDepthLimit);
    limits->addWidget(new QLabel(QStringLiteral("Dive time limit:"), page));
    limits->addWidget(eDiveTimeLimit);
    auto* tankLabel = new QLabel(QStringLiteral("Tank pressure:"), page);
    tankLabel->setObjectName(QStringLiteral("lTankPressLimitSL"));
    limits->addWidget(tankLabel);
    limits->addWidget(eTankWarningSL);
    limits->addStretch();
    form->addRow(limits);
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
    PrintAttentionsBtn = new QPushButton(QStringLiteral("Print attentions"), page);
    PrintAttentionsBtn->setObjectName(QStringLiteral("PrintAttentionsBtn"));
    PrintAttentionsBtn->setToolTip(QStringLiteral("Print the attentions sheet of this page"));
    PrintAttentionsBtn->setEnabled(false);
    auto* printRow = new QHBoxLayout;
    printRow->addStretch();
    printRow->addWidget(PrintAttentionsBtn);
    form->addRow(printRow);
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
    eBacklight = Stepper(gbBacklight, "eBacklight", 0, 60, 1, QStringLiteral(" s"));
    cbBcklOnOff = new QCheckBox(QStringLiteral("push on/ push off"), gbBacklight);
    cbBcklOnOff->setObjectName(QStringLiteral("cbBcklOnOff"));
    bl->addWidget(eBacklight);
    bl->addWidget(cbBcklOnOff);
    grid->addWidget(gbBacklight, 1, 0, 1, 2);
    gbContrast = Group(page, "gbContrast", QStringLiteral("Display contrast:"));
    auto* contrast = new QHBoxLayout(gbContrast);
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
    eWorkSens->setRange(0, 24);
    eWorkSens->setTickPosition(QSlider::TicksBelow);
    eWorkSens->setTickInterval(1);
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
    grid->setRowStretch(3, 1);
    pcDCSettings->addTab(page, QStringLiteral("Other settings"));
    return page;
}

QWidget* TDiveComputerSettings::BuildPersonalPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsPersonal"));
    auto* grid = new QGridLayout(page);
    const QString note =
        QStringLiteral("NOTE:\nPlease confirm each line with ENTER. Avoid writing over a line.");
    auto text = [&](const char* name, const char* clear, const QString& title, QGroupBox*& box,
                    QPlainTextEdit*& editor, QPushButton*& clearButton) {
        box = Group(page, name, title);
        auto* layout = new QVBoxLayout(box);
        editor = new QPlainTextEdit(box);
        editor->setObjectName(QLatin1String(name) + QStringLiteral("Text"));
        editor->setLineWrapMode(QPlainTextEdit::NoWrap);
        clearButton = new QPushButton(QStringLiteral("Clear"), box);
        clearButton->setObjectName(QLatin1String(clear));
        auto* noteLabel = new QLabel(note, box);
        noteLabel->setWordWrap(true);
        layout->addWidget(editor, 1);
        layout->addWidget(noteLabel);
        layout->addWidget(clearButton, 0, Qt::AlignRight);
    };
    text("reOwner", "bClearOwner", QStringLiteral("Owner information:"), gbOwner, mOwner,
         bClearOwner);
    text("reEmergency", "bClearEmergency", QStringLiteral("Emergency information:"), gbEmergency,
         mEmergency, bClearEmergency);
    grid->addWidget(gbOwner, 0, 0, 3, 1);
    grid->addWidget(gbEmergency, 0, 1, 3, 1);

    auto* side = new QVBoxLayout;
    gbScreen = Group(page, "gbScreen", QStringLiteral("Screen configuration:"));
    auto* screen = new QVBoxLayout(gbScreen);
    cbDisplayType = new QComboBox(gbScreen);
    cbDisplayType->setObjectName(QStringLiteral("cbDisplayType"));
    cbDisplayType->addItems({QStringLiteral("Classic"), QStringLiteral("Classic with grid"),
                             QStringLiteral("Light"), QStringLiteral("Full")});
    cbRotateDsp = new QCheckBox(QStringLiteral("Rotate 180\u00B0"), gbScreen);
    cbRotateDsp->setObjectName(QStringLiteral("cbRotateDsp"));
    screen->addWidget(cbDisplayType);
    screen->addWidget(cbRotateDsp);
    side->addWidget(gbScreen);
    gbLanguage = Group(page, "gbLanguage", QStringLiteral("Language:"));
    cbLanguage = new QComboBox(gbLanguage);
    cbLanguage->setObjectName(QStringLiteral("cbLanguage"));
    (new QVBoxLayout(gbLanguage))->addWidget(cbLanguage);
    side->addWidget(gbLanguage);

    gbUnitsLength = Radios(page, "gbUnitsLength", QStringLiteral("Length"),
                           {QStringLiteral("m"), QStringLiteral("ft")});
    gbUnitsTemp = Radios(page, "gbUnitsTemp", QStringLiteral("Temperature"),
                         {QStringLiteral("\u00B0C"), QStringLiteral("\u00B0F")});
    gbUnitsPressure = Radios(page, "gbUnitsPressure", QStringLiteral("Pressure"),
                             {QStringLiteral("bar"), QStringLiteral("psi")});
    auto* units = new QHBoxLayout;
    units->addWidget(gbUnitsLength.Box);
    units->addWidget(gbUnitsTemp.Box);
    units->addWidget(gbUnitsPressure.Box);
    side->addLayout(units);
    grid->addLayout(side, 0, 2);

    gbWorkload = Group(page, "gbWorkload", QStringLiteral("Workload:"));
    auto* workload = new QGridLayout(gbWorkload);
    cbWL = new QComboBox(gbWorkload);
    cbWL->setObjectName(QStringLiteral("cbWL"));
    workload->addWidget(cbWL, 0, 0, 1, 2);
    gbHeartRate = Group(gbWorkload, "gbHeartRate", QStringLiteral("Heart-rate:"));
    rbHeartrate = Radios(gbHeartRate, "rbHeartrate", QString(),
                         {QStringLiteral("On"), QStringLiteral("Off")});
    rbHeartrate.Box->setFlat(true);
    (new QVBoxLayout(gbHeartRate))->addWidget(rbHeartrate.Box);
    workload->addWidget(gbHeartRate, 1, 0);
    gbHRLimits = Group(gbWorkload, "gbHRLimits", QStringLiteral("HR Limits:"));
    auto* hr = new QFormLayout(gbHRLimits);
    eMaxHR = Stepper(gbHRLimits, "eMaxHR", MaxHeartRateLowest, MaxHeartRateHighest, 1,
                     QStringLiteral(" bpm"));
    eBaseHR = Stepper(gbHRLimits, "eBaseHR", BaseHeartRateLowest, BaseHeartRateHighest, 1,
                      QStringLiteral(" bpm"));
    hr->addRow(QStringLiteral("Max"), eMaxHR);
    hr->addRow(QStringLiteral("Base"), eBaseHR);
    workload->addWidget(gbHRLimits, 1, 1);
    grid->addWidget(gbWorkload, 1, 2);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    pcDCSettings->addTab(page, QStringLiteral("Personalization"));
    return page;
}

void TDiveComputerSettings::ConnectHandlers() {
    connect(ReadBtn, &QToolButton::clicked, this, &TDiveComputerSettings::ReadBtnClick);
    connect(PrintBtn, &QToolButton::clicked, this, &TDiveComputerSettings::PrintBtnClick);
    connect(PrintAttentionsBtn, &QPushButton::clicked, this,
            &TDiveComputerSettings::PrintAttentionsBtnClick);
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
    onItem(rbPMG, [this](int item) {
        work_.SetPMG(item == 0);
        if (updating_)
            return;
        // Without PMG tanks 2 and D are off: their boxes and controls follow.
        if (item != 0)
            cbTankOnT3->setChecked(false);
        EnableTankOnBoxes();
        ShowGasValues();
    });
    onItem(rbPDIS, [this](int item) { work_.SetPDIS(item == 0); });
    onItem(rbWaterContacts, [this](int item) { work_.SetWaterContacts(item == 0); });
    connect(cbResetSat, &QCheckBox::toggled, this, &TDiveComputerSettings::cbResetSatClick);

    // Gases: the values go into Work as they stand.
    for (int t = 0; t < 3; ++t) {
        connect(eMix[t], &TStepper::valueChanged, this, [this, t](int v) {
            if (!updating_)
                MixChange(t, v);
        });
        // A maximum the rules change shows as stored.
        connect(ePO2MaxUser[t], &TStepper::valueChanged, this, [this, t](int v) {
            if (updating_)
                return;
            ShowGasNotices(gasrules::ApplyPPO2(work_, t, false, v), t != 0);
            if (t != 0)
                RaiseUnsetTankLimit(t);
            ShowGasValues();
        });
        connect(ePO2Max[t], &TStepper::valueChanged, this, [this, t](int v) {
            if (updating_)
                return;
            ShowGasNotices(gasrules::ApplyPPO2(work_, t, true, v), false);
            ShowGasValues();
        });
    }
    // "set ppO2max to OFF" asks for the safety code; refused, the box is unchecked again.
    connect(cbPPO2MaxOff, &QCheckBox::toggled, this, [this](bool checked) {
        if (updating_)
            return;
        if (checked && !AskSafetyCode(QLatin1String(gasrules::PPO2OffTitle),
                                      QLatin1String(gasrules::PPO2OffWarning1),
                                      QLatin1String(gasrules::PPO2OffWarning2),
                                      QLatin1String(gasrules::PPO2OffInstruction))) {
            const QSignalBlocker block(cbPPO2MaxOff);
            cbPPO2MaxOff->setChecked(false);
            return;
        }
        gasrules::SetPPO2MaxOff(work_, checked);
        ShowGasValues();
    });
    // The deco gas option of the Rul 2G opens tank D.
    connect(cbDecoGas, &QCheckBox::toggled, this, [this](bool checked) {
        if (updating_ || !work_.IsOrvistoRul2G())
            return;
        work_.SetPMG(checked);
        ShowGasValues();
    });
    // A deleted pairing reaches the computer with the next write.
    for (int t = 0; t < 3; ++t)
        connect(ButtonDel[t], &QPushButton::clicked, this, [this, t] {
            (t == 0 ? work_.PairingT1 : t == 1 ? work_.PairingT2 : work_.PairingT3) = 0;
            CheckBoxPair[t]->setChecked(false);
            ButtonDel[t]->setEnabled(false);
        });
    connect(cbTankOnT2, &QCheckBox::toggled, this, [this] { TankOnClick(); });
    connect(cbTankOnT3, &QCheckBox::toggled, this, [this] { TankOnClick(); });
    tsO2Set->setMouseTracking(true);
    tsO2Set->installEventFilter(this);
    // A press on tank D's O2 edit lets its MOD notice come once more.
    eMix[2]->installEventFilter(this);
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
    // The pressures: a value set from code stores nothing.
    connect(eTankReserve, &TStepper::valueChanged, this, [this](int p) {
        if (!updating_)
            work_.TankReserve =
                TankPressureOfPosition(TTankPressure::Reserve, p, PressureInPsi(work_));
    });
    for (TStepper* warning : {eTankWarning, eTankWarningSL})
        connect(warning, &TStepper::valueChanged, this, [this, warning](int p) {
            if (updating_)
                return;
            work_.TankWarning =
                TankPressureOfPosition(TTankPressure::Warning, p, PressureInPsi(work_));
            TStepper* twin = warning == eTankWarning ? eTankWarningSL : eTankWarning;
            QSignalBlocker block(twin);
            twin->SetValue(p);
        });
    connect(eFullTank, &TStepper::valueChanged, this, [this](int p) {
        if (!updating_)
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
    onItem(gbUnitsTempOld, [this](int item) {
        if (!updating_ && !work_.IsZenthra())
            work_.SetFahrenheit(item == 1);
    });
    onItem(gbUnitsTemp, [this](int item) {
        if (!updating_ && work_.IsZenthra())
            work_.SetFahrenheit(item == 1);
    });
    onItem(gbUnitsPressure, [this](int) { rbPsiClick(); });
    connect(eDisplayContrast, &TStepper::valueChanged, this, [this](int v) {
        if (!updating_ && OwnEnabled(eDisplayContrast))
            work_.DisplayContrast = std::uint8_t(v);
    });
    connect(tbDspContrast, &QSlider::valueChanged, this, [this](int v) {
        if (!updating_ && OwnEnabled(tbDspContrast))
            work_.DisplayContrast = std::uint8_t(v);
    });
    connect(eWorkSens, &QSlider::valueChanged, this, [this](int p) {
        if (!updating_ && OwnEnabled(eWorkSens))
            work_.WorkSensitivity = std::uint16_t(WorkSensitivityOfStep(p));
    });
    onItem(rbBarGraph, [this](int item) {
        eFullTank->setEnabled(item == 0);
        eFullTank->SetBlank(item != 0);
        if (!updating_)
            work_.SetBarGraph(item == 0);
    });
    onItem(rgRBT0, [this](int item) {
        if (!updating_ && work_.IsZenthra())
            work_.SetRBT0Alarm(item == 1);
    });

    // Compass: the arrows of the auto-off time jump 15 to 30 to 60 and back.
    connect(eAutoOff, &TStepper::valueChanged, this, [this](int p) {
        if (updating_)
            return;
        // The jump applies once, to the arrow's step.
        const int jumped = AutoOffAfterStep(p, work_.AutoOffTime);
        if (jumped != p) {
            const QSignalBlocker block(eAutoOff);
            eAutoOff->SetValue(jumped);
        }
        ShowAutoOffTime();
    });
    connect(cbCmpsTmOnOff, &QCheckBox::toggled, this, [this](bool checked) {
        if (updating_)
            return;
        eAutoOff->setEnabled(!checked);
        if (checked) {
            work_.AutoOffTime = AutoOffPushOnPushOff;
        } else {
            const QSignalBlocker block(eAutoOff);
            if (work_.AutoOffTime <= eAutoOff->Maximum())
                eAutoOff->SetValue(work_.AutoOffTime);
            work_.AutoOffTime = std::uint16_t(eAutoOff->Value());
        }
        ShowAutoOffTime();
    });
    connect(eDeclination, &TStepper::valueChanged, this, [this] {
        if (!updating_)
            ShowDeclination();
    });
    onItem(rbDeclination, [this](int) {
        if (!updating_)
            ShowDeclination();
    });

    // Personalization.
    connect(cbDisplayType, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!updating_ && work_.IsZenthra() && i >= 0)
            work_.DisplayType = std::uint8_t(i);
    });
    connect(cbRotateDsp, &QCheckBox::toggled, this, [this](bool checked) {
        if (!updating_)
            work_.SetRotateDisplay(checked && work_.IsZenthra());
    });
    connect(cbLanguage, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!updating_ && i >= 0)
            work_.Language = std::uint32_t(i + 1);
    });
    connect(cbWL, &QComboBox::currentIndexChanged, this, [this] {
        if (!updating_)
            ApplyWorkload();
    });
    onItem(rbHeartrate, [this](int item) {
        if (!updating_)
            work_.SetHeartRate(item == 0);
    });
    connect(eMaxHR, &TStepper::valueChanged, this, [this](int v) {
        if (!updating_ && OwnEnabled(eMaxHR))
            work_.MaxHeartRate = std::uint8_t(v);
    });
    connect(eBaseHR, &TStepper::valueChanged, this, [this](int v) {
        if (!updating_ && OwnEnabled(eBaseHR))
            work_.BaseHeartRate = std::uint8_t(v);
    });
    connect(mOwner, &QPlainTextEdit::textChanged, this,
            [this] { TextChange(mOwner, work_.OwnerText, "Owner information"); });
    connect(mEmergency, &QPlainTextEdit::textChanged, this,
            [this] { TextChange(mEmergency, work_.EmergencyText, "Emergency information"); });
    connect(bClearOwner, &QPushButton::clicked, this, [this] {
        mOwner->clear();
        mOwner->setFocus();
    });
    connect(bClearEmergency, &QPushButton::clicked, this, [this] {
        mEmergency->clear();
        mEmergency->setFocus();
    });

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
        // The pages show what the computer now holds.
        SetPickers();
        ShowPersonalTexts();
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
    // The link monitor, shown before this window while the link opened, moves off it.
    if (parentWidget())
        if (auto* monitor = parentWidget()->findChild<TIrDAMonitorDialog*>(
                QString(), Qt::FindDirectChildrenOnly);
            monitor && monitor->isVisible())
            monitor->KeepOff(*this);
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

void TDiveComputerSettings::PrintAttentionsBtnClick() {
    TPrintForm* form = AppContext().Window<TPrintForm>();
    if (!form)
        return;
    const print::TAttentionsSnapshot snapshot = AttentionsSheetSnapshot(*this);
    form->PrintSheet([&snapshot](const print::ReportPage&) {
        return print::BuiltReport{
            print::BuildAttentionsSheet(snapshot, QDate::currentDate(), QLocale()),
            print::SheetRows()};
    });
}

void TDiveComputerSettings::EnableControls(bool enable) {
    ReadBtn->setEnabled(enable);
    WriteBtn->setEnabled(enable && editable_);
    PrintBtn->setEnabled(enable);
    PrintAttentionsBtn->setEnabled(enable);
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
    gbUnitsTempOld.Box->setVisible(visible && !work_.IsZenthra());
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
    gbUnitsTempOld.Box->setEnabled(supported && editable);
    gbGasIntegration->setEnabled(supported && editable);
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
    EnableCompassGroup(w.DeviceIdHas(0x100000) && zenthra, zenthra && editable);
    gbContrast->setEnabled(editable && w.DeviceIdHas(0x400000));
    EnableFixedGroup(rbSaltWaterCal, true, w.CapsAllows(0x100000), 0);
    EnableFixedGroup(rbGauge, w.CapsAllows(0x1000) || gauge,
                     w.CapsAllows(0x1000) && !w.HasSOSFlags(), 1);
    EnableFixedGroup(rbBuzzerToggle, true, w.DeviceIdHas(0x4) && w.CapsAllows(0x2000000), 1);
    EnableDesatGroup(w.DeviceIdHas(0x4000000));
    for (QGroupBox* g : {gbScreen, gbLanguage, gbOwner, gbEmergency})
        g->setEnabled(editable && zenthra);
    if (zenthra)
        EnableWorkloadGroup();
    ShowGasLayout(gasrules::GasPageOf(w));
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
    ShowGasIntegration();
    if (work_.IsZenthra())
        EnableWorkloadGroup();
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
    pressure(eTankWarningSL, TTankPressure::Warning, work_.TankWarning);
    if (work_.IsZenthra())
        pressure(eFullTank, TTankPressure::FullTank, work_.FullTankPressure);
    eAirP->setText(Q(AmbientPressureText(work_)));
    // The MODs are in the depth unit and water type too.
    ShowMods();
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
    // The gas page switches off tanks read out of order; beyond that, filling the pages changes
    // no setting: the controls clamp and step what they show, Work keeps what was read.
    const gasrules::TGasPage gas = gasrules::ShowGasPage(work_);
    for (int t = 0; t < 3; ++t)
        mix80Notice_[t] = gas.Mix80Notice[std::size_t(t)];
    modNoticeShown_ = false;
    std::fill(std::begin(raisedMixMin_), std::end(raisedMixMin_), 0);
    const TDCSettings read = work_;
    updating_ = true;
    editable_ = (w.IsKestoModel() || newGen) && !w.IsSOSMode();

    // 1. Gases (laid out with the groups).
    cbTankOnT3->setChecked(zenthra && w.GetTankOnT3() && w.IsPMG());
    cbTankOnT2->setChecked(zenthra && w.GetTankOnT2() && w.GetTankOnT3() && w.IsPMG());
    EnableTankOnBoxes();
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
    // Absolute maxima first: a user maximum is never held below its absolute one.
    for (int t = 0; t < 3; ++t) {
        ePO2Max[t]->SetValue(PPO2OnStep(maxima[t]));
        ePO2MaxUser[t]->SetValue(PPO2OnStep(users[t]));
    }
    ShowGasLayout(gasrules::GasPageOf(w));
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
    work_ = read;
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

// "All silent mode: On" switches all sound off, behind the safety code.
void TDiveComputerSettings::rbBuzzerToggleClick() {
    if (rbBuzzerToggle.Item() == 0 && !updating_) {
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
            rbBuzzerToggle.SetItem(1);
            BitBtnClose->setFocus();
        }
    }
    work_.SetSilent(rbBuzzerToggle.Item() == 0);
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
    if (watched == eMix[2] && e->type() == QEvent::MouseButtonPress)
        modNoticeShown_ = false;
    return QDialog::eventFilter(watched, e);
}

void TDiveComputerSettings::ShowMods() {
    const TDCSettings& w = work_;
    const bool model24 = w.ModelCode == 24;
    const int users[3] = {w.PPO2MaxUser, model24 ? w.PPO2MaxT2 : w.PPO2MaxT2User,
                          model24 ? w.PPO2MaxT3 : w.PPO2MaxT3User};
    const int mixes[3] = {w.MixT1, w.GetMixT2(), w.GetMixT3()};
    for (int t = 0; t < 3; ++t)
        lMOD[t]->setText(modShown_[t] && mixes[t] > 0
                             ? Q(gasrules::FormatMod(w, users[t], mixes[t]))
                             : QStringLiteral("--"));
}

void TDiveComputerSettings::MixChange(int tank, int position) {
    // A mix change sets the other tanks' lower limits afresh.
    std::fill(std::begin(raisedMixMin_), std::end(raisedMixMin_), 0);
    ShowGasNotices(gasrules::ApplyMix(work_, tank, position, eMix[tank]->Minimum()), tank != 0);
    // The other tanks' limits follow; an 80 % mix holds its maximum.
    ShowGasValues();
}

// The 80 % notice once per tank; the MOD notice once per read for tank D's changes, every time
// for tank 1's.
void TDiveComputerSettings::ShowGasNotices(const gasrules::TGasNotices& notices,
                                           bool modNoticeOnce) {
    for (std::size_t t = 0; t < 3; ++t)
        if (notices.Mix80[t] && !mix80Notice_[t]) {
            mix80Notice_[t] = true;
            prompts().warning(QLatin1String(gasrules::Mix80Notice));
        }
    if (notices.ModNotice && !(modNoticeOnce && modNoticeShown_)) {
        modNoticeShown_ = modNoticeShown_ || modNoticeOnce;
        prompts().warning(Q(gasrules::ModNotice(work_.IsPMG())));
    }
}

// A tank switched on without a mix keeps its lowest position shallow enough for the spacing
// against tank 1 at its new user maximum.
void TDiveComputerSettings::RaiseUnsetTankLimit(int tank) {
    const TDCSettings& w = work_;
    const bool unset = tank == 1 ? w.GetTankOnT2() && w.GetMixT2() == 0
                                 : (w.IsOrvistoRul2G() || w.GetTankOnT3()) && w.GetMixT3() == 0;
    if (!unset)
        return;
    bool satisfied = true;
    raisedMixMin_[tank] =
        gasrules::RaisedMixMin(w, tank == 1 ? w.PPO2MaxT2User : w.PPO2MaxT3User,
                               eMix[tank]->Minimum(), eMix[tank]->Maximum(), satisfied);
    if (!satisfied)
        prompts().warning(QLatin1String(gasrules::ModsChangedNotice));
}

// Model 17 switches tanks 2 and D on by their boxes, with PMG only; tank 2 after tank D.
void TDiveComputerSettings::EnableTankOnBoxes() {
    const bool pmg = work_.IsZenthra() && work_.IsPMG();
    cbTankOnT3->setEnabled(pmg);
    cbTankOnT2->setEnabled(pmg && cbTankOnT3->isChecked());
}

void TDiveComputerSettings::TankOnClick() {
    if (updating_)
        return;
    std::fill(std::begin(raisedMixMin_), std::end(raisedMixMin_), 0);
    const bool pmg = work_.IsZenthra() && work_.IsPMG();
    if (!cbTankOnT3->isChecked())
        cbTankOnT2->setChecked(false);
    EnableTankOnBoxes();
    const std::uint8_t mix2 = work_.GetMixT2(), mix3 = work_.GetMixT3();
    work_.SetTankOnT3(pmg && cbTankOnT3->isChecked());
    work_.SetTankOnT2(pmg && cbTankOnT2->isChecked() && cbTankOnT3->isChecked());
    // The tank-on state lives in bit 7 of the mixes on model 17: store them again.
    work_.SetMixT2(mix2);
    work_.SetMixT3(mix3);
    // The tanks on run their mix rules again: one without a mix takes the position it shows,
    // raised to the tank before. Tank D first, which tank 2 leans on.
    ShowGasValues();
    gasrules::TGasNotices notices;
    for (const int t : {2, 1}) {
        const bool on = t == 2 ? work_.GetTankOnT3() : work_.GetTankOnT2();
        const int mix = t == 2 ? work_.GetMixT3() : work_.GetMixT2();
        if (!on)
            continue;
        const gasrules::TGasNotices n =
            gasrules::ApplyMix(work_, t, mix > 20 ? mix : eMix[t]->Value(), -1);
        notices.ModNotice = notices.ModNotice || n.ModNotice;
        for (std::size_t i = 0; i < 3; ++i)
            notices.Mix80[i] = notices.Mix80[i] || n.Mix80[i];
        ShowGasValues();
    }
    ShowGasNotices(notices, true);
}

// Shows Work's gas values, with the limits they leave, without storing them back.
void TDiveComputerSettings::ShowGasValues() {
    const bool was = updating_;
    updating_ = true;
    const TDCSettings w = work_;
    const std::uint16_t users[3] = {w.PPO2MaxUser, w.PPO2MaxT2User, w.PPO2MaxT3User};
    const std::uint16_t maxima[3] = {w.PPO2Max, w.PPO2MaxT2, w.PPO2MaxT3};
    for (int t = 0; t < 3; ++t) {
        ePO2Max[t]->SetValue(maxima[t]);
        ePO2MaxUser[t]->SetValue(users[t]);
    }
    ShowGasLayout(gasrules::GasPageOf(w));
    work_ = w;
    updating_ = was;
}

void TDiveComputerSettings::ShowGasLayout(const gasrules::TGasPage& page) {
    const bool was = updating_;
    updating_ = true;
    const bool gases = editable_ && !work_.IsGaugeMode();
    const std::uint16_t users[3] = {work_.PPO2MaxUser, work_.PPO2MaxT2User, work_.PPO2MaxT3User};
    const std::uint16_t maxima[3] = {work_.PPO2Max, work_.PPO2MaxT2, work_.PPO2MaxT3};
    for (std::size_t t = 0; t < 3; ++t) {
        const gasrules::TTankControls& c = page.Tank[t];
        TStepper* mix = eMix[t];
        const int lowest = std::max(c.MixMin, std::min(raisedMixMin_[t], c.MixMax));
        mix->SetRange(lowest, c.MixMax, 1);
        mix->SetValue(std::max(c.MixPosition, lowest));
        mix->setEnabled(gases && c.MixEditable);
        mix->SetBlank(!c.MixShown && !c.MixOff);
        mix->SetOff(c.MixOff);
        ePO2Max[t]->SetRange(c.AbsoluteMin, c.AbsoluteMax, gasrules::PPO2Step);
        ePO2Max[t]->SetValue(PPO2OnStep(maxima[t]));
        ePO2Max[t]->setEnabled(gases && c.AbsoluteEnabled);
        ePO2Max[t]->SetBlank(!c.PPO2Shown);
        ePO2MaxUser[t]->SetRange(gasrules::PPO2Lowest, gasrules::UserMaxTop(c, maxima[t]),
                                 gasrules::PPO2Step);
        ePO2MaxUser[t]->SetValue(PPO2OnStep(users[t]));
        ePO2MaxUser[t]->setEnabled(gases && c.UserEnabled);
        ePO2MaxUser[t]->SetBlank(!c.PPO2Shown);
        CheckBoxPair[t]->setChecked(c.Paired);
        ButtonDel[t]->setEnabled(gases && c.DeleteEnabled);
        modShown_[t] = c.ModShown;
    }
    cbDecoGas->setVisible(page.DecoGasVisible);
    cbPPO2MaxOff->setVisible(page.PPO2OffVisible);
    {
        const QSignalBlocker a(cbDecoGas), b(cbPPO2MaxOff);
        cbDecoGas->setChecked(page.DecoGasChecked);
        cbPPO2MaxOff->setChecked(page.PPO2OffChecked);
    }
    cbTankOnT2->setVisible(page.TankOnVisible);
    cbTankOnT3->setVisible(page.TankOnVisible);
    findChild<QLabel*>(QStringLiteral("lOn"))->setVisible(page.TankOnVisible);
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

// ---- Other settings, compass and personalization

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
    auto pressure = [&](TStepper* e, bool on) {
        e->setEnabled(on);
        e->SetBlank(!on);
    };
    pressure(eTankReserve, gas && !gauge);
    pressure(eTankWarning, gas && !gauge && !zenthra);
    eTankWarning->setVisible(!zenthra);
    findChild<QLabel*>(QStringLiteral("lTankPressLimit"))->setVisible(!zenthra);
    pressure(eTankWarningSL,
             zenthra && gas && !gauge && (w.SwitchesB & 0x2000000 || w.SwitchesB & 0x1000000));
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
        const bool rbt0 = w.CapsAllows(0x40000000) && w.DeviceIdHas(0x80000000);
        rgRBT0.Buttons->setExclusive(false);
        for (int i = 0; i < 2; ++i)
            rgRBT0.Button(i)->setChecked(rbt0 && i == (w.IsRBT0Alarm() ? 1 : 0));
        rgRBT0.Buttons->setExclusive(true);
        rgRBT0.Box->setEnabled(gas && !gauge && w.CapsAllows(0x40000000) && w.CapsAllows(0x800));
    }
    updating_ = was;
}

void TDiveComputerSettings::ShowOtherPages() {
    const TDCSettings& w = work_;
    const bool zenthra = w.IsZenthra();
    gbUnitsTempOld.SetItem(w.IsFahrenheit() ? 1 : 0);
    // Model 17 sets its contrast on a track bar, the others on an edit.
    const bool contrast = editable_ && w.DeviceIdHas(0x400000);
    eDisplayContrast->setVisible(!zenthra);
    for (QWidget* c : std::initializer_list<QWidget*>{
             tbDspContrast, findChild<QLabel*>(QStringLiteral("lContrastLight")),
             findChild<QLabel*>(QStringLiteral("lContrastDark"))})
        c->setVisible(zenthra);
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
    cbDisplayType->setCurrentIndex(w.DisplayType < 4 ? w.DisplayType : 0);
    cbRotateDsp->setChecked(w.IsRotateDisplay());
    FillLanguageList();
    EnableWorkloadGroup();
}

void TDiveComputerSettings::EnableCompassGroup(bool available, bool editable) {
    const TDCSettings& w = work_;
    const bool was = updating_;
    updating_ = true;
    const bool push = w.AutoOffTime == AutoOffPushOnPushOff;
    gbCompass->setEnabled(available);
    Grey(gbCompass, !available);
    cbCmpsTmOnOff->setChecked(available && push);
    cbCmpsTmOnOff->setEnabled(available && editable);
    eAutoOff->setEnabled(available && editable && !push);
    eDeclination->setEnabled(available && editable);
    rbDeclination.Box->setEnabled(available && editable);
    if (available) {
        if (!push)
            eAutoOff->SetValue(w.AutoOffTime);
        eDeclination->SetValue(std::abs(int(w.Declination)));
        rbDeclination.SetItem(w.Declination < 1 ? 1 : 0);
    } else {
        rbDeclination.Buttons->setExclusive(false);
        for (int i = 0; i < 2; ++i)
            rbDeclination.Button(i)->setChecked(false);
        rbDeclination.Buttons->setExclusive(true);
    }
    eAutoOff->SetBlank(!available || push);
    eDeclination->SetBlank(!available);
    updating_ = was;
}

void TDiveComputerSettings::ShowAutoOffTime() {
    const bool shown = OwnEnabled(eAutoOff) && work_.AutoOffTime != AutoOffPushOnPushOff;
    if (shown)
        work_.AutoOffTime = std::uint16_t(eAutoOff->Value());
    eAutoOff->SetBlank(!shown);
}

void TDiveComputerSettings::ShowDeclination() {
    const bool shown = OwnEnabled(eDeclination);
    if (shown)
        work_.Declination = DeclinationOf(eDeclination->Value(), rbDeclination.Item() == 1);
    eDeclination->SetBlank(!shown);
}

void TDiveComputerSettings::EnableWorkloadGroup() {
    const TWorkloadAvailability a = WorkloadAvailabilityOf(work_);
    const TWorkloadGroup g = WorkloadGroupOf(a);
    const int index = cbWL->currentIndex();
    const TWorkload remembered = updating_ || index < 0
                                     ? WorkloadOf(work_)
                                     : TWorkload(workloadChoices_[std::size_t(index)]);
    const bool was = updating_;
    updating_ = true;
    cbWL->clear();
    workloadChoices_.clear();
    for (const TWorkload w : g.Choices) {
        cbWL->addItem(QLatin1String(WorkloadText(w)));
        workloadChoices_.push_back(int(w));
    }
    gbWorkload->setEnabled(editable_ && work_.IsZenthra() && g.GroupEnabled);
    Grey(gbWorkload, !g.GroupEnabled);
    gbHeartRate->setEnabled(g.HeartRateEnabled);
    gbHRLimits->setEnabled(g.LimitsGroupEnabled);
    cbWL->setEnabled(g.ChoiceEnabled);
    Grey(cbWL, g.ChoiceGrey);
    const auto at = std::find(workloadChoices_.begin(), workloadChoices_.end(), int(remembered));
    cbWL->setCurrentIndex(at == workloadChoices_.end() ? -1 : int(at - workloadChoices_.begin()));
    updating_ = was;
    ApplyWorkload();
}

void TDiveComputerSettings::ApplyWorkload() {
    const int index = cbWL->currentIndex();
    const TWorkloadAvailability a = WorkloadAvailabilityOf(work_);
    const TWorkload w =
        index < 0 ? TWorkload::Off : TWorkload(workloadChoices_[std::size_t(index)]);
    if (index >= 0 && !updating_)
        dcsettings::ApplyWorkload(work_, w);
    const TWorkloadControls c = WorkloadControlsOf(w, a);
    {
        const QSignalBlocker block(rbHeartrate.Buttons);
        rbHeartrate.SetItem(work_.IsHeartRate() ? 0 : 1);
    }
    rbHeartrate.Box->setEnabled(c.HeartRateButtons);
    for (TStepper* e : {eMaxHR, eBaseHR})
        e->setEnabled(c.Limits);
    ShowHeartRates();
}

void TDiveComputerSettings::ShowHeartRates() {
    const bool was = updating_;
    updating_ = true;
    eMaxHR->SetValue(work_.MaxHeartRate);
    eBaseHR->SetValue(work_.BaseHeartRate);
    updating_ = was;
    eMaxHR->SetBlank(!OwnEnabled(eMaxHR));
    eBaseHR->SetBlank(!OwnEnabled(eBaseHR));
}

void TDiveComputerSettings::FillLanguageList() {
    std::string error;
    const std::vector<std::string> items = LanguageItems(work_.LanguageList, error);
    const bool was = updating_;
    updating_ = true;
    cbLanguage->clear();
    for (const std::string& item : items)
        cbLanguage->addItem(Q(item));
    cbLanguage->setCurrentIndex(
        int(work_.Language) - 1 < cbLanguage->count() ? int(work_.Language) - 1 : -1);
    updating_ = was;
    if (!error.empty())
        prompts().warning(Q(error));
}

void TDiveComputerSettings::ShowPersonalTexts() {
    if (!work_.IsZenthra())
        return;
    const bool was = updating_;
    updating_ = true;
    mOwner->setPlainText(Q(EditorTextOfField(work_.OwnerText)));
    mEmergency->setPlainText(Q(EditorTextOfField(work_.EmergencyText)));
    updating_ = was;
}

void TDiveComputerSettings::TextChange(QPlainTextEdit* editor, std::string& field,
                                       const char* fieldName) {
    if (updating_)
        return;
    std::string text = editor->toPlainText().toStdString();
    const bool twentyOne = DropTwentyFirstLine(text);
    // Bytes past a line's room are refused as typed: the editor keeps what the computer will hold.
    const bool cut = CutEditorLines(text);
    if (twentyOne || cut) {
        {
            const QSignalBlocker block(editor);
            const int position = editor->textCursor().position();
            editor->setPlainText(Q(text));
            QTextCursor cursor = editor->textCursor();
            cursor.setPosition(std::min(position, int(editor->document()->characterCount()) - 1));
            editor->setTextCursor(cursor);
        }
        QCoreApplication::processEvents();
        prompts().beep(platform::Beep::Information);
        if (twentyOne)
            prompts().warning(QLatin1String(TwentyLinesWarning));
        if (cut)
            prompts().warning(Q(LineCutWarning(fieldName)));
    }
    // Stored as each change is made: a write button takes no focus, so no edit is left behind.
    field = FieldOfEditorText(text);
}
