#include "link/ui/DCSettingsWindow.h"

#include "core/base/AppContext.h"
#include "link/DCSettingsThread.h"
#include "link/DCSettingsValues.h"
#include "link/LinkMonitor.h"
#include "link/ui/DCSettingsSheetSnapshot.h"
#include "link/ui/DCSettingsWindowInternal.h"
#include "link/ui/LinkMonitorWindow.h"
#include "link/ui/Stepper.h"
#include "platform/ui/OwnedWindows.h"
#include "platform/ui/ValueField.h"
#include "platform/ui/WrappedText.h"
#include "print/SettingsSheets.h"
#include "print/ui/PrintDialog.h"
#include "print/ui/ReportForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace dcsettings;
using namespace dcsettings_window;

namespace {

QLineEdit* InfoEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    platform::keepValueWhole(*e);
    return e;
}

} // namespace

namespace dcsettings_window {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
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

bool OwnEnabled(const QWidget* w) {
    return w->isEnabledTo(w->parentWidget());
}

void Grey(QWidget* w, bool grey) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, grey ? QColor(Qt::gray) : QColor(Qt::black));
    w->setPalette(p);
}

} // namespace dcsettings_window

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
    gBat = new QProgressBar(gbBat);
    gBat->setObjectName(QStringLiteral("gBat"));
    gBat->setOrientation(Qt::Vertical);
    gBat->setRange(0, 100);
    gBat->setValue(0);
    gBat->setTextVisible(false);
    gBat->hide();
    bat->addWidget(gBat, 0, 2, 6, 1);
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
    lNotRead =
        new QLabel(QStringLiteral("The settings could not be read from the dive computer, and "
                                  "the link to it is closed. Read connects again and reads "
                                  "them."),
                   this);
    lNotRead->setObjectName(QStringLiteral("lNotRead"));
    lNotRead->setAlignment(Qt::AlignCenter);
    // Whole at any size the window takes: a wrapped label does not pass its height up by itself.
    platform::keepWrappedTextWhole(*lNotRead, platform::wrapWidth(*lNotRead, 3));
    lNotRead->hide();
    middle->addWidget(lNotRead, 1);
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

