#include "core/ui/HintFilter.h"

#include "core/base/AppContext.h"

#include <QApplication>
#include <QEvent>
#include <QToolTip>

namespace {

// Swallows tool-tip events while the current context's hints are off.
class THintFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTip && !AppContext().ShowHints)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

// One filter per application, owned by it and found by its name.
void installFilter() {
    const QString name = QStringLiteral("FathomlogHintFilter");
    if (!qApp || qApp->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new THintFilter(qApp);
    filter->setObjectName(name);
    qApp->installEventFilter(filter);
}

} // namespace

void SetApplicationHints(bool on) {
    AppContext().ShowHints = on;
    installFilter();
    if (!on)
        QToolTip::hideText();
}

bool ApplicationHints() {
    return AppContext().ShowHints;
}
