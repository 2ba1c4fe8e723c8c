#pragma once
// The ways a user leaves a window besides its own Close or Cancel button, as the window receives
// them: Escape, and the window manager's close button.

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>
#include <vector>

inline void PressEscape(QWidget& window) {
    QTest::keyClick(&window, Qt::Key_Escape);
}

// What the window manager's close button sends: a close request to the shown window.
inline void CloseByWindowManager(QWidget& window) {
    QCloseEvent close;
    if (QWindow* handle = window.windowHandle())
        QCoreApplication::sendEvent(handle, &close);
}

using TWayOut = std::pair<const char*, std::function<void(QWidget&)>>;

// The window's own button (pressed by `button`), Escape and the window manager's close.
inline std::vector<TWayOut> WaysOut(std::function<void(QWidget&)> button) {
    return {{"its button", std::move(button)},
            {"Escape", PressEscape},
            {"window manager", CloseByWindowManager}};
}
