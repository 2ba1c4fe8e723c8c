#include "core/ui/Main.h"
#include "platform/ui/QtPrompts.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fathomlog"));
    platform::QtPrompts qtPrompts;
    platform::setPrompts(&qtPrompts);

    TMainForm mainForm;
    MainForm = &mainForm;
    mainForm.show();
    const int rc = QApplication::exec();
    MainForm = nullptr;
    platform::setPrompts(nullptr);
    return rc;
}
