/*
 * Opens a path without blocking and uses fstat to check that it is a regular file before any byte
 * is read. When it is not, the reason is recorded. ReadRegularFile drives TRegularFile: it opens
 * the file, compares the size at open with the bound, reads one byte more than that size, and
 * rejects the file if more than the bound arrived. Failures become a ReadOutcome plus a message
 * built from the system's error text.
 */
#include "platform/fileread/RegularFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fileread {

namespace {

// This must be called directly after the failing system call, before anything else can change
// errno.
QString SystemReason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Returns an empty string for a regular file, so callers can test isEmpty().
QString KindOfMode(mode_t mode) {
    if (S_ISREG(mode))
        return {};
    return QLatin1String(S_ISDIR(mode)                    ? "a folder"
                         : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                         : S_ISFIFO(mode)                 ? "a pipe"
                         : S_ISSOCK(mode)                 ? "a socket"
                                                          : "a special file");
}

} // namespace

TRegularFile::TRegularFile(const QString& path) {
    // Not blocking: opening a FIFO must not wait for a writer before it is refused.
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        // ENOENT or ENOTDIR (a path component is not a folder) means nothing is there. Other
        // errors, such as EACCES, count as failures.
        m_missing = errno == ENOENT || errno == ENOTDIR;
        m_error = SystemReason();
        return;
    }
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        m_error = SystemReason();
    } else if (!S_ISREG(st.st_mode)) {
        m_notRegular = true;
        m_error = KindOfMode(st.st_mode) + QStringLiteral(", not a regular file");
    } else {
        // Non-blocking mode is cleared only once the file is known to be regular, so later reads
        // wait normally.
        m_size = st.st_size;
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    }
}

TRegularFile::~TRegularFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool TRegularFile::Read(qint64 max, QByteArray& out) {
    out.clear();
    // Ok() means that no error text is set. After a failed read, every later Read also returns
    // false.
    if (!Ok())
        return false;
    out.resize(qsizetype(max));
    qint64 got = 0;
    // A single read may return fewer bytes than asked, so the loop continues. EINTR is retried,
    // and 0 marks the end. For example, max 101 on a 100-byte file returns 100 bytes.
    while (got < max) {
        const ssize_t n = ::read(m_fd, out.data() + got, std::size_t(max - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_error = SystemReason();
            out.clear();
            return false;
        }
        if (n == 0)
            break;
        got += n;
    }
    out.resize(qsizetype(got));
    return true;
}

QString KindOf(const QString& path) {
    struct stat st {};
    // stat follows links, so a link to a pipe reports "a pipe". A failed stat returns empty, the
    // same as a regular file.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return KindOfMode(st.st_mode);
}

TFileBytes ReadRegularFile(const QString& path, qint64 maxBytes) {
    TFileBytes result;
    TRegularFile file(path);
    if (!file.Ok()) {
        result.Outcome = file.Missing()      ? ReadOutcome::Missing
                         : file.NotRegular() ? ReadOutcome::NotRegular
                                             : ReadOutcome::Failed;
        result.Error = file.Error();
        return result;
    }
    const QString tooLarge = QStringLiteral("larger than %1 bytes").arg(maxBytes);
    // The size checked here is the one fstat gave at open.
    if (file.Size() > maxBytes) {
        result.Outcome = ReadOutcome::TooLarge;
        result.Error = tooLarge;
        return result;
    }
    // As much as the file holds, and one byte more to see it grow past the bound.
    if (!file.Read(file.Size() + 1, result.Bytes)) {
        result.Outcome = ReadOutcome::Failed;
        result.Error = file.Error();
        return result;
    }
    // Catches growth during the read. For example, with maxBytes 100 and a 100-byte file at open,
    // 101 bytes read means the file grew, and it is refused.
    if (result.Bytes.size() > maxBytes) {
        result.Bytes.clear();
        result.Outcome = ReadOutcome::TooLarge;
        result.Error = tooLarge;
        return result;
    }
    result.Outcome = ReadOutcome::Read;
    return result;
}

} // namespace platform::fileread
