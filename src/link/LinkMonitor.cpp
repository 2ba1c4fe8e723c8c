/*
 * Runs the IrDA link for the GUI thread. state_ decides what one worker thread does in Run: open,
 * close or watch. The worker reports back through Post (queued) and Synchronize (blocking), and
 * those handlers may change state_ for the same run. ThreadEnded then starts what was deferred
 * while the worker ran: a client run, an open or a close. Four timers drive it: openTimer_
 * enforces the gap after a close, presence_ starts watch runs, watchdog_ stops a stalled exchange,
 * and blink_ flashes the lamps.
 */
#include "link/LinkMonitor.h"

#include "models/DiveComputerModels.h"

#include "platform/thread/Synchronize.h"
#include "platform/thread/WorkerThread.h"

#include <QMetaObject>

#include <algorithm>
#include <cctype>
#include <iterator>

using platform::thread::Synchronize;
using platform::thread::WorkerThread;

namespace {

const char* const Maker = "Corvane";
const char* const NotConnected = "Not connected with Corvane dive computer";

// Position of `what` in `text`, letter case ignored.
std::size_t FindNoCase(const std::string& text, const std::string& what) {
    auto it = std::search(text.begin(), text.end(), what.begin(), what.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
    return it == text.end() ? std::string::npos : std::size_t(it - text.begin());
}

std::string Upper(std::string s) {
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Only the first match is replaced; without a match the text is returned unchanged.
std::string ReplaceFirstNoCase(std::string text, const std::string& what, const std::string& by) {
    auto at = FindNoCase(text, what);
    if (at != std::string::npos)
        text.replace(at, what.size(), by);
    return text;
}

} // namespace

std::string LinkDisplayName(const std::string& deviceName) {
    // Device names are fixed 22-byte fields, so everything from the first NUL on is dropped.
    std::string name = deviceName.substr(0, deviceName.find('\0'));
    const std::string maker = Maker;
    // A name that starts with the maker and model word gets the maker in capitals. Any other name
    // has its first model-and-line phrase replaced by the capitalised maker and line, ignoring
    // letter case.
    if (name.rfind(maker + " Orvisto", 0) != 0)
        return ReplaceFirstNoCase(name, "Orvisto Kesto", Upper(maker) + " Kesto");
    return ReplaceFirstNoCase(name, maker + " Orvisto", Upper(maker) + " Orvisto");
}

std::vector<std::string> LinkInfoLines() {
    std::vector<std::string> lines{"Searching", "Closing communication", NotConnected,
                                   "Lost Device"};
    // Models with an empty name add no line.
    for (const TDiveComputerModel& m : DiveComputerModels())
        if (*m.Name)
            lines.push_back("Connected with " + LinkDisplayName(m.Name));
    return lines;
}

TLinkMonitor::TLinkMonitor(const TLinkTiming& timing, QObject* parent)
    : QObject(parent), timing_(timing), lastClose_(timing.Clock->Now()) {
    watchdog_.setInterval(timing_.WatchdogMs);
    blink_.setInterval(timing_.LampBlinkMs);
    presence_.setInterval(timing_.PresenceCheckMs);
    openTimer_.setSingleShot(true);
    connect(&watchdog_, &QTimer::timeout, this, &TLinkMonitor::WatchdogTick);
    connect(&blink_, &QTimer::timeout, this, &TLinkMonitor::BlinkTick);
    connect(&presence_, &QTimer::timeout, this, &TLinkMonitor::PresenceTick);
    connect(&openTimer_, &QTimer::timeout, this, &TLinkMonitor::StartNow);
}

TLinkMonitor::~TLinkMonitor() {
    // The worker is cancelled before the socket is closed, so no link step runs alongside the
    // close.
    if (worker_) {
        worker_->cancel();
        worker_.reset();
    }
    if (link_.HasDataSocket()) {
        link_.CloseClient();
        link_.Cleanup();
    }
}

void TLinkMonitor::OpenLink() {
    emit deviceActionsBusy(true);
    emit searchStarted();
    emit infoChanged("Searching");
    // The open waits for the rest of the gap. With ReopenGapMs 2000 and a close 500 ms ago, the
    // timer runs 1500 ms; once the gap has passed, it opens at once.
    auto since = timing_.Clock->Now() - lastClose_;
    auto rest = std::chrono::milliseconds(timing_.ReopenGapMs) -
                std::chrono::duration_cast<std::chrono::milliseconds>(since);
    if (rest.count() > 0)
        openTimer_.start(int(rest.count()));
    else
        StartNow();
}

void TLinkMonitor::StartNow() {
    state_ = TLinkState::Open;
    // The close step reports before its worker has ended: the open follows that worker.
    openPending_ = worker_ != nullptr;
    StartOpenCloseThread();
}

void TLinkMonitor::CloseLink() {
    openTimer_.stop();
    openPending_ = false;
    // If a worker is running, StartOpenCloseThread returns at once and ThreadEnded runs this close
    // later.
    StopClient();
    state_ = TLinkState::Close;
    emit infoChanged("Closing communication");
    StartOpenCloseThread();
}

void TLinkMonitor::StopClient() {
    if (clientBusy_)
        emit clientStopRequested(ClientMode);
}

void TLinkMonitor::RequestClientRun() {
    clientBusy_ = true;
    // A watch run uses the link: a client exchange beside it would mix with it.
    if (worker_) {
        clientRunWaiting_ = true;
        return;
    }
    emit clientRunStart(ClientMode);
}

void TLinkMonitor::ClientRunEnded() {
    clientBusy_ = false;
    clientRunWaiting_ = false;
}

void TLinkMonitor::StartOpenCloseThread() {
    // One worker at a time; a second request is left to ThreadEnded.
    if (worker_)
        return;
    // Stopping presence_ keeps watch runs from starting while this run is on.
    presence_.stop();
    if (state_ == TLinkState::Open)
        emit logCleared();
    link_.Timing = timing_;
    bool warmUp = warmUpPending_;
    // warmUp is captured now, so a later change to warmUpPending_ does not affect this run.
    worker_ = std::make_unique<WorkerThread>([this, warmUp] { Run(warmUp); });
    // finished is queued, so ThreadEnded runs on the GUI thread.
    connect(worker_.get(), &QThread::finished, this, &TLinkMonitor::ThreadEnded,
            Qt::QueuedConnection);
    worker_->start();
}

void TLinkMonitor::ThreadEnded() {
    // A stale or early finished signal is ignored.
    if (!worker_ || !worker_->isFinished())
        return;
    worker_.reset();
    // Deferred work is handled in order: a waiting client run first (dropped when closing), then a
    // pending open, then a close.
    if (clientRunWaiting_) {
        clientRunWaiting_ = false;
        if (state_ != TLinkState::Close) {
            emit clientRunStart(ClientMode);
            return;
        }
        clientBusy_ = false;
    }
    if (openPending_ && state_ == TLinkState::Open) {
        openPending_ = false;
        StartOpenCloseThread();
        return;
    }
    // A close asked for while the worker ran (or by a watch that lost the device) runs now.
    if (state_ == TLinkState::Close && (presence_.isActive() || link_.HasDataSocket()))
        CloseLink();
}

void TLinkMonitor::Run(bool warmUp) {
    // ShowDevice or ConnectDone may set Close during OpenSteps, so the same worker then runs
    // CloseSteps.
    if (state_ == TLinkState::Open)
        OpenSteps(warmUp);
    if (state_ == TLinkState::Close)
        CloseSteps();
    else if (state_ == TLinkState::Watch && !WorkerThread::cancelRequested())
        WatchSteps();
}

bool TLinkMonitor::Alive() const {
    return !WorkerThread::cancelRequested() && link_.LinkOK;
}

void TLinkMonitor::LogStatus() {
    Log(link_.StatusText());
}

void TLinkMonitor::OpenSteps(bool warmUp) {
    // LinkOK is set true first; each failing step clears it, and Alive then skips the remaining
    // steps.
    link_.LinkOK = true;
    link_.Startup();
    LogStatus();
    // The first connect after start-up can fail in the non-blocking mode: one round is spent.
    if (NonBlocking && warmUp) {
        if (Alive()) {
            link_.DiscoverDevice();
            LogStatus();
        }
        if (Alive()) {
            link_.Connect(true);
            LogStatus();
        }
        if (Alive()) {
            link_.CloseClient();
            LogStatus();
        }
        if (Alive()) {
            link_.Cleanup();
            LogStatus();
        }
        if (Alive()) {
            link_.Startup();
            LogStatus();
        }
    }
    bool found = false;
    if (Alive()) {
        link_.DiscoverDevice();
        LogStatus();
        // An earlier failure leaves found false, and ShowDevice then switches to Close.
        found = link_.LinkOK && link_.DeviceList.numDevice > 0;
    }
    QString name = QString::fromStdString(LinkDisplayName(link_.DeviceName));
    // Synchronize blocks this worker until the GUI thread has run the call, so state_ is settled
    // before the next check.
    Synchronize([&] { ShowDevice(found, name); });
    if (Alive()) {
        // The watchdog also covers the connect.
        BeginExchange();
        link_.Connect(NonBlocking);
        EndExchange();
        LogStatus();
        Synchronize([&] { ConnectDone(name); });
    }
}

void TLinkMonitor::CloseSteps() {
    Post([this] { presence_.stop(); });
    Synchronize([this] { emit infoChanged("Closing communication"); });
    // LinkOK is read before the close; LinkClosedStep clears warmUpPending_ only when the closed
    // link had been OK.
    bool ok = link_.LinkOK;
    link_.CloseClient();
    LogStatus();
    link_.Cleanup();
    LogStatus();
    Synchronize([this, ok] {
        closedWithLinkOK_ = ok;
        LinkClosedStep();
    });
}

void TLinkMonitor::WatchSteps() {
    link_.CreateCheckSocket();
    // The create status is kept before CheckDeviceList overwrites it.
    std::string created = link_.StatusText();
    link_.CheckDeviceList();
    Log(created + " / " + link_.StatusText());
    // The connected computer must be listed: another one in range (a computer switched under the
    // open window) does not keep a link to one that is gone.
    bool found = false;
    const auto listed =
        std::min<std::size_t>(link_.CheckList.numDevice, std::size(link_.CheckList.Device));
    for (std::size_t i = 0; i < listed && !found; ++i)
        found = std::equal(std::begin(link_.ConnectAddress.DeviceId),
                           std::end(link_.ConnectAddress.DeviceId),
                           std::begin(link_.CheckList.Device[i].irdaDeviceID));
    Synchronize([this, found] { CheckDone(found); });
    link_.CloseCheckSocket();
    // The timer is restarted on its own thread through Post.
    Post([this] { presence_.start(); });
}

void TLinkMonitor::ShowDevice(bool found, const QString& name) {
    bool shown = found && link_.LinkOK;
    emit deviceShown(name, shown);
    emit infoChanged(QString());
    if (shown) {
        SetLedBlink(true);
        return;
    }
    // Close makes Run go on to CloseSteps.
    state_ = TLinkState::Close;
    emit message(NotConnected);
}

void TLinkMonitor::ConnectDone(const QString& name) {
    if (link_.LinkOK) {
        emit infoChanged(QString("Connected with %1").arg(name));
        // Only the Settings client keeps the link watched for presence.
        if (ClientMode == TClientMode::Settings) {
            state_ = TLinkState::Watch;
            presence_.start();
        }
        emit clientStart(ClientMode);
        return;
    }
    emit infoChanged(NotConnected);
    state_ = TLinkState::Close;
    emit message(QString("Could not connect with %1 -- retry").arg(name));
}

void TLinkMonitor::CheckDone(bool found) {
    // The link was closed or opened again while the watch looked: what it saw is of a link that
    // is gone, and a late "Lost Device" would end the next one.
    if (state_ != TLinkState::Watch)
        return;
    emit devicePresent(found);
    if (found)
        return;
    state_ = TLinkState::Close;
    watchdog_.stop();
    emit clientWindowClose(ClientMode);
    emit infoChanged("Lost Device");
    emit message(NotConnected);
}

void TLinkMonitor::LinkClosedStep() {
    SetLedBlink(false);
    emit deviceActionsBusy(false);
    lastClose_ = timing_.Clock->Now();
    emit linkClosed();
    if (closedWithLinkOK_)
        warmUpPending_ = false;
}

void TLinkMonitor::SetLedBlink(bool on) {
    // The second lamp is off while the first is steady or blinking.
    lamp1_ = on;
    if (on)
        blink_.start();
    else
        blink_.stop();
    emit lampsChanged(lamp1_, false);
}

void TLinkMonitor::BlinkTick() {
    lamp1_ = !lamp1_;
    emit lampsChanged(lamp1_, !lamp1_);
}

void TLinkMonitor::PresenceTick() {
    // StartOpenCloseThread starts nothing while a worker exists.
    if (!clientBusy_ && state_ != TLinkState::Open)
        StartOpenCloseThread();
}

std::uint64_t TLinkMonitor::Progress() const {
    // The exchange count is the high word, so a new exchange rises above any byte count of the
    // one before.
    return (std::uint64_t(exchanges_.load()) << 32) | std::uint32_t(link_.BytesReceived.load());
}

void TLinkMonitor::BeginExchange() {
    // The byte count is reset before the exchange count rises, so Progress never shows the old
    // bytes under the new count.
    link_.BytesReceived = 0;
    ++exchanges_;
    Post([this] {
        // The baseline is taken on the GUI thread, where WatchdogTick compares against it.
        lastProgress_ = Progress();
        watchdog_.start();
    });
}

void TLinkMonitor::EndExchange() {
    Post([this] { watchdog_.stop(); });
}

void TLinkMonitor::WatchdogTick() {
    std::uint64_t now = Progress();
    // No change in Progress over a whole interval counts as a stall.
    if (now == lastProgress_) {
        watchdog_.stop();
        StopClient();
        state_ = TLinkState::Close;
        emit logLine("Recv timer");
        // A receive blocked on a silent device returns now.
        link_.Shutdown();
        emit clientWindowClose(ClientMode);
        emit message("No progress in data transfer -- retry");
    }
    lastProgress_ = now;
}

void TLinkMonitor::Log(const std::string& line) {
    // The text is converted now and emitted later on the GUI thread.
    Post([this, text = QString::fromStdString(line)] { emit logLine(text); });
}

void TLinkMonitor::Post(std::function<void()> call) {
    // A queued call always runs later on this object's thread, never inline.
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}
