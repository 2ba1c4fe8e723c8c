#pragma once
// The picture formats the programs can read, in one place: Qt's image readers plus the
// image-formats plugins installed beside them. A picture path is only ever opened as an image
// through these readers; it is never executed or handed to another program.
//
// Thread: any thread that may use QImage. Errors: none thrown; failures are outcomes.

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform::picture {

// Lower-case extensions without the point, sorted; the JPEG aliases "jfif" and "jpe" come with
// the JPEG reader.
QStringList ReadableExtensions();

// The text after the path's last point, lower-cased, without the point; empty when there is none.
QString ExtensionOf(const QString& path);
bool IsReadableExtension(const QString& extension);
// "jfif", "jpg", "jpe", "jpeg": the JPEG reader decodes these whatever the file's content says.
bool IsJpegExtension(const QString& extension);

// Stored paths are written with "/", but a logbook converted from another system holds paths
// written with a backslash: both separate folders here.
// The last element of the path (empty when it ends in a separator).
QString PictureFileName(const QString& path);
// The path up to and including its last separator; empty when it has none.
QString PictureFolder(const QString& path);
bool PicturePathHasFolder(const QString& path);
// A regular file (not a folder, pipe or device) is at the path.
bool IsRegularFile(const QString& path);
// Why the path can be no picture file, by the one rule for files read from outside, before any
// reader opens it: what is there when it is no regular file ("a pipe, not a regular file"), or
// the system's reason it cannot be opened ("No such file or directory"); empty when it can be.
QString PictureFileProblem(const QString& path);
// Where a picture stored as `stored` is after it was moved into `folder` (with or without its
// trailing "/"): the folder's regular file of the stored path's last element. Nothing when there
// is none, or the element is empty, "." or "..": the result never leaves the folder.
std::optional<QString> MovedPicturePath(const QString& stored, const QString& folder);

enum class PictureOutcome { Loaded, Missing, Unreadable };

struct PictureRead {
    PictureOutcome Outcome = PictureOutcome::Missing;
    QImage Image; // set when Loaded
    QSize Stated; // the picture's own size, when the reader could tell it
};

// Bounds for a decoder reading outside data: a picture whose stated size passes `MaxPixels` is
// refused before it is decoded, and the decoder allocates at most `AllocationMb` megabytes.
// 0 leaves Qt's own limit.
struct PictureLimits {
    qint64 MaxPixels = 0;
    int AllocationMb = 0;
};

// The size a picture of the stated size is drawn at; an empty size: its own.
using DrawSize = std::function<QSize(QSize stated)>;

// Reads the file afresh. Anything that is not a regular file (absent, a folder, a pipe, a
// device) is missing, so a read never blocks; an extension no reader knows, a picture past the
// limits, a file cut short of the data its structure announces, or a decoding failure, is
// unreadable. With `drawSize`, a picture drawn smaller than
// its own size is decoded at the drawn size (never larger), so only that much is allocated.
PictureRead ReadPictureFile(const QString& path, const PictureLimits& limits = {},
                            const DrawSize& drawSize = {});

} // namespace platform::picture
