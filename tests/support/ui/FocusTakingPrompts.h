#pragma once
// Scripted prompts that move the focus as a real message box does: away from the focused control
// while the box is shown, and back to it when the box closes.

#include "platform/dialogs/Prompts.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

class FocusTakingPrompts : public platform::ScriptedPrompts {
public:
    void error(const QString& text) override {
        ScriptedPrompts::error(text);
        QWidget* focus = QApplication::focusWidget();
        // A box shown over another one takes the focus from that box, not from the control.
        if (!focus || m_shown)
            return;
        m_shown = true;
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(focus, &out);
        QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(focus, &in);
        m_shown = false;
    }

private:
    bool m_shown = false;
};
