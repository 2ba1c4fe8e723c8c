#pragma once
// Making a file system refuse as it would for a user: folder permissions that hold for the
// superuser too, and a write that fails as on a full disk.

#include <csignal>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <unistd.h>

namespace fixtures {

// While it lives the files of this thread are checked as another user's (the superuser's
// rights to override permissions go with it), so a read-only folder is read-only to the test.
class TAsOtherUser {
public:
    TAsOtherUser() : m_before(::geteuid() == 0 ? ::setfsuid(65534) : -1) {}
    ~TAsOtherUser() {
        if (m_before >= 0)
            ::setfsuid(uid_t(m_before));
    }
    TAsOtherUser(const TAsOtherUser&) = delete;
    TAsOtherUser& operator=(const TAsOtherUser&) = delete;

private:
    int m_before;
};

// While it lives no file of the process grows beyond `bytes`: a write past it fails with EFBIG
// (the signal it would raise is ignored), as a write to a full disk fails.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) : m_handler(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit small = m_before;
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit m_before{};
    void (*m_handler)(int);
};

} // namespace fixtures
