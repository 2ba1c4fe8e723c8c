/*
 * Tests the IrDA socket layer. A Publication announces a device as a ".dev" descriptor file in a
 * rendezvous folder named by FATHOMLOG_IRDA_DIR. enumerateDevices lists the live descriptors, and
 * Socket connects to a published id and service name, then sends and receives. The fixture makes a
 * fresh folder per test and removes it in TearDown. The tests cover the folder's permission check,
 * listing order and stale descriptors, byte-exact transfer split over several receives, connect
 * errors, reclaiming a fixed id, and shutdown racing either a blocked receive or a close.
 */
#include "platform/irda/IrdaSocket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace irda = platform::irda;

namespace {

// Whether the thread `tid` of this process is blocked in recvfrom (what a receive calls).
bool BlockedInReceive(pid_t tid) {
    // On Linux, this procfs file starts with the number of the system call the thread is blocked
    // in. A running thread has a non-numeric first word, so the read fails and the function
    // returns false.
    std::ifstream syscall("/proc/self/task/" + std::to_string(tid) + "/syscall");
    long number = -1;
    return syscall >> number && number == SYS_recvfrom;
}

// Each test gets its own rendezvous folder.
class IrdaSocket : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/fl-irda-XXXXXX";
        // mkdtemp fills in the XXXXXX of tmpl in place and creates the folder readable only by its
        // owner.
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ::setenv("FATHOMLOG_IRDA_DIR", dir.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("FATHOMLOG_IRDA_DIR");
        std::filesystem::remove_all(dir);
    }
    std::string dir;
};

irda::PublishOptions Named(const std::string& name) {
    irda::PublishOptions o;
    o.name = name;
    return o;
}

std::string NameOf(const irda::DeviceInfo& d) {
    // The name field is a fixed-size array that need not end in a null, so strnlen bounds the
    // length.
    return std::string(d.name.data(), strnlen(d.name.data(), d.name.size()));
}

} // namespace

TEST_F(IrdaSocket, FolderIsPrivateAndRefusedWhenOpenToOthers) {
    std::string sub = dir + "/rv";
    ::setenv("FATHOMLOG_IRDA_DIR", sub.c_str(), 1);
    // A missing folder is created, and created with mode 0700, as the next check asserts.
    EXPECT_EQ(irda::rendezvousFolder(), sub);
    struct stat st {};
    ASSERT_EQ(::stat(sub.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ::chmod(sub.c_str(), 0755);
    std::string error;
    // Once the group and others have access, the folder is refused with an empty path and an
    // error. Device listing then fails with -1.
    EXPECT_EQ(irda::rendezvousFolder(&error), "");
    EXPECT_NE(error.find("not a private folder"), std::string::npos);
    std::vector<irda::DeviceInfo> devices;
    EXPECT_EQ(irda::enumerateDevices(devices), -1);
}

TEST_F(IrdaSocket, DiscoveryListsLiveDevicesInPublicationOrder) {
    irda::Publication a, b, c;
    // The name is 25 characters long. Only the first 22 bytes of the name field are compared
    // below, so "cut" is not expected there.
    irda::PublishOptions ob = Named("Second device name 22+cut");
    ob.hints1 = 0x11;
    ob.hints2 = 0x22;
    ob.charset = 0xFF;
    ASSERT_TRUE(b.publish(ob));
    // b is published before a, so b is listed first even though a is declared first.
    ASSERT_TRUE(a.publish(Named("Third")));
    ASSERT_TRUE(c.publish(Named("Fourth")));
    c.withdraw();
    // A descriptor left by a publisher that no longer runs.
    std::ofstream(dir + "/0badf00d.dev") << "seq 0\nid 0badf00d\npid 999999999\nname 41\n";

    std::vector<irda::DeviceInfo> devices;
    // The withdrawn c and the descriptor whose pid no longer runs are both skipped, which leaves
    // two devices.
    ASSERT_EQ(irda::enumerateDevices(devices), 0);
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].id, b.id());
    EXPECT_EQ(std::string(devices[0].name.data(), 22), "Second device name 22+");
    EXPECT_EQ(devices[0].hints1, 0x11);
    EXPECT_EQ(devices[0].hints2, 0x22);
    EXPECT_EQ(devices[0].charset, 0xFF);
    EXPECT_EQ(devices[1].id, a.id());
    EXPECT_EQ(NameOf(devices[1]), "Third");
    EXPECT_LT(devices[0].sequence, devices[1].sequence);
}

