#include "link/ui/LinkMonitorWindow.h"

#include "link/LinkMonitor.h"
#include "platform/ui/FormPlacement.h"
#include "widgets/ui/LED.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {
constexpr int CornerInset = 16;
// How often the monitor goes back to its place after the window manager put it elsewhere.
constexpr int MaxCorrections = 3;
// The placing again after the served window changed: every 100 ms for a second.
constexpr int SettleIntervalMs = 100, SettleTicks = 10;
// How often the monitor is placed off the served window before the served window changes again.
constexpr int MaxOverlapFixes = 8;

// The frame as the window system has it now: a widget's own record of its frame is updated only
// when it moves or changes size, while a window manager adds the frame of a shown window
// whenever it gets to it.
QRect FrameOf(const QWidget& w) {
    const QWindow* handle = w.windowHandle();
    return handle && w.isVisible() ? handle->frameGeometry() : w.frameGeometry();
}
} // namespace

TIrDAMonitorDialog::TIrDAMonitorDialog(TLinkMonitor& monitor, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("IrDAMonitorDialog");
    setProperty("helpContext", 106); // its page of the user guide
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* title = new QLabel(" IrDA-Monitor", this);
    title->setObjectName("TopPanel");
    title->setAutoFillBackground(true);
    title->setBackgroundRole(QPalette::Highlight);
    title->setForegroundRole(QPalette::HighlightedText);
    layout->addWidget(title);

    SearchPanel = new QWidget(this);
    auto* search = new QHBoxLayout(SearchPanel);
    auto* animation = new QProgressBar(SearchPanel);
    animation->setRange(0, 0); // loops while searching
    animation->setTextVisible(false);
    search->addWidget(animation);

    NoDevicePanel = new QWidget(this);
    auto* none = new QHBoxLayout(NoDevicePanel);
    auto* noDevice = new QLabel("No device", NoDevicePanel);
    noDevice->setObjectName("LbNoDevice");
    noDevice->setStyleSheet("color: red; font-weight: bold");
    none->addWidget(noDevice);

    DevicePanel = new QWidget(this);
    auto* device = new QHBoxLayout(DevicePanel);
    LbName = new QLabel(DevicePanel);
    LbName->setObjectName("LbName");
    IrLed1 = new TLED(DevicePanel);
    IrLed2 = new TLED(DevicePanel);
    device->addWidget(LbName, 1);
    device->addWidget(IrLed1);
    device->addWidget(IrLed2);

    for (QWidget* panel : {SearchPanel, NoDevicePanel, DevicePanel}) {
        layout->addWidget(panel);
        panel->hide();
    }
    InfoLb = new QLabel(this);
    InfoLb->setObjectName("InfoLb");
    // The state line lines up with the panels' contents and keeps 8 pixels below it.
    const QMargins panelMargins = search->contentsMargins();
    InfoLb->setContentsMargins(panelMargins.left(), 0, panelMargins.right(),
                               8 - layout->contentsMargins().bottom());
    layout->addWidget(InfoLb);
    // Room for the widest state line as drawn (an average letter's width cuts names of wide
    // capitals), so the window keeps its size (and its corner) as the lines change.
    int widest = 0;
    for (const std::string& line : LinkInfoLines())
        widest =
            std::max(widest, InfoLb->fontMetrics().horizontalAdvance(QString::fromStdString(line)));
    InfoLb->setMinimumWidth(widest + InfoLb->contentsMargins().left() +
                            InfoLb->contentsMargins().right());
    settle_ = new QTimer(this);
    settle_->setInterval(SettleIntervalMs);
    connect(settle_, &QTimer::timeout, this, [this] {
        if (++settleTicks_ >= SettleTicks)
            settle_->stop();
        if (!isVisible() || dragging_ || userPlaced_ || !served_ || !served_->isVisible())
            return;
        PlaceBeside(*served_);
        // Asked again even where the monitor is taken to be: a window manager may have dropped
        // the request, and then reports nothing.
        if (QWindow* handle = windowHandle())
            handle->setFramePosition(wanted_);
    });
    InfoMemo = new QPlainTextEdit(this);
    InfoMemo->setReadOnly(true);
    InfoMemo->hide();
    layout->addWidget(InfoMemo);

    connect(&monitor, &TLinkMonitor::searchStarted, this, [this] {
        ShowPanel(SearchPanel);
        show();
        raise();
    });
    connect(&monitor, &TLinkMonitor::deviceShown, this, [this](const QString& name, bool found) {
        LbName->setText(name);
        ShowPanel(found ? DevicePanel : NoDevicePanel);
    });
    connect(&monitor, &TLinkMonitor::devicePresent, this,
            [this](bool present) { ShowPanel(present ? DevicePanel : NoDevicePanel); });
    connect(&monitor, &TLinkMonitor::infoChanged, InfoLb, &QLabel::setText);
    connect(&monitor, &TLinkMonitor::lampsChanged, this, [this](bool lamp1, bool lamp2) {
        IrLed1->SetLit(lamp1);
        IrLed2->SetLit(lamp2);
    });
    connect(&monitor, &TLinkMonitor::logCleared, InfoMemo, &QPlainTextEdit::clear);
    connect(&monitor, &TLinkMonitor::logLine, InfoMemo, &QPlainTextEdit::appendPlainText);
    connect(&monitor, &TLinkMonitor::linkClosed, this, [this] {
        if (!InfoMemo->isVisible())
            hide();
    });
}

