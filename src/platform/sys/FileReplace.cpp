#include "platform/sys/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace platform::sys {

namespace {

bool inGroup(gid_t gid) {
    if (gid == ::getegid())
        return true;
    const int n = ::getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(std::size_t(n), 0);
    const int got = ::getgroups(n, groups.data());
    return std::find(groups.begin(), groups.begin() + std::max(got, 0), gid) !=
           groups.begin() + std::max(got, 0);
}

} // namespace

bool PermissionBitsAllowWriting(const struct stat& st) {
    if (st.st_uid == ::geteuid())
        return st.st_mode & S_IWUSR;
    if (inGroup(st.st_gid))
        return st.st_mode & S_IWGRP;
    return st.st_mode & S_IWOTH;
}
namespace {

using TFailure = TFileReplace::TFailure;

TFileReplace failed(TFailure failure, int error) {
    return {failure, QString::fromLocal8Bit(std::strerror(error))};
}

TFileReplace locked() {
    return {TFailure::Locked, QStringLiteral("it is locked by another program")};
}

// The file the name leads to: links followed, also to a file not there yet.
QString realPath(const QString& fileName) {
    QFileInfo info(fileName);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

// Runs `step` (one read or write of at most `size - done` bytes at `done`) until all `size`
// bytes are done; errno tells why not.
template <typename Step> bool allBytes(qsizetype size, Step step) {
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = step(done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

// Writes everything and puts it on disk; errno tells why not.
bool writeAll(int fd, const QByteArray& bytes) {
    return allBytes(bytes.size(),
                    [&](qsizetype done) {
                        return ::write(fd, bytes.constData() + done,
                                       std::size_t(bytes.size() - done));
                    }) &&
           ::fsync(fd) == 0;
}

// Writes `bytes` from the file's start; errno tells why not.
bool writeAt(int fd, const QByteArray& bytes) {
    return allBytes(bytes.size(), [&](qsizetype done) {
        return ::pwrite(fd, bytes.constData() + done, std::size_t(bytes.size() - done),
                        off_t(done));
    });
}

bool readWhole(int fd, qint64 size, QByteArray& out) {
    out.resize(qsizetype(size));
    return allBytes(out.size(), [&](qsizetype done) {
        return ::pread(fd, out.data() + done, std::size_t(out.size() - done), off_t(done));
    });
}

// With no room for a second file the new content goes over the old one, which is kept in memory
// meanwhile: the file is not cut first, and a write that fails part way puts the old bytes back
// over the blocks the file already holds, so the failure leaves the old content whole.
TFileReplace writeInPlace(const QByteArray& real, const QByteArray& bytes) {
    const int fd = ::open(real.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return failed(TFailure::Create, errno);
    struct stat st {};
    QByteArray old;
    if (::fstat(fd, &st) != 0 || !readWhole(fd, st.st_size, old)) {
        const int error = errno;
        ::close(fd);
        return failed(TFailure::Create, error);
    }
    bool ok = writeAt(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fsync(fd) == 0;
    const int error = errno;
    if (!ok && writeAt(fd, old))
        (void)(::ftruncate(fd, off_t(old.size())) == 0 && ::fsync(fd) == 0);
    if (::close(fd) != 0 && ok)
        return failed(TFailure::Write, errno);
    return ok ? TFileReplace{} : failed(TFailure::Write, error);
}

// Checked again right before a rename: something that took the file's place meanwhile (a device,
// a pipe, a folder) is never replaced.
bool stillReplaceable(const QByteArray& real) {
    struct stat st {};
    return ::stat(real.constData(), &st) != 0 || S_ISREG(st.st_mode);
}

// The temporary files being written, for removal when SIGINT or SIGTERM ends the program: a
// fixed table the signal handler reads without locks or allocation. A slot is free (0), being
// filled (1) or live (2); the handler removes only live ones, each with the engine's journal
// names beside it, then ends the program by the signal as it would have been ended.
struct TTemporarySlot {
    std::atomic<int> State{0};
    char Path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free);
constexpr int kTemporarySlots = 16;
TTemporarySlot temporaries[kTemporarySlots];
const char* const kEngineSuffixes[] = {"", "-journal", "-wal", "-shm"};

extern "C" void removeTemporariesAndEnd(int signal) {
    for (TTemporarySlot& slot : temporaries) {
        if (slot.State.load() != 2)
            continue;
        char path[PATH_MAX + 16];
        const std::size_t length = std::strlen(slot.Path);
        std::memcpy(path, slot.Path, length);
        for (const char* suffix : kEngineSuffixes) {
            std::memcpy(path + length, suffix, std::strlen(suffix) + 1);
            ::unlink(path);
        }
    }
    // Blocked while the handler runs, the signal ends the program as soon as it returns.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Only where the signal would end the program anyway: a program's own handler stays.
void installRemovalOnSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int signal : {SIGINT, SIGTERM}) {
            struct sigaction old {};
            if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL ||
                (old.sa_flags & SA_SIGINFO))
                continue;
            struct sigaction action {};
            action.sa_handler = removeTemporariesAndEnd;
            sigemptyset(&action.sa_mask);
            ::sigaction(signal, &action, nullptr);
        }
    });
}

// Adds `path` to the files removed on a signal; the slot, or -1 when none is free (the file is
// then only removed by the code that made it).
int rememberTemporary(const QByteArray& path) {
    if (path.size() >= PATH_MAX)
        return -1;
    installRemovalOnSignals();
    for (int i = 0; i < kTemporarySlots; ++i) {
        int expected = 0;
        if (!temporaries[i].State.compare_exchange_strong(expected, 1))
            continue;
        std::memcpy(temporaries[i].Path, path.constData(), std::size_t(path.size()) + 1);
        temporaries[i].State.store(2);
        return i;
    }
    return -1;
}

// Called once the file is gone or renamed to its target.
void forgetTemporary(int slot) {
    if (slot >= 0)
        temporaries[slot].State.store(0);
}

// Makes a new hidden file in `folder` for content renamed over a file there when whole; errno
// tells why not. Its name is short and of its own, not the target's name with a suffix, so it
// fits wherever the target's name fits (a name may be 255 bytes).
int makeTemporary(const QString& folder, mode_t mode, QByteArray& path) {
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        path = QFile::encodeName(folder + QStringLiteral("/.fl-") +
                                 QString::number(QRandomGenerator::global()->generate64(), 36));
        fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    return fd;
}

// The engine's lock bytes: of the logbook (pending, reserved and the shared range), and of its
// shared-memory file in WAL mode (the eight locks and the one every open connection holds).
constexpr off_t kFileLockStart = 0x40000000, kFileLockLength = 512;
constexpr off_t kSharedMemoryLockStart = 120, kSharedMemoryLockLength = 9;
// The byte a program marks a logbook it has open on: in the engine's lock-byte page, which holds
// no data, and past the bytes the engine locks.
constexpr off_t kOpenMarkByte = kFileLockStart + kFileLockLength;

// One lock of the system's table: "1: POSIX  ADVISORY  WRITE 1234 08:01:5678 1073741824
// 1073741825" (a waiter has "->"). A lock on an open file (OFDLCK) has no process: -1.
struct TLockEntry {
    QByteArray Kind;
    qint64 Pid = 0, From = 0, To = 0;
};

// The locks held on the file of `st`, read only: opening and closing the file here would drop the
// locks this process holds on it (the engine's own, a logbook it keeps reserved).
std::vector<TLockEntry> locksOn(const struct stat& st) {
    std::vector<TLockEntry> entries;
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    const QByteArray file = QString::asprintf("%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                                              static_cast<unsigned long long>(st.st_ino))
                                .toLatin1();
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 8 || fields.contains("->") || fields[5] != file)
            continue;
        entries.push_back(
            {fields[1], fields[4].toLongLong(), fields[6].toLongLong(),
             fields[7] == "EOF" ? std::numeric_limits<qint64>::max() : fields[7].toLongLong()});
    }
    return entries;
}

bool covers(const TLockEntry& lock, off_t start, off_t length) {
    return lock.From < qint64(start + length) && lock.To >= qint64(start);
}

// Whether another process holds a lock of its own (not on an open file) on any of the bytes of
// the file at `path`.
bool lockedByOther(const QByteArray& path, off_t start, off_t length) {
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return false;
    for (const TLockEntry& lock : locksOn(st))
        if (lock.Pid != ::getpid() && lock.Kind != "OFDLCK" && covers(lock, start, length))
            return true;
    return false;
}

// Whether this process holds a lock of its own on the file of `st` (the engine's).
bool lockedHere(const struct stat& st) {
    for (const TLockEntry& lock : locksOn(st))
        if (lock.Pid == ::getpid() && lock.Kind != "OFDLCK")
            return true;
    return false;
}

// The logbooks this process has open, each on one open file of their own whatever the number of
// its connections, with the mark while any holds it. A file none holds any more waits to be
// closed until the engine holds no lock of this process on it.
struct TMarkedFile {
    dev_t Device = 0;
    ino_t Inode = 0;
    int Fd = -1;
    int Holders = 0;
    bool Marked = false;
};
std::mutex marksMutex;
std::vector<TMarkedFile> markedFiles, closingFiles; // guarded by marksMutex

bool sameFile(const TMarkedFile& file, const struct stat& st) {
    return file.Device == st.st_dev && file.Inode == st.st_ino;
}

bool setMark(int fd, short type, bool wait = false) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kOpenMarkByte;
    lock.l_len = 1;
    int rc;
    do
        rc = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

void closeUnlockedFiles() {
    std::erase_if(closingFiles, [](const TMarkedFile& file) {
        struct stat st {};
        st.st_dev = file.Device;
        st.st_ino = file.Inode;
        if (lockedHere(st))
            return false;
        ::close(file.Fd);
        return true;
    });
}

// Whether a program other than this one has the logbook of `st` open: more marks on it than
// this process holds.
bool markedByOther(const struct stat& st) {
    const std::lock_guard guard(marksMutex);
    int marks = 0;
    for (const TLockEntry& lock : locksOn(st))
        marks += lock.Kind == "OFDLCK" && covers(lock, kOpenMarkByte, 1);
    const auto own = std::find_if(markedFiles.begin(), markedFiles.end(),
                                  [&](const TMarkedFile& file) { return sameFile(file, st); });
    return marks > (own != markedFiles.end() && own->Marked ? 1 : 0);
}

// An engine file of the old target moved to a hidden name while the new file takes its place.
struct TSetAside {
    QByteArray From, To;
};

// Moves the journal, WAL and shared-memory files beside `real` to hidden names in its folder, so
// a failure can put them back; errno tells why not (those moved are in `moved`).
bool setAsideEngineFiles(const QByteArray& real, std::vector<TSetAside>& moved) {
    const QString folder = QFileInfo(QFile::decodeName(real)).absolutePath();
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QByteArray from = real + suffix;
        struct stat st {};
        if (::lstat(from.constData(), &st) != 0) {
            // A target's name of the longest length leaves no room for such a file.
            if (errno == ENOENT || errno == ENAMETOOLONG)
                continue;
            return false;
        }
        QByteArray to;
        const int fd = makeTemporary(folder, 0600, to);
        if (fd < 0)
            return false;
        ::close(fd);
        if (::rename(from.constData(), to.constData()) != 0) {
            const int error = errno;
            ::unlink(to.constData());
            errno = error;
            return false;
        }
        moved.push_back({from, to});
    }
    return true;
}

