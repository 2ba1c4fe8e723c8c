#include "core/ui/Main.h"

#include <QMdiArea>

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), FMdiArea(new QMdiArea(this)) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Fathomlog"));
    setCentralWidget(FMdiArea);
    resize(1024, 700);
}
