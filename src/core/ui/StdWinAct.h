#pragma once
// Window actions of the main window's "Window" menu that act on all document windows.
// Thread: UI thread.

#include <QAction>

class QMdiArea;
class QMdiSubWindow;

// Document windows in the frame's child order: the active (top-most) one first.
QList<QMdiSubWindow*> ChildrenActiveFirst(QMdiArea* area);

// Every document window gets the normal window state.
class TWindowRestoreAll : public QAction {
    Q_OBJECT
public:
    using QAction::QAction;
    static void ExecuteTarget(QMdiArea* target);
};

// Maximises the first document window that is not maximised; with two windows this swaps which
// one is shown maximised. Nothing happens when all are maximised.
class TWindowMaximizeAll : public QAction {
    Q_OBJECT
public:
    using QAction::QAction;
    static void ExecuteTarget(QMdiArea* target);
};
