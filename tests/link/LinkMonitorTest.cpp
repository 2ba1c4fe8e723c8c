// The link monitor's open/close/watch worker against the simulated dive computer.

#include "MonitorFixture.h"

#include "platform/thread/WorkerThread.h"

#include <QRegularExpression>

#include <filesystem>

namespace {

using Monitor = MonitorFixture;

TEST(LinkDisplayName, NamesTheMakerInCapitals) {
    struct Case {
        std::string device, shown;
    } cases[] = {
        {"Corvane Orvisto", "CORVANE Orvisto"},
        {std::string("Corvane Orvisto 2\0junk", 23), "CORVANE Orvisto 2"},
        {"orvisto kesto Dax", "CORVANE Kesto Dax"},
        {"corvane orvisto", "corvane orvisto"}, // neither rule's text in its case
        {"Other", "Other"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkDisplayName(c.device), c.shown) << c.device;
}

TEST_F(Monitor, OpensStartsTheClientAndClosesInGoodOrder) {
    auto& sim = Sim({"--model", "16", "--name", "Corvane Orvisto"});
    Make();
    monitor->OpenLink();
    ASSERT_TRUE(RunUntil([&] { return !seen.starts.empty(); }));
    EXPECT_EQ(seen.starts, std::vector<TClientMode>{TClientMode::Transfer});
    EXPECT_TRUE(monitor->Link().LinkOK);
    EXPECT_EQ(monitor->LinkState(), TLinkState::Open);
    EXPECT_TRUE(seen.info.contains("Connected with CORVANE Orvisto"))
        << seen.info.join("|").toStdString();
    ASSERT_TRUE(RunUntil([&] { return sim.Connections() >= 1; }));

    monitor->CloseLink();
    ASSERT_TRUE(Closed(1));
    EXPECT_EQ(sim.Connections(), 1) << "blocking mode runs no warm-up";
    EXPECT_EQ(seen.busy, (std::vector<bool>{true, false}));
    EXPECT_FALSE(monitor->Link().HasDataSocket());
    EXPECT_FALSE(monitor->WarmUpPending());
    EXPECT_TRUE(seen.messages.isEmpty()) << seen.messages.join("|").toStdString();
}

TEST_F(Monitor, WarmUpConnectsTwiceOnTheFirstOpenOnly) {
    auto& sim = Sim();
    Make();
    monitor->NonBlocking = true;
    monitor->OpenLink();
    ASSERT_TRUE(RunUntil([&] { return seen.starts.size() == 1 && sim.Connections() >= 2; }));
    monitor->CloseLink();
    ASSERT_TRUE(Closed(1));
    EXPECT_EQ(sim.Connections(), 2);

    monitor->OpenLink();
    ASSERT_TRUE(RunUntil([&] { return seen.starts.size() == 2 && sim.Connections() >= 3; }));
    monitor->CloseLink();
    ASSERT_TRUE(Closed(2));
    EXPECT_EQ(sim.Connections(), 3);
}

TEST_F(Monitor, NoDeviceClosesTheLinkWithAMessage) {
    Make();
    monitor->OpenLink();
    ASSERT_TRUE(Closed(1));
    EXPECT_TRUE(seen.starts.empty());
    EXPECT_EQ(seen.messages, QStringList{"Not connected with Corvane dive computer"});
    EXPECT_EQ(seen.busy, (std::vector<bool>{true, false}));
    EXPECT_TRUE(monitor->WarmUpPending()) << "no link was closed in good order";
}

TEST_F(Monitor, AnOpenWithinTheGapWaitsForIt) {
    auto& sim = Sim();
    TLinkTiming t = Fast();
    t.ReopenGapMs = 400;
    Make(t);
    // The gap counts from creation as from a close.
    monitor->OpenLink();
    EXPECT_TRUE(monitor->OpenWaiting());
    EXPECT_FALSE(monitor->ThreadRunning());
    EXPECT_EQ(seen.info.last(), "Searching");
    // The simulator counts a connection on its own thread, possibly after the client started.
    ASSERT_TRUE(RunUntil([&] { return seen.starts.size() == 1 && sim.Connections() >= 1; }));
    monitor->CloseLink();
    ASSERT_TRUE(Closed(1));

    monitor->OpenLink();
    EXPECT_TRUE(monitor->OpenWaiting());
    EXPECT_EQ(sim.Connections(), 1);
    ASSERT_TRUE(RunUntil([&] { return seen.starts.size() == 2 && sim.Connections() >= 2; }));
    monitor->CloseLink();
    ASSERT_TRUE(Closed(2));
}

TEST_F(Monitor, AStalledExchangeEndsInTheWatchdogMessage) {
    Sim({"--stall", "--dives", "50"});
    Make(Stalling());
    monitor->OpenLink();
    ASSERT_TRUE(RunUntil([&] { return seen.starts.size() == 1; }));

    // A client that reads the memory; the device stops after its first packet.
    std::atomic<int> result{-1};
    monitor->RequestClientRun();
    platform::thread::WorkerThread client([&] {
        monitor->BeginExchange();
        result = monitor->Link().ExecCommand(cmdReadMemory) ? 1 : 0;
        monitor->EndExchange();
    });
    QObject::connect(monitor.get(), &TLinkMonitor::clientStopRequested,
                     [&](TClientMode) { client.cancel(); });
    client.start();
    ASSERT_TRUE(Closed(1));
    EXPECT_TRUE(client.wait(10000));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(seen.log.contains("Recv timer"));
    EXPECT_EQ(seen.messages, QStringList{"No progress in data transfer -- retry"});
    EXPECT_EQ(seen.windowCloses, std::vector<TClientMode>{TClientMode::Transfer});
}

TEST_F(Monitor, ExchangesThatDeliverKeepTheWatchdogQuiet) {
    Sim();
    TLinkTiming t = Fast();
    t.WatchdogMs = 1000;
    Make(t);
    monitor->OpenLink();
    ASSERT_TRUE(RunUntil([&] { return seen.starts.size() == 1; }));
    std::atomic<int> done{0};
    platform::thread::WorkerThread client([&] {
        for (int i = 0; i < 20; ++i) {
            monitor->BeginExchange();
            monitor->Link().ExecCommand(cmdGetSerialNumber, 4);
            monitor->EndExchange();
        }
        done = 1;
    });
    client.start();
    ASSERT_TRUE(RunUntil([&] { return done == 1; }));
    ASSERT_TRUE(RunUntil([&] { return !monitor->WatchdogArmed(); }));
    EXPECT_TRUE(monitor->Link().LinkOK);
    EXPECT_TRUE(seen.messages.isEmpty());
    monitor->CloseLink();
    ASSERT_TRUE(Closed(1));
}

TEST_F(Monitor, TheSettingsClientIsWatchedUntilTheDeviceIsLost) {
    auto& sim = Sim();
    Make();
    monitor->ClientMode = TClientMode::Settings;
    monitor->OpenLink();
    ASSERT_TRUE(RunUntil([&] { return seen.starts.size() == 1; }));
    EXPECT_EQ(monitor->LinkState(), TLinkState::Watch);
    EXPECT_TRUE(monitor->PresenceCheckOn());
    // Watch runs come and go while the device stays.
    ASSERT_TRUE(RunUntil([&] { return seen.log.filter(" / ").size() >= 2; }));
    EXPECT_TRUE(seen.messages.isEmpty());

    sim.Stop();
    ASSERT_TRUE(Closed(1));
    EXPECT_TRUE(seen.info.contains("Lost Device"));
    EXPECT_EQ(seen.messages, QStringList{"Not connected with Corvane dive computer"});
    EXPECT_EQ(seen.windowCloses, std::vector<TClientMode>{TClientMode::Settings});
    EXPECT_FALSE(monitor->PresenceCheckOn());
}

TEST_F(Monitor, AnOpenAskedForWhileTheCloseEndsStillRuns) {
    Sim();
    TLinkTiming t = Fast();
    t.ReopenGapMs = 0;
    Make(t);
    monitor->OpenLink();
    ASSERT_TRUE(RunUntil([&] { return seen.starts.size() == 1; }));
    // The user presses Transfer as soon as the commands are enabled again.
    QObject::connect(monitor.get(), &TLinkMonitor::linkClosed, [this] {
        if (seen.closed == 1)
            monitor->OpenLink();
    });
    monitor->CloseLink();
    ASSERT_TRUE(RunUntil([&] { return seen.starts.size() == 2; }));
    monitor->CloseLink();
    ASSERT_TRUE(Closed(2));
}

// Moves the simulated device's descriptor out of sight of discovery, or back.
void Hide(const std::string& dir, bool hide) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(dir)) {
        auto path = entry.path();
        if (path.extension() == (hide ? ".dev" : ".hidden"))
            fs::rename(path, fs::path(path).replace_extension(hide ? ".hidden" : ".dev"));
    }
}

