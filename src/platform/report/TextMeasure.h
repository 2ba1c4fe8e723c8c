#pragma once
// Text measured in millimetres, the same on every device: fonts are sized in pixels of a fixed
// reference resolution, so layout never depends on the screen. UI thread only (fonts).

#include "platform/report/ReportDefinition.h"

#include <QFont>

namespace platform::report {

// The font at dotsPerInch: its pixel size is the point size scaled to that resolution.
QFont DeviceFont(const ReportFont& font, double dotsPerInch);
double TextWidthMm(const ReportFont& font, const QString& text);
double LineHeightMm(const ReportFont& font);
// Words that fit in widthMm per line; a word wider than the line stands alone on its line.
// Line breaks in the text are kept.
QStringList WrapText(const ReportFont& font, const QString& text, double widthMm);

} // namespace platform::report
