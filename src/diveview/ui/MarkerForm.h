#pragma once
// The marker editor: a one-line editor panel placed on the dive window's chart next to the
// marker it edits, and the chart's own drag of a marker label (grab, yellow outline, drop). Its
// rules are TDiveMarkers'; this class shows the panel and turns mouse events into their calls.
// The panel is dragged by its title bar and stays inside the chart; the title bar shows the
// active caption colours while the dive window is the active one. The editor adds the "Marker"
// submenu to the chart's right-click menu and shows in it what the mouse is over.
// Owned by the application context; UI thread only.

#include "diveview/form/Markers.h"

#include <QFrame>

class QAction;
class QLabel;
class QMdiSubWindow;
class QMenu;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDiveForm;

class TMarkerForm : public QFrame {
    Q_OBJECT
public:
    TMarkerForm(TDiveForm& diveForm, std::function<platform::db::Connection*()> db);

    TDiveMarkers& Markers() { return FMarkers; }
    QLineEdit* RichEdit1 = nullptr;
    QPushButton *OkButton = nullptr, *CancelButton = nullptr;
    QFrame* MaEdTopPanel = nullptr;
    // The chart's right-click "Marker" submenu; its items run the main window's marker commands
    // (bound by whoever registers them).
    QMenu* MarkerMenu = nullptr;
    QAction *AddItem = nullptr, *EditItem = nullptr, *DeleteItem = nullptr;

    // The shown dive's markers (after the window loaded the dive); the editor closes.
    void LoadMarkers(int diveIdx, int lengthUnit, bool show);
    // A marker at the cursor, with the editor open on it.
    void AddMarker();
    // The marker under the mouse: its text in the editor, or a drag of its label.
    void EditMarker(bool moving);
    void DeleteMarker();
    void HideEditor();
    // The label under the mouse, if any (the chart's hit test).
    int MarkerUnderMouse() const;
    // Whether the title bar shows the active caption colours.
    bool CaptionActive() const { return FCaptionActive; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showEditorAt(const TMarker& marker);
    // Pulls the panel back inside the chart where it sticks out.
    void keepOnChart();
    void ok();
    void cancel();
    void closed();
    void redraw();
    bool chartMouse(QEvent* event);
    void showMenu(const TMarkerMenuItems& items);
    // The editor's text line (and, for the editor itself, the whole panel) fits the chart with
    // the panel's top-left there.
    bool fitsAt(const QPoint& topLeft) const;
    void beginEditorDrag(const QPoint& inPanel);
    void dragTo(const QPoint& at);
    void endDrag();
    bool diveWindowActive() const;
    void showActivation(bool active);

    TDiveForm& FDiveForm;
    TDiveMarkers FMarkers;
    QLabel* FTitle = nullptr;
    QFrame* FOutline = nullptr;
    bool FDragging = false;
    QPoint FGrab, FDrop;
    TMarkerMenuItems FMenu;
    QMdiSubWindow* FSubWindow = nullptr;
    bool FCaptionActive = false;
    int FTextCentre = 0;
};
