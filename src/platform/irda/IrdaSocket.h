#pragma once
// The infrared layer. Linux has no IrDA stack, so a device "in range" is a local
// AF_UNIX SOCK_SEQPACKET service published in a per-user rendezvous folder (mode 0700):
//   $FATHOMLOG_IRDA_DIR, else $XDG_RUNTIME_DIR/fathomlog-irda, else /tmp/fathomlog-irda-<uid>.
// Each device leaves a small descriptor "<id>.dev" (publication sequence, id, name, hints,
// character set, owner pid) beside its service sockets "<id>.<service>". Discovery lists the
// live descriptors in publication order. Nothing here listens on the network.
//
// Threads: a Socket is used by one thread at a time, except shutdown() and close(), which any
// thread may call (shutdown makes a blocked receive() return 0). Nothing here throws; failures
// return -1 and leave the errno value in error().

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::irda {

inline constexpr std::size_t NameBytes = 22;

struct DeviceInfo {
    std::uint32_t id = 0;
    std::array<char, NameBytes> name{}; // zero padded, not zero terminated when 22 long
    std::uint8_t hints1 = 0;
    std::uint8_t hints2 = 0;
    std::uint8_t charset = 0;
    std::uint64_t sequence = 0; // publication order
};

// The rendezvous folder, created (0700) when missing. An empty result means the folder cannot be
// used (not a directory, not ours, or open to others); *error then says why.
std::string rendezvousFolder(std::string* error = nullptr);

// The devices published now, in publication order. Only regular files are read (never a pipe or
// anything else that could block); descriptors of vanished publishers are skipped and removed with
// their service sockets. No cap: dead entries cannot hide a live device. Returns 0, or -1 when the
// folder is unusable.
int enumerateDevices(std::vector<DeviceInfo>& out);

// A service name is a short word of letters, digits, '-' and '_' (it becomes part of a file name).
bool validServiceName(const std::string& service);

class Socket {
public:
    Socket() = default;
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    bool create();      // a fresh, unconnected socket; closes any previous one
    void adopt(int fd); // takes ownership of a connected descriptor (server side)
    bool valid() const { return fd_.load() >= 0; }
    int fd() const { return fd_.load(); }

    // Connects to service `service` of device `id`. 0, or -1 with error() (ENOENT/ECONNREFUSED
    // when the device or service is gone, EAGAIN while a non-blocking connect is pending,
    // EISCONN once connected).
    int connect(std::uint32_t id, const std::string& service);
    bool setNonBlocking(bool on);

    int send(const void* data, std::size_t size); // one packet; bytes sent or -1
    // Up to `max` bytes of the incoming stream; packet bounds are not kept, nothing is lost.
    // 0 when the peer closed or the socket was shut down; -1 on failure.
    int receive(void* buffer, std::size_t max);

    // Drops what arrived unasked (the rest of a taken packet and every queued packet) without
    // waiting; the number of bytes dropped.
    std::size_t discardPending();

    int shutdown(); // both directions; any thread; 0 or -1
    int close();    // 0, or -1 when there was no socket or close failed
    int error() const { return error_; }

private:
    std::atomic<int> fd_{-1};
    std::atomic<int> calls_{0}; // threads inside send or receive
    int error_ = 0;
    std::vector<std::uint8_t> pending_; // rest of a packet larger than the last receive asked for
    std::size_t pendingPos_ = 0;
};

// The device side: publishes a device in the rendezvous folder and listens on one service.
struct PublishOptions {
    std::string name;           // up to 22 bytes; longer names are cut
    std::uint8_t hints1 = 0x82; // hint bytes as a device would report them
    std::uint8_t hints2 = 0x04;
    std::uint8_t charset = 0; // ASCII
    std::string service = "LSAP-SEL01";
    std::uint32_t id = 0; // 0 = pick an unused random id
};

class Publication {
public:
    Publication() = default;
    ~Publication() { withdraw(); }
    Publication(const Publication&) = delete;
    Publication& operator=(const Publication&) = delete;

    // Listens, then writes the descriptor (so a listed device always accepts). false + *error.
    bool publish(const PublishOptions& options, std::string* error = nullptr);
    // Removes descriptor and socket file and stops listening. Idempotent.
    void withdraw();

    bool published() const { return listenFd_ >= 0; }
    int listenFd() const { return listenFd_; }
    std::uint32_t id() const { return id_; }
    // Accepts one connection (blocks unless the caller polled listenFd()); descriptor or -1.
    int accept();

private:
    int listenFd_ = -1;
    std::uint32_t id_ = 0;
    std::string socketPath_;
    std::string descriptorPath_;
};

} // namespace platform::irda
