#pragma once
// A link clock for tests: every wait ends at once and moves the clock's own time on; waits of one
// chosen length can be held until the test releases them, so a test acts while a worker sits in
// exactly that wait; a hook sees each wait as it begins.

#include "link/LinkClock.h"
#include "platform/thread/WorkerThread.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class TestClock : public TLinkClock {
public:
    bool Sleep(int ms) override {
        using platform::thread::WorkerThread;
        std::unique_lock lock(lock_);
        ++waits_;
        now_ += std::chrono::milliseconds(ms > 0 ? ms : 0);
        if (onWait_) {
            auto hook = onWait_;
            int count = waits_;
            lock.unlock();
            hook(ms, count);
            lock.lock();
        }
        if (ms == holdMs_) {
            ++held_;
            changed_.notify_all();
            // A cancel of the waiting worker ends the wait as the system clock's does.
            while (ms == holdMs_ && !WorkerThread::cancelRequested())
                changed_.wait_for(lock, std::chrono::milliseconds(2));
        }
        return !WorkerThread::cancelRequested();
    }
    TimePoint Now() const override {
        std::lock_guard lock(lock_);
        return now_;
    }

    // Waits of `ms` are held from now on, until Release.
    void Hold(int ms) {
        std::lock_guard lock(lock_);
        holdMs_ = ms;
    }
    void Release() {
        std::lock_guard lock(lock_);
        holdMs_ = NoHold;
        changed_.notify_all();
    }
    // Waits held so far.
    int Held() const {
        std::lock_guard lock(lock_);
        return held_;
    }
    // Called on the waiting thread with the wait's length and the count of waits so far.
    void OnWait(std::function<void(int ms, int count)> hook) {
        std::lock_guard lock(lock_);
        onWait_ = std::move(hook);
    }

private:
    static constexpr int NoHold = -1000;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    TimePoint now_{};
    int waits_ = 0;
    int held_ = 0;
    int holdMs_ = NoHold;
    std::function<void(int, int)> onWait_;
};
