/*
 * Reads the dialog's first-show flag from its settings section and, on the first show only, sets
 * the flag and centres the dialog on the main window.
 */
#include "core/ui/DialogPlacement.h"

#include "core/base/settings/WindowSettings.h"
#include "core/shell/MainRules.h"

#include <QWidget>

bool PlaceOnFirstShow(QWidget* dialog, const QWidget* mainWindow, const QString& section,
                      const QString& flagName) {
    const TWindowSettings settings{section};
    // A null dialog, or a flag other than 0, leaves everything unchanged.
    if (!dialog || settings.FirstShowFlag(flagName) != 0)
        return false;
    settings.MarkFirstShown(flagName);
    if (mainWindow)
        dialog->move(
            FirstShowPosition(mainWindow->frameGeometry(), dialog->frameGeometry().size()));
    return true;
}
