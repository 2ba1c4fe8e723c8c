#pragma once
// A link monitor on the simulated dive computer, with what its signals reported and the UI
// thread's event loop run by the test.

#include "SimFixture.h"

#include "link/LinkMonitor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct Seen {
    QStringList messages, info, log;
    std::vector<TClientMode> starts, windowCloses;
    std::vector<bool> busy;
    int closed = 0;
};

class MonitorFixture : public SimFixture {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "irlink_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }

    void Make() { Make(Fast()); }
    void Make(const TLinkTiming& timing) {
        monitor = std::make_unique<TLinkMonitor>(timing);
        auto* m = monitor.get();
        QObject::connect(m, &TLinkMonitor::message,
                         [this](const QString& t) { seen.messages << t; });
        QObject::connect(m, &TLinkMonitor::infoChanged,
                         [this](const QString& t) { seen.info << t; });
        QObject::connect(m, &TLinkMonitor::logLine, [this](const QString& t) { seen.log << t; });
        QObject::connect(m, &TLinkMonitor::clientStart,
                         [this](TClientMode c) { seen.starts.push_back(c); });
        QObject::connect(m, &TLinkMonitor::clientWindowClose, [this, m](TClientMode c) {
            seen.windowCloses.push_back(c);
            m->CloseLink(); // as the client's window does when it closes
        });
        QObject::connect(m, &TLinkMonitor::deviceActionsBusy,
                         [this](bool b) { seen.busy.push_back(b); });
        QObject::connect(m, &TLinkMonitor::linkClosed, [this] { ++seen.closed; });
    }

    // The timers a hundred times faster but the stall watchdog's (a loaded machine can hold a
    // delivering exchange up for longer); the workers' waits by the test clock.
    TLinkTiming Fast() {
        TLinkTiming t = TLinkTiming{}.Scaled(100);
        t.WatchdogMs = TLinkTiming{}.WatchdogMs;
        t.ConnectPollMs = 1;
        t.Clock = &clock;
        return t;
    }
    // For a device that stalls: no progress ever comes, so any watchdog interval tells.
    TLinkTiming Stalling() {
        TLinkTiming t = Fast();
        t.WatchdogMs = 100;
        return t;
    }

    // Runs the event loop until `done` holds (false after 10 s).
    static bool RunUntil(const std::function<bool()>& done) {
        QElapsedTimer since;
        since.start();
        while (!done() && since.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }

    bool Closed(int count) {
        return RunUntil([&] { return seen.closed >= count && !monitor->ThreadRunning(); });
    }

    std::unique_ptr<TLinkMonitor> monitor;
    Seen seen;
};
