#pragma once
// The chart's right-click menu beyond its "Marker" submenu: "View" (the view switches), "Cursor"
// (the cursor forms), "Background" (the background styles) and the three trace choices. The
// submenus hold the main window's own actions, so captions, check marks and enabled states are
// theirs; the trace choices are items of their own without images, enabled as the main window's
// trace commands and checked for the trace the chart shows. UI thread only.

class QWidget;
class TDiveForm;

// `mainWindow` owns the actions, found by their object names; one it lacks is left out.
void AddChartPopupSubmenus(TDiveForm& form, QWidget& mainWindow);
