#include "platform/ui/OwnedWindows.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

// Runs `again` when the window it watches hides while it still closes when done; a window kept
// open after its work ends the wait at its next hide.
class TCloseWatch : public QObject {
public:
    TCloseWatch(QWidget& window, std::function<void()> again)
        : QObject(&window), again_(std::move(again)) {
        setObjectName(QStringLiteral("closeWatch"));
        window.installEventFilter(this);
    }
    void Again(std::function<void()> again) { again_ = std::move(again); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Hide && !e->spontaneous()) {
            if (watched->property(ClosesWhenDoneProperty).toBool())
                QTimer::singleShot(0, again_);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> again_;
};

} // namespace

bool closeOwnedWindows(QWidget& owner, std::function<void()> again) {
    // Guarded: a window's close may free another window.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : owner.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isWindow() && w->windowType() != Qt::Tool)
            windows << w;
    for (const QPointer<QWidget>& w : windows)
        if (w && w->isVisible() && !w->close() && w && w->isVisible()) {
            if (again && w->property(ClosesWhenDoneProperty).toBool()) {
                if (auto* watch = w->findChild<TCloseWatch*>(QStringLiteral("closeWatch"),
                                                             Qt::FindDirectChildrenOnly))
                    watch->Again(std::move(again));
                else
                    new TCloseWatch(*w, std::move(again));
            }
            return false;
        }
    return true;
}

} // namespace platform
