#include "platform/lz/LzFile.h"

#include "platform/fileread/RegularFile.h"
#include "platform/lz/LzCodec.h"
#include "platform/sys/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform::lz {
namespace {

constexpr qint64 kChunk = 64 * 1024;

bool fail(QString* error, const QString& why) {
    if (error)
        *error = why;
    return false;
}

// A source file: only a regular file, so that a read never waits for a device or a pipe, and
// its size is known before anything is read.
using TSource = platform::fileread::TRegularFile;

// Opens the target the way every file the programs write is opened: only where the one rule
// for written files allows, into a temporary file renamed into place on commit.
bool openTarget(QSaveFile& f, QString* error) {
    const platform::sys::TFileReplace allowed = platform::sys::CheckWriteTarget(f.fileName());
    if (!allowed.Ok())
        return fail(error, allowed.Reason);
    // Both sides of the codec hold logbooks: private to the owner, like every logbook file, and
    // not the permissions of a file being replaced.
    // Unbuffered: a write the system cuts short (a full disk, a file-size limit) shows at once,
    // where a buffered one could be committed short without a word.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(error, f.errorString());
    return true;
}

// Renames the whole new file into place, unless something other than a regular file took the
// target's place meanwhile: a device or a pipe is never replaced.
bool commitTarget(QSaveFile& f, QString* error) {
    const platform::sys::TFileReplace allowed = platform::sys::CheckWriteTarget(f.fileName());
    if (!allowed.Ok()) {
        f.cancelWriting();
        f.commit();
        return fail(error, allowed.Reason);
    }
    return f.commit() || fail(error, f.errorString());
}

// A short write is followed by another for the rest, which fails with the system's reason.
bool write(QSaveFile& f, const QByteArray& data, QString* error) {
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 n = f.write(data.constData() + done, data.size() - done);
        if (n <= 0)
            return fail(error, f.errorString());
        done += n;
    }
    return true;
}

// Names the file a failure concerns; always false.
bool blame(QString* failed, const QString& path) {
    if (failed)
        *failed = path;
    return false;
}

// A target that is the source: refused before anything is written, since writing it would
// destroy what is read. Always false.
bool refuseSameFile(const QString& source, QString* error) {
    return fail(error, QStringLiteral("the same file as %1").arg(source));
}

bool isLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

bool CompressFile(const QString& source, const QString& target, QString* error, QString* failed) {
    if (platform::sys::SameFile(source, target))
        return refuseSameFile(source, error) || blame(failed, target);
    TSource in(source);
    if (!in.Ok())
        return fail(error, in.Error()) || blame(failed, source);
    // The format records the length in 32 bits; the codec holds the whole file.
    if (in.Size() > qint64(MaxCompressedSourceBytes))
        return fail(error, QStringLiteral("the file is larger than the %1 bytes a compressed "
                                          "file may hold")
                               .arg(MaxCompressedSourceBytes)) ||
               blame(failed, source);
    QByteArray data;
    if (!in.Read(in.Size() + 1, data))
        return fail(error, in.Error()) || blame(failed, source);
    if (data.size() != in.Size())
        return fail(error, QStringLiteral("the file changed while it was read")) ||
               blame(failed, source);
    const QString name = QFileInfo(source).fileName();
    const QByteArray last = name.right(1).toLatin1();
    QSaveFile out(target);
    if (!openTarget(out, error) ||
        !write(out, Compress(data, last.isEmpty() ? '\0' : last[0]), error) ||
        !commitTarget(out, error))
        return blame(failed, target);
    return true;
}

bool ExpandFile(const QString& source, const QString& target, QString* error, QString* failed) {
    if (platform::sys::SameFile(source, target))
        return refuseSameFile(source, error) || blame(failed, target);
    TSource in(source);
    if (!in.Ok())
        return fail(error, in.Error()) || blame(failed, source);
    QByteArray head;
    THeader header;
    if (!in.Read(HeaderSize, head))
        return fail(error, in.Error()) || blame(failed, source);
    if (!ReadHeader(head, header, error))
        return blame(failed, source);
    if (!LengthFits(header.Length, in.Size() - HeaderSize))
        return fail(error, QStringLiteral("recorded length exceeds what the data can hold")) ||
               blame(failed, source);
    QSaveFile out(target);
    if (!openTarget(out, error))
        return blame(failed, target);
    // Read and written piece by piece: no more than a piece is held, and nothing is read past
    // the size the file had when it was opened.
    TExpander expander(header.Length);
    qint64 left = in.Size() - HeaderSize;
    QByteArray piece, expanded;
    while (left > 0) {
        if (!in.Read(std::min(left, kChunk), piece))
            return fail(error, in.Error()) || blame(failed, source);
        if (piece.isEmpty())
            break;
        left -= piece.size();
        expanded.clear();
        if (!expander.Feed(piece.constData(), piece.size(), expanded))
            return fail(error, expander.Error()) || blame(failed, source);
        if (!write(out, expanded, error))
            return blame(failed, target);
    }
    if (!expander.Finish())
        return fail(error, expander.Error()) || blame(failed, source);
    if (!commitTarget(out, error))
        return blame(failed, target);
    return true;
}

QString ExpandedName(const QString& path, QString* error) {
    TSource in(path);
    QByteArray head;
    if (!in.Ok() || !in.Read(HeaderSize, head)) {
        // Not a regular file, or unreadable: nothing is named after it.
        fail(error, in.Error());
        return {};
    }
    THeader header;
    if (!ReadHeader(head, header, error))
        return {};
    if (!isLetterOrDigit(header.LastChar)) {
        fail(error, QStringLiteral("the file records no usable name"));
        return {};
    }
    QString result = path;
    result[result.size() - 1] = QLatin1Char(header.LastChar);
    return result;
}

QString CompressedName(const QString& path) {
    if (path.isEmpty())
        return path;
    QString result = path;
    result[result.size() - 1] = QLatin1Char('_');
    return result;
}

} // namespace platform::lz
