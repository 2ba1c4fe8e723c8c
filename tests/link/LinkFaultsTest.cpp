// Faults of a device that does not keep to the protocol, and of the rendezvous folder.

#include "SimFixture.h"

#include "platform/irda/IrdaSocket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using LinkFaults = SimFixture;

// Formats an id as eight zero-padded lowercase hex digits, e.g. 0x100 gives "00000100"; descriptor
// files and service socket paths are named by it.
std::string IdText(std::uint32_t id) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", id);
    return buf;
}

// A descriptor as a publisher writes it, for an entry no simulator owns.
void WriteDescriptor(const std::string& dir, std::uint32_t id, long pid, std::uint64_t seq) {
    // The temporary stream writes the descriptor file <id>.dev in dir and closes it at the end of
    // the statement, so the file is complete before the caller goes on.
    std::ofstream(dir + "/" + IdText(id) + ".dev")
        << "seq " << seq << "\nid " << IdText(id) << "\npid " << pid
        << "\nhints 130 4\ncharset 0\nname 436f7276616e65204f72766973746f\n"; // Corvane Orvisto
}

// The child exits at once and is reaped before the id is returned, so the id no longer names that
// child.
long DeadPid() {
    pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

} // namespace

TEST_F(LinkFaults, InputThatCameBeforeARequestIsDroppedByIt) {
    dcsim::Simulator& sim = Sim({"--unasked=14"});
    ASSERT_TRUE(Open());
    ASSERT_TRUE(link.ExecCommand(cmdGetSerialNumber, 4));
    // Waiting until the simulator has counted its unasked output puts those bytes ahead of the
    // next request, which must drop them and still read "\x11".
    ASSERT_TRUE(sim.WaitUntil([](const dcsim::Counts& c) { return c.Unasked == 1; }));
    ASSERT_TRUE(link.ExecCommand(cmdGetModelCode, 1)) << link.StatusText();
    EXPECT_EQ(link.Answer, "\x11");
}

// Bytes past a fixed answer in its packet, and a packet that lands after the next request's
// drain, ahead of its answer: the answer's length is not the one asked for, so the exchange fails
// rather than hand on what it holds. A new connection answers right again.
TEST_F(LinkFaults, AnAnswerOfAnotherLengthThanAskedForFailsTheExchange) {
    struct Case {
        const char* fault;
        const TCommandDescriptor* failing;
        int size;
        std::string status;
    } cases[] = {
        {"--surplus=14", &cmdGetSerialNumber, 4, "Answer longer than asked for: 300 of 4 bytes"},
        {"--unasked-late=14", &cmdGetModelCode, 1, "Answer longer than asked for: 8 of 1 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Clearing the simulators gives each case a fresh one that carries only its own fault.
        sims.clear();
        Sim({c.fault});
        ASSERT_TRUE(Open());
        // The late packet only arrives once an earlier request exists, so that case first runs a
        // serial number exchange that must succeed.
        if (c.failing != &cmdGetSerialNumber) {
            ASSERT_TRUE(link.ExecCommand(cmdGetSerialNumber, 4)) << link.StatusText();
        }
        EXPECT_FALSE(link.ExecCommand(*c.failing, c.size));
        EXPECT_FALSE(link.LinkOK);
        EXPECT_EQ(link.StatusText(), c.status);
        // Closing and opening again checks that the failure stays with the old connection.
        link.CloseClient();
        ASSERT_TRUE(Open());
        ASSERT_TRUE(link.ExecCommand(cmdGetModelCode, 1)) << link.StatusText();
        EXPECT_EQ(link.Answer, "\x11");
        link.CloseClient();
    }
}

TEST_F(LinkFaults, AnswerLongerThanAnnouncedFails) {
    Sim({"--wrong-length=50"});
    ASSERT_TRUE(Open());
    EXPECT_FALSE(link.ExecCommand(cmdGetLanguageList));
    // Only the start of the status is checked, because rfind at position 0 tests for a prefix.
    EXPECT_EQ(link.StatusText().rfind("Answer longer than announced: ", 0), 0u)
        << link.StatusText();
}

TEST_F(LinkFaults, BlockingConnectToADeviceThatNeverAcceptsGivesUp) {
    platform::irda::Publication pub;
    platform::irda::PublishOptions o;
    o.name = "Corvane Zenthra";
    ASSERT_TRUE(pub.publish(o));
    // Non-blocking connects that nobody accepts fill the published device's queue; the first
    // refusal must be EAGAIN, or the queue was not full within 16 tries.
    std::vector<platform::irda::Socket> fillers(16);
    bool full = false;
    for (auto& f : fillers) {
        ASSERT_TRUE(f.create());
        f.setNonBlocking(true);
        if (f.connect(pub.id(), "LSAP-SEL01") != 0) {
            full = f.error() == EAGAIN;
            break;
        }
    }
    ASSERT_TRUE(full);
    link.Timing.ConnectPollLimit = 20;
    // LinkOK is set before discovery, and the test requires it to stay true so the connect below
    // really runs.
    link.LinkOK = true;
    link.DiscoverDevice();
    ASSERT_TRUE(link.LinkOK);
    auto connect = std::async(std::launch::async, [&] { link.Connect(false); });
    // If the connect has not ended in 5 seconds, accepting the queued connections frees it, so
    // get() cannot block the test forever.
    if (connect.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "the connect hangs";
        for (int i = 0; i < 16; ++i)
            ::close(pub.accept()); // lets it end
    }
    connect.get();
    EXPECT_FALSE(link.LinkOK);
    EXPECT_EQ(link.StatusText(), "Connect failed: timed out / Close Client: 0");
}

TEST_F(LinkFaults, DiscoveryNeverBlocksOnAPipeNamedLikeADevice) {
    const std::string pipe = dir + "/00000001.dev";
    // A FIFO with a descriptor's name would block a plain open for reading until a writer came.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    Sim();
    auto discover = std::async(std::launch::async, [&] { return Open(); });
    if (discover.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "discovery hangs";
        ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK)); // lets it end
    }
    EXPECT_TRUE(discover.get()) << link.StatusText();
}

