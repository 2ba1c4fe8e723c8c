#include "platform/sys/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::sys {
namespace {

using TFailure = TFileReplace::TFailure;

TFileReplace failed(TFailure failure, int error) {
    return {failure, QString::fromLocal8Bit(std::strerror(error))};
}

// The file the name leads to: links followed, also to a file not there yet.
QString realPath(const QString& fileName) {
    QFileInfo info(fileName);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

// Writes everything and puts it on disk; errno tells why not.
bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += n;
    }
    return ::fsync(fd) == 0;
}

TFileReplace writeInPlace(const QByteArray& real, const QByteArray& bytes) {
    const int fd = ::open(real.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return failed(TFailure::Create, errno);
    const bool ok = writeAll(fd, bytes);
    const int error = errno;
    if (::close(fd) != 0 && ok)
        return failed(TFailure::Write, errno);
    return ok ? TFileReplace{} : failed(TFailure::Write, error);
}

} // namespace

QString TFileReplace::Message(const QString& fileName) const {
    switch (Failure) {
    case TFailure::None:
        return {};
    case TFailure::Create:
        return QStringLiteral("Cannot create file %1 (%2).").arg(fileName, Reason);
    case TFailure::Write:
        return QStringLiteral("Cannot write file %1 (%2).").arg(fileName, Reason);
    }
    return {};
}

TFileReplace ReplaceFile(const QString& fileName, const QByteArray& bytes, const QString& backup) {
    const QString realName = realPath(fileName);
    const QByteArray real = QFile::encodeName(realName);
    struct stat st {};
    const bool exists = ::stat(real.constData(), &st) == 0;
    if (!exists && errno != ENOENT)
        return failed(TFailure::Create, errno);
    if (exists && !S_ISREG(st.st_mode))
        return {TFailure::Create, QStringLiteral("not a regular file")};

    const QFileInfo info(realName);
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                 QLatin1Char('.') +
                                 QString::number(QRandomGenerator::global()->generate(), 36));
        // A new file gets the mode any new file gets in the folder, a replaced one its own.
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int error = errno;
        if (exists && (error == EACCES || error == EPERM || error == EROFS) &&
            ::access(real.constData(), W_OK) == 0)
            return writeInPlace(real, bytes); // a folder the user may not write
        return failed(TFailure::Create, error);
    }
    bool ok = (!exists || ::fchmod(fd, st.st_mode & 07777) == 0) && writeAll(fd, bytes);
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.constData());
        return failed(TFailure::Write, error);
    }
    const QByteArray kept = QFile::encodeName(backup);
    if (exists && !backup.isEmpty()) {
        if ((::unlink(kept.constData()) != 0 && errno != ENOENT) ||
            ::rename(real.constData(), kept.constData()) != 0) {
            error = errno;
            ::unlink(temp.constData());
            return failed(TFailure::Create, error);
        }
    }
    if (::rename(temp.constData(), real.constData()) != 0) {
        error = errno;
        ::unlink(temp.constData());
        if (exists && !backup.isEmpty())
            ::rename(kept.constData(), real.constData());
        return failed(TFailure::Create, error);
    }
    return {};
}

void RemoveRegularFile(const QString& fileName) {
    if (QFileInfo(fileName).isFile())
        QFile::remove(fileName);
}

} // namespace platform::sys
