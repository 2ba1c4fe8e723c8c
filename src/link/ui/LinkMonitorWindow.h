#pragma once
// The link monitor's small stay-on-top window: search, the found device with its two lamps, and
// the state of the link. It follows the monitor's signals and owns nothing of the link.

#include "core/base/AppContext.h"
#include "link/ui/LinkFormPlacement.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTimer;
class QWindow;
class TLED;
class TLinkMonitor;

class TIrDAMonitorDialog : public QDialog {
    Q_OBJECT
public:
    explicit TIrDAMonitorDialog(TLinkMonitor& monitor, QWidget* parent = nullptr);

    QLabel* InfoLb = nullptr;
    QWidget* SearchPanel = nullptr;
    QWidget* NoDevicePanel = nullptr;
    QWidget* DevicePanel = nullptr;
    QLabel* LbName = nullptr;
    TLED* IrLed1 = nullptr;
    TLED* IrLed2 = nullptr;
    QPlainTextEdit* InfoMemo = nullptr; // the log; hidden in the compact layout

    // Moves the monitor beside `window` (a link window shown while the monitor is) when it lies
    // over it.
    void KeepOff(const QWidget& window);
    // The link window the monitor serves (the settings or the transfer window): while it shows,
    // the monitor keeps beside it as it shows, moves or changes size, and hides when it hides.
    // `spare` gives the part of the window without controls (screen coordinates), where the
    // monitor may lie when the screen has no room beside the window.
    void Serve(QWidget& window, std::function<QRect()> spare = {});

protected:
    // The monitor goes with the link (its close hides it): Escape and the window manager's close
    // leave it, only the program's exit closes it.
    void reject() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void ShowPanel(QWidget* panel);
    void PlaceBeside(const QWidget& window);
    // Beside the served window now, and once more when the events of this change are handled
    // (a window manager frames and moves a shown window after its show and resize events).
    void KeepBesideServed();
    // Placed beside the served window again when it lies over that window's frame and the user
    // did not drag it there: checked as the monitor moves and as the served window is exposed or
    // activated, whenever that comes (a loaded window manager frames and places windows late,
    // and the frame arrives without a move).
    void KeepOffServed();
    bool OverServed() const;
    void WatchServedHandle();
    // The main window on the screen, which the monitor keeps clear of where it can.
    QRect KeepClearArea() const;
    // Moves the monitor to `at` and holds it there: a window manager that puts it elsewhere once
    // it reports the place (a newly mapped window placed by its own rule, a position request
    // dropped or applied late) sees it moved back, a few times at most for each placing.
    void PlaceAt(const QPoint& at);
    bool placing_ = false;
    bool settleDue_ = false;
    QPoint wanted_;
    int corrections_ = 0;
    // Placings off the served window since it last changed: a window manager that keeps putting
    // the monitor back over it is given up on after a few.
    int overlapFixes_ = 0;
    // The monitor lies where the user dragged it, over the served window if they like.
    bool userPlaced_ = false;
    // For a short while after the served window shows, moves or changes size, the monitor is
    // placed again now and then: the window manager frames that window (its frame, and so the
    // place beside it, is known only then) and applies the monitor's requests after its own.
    QTimer* settle_ = nullptr;
    int settleTicks_ = 0;
    QPointer<QWidget> served_;
    // The served window's window-system side, whose exposure tells that its frame is known.
    QPointer<QWindow> servedHandle_;
    std::function<QRect()> spare_;
    QPoint dragStart_;
    bool dragging_ = false;
    TLinkFormPlacement placement_{IrDAMonitorSection};
};

// The application context's instance; null until the program block creates it.
inline TIrDAMonitorDialog* IrDAMonitorDialog() {
    return AppContext().Window<TIrDAMonitorDialog>();
}
