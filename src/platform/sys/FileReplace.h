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
    enum class TFailure { None, Create, Write };
    TFailure Failure = TFailure::None;
    QString Reason; // the system's words for a failure

    bool Ok() const { return Failure == TFailure::None; }
    // "Cannot create file NAME (REASON)." or "Cannot write file NAME (REASON)."; empty when Ok.
    QString Message(const QString& fileName) const;
};

// What the permission bits of a file allow this user, as for anyone without the superuser's
// rights: the superuser is not exempt, so a read-only file is read-only to everyone.
bool PermissionBitsAllowWriting(const struct stat& st);

// The one rule for every file the programs write: a file not there yet, or an existing regular
// file (a symbolic link leads to the file it names) whose permissions let this user write it.
// A FIFO, a device or a folder is refused and left as it is, and so is a read-only file, also
// where the superuser could write it anyway. A refusal is a Create failure with its reason.
TFileReplace CheckWriteTarget(const QString& fileName);

// Writes `bytes` as the content of `fileName`. With a `backup` name the old file, when there is
// one, is kept under that name (an older backup is replaced); rewritten in place it keeps none.
TFileReplace ReplaceFile(const QString& fileName, const QByteArray& bytes,
                         const QString& backup = QString());

} // namespace platform::sys
