#pragma once
// The MDI main window. Menus, tool bar and commands are added by the areas that own them.

#include <QMainWindow>

class QMdiArea;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return FMdiArea; }

private:
    QMdiArea* FMdiArea;
};

extern TMainForm* MainForm;
