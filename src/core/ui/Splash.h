#pragma once
// The splash window shown while the global forms are created. It stays on top, so it steps aside
// as soon as any other window (a message, a dialog) is about to show.

#include <QWidget>

class QLabel;

class TSplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit TSplashScreen(QWidget* parent = nullptr);

    // Loads the picture into ProgramIcon and repaints at once. False when it cannot be read.
    bool LoadPicture(const QString& fileName);
    // Loads the picture, shows the window and paints it before returning, so that it never
    // stands empty while start-up keeps the event loop waiting. False when it cannot be read.
    bool ShowPicture(const QString& fileName);

    QLabel* ProgramIcon;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
