// ZenthraSetup: pictures, languages and software for a Zenthra dive computer over infrared.

#include "platform/ui/QtFileDialogs.h"
#include "platform/ui/QtPrompts.h"
#include "setuptool/ui/ModalSetupDialogs.h"
#include "setuptool/ui/SetupMainForm.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZenthraSetup"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zenthra setup"));
    platform::QtPrompts prompts;
    platform::QtFileDialogs files;
    TModalSetupDialogs dialogs(prompts);
    TMainForm window(prompts, files, dialogs, TSetupTiming{});
    window.show();
    return app.exec();
}
