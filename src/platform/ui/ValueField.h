#pragma once
// A read-only value field shows its whole value: its least width follows the widest text it has
// shown, so the window's layout makes room, and the text starts at its left edge, never cut there
// (a right-aligned field scrolled to its end would show "mbar" of "1013 mbar").

#include <QString>

class QLineEdit;

namespace platform {

// Keeps `field` wide enough for every text set from now on (it never gets narrower than before).
void keepValueWhole(QLineEdit& field);

// The width a line edit needs to show `text` whole, its frame and margins included.
int lineEditWidthFor(const QLineEdit& field, const QString& text);

} // namespace platform