// A settings client asks to run while a slow presence watch (the device missing from its first
// enumeration) runs: it starts only after that watch ended, or never when the watch lost the
// device.
TEST_F(Monitor, AClientRunWaitsForTheRunningPresenceWatch) {
    for (bool deviceBack : {true, false}) {
        SCOPED_TRACE(deviceBack ? "device back" : "device lost");
        sims.clear();
        monitor.reset();
        seen = {};
        auto& sim = Sim();
        TLinkTiming t = Fast();
        t.CheckRetryMs = 600; // a length no other wait has
        Make(t);
        monitor->ClientMode = TClientMode::Settings;
        std::unique_ptr<platform::thread::WorkerThread> client;
        QObject::connect(monitor.get(), &TLinkMonitor::clientRunStart, [&](TClientMode) {
            client = std::make_unique<platform::thread::WorkerThread>([&] {
                monitor->Log("client run");
                monitor->BeginExchange();
                monitor->Link().ExecCommand(cmdGetSerialNumber, 4);
                monitor->EndExchange();
                monitor->Log("client done");
            });
            QObject::connect(client.get(), &QThread::finished, monitor.get(),
                             [&] { monitor->ClientRunEnded(); });
            client->start();
        });
        monitor->OpenLink();
        // The open run goes on into the first watch.
        ASSERT_TRUE(RunUntil([&] {
            return seen.starts.size() == 1 && !seen.log.filter(" / ").isEmpty() &&
                   !monitor->ThreadRunning();
        }));

        // The next watch misses the device and waits before its second enumeration.
        const int held = clock.Held();
        Hide(dir, true);
        clock.Hold(t.CheckRetryMs);
        ASSERT_TRUE(RunUntil([&] { return clock.Held() == held + 1; }));
        const auto watches = seen.log.filter(" / ").size();
        monitor->RequestClientRun();
        EXPECT_EQ(client, nullptr);
        if (deviceBack)
            Hide(dir, false); // back before the second enumeration
        clock.Release();
        if (deviceBack) {
            ASSERT_TRUE(RunUntil([&] { return seen.log.contains("client done"); }));
            auto order = seen.log.filter(QRegularExpression("client| / "));
            auto run = order.indexOf("client run");
            ASSERT_GE(run, 0);
            EXPECT_EQ(order.mid(0, run).size(), watches + 1) << order.join("|").toStdString();
            EXPECT_TRUE(order[run - 1].endsWith("Dev:1")) << "the slow watch found the device";
            ASSERT_GT(order.size(), run + 1);
            EXPECT_EQ(order[run + 1], "client done") << "no watch beside the client";
            EXPECT_FALSE(sim.Requests().empty());
            ASSERT_TRUE(RunUntil([&] { return !monitor->ClientBusy(); }));
            EXPECT_TRUE(seen.messages.isEmpty()) << seen.messages.join("|").toStdString();
            monitor->CloseLink();
        }
        ASSERT_TRUE(Closed(1));
        if (!deviceBack) {
            EXPECT_FALSE(seen.log.contains("client run"));
            EXPECT_FALSE(monitor->ClientBusy());
            EXPECT_EQ(seen.windowCloses, std::vector<TClientMode>{TClientMode::Settings});
        }
        client.reset();
    }
}

