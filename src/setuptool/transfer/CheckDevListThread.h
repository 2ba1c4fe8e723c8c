#pragma once
// The presence poll of the setup tool: for the whole life of the main window it asks, round after
// round, whether a device is in range, and reports each round. A round that found a device is
// followed by a pause, so the poll stays light while a device is in range. Before an action opens
// its own connection the window pauses it (Pause, then WaitPaused) and continues it when the action
// is over.
//
// Threads: the rounds run on the poll's own worker; `updateDetected` is called there, after every
// round no pause request stopped (the window passes it on to its own thread). Start, Pause,
// WaitPaused, Continue and Terminate come from the owner's thread; the destructor terminates and
// waits. The transport is the window's own and is used only by this poll.

#include "link/IrDAUnit.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform::thread {
class WorkerThread;
}

using TDeviceAddress = std::array<std::uint8_t, 4>;

// What one round found: whether any device answered, the first one's 4-byte id, and every id
// listed, in the order found.
struct TPresence {
    bool Detected = false;
    TDeviceAddress Address{};
    std::vector<TDeviceAddress> Listed;
};

// The device the window talks to after a round. While it holds one (`held`, since its lamp lit)
// that device stays its own as long as it is listed, whichever is first; when it is gone and
// another answers, that other one (the first listed) is `Switched` to: its lists are not the
// ones shown. Without a held device the first listed is taken.
struct TPresenceChoice {
    bool Lit = false;
    bool Switched = false;
    TDeviceAddress Address{};
};
TPresenceChoice ChoosePresence(const TPresence& round, const std::optional<TDeviceAddress>& held);

class TCheckDevListThread {
public:
    static constexpr int SocketRetryMs = 1000; // after the presence socket could not be made
    static constexpr int WaitPausedMs = 2000;  // longest wait for the poll to sit paused

    // `roundGapMs`: the wait after a round that found a device (TSetupTiming::PresenceRoundMs);
    // a round without one already waits between its two tries.
    TCheckDevListThread(TIrDA& transport, int roundGapMs,
                        std::function<void(const TPresence&)> updateDetected);
    ~TCheckDevListThread();
    TCheckDevListThread(const TCheckDevListThread&) = delete;
    TCheckDevListThread& operator=(const TCheckDevListThread&) = delete;

    void Start();
    void Pause();
    // True once the poll sits paused; false when it did not within WaitPausedMs (the action
    // starts anyway then).
    bool WaitPaused();
    void Continue();
    void Terminate();

    bool Paused() const;
    bool Finished() const;
    // Waits until the poll has closed its socket and ended; false when `ms` passed first.
    bool WaitFinished(int ms);

private:
    void Run();

    TIrDA& transport_;
    int roundGapMs_;
    std::function<void(const TPresence&)> updateDetected_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    bool pauseRequested_ = false;
    bool paused_ = false;
    bool finished_ = true;
    bool terminated_ = false;
    std::unique_ptr<platform::thread::WorkerThread> worker_;
};
