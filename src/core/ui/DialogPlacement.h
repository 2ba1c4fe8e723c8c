#pragma once
// Dialog placement on the very first show for a user: centred on the main window (see
// FirstShowPosition). The flag that marks the first time is an integer value in the dialog's own
// settings section ("ButtonOK_Tag" and the like), 0 until the dialog was placed once.
// Thread: UI thread.

#include <QString>

class QWidget;

// When the stored flag is 0: moves dialog next to mainWindow, stores 1 and returns true.
bool PlaceOnFirstShow(QWidget* dialog, const QWidget* mainWindow, const QString& section,
                      const QString& flagName);
