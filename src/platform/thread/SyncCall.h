#pragma once
// The state one Synchronize shares between the waiting thread and the UI thread. Shared, so the
// UI thread may still find a call its worker dropped after a cancel.

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>

namespace platform::thread::detail {

struct SyncCall {
    enum class State { Pending, Running, Done, Dropped };

    std::mutex lock;
    std::condition_variable changed;
    State state = State::Pending;
    const std::function<void()>* call = nullptr; // the waiter's; valid until Done or Dropped
    std::exception_ptr error;
};

} // namespace platform::thread::detail
