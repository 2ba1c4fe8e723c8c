#pragma once
// The dive window's markers: the chart markers of the shown dive and their rows in the logbook,
// and the editing states (adding, editing, moving) the marker editor goes through. Chart markers
// hold display depths; rows hold metres. The window owns the editor panel and only shows what
// this class decides. UI thread only.

#include "diveview/MultGr.h"

#include <QPointF>
#include <functional>

namespace platform::db {
class Connection;
}

// Metres per display length unit (imperial: feet).
double MarkerDepthFactor(int lengthUnit);

// The anchor of a new marker's label: a twentieth of each scale away from the point, pulled left
// so the label and an editor panel `editorWidth` pixels wide fit before the end of the time
// axis, and held below the top by the editor's text line (`textCentre` pixels). The chart must be
// laid out.
QPointF NewLabelAnchor(const TMultGraph& graph, double x, double y, int editorWidth,
                       int textCentre);

// Keeps a label inside the plot as the chart's own rule does, but over the whole dive's time
// range, so a zoomed view never moves it. True when it moved.
bool KeepLabelInsideWholeDive(const TMultGraph& graph, TMarker& marker,
                              platform::draw::Canvas& canvas);

// What the chart's right-click "Marker" submenu shows. Made with Add only.
struct TMarkerMenuItems {
    bool Submenu = true, Add = true, Edit = false, Delete = false;
    bool operator==(const TMarkerMenuItems&) const = default;
};

// The submenu after the mouse moved over the chart: over a marker label Edit and Delete show and
// Add hides (the submenu itself stays as it was); elsewhere Add only at zoom level 0, and the
// whole submenu hides while zoomed.
TMarkerMenuItems MarkerMenuAfterMove(TMarkerMenuItems items, bool overLabel, int zoomLevel);

class TDiveMarkers {
public:
    // db: the open logbook, or null when none is open (markers then stay on the chart).
    TDiveMarkers(TMultGraph& graph, std::function<platform::db::Connection*()> db);

    // Set for each shown dive.
    int DiveIdx = -1;
    int LengthUnit = 0;

    // The shown dive's markers on the chart; a label kept inside is stored with its new anchor.
    void Load(platform::draw::Canvas& canvas);

    // Adds a marker at a point of the profile (minutes, display depth) with its label anchor, as
    // the editor's new marker; its number is the smallest from 100 up that neither a chart marker
    // nor a stored row of the dive has. Only while idle; returns its index or -1.
    int Add(double x, double y, const QPointF& anchor);
    // Opens the editor on a chart marker (to edit its text, or to move it). Only while idle.
    bool BeginEdit(int index, bool moving);
    // OK with the editor's line: an empty line cancels; otherwise the text is stored. False when
    // it acted as Cancel.
    bool Accept(const QString& text);
    // Cancel: a new marker goes again.
    void Cancel();
    // Deletes a chart marker and its row.
    void Delete(int index);
    // The label of the current marker is dragged to an anchor (shown yellow) or dropped there
    // (red again; a moved marker is stored).
    void DragTo(const QPointF& anchor, const QString& text);
    void Drop();
    // The window shows another dive: the editor closes unsaved.
    void Reset();

    bool Idle() const { return FIdle; }
    bool Moving() const { return FMoving; }
    bool NewMarker() const { return FNewMarker; }
    int Current() const { return FCurrent; }
    TMarker* CurrentMarker() const;
    int IndexOf(const TMarker* marker) const;

private:
    void write(const TMarker& marker);
    void finish();

    TMultGraph& FGraph;
    std::function<platform::db::Connection*()> FDb;
    bool FIdle = true, FNewMarker = false, FMoving = false;
    int FCurrent = -1;
};
