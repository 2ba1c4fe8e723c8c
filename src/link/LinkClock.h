#pragma once
// TLinkClock: where the link's waits and its sense of time come from. The program uses the system
// clock; a test puts in a clock whose waits it sees and releases, so no test step depends on how
// long something took.
//
// Threads: Sleep runs on the thread that waits (a link worker, or a test's own thread); Now may be
// called from any thread. The system clock lives as long as the program.

#include <chrono>

class TLinkClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~TLinkClock() = default;
    // Waits `ms` (none when 0 or less); on a link worker a cancel ends the wait at once. False when
    // a cancel ended it, or the worker was cancelled already.
    virtual bool Sleep(int ms);
    virtual TimePoint Now() const;

    static TLinkClock& System();
};
