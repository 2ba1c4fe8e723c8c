#pragma once
// Whether a picture file holds all the data its own structure announces. Qt's readers report
// success on some cut files (a BMP cut in its rows, a JPEG without its end) and leave the missing
// part as whatever memory held; a file that fails this check is refused before it is decoded.
//
// Formats checked: BMP, JPEG, PNG, GIF and TIFF; any other format passes. Bounded walks over
// the file's own markers, chunks and blocks. Thread: any.

#include <QByteArray>

namespace platform::picture {

// `format` is the reader's format name ("bmp"/"dib", "jpeg", "png", "gif", "tiff"/"tif").
bool HoldsWholePicture(const QByteArray& format, const QByteArray& file);

} // namespace platform::picture
