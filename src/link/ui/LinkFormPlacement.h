#pragma once
// The link windows remember where the user left them, like the program's other forms: every show
// applies the stored placement (fitted to the screen), every hide stores it.

#include "core/base/settings/SettingsSections.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

class TLinkFormPlacement {
public:
    explicit TLinkFormPlacement(QString section) : section_(std::move(section)) {}
    // False when nothing is stored yet: the window keeps the place it was given.
    bool Shown(QWidget& window);
    void Hidden(const QWidget& window) const;

private:
    QString section_;
    bool shown_ = false;
};

// The settings window's first place ever: centred on the main window, or 66 pixels below and 8
// to the right of its corner along a side where the main window is the smaller one.
QPoint DCSettingsFirstPlace(const QRect& mainWindow, const QSize& window);

// Where the link monitor goes so that it covers nothing of the window it serves (`opener`, its
// frame on the screen): beside it on the right or the left (level with its top or its bottom),
// below or above it (level with its right or its left edge). Of the places that lie wholly on
// `screen`, the first that keeps clear of `keepClear` (the main window; empty: none), else the
// first. When no place beside it lies on the screen, a place on the screen clear of the opener
// (against its side, in a corner of the screen). When the opener leaves no such place, the
// monitor lies over the part of it that `spare` names (a part without controls), at its lower
// right; without one over the opener's lower right corner, far from its title bar.
QPoint MonitorPlaceBeside(const QRect& opener, const QSize& monitor, const QRect& screen,
                          const QRect& keepClear = QRect(), const QRect& spare = QRect());
