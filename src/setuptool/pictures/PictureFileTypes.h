#pragma once
// The picture file types the import and export boxes offer, the names files get, and writing a
// picture in the format an extension names.
//
// Thread: any thread that may use QImage.

#include "platform/sys/FileReplace.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

enum class TPictureFormat { Bitmap, Jpeg, Tiff, Gif };

struct TPictureFileType {
    QString Title; // "Bitmap (*.bmp)"
    QString Mask;  // "*.BMP"
};

// Both file type boxes: bitmap (chosen first), JPEG, TIF, GIF.
const std::vector<TPictureFileType>& PictureFileTypes();
// The four characters of a mask after the asterisk: ".BMP", ".JPG", ".TIF", ".GIF".
QString ExtensionOfMask(const QString& mask);
// The format an extension names (".BMP" or "bmp", any case); Bitmap for one it does not know.
TPictureFormat FormatOfExtension(const QString& extension);

// Device pictures are written as bitmaps or JPEG only: the file type entry used for an export
// when `chosen` is shown (TIF becomes bitmap, GIF becomes JPEG).
int DeviceExportTypeIndex(int chosen);
// A device picture's file name for an export extension: name + ".JPG" for JPEG, else
// name + ".bmp".
QString DeviceExportFileName(const QString& name, const QString& extension);

// The shown name without its extension: the text after the last point is dropped when it is one
// to four letters or digits and the point is not the first character; otherwise the name stays.
QString WithoutExtension(const QString& shownName);

// A name read from the device as a file name inside a folder: the bytes up to the first NUL,
// path separators and control characters replaced by "_", and `fallback` for an empty name,
// "." or "..". Leading points become "_" too, so no written file is hidden.
QString SafeFileName(const QByteArray& rawName, const QString& fallback);

// The folder itself when it is still there, else the nearest folder above it that is: what the
// folder list shows after its folder was removed outside the program.
QString NearestExistingFolder(const QString& folder);
// The folder and every folder above it: watching them all sees the folder itself removed, which
// the folder's own watch does not report while it is the program's current folder.
QStringList FolderAndParents(const QString& folder);

// Names already given in one export: a repeated name gets " (2)", " (3)", ... before its
// extension, so two pictures of one name never write one file.
class TExportNames {
public:
    QString Take(const QString& base, const QString& extension);

private:
    QStringList m_taken;
};

// The picture encoded as a file of the format (GIF through EncodeGif); empty on failure.
QByteArray EncodePictureFile(const QImage& picture, TPictureFormat format);
// Writes the encoded picture to `path` (replacing it) as every file the programs write is written
// (platform::sys::ReplaceFile); nothing when the picture cannot be encoded in the format.
std::optional<platform::sys::TFileReplace>
WritePictureFile(const QImage& picture, TPictureFormat format, const QString& path);
