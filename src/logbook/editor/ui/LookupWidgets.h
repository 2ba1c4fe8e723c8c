#pragma once
// Small widget helpers the editor's lookup pages share: Enter and Escape in a control, a mouse
// press on a group, a named group box, and adding a group to a page's column. UI thread only.

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace lookup_widgets {

// Enter (either Return key) and Escape in a control run `enter` and `escape` (either may be
// empty: that key then does nothing); neither reaches the editor.
class TEnterEscape : public QObject {
public:
    TEnterEscape(QObject* parent, std::function<void()> enter, std::function<void()> escape)
        : QObject(parent), m_enter(std::move(enter)), m_escape(std::move(escape)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (m_enter)
                    m_enter();
                return true;
            case Qt::Key_Escape:
                if (m_escape)
                    m_escape();
                return true;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_enter, m_escape;
};

// Installs Enter and Escape handling on a control.
inline void OnEnterEscape(QWidget* control, std::function<void()> enter,
                          std::function<void()> escape) {
    control->installEventFilter(new TEnterEscape(control, std::move(enter), std::move(escape)));
}

// A mouse press on a group box or panel (any button: the popup menu follows a right click).
class TMouseDown : public QObject {
public:
    TMouseDown(QWidget* watched, std::function<void(const QPoint&)> pressed)
        : QObject(watched), m_pressed(std::move(pressed)) {
        watched->installEventFilter(this);
    }
    TMouseDown(QWidget* watched, std::function<void()> pressed)
        : TMouseDown(watched, [pressed](const QPoint&) { pressed(); }) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress)
            m_pressed(static_cast<QMouseEvent*>(event)->position().toPoint());
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(const QPoint&)> m_pressed;
};

inline QGroupBox* Group(const char* name, const char* title, QWidget* parent) {
    auto* g = new QGroupBox(QString::fromLatin1(title), parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

// Adds a group to a page's column of groups, made when the page has none yet, above the stretch
// that keeps the groups at the top; page features add to it in turn.
inline void AddToSheet(QWidget* sheet, QWidget* group) {
    auto* layout = qobject_cast<QVBoxLayout*>(sheet->layout());
    if (!layout) {
        layout = new QVBoxLayout(sheet);
        layout->addStretch(1);
    }
    layout->insertWidget(std::max(0, layout->count() - 1), group);
}

// Switches the named controls under `root` that exist (other page features own some of them).
inline void EnableNamed(QWidget* root, std::initializer_list<const char*> names, bool on) {
    for (const char* name : names)
        for (QWidget* w : root->findChildren<QWidget*>(QString::fromLatin1(name)))
            w->setEnabled(on);
}

} // namespace lookup_widgets
