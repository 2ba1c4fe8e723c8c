#pragma once
// What the Pictures page works on: the source picture of an import, the working picture (128 x 80,
// the four device colours only, the one that is uploaded), the grey levels, the import marker
// and the name shown. Windows call it and show what it holds.
//
// Thread: UI thread. Errors: none thrown; an unreadable file is an outcome.

#include "platform/picture/PictureFiles.h"
#include "setuptool/pictures/GreyConversion.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

// A picture file is refused before decoding when it states more pixels than this, and its
// decoder may allocate at most the megabytes below.
inline constexpr qint64 ImportMaxPixels = 48'000'000;
inline constexpr int ImportAllocationMb = 200;

// Reads a picture file through the picture readers within `limits` (those above unless given);
// a null picture when it is missing, of a format no reader knows, too large or broken.
QImage ReadSourcePicture(const QString& path, const platform::picture::PictureLimits& limits = {
                                                  ImportMaxPixels, ImportAllocationMb});

// What ">>" hands to the transfer: the 16-byte entry name and the 128 x 80 device pixels.
struct TPictureUpload {
    std::array<char, 16> Name{};
    std::vector<std::uint8_t> Pixels;
};

// The entry name for a shown name: its extension dropped where it has one (WithoutExtension),
// as UTF-8, cut to 16 bytes at a character boundary and padded with NUL bytes.
std::array<char, 16> UploadNameOf(const QString& shownName);

class TPictureWorkbench {
public:
    explicit TPictureWorkbench(double pixelsPerInch = 96.0) : m_ppi(pixelsPerInch) {}

    // Imports a picture file: the grey levels go back to their defaults, the working picture is
    // the source stretched and converted, the import marker is set and the shown name is the
    // file's name. False, with everything as it was, when the file cannot be read.
    bool ImportFile(const QString& path);

    // Grey levels changed: the working picture is made again from the source picture.
    void SetLevels(const TGreyLevels& levels);
    // The sliders switched on or off: the levels go back to their defaults without a conversion.
    void ResetLevels() { m_levels = {}; }
    const TGreyLevels& Levels() const { return m_levels; }

    // Typed text: the working picture is the text canvas (1:1), grey-converted; the import
    // marker is set and the shown name is `shownName`.
    void ShowText(const QStringList& lines, const QFont& font, int shift, const QString& shownName);
    // The name shown for the picture changed (a text picture's name was typed or saved).
    void SetShownName(const QString& shownName) { m_shownName = shownName; }

    // A device picture was clicked: it is shown and is what ">>" would upload; the import
    // marker is cleared.
    void ShowDevicePicture(const std::vector<std::uint8_t>& pixels, const QString& shownName);

    bool ImportMarker() const { return m_importMarker; }
    const QString& ImportPath() const { return m_importPath; }
    const QString& ShownName() const { return m_shownName; }
    const QImage& SourcePicture() const { return m_source; }
    const QImage& WorkingPicture() const { return m_working; }
    // The picture in the preview (empty before anything was shown).
    const QImage& Preview() const { return m_preview; }
    double PixelsPerInch() const { return m_ppi; }

    // What ">>" uploads: the picture in the preview (the working picture) under the shown name
    // (a text picture's made safe as when it is saved); empty pixels when nothing is shown.
    TPictureUpload Upload() const;

private:
    double m_ppi;
    TGreyLevels m_levels;
    QImage m_source, m_working, m_preview;
    QString m_importPath, m_shownName;
    bool m_importMarker = false;
    bool m_text = false; // the working picture is made from typed text
};
