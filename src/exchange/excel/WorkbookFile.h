#pragma once
// The file a workbook name stands for and the rules for writing it. Only a new file or an existing
// regular file is written. A writer makes the new content in a temporary file beside the real file
// (symbolic links followed) and then puts it in place: by one rename when the file is the user's
// own and has no other name, else by copying the content back into the file itself, so other
// names (hard links) and its owner stay. A writable file in a folder that may not be written gets
// its new content made in the system's temporary folder and copied in. Throw
// TWorkbookError with a message that names the file as the user gave it. Any thread.

#include <QByteArray>
#include <QString>

class QTemporaryFile;

// The file the name leads to, symbolic links followed (also a link to a file not there yet).
QString RealWorkbookPath(const QString& fileName);

// Refuses an existing workbook the user may not write: its permission bits are taken as they
// stand, also for the superuser, so a read-only file or another user's file stays as it is.
void CheckWorkbookWritable(const QString& fileName);

// Refuses an existing workbook that another program has open: an office suite's lock file beside
// it (".~lock.NAME#", "~$NAME") or a record or whole-file lock on it.
void CheckWorkbookNotOpen(const QString& fileName);

// Held by an export for the whole of reading, editing and replacing a workbook, so that two
// exports into one workbook cannot both start from its old content and the later one drop the
// other's sheets. A small lock file beside the real file (links followed; in the system's
// temporary folder when that folder may not be written), locked whole with flock: the system
// releases the lock of a program that ends, so a file a crash leaves behind holds nothing. It is
// removed on release. Throws TWorkbookError as for a workbook open in another program when another
// export holds it.
class TWorkbookLock {
public:
    explicit TWorkbookLock(const QString& fileName);
    ~TWorkbookLock();
    TWorkbookLock(const TWorkbookLock&) = delete;
    TWorkbookLock& operator=(const TWorkbookLock&) = delete;

private:
    int m_fd = -1;
    QByteArray m_path;
};

// Opens the temporary file for a workbook's new content beside the real file or, when the folder
// may not be written but the existing file may, in the system's temporary folder. Its name is the
// workbook's with a random ending, the workbook's cut short where that (with the zip library's
// own ending when it rewrites the package) would pass the system's limit for a name.
void OpenWorkbookTemporary(QTemporaryFile& temp, const QString& realPath);

// Puts a finished temporary file (made by OpenWorkbookTemporary) in its place; fileName is the
// name for messages, which carry the system's reason for a failure. The temporary file is gone
// afterwards, except when copying back failed part-way: then it holds the complete workbook and the
// message says where.
void PutWorkbookInPlace(const QString& temporary, const QString& realPath, const QString& fileName);
