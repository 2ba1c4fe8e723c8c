#pragma once
// The layout check of the window tests: what a window shows a person, read from its widgets. A
// fault is a visible label, edit, button, check box, tab or column title that shows less than its
// whole text (its text wider than its content area, or a number elided), a table cell in view
// narrower than its text or a column title narrower than its text (bold while its column has
// selected cells), two visible controls
// over each other, or a control outside its window or cut by its parent. Each fault reads
// "<window> / <control>: <what>", so a test can name a rare legitimate one by its prefix.

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>

#include <functional>

class QWidget;

namespace layoutcheck {

// The faults of `window` as it is laid out now.
QStringList Faults(QWidget& window);

// The faults of `window` with every page of each of its tab widgets and stacked pages shown in
// turn (the pages shown before are shown again afterwards); each fault once.
QStringList FaultsOnEveryPage(QWidget& window);

// The window's smallest size: what its minimum size and its layout allow.
QSize SmallestSize(const QWidget& window);

// The faults of `window` at its first size and at its smallest, each page shown in turn, each
// fault prefixed with the size it was found at; the window gets its first size back.
QStringList FaultsAtBothSizes(QWidget& window);

// The faults that no exception's prefix names.
QStringList Unexcused(const QStringList& faults, const QStringList& exceptionPrefixes);

// The window's name in faults: its object name, else its class.
QString WindowName(const QWidget& window);

// Catches every window that shows while it lives, whoever made it: `handle` gets each one once it
// shows (inside a modal dialog's own loop, so a dialog that waits for an answer is reached), and
// the window is closed afterwards (a dialog rejected). Qt's pop-ups and tool tips are left alone.
class ShownWindows : public QObject {
public:
    explicit ShownWindows(std::function<void(QWidget&)> handle);
    ~ShownWindows() override;
    // The windows shown and not handled yet.
    int Waiting() const { return m_waiting; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Handle(QPointer<QWidget> window);

    std::function<void(QWidget&)> m_handle;
    QList<QWidget*> m_handling;
    int m_waiting = 0;
};

} // namespace layoutcheck