void putBack(const std::vector<TSetAside>& moved) {
    for (const TSetAside& file : moved)
        ::rename(file.To.constData(), file.From.constData());
}

void removeSetAside(const std::vector<TSetAside>& moved) {
    for (const TSetAside& file : moved)
        ::unlink(file.To.constData());
}

// Held while a new file takes the place of the file at `real` (or it is removed): the mark byte
// locked exclusively, which the system refuses while any program has the file open (its mark) and
// which keeps any from opening it meanwhile (the mark is taken before the engine opens a file).
// This program's own mark gives way for it and is taken again after. An exclusive lock needs the
// file open for writing: one that cannot be so opened keeps to LogbookInUse alone.
class TReplacing {
public:
    explicit TReplacing(const QByteArray& real) : m_guard(marksMutex) {
        struct stat st {};
        if (::stat(real.constData(), &st) != 0)
            return;
        const auto own = std::find_if(markedFiles.begin(), markedFiles.end(),
                                      [&](const TMarkedFile& file) { return sameFile(file, st); });
        if (own != markedFiles.end() && own->Marked) {
            m_own = &*own;
            setMark(m_own->Fd, F_UNLCK);
        }
        m_fd = ::open(real.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (m_fd >= 0 && ::fstat(m_fd, &st) == 0) {
            m_device = st.st_dev;
            m_inode = st.st_ino;
            m_held = setMark(m_fd, F_WRLCK);
            m_refused = !m_held && (errno == EAGAIN || errno == EACCES);
        }
    }
    ~TReplacing() {
        if (m_fd >= 0) {
            if (m_held)
                setMark(m_fd, F_UNLCK);
            // Closed once the engine holds no lock of this program on the file.
            TMarkedFile file;
            file.Device = m_device;
            file.Inode = m_inode;
            file.Fd = m_fd;
            closingFiles.push_back(file);
        }
        if (m_own)
            m_own->Marked = setMark(m_own->Fd, F_RDLCK, true);
        closeUnlockedFiles();
    }
    TReplacing(const TReplacing&) = delete;
    TReplacing& operator=(const TReplacing&) = delete;

    // Another program has the file open.
    bool Refused() const { return m_refused; }

private:
    std::lock_guard<std::mutex> m_guard;
    TMarkedFile* m_own = nullptr;
    int m_fd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_held = false, m_refused = false;
};

} // namespace

