/*
 * Devices meet through a private per-user folder. A publisher binds a SOCK_SEQPACKET Unix socket
 * named "<8 hex id>.<service>" there. It then writes "<id>.dev", a small key-value descriptor,
 * atomically, carrying a sequence number taken from a locked counter file. enumerateDevices reads
 * the descriptors, drops those whose pid no longer runs along with their files, and sorts the rest
 * by sequence. Socket connects to such a socket path and receives whole packets into a pending
 * buffer that is handed out in pieces. close() waits for calls in flight, which are tracked by an
 * atomic counter.
 */
#include "platform/irda/IrdaSocket.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace platform::irda {

namespace {

// readSmallFile refuses any descriptor longer than this.
constexpr std::size_t MaxDescriptorBytes = 1024;
// receive refuses a larger packet with EMSGSIZE instead of allocating for it.
constexpr std::size_t MaxPacket = 16u * 1024 * 1024; // far above any socket buffer

// Counts a thread inside a call on the descriptor.
struct InCall {
    // The count rises for the whole call and falls on every return path. close() waits until it is
    // zero.
    explicit InCall(std::atomic<int>& n) : count(n) { ++count; }
    ~InCall() { --count; }
    std::atomic<int>& count;
};

std::string idText(std::uint32_t id) {
    char buf[16];
    // Always eight hex digits, zero-padded; for example 0x1a2b becomes "00001a2b".
    // enumerateDevices relies on this fixed width when it tests for 12-character names, and
    // removeDeadEntry relies on it for its 9-character prefix.
    std::snprintf(buf, sizeof buf, "%08x", id);
    return buf;
}

bool folderUsable(const std::string& path, std::string* error) {
    struct stat st {};
    // lstat does not follow links, so a link in the folder's place fails the directory test. A
    // missing folder is created with mode 0700 and checked again.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT || ::mkdir(path.c_str(), 0700) != 0 ||
            ::lstat(path.c_str(), &st) != 0) {
            if (error)
                *error = path + ": " + std::strerror(errno);
            return false;
        }
    }
    // The folder is accepted only if it is a directory owned by the real user id with no group or
    // other permission bits.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
        if (error)
            *error = path + ": not a private folder of this user";
        return false;
    }
    return true;
}

bool socketAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // The path needs room for the terminating zero that memset left, so a path exactly as long as
    // sun_path is refused.
    if (path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.data(), path.size());
    return true;
}

bool readSmallFile(const std::string& path, std::string& out) {
    // Non-blocking, so a pipe of that name cannot hold the caller; only regular files are read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // The buffer is one byte larger than the bound, so an oversized file reads MaxDescriptorBytes
    // + 1 bytes and is refused. The file is read in a single read, and an empty file is refused
    // too.
    char buf[MaxDescriptorBytes + 1];
    ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    if (n <= 0 || static_cast<std::size_t>(n) > MaxDescriptorBytes)
        return false;
    out.assign(buf, static_cast<std::size_t>(n));
    return true;
}