// The device id of the computer the link is connected with, as discovery lists it.
std::uint32_t ConnectedId(TLinkMonitor& m) {
    std::uint32_t id = 0;
    for (int b = 0; b < 4; ++b)
        id |= std::uint32_t(m.Link().ConnectAddress.DeviceId[b]) << (8 * b);
    return id;
}

// Another computer in range is no presence of the connected one: a computer switched while the
// settings window is open is lost, and the next open connects with the new one.
TEST_F(Monitor, AnotherComputerInRangeIsNoPresenceOfTheConnectedOne) {
    auto& first = Sim({"--model", "18"});
    Make();
    monitor->ClientMode = TClientMode::Settings;
    monitor->OpenLink();
    ASSERT_TRUE(RunUntil([&] { return seen.starts.size() == 1; }));
    ASSERT_EQ(ConnectedId(*monitor), first.DeviceId());
    ASSERT_TRUE(RunUntil([&] { return !seen.log.filter(" / ").isEmpty(); }));

    // The next computer is in range before the connected one leaves, so a device is always listed.
    auto& next = Sim({"--model", "24"});
    first.Stop();
    ASSERT_TRUE(Closed(1)) << seen.log.join("|").toStdString();
    EXPECT_TRUE(seen.info.contains("Lost Device")) << seen.info.join("|").toStdString();
    EXPECT_EQ(seen.messages, QStringList{"Not connected with Corvane dive computer"});
    EXPECT_EQ(seen.windowCloses, std::vector<TClientMode>{TClientMode::Settings});

    monitor->OpenLink();
    ASSERT_TRUE(RunUntil([&] { return seen.starts.size() == 2; }));
    EXPECT_EQ(ConnectedId(*monitor), next.DeviceId());
    EXPECT_EQ(monitor->LinkState(), TLinkState::Watch);
    // Watches of the new link find it.
    const auto watches = seen.log.filter(" / ").size();
    ASSERT_TRUE(RunUntil([&] { return seen.log.filter(" / ").size() >= watches + 2; }));
    EXPECT_EQ(seen.messages.size(), 1) << seen.messages.join("|").toStdString();
    monitor->CloseLink();
    ASSERT_TRUE(Closed(2));
}

