#include "platform/ui/OwnedWindows.h"

#include <QPointer>
#include <QWidget>

namespace platform {

bool closeOwnedWindows(QWidget& owner) {
    // Guarded: a window's close may free another window.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : owner.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isWindow() && w->windowType() != Qt::Tool)
            windows << w;
    for (const QPointer<QWidget>& w : windows)
        if (w && w->isVisible() && !w->close() && w && w->isVisible())
            return false;
    return true;
}

} // namespace platform
