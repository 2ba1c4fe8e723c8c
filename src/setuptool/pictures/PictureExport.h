#pragma once
// Saving pictures to the PC: the selected device pictures, and the picture made from text. Both
// ask before they write, replace an existing file only after a second question, and report a
// picture that cannot be encoded with "Unknown picture file format", one that cannot be written
// with the system's reason, and go on.
//
// Thread: UI thread (asks through the prompts).

#include "platform/dialogs/Prompts.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

// A picture held by the device: its 16 raw name bytes and its 128 x 80 pixel values (0-3).
struct TDevicePicture {
    QByteArray RawName;
    std::vector<std::uint8_t> Pixels;
};

// Where the picture folders start: the programs' one start folder for pictures.
QString PictureStartFolder();

// The file name used when a device name is empty or no file name.
QString FallbackPictureName();

// The name a text picture is saved and uploaded under for the typed `field`: made a plain file
// name inside its folder as device names are (SafeFileName).
QString TextPictureName(const QString& field);

// Saves `pictures` (the selected ones, in list order) into `folder` as the file type entry
// `fileTypeIndex` of PictureFileTypes() (already narrowed to bitmap or JPEG). Each picture is
// drawn into the preview first: `shown` receives it with its preview (pixels per inch scaled).
// Returns the paths written; nothing is written unless the first question is answered Yes.
QStringList
SaveDevicePictures(const std::vector<TDevicePicture>& pictures, const QString& folder,
                   int fileTypeIndex, double pixelsPerInch, platform::Prompts& prompts,
                   const std::function<void(const TDevicePicture&, const QImage&)>& shown = {});

// Saves the text picture's preview (256 x 160) as TextPictureName(`field`) + `extension` in
// `folder`, in the format the extension names; the question names that file. Returns the path
// written, empty when nothing was.
QString SaveTextPicture(const QImage& preview, const QString& folder, const QString& field,
                        const QString& extension, platform::Prompts& prompts);
