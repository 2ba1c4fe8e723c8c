/*
 * Runs the presence poll on its own worker: Start resets the shared flags and launches Run. Run
 * first retries making the check socket until it holds or the poll is terminated, then loops over
 * rounds that list the devices, report them unless a pause or terminate was requested, and park
 * while a pause is requested. All flags are shared under lock_, and changed_ wakes whoever waits
 * on them. ChoosePresence picks the device the window talks to from one round.
 */
#include "setuptool/transfer/CheckDevListThread.h"

#include "platform/thread/WorkerThread.h"

#include <algorithm>
#include <chrono>
#include <cstring>

TCheckDevListThread::TCheckDevListThread(TIrDA& transport, int roundGapMs,
                                         std::function<void(const TPresence&)> updateDetected)
    : transport_(transport), roundGapMs_(roundGapMs), updateDetected_(std::move(updateDetected)) {}

// Terminate comes first so the worker leaves its pause wait and transport waits before the reset
// joins it.
TCheckDevListThread::~TCheckDevListThread() {
    Terminate();
    worker_.reset(); // cancels and joins
}

// Example: listed {A, B} and held B gives B, not switched; held C gives A with Switched set. An
// empty list gives an unlit choice.
TPresenceChoice ChoosePresence(const TPresence& round, const std::optional<TDeviceAddress>& held) {
    TPresenceChoice choice;
    if (round.Listed.empty())
        return choice;
    choice.Lit = true;
    choice.Address = round.Listed.front();
    if (!held)
        return choice;
    if (std::find(round.Listed.begin(), round.Listed.end(), *held) != round.Listed.end())
        choice.Address = *held;
    else
        choice.Switched = true;
    return choice;
}

// finished_ starts true, so it is cleared here before the worker exists; otherwise WaitFinished
// could return at once.
void TCheckDevListThread::Start() {
    {
        std::lock_guard guard(lock_);
        finished_ = false;
        pauseRequested_ = false;
        terminated_ = false;
    }
    worker_ = std::make_unique<platform::thread::WorkerThread>([this] { Run(); });
    worker_->start();
}

void TCheckDevListThread::Pause() {
    std::lock_guard guard(lock_);
    pauseRequested_ = true;
}

bool TCheckDevListThread::WaitPaused() {
    std::unique_lock guard(lock_);
    // The wait also ends on finished_, so a poll that ended returns false without waiting the full
    // WaitPausedMs.
    return changed_.wait_for(guard, std::chrono::milliseconds(WaitPausedMs), [this] {
        return paused_ || finished_;
    }) && paused_;
}

void TCheckDevListThread::Continue() {
    {
        std::lock_guard guard(lock_);
        pauseRequested_ = false;
    }
    changed_.notify_all();
}

void TCheckDevListThread::Terminate() {
    {
        std::lock_guard guard(lock_);
        terminated_ = true;
    }
    changed_.notify_all();
    if (worker_)
        worker_->cancel(); // ends the transport's waits at once
}

bool TCheckDevListThread::Paused() const {
    std::lock_guard guard(lock_);
    return paused_;
}

bool TCheckDevListThread::Finished() const {
    std::lock_guard guard(lock_);
    return finished_;
}

bool TCheckDevListThread::WaitFinished(int ms) {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, std::chrono::milliseconds(ms), [this] { return finished_; });
}

void TCheckDevListThread::Run() {
    auto terminated = [this] {
        std::lock_guard guard(lock_);
        return terminated_;
    };
    // Each try is judged by LinkOK afterwards, so it is set true before the call.
    do {
        transport_.LinkOK = true;
        transport_.CreateCheckSocket();
        if (!transport_.LinkOK)
            transport_.Timing.Clock->Sleep(SocketRetryMs);
    } while (!terminated() && !transport_.LinkOK);

    while (!terminated()) {
        {
            std::lock_guard guard(lock_);
            // Cleared at each round so Paused reads false once rounds resume after Continue.
            paused_ = false;
        }
        transport_.CheckDeviceList();
        TPresence presence;
        // Clamped so a count larger than the Device array never reads past it.
        const auto listed = std::min<std::size_t>(transport_.CheckList.numDevice,
                                                  std::size(transport_.CheckList.Device));
        for (std::size_t i = 0; i < listed; ++i) {
            TDeviceAddress address{};
            std::memcpy(address.data(), transport_.CheckList.Device[i].irdaDeviceID, 4);
            presence.Listed.push_back(address);
        }
        presence.Detected = !presence.Listed.empty();
        if (presence.Detected)
            presence.Address = presence.Listed.front();
        bool report = false;
        {
            std::lock_guard guard(lock_);
            // A pause or terminate requested before this point drops the round's result
            // unreported.
            report = !terminated_ && !pauseRequested_;
        }
        if (report) {
            updateDetected_(presence);
            // A device answers at once; a round without one has waited between its tries.
            if (presence.Detected)
                transport_.Timing.Clock->Sleep(roundGapMs_);
        }
        std::unique_lock guard(lock_);
        // paused_ is published before waiting so WaitPaused can return; only Continue or Terminate
        // ends the wait.
        if (pauseRequested_ && !terminated_) {
            paused_ = true;
            changed_.notify_all();
            changed_.wait(guard, [this] { return !pauseRequested_ || terminated_; });
        }
    }
    transport_.CloseCheckSocket();
    {
        std::lock_guard guard(lock_);
        paused_ = false;
        // Set only after the socket is closed, so a true WaitFinished means the socket is gone.
        finished_ = true;
    }
    changed_.notify_all();
}
