#include "platform/ui/FormPlacement.h"

#include <QWidget>

namespace platform {

void storeFormPlacement(settings::FormStorage& storage, const QWidget& window) {
    const QRect g = window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    settings::FormPlacement p{g.x(), g.y(), g.width(), g.height(), settings::ShowCmd::Normal};
    if (window.isMinimized())
        p.showCmd = settings::ShowCmd::Minimized;
    else if (window.isMaximized())
        p.showCmd = settings::ShowCmd::Maximized;
    storage.writePlacement(p);
}

bool restoreFormPlacement(const settings::FormStorage& storage, QWidget& window) {
    const auto p = storage.readPlacement();
    if (!p)
        return false;
    window.setGeometry(p->left, p->top, p->width, p->height);
    applyShowCmd(window, p->showCmd);
    return true;
}

void applyShowCmd(QWidget& window, settings::ShowCmd cmd) {
    Qt::WindowStates s = window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (cmd == settings::ShowCmd::Minimized)
        s |= Qt::WindowMinimized;
    else if (cmd == settings::ShowCmd::Maximized)
        s |= Qt::WindowMaximized;
    window.setWindowState(s);
}

} // namespace platform