void TDiveComputerSettings::ConnectHandlers() {
    connect(ReadBtn, &QToolButton::clicked, this, &TDiveComputerSettings::ReadBtnClick);
    connect(PrintBtn, &QToolButton::clicked, this, &TDiveComputerSettings::PrintBtnClick);
    connect(WriteBtn, &QToolButton::clicked, this, &TDiveComputerSettings::WriteBtnClick);
    connect(BitBtnClose, &QPushButton::clicked, this, &TDiveComputerSettings::BitBtnCloseClick);
    connect(DefaultSetButton, &QPushButton::clicked, this,
            &TDiveComputerSettings::DefaultSetButtonClick);

    ConnectDivePage();
    ConnectGasPage();
    ConnectWarningsPage();
    ConnectClockPage();
    ConnectOtherPage();
    ConnectCompassPage();
    ConnectPersonalPage();

    // The worker.
    TDCSettingsThread* t = thread_.get();
    connect(t, &TDCSettingsThread::progressMaximum, this,
            [this](int m) { ProgressBar->setMaximum(m); });
    connect(t, &TDCSettingsThread::progressLowered, this,
            [this](int by) { ProgressBar->setMaximum(ProgressBar->maximum() - by); });
    connect(t, &TDCSettingsThread::progressStepped, this,
            [this] { ProgressBar->setValue(ProgressBar->value() + 1); });
    connect(t, &TDCSettingsThread::settingsRead, this, [this](const TDCSettings& s, bool ok) {
        if (!ok) {
            // Nothing of a failed read is the computer's: the window keeps what it showed.
            ShowSettings(false);
            return;
        }
        work_ = s;
        SnapshotAsRead();
        ShowSettings(true);
    });
    connect(t, &TDCSettingsThread::asReadTaken, this, [this](const TDCSettings& s) {
        clockChanged_ = CheckBoxPCTime->isChecked() || work_.DeviceClock != asRead_.DeviceClock;
        asRead_ = s;
    });
    connect(t, &TDCSettingsThread::verified, this,
            [this](const TDCSettings& s, const TDCSettings& reference, bool ok) {
                lastWriteVerified_ = ok;
                work_ = s;
                // The pages show what the computer now holds, or the values it did not take.
                SetPickers();
                ShowPersonalTexts();
                ShowWarnings();
                if (ok) {
                    ClockMatches();
                    SnapshotBaseline();
                    return;
                }
                // Those values are still unwritten: the retry sends them and Close asks.
                asRead_ = reference;
                reference.SnapshotInto(baseline_);
            });
    connect(t, &TDCSettingsThread::progressReset, this, &TDiveComputerSettings::ResetProgress);
    connect(t, &TDCSettingsThread::windowClose, this, &TDiveComputerSettings::CloseNow);
    connect(t, &TDCSettingsThread::ended, this, [this] {
        if (!closeAfterWrite_)
            return;
        // A failed check was reported; the window keeps the user's values for another try.
        if (lastWriteVerified_ && isVisible())
            CloseNow();
        else
            CloseAfterWrite(false);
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
    // A lost computer or a stalled exchange ends a write too.
    connect(&monitor_, &TLinkMonitor::clientWindowClose, this, [this](TClientMode mode) {
        if (mode == TClientMode::Settings)
            CloseNow();
    });
    // The link closed under the open window (a failed read, or an open again that found no
    // computer): Read stays usable, Write waits for the link.
    connect(&monitor_, &TLinkMonitor::linkClosed, this, [this] {
        const bool opening = monitor_.LinkState() != TLinkState::Close || monitor_.OpenWaiting();
        if (isVisible() && !thread_->Running() && !opening)
            EnableControls(true);
    });
}

void TDiveComputerSettings::OnItem(TRadioGroup& g, std::function<void(int)> handler) {
    connect(g.Buttons, &QButtonGroup::idToggled, this, [handler](int id, bool on) {
        if (on)
            handler(id);
    });
}

void TDiveComputerSettings::Start() {
    // A window opened afresh may be writable only after its first read.
    if (!isVisible())
        editable_ = false;
    show();
    writeMode_ = false;
    StartThread();
}

void TDiveComputerSettings::StartThread() {
    lastWriteVerified_ = false;
    EnableControls(false);
    thread_->WriteMode = writeMode_;
    thread_->Work = work_;
    thread_->AsRead = asRead_;
    thread_->UsePCTime = CheckBoxPCTime->isChecked();
    thread_->Start();
}

bool TDiveComputerSettings::Connected() const {
    return monitor_.ClientMode == TClientMode::Settings &&
           monitor_.LinkState() == TLinkState::Watch;
}

void TDiveComputerSettings::ReadBtnClick() {
    BitBtnClose->setFocus();
    writeMode_ = false;
    if (Connected()) {
        StartThread();
        return;
    }
    // The link closed after a failed read: Read opens it again, and reads once connected
    // (Start). Not while the link serves another client or opens already.
    if (monitor_.LinkState() != TLinkState::Close || monitor_.OpenWaiting())
        return;
    EnableControls(false);
    restoreGroups_ = true;
    monitor_.ClientMode = TClientMode::Settings;
    monitor_.OpenLink();
}

void TDiveComputerSettings::WriteBtnClick() {
    CheckTexts();
    if (!CommitPickers())
        return;
    // Written only to the computer these values were read from, over its open link.
    if (!Connected())
        return;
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

namespace {
// Said when the edits have no link to be written over; Read would replace them.
const char* const NotWrittenText =
    "Your changes cannot be written: the link to the dive computer is closed. Read connects again "
    "and shows the dive computer's values in place of your changes.";
// Said when the link closed with the window while the save question was up.
const char* const LinkClosedText = "Your changes were not written: the link to the dive computer "
                                   "closed before they could be.";
} // namespace

void TDiveComputerSettings::BitBtnCloseClick() {
    CheckTexts();
    if (!CommitPickers())
        return;
    // Closing would stop the write and its check unseen: the window waits for their outcome.
    if (writeMode_ && thread_->Running()) {
        CloseAfterWrite(true);
        return;
    }
    if ((IsUnchanged() || !editable_) && !defaultsPending_) {
        CloseNow();
        return;
    }
    if (!editable_)
        return;
    prompts().beep(platform::Beep::Question);
    switch (prompts().yesNoCancel(
        QStringLiteral("Do you want to save your changes to the dive computer?"))) {
    case platform::Answer::Yes:
        defaultsPending_ = false;
        if (!Connected()) {
            prompts().warning(QString::fromLatin1(isVisible() ? NotWrittenText : LinkClosedText));
            break;
        }
        WriteBtnClick();
        // Closed as asked once the write is verified.
        if (writeMode_ && thread_->Running())
            CloseAfterWrite(true);
        break;
    case platform::Answer::No:
        defaultsPending_ = false;
        CloseNow();
        break;
    default:
        break;
    }
}

void TDiveComputerSettings::reject() {
    BitBtnCloseClick();
}

void TDiveComputerSettings::closeEvent(QCloseEvent* e) {
    BitBtnCloseClick();
    // Closed now, or kept: by the answer to the save question, or until the write is verified.
    e->setAccepted(!isVisible());
}

void TDiveComputerSettings::CloseNow() {
    if (!isVisible())
        return;
    pcClock_->stop();
    resize(width(), width() * 564 / 797);
    // The link is this window's unless it closed and serves a transfer now.
    if (monitor_.ClientMode == TClientMode::Settings)
        monitor_.CloseLink();
    ShowGroups(false);
    // Hidden as a dialog closes, without another close event; still marked closing when done,
    // so that an exit that waited for it goes on.
    QDialog::done(QDialog::Rejected);
    CloseAfterWrite(false);
}

void TDiveComputerSettings::CloseAfterWrite(bool close) {
    closeAfterWrite_ = close;
    setProperty(platform::ClosesWhenDoneProperty, close);
}

void TDiveComputerSettings::showEvent(QShowEvent* e) {
    if (!placement_.Shown(*this) && parentWidget()) {
        const QWidget* main = parentWidget()->window();
        move(DCSettingsFirstPlace(main->frameGeometry(), size()));
    }
    // The link monitor keeps beside this window, at whatever size its pages give it, and goes
    // with it.
    if (parentWidget())
        if (auto* monitor = parentWidget()->findChild<TIrDAMonitorDialog*>(
                QString(), Qt::FindDirectChildrenOnly))
            monitor->Serve(*this, [this] { return MonitorSpare(); });
    QDialog::showEvent(e);
    currentPage_ = 0;
    pcDCSettings->setCurrentIndex(0);
    BitBtnClose->setFocus();
    GasGroupTouched = false;
    CheckBoxPCTime->setChecked(false);
    pcClock_->start();
}

QRect TDiveComputerSettings::MonitorSpare() const {
    const QWidget* page = pcDCSettings->currentWidget();
    if (!page || !pcDCSettings->isVisible())
        return {};
    // Below the contents of the tallest page the window offers: each page keeps its controls at
    // its top.
    int contents = 0;
    for (int i = 0; i < pcDCSettings->count(); ++i)
        if (pcDCSettings->isTabVisible(i))
            contents = std::max(contents, pcDCSettings->widget(i)->sizeHint().height());
    if (contents >= page->height())
        return {};
    return QRect(page->mapToGlobal(QPoint(0, contents)),
                 QSize(page->width(), page->height() - contents));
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
    CheckTexts();
    CommitPickers();
    // Asks only: "Use PC time" stays ticked and the clock as read stays the write's reference, so
    // that a Yes to the save question writes what Write writes. Ticked, the box stands for the
    // PC's clock, which the write sends.
    const std::uint32_t clock =
        CheckBoxPCTime->isChecked() ? PCTimeClock(work_.UTCOffset) : work_.DeviceClock;
    if (ClockDiffers(clock, asRead_.DeviceClock, clockChanged_))
        return false;
    TDCSettings baseline = baseline_;
    baseline.DeviceClock = work_.DeviceClock;
    return work_.SameValues(baseline, false);
}
