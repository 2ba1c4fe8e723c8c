/*
 * Keeps the Pictures page's state and rebuilds the working picture and its preview whenever the
 * source, the levels, the text or the device picture changes. Each of those paths ends by making
 * the preview from the working picture. Upload reads only the working picture and the shown name.
 */
#include "setuptool/pictures/PictureWorkbench.h"

#include "setuptool/pictures/PictureExport.h"
#include "setuptool/pictures/PictureFileTypes.h"
#include "setuptool/pictures/TextPicture.h"

#include <QFileInfo>
#include <cstring>

QImage ReadSourcePicture(const QString& path, const platform::picture::PictureLimits& limits) {
    using namespace platform::picture;
    PictureRead read = ReadPictureFile(path, limits);
    return read.Outcome == PictureOutcome::Loaded ? read.Image : QImage();
}

std::array<char, 16> UploadNameOf(const QString& shownName) {
    QByteArray bytes = WithoutExtension(shownName).toUtf8();
    if (bytes.size() > 16) {
        int cut = 16;
        // For example, 15 ASCII bytes followed by "é" (C3 A9) make 17 bytes. Byte 16 is A9, a
        // continuation byte, so the cut moves to 15 and the whole character is dropped.
        while (cut > 0 && (std::uint8_t(bytes[cut]) & 0xC0) == 0x80)
            --cut; // bytes[cut] continues a character: cut before that character starts
        bytes.truncate(cut);
    }
    std::array<char, 16> name{};
    std::memcpy(name.data(), bytes.constData(), std::size_t(bytes.size()));
    return name;
}

bool TPictureWorkbench::ImportFile(const QString& path) {
    QImage source = ReadSourcePicture(path);
    if (source.isNull())
        return false;
    // The levels are reset before the conversion, so the new working picture uses the defaults.
    m_levels = {};
    m_source = std::move(source);
    m_importPath = path;
    m_importMarker = true;
    m_text = false;
    m_shownName = QFileInfo(path).fileName();
    m_working = WorkingPictureOf(m_source, m_levels);
    m_preview = PreviewOf(m_working, m_ppi);
    return true;
}

void TPictureWorkbench::SetLevels(const TGreyLevels& levels) {
    m_levels = levels;
    // Without an imported source, only the levels are stored. With one, the working picture is
    // rebuilt from that source, even while text or a device picture is shown.
    if (m_source.isNull())
        return;
    m_working = WorkingPictureOf(m_source, m_levels);
    m_preview = PreviewOf(m_working, m_ppi);
}

void TPictureWorkbench::ShowText(const QStringList& lines, const QFont& font, int shift,
                                 const QString& shownName) {
    const QImage canvas =
        RenderTextCanvas(KeptTextLines(lines), font, ExtraLineSpacing(shift, m_ppi), m_ppi);
    m_importMarker = true;
    m_text = true;
    m_shownName = shownName;
    // The canvas already has the device size, so it is grey-converted without stretching; the
    // source and the import path stay as they were.
    m_working = GreyConvert(canvas, m_levels);
    m_preview = PreviewOf(m_working, m_ppi);
}

void TPictureWorkbench::ShowDevicePicture(const std::vector<std::uint8_t>& pixels,
                                          const QString& shownName) {
    // A wrong pixel count gives a null working picture and an empty preview.
    m_working = PictureOfDevicePixels(pixels);
    m_importMarker = false;
    m_text = false;
    m_shownName = shownName;
    m_preview = PreviewOf(m_working, m_ppi);
}

TPictureUpload TPictureWorkbench::Upload() const {
    // A text picture's name passes through TextPictureName first. DevicePixelsOf gives empty
    // pixels for a null working picture.
    return {UploadNameOf(m_text ? TextPictureName(m_shownName) : m_shownName),
            DevicePixelsOf(m_working)};
}
