#pragma once
// Every wait of the setup tool's transfers, in one record so tests can shorten them. The defaults
// are the program's values.

#include "link/LinkTiming.h"

struct TSetupTiming {
    int BeforeCommandMs = 20; // before every command
    int AfterCommandMs = 200; // after every request and send (not after sends of a firmware write)
    int WatchdogMs = 10000;   // an exchange that is not over by then fails (the socket is shut)
    int ReadyPollLimit =
        1000; // device-type polls of one ready poll before the device counts as gone
    // Between presence rounds while a device answers: it answers at once, and asking again
    // straight away would keep a processor busy for as long as the tool is open.
    int PresenceRoundMs = 400;
    TLinkTiming Link; // the transport's own waits and the clock all waits go by
};
