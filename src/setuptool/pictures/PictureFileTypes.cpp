/*
 * Holds the file type list the picture boxes share, the rules that turn masks, extensions and
 * device names into formats and plain file names, the folder walks behind the folder list, and
 * picture encoding. Encoding runs in memory first: GIF goes through its own encoder and the other
 * formats through QImageWriter. Only bytes that came out are handed to the file replacement, so a
 * failed encode never touches the file.
 */
#include "setuptool/pictures/PictureFileTypes.h"

#include "setuptool/pictures/GifEncoder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

const std::vector<TPictureFileType>& PictureFileTypes() {
    // The list is built once on the first call, and its order is the index every caller passes.
    static const std::vector<TPictureFileType> types{
        {QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("*.BMP")},
        {QStringLiteral("JPEG (*.jpg)"), QStringLiteral("*.JPG")},
        {QStringLiteral("TIF (*.tif)"), QStringLiteral("*.TIF")},
        {QStringLiteral("GIF (*.gif)"), QStringLiteral("*.GIF")},
    };
    return types;
}

QString ExtensionOfMask(const QString& mask) {
    const int star = mask.indexOf(QChar('*'));
    // "*.BMP" gives ".BMP"; a mask without an asterisk gives an empty extension.
    return star < 0 ? QString() : mask.mid(star + 1, 4);
}

TPictureFormat FormatOfExtension(const QString& extension) {
    QString ext = extension.toUpper();
    // One leading point is dropped, so ".jpeg", "JPEG" and "jpg" all give JPEG; an empty or
    // unknown extension gives Bitmap.
    if (ext.startsWith(QChar('.')))
        ext.remove(0, 1);
    if (ext == QLatin1String("JPG") || ext == QLatin1String("JPEG"))
        return TPictureFormat::Jpeg;
    if (ext == QLatin1String("TIF") || ext == QLatin1String("TIFF"))
        return TPictureFormat::Tiff;
    if (ext == QLatin1String("GIF"))
        return TPictureFormat::Gif;
    return TPictureFormat::Bitmap;
}

int DeviceExportTypeIndex(int chosen) {
    const QString ext = chosen >= 0 && chosen < int(PictureFileTypes().size())
                            ? ExtensionOfMask(PictureFileTypes()[std::size_t(chosen)].Mask)
                            : QString();
    // Index 2 (TIF) gives 0 and index 3 (GIF) gives 1. Indices 0 and 1 stay as they are, and
    // anything else, negative included, gives 0.
    if (ext == QLatin1String(".TIF"))
        return 0;
    if (ext == QLatin1String(".GIF"))
        return 1;
    return chosen >= 0 && chosen < 2 ? chosen : 0;
}

QString DeviceExportFileName(const QString& name, const QString& extension) {
    if (extension.compare(QLatin1String(".JPG"), Qt::CaseInsensitive) == 0)
        return name + extension;
    return name + QStringLiteral(".bmp");
}

QString WithoutExtension(const QString& shownName) {
    const int dot = shownName.lastIndexOf(QChar('.'));
    // "photo.jpeg" gives "photo", while ".profile", "name.", "v1.12345" and "a.b c" stay whole.
    if (dot <= 0)
        return shownName;
    const QString ext = shownName.mid(dot + 1);
    if (ext.isEmpty() || ext.size() > 4)
        return shownName;
    for (const QChar c : ext)
        if (!c.isLetterOrNumber())
            return shownName;
    return shownName.left(dot);
}

QString SafeFileName(const QByteArray& rawName, const QString& fallback) {
    const int nul = rawName.indexOf('\0');
    // The bytes before the first NUL are decoded as a local file name, so "a/b" becomes "a_b".
    QString name = QFile::decodeName(nul < 0 ? rawName : rawName.left(nul));
    for (QChar& c : name)
        if (c == QChar('/') || c == QChar('\\') || c.category() == QChar::Other_Control)
            c = QChar('_');
    // "." and ".." are checked before leading points are replaced, so "..." becomes "___" rather
    // than the fallback.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return fallback;
    // A name starting with a point would be hidden from the folder's file list.
    for (qsizetype i = 0; i < name.size() && name[i] == QChar('.'); ++i)
        name[i] = QChar('_');
    return name;
}

namespace {

// The folder above an absolute clean path; empty above the root. Always shorter, so every walk
// upwards ends.
QString Above(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QChar('/'));
    // "/a/b" gives "/a", "/a" gives "/", and "/" gives an empty path.
    if (slash < 0 || path.size() <= 1)
        return {};
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

} // namespace

QString NearestExistingFolder(const QString& folder) {
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    while (!path.isEmpty() && !QFileInfo(path).isDir())
        path = Above(path);
    // When nothing on the path exists as a folder, the root folder is returned.
    return path.isEmpty() ? QDir::rootPath() : path;
}

QStringList FolderAndParents(const QString& folder) {
    QStringList list;
    // For "/a/b" the list is "/a/b", "/a", "/", nearest first.
    for (QString path = QDir::cleanPath(QDir(folder).absolutePath()); !path.isEmpty();
         path = Above(path))
        list << path;
    return list;
}

QString TExportNames::Take(const QString& base, const QString& extension) {
    QString name = base + extension;
    // Names compare without case: "Cat" and then "cat" with ".bmp" gives "cat (2).bmp". The final
    // name is the one stored, so later names are checked against it too.
    for (int n = 2; m_taken.contains(name, Qt::CaseInsensitive); ++n)
        name = base + QStringLiteral(" (%1)").arg(n) + extension;
    m_taken << name;
    return name;
}

QByteArray EncodePictureFile(const QImage& picture, TPictureFormat format) {
    if (picture.isNull())
        return {};
    if (format == TPictureFormat::Gif)
        return EncodeGif(picture);
    const char* name = format == TPictureFormat::Jpeg   ? "jpeg"
                       : format == TPictureFormat::Tiff ? "tiff"
                                                        : "bmp";
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, name);
    // A writer error gives empty bytes, which WritePictureFile turns into no result.
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32)))
        return {};
    return bytes;
}

std::optional<platform::sys::TFileReplace>
WritePictureFile(const QImage& picture, TPictureFormat format, const QString& path) {
    const QByteArray bytes = EncodePictureFile(picture, format);
    if (bytes.isEmpty())
        return std::nullopt;
    return platform::sys::ReplaceFile(path, bytes);
}
