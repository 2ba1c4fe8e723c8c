#pragma once
// Cuts a text to what fits a given height when wrapped to a given width: whole lines from the
// start are kept while they fit, a line that does not fit alone is cut, and an ellipsis line tells
// the reader that more followed. A text that fits is returned unchanged.

#include <QFontMetrics>
#include <QString>

namespace platform {

QString fitTextToHeight(const QString& text, const QFontMetrics& metrics, int width, int height);

} // namespace platform
