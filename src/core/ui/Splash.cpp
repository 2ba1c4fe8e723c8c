/*
 * Shows a fixed 480 by 300 frameless, top-most window, centred on the primary screen and filled by
 * a scaled picture. ShowPicture loads the picture and pumps events until the window system exposes
 * the window, so the picture is painted before start-up blocks the loop. An event filter on the
 * whole application hides the splash whenever another top-level window shows while it is visible.
 */
#include "core/ui/Splash.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

TSplashScreen::TSplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ProgramIcon(new QLabel(this)) {
    setObjectName(QStringLiteral("SplashScreen"));
    setFixedSize(480, 300);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    // The label covers the whole window, and scaled contents stretch any picture to 480 by 300.
    ProgramIcon->setGeometry(0, 0, 480, 300);
    ProgramIcon->setScaledContents(true);
    // With no primary screen, the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // A filter on the application sees the events of every object, which eventFilter needs in
    // order to notice other windows.
    qApp->installEventFilter(this);
}

bool TSplashScreen::LoadPicture(const QString& fileName) {
    QPixmap picture;
    // A failed load keeps the label's previous pixmap.
    if (!picture.load(fileName))
        return false;
    ProgramIcon->setPixmap(picture);
    repaint();
    return true;
}

bool TSplashScreen::ShowPicture(const QString& fileName) {
    if (!LoadPicture(fileName))
        return false;
    show();
    // The window system maps the window asynchronously; paint once it can be seen.
    const QDeadlineTimer deadline(1000);
    // This waits at most 1000 ms in all, with each processEvents pass limited to 20 ms; if the
    // window is never exposed, it paints anyway once the deadline passes.
    while (!(windowHandle() && windowHandle()->isExposed()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    repaint();
    // User input stays queued here; only painting and other events run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

bool TSplashScreen::eventFilter(QObject* watched, QEvent* event) {
    // Only a Show of a different top-level widget counts; child widgets appearing inside a window
    // are ignored.
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow() && isVisible())
        hide();
    // The base result is returned, so the other window's Show is never swallowed.
    return QWidget::eventFilter(watched, event);
}