bool writeFileAtomically(const std::string& dir, const std::string& path, const std::string& text) {
    // The temporary name is made unique by pid and a random number. O_EXCL refuses an existing
    // name, and the rename within the same folder replaces the target in one step, so readers see
    // the old descriptor or the new one whole.
    std::string tmp =
        dir + "/.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // Close's result counts as well, since a write error can first show at close.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

// Next publication number, kept in "sequence" under an exclusive lock.
bool nextSequence(const std::string& dir, std::uint64_t& seq) {
    std::string path = dir + "/sequence";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    bool ok = false;
    if (::flock(fd, LOCK_EX) == 0) {
        char buf[32] = {};
        ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
        // A missing or empty counter counts as 0, so the first publication gets 1. strtoull stops
        // at the newline.
        std::uint64_t last = n > 0 ? std::strtoull(buf, nullptr, 10) : 0;
        seq = last + 1;
        std::string text = std::to_string(seq) + "\n";
        // The number is rewritten in place while the lock is held, so no other publisher reads a
        // half-written value.
        ok = ::ftruncate(fd, 0) == 0 &&
             ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
        ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    return ok;
}

// Each line is "key value", split at the first space. Lines without a space and unknown keys are
// skipped, and a repeated key overwrites the earlier value. The text is valid only when seq, id
// and name all parsed. pid stays 0 when absent, which processRuns treats as not running.
bool parseDescriptor(const std::string& text, DeviceInfo& info, long& pid) {
    bool haveSeq = false, haveId = false, haveName = false;
    pid = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        std::size_t sp = line.find(' ');
        if (sp == std::string::npos)
            continue;
        std::string key = line.substr(0, sp), value = line.substr(sp + 1);
        char* stop = nullptr;
        if (key == "seq") {
            info.sequence = std::strtoull(value.c_str(), &stop, 10);
            haveSeq = stop != value.c_str();
        } else if (key == "id") {
            unsigned long v = std::strtoul(value.c_str(), &stop, 16);
            info.id = static_cast<std::uint32_t>(v);
            // The id must parse and fit 32 bits, so "1ffffffff" makes the descriptor invalid.
            haveId = stop != value.c_str() && v <= 0xFFFFFFFFul;
        } else if (key == "pid") {
            pid = std::strtol(value.c_str(), nullptr, 10);
        } else if (key == "hints") {
            unsigned a = 0, b = 0;
            // The hints are taken only when both numbers parse; otherwise the fields are left as
            // they were.
            if (std::sscanf(value.c_str(), "%u %u", &a, &b) == 2) {
                info.hints1 = static_cast<std::uint8_t>(a);
                info.hints2 = static_cast<std::uint8_t>(b);
            }
        } else if (key == "charset") {
            info.charset = static_cast<std::uint8_t>(std::strtoul(value.c_str(), nullptr, 10));
        } else if (key == "name") {
            // Hex, so any byte survives; at most 22 bytes.
            if (value.size() % 2 != 0 || value.size() > 2 * NameBytes)
                return false;
            // Zero-filling first means a shorter name ends in zeros. For example, "4142" gives
            // 'A', 'B', then zeros.
            info.name.fill(0);
            for (std::size_t i = 0; i < value.size() / 2; ++i) {
                unsigned byte = 0;
                if (std::sscanf(value.c_str() + 2 * i, "%2x", &byte) != 1)
                    return false;
                info.name[i] = static_cast<char>(byte);
            }
            haveName = true;
        }
    }
    return haveSeq && haveId && haveName;
}

bool processRuns(long pid) {
    // Signal 0 only tests for existence. EPERM means the process exists but belongs to someone
    // else. pid 0 or less is refused, because kill would then address a process group.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// True when the descriptor exists and names a running publisher (or cannot be read: leave it).
bool publisherAlive(const std::string& descriptor) {
    struct stat st {};
    // A missing descriptor means not alive. Any other lstat failure means alive. A descriptor that
    // exists but cannot be read or parsed counts as dead.
    if (::lstat(descriptor.c_str(), &st) != 0)
        return errno != ENOENT;
    std::string text;
    DeviceInfo info;
    long pid = 0;
    if (!readSmallFile(descriptor, text) || !parseDescriptor(text, info, pid))
        return false;
    return processRuns(pid);
}

// Removes the descriptor "<id>.dev" and the service sockets "<id>.*" of a dead publisher. The
// descriptor is read again first, so an entry published anew in the meantime stays.
void removeDeadEntry(const std::string& dir, const std::string& id) {
    if (publisherAlive(dir + "/" + id + ".dev"))
        return;
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    std::vector<std::string> sockets;
    while (dirent* e = ::readdir(d)) {
        std::string file = e->d_name;
        // The prefix "<id>." is 9 characters. Only names that are sockets are unlinked, so any
        // other file with that prefix stays.
        if (file.size() > 9 && file.compare(0, 9, id + ".") == 0 && file != id + ".dev")
            sockets.push_back(file);
    }
    ::closedir(d);
    for (const std::string& file : sockets) {
        struct stat st {};
        if (::lstat((dir + "/" + file).c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
            ::unlink((dir + "/" + file).c_str());
    }
    ::unlink((dir + "/" + id + ".dev").c_str());
}

} // namespace

std::string rendezvousFolder(std::string* error) {
    std::string path;
    // The folder comes from the override variable first, then the runtime folder, then /tmp with
    // the user id. Trailing slashes are trimmed, so "/run/x//" becomes "/run/x" while "/" stays.
    if (const char* over = std::getenv("FATHOMLOG_IRDA_DIR"); over && *over) {
        path = over;
    } else if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
        path = std::string(run) + "/fathomlog-irda";
    } else {
        path = "/tmp/fathomlog-irda-" + std::to_string(::getuid());
    }
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (!folderUsable(path, error))
        return {};
    return path;
}

bool validServiceName(const std::string& service) {
    // 1 to 24 letters, digits, '-' or '_', so a service name cannot contain '/' or '.' and leave
    // the folder.
    if (service.empty() || service.size() > 24)
        return false;
    return std::all_of(service.begin(), service.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

// Returns -1 when the folder is unusable or cannot be opened. Otherwise it returns 0, with out
// holding the live devices.
int enumerateDevices(std::vector<DeviceInfo>& out) {
    out.clear();
    std::string dir = rendezvousFolder();
    if (dir.empty())
        return -1;
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return -1;
    std::vector<std::string> dead;
    while (dirent* e = ::readdir(d)) {
        std::string file = e->d_name;
        // Only names of exactly eight characters followed by ".dev" are read.
        if (file.size() != 12 || file.compare(8, 4, ".dev") != 0)
            continue;
        std::string text;
        DeviceInfo info;
        long pid = 0;
        if (!readSmallFile(dir + "/" + file, text) || !parseDescriptor(text, info, pid))
            continue;
        // A descriptor whose id differs from its file name is skipped. For example, "00000001.dev"
        // containing "id 2" is ignored.
        if (idText(info.id) + ".dev" != file)
            continue;
        // A publisher that died without withdrawing is out of range; its files go.
        if (!processRuns(pid)) {
            dead.push_back(file.substr(0, 8));
            continue;
        }
        out.push_back(info);
    }
    ::closedir(d);
    // Dead entries are removed after the folder is closed, so it is not changed while being read.
    // removeDeadEntry checks each one again.
    for (const std::string& id : dead)
        removeDeadEntry(dir, id);
    // The earliest published comes first, and ties are broken by id.
    std::sort(out.begin(), out.end(), [](const DeviceInfo& a, const DeviceInfo& b) {
        return a.sequence != b.sequence ? a.sequence < b.sequence : a.id < b.id;
    });
    return 0;
}

// --- Socket

Socket::~Socket() {
    close();
}

bool Socket::create() {
    // Any earlier descriptor is closed, and the error and any held packet are reset.
    close();
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    fd_.store(fd);
    error_ = 0;
    pending_.clear();
    pendingPos_ = 0;
    return true;
}

void Socket::adopt(int fd) {
    // The socket takes over fd, and close() will close it.
    close();
    fd_.store(fd);
    error_ = 0;
    pending_.clear();
    pendingPos_ = 0;
}

int Socket::connect(std::uint32_t id, const std::string& service) {
    int fd = fd_.load();
    if (fd < 0) {
        error_ = EBADF;
        return -1;
    }
    if (!validServiceName(service)) {
        error_ = EINVAL;
        return -1;
    }
    std::string dir = rendezvousFolder();
    if (dir.empty()) {
        error_ = ENOENT;
        return -1;
    }
    sockaddr_un addr;
    if (!socketAddress(dir + "/" + idText(id) + "." + service, addr)) {
        error_ = ENAMETOOLONG;
        return -1;
    }
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // A connect still in progress is reported as EAGAIN.
        error_ = errno == EINPROGRESS ? EAGAIN : errno;
        return -1;
    }
    error_ = 0;
    return 0;
}

bool Socket::setNonBlocking(bool on) {
    int fd = fd_.load();
    int flags = fd >= 0 ? ::fcntl(fd, F_GETFL) : -1;
    // With no descriptor, flags stay -1 and the error is EBADF.
    if (flags < 0 || ::fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) != 0) {
        error_ = fd < 0 ? EBADF : errno;
        return false;
    }
    return true;
}

int Socket::send(const void* data, std::size_t size) {
    InCall guard(calls_);
    int fd = fd_.load();
    if (fd < 0) {
        error_ = EBADF;
        return -1;
    }
    ssize_t n;
    do {
        // MSG_NOSIGNAL turns a vanished peer into an EPIPE error instead of a SIGPIPE signal to
        // the process.
        n = ::send(fd, data, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        error_ = errno;
        return -1;
    }
    return static_cast<int>(n);
}

int Socket::receive(void* buffer, std::size_t max) {
    InCall guard(calls_);
    int fd = fd_.load();
    if (fd < 0) {
        error_ = EBADF;
        return -1;
    }
    if (max == 0)
        return 0;
    // The rest of a packet taken earlier is handed out before a new packet is read. For example, a
    // 100-byte packet read with max 40 gives 40, 40 and then 20.
    if (pendingPos_ < pending_.size()) {
        std::size_t n = std::min(max, pending_.size() - pendingPos_);
        std::memcpy(buffer, pending_.data() + pendingPos_, n);
        pendingPos_ += n;
        return static_cast<int>(n);
    }
    // A packet does not fit a fixed buffer in general, and its tail would be cut off silently:
    // learn its size first (MSG_TRUNC gives the whole length), then take it whole.
    ssize_t n;
    do {
        n = ::recv(fd, nullptr, 0, MSG_PEEK | MSG_TRUNC);
    } while (n < 0 && errno == EINTR);
    if (n > static_cast<ssize_t>(MaxPacket)) {
        error_ = EMSGSIZE;
        return -1;
    }
    // The peek returns -1 on error, and that error is then reported without a second recv.
    pending_.resize(n > 0 ? static_cast<std::size_t>(n) : 1);
    if (n >= 0) {
        do {
            n = ::recv(fd, pending_.data(), pending_.size(), 0);
        } while (n < 0 && errno == EINTR);
    }
    if (n < 0) {
        error_ = errno;
        pending_.clear();
        pendingPos_ = 0;
        return -1;
    }
    pending_.resize(static_cast<std::size_t>(n));
    std::size_t give = std::min(max, pending_.size());
    std::memcpy(buffer, pending_.data(), give);
    // The part of the packet beyond max waits for the next receive.
    pendingPos_ = give;
    return static_cast<int>(give);
}

std::size_t Socket::discardPending() {
    InCall guard(calls_);
    // The unread part of the held packet is counted, then queued packets are drained without
    // waiting. The result is the number of bytes dropped.
    std::size_t dropped = pending_.size() - std::min(pendingPos_, pending_.size());
    pending_.clear();
    pendingPos_ = 0;
    int fd = fd_.load();
    if (fd < 0)
        return dropped;
    std::uint8_t sink[4096];
    for (;;) {
        // MSG_TRUNC: the whole packet goes, and its length is counted, whatever the sink holds.
        ssize_t n = ::recv(fd, sink, sizeof sink, MSG_DONTWAIT | MSG_TRUNC);
        if (n < 0 && errno == EINTR)
            continue;
        // Stops at the first empty or failing receive, including EAGAIN when the queue is empty.
        if (n <= 0)
            return dropped;
        dropped += static_cast<std::size_t>(n);
    }
}

int Socket::shutdown() {
    // Counted like a receive, so a close on another thread cannot release the descriptor (and
    // let it be reused) between the load and the call.
    InCall guard(calls_);
    int fd = fd_.load();
    if (fd < 0)
        return -1;
    return ::shutdown(fd, SHUT_RDWR);
}

int Socket::close() {
    // Close may come from another thread than the one receiving: the descriptor is released only
    // once no call is inside it, so it cannot be reused under a running receive.
    int fd = fd_.exchange(-1);
    if (fd < 0)
        return -1;
    if (calls_.load() > 0) {
        ::shutdown(fd, SHUT_RDWR);
        while (calls_.load() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Returns close's result, or -1 when the socket was already closed.
    return ::close(fd);
}

// --- Publication

bool Publication::publish(const PublishOptions& options, std::string* error) {
    // Any earlier publication is withdrawn first. fail() withdraws again, so a failed publish
    // leaves no files or listening socket behind.
    withdraw();
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        withdraw();
        return false;
    };
    if (!validServiceName(options.service))
        return fail("invalid service name");
    std::string dir = rendezvousFolder(error);
    if (dir.empty())
        return false;

    std::mt19937 random(std::random_device{}());
    // A fixed id gets one attempt that either binds or returns a failure. A random id that is
    // taken, or whose bind reports EADDRINUSE, is replaced, for at most 64 tries. Id 0 is skipped
    // because 0 in the options means "choose one".
    for (int attempt = 0; attempt < 64 && listenFd_ < 0; ++attempt) {
        std::uint32_t id = options.id != 0 ? options.id : random();
        if (id == 0)
            continue;
        std::string descriptor = dir + "/" + idText(id) + ".dev";
        std::string sock = dir + "/" + idText(id) + "." + options.service;
        struct stat st {};
        // Only for a fixed id are the leftovers of a dead publisher removed before the existence
        // check. A random id simply moves on.
        if (options.id != 0 && !publisherAlive(descriptor)) {
            // Left behind by a publisher that ended without withdrawing.
            ::unlink(descriptor.c_str());
            ::unlink(sock.c_str());
        }
        if (::lstat(descriptor.c_str(), &st) == 0 || ::lstat(sock.c_str(), &st) == 0) {
            if (options.id != 0)
                return fail("device id " + idText(id) + " is already published");
            continue;
        }
        sockaddr_un addr;
        if (!socketAddress(sock, addr))
            return fail("rendezvous folder path too long");
        int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return fail(std::string("socket: ") + std::strerror(errno));
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(fd, 4) != 0) {
            int e = errno;
            ::close(fd);
            if (e == EADDRINUSE && options.id == 0)
                continue;
            return fail(sock + ": " + std::strerror(e));
        }
        listenFd_ = fd;
        id_ = id;
        socketPath_ = sock;
        descriptorPath_ = descriptor;
    }
    if (listenFd_ < 0)
        return fail("no free device id");

    std::uint64_t seq = 0;
    // The sequence advances only once a socket is bound.
    if (!nextSequence(dir, seq))
        return fail("cannot advance the publication sequence");
    // The name is cut to NameBytes bytes and hex-encoded two digits per byte, so "AB" becomes
    // "4142", the form parseDescriptor reads.
    std::string name = options.name.substr(0, NameBytes);
    std::string hexName;
    for (unsigned char c : name) {
        char b[3];
        std::snprintf(b, sizeof b, "%02x", c);
        hexName += b;
    }
    // The pid is recorded so that enumerateDevices and publish can tell when the publisher has
    // died.
    std::string text = "seq " + std::to_string(seq) + "\nid " + idText(id_) + "\npid " +
                       std::to_string(::getpid()) + "\nhints " + std::to_string(options.hints1) +
                       " " + std::to_string(options.hints2) + "\ncharset " +
                       std::to_string(options.charset) + "\nname " + hexName + "\n";
    // The descriptor is written last, so a reader that finds it also finds the socket already
    // listening.
    if (!writeFileAtomically(dir, descriptorPath_, text))
        return fail(descriptorPath_ + ": cannot write");
    return true;
}

void Publication::withdraw() {
    // The files are unlinked before the socket closes. Clearing the paths and the descriptor makes
    // a repeated call do nothing.
    if (!descriptorPath_.empty())
        ::unlink(descriptorPath_.c_str());
    if (!socketPath_.empty())
        ::unlink(socketPath_.c_str());
    if (listenFd_ >= 0) {
        ::shutdown(listenFd_, SHUT_RDWR);
        ::close(listenFd_);
    }
    listenFd_ = -1;
    descriptorPath_.clear();
    socketPath_.clear();
}

int Publication::accept() {
    if (listenFd_ < 0)
        return -1;
    int fd;
    do {
        // Waits for a connection, retrying on EINTR. Returns the new close-on-exec descriptor for
        // the caller to own, or -1.
        fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace platform::irda
