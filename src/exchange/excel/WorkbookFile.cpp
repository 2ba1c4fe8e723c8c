#include "exchange/excel/WorkbookFile.h"

#include "exchange/excel/WorkbookWriters.h"
#include "platform/sys/FileReplace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMostLinksFollowed = 40; // as the kernel's own limit

[[noreturn]] void refuse(const QString& text) {
    throw TWorkbookError(text.toStdString());
}

[[noreturn]] void refuseOpenElsewhere(const QString& fileName) {
    refuse(QStringLiteral("The workbook '%1' is open in another program. Close it there and "
                          "export again.")
               .arg(fileName));
}

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

QString reasonOf(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    bool close() {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool lockedElsewhere(const QString& realPath) {
    // Not waiting for a writer should the name have become a FIFO meanwhile.
    const Descriptor fd(::open(encoded(realPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    // A record lock of any process, also one taken through another descriptor of this one.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd.get(), F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK)
        return true;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK;
    ::flock(fd.get(), LOCK_UN);
    return false;
}

// A lock file's name, short whatever the workbook's name: a hash of the name it stands for.
QString lockName(const QString& name) {
    return QStringLiteral(".fathomlog-lock.") +
           QString::fromLatin1(
               QCryptographicHash::hash(encoded(name), QCryptographicHash::Sha1).toHex().left(16));
}

bool lockFileBeside(const QString& path) {
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    return QFileInfo::exists(
               folder.filePath(QStringLiteral(".~lock.") + info.fileName() + QLatin1Char('#'))) ||
           QFileInfo::exists(folder.filePath(QStringLiteral("~$") + info.fileName()));
}

// Copies the whole of one file over the start of another; false on any failure.
bool copyContent(int from, int to, off_t& size) {
    std::vector<char> buffer(std::size_t(1) << 20);
    size = 0;
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        for (ssize_t done = 0; done < got;) {
            const ssize_t n = ::pwrite(to, buffer.data() + done, std::size_t(got - done), size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += n;
            size += n;
        }
    }
}

} // namespace

QString RealWorkbookPath(const QString& fileName) {
    QString path = QFileInfo(fileName).absoluteFilePath();
    for (int i = 0; i < kMostLinksFollowed; ++i) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            return path;
        path = info.symLinkTarget(); // absolute
    }
    refuse(QStringLiteral("The workbook '%1' is a chain of links that leads to no file.")
               .arg(fileName));
}

void CheckWorkbookWritable(const QString& fileName) {
    const QByteArray real = encoded(RealWorkbookPath(fileName));
    struct stat st {};
    if (::stat(real.constData(), &st) != 0)
        return; // a new file: its folder decides
    if (!S_ISREG(st.st_mode))
        refuse(QStringLiteral("The workbook '%1' may not be written: it is not a regular file. "
                              "Nothing was exported.")
                   .arg(fileName));
    if (!platform::sys::PermissionBitsAllowWriting(st) || ::access(real.constData(), W_OK) != 0)
        refuse(QStringLiteral("The workbook '%1' may not be written: it is read-only or belongs "
                              "to another user. Nothing was exported.")
                   .arg(fileName));
}

void CheckWorkbookNotOpen(const QString& fileName) {
    const QString real = RealWorkbookPath(fileName);
    if (!QFileInfo::exists(real))
        return;
    if (lockFileBeside(fileName) || lockFileBeside(real) || lockedElsewhere(real))
        refuseOpenElsewhere(fileName);
}

TWorkbookLock::TWorkbookLock(const QString& fileName) {
    const QString real = RealWorkbookPath(fileName);
    const QFileInfo info(real);
    m_path = encoded(info.absoluteDir().filePath(lockName(info.fileName())));
    bool beside = true;
    // A few rounds at most: each is lost only to an export that released the lock meanwhile.
    for (int round = 0; round < 8; ++round) {
        const int fd =
            ::open(m_path.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && beside && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            // A folder that may not be written: its exports meet in the temporary folder.
            beside = false;
            m_path = encoded(QDir(QDir::tempPath()).filePath(lockName(real)));
            continue;
        }
        if (fd < 0)
            refuse(QStringLiteral("The workbook '%1' cannot be locked for the export (%2).")
                       .arg(fileName, reasonOf(errno)));
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                refuseOpenElsewhere(fileName);
            refuse(QStringLiteral("The workbook '%1' cannot be locked for the export (%2).")
                       .arg(fileName, reasonOf(error)));
        }
        // The lock holds only while the name still leads to the file locked: a holder before
        // removes its file on release.
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && ::stat(m_path.constData(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            m_fd = fd;
            return;
        }
        ::close(fd);
    }
    refuseOpenElsewhere(fileName);
}

TWorkbookLock::~TWorkbookLock() {
    // Removed while still locked, so that no other export locks the file on its way out.
    ::unlink(m_path.constData());
    ::close(m_fd);
}

void OpenWorkbookTemporary(QTemporaryFile& temp, const QString& realPath) {
    const QFileInfo target(realPath);
    // The random ending takes seven bytes of the system's limit for a name, and the zip library's
    // own temporary file, named after ours when it rewrites the package, seven more.
    constexpr int kEndings = 14;
    QString stem = target.fileName();
    while (encoded(stem).size() + kEndings > NAME_MAX) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    const QString pattern = stem + QStringLiteral(".XXXXXX");
    temp.setFileTemplate(target.absoluteDir().filePath(pattern));
    if (temp.open())
        return;
    const QString reason = temp.errorString();
    // The existing file may be writable where its folder is not: its new content is then made
    // elsewhere and copied into it. Opened for writing only to learn whether it may be.
    const QByteArray real = encoded(realPath);
    struct stat st {};
    const bool fileWritable =
        ::stat(real.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
        Descriptor(::open(real.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)).get() >= 0;
    if (fileWritable) {
        temp.setFileTemplate(QDir(QDir::tempPath()).filePath(pattern));
        if (temp.open())
            return;
    }
    refuse(QStringLiteral("No file can be written in '%1' (%2).")
               .arg(target.absolutePath(), fileWritable ? temp.errorString() : reason));
}

void PutWorkbookInPlace(const QString& temporary, const QString& realPath,
                        const QString& fileName) {
    const QByteArray temp = encoded(temporary);
    const QByteArray real = encoded(realPath);
    const auto failed = [&] {
        const int error = errno;
        QFile::remove(temporary);
        refuse(QStringLiteral("The workbook '%1' could not be written (%2).")
                   .arg(fileName, reasonOf(error)));
    };
    {
        // On disk before it takes the workbook's place, so a crash leaves one or the other whole.
        const Descriptor fd(::open(temp.constData(), O_RDONLY | O_CLOEXEC));
        if (fd.get() < 0 || ::fsync(fd.get()) != 0)
            failed();
    }
    struct stat st {};
    if (::stat(real.constData(), &st) != 0) {
        // A new workbook gets the permissions any program's new file gets.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(temp.constData(), 0666 & ~mask);
        if (std::rename(temp.constData(), real.constData()) != 0)
            failed();
        return;
    }
    // Checked again here: a device or a pipe that took the workbook's place is never replaced.
    if (!S_ISREG(st.st_mode)) {
        QFile::remove(temporary);
        refuse(QStringLiteral("The workbook '%1' may not be written: it is not a regular file. "
                              "Nothing was exported.")
                   .arg(fileName));
    }
    const bool beside = QFileInfo(temporary).absolutePath() == QFileInfo(realPath).absolutePath();
    if (beside && st.st_uid == ::geteuid() && st.st_nlink == 1) {
        // The user's own file under one name: replaced whole by one rename.
        ::chmod(temp.constData(), st.st_mode & 07777);
        if (std::rename(temp.constData(), real.constData()) != 0)
            failed();
        return;
    }
    // Another name or another owner: a rename would split the names or take the file over, so
    // the content is copied into the file itself; so too when the folder may not be written and
    // the new content was made elsewhere. The complete copy stays until that is done: a crash
    // part-way leaves the whole new workbook there.
    const Descriptor source(::open(temp.constData(), O_RDONLY | O_CLOEXEC));
    Descriptor fd(::open(real.constData(), O_WRONLY | O_CLOEXEC));
    if (source.get() < 0 || fd.get() < 0)
        failed();
    off_t size = 0;
    if (!copyContent(source.get(), fd.get(), size) || ::ftruncate(fd.get(), size) != 0 ||
        ::fsync(fd.get()) != 0 || !fd.close())
        refuse(QStringLiteral("The workbook '%1' could not be written completely (%2). Its new "
                              "content is in '%3'.")
                   .arg(fileName, reasonOf(errno), temporary));
    QFile::remove(temporary);
}
