/*
 * Two Window-menu actions over an MDI area: one restores every document window, the other
 * maximises the first window that is not maximised. Both walk the windows top-most first through
 * ChildrenActiveFirst.
 */
#include "core/ui/StdWinAct.h"

#include "core/shell/MainRules.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

QList<QMdiSubWindow*> ChildrenActiveFirst(QMdiArea* area) {
    QList<QMdiSubWindow*> list = area->subWindowList(QMdiArea::StackingOrder);
    // StackingOrder lists the bottom window first; reversing it puts the top-most, active one
    // first.
    std::reverse(list.begin(), list.end());
    return list;
}

void TWindowRestoreAll::ExecuteTarget(QMdiArea* target) {
    for (QMdiSubWindow* w : ChildrenActiveFirst(target))
        w->showNormal();
}

void TWindowMaximizeAll::ExecuteTarget(QMdiArea* target) {
    const QList<QMdiSubWindow*> children = ChildrenActiveFirst(target);
    std::vector<bool> maximized;
    for (QMdiSubWindow* w : children)
        maximized.push_back(w->isMaximized());
    // For example, an active maximised A and a normal B give the flags {true, false}, so i is 1: A
    // steps back to normal, and B is maximised and activated. A negative i leaves everything as it
    // is.
    const int i = FirstNotMaximized(maximized);
    if (i < 0)
        return;
    // As in any MDI frame only one document window is shown maximised: the others step back.
    for (QMdiSubWindow* w : children)
        if (w != children[i] && w->isMaximized())
            w->showNormal();
    children[i]->showMaximized();
    target->setActiveSubWindow(children[i]);
}
