#include "core/ui/HintFilter.h"

#include <QApplication>
#include <QEvent>
#include <QToolTip>

namespace {

class THintFilter : public QObject {
public:
    using QObject::QObject;
    bool on = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!on && event->type() == QEvent::ToolTip)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

THintFilter* filter() {
    static THintFilter* f = nullptr;
    if (!f && qApp) {
        f = new THintFilter(qApp); // owned by the application
        qApp->installEventFilter(f);
    }
    return f;
}

} // namespace

void SetApplicationHints(bool on) {
    if (THintFilter* f = filter()) {
        f->on = on;
        if (!on)
            QToolTip::hideText();
    }
}

bool ApplicationHints() {
    const THintFilter* f = filter();
    return !f || f->on;
}
