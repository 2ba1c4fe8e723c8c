#pragma once
// Synchronize: runs a call on the UI thread and waits for it; the call's value (or exception)
// comes back to the calling thread.
//
// Threads: only off the UI thread (on the UI thread it would wait for itself: refused with
// std::logic_error, as is a program without an application object). The UI thread must be running
// its event loop. When the calling worker is cancelled before the UI thread took the call, the
// call is dropped and Cancelled is thrown, so an owner that cancels and joins a worker from the UI
// thread never waits for one stuck in here.

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform::thread {

struct Cancelled : std::exception {
    const char* what() const noexcept override { return "cancelled"; }
};

// Runs `call` on the UI thread and returns once it ran there; see above.
void runOnUiThread(const std::function<void()>& call);

template <class F> std::invoke_result_t<F&> Synchronize(F&& fn) {
    using R = std::invoke_result_t<F&>;
    if constexpr (std::is_void_v<R>) {
        runOnUiThread([&fn] { fn(); });
    } else {
        std::optional<R> result;
        runOnUiThread([&fn, &result] { result.emplace(fn()); });
        return std::move(*result);
    }
}

} // namespace platform::thread
