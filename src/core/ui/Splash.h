#pragma once
// The splash window shown while the global forms are created.

#include <QWidget>

class QLabel;

class TSplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit TSplashScreen(QWidget* parent = nullptr);

    // Loads the picture into ProgramIcon and repaints at once. False when it cannot be read.
    bool LoadPicture(const QString& fileName);

    QLabel* ProgramIcon;
};
