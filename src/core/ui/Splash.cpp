#include "core/ui/Splash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

TSplashScreen::TSplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ProgramIcon(new QLabel(this)) {
    setObjectName(QStringLiteral("SplashScreen"));
    setFixedSize(480, 300);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(0, 0, 480, 300);
    ProgramIcon->setScaledContents(true);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

bool TSplashScreen::LoadPicture(const QString& fileName) {
    QPixmap picture;
    if (!picture.load(fileName))
        return false;
    ProgramIcon->setPixmap(picture);
    repaint();
    return true;
}
