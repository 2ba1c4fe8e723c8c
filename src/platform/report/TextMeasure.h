#pragma once
// Text measured in millimetres, the same on every device: fonts are sized in pixels of a fixed
// reference resolution, so layout never depends on the screen. UI thread only (fonts).

#include "platform/report/ReportDefinition.h"

#include <QFont>

namespace platform::report {

// The resolution texts are measured and laid out at; painting scales from it to the device, so a
// text takes on every device the width it was measured with.
inline constexpr double kMeasureDotsPerInch = 1200;

// The font at dotsPerInch: its pixel size is the point size scaled to that resolution.
QFont DeviceFont(const ReportFont& font, double dotsPerInch);
double TextWidthMm(const ReportFont& font, const QString& text);
double LineHeightMm(const ReportFont& font);
// The text's lines: a line ends at a line feed, a carriage return or the two together, as a memo
// typed on any system shows them.
QStringList SplitLines(const QString& text);
// Words that fit in widthMm per line; a word wider than the line is broken where it reaches the
// line's end (a line of no width still takes one character). Line breaks in the text are kept.
QStringList WrapText(const ReportFont& font, const QString& text, double widthMm);
// The text when it fits in widthMm; else as much of its start as fits with an ellipsis after it
// (the ellipsis alone when nothing more fits; nothing when not even the ellipsis fits).
QString ElideText(const ReportFont& font, const QString& text, double widthMm);

} // namespace platform::report
