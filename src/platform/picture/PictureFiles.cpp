/*
 * Reads picture files for display. The path's extension picks a Qt reader format, the regular file
 * is read into memory once through the shared regular-file reader, and the bytes are checked to
 * hold the whole picture their structure announces before they are decoded from a buffer, with
 * pixel and allocation limits and an optional smaller decode size. The path helpers split stored
 * paths on either "/" or "\" and find a picture moved into a folder by its last path element.
 */
#include "platform/picture/PictureFiles.h"

#include "platform/fileread/RegularFile.h"
#include "platform/picture/PictureCompleteness.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform::picture {

namespace {

// No picture these programs show comes near this; a larger file is not read into memory.
constexpr qint64 kMaxFileBytes = 512LL * 1024 * 1024;

// Returns -1 when neither separator occurs. For example, "a\b/c.jpg" gives 3, so the name is
// "c.jpg" and the folder is "a\b/"; a bare "c.jpg" gives a name of the whole path and an empty
// folder.
int LastSeparator(const QString& path) {
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

} // namespace

QStringList ReadableExtensions() {
    QStringList list;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        list << QString::fromLatin1(format).toLower();
    // The JPEG aliases are added whenever the JPEG reader is present, so names the reader already
    // lists repeat and are removed after sorting.
    if (list.contains(QLatin1String("jpeg")) || list.contains(QLatin1String("jpg")))
        list << QStringLiteral("jfif") << QStringLiteral("jpe") << QStringLiteral("jpg")
             << QStringLiteral("jpeg");
    list.sort();
    list.removeDuplicates();
    return list;
}

QString ExtensionOf(const QString& path) {
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.mid(dot + 1).toLower();
}

bool IsReadableExtension(const QString& extension) {
    // Built on the first call and kept for the rest of the process.
    static const QStringList known = ReadableExtensions();
    return !extension.isEmpty() && known.contains(extension.toLower());
}

bool IsJpegExtension(const QString& extension) {
    static const QStringList jpeg{QStringLiteral("jfif"), QStringLiteral("jpg"),
                                  QStringLiteral("jpe"), QStringLiteral("jpeg")};
    return jpeg.contains(extension.toLower());
}

bool IsRegularFile(const QString& path) {
    std::error_code ec;
    // The error_code overload makes a missing or inaccessible path return false instead of
    // throwing.
    return !path.isEmpty() && std::filesystem::is_regular_file(path.toStdString(), ec);
}

QString PictureFileProblem(const QString& path) {
    return platform::fileread::TRegularFile(path).Error();
}

std::optional<QString> MovedPicturePath(const QString& stored, const QString& folder) {
    const QString name = PictureFileName(stored);
    // The name is taken after the last separator, so it holds none; refusing "." and ".." keeps
    // the candidate inside the folder.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        folder.isEmpty())
        return std::nullopt;
    const QString candidate =
        (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')) + name;
    if (!IsRegularFile(candidate))
        return std::nullopt;
    return candidate;
}

QString PictureFileName(const QString& path) {
    return path.mid(LastSeparator(path) + 1);
}

QString PictureFolder(const QString& path) {
    return path.left(LastSeparator(path) + 1);
}

bool PicturePathHasFolder(const QString& path) {
    return LastSeparator(path) >= 0;
}

PictureRead ReadPictureFile(const QString& path, const PictureLimits& limits,
                            const DrawSize& drawSize) {
    PictureRead result;
    // The outcome stays Missing for anything that is not a regular file; from here on it is
    // Unreadable until decoding succeeds.
    if (!IsRegularFile(path))
        return result;
    result.Outcome = PictureOutcome::Unreadable;
    const QString ext = ExtensionOf(path);
    QByteArray format;
    // Every JPEG alias maps to the single format name "jpeg".
    if (IsJpegExtension(ext))
        format = "jpeg";
    else if (IsReadableExtension(ext))
        format = ext.toLatin1();
    else
        return result;
    // The file is read once, by the one rule for files from outside (a file swapped for a pipe
    // after the check above is refused, not waited for): checked whole, then decoded from memory.
    platform::fileread::TFileBytes read = platform::fileread::ReadRegularFile(path, kMaxFileBytes);
    if (!read.Ok() || !HoldsWholePicture(format, read.Bytes))
        return result;
    QByteArray& bytes = read.Bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The format chosen from the extension is used as it is; the content is not sniffed for
    // another reader.
    reader.setDecideFormatFromContent(false);
    if (limits.AllocationMb > 0)
        reader.setAllocationLimit(limits.AllocationMb);
    // The stated size comes from the file's header: refuse before anything is allocated. A
    // reader that cannot state it is held by the allocation limit and the check below.
    const QSize stated = reader.size();
    result.Stated = stated;
    // The product is taken in qint64 so that large sides cannot overflow int. For example,
    // 20000×20000 gives 400000000 pixels, which is refused when MaxPixels is 100000000.
    if (limits.MaxPixels > 0 && stated.isValid() &&
        qint64(stated.width()) * stated.height() > limits.MaxPixels)
        return result;
    if (drawSize && stated.isValid()) {
        const QSize drawn = drawSize(stated);
        // The decode size is only ever reduced, never enlarged, and an equal size leaves the
        // reader unscaled.
        if (drawn.isValid() && !drawn.isEmpty() && drawn.width() <= stated.width() &&
            drawn.height() <= stated.height() && drawn != stated)
            reader.setScaledSize(drawn);
    }
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return result;
    // This repeats the pixel limit for readers that could not state a size before decoding.
    if (limits.MaxPixels > 0 && qint64(image.width()) * image.height() > limits.MaxPixels)
        return result;
    // Scaling is only set when a stated size exists, so this fallback is always the picture's full
    // size.
    if (!result.Stated.isValid())
        result.Stated = image.size();
    result.Outcome = PictureOutcome::Loaded;
    result.Image = std::move(image);
    return result;
}

} // namespace platform::picture
