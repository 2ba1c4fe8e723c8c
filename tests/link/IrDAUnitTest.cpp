/*
 * Tests of the IrDA link against simulated dive computers started through the fixture's Sim,
 * covering layer startup and cleanup, device discovery, the device-name filter, blocking and
 * non-blocking connects, the separate presence-check socket, and ending a wait, receive or
 * download from another thread. Most tests bring the link up with the fixture's Open and then
 * check the link's status text, its LinkOK flag and whether it still holds a data socket. Timing
 * fields and the fixture's clock hook shorten or steer the waits, so retries and polls run without
 * real delays.
 */
#include "SimFixture.h"

#include "platform/irda/IrdaSocket.h"
#include "platform/thread/WorkerThread.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// The size check comes first so that s.size() - tail.size() cannot wrap below zero; an empty tail
// always matches.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Writes the id's four bytes lowest first, each in decimal and followed by a space, so the result
// keeps a trailing space; 0x0A0B0C0D gives "13 12 11 10 ".
std::string IdText(std::uint32_t id) {
    std::string t;
    for (int b = 0; b < 4; ++b)
        t += std::to_string((id >> (8 * b)) & 0xFF) + " ";
    return t;
}

} // namespace

using IrDALink = SimFixture;

// The table fixes which spellings of the family and maker words pass; lower-case or upper-case
// forms of some words are refused, and so is an empty name.
TEST(IrDAName, FamilyAndMakerWordsAreCaseSensitive) {
    struct Case {
        const char* name;
        bool accepted;
    } cases[] = {
        {"Corvane Zenthra", true}, {"CORVANE KESTO", true},
        {"Orvisto Kesto", true},   {"my Zenthra", true},
        {"corvane", false},        {"ORVISTO", false},
        {"Phone", false},          {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDiveComputerName(c.name), c.accepted) << c.name;
}

TEST_F(IrDALink, StartupReportsTheLayerOrRefusesAnOpenFolder) {
    link.LinkOK = true;
    link.Startup();
    EXPECT_EQ(link.StatusText().rfind("WSAStartup OK: 2.2/2.2 ", 0), 0u) << link.StatusText();
    EXPECT_TRUE(link.LinkOK);
    link.Cleanup();
    EXPECT_EQ(link.StatusText(), "WSACleanUp done");

    ::chmod(dir.c_str(), 0755);
    // Once the fixture's folder mode is widened to 0755, startup refuses it and clears LinkOK; the
    // mode is set back to 0700 afterwards.
    link.Startup();
    EXPECT_EQ(link.StatusText(), "Wrong winscock dlls");
    EXPECT_FALSE(link.LinkOK);
    ::chmod(dir.c_str(), 0700);
}

// A 5 ms retry lets all discovery attempts run quickly; the status counts four tries (Tr:4) and no
// devices, and every device field stays "--".
TEST_F(IrDALink, NoDeviceInRange) {
    link.Timing.DiscoveryRetryMs = 5;
    EXPECT_FALSE(Open());
    EXPECT_EQ(link.StatusText(),
              "WSCreateDL OK / GetOptDL failed  / Close Client: 0 (Tr:4) (Dev:0)");
    EXPECT_FALSE(link.HasDataSocket());
    EXPECT_EQ(link.DeviceCount, "0");
    EXPECT_EQ(link.DeviceIdText, "--");
    EXPECT_EQ(link.DeviceName, "--");
}

// Discovery here has to end on the cancel alone, because one retry wait lasts ten minutes; Tr:1
// shows that only the first attempt ran.
TEST_F(IrDALink, CancelDuringDiscoveryEndsItAfterTheCurrentAttempt) {
    // The program's clock: its wait ends on the cancel, whenever that comes.
    link.Timing.Clock = &TLinkClock::System();
    link.Timing.DiscoveryRetryMs = 10 * 60 * 1000; // no test sits out a single retry
    bool opened = true;
    platform::thread::WorkerThread worker([&] { opened = Open(); });
    worker.start();
    worker.cancel();
    // The 30 s deadline makes a discovery that ignores the cancel fail the test instead of hanging
    // it.
    ASSERT_TRUE(worker.wait(QDeadlineTimer(30000)));
    EXPECT_FALSE(opened);
    EXPECT_EQ(link.StatusText(),
              "WSCreateDL OK / GetOptDL failed  / Close Client: 0 (Tr:1) (Dev:0)");
    EXPECT_FALSE(link.HasDataSocket());
}

// The name is kept as the raw fixed-width field, here 13 characters padded with nine NULs to 22
// bytes, the same size checked for the accepted device below.
TEST_F(IrDALink, DeviceWithoutFamilyOrMakerWordIsRefused) {
    Sim({"--name", "Phone of Dana"});
    EXPECT_FALSE(Open());
    EXPECT_EQ(link.DeviceName, std::string("Phone of Dana") + std::string(9, '\0'));
    EXPECT_NE(link.StatusText().find(" / No Orvisto, Zenthra or Corvane: Phone of Dana"),
              std::string::npos);
    EXPECT_TRUE(EndsWith(link.StatusText(), " (Tr:1) (Dev:1)")) << link.StatusText();
    EXPECT_FALSE(link.HasDataSocket());
}

// The model-code answer 0x10 equals the first simulator's --model 16, and only that simulator sees
// a connection.
TEST_F(IrDALink, FirstPublishedDeviceWins) {
    dcsim::Simulator& first = Sim({"--model", "16", "--name", "Corvane Orvisto"});
    dcsim::Simulator& second = Sim({"--model", "17"});
    ASSERT_TRUE(Open());
    EXPECT_EQ(link.DeviceCount, "2");
    EXPECT_EQ(link.DeviceIdText, IdText(first.DeviceId()));
    EXPECT_EQ(link.DeviceName.size(), 22u);
    EXPECT_EQ(link.StatusText(), "Connect OK");
    ASSERT_TRUE(link.ExecCommand(cmdGetModelCode, 1));
    EXPECT_EQ(link.Answer, "\x10");
    EXPECT_EQ(first.Connections(), 1);
    EXPECT_EQ(second.Connections(), 0);
}

// Each pass covers one connect mode; the second CloseClient finds no socket left and reports so,
// and the simulator counts one connection per pass.
TEST_F(IrDALink, ConnectCloseAndReconnect) {
    dcsim::Simulator& sim = Sim();
    for (bool nonBlocking : {false, true}) {
        ASSERT_TRUE(Open(nonBlocking)) << link.StatusText();
        ASSERT_TRUE(link.ExecCommand(cmdGetModelCode, 1));
        EXPECT_EQ(link.Answer, "\x11");
        link.CloseClient();
        EXPECT_EQ(link.StatusText(), "Shutdown: 0 / Close Client: 0");
        link.CloseClient();
        EXPECT_EQ(link.StatusText(), "Close Client: Invalid Socket");
        link.Cleanup();
    }
    EXPECT_EQ(sim.Connections(), 2);
    // An exchange on a closed link fails without a call.
    EXPECT_FALSE(link.ExecCommand(cmdGetModelCode, 1));
    EXPECT_EQ(link.StatusText(), "Send failed " + std::to_string(EBADF));
}

// The device is found by discovery and then stopped before the connect, so the connect fails with
// ENOENT and the client socket is closed again.
TEST_F(IrDALink, ConnectToAVanishedDeviceFails) {
    dcsim::Simulator& sim = Sim();
    link.LinkOK = true;
    link.DiscoverDevice();
    ASSERT_TRUE(link.LinkOK);
    sim.Stop();
    link.Connect(false);
    EXPECT_FALSE(link.LinkOK);
    EXPECT_EQ(link.StatusText(),
              "Connect failed: " + std::to_string(ENOENT) + " / Close Client: 0");
    EXPECT_FALSE(link.HasDataSocket());
}

// Up to 16 filler sockets connect non-blocking until one gets EAGAIN, which marks the backlog as
// full; ConnectPollLimit then caps how long the link keeps polling before it gives up.
TEST_F(IrDALink, NonBlockingConnectThatNeverCompletesGivesUp) {
    // A device that never accepts: once its backlog is full a connect stays pending.
    platform::irda::Publication pub;
    platform::irda::PublishOptions o;
    o.name = "Corvane Zenthra";
    ASSERT_TRUE(pub.publish(o));
    std::vector<platform::irda::Socket> fillers(16);
    for (auto& f : fillers) {
        ASSERT_TRUE(f.create());
        f.setNonBlocking(true);
        if (f.connect(pub.id(), "LSAP-SEL01") != 0 && f.error() == EAGAIN)
            break;
    }
    link.Timing.ConnectPollLimit = 20;
    link.LinkOK = true;
    link.DiscoverDevice();
    ASSERT_TRUE(link.LinkOK);
    link.Connect(true);
    EXPECT_FALSE(link.LinkOK);
    EXPECT_EQ(link.StatusText(), "Non-blocking connect OK\r\nConnect failed / Close Client: 0");
}

// The check socket is separate from the data socket; after the simulator stops, the next list
// reports no devices.
TEST_F(IrDALink, PresenceCheckSeesTheDeviceGoAway) {
    dcsim::Simulator& sim = Sim();
    link.LinkOK = true;
    link.CreateCheckSocket();
    EXPECT_EQ(link.StatusText(), "WSCreateCS OK");
    link.CheckDeviceList();
    EXPECT_EQ(link.StatusText(), "GetOptCDL OK:0 Dev:1");
    EXPECT_EQ(link.CheckIdText, IdText(sim.DeviceId()));
    EXPECT_EQ(link.CheckName.substr(0, 15), "Corvane Zenthra");
    sim.Stop();
    link.CheckDeviceList();
    EXPECT_EQ(link.StatusText(), "GetOptCDL OK:0 Dev:0");
    EXPECT_EQ(link.CheckCount, "0");
    EXPECT_EQ(link.CheckList.numDevice, 0u);
    link.CloseCheckSocket();
    EXPECT_EQ(link.StatusText(), "Closed IrCheck");
}

// A watchdog from the fixture ends the exchange from another thread; the receive ends with no
// bytes taken.
TEST_F(IrDALink, ShutdownFromAnotherThreadEndsAReceive) {
    dcsim::Simulator& sim = Sim({"--stall=14"});
    ASSERT_TRUE(Open());
    {
        Watchdog dog(link, Handled(sim, 1));
        EXPECT_FALSE(link.ExecCommand(cmdGetSerialNumber, 4));
        EXPECT_TRUE(dog.Fired());
    }
    EXPECT_TRUE(link.RecvEnded);
    EXPECT_EQ(link.BytesReceived, 0);
    EXPECT_TRUE(link.Answer.empty());
    // Two threads wrote the status; either line may be the last.
    const std::string status = link.StatusText();
    EXPECT_TRUE(status == "Short answer: 0 of 4 bytes" || status == "Shutdown: 0") << status;
}

// The closer thread rereads BytesReceived after each wake and waits again until 300 bytes, the
// first packet, have arrived; only then does it close, so the answer holds exactly those bytes.
TEST_F(IrDALink, CloseFromAnotherThreadEndsAStalledDownload) {
    Sim({"--stall", "--dives", "50"});
    ASSERT_TRUE(Open());
    // Closed once the first packet was taken: the rest never comes.
    std::thread closer([this] {
        for (std::int32_t seen = link.BytesReceived; seen < 300; seen = link.BytesReceived)
            link.BytesReceived.wait(seen);
        link.CloseClient();
    });
    EXPECT_FALSE(link.ExecCommand(cmdReadMemory));
    closer.join();
    EXPECT_EQ(link.Answer.size(), 300u);
    EXPECT_FALSE(link.HasDataSocket());
    link.CloseClient();
    EXPECT_EQ(link.StatusText(), "Close Client: Invalid Socket");
}

namespace {

// A device that accepts nobody, with its backlog full, so a non-blocking connect stays pending.
struct BusyDevice {
    // ok stays false when publishing fails; full is set only when a filler connect fails with
    // EAGAIN, so if all 16 fillers connect, full stays false and the tests stop at their
    // assertion.
    BusyDevice() {
        platform::irda::PublishOptions o;
        o.name = "Corvane Zenthra";
        ok = pub.publish(o);
        for (auto& f : fillers) {
            if (!ok || !f.create() || !f.setNonBlocking(true))
                break;
            if (f.connect(pub.id(), "LSAP-SEL01") != 0) {
                full = f.error() == EAGAIN;
                break;
            }
        }
    }
    platform::irda::Publication pub;
    std::vector<platform::irda::Socket> fillers = std::vector<platform::irda::Socket>(16);
    bool ok = false;
    bool full = false;
};

} // namespace

TEST_F(IrDALink, NonBlockingConnectPollsUntilTheDeviceTakesIt) {
    BusyDevice device;
    ASSERT_TRUE(device.full);
    link.Timing.ConnectPollMs = 1;
    link.LinkOK = true;
    link.DiscoverDevice();
    ASSERT_TRUE(link.LinkOK);
    // Room in the backlog again while the connect waits after its second poll.
    int polls = 0;
    // Only waits of the poll length are counted; on the second one a queued connection is accepted
    // and closed, which frees a backlog slot, so the third trial succeeds (Trials=3).
    clock.OnWait([&](int ms, int) {
        if (ms == link.Timing.ConnectPollMs && ++polls == 2)
            ::close(device.pub.accept());
    });
    link.Connect(true);
    EXPECT_TRUE(link.LinkOK);
    const std::string status = link.StatusText();
    EXPECT_EQ(status.rfind("Non-blocking connect OK Trials=", 0), 0u) << status;
    EXPECT_EQ(status.substr(status.find('=') + 1), "3");
    EXPECT_TRUE(link.HasDataSocket());
    link.CloseClient();
}

TEST_F(IrDALink, NonBlockingConnectEndsOnAnUnexpectedErrorAndCountsAsConnected) {
    BusyDevice device;
    ASSERT_TRUE(device.full);
    link.Timing.ConnectPollMs = 1;
    link.LinkOK = true;
    link.DiscoverDevice();
    ASSERT_TRUE(link.LinkOK);
    // The device goes out of range while the connect polls.
    int polls = 0;
    // Withdrawing the device on the second poll ends the polling with ENOENT, yet LinkOK stays
    // true; only the first exchange afterwards fails.
    clock.OnWait([&](int ms, int) {
        if (ms == link.Timing.ConnectPollMs && ++polls == 2)
            device.pub.withdraw();
    });
    link.Connect(true);
    // The polling ends on the error; the first exchange finds out.
    EXPECT_TRUE(link.LinkOK);
    const std::string status = link.StatusText();
    EXPECT_EQ(status.rfind("Non-blocking connect OK " + std::to_string(ENOENT) + " Trials=", 0), 0u)
        << status;
    EXPECT_FALSE(link.ExecCommand(cmdGetModelCode, 1));
}
