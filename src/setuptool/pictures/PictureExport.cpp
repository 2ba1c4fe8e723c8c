/*
 * Saves device pictures and the text picture as files on the PC, with every question, beep and
 * error going through the caller's prompts. Each save asks once for the whole action, then asks
 * again per file before replacing an existing one. MayWrite and Write hold those two steps and
 * report their own failures, so the export loop can go on to the next picture. Device pictures are
 * rebuilt from their pixel values and written as their enlarged preview.
 */
#include "setuptool/pictures/PictureExport.h"

#include "platform/sys/Folders.h"
#include "setuptool/pictures/GreyConversion.h"
#include "setuptool/pictures/PictureFileTypes.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString UnknownFormat = QStringLiteral("Unknown picture file format");

// An existing file is replaced only when the user agrees.
bool MayWrite(const QString& path, platform::Prompts& prompts) {
    // A new file needs no question; an existing one is written only after an explicit Yes.
    if (!QFileInfo::exists(path))
        return true;
    prompts.beep(platform::Beep::Question);
    return prompts.yesNo(QStringLiteral("The file %1 already exists. Do you wish to replace it?")
                             .arg(QDir::toNativeSeparators(path))) == platform::Answer::Yes;
}

// A picture the format cannot hold is an unknown format; a file that cannot be written says why.
bool Write(const QImage& picture, TPictureFormat format, const QString& path,
           platform::Prompts& prompts) {
    const std::optional<platform::sys::TFileReplace> written =
        WritePictureFile(picture, format, path);
    if (written && written->Ok())
        return true;
    prompts.beep(platform::Beep::Error);
    // No result means the format could not encode the picture. A result that is not Ok carries the
    // system's reason for this path.
    prompts.error(written ? written->Message(QDir::toNativeSeparators(path)) : UnknownFormat);
    return false;
}

// The folder of a save question, on a line of its own: a message box would otherwise break it
// after its first separator.
QString QuestionFolder(const QString& folder) {
    return QStringLiteral(" to path\n") + QDir::toNativeSeparators(folder);
}

} // namespace

QString PictureStartFolder() {
    return platform::sys::picturesStartFolder();
}

QString FallbackPictureName() {
    return QStringLiteral("Picture");
}

QString TextPictureName(const QString& field) {
    return SafeFileName(field.toUtf8(), FallbackPictureName());
}

QStringList
SaveDevicePictures(const std::vector<TDevicePicture>& pictures, const QString& folder,
                   int fileTypeIndex, double pixelsPerInch, platform::Prompts& prompts,
                   const std::function<void(const TDevicePicture&, const QImage&)>& shown) {
    const auto& types = PictureFileTypes();
    // An index outside the file type list falls back to the first entry.
    const int index = fileTypeIndex >= 0 && fileTypeIndex < int(types.size()) ? fileTypeIndex : 0;
    const QString mask = types[std::size_t(index)].Mask;
    prompts.beep(platform::Beep::Information);
    if (prompts.yesNo(QStringLiteral("Do you wish to save all selected Zenthra pictures as ") +
                      mask + QuestionFolder(folder) + QStringLiteral("?")) != platform::Answer::Yes)
        return {};

    const QString extension = ExtensionOfMask(mask);
    // Only a JPEG mask stays JPEG; BMP, TIF and GIF masks all give a bitmap.
    const TPictureFormat format = FormatOfExtension(extension) == TPictureFormat::Jpeg
                                      ? TPictureFormat::Jpeg
                                      : TPictureFormat::Bitmap;
    // One name list serves the whole export, so two pictures with the same device name get
    // "Name.bmp" and "Name (2).bmp".
    TExportNames names;
    QStringList written;
    for (const TDevicePicture& picture : pictures) {
        const QImage preview = PreviewOf(PictureOfDevicePixels(picture.Pixels), pixelsPerInch);
        if (shown)
            shown(picture, preview);
        const QString base = SafeFileName(picture.RawName, FallbackPictureName());
        // With an empty name this is the extension alone: ".JPG" for JPEG and ".bmp" otherwise.
        const QString file = DeviceExportFileName(QString(), extension);
        // The name is reserved before the preview is checked, so a picture that cannot be drawn
        // still uses up its number.
        const QString path = QDir(folder).filePath(names.Take(base, file));
        if (preview.isNull()) {
            prompts.beep(platform::Beep::Error);
            prompts.error(UnknownFormat);
            continue;
        }
        // A refused replacement or a failed write skips only this picture; the loop goes on.
        if (MayWrite(path, prompts) && Write(preview, format, path, prompts))
            written << path;
    }
    return written;
}

QString SaveTextPicture(const QImage& preview, const QString& folder, const QString& field,
                        const QString& extension, platform::Prompts& prompts) {
    const QString name = TextPictureName(field) + extension;
    prompts.beep(platform::Beep::Information);
    if (prompts.yesNo(QStringLiteral("Do you wish to save the text as ") + name +
                      QuestionFolder(folder) + QStringLiteral(" ?")) != platform::Answer::Yes)
        return {};
    const QString path = QDir(folder).filePath(name);
    // Here the format follows the extension given, so ".gif" or ".tif" writes those formats,
    // unlike the device export, which narrows to bitmap or JPEG.
    if (!MayWrite(path, prompts) || !Write(preview, FormatOfExtension(extension), path, prompts))
        return {};
    return path;
}