TEST_F(LinkFaults, AStaleEntryListedFirstGivesWayToTheLiveComputer) {
    // The entry's process id is alive (it is ours), its service socket is left but nobody listens.
    const std::uint32_t staleId = 0x00000002;
    WriteDescriptor(dir, staleId, ::getpid(), 0);
    {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::string path = dir + "/" + IdText(staleId) + ".LSAP-SEL01";
        // addr is zeroed first, so the copied path is NUL-terminated without copying one.
        std::memcpy(addr.sun_path, path.c_str(), path.size());
        int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    dcsim::Simulator& sim = Sim({"--model", "16"});
    for (bool nonBlocking : {false, true}) {
        SCOPED_TRACE(nonBlocking);
        ASSERT_TRUE(Open(nonBlocking)) << link.StatusText();
        // The id is expected as its four bytes, lowest first, each followed by a space; e.g.
        // 0x04030201 reads "1 2 3 4 ".
        EXPECT_EQ(link.DeviceIdText, std::to_string(sim.DeviceId() & 0xFF) + " " +
                                         std::to_string((sim.DeviceId() >> 8) & 0xFF) + " " +
                                         std::to_string((sim.DeviceId() >> 16) & 0xFF) + " " +
                                         std::to_string(sim.DeviceId() >> 24) + " ");
        ASSERT_TRUE(link.ExecCommand(cmdGetModelCode, 1));
        EXPECT_EQ(link.Answer, "\x10");
        link.CloseClient();
    }
}

TEST_F(LinkFaults, DeadEntriesNeitherHideALiveComputerNorStay) {
    const long dead = DeadPid();
    for (std::uint32_t id = 0x100; id < 0x100 + 600; ++id)
        WriteDescriptor(dir, id, dead, id);
    Sim();
    ASSERT_TRUE(Open()) << link.StatusText();
    link.CloseClient();
    int left = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        left += e.path().extension() == ".dev";
    // Only the live simulator's descriptor may remain, so discovery must have removed all 600 dead
    // ones.
    EXPECT_EQ(left, 1);
}
