#pragma once
// Readers given a FIFO: the read runs on a thread of its own and is waited for within a bound;
// a reader still blocked after it is released (a writer opens and closes the FIFO) and the
// test fails instead of hanging.

#include <QFile>
#include <QString>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace fiforeads {

// Makes a FIFO at `path`; false when the system refuses.
inline bool MakeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Runs `read` and waits for it at most `bound`; true when it returned by itself. An exception
// of `read` travels on to the caller either way.
inline bool ReturnsWithin(const QString& fifo, const std::function<void()>& read,
                          std::chrono::seconds bound = std::chrono::seconds(10)) {
    std::future<void> done = std::async(std::launch::async, read);
    const bool returned = done.wait_for(bound) == std::future_status::ready;
    if (!returned) {
        // A writer that comes and goes ends the reader's wait for data.
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    done.get();
    return returned;
}

} // namespace fiforeads
