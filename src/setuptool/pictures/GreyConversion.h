#pragma once
// The device's four grey levels: how a screen picture falls onto them by lightness, the three
// sliders that move the band edges, and the working, source and preview pictures' sizes.
//
// Thread: any (pure functions on QImage values).

#include <QImage>
#include <QRgb>
#include <cstdint>
#include <vector>

inline constexpr int GreySliderMin = 0, GreySliderMax = 120, GreySliderDefault = 60;

// The values of the sliders "black", "grey" and "white".
struct TGreyLevels {
    int Black = GreySliderDefault, Gray = GreySliderDefault, White = GreySliderDefault;
    friend bool operator==(const TGreyLevels&, const TGreyLevels&) = default;
};

// A screen colour 0x00BBGGRR and the Qt colour of the same red, green and blue.
std::uint32_t ColorOfRgb(QRgb rgb);
QRgb RgbOfColor(std::uint32_t color);

// The lightness the bands compare: the HLS lightness byte of the colour (0-240 for a coloured
// one, the channel value 0-255 for a grey).
int LightnessOf(QRgb rgb);
// The device colour (0x000000, 0x404040, 0xA4A0A0 or 0xC0DCC0) a lightness falls onto.
std::uint32_t GreyLevelOf(int lightness, const TGreyLevels& levels);

// Every pixel of `picture` replaced by its grey level (an RGB32 picture of the same size).
QImage GreyConvert(const QImage& picture, const TGreyLevels& levels);

// The working picture of a source: stretched to 128 x 80, then grey-converted.
QImage WorkingPictureOf(const QImage& source, const TGreyLevels& levels);
// The preview: the working picture at twice its size, scaled by pixels per inch / 96; pixels are
// repeated, never blended, so it keeps the four levels.
QImage PreviewOf(const QImage& working, double pixelsPerInch);
QSize PreviewSize(double pixelsPerInch);

// The device pixel values (0-3, row by row) of a 128 x 80 picture; empty for another size.
std::vector<std::uint8_t> DevicePixelsOf(const QImage& working);
// A 128 x 80 picture of device pixel values; a null picture for another count.
QImage PictureOfDevicePixels(const std::vector<std::uint8_t>& pixels);
