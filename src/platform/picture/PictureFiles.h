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

namespace platform::picture {

// Lower-case extensions without the point, sorted; the JPEG aliases "jfif" and "jpe" come with
// the JPEG reader.
QStringList ReadableExtensions();

// The text after the path's last point, lower-cased, without the point; empty when there is none.
QString ExtensionOf(const QString& path);
bool IsReadableExtension(const QString& extension);
// "jfif", "jpg", "jpe", "jpeg": the JPEG reader decodes these whatever the file's content says.
bool IsJpegExtension(const QString& extension);

enum class PictureOutcome { Loaded, Missing, Unreadable };

struct PictureRead {
    PictureOutcome Outcome = PictureOutcome::Missing;
    QImage Image; // set when Loaded
};

// Bounds for a decoder reading outside data: a picture whose stated size passes `MaxPixels` is
// refused before it is decoded, and the decoder allocates at most `AllocationMb` megabytes.
// 0 leaves Qt's own limit.
struct PictureLimits {
    qint64 MaxPixels = 0;
    int AllocationMb = 0;
};

// Reads the file afresh. Anything that is not a regular file (absent, a folder, a pipe, a
// device) is missing, so a read never blocks; an extension no reader knows, a picture past the
// limits, or a decoding failure, is unreadable.
PictureRead ReadPictureFile(const QString& path, const PictureLimits& limits = {});

// As ReadPictureFile, decoding at the size the picture is drawn: `drawnSize` gets the size the
// file states and answers the size wanted. A smaller size is decoded scaled (a large photo in a
// small control never costs its full size where the reader can scale); an invalid one, or a
// reader that states no size, gives the picture's own size.
PictureRead ReadPictureFile(const QString& path, const PictureLimits& limits,
                            const std::function<QSize(QSize stated)>& drawnSize);

} // namespace platform::picture
