#pragma once
// Writing a file whole, for the exports. Only a file the programs may write is written (see
// CheckWriteTarget). The new content is made in a temporary file beside the file and renamed
// over it, so a failure leaves the old content whole; when the folder may not be written but the
// file may, the file is rewritten in place, and a failure there puts the old content back.
// Thread: any. Nothing throws.

#include <QByteArray>
#include <QString>
#include <sys/stat.h>

namespace platform::sys {

struct TFileReplace {
    enum class TFailure { None, Create, Write, Locked };
    TFailure Failure = TFailure::None;
    QString Reason; // the system's words for a failure

    bool Ok() const { return Failure == TFailure::None; }
    // "Cannot create file NAME (REASON)." or "Cannot write file NAME (REASON).", or for a
    // logbook another program is using, the words every logbook reader has for it; empty when Ok.
    QString Message(const QString& fileName) const;
};

// What the permission bits of a file allow this user, as for anyone without the superuser's
// rights: the superuser is not exempt, so a read-only file is read-only to everyone.
bool PermissionBitsAllowWriting(const struct stat& st);

// The one rule for every file the programs write: a file not there yet, or an existing regular
// file (a symbolic link leads to the file it names) whose permissions let this user write it.
// A FIFO, a device or a folder is refused and left as it is, and so is a read-only file, also
// where the superuser could write it anyway. A refusal is a Create failure with its reason; a
// logbook another program is using (LogbookInUse) is refused as Locked.
TFileReplace CheckWriteTarget(const QString& fileName);

// Whether `target` names the file `input` names: the same path, or, links followed, the same
// device and inode. A tool refuses such a target before writing anything: the input is read
// while the target is written, so writing over it would destroy it.
bool SameFile(const QString& input, const QString& target);

// Writes `bytes` as the content of `fileName`. With a `backup` name the old file, when there is
// one, is kept under that name (an older backup is replaced); rewritten in place it keeps none.
TFileReplace ReplaceFile(const QString& fileName, const QByteArray& bytes,
                         const QString& backup = QString());

// Whether another program is using the logbook at `path`: has it open (its TLogbookOpenMark),
// or, through the database engine, has a transaction of its own under way (the engine's lock on
// the file) or, in WAL mode, the logbook open (the lock on its shared-memory file). A file not
// there is not in use. Read from the system's table of locks, so a logbook this program holds
// keeps its hold; this program's own marks are not another's.
bool LogbookInUse(const QString& path);

// A program's mark that it has the logbook at `path` (in the system's encoding) open, held by
// each of its connections from the open to the close: a shared lock on a byte past the ones the
// engine locks, in the engine's lock-byte page that holds no data. Unlike the engine's locks it
// stays while no transaction is under way. The system's table shows such a lock without its
// program, so this program counts its own: its connections to one file share one open file,
// marked once, and that file is closed only once none holds it and the engine has no lock of
// this program on it (closing any file of it would drop them). Taken before the engine opens the
// file: a program putting a new file in its place holds the mark byte for that (see
// ReplaceFile), and the mark waits for it and is then taken on the new file. Nothing throws; a
// file that is not there or cannot be opened is not marked. Thread: any.
class TLogbookOpenMark {
public:
    explicit TLogbookOpenMark(const QByteArray& path);
    ~TLogbookOpenMark();
    TLogbookOpenMark(const TLogbookOpenMark&) = delete;
    TLogbookOpenMark& operator=(const TLogbookOpenMark&) = delete;

    // Whether the file was there to be marked.
    bool Held() const { return MarkTaken; }

private:
    dev_t Device = 0;
    ino_t Inode = 0;
    bool MarkTaken = false;
};

// Removes the logbook at `path` (the name itself, not a file a link leads to) with the journal,
// WAL and shared-memory files beside it, before a new logbook takes its name: left there, they
// would undo or redo the old logbook's changes in the new one. A logbook another program is using
// is refused as Locked and left as it is; nothing there is no failure.
TFileReplace RemoveLogbook(const QString& path);

// A file another library writes by name (a logbook the database engine fills), made in a hidden
// temporary file beside the target (links followed) and put in its place only when whole: by one
// rename, or, for a file that has other names (hard links) or another owner, by copying the
// content into the file itself, so its other names and its owner stay. Unless committed,
// the temporary file and the engine's journal beside it are removed, also when SIGINT or SIGTERM
// ends a program that has no handler of its own for them (so does ReplaceFile's temporary file).
// A target another program is using (LogbookInUse) is refused as Locked; the journal, WAL and
// shared-memory files of the old target go with it, since beside the new file they would undo or
// redo changes of the old one in it.
class TWorkFile {
public:
    explicit TWorkFile(const QString& target) : Target(target) {}
    ~TWorkFile();
    TWorkFile(const TWorkFile&) = delete;
    TWorkFile& operator=(const TWorkFile&) = delete;

    // Makes the temporary file with `bytes` as its first content, private to the owner.
    TFileReplace Start(const QByteArray& bytes);
    const QString& Path() const { return Work; }
    TFileReplace Commit();

private:
    QString Target, Work;
    bool Committed = false;
    int Slot = -1; // among the files removed on a signal
};

} // namespace platform::sys
