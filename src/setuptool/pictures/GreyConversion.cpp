/*
 * Maps pictures onto the device's four grey colours and converts between Qt pictures and device
 * pixel values. An import is stretched to the device size with smoothing, then each pixel's
 * lightness picks one of four bands bounded by the sliders. The preview enlarges the result
 * without blending, and device pixels pass through the 0x00BBGGRR screen colour in both
 * directions.
 */
#include "setuptool/pictures/GreyConversion.h"

#include "link/files/FileHeader.h"
#include "logbook/ColorConv.h"

#include <cmath>

namespace {

constexpr std::uint32_t Black = 0x000000, DarkGrey = 0x404040, LightGrey = 0xA4A0A0,
                        Lightest = 0xC0DCC0;

} // namespace

std::uint32_t ColorOfRgb(QRgb rgb) {
    // Red goes to the low byte: qRgb(0x12, 0x34, 0x56) becomes 0x563412.
    return std::uint32_t(qRed(rgb)) | std::uint32_t(qGreen(rgb)) << 8 |
           std::uint32_t(qBlue(rgb)) << 16;
}

QRgb RgbOfColor(std::uint32_t color) {
    return qRgb(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF));
}

int LightnessOf(QRgb rgb) {
    return RGBToHLS({std::uint8_t(qRed(rgb)), std::uint8_t(qGreen(rgb)), std::uint8_t(qBlue(rgb))})
        .Lightness;
}

std::uint32_t GreyLevelOf(int lightness, const TGreyLevels& levels) {
    // With every slider at 60, below 60 is black, below 105 dark grey, below 160 light grey, and
    // 160 or more the lightest level. The edges are not forced into order, so a black slider of
    // 120 with a grey slider of 0 leaves no dark-grey band.
    if (lightness < levels.Black)
        return Black;
    if (lightness < levels.Gray + 45)
        return DarkGrey;
    if (lightness < levels.White + 100)
        return LightGrey;
    return Lightest;
}

QImage GreyConvert(const QImage& picture, const TGreyLevels& levels) {
    // The picture is converted to RGB32 first, so every scan line holds one QRgb per pixel
    // whatever the input format.
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = RgbOfColor(GreyLevelOf(LightnessOf(line[x]), levels));
    }
    return out;
}

QImage WorkingPictureOf(const QImage& source, const TGreyLevels& levels) {
    if (source.isNull())
        return {};
    const QImage stretched =
        source.convertToFormat(QImage::Format_RGB32)
            .scaled(PictureWidth, PictureHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return GreyConvert(stretched, levels);
}

QSize PreviewSize(double pixelsPerInch) {
    // A non-positive pixels-per-inch counts as 96. At 96 the preview is twice the device size, and
    // at 144 it is three times.
    const double scale = pixelsPerInch > 0 ? pixelsPerInch / 96.0 : 1.0;
    return {int(std::lround(2 * PictureWidth * scale)),
            int(std::lround(2 * PictureHeight * scale))};
}

QImage PreviewOf(const QImage& working, double pixelsPerInch) {
    if (working.isNull())
        return {};
    return working.scaled(PreviewSize(pixelsPerInch), Qt::IgnoreAspectRatio,
                          Qt::FastTransformation);
}

std::vector<std::uint8_t> DevicePixelsOf(const QImage& working) {
    // Only a picture of exactly the device size gives pixels. They come row by row at y *
    // PictureWidth + x, the order PictureOfDevicePixels reads.
    if (working.width() != PictureWidth || working.height() != PictureHeight)
        return {};
    const QImage rgb = working.convertToFormat(QImage::Format_RGB32);
    std::vector<std::uint8_t> pixels;
    pixels.reserve(std::size_t(PictureWidth) * PictureHeight);
    for (int y = 0; y < PictureHeight; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < PictureWidth; ++x)
            pixels.push_back(ColorToPixel(ColorOfRgb(line[x])));
    }
    return pixels;
}

QImage PictureOfDevicePixels(const std::vector<std::uint8_t>& pixels) {
    if (pixels.size() != std::size_t(PictureWidth) * PictureHeight)
        return {};
    QImage out(PictureWidth, PictureHeight, QImage::Format_RGB32);
    for (int y = 0; y < PictureHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < PictureWidth; ++x)
            line[x] = RgbOfColor(PixelToColor(pixels[std::size_t(y) * PictureWidth + x]));
    }
    return out;
}
