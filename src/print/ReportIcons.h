#pragma once
// The pictures the dive reports keep of their own: the icons beside the equipment lists, the
// dive's data and the altitude, by printable name, drawn from the symbols the dive window shows
// on its icon panels. UI thread (fonts).

#include <QImage>
#include <QString>

namespace print {

// The icon of a report printable ("QRBuddyImage", "QRImage11", ...); a null image for a name
// that has none. "QRImageErase" is white: it clears the profile block's ground.
QImage ReportIcon(const QString& printable);

} // namespace print
