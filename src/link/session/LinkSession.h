#pragma once
// The program's one link to a dive computer and its dive download, owned by the application
// context and created before the windows that show them. It wires what needs no window: the
// download runs while the monitor's transfer client runs, remembers the last recall notice in
// the start-up switches, and shows the link's messages through prompts(). The windows and the
// main window connect to Monitor and Download themselves.
// Thread: UI thread.

#include "core/base/AppContext.h"
#include "link/Download.h"
#include "link/LinkMonitor.h"

#include <QObject>

class TLinkSession : public QObject {
public:
    explicit TLinkSession(const TLinkTiming& timing = TLinkTiming{});

    // Opens the link for a dive transfer (non-blocking as the start-up switch says).
    void Transfer();
    // Opens the link for the dive computer settings window.
    void Settings();

    TLinkMonitor Monitor;
    TDownload Download;
};

// The application context's instance; null until the program block creates it.
inline TLinkSession* LinkSession() {
    return AppContext().LinkSession.get();
}
