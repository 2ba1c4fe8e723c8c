#pragma once
// TLinkMonitor: owns the program's one link to a dive computer and decides what its open/close
// worker does: open the link (with the warm-up cycle on the first opens), close it, or check that
// the device is still in range. Its three timers (stall watchdog, lamp blink, presence check) live
// on the UI thread; workers switch them by posted calls.
//
// Threads: create, call and destroy it on the UI thread, except where a member says "any thread".
// Every signal is emitted on the UI thread. Windows follow the signals and never read the worker;
// a message signal is shown by its receiver without holding the operation up (queue it).

#include "link/DynaIrDA.h"
#include "link/LinkTiming.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::thread {
class WorkerThread;
}

enum class TLinkState : std::uint8_t { Open = 0, Close = 1, Watch = 2 };
enum class TClientMode : std::uint8_t { Transfer = 0, Settings = 2 };

// The found device's name as the monitor shows it, cut at its first zero character.
std::string LinkDisplayName(const std::string& deviceName);

// Every line the monitor's state line can show: its fixed texts and the connected line of each
// known dive computer, so the window can keep room for the widest.
std::vector<std::string> LinkInfoLines();

class TLinkMonitor : public QObject {
    Q_OBJECT
public:
    explicit TLinkMonitor(const TLinkTiming& timing, QObject* parent = nullptr);
    ~TLinkMonitor() override; // cancels and joins the worker, then closes the link

    // The link a client worker exchanges through while the link is open. Any thread.
    TDynaIrDA& Link() { return link_; }

    // Set before OpenLink: the program-wide non-blocking switch, and the client to start.
    bool NonBlocking = false;
    TClientMode ClientMode = TClientMode::Transfer;

    void OpenLink();
    void CloseLink();
    // The one way a client worker starts on the link: the client counts as busy from now (no
    // new presence watch begins), and clientRunStart(ClientMode) is emitted when no link worker
    // uses the link: inside this call, or once the running watch (or open) run has ended. A
    // request still waiting when the link closes is dropped.
    void RequestClientRun();
    // The client's worker ended (its end handler calls it).
    void ClientRunEnded();
    void SetLedBlink(bool on);

    // Any thread: a client worker brackets each exchange with these. Beginning counts the
    // exchange and re-arms the watchdog measured from that point.
    void BeginExchange();
    void EndExchange();
    // Any thread: one line for the monitor's log.
    void Log(const std::string& line);

    TLinkState LinkState() const { return state_; }
    bool ClientBusy() const { return clientBusy_; }
    bool ThreadRunning() const { return worker_ != nullptr; }
    // An open waits for the least gap after the last close.
    bool OpenWaiting() const { return openTimer_.isActive(); }
    bool WarmUpPending() const { return warmUpPending_; }
    bool WatchdogArmed() const { return watchdog_.isActive(); }
    bool PresenceCheckOn() const { return presence_.isActive(); }
    // A count that rises with every exchange begun and every byte received.
    std::uint64_t Progress() const;

signals:
    void deviceActionsBusy(bool busy);
    void searchStarted();
    void infoChanged(const QString& text);
    void logCleared();
    void logLine(const QString& line);
    // Discovery ended: the display name, and whether a device was found.
    void deviceShown(const QString& name, bool found);
    void lampsChanged(bool lamp1, bool lamp2);
    // Connected with the device: the client of ClientMode starts now.
    void clientStart(TClientMode mode);
    // The client's worker may start now (after RequestClientRun).
    void clientRunStart(TClientMode mode);
    // The running client worker must end.
    void clientStopRequested(TClientMode mode);
    // The client's window closes (which closes the link).
    void clientWindowClose(TClientMode mode);
    void devicePresent(bool present);
    void message(const QString& text);
    // The close step ended: the window hides.
    void linkClosed();

private:
    void StartOpenCloseThread();
    void StartNow();
    void StopClient();
    void Run(bool warmUp); // the worker
    void OpenSteps(bool warmUp);
    void CloseSteps();
    void WatchSteps();
    void ShowDevice(bool found, const QString& name);
    void ConnectDone(const QString& name);
    void CheckDone(bool found);
    void LinkClosedStep();
    void ThreadEnded();
    void WatchdogTick();
    void BlinkTick();
    void PresenceTick();
    void Post(std::function<void()> call);
    bool Alive() const;
    void LogStatus();

    TDynaIrDA link_;
    TLinkTiming timing_;
    std::atomic<TLinkState> state_{TLinkState::Close};
    bool clientBusy_ = false;
    bool clientRunWaiting_ = false;
    bool warmUpPending_ = true;
    bool closedWithLinkOK_ = false;
    bool openPending_ = false;
    std::chrono::steady_clock::time_point lastClose_;
    std::unique_ptr<platform::thread::WorkerThread> worker_;
    QTimer watchdog_, blink_, presence_, openTimer_;
    bool lamp1_ = false;
    std::atomic<std::uint32_t> exchanges_{0};
    std::uint64_t lastProgress_ = 0;
};
