#pragma once
// The picture formats the programs can read, in one place: Qt's image readers plus the
// image-formats plugins installed beside them. A picture path is only ever opened as an image
// through these readers; it is never executed or handed to another program.
//
// Thread: any thread that may use QImage. Errors: none thrown; failures are outcomes.

#include <QImage>
#include <QString>
#include <QStringList>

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

// Reads the file afresh. Anything that is not a regular file (absent, a folder, a pipe, a
// device) is missing, so a read never blocks; an extension no reader knows, or a decoding
// failure, is unreadable.
PictureRead ReadPictureFile(const QString& path);

} // namespace platform::picture
