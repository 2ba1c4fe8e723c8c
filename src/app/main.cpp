#include "core/ui/Application.h"
#include "core/ui/ProgramBlock.h"
#include "platform/ui/QtFileDialogs.h"
#include "platform/ui/QtPrompts.h"

int main(int argc, char* argv[]) {
    TApplication app(argc, argv);
    platform::QtPrompts prompts;
    platform::QtFileDialogs fileDialogs;
    platform::setPrompts(&prompts);
    platform::setFileDialogs(&fileDialogs);
    const int rc = RunFathomlog(QApplication::applicationFilePath(), app.arguments().mid(1));
    platform::setFileDialogs(nullptr);
    platform::setPrompts(nullptr);
    return rc;
}