// A watch whose link was closed or opened again while it ran reports nothing: its late "Lost
// Device" would tell of a link that is gone, and would end the open that follows.
TEST_F(Monitor, AWatchOutlivedByItsLinkReportsNothing) {
    for (bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "closed and opened again" : "closed");
        sims.clear();
        monitor.reset();
        seen = {};
        auto& first = Sim({"--model", "18"});
        TLinkTiming t = Fast();
        t.CheckRetryMs = 600; // a length no other wait has
        t.ReopenGapMs = 0;
        Make(t);
        monitor->ClientMode = TClientMode::Settings;
        monitor->OpenLink();
        ASSERT_TRUE(RunUntil([&] {
            return seen.starts.size() == 1 && !seen.log.filter(" / ").isEmpty() &&
                   !monitor->ThreadRunning();
        }));

        // The computer is switched off; the next watch misses it and waits for its second look.
        const int held = clock.Held();
        clock.Hold(t.CheckRetryMs);
        first.Stop();
        ASSERT_TRUE(RunUntil([&] { return clock.Held() == held + 1; }));
        // Meanwhile the user closes the settings window (and opens it again on the next
        // computer).
        monitor->CloseLink();
        auto* next = reopen ? &Sim({"--model", "24"}) : nullptr;
        if (reopen)
            monitor->OpenLink();
        // The watch looks again: the computer it watched is gone.
        clock.Release();
        if (reopen) {
            ASSERT_TRUE(RunUntil([&] { return seen.starts.size() == 2; }))
                << seen.messages.join("|").toStdString();
            EXPECT_EQ(ConnectedId(*monitor), next->DeviceId());
            EXPECT_EQ(monitor->LinkState(), TLinkState::Watch);
            monitor->CloseLink();
        }
        ASSERT_TRUE(Closed(1));
        EXPECT_FALSE(seen.info.contains("Lost Device")) << seen.info.join("|").toStdString();
        EXPECT_TRUE(seen.messages.isEmpty()) << seen.messages.join("|").toStdString();
        EXPECT_TRUE(seen.windowCloses.empty());
        EXPECT_FALSE(monitor->Link().HasDataSocket());
    }
}

} // namespace
