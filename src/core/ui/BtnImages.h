#pragma once
// The pictures of the main window's menus, actions and tool bar, by image index: the freedesktop
// theme's icon where a standard name fits, else a pictogram of our own drawn in the theme's style.
// Every icon carries a disabled look that tells a disabled button from an enabled one at a glance.
// Thread: UI thread (creates pixmaps).

#include <QIcon>
#include <QPixmap>
#include <QString>

// The theme the setup installs; it is used also without a desktop session (Xvfb, a bare X server).
inline constexpr const char* IconThemeName = "Adwaita";
void UseIconTheme();

// The program's icon; every window without one of its own shows it (not Qt's logo).
QIcon ProgramIcon();

QIcon BtnImage(int index);
// Whether an image index has a pictogram of our own (no standard icon name fits it).
bool HasPictogram(int index);
// The standard icon name of an image index; empty where none fits.
QString BtnImageName(int index);
// The theme's icon `name` with the disabled look; `fallbackIndex`'s glyph when the theme lacks it.
QIcon ThemeIcon(const QString& name, int fallbackIndex);

// A disabled look of `pixmap`: without colour and mostly transparent.
QPixmap DisabledPixmap(const QPixmap& pixmap);
