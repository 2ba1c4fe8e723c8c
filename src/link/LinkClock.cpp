/*
 * Supplies the link's waits and time. Sleep clamps negative waits to zero and hands them to the
 * worker thread's cancellable sleep, Now reads the steady clock, and System returns one shared
 * instance.
 */
#include "link/LinkClock.h"

#include "platform/thread/WorkerThread.h"

#include <algorithm>

bool TLinkClock::Sleep(int ms) {
    return platform::thread::WorkerThread::sleepFor(std::chrono::milliseconds(std::max(ms, 0)));
}

TLinkClock::TimePoint TLinkClock::Now() const {
    return std::chrono::steady_clock::now();
}

TLinkClock& TLinkClock::System() {
    static TLinkClock clock;
    return clock;
}
