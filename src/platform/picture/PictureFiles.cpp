#include "platform/picture/PictureFiles.h"

#include <QImageReader>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform::picture {

namespace {

bool IsRegularFile(const QString& path) {
    std::error_code ec;
    return !path.isEmpty() && std::filesystem::is_regular_file(path.toStdString(), ec);
}

} // namespace

QStringList ReadableExtensions() {
    QStringList list;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        list << QString::fromLatin1(format).toLower();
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
    static const QStringList known = ReadableExtensions();
    return !extension.isEmpty() && known.contains(extension.toLower());
}

bool IsJpegExtension(const QString& extension) {
    static const QStringList jpeg{QStringLiteral("jfif"), QStringLiteral("jpg"),
                                  QStringLiteral("jpe"), QStringLiteral("jpeg")};
    return jpeg.contains(extension.toLower());
}

PictureRead ReadPictureFile(const QString& path, const PictureLimits& limits) {
    return ReadPictureFile(path, limits, {});
}

PictureRead ReadPictureFile(const QString& path, const PictureLimits& limits,
                            const std::function<QSize(QSize stated)>& drawnSize) {
    PictureRead result;
    if (!IsRegularFile(path))
        return result;
    result.Outcome = PictureOutcome::Unreadable;
    const QString ext = ExtensionOf(path);
    QByteArray format;
    if (IsJpegExtension(ext))
        format = "jpeg";
    else if (IsReadableExtension(ext))
        format = ext.toLatin1();
    else
        return result;
    QImageReader reader(path, format);
    reader.setDecideFormatFromContent(false);
    if (limits.AllocationMb > 0)
        reader.setAllocationLimit(limits.AllocationMb);
    // The stated size comes from the file's header: refuse before anything is allocated.
    // A reader that cannot state it is held by the allocation limit and the check below.
    const QSize stated = limits.MaxPixels > 0 || drawnSize ? reader.size() : QSize();
    if (limits.MaxPixels > 0 && stated.isValid() &&
        qint64(stated.width()) * stated.height() > limits.MaxPixels)
        return result;
    if (drawnSize && stated.isValid()) {
        const QSize wanted = drawnSize(stated);
        if (wanted.isValid() && !wanted.isEmpty() && wanted.width() <= stated.width() &&
            wanted.height() <= stated.height() && wanted != stated)
            reader.setScaledSize(wanted);
    }
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return result;
    if (limits.MaxPixels > 0 && qint64(image.width()) * image.height() > limits.MaxPixels)
        return result;
    result.Outcome = PictureOutcome::Loaded;
    result.Image = std::move(image);
    return result;
}

} // namespace platform::picture