QString TFileReplace::Message(const QString& fileName) const {
    switch (Failure) {
    case TFailure::None:
        return {};
    case TFailure::Create:
        return QStringLiteral("Cannot create file %1 (%2).").arg(fileName, Reason);
    case TFailure::Write:
        return QStringLiteral("Cannot write file %1 (%2).").arg(fileName, Reason);
    case TFailure::Locked:
        return QStringLiteral("The file '%1' is locked by another program; try again when that "
                              "program has finished with it.")
            .arg(QFileInfo(fileName).fileName());
    }
    return {};
}

TFileReplace CheckWriteTarget(const QString& fileName) {
    struct stat st {};
    // The system follows links the name's own way: /dev/stdout into a pipe leads to a pipe that
    // has no path ("pipe:[…]"), which realPath would take for a file not there yet.
    if (::stat(QFile::encodeName(fileName).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return {TFailure::Create, QStringLiteral("not a regular file")};
    const QByteArray real = QFile::encodeName(realPath(fileName));
    if (::stat(real.constData(), &st) != 0)
        return errno == ENOENT ? TFileReplace{} : failed(TFailure::Create, errno);
    if (!S_ISREG(st.st_mode))
        return {TFailure::Create, QStringLiteral("not a regular file")};
    if (!PermissionBitsAllowWriting(st))
        return failed(TFailure::Create, EACCES);
    // A logbook another program has open is not written over, whatever the writer.
    if (LogbookInUse(fileName))
        return locked();
    // The file system decides too (a read-only mount, access lists); opening for writing alone
    // changes nothing.
    const int fd = ::open(real.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failed(TFailure::Create, errno);
    ::close(fd);
    return {};
}

bool LogbookInUse(const QString& path) {
    const QByteArray real = QFile::encodeName(realPath(path));
    struct stat st {};
    return lockedByOther(real, kFileLockStart, kFileLockLength) ||
           lockedByOther(real + "-shm", kSharedMemoryLockStart, kSharedMemoryLockLength) ||
           (::stat(real.constData(), &st) == 0 && markedByOther(st));
}

TLogbookOpenMark::TLogbookOpenMark(const QByteArray& path) {
    const std::lock_guard guard(marksMutex);
    closeUnlockedFiles();
    // A program putting a new file in this one's place holds the mark byte until it is done: the
    // file then marked is the one the name leads to once the mark is taken, so the one the
    // engine opens after it.
    for (int attempt = 0; attempt < 16; ++attempt) {
        struct stat st {};
        if (::stat(path.constData(), &st) != 0)
            return;
        const auto marked =
            std::find_if(markedFiles.begin(), markedFiles.end(),
                         [&](const TMarkedFile& file) { return sameFile(file, st); });
        if (marked != markedFiles.end()) {
            ++marked->Holders;
            Device = st.st_dev;
            Inode = st.st_ino;
            MarkTaken = true;
            return;
        }
        // A file still waiting to be closed serves again.
        const auto closing =
            std::find_if(closingFiles.begin(), closingFiles.end(),
                         [&](const TMarkedFile& file) { return sameFile(file, st); });
        TMarkedFile file;
        if (closing != closingFiles.end()) {
            file = *closing;
            closingFiles.erase(closing);
        } else {
            file.Fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (file.Fd < 0 || ::fstat(file.Fd, &st) != 0) {
                if (file.Fd >= 0)
                    ::close(file.Fd);
                return;
            }
            file.Device = st.st_dev;
            file.Inode = st.st_ino;
        }
        file.Marked = setMark(file.Fd, F_RDLCK, true);
        struct stat now {};
        if (::stat(path.constData(), &now) == 0 && sameFile(file, now)) {
            file.Holders = 1;
            markedFiles.push_back(file);
            Device = file.Device;
            Inode = file.Inode;
            MarkTaken = true;
            return;
        }
        // Replaced meanwhile: the new file is marked instead.
        if (file.Marked)
            setMark(file.Fd, F_UNLCK);
        file.Marked = false;
        closingFiles.push_back(file);
    }
}

TLogbookOpenMark::~TLogbookOpenMark() {
    if (!MarkTaken)
        return;
    const std::lock_guard guard(marksMutex);
    const auto file =
        std::find_if(markedFiles.begin(), markedFiles.end(),
                     [&](const TMarkedFile& f) { return f.Device == Device && f.Inode == Inode; });
    if (file != markedFiles.end() && --file->Holders == 0) {
        // Let go of at once; the file itself is closed once the engine's locks are gone.
        if (file->Marked)
            setMark(file->Fd, F_UNLCK);
        file->Marked = false;
        closingFiles.push_back(*file);
        markedFiles.erase(file);
    }
    closeUnlockedFiles();
}

TFileReplace RemoveLogbook(const QString& path) {
    if (LogbookInUse(path))
        return locked();
    const QByteArray name = QFile::encodeName(path);
    const TReplacing removing(name);
    if (removing.Refused())
        return locked();
    for (const char* suffix : kEngineSuffixes)
        if (::unlink((name + suffix).constData()) != 0 && errno != ENOENT && errno != ENAMETOOLONG)
            return failed(TFailure::Create, errno);
    return {};
}

bool SameFile(const QString& input, const QString& target) {
    if (QFileInfo(input).absoluteFilePath() == QFileInfo(target).absoluteFilePath() ||
        realPath(input) == realPath(target))
        return true;
    struct stat a {
    }, b{};
    return ::stat(QFile::encodeName(input).constData(), &a) == 0 &&
           ::stat(QFile::encodeName(target).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

TFileReplace ReplaceFile(const QString& fileName, const QByteArray& bytes, const QString& backup) {
    const TFileReplace allowed = CheckWriteTarget(fileName);
    if (!allowed.Ok())
        return allowed;
    const QString realName = realPath(fileName);
    const QByteArray real = QFile::encodeName(realName);
    struct stat st {};
    const bool exists = ::stat(real.constData(), &st) == 0;
    if (!exists && errno != ENOENT)
        return failed(TFailure::Create, errno);

    const QFileInfo info(realName);
    QByteArray temp;
    // A new file gets the mode any new file gets in the folder, a replaced one its own.
    const int fd = makeTemporary(info.absolutePath(), 0666, temp);
    // Forgotten on every way out, once the file is removed or renamed.
    const struct TForget {
        int Slot;
        ~TForget() { forgetTemporary(Slot); }
    } forget{fd < 0 ? -1 : rememberTemporary(temp)};
    if (fd < 0) {
        const int error = errno;
        if (exists && (error == EACCES || error == EPERM || error == EROFS))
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
    // Asked again once the new content is whole: a program may have opened the logbook meanwhile;
    // none opens it until the new content is in place.
    if (LogbookInUse(realName)) {
        ::unlink(temp.constData());
        return locked();
    }
    const TReplacing replacing(real);
    if (replacing.Refused()) {
        ::unlink(temp.constData());
        return locked();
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
    if (!stillReplaceable(real)) {
        ::unlink(temp.constData());
        if (exists && !backup.isEmpty())
            ::rename(kept.constData(), real.constData());
        return {TFailure::Create, QStringLiteral("not a regular file")};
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

TWorkFile::~TWorkFile() {
    if (!Work.isEmpty() && !Committed)
        for (const char* suffix : kEngineSuffixes)
            ::unlink(QFile::encodeName(Work + QLatin1String(suffix)).constData());
    forgetTemporary(Slot);
}

TFileReplace TWorkFile::Start(const QByteArray& bytes) {
    const TFileReplace allowed = CheckWriteTarget(Target);
    if (!allowed.Ok())
        return allowed;
    if (LogbookInUse(Target))
        return locked();
    const QFileInfo info(realPath(Target));
    QByteArray temp;
    const int fd = makeTemporary(info.absolutePath(), 0600, temp);
    if (fd < 0)
        return failed(TFailure::Create, errno);
    Work = QFile::decodeName(temp);
    Slot = rememberTemporary(temp);
    bool ok = writeAll(fd, bytes);
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    return ok ? TFileReplace{} : failed(TFailure::Write, error);
}

TFileReplace TWorkFile::Commit() {
    const QByteArray real = QFile::encodeName(realPath(Target));
    if (!stillReplaceable(real))
        return {TFailure::Create, QStringLiteral("not a regular file")};
    if (LogbookInUse(Target))
        return locked();
    // No program opens the target until the new file is in its place.
    const TReplacing replacing(real);
    if (replacing.Refused())
        return locked();
    std::vector<TSetAside> moved;
    if (!setAsideEngineFiles(real, moved)) {
        const int error = errno;
        putBack(moved);
        return failed(TFailure::Create, error);
    }
    struct stat st {};
    if (::stat(real.constData(), &st) == 0 && (st.st_nlink > 1 || st.st_uid != ::geteuid())) {
        // A rename would split the names or take the file over from its owner.
        const QByteArray work = QFile::encodeName(Work);
        const int fd = ::open(work.constData(), O_RDONLY | O_CLOEXEC);
        struct stat made {};
        QByteArray bytes;
        const bool read = fd >= 0 && ::fstat(fd, &made) == 0 && readWhole(fd, made.st_size, bytes);
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        if (!read) {
            putBack(moved);
            return failed(TFailure::Write, error);
        }
        const TFileReplace written = writeInPlace(real, bytes);
        if (!written.Ok()) {
            putBack(moved);
            return written;
        }
        for (const char* suffix : kEngineSuffixes)
            ::unlink(QFile::encodeName(Work + QLatin1String(suffix)).constData());
    } else if (::rename(QFile::encodeName(Work).constData(), real.constData()) != 0) {
        const int error = errno;
        putBack(moved);
        return failed(TFailure::Create, error);
    }
    removeSetAside(moved);
    Committed = true;
    forgetTemporary(Slot);
    Slot = -1;
    return {};
}

} // namespace platform::sys
