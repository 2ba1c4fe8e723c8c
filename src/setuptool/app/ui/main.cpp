// ZenthraSetup: pictures, languages and software for a Zenthra dive computer over infrared.

#include "platform/settings/FormStorage.h"
#include "platform/ui/FormPlacement.h"
#include "platform/ui/QtFileDialogs.h"
#include "platform/ui/QtPrompts.h"
#include "setuptool/pictures/PictureExport.h"
#include "setuptool/ui/ModalSetupDialogs.h"
#include "setuptool/ui/SetupMainForm.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZenthraSetup"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zenthra setup"));
    platform::QtPrompts prompts;
    platform::QtFileDialogs files;
    TModalSetupDialogs dialogs(prompts);
    // The picture folders follow the program's folder: they start where the user's pictures are.
    QDir::setCurrent(PictureStartFolder());
    TMainForm window(prompts, files, dialogs, TSetupTiming{});
    if (!window.SocketsStarted()) {
        prompts.information(QStringLiteral("Windows Sockets DLL Startup error!"));
        return 1;
    }
    // Only the window's placement is kept between runs.
    platform::settings::FormStorage placement(
        platform::settings::SettingsStore(
            platform::settings::SettingsStore::userFilePath(QStringLiteral("ZenthraSetup"))),
        QStringLiteral("MainForm"));
    platform::restoreFormPlacement(placement, window);
    window.show();
    const int status = app.exec();
    platform::storeFormPlacement(placement, window);
    return status;
}
