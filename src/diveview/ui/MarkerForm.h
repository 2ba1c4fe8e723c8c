#pragma once
// The marker editor: a one-line editor panel placed on the dive window's chart next to the
// marker it edits, and the chart's own drag of a marker label (grab, yellow outline, drop). Its
// rules are TDiveMarkers'; this class shows the panel and turns mouse events into their calls.
// Owned by the application context; UI thread only.

#include "diveview/form/Markers.h"

#include <QFrame>

class QLabel;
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showEditorAt(const TMarker& marker);
    void ok();
    void cancel();
    void closed();
    void redraw();
    bool chartMouse(QEvent* event);

    TDiveForm& FDiveForm;
    TDiveMarkers FMarkers;
    QLabel* FTitle = nullptr;
    QFrame* FOutline = nullptr;
    bool FDragging = false;
    QPoint FGrab;
    int FTextCentre = 0;
};