TEST_F(IrdaSocket, ConnectSendReceiveKeepsEveryByte) {
    irda::Publication pub;
    ASSERT_TRUE(pub.publish(Named("Dev")));
    irda::Socket client;
    ASSERT_TRUE(client.create());
    ASSERT_EQ(client.connect(pub.id(), "LSAP-SEL01"), 0);
    irda::Socket server;
    // accept returns the descriptor of the connection the client just made, and adopt gives it to
    // server.
    server.adopt(pub.accept());
    ASSERT_TRUE(server.valid());

    ASSERT_EQ(client.send("\x10", 1), 1);
    char in[8] = {};
    ASSERT_EQ(server.receive(in, sizeof in), 1);
    EXPECT_EQ(in[0], '\x10');

    // A packet larger than one receive asks for arrives over several receives.
    std::string packet(1000, 'x');
    for (std::size_t i = 0; i < packet.size(); ++i)
        packet[i] = static_cast<char>(i * 7);
    ASSERT_EQ(server.send(packet.data(), packet.size()), 1000);
    std::string got;
    char block[300];
    while (got.size() < packet.size()) {
        int n = client.receive(block, sizeof block);
        ASSERT_GT(n, 0);
        EXPECT_LE(n, 300);
        got.append(block, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(got, packet);

    // Also one larger than any fixed receive buffer.
    std::string big(100000, 'x');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 13 + i / 256);
    ASSERT_EQ(server.send(big.data(), big.size()), 100000);
    // With the write side shut, a lost byte makes a receive return 0 and fail the assertion,
    // rather than block forever.
    ASSERT_EQ(::shutdown(server.fd(), SHUT_WR), 0); // a lost byte ends the loop below
    got.clear();
    while (got.size() < big.size()) {
        int n = client.receive(block, sizeof block);
        ASSERT_GT(n, 0) << got.size();
        got.append(block, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(got, big);

    server.close();
    // After the peer closes, receive reports the end with 0, and send fails with EPIPE.
    EXPECT_EQ(client.receive(block, sizeof block), 0);
    EXPECT_EQ(client.send("\x10", 1), -1);
    EXPECT_EQ(client.error(), EPIPE);
}

TEST_F(IrdaSocket, ShutdownFromAnotherThreadEndsABlockedReceive) {
    irda::Publication pub;
    ASSERT_TRUE(pub.publish(Named("Dev")));
    irda::Socket client;
    ASSERT_TRUE(client.create());
    ASSERT_EQ(client.connect(pub.id(), "LSAP-SEL01"), 0);
    // -2 marks "not yet set", so a receive that never returned cannot pass as 0.
    int result = -2;
    std::atomic<pid_t> tid{0};
    std::thread receiver([&] {
        tid = ::gettid();
        char b[16];
        result = client.receive(b, sizeof b);
    });
    // The kernel tells no one when a thread blocks: its state is polled, yielding between looks.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The wait is capped at 10 seconds, so a thread that never blocks fails the check below rather
    // than hanging the test.
    while (!(tid != 0 && BlockedInReceive(tid)) && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    EXPECT_TRUE(BlockedInReceive(tid));
    EXPECT_EQ(client.shutdown(), 0);
    receiver.join();
    // The blocked receive ends with 0, as at the end of data, once the other thread shuts the
    // socket down.
    EXPECT_EQ(result, 0);
}

TEST_F(IrdaSocket, ConnectFailsForUnknownDeviceOrBadServiceName) {
    irda::Publication pub;
    ASSERT_TRUE(pub.publish(Named("Dev")));
    irda::Socket s;
    ASSERT_TRUE(s.create());
    // Flipping the lowest bit yields an id nobody published.
    EXPECT_EQ(s.connect(pub.id() ^ 1, "LSAP-SEL01"), -1);
    EXPECT_EQ(s.error(), ENOENT);
    // A service name containing path separators is rejected with EINVAL.
    EXPECT_EQ(s.connect(pub.id(), "../../etc"), -1);
    EXPECT_EQ(s.error(), EINVAL);
    // A well-formed service that is not served also fails.
    EXPECT_EQ(s.connect(pub.id(), "LSAP-SEL02"), -1);

    pub.withdraw();
    std::vector<irda::DeviceInfo> devices;
    ASSERT_EQ(irda::enumerateDevices(devices), 0);
    EXPECT_TRUE(devices.empty());
    EXPECT_EQ(s.connect(pub.id(), "LSAP-SEL01"), -1);
}

TEST_F(IrdaSocket, FixedIdIsReclaimedFromADeadPublisherOnly) {
    // A stale descriptor for id 0badf00d is left by a pid that is not running.
    std::ofstream(dir + "/0badf00d.dev") << "seq 1\nid 0badf00d\npid 999999999\nname 41\n";
    irda::PublishOptions o = Named("Dev");
    o.id = 0x0badf00d;
    irda::Publication first, second;
    std::string error;
    ASSERT_TRUE(first.publish(o, &error)) << error;
    EXPECT_EQ(first.id(), 0x0badf00du);
    // first now holds the id while it is alive, so a second publish with the same id fails.
    EXPECT_FALSE(second.publish(o, &error));
    EXPECT_NE(error.find("already published"), std::string::npos);
    std::vector<irda::DeviceInfo> devices;
    ASSERT_EQ(irda::enumerateDevices(devices), 0);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(NameOf(devices[0]), "Dev");
}

// A shutdown racing a close must never reach a descriptor that the close released and the
// process reused for another socket.
TEST(IrdaSocketRace, ShutdownNeverHitsAReusedDescriptor) {
    irda::Socket s;
    std::atomic<bool> stop{false};
    // The shutter thread calls shutdown nonstop, including while s holds no descriptor.
    std::thread shutter([&] {
        while (!stop)
            s.shutdown();
    });
    int hits = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < until && hits == 0) {
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair), 0);
        s.adopt(pair[0]); // the socket the other thread may shut down
        s.close();
        // POSIX hands out the lowest free descriptor number, so one of these usually gets the
        // number that close just released.
        int other[2]; // likely gets the descriptor number just released
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, other), 0);
        std::this_thread::yield();
        char c = 1;
        // If a shutdown reached the reused descriptor, the send or the receive on the other pair
        // fails, and that counts as a hit.
        if (::send(other[1], &c, 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1 ||
            ::recv(other[0], &c, 1, MSG_DONTWAIT) != 1)
            ++hits;
        ::close(other[0]);
        ::close(other[1]);
        ::close(pair[1]);
    }
    stop = true;
    shutter.join();
    EXPECT_EQ(hits, 0);
}
