#pragma once
// Ends an exchange that takes too long: armed before an exchange and disarmed after it; when the
// time runs out first it calls its expiry action (which shuts the socket down, so a blocked
// receive returns and the exchange fails as on a lost link).
//
// Threads: Arm and Disarm come from the thread that runs the exchanges; the expiry action runs on
// the watchdog's own thread. The destructor stops and joins that thread.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class TReceiveWatchdog {
public:
    explicit TReceiveWatchdog(std::function<void()> onExpiry);
    ~TReceiveWatchdog();
    TReceiveWatchdog(const TReceiveWatchdog&) = delete;
    TReceiveWatchdog& operator=(const TReceiveWatchdog&) = delete;

    void Arm(int ms);
    void Disarm();
    // Whether it has expired since it was made.
    bool Fired() const;

private:
    void Watch();

    std::function<void()> onExpiry_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    bool armed_ = false;
    bool stop_ = false;
    bool fired_ = false;
    std::chrono::steady_clock::time_point deadline_;
    std::thread thread_;
};
