#pragma once
// Small widget helpers the relation pages' files share: named widgets, buttons that never act as
// the dialog's default, and event filters for a key or the focus. UI thread only.

#include "LookupWidgets.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <functional>

template <class T> T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

inline QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
    auto* b = Named(new QPushButton(QString::fromLatin1(caption), parent), name);
    b->setAutoDefault(false);
    return b;
}

using lookup_widgets::AddToSheet;

// A key in a control runs `run` (Enter: either Return key; Delete when released, any other key
// when pressed); the control's and the editor's own handling of that key do not.
class TKeyAction : public QObject {
public:
    TKeyAction(QObject* parent, int key, std::function<void()> run)
        : QObject(parent), m_key(key), m_run(std::move(run)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool press = event->type() == QEvent::KeyPress;
        if (press || event->type() == QEvent::KeyRelease) {
            int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Enter)
                key = Qt::Key_Return;
            if (key == m_key) {
                if (press == (m_key != Qt::Key_Delete))
                    m_run();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int m_key;
    std::function<void()> m_run;
};

// The control takes the focus: `run` runs first.
class TFocusIn : public QObject {
public:
    TFocusIn(QObject* parent, std::function<void()> run) : QObject(parent), m_run(std::move(run)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            m_run();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_run;
};