void TIrDAMonitorDialog::reject() {}

void TIrDAMonitorDialog::closeEvent(QCloseEvent* e) {
    e->setAccepted(!e->spontaneous());
}

void TIrDAMonitorDialog::ShowPanel(QWidget* panel) {
    for (QWidget* p : {SearchPanel, NoDevicePanel, DevicePanel})
        p->setVisible(p == panel);
}

void TIrDAMonitorDialog::mousePressEvent(QMouseEvent* e) {
    dragging_ = e->button() == Qt::LeftButton;
    if (dragging_)
        settle_->stop(); // the user places it now
    dragStart_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TIrDAMonitorDialog::mouseMoveEvent(QMouseEvent* e) {
    if (!dragging_)
        return;
    // The user's place is the one to hold.
    userPlaced_ = true;
    move(e->globalPosition().toPoint() - dragStart_);
    wanted_ = pos();
}

void TIrDAMonitorDialog::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
}

void TIrDAMonitorDialog::showEvent(QShowEvent* e) {
    // Until the user moves it, the monitor sits in its parent's top right corner: centred, it
    // would lie under the transfer window and over the link's messages.
    if (!placement_.Shown(*this) && parentWidget()) {
        const auto* main = qobject_cast<const QMainWindow*>(parentWidget());
        const QWidget* host =
            main && main->centralWidget() ? main->centralWidget() : parentWidget();
        const QRect area(host->mapToGlobal(QPoint(0, 0)), host->size());
        platform::placeOnScreen(
            *this,
            QRect(QPoint(area.right() - width() - CornerInset, area.top() + CornerInset), size()));
    }
    // The place given before the window is mapped is held against the window manager's own.
    corrections_ = 0;
    wanted_ = pos();
    // The window it serves, once shown: the monitor sits beside it. Else it keeps off the link
    // windows already shown.
    if (served_ && served_->isVisible())
        KeepBesideServed();
    else if (parentWidget())
        for (const QDialog* w : parentWidget()->findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
            if (w != this && w->isVisible())
                KeepOff(*w);
    QDialog::showEvent(e);
}

void TIrDAMonitorDialog::KeepOff(const QWidget& window) {
    if (FrameOf(*this).intersects(FrameOf(window)))
        PlaceBeside(window);
}

void TIrDAMonitorDialog::Serve(QWidget& window, std::function<QRect()> spare) {
    spare_ = std::move(spare);
    if (served_ != &window) {
        if (served_)
            served_->removeEventFilter(this);
        served_ = &window;
        window.installEventFilter(this);
    }
    WatchServedHandle();
    KeepBesideServed();
}

void TIrDAMonitorDialog::PlaceBeside(const QWidget& window) {
    const QRect other = FrameOf(window);
    const QScreen* screen = window.screen();
    const QRect available =
        screen ? screen->availableGeometry() : other.adjusted(-4000, -4000, 4000, 4000);
    placing_ = true;
    const QRect spare = &window == served_.data() && spare_ ? spare_() : QRect();
    const QPoint frameAt =
        MonitorPlaceBeside(other, FrameOf(*this).size(), available, KeepClearArea(), spare);
    placing_ = false;
    PlaceAt(frameAt);
}

void TIrDAMonitorDialog::PlaceAt(const QPoint& at) {
    if (at != wanted_)
        corrections_ = 0;
    wanted_ = at;
    placing_ = true;
    move(at);
    placing_ = false;
}

QRect TIrDAMonitorDialog::KeepClearArea() const {
    const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    return main && main->isVisible() ? FrameOf(*main) : QRect();
}

void TIrDAMonitorDialog::KeepBesideServed() {
    if (!isVisible() || !served_ || !served_->isVisible())
        return;
    userPlaced_ = false;
    overlapFixes_ = 0;
    PlaceBeside(*served_);
    settleTicks_ = 0;
    settle_->start();
    if (settleDue_)
        return;
    settleDue_ = true;
    QTimer::singleShot(0, this, [this] {
        settleDue_ = false;
        if (isVisible() && served_ && served_->isVisible())
            PlaceBeside(*served_);
    });
}

void TIrDAMonitorDialog::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Grown or shrunk with its state lines: beside the window still.
    if (!placing_)
        KeepBesideServed();
}

