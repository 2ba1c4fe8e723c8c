#pragma once
// Paints a display list; nothing is laid out here. The same painting serves the preview's page
// images, a PDF file and a printer. UI thread only.

#include "platform/report/DisplayList.h"

#include <QRect>

class QPainter;
class QPagedPaintDevice;

namespace platform::report {

// The rectangle in device pixels at dotsPerInch, the sheet's corner at (0, 0).
QRect DeviceRect(const RectMm& rect, double dotsPerInch);
// Paints the items of one page (from 1) with the painter's origin at the sheet's corner.
void PaintPage(const DisplayList& list, int page, QPainter& painter, double dotsPerInch);
// One page as an image at dotsPerInch, on white.
QImage RenderPageImage(const DisplayList& list, int page, double dotsPerInch);
// Every page on a paged device (a printer or a PDF writer), its page set to the list's sheet
// without margins. Throws std::runtime_error when the device cannot be painted on.
void RenderPages(const DisplayList& list, QPagedPaintDevice& device);
// Writes the list to a PDF file at kPdfDotsPerInch, whole or not at all; throws
// std::runtime_error, with the system's reason, when the file cannot be written, and before
// anything is written when `path` is the same file as the report's `input` (its logbook).
inline constexpr int kPdfDotsPerInch = 600;
void WritePdf(const DisplayList& list, const QString& path, const QString& input = QString());

} // namespace platform::report
