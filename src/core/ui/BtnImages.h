#pragma once
// The pictures of the main window's menus, actions and tool bar, by image index.
// Thread: UI thread (creates pixmaps).

#include <QIcon>

QIcon BtnImage(int index);
