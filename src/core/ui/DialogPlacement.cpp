#include "core/ui/DialogPlacement.h"

#include "core/base/Registry.h"
#include "core/shell/MainRules.h"

#include <QWidget>

bool PlaceOnFirstShow(QWidget* dialog, const QWidget* mainWindow, const QString& section,
                      const QString& flagName) {
    if (!dialog || ReadRegInteger(section, flagName) != 0)
        return false;
    WriteRegString(section, flagName, QStringLiteral("1"));
    if (mainWindow)
        dialog->move(
            FirstShowPosition(mainWindow->frameGeometry(), dialog->frameGeometry().size()));
    return true;
}
