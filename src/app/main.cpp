/*
 * Builds the application object and the Qt-backed prompts and file dialogs, then runs the program
 * on the arguments after the program name and returns its exit code.
 */
#include "app/ui/ProgramBlock.h"
#include "core/ui/Application.h"
#include "platform/ui/QtFileDialogs.h"
#include "platform/ui/QtPrompts.h"

int main(int argc, char* argv[]) {
    TApplication app(argc, argv);
    platform::QtPrompts prompts;
    platform::QtFileDialogs fileDialogs;
    return RunFathomlog(QApplication::applicationFilePath(), app.arguments().mid(1), prompts,
                        fileDialogs);
}
