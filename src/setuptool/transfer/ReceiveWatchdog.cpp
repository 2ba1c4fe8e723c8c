/*
 * Ends a wait that outlives its deadline. A watcher thread sleeps until Arm sets a deadline, then
 * sleeps until that deadline; if it passes with the watchdog still armed for the same deadline,
 * the watchdog disarms, records that it fired and runs the expiry action. Arm and Disarm change
 * the shared fields under the lock and wake the watcher so it reads them again.
 */
#include "setuptool/transfer/ReceiveWatchdog.h"

TReceiveWatchdog::TReceiveWatchdog(std::function<void()> onExpiry)
    : onExpiry_(std::move(onExpiry)), thread_([this] { Watch(); }) {}

TReceiveWatchdog::~TReceiveWatchdog() {
    {
        std::lock_guard guard(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void TReceiveWatchdog::Arm(int ms) {
    {
        std::lock_guard guard(lock_);
        armed_ = true;
        deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    }
    wake_.notify_all();
}

void TReceiveWatchdog::Disarm() {
    {
        std::lock_guard guard(lock_);
        armed_ = false;
    }
    wake_.notify_all();
}

bool TReceiveWatchdog::Fired() const {
    std::lock_guard guard(lock_);
    return fired_;
}

void TReceiveWatchdog::Watch() {
    std::unique_lock guard(lock_);
    while (!stop_) {
        if (!armed_) {
            wake_.wait(guard);
            continue;
        }
        const auto deadline = deadline_;
        // Any Arm, Disarm or stop wakes this early; comparing with the copied deadline keeps a
        // re-arm during the wait from firing on the old deadline, and the loop then waits again.
        if (wake_.wait_until(guard, deadline) == std::cv_status::timeout && armed_ &&
            deadline_ == deadline && !stop_) {
            armed_ = false;
            fired_ = true;
            // The lock is released around the action so that Arm, Disarm and Fired are not held up
            // while it runs.
            guard.unlock();
            onExpiry_();
            guard.lock();
        }
    }
}
