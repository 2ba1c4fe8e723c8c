#pragma once
// Every wait and interval of the dive computer link, in one record, so tests can scale them down,
// and the clock that measures them, so tests can take the place of time. The defaults are the
// program's values. Read-only once a link thread runs.

#include "link/LinkClock.h"

#include <initializer_list>

struct TLinkTiming {
    // Transport
    int DiscoveryRetryMs = 1000;   // between discovery attempts (also after the last)
    int CheckRetryMs = 1000;       // between presence-check enumerations
    int ConnectPollMs = 25;        // between non-blocking connect polls
    int ConnectPollErrorMs = 1000; // after an unexpected poll error
    int ConnectPollLimit = 400;    // polls counted before a connect (in either mode) gives up
    int ShutdownCloseMs = 200;     // between shutdown and close
    // Link monitor, download and settings (timers on the user-interface thread)
    int WatchdogMs = 10000;         // stall watchdog
    int LampBlinkMs = 450;          // link lamps
    int PresenceCheckMs = 2000;     // presence check while the settings window is connected
    int ReopenGapMs = 4000;         // least time between a close and the next open
    int ProgressMs = 250;           // download progress display
    int OldModelReadDelayMs = 30;   // before each read, older models
    int OldModelWriteDelayMs = 200; // after each write, older models
    int TextExchangeBeforeMs = 20;  // before each text/language exchange
    int TextExchangeAfterMs = 200;  // after each text/language exchange
    // Every wait of a link worker and the monitor's close-to-open gap go by this clock (never
    // null; not owned: it outlives every link that uses it).
    TLinkClock* Clock = &TLinkClock::System();

    // All intervals divided by `divisor` (at least 0 ms; poll limit unchanged).
    TLinkTiming Scaled(int divisor) const {
        TLinkTiming t = *this;
        for (int* v : {&t.DiscoveryRetryMs, &t.CheckRetryMs, &t.ConnectPollMs,
                       &t.ConnectPollErrorMs, &t.ShutdownCloseMs, &t.WatchdogMs, &t.LampBlinkMs,
                       &t.PresenceCheckMs, &t.ReopenGapMs, &t.ProgressMs, &t.OldModelReadDelayMs,
                       &t.OldModelWriteDelayMs, &t.TextExchangeBeforeMs, &t.TextExchangeAfterMs})
            *v = divisor > 0 ? *v / divisor : *v;
        return t;
    }
};