void TIrDAMonitorDialog::moveEvent(QMoveEvent* e) {
    QDialog::moveEvent(e);
    if (placing_ || dragging_ || !isVisible())
        return;
    // Moved by anything but its own placing and the user's drag (a window manager that places a
    // window it maps, or that applies a request late): back off the window it serves unless the
    // user dragged it there, and back to where the program put it.
    if (OverServed()) {
        KeepOffServed();
        return;
    }
    if (e->spontaneous() && pos() != wanted_ && corrections_ < MaxCorrections) {
        ++corrections_;
        const QPoint at = wanted_;
        // Once the window system's report is handled: a move inside it is taken for the old place.
        QTimer::singleShot(0, this, [this, at] {
            if (isVisible() && !dragging_ && wanted_ == at && pos() != at)
                PlaceAt(at);
        });
    }
}

bool TIrDAMonitorDialog::OverServed() const {
    return isVisible() && served_ && served_->isVisible() &&
           FrameOf(*this).intersects(FrameOf(*served_));
}

void TIrDAMonitorDialog::KeepOffServed() {
    if (dragging_ || userPlaced_ || !OverServed() || overlapFixes_ >= MaxOverlapFixes)
        return;
    ++overlapFixes_;
    PlaceBeside(*served_);
}

void TIrDAMonitorDialog::WatchServedHandle() {
    QWindow* handle = served_ ? served_->windowHandle() : nullptr;
    if (handle == servedHandle_.data())
        return;
    if (servedHandle_)
        servedHandle_->removeEventFilter(this);
    servedHandle_ = handle;
    if (handle)
        handle->installEventFilter(this);
}

bool TIrDAMonitorDialog::eventFilter(QObject* watched, QEvent* e) {
    // Exposed once the window manager has framed and placed it: the frame to keep off is known.
    if (servedHandle_ && watched == servedHandle_.data() && e->type() == QEvent::Expose) {
        KeepOffServed();
        return QDialog::eventFilter(watched, e);
    }
    if (served_ && watched == served_.data()) {
        switch (e->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            // The window takes its final size only once it is filled: follow it.
            WatchServedHandle();
            KeepBesideServed();
            break;
        case QEvent::WindowActivate:
            KeepOffServed();
            break;
        case QEvent::Hide:
            // Gone with the window it serves (not when the desktop merely hides it).
            if (!e->spontaneous()) {
                served_->removeEventFilter(this);
                if (servedHandle_)
                    servedHandle_->removeEventFilter(this);
                served_ = nullptr;
                servedHandle_ = nullptr;
                hide();
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TIrDAMonitorDialog::hideEvent(QHideEvent* e) {
    placement_.Hidden(*this);
    QDialog::hideEvent(e);
}
