/*
 * Keeps the chart markers of the shown dive and their logbook rows in step, and runs the marker
 * editor's states. TDiveMarkers is idle until Add or BeginEdit picks a current marker and turns
 * the chart's marker detection off. Accept, Cancel or a Drop after a move then stores or discards
 * the change and calls finish, which makes it idle again; Reset drops the state when another dive
 * shows. Rows read or written go through the connection getter and are converted between display
 * depth and metres by MarkerDepthFactor.
 */
#include "diveview/form/Markers.h"

#include "core/store/MarkerRows.h"
#include "platform/db/Connection.h"

#include <QSet>
#include <cmath>

namespace {

constexpr double kMetresPerFoot = 0.3048;
const QColor kMarkerRed(255, 0, 0);
const QColor kDragYellow(255, 255, 0);

void colour(TMarker& m, const QColor& c) {
    m.MarkerStyle.color = c;
    m.InfoFont.color = c;
}

// Every chart marker is made here in red on trace 0 with its label shown, so loaded and new
// markers look alike.
TMarker* addChartMarker(TMultGraph& graph, int number) {
    TMarker* m = graph.AddMarker(3, kMarkerRed, graph.Trace(0));
    m->Number = number;
    m->ShowLabel = 1;
    return m;
}

} // namespace

double MarkerDepthFactor(int lengthUnit) {
    return lengthUnit == 1 ? kMetresPerFoot : 1.0;
}

QPointF NewLabelAnchor(const TMultGraph& graph, double x, double y, int editorWidth,
                       int textCentre) {
    const TXAxis& time = *graph.XAxis();
    const TTrace& depth = *graph.Trace(0);
    // The example axis runs 0-60 min, so dx = 3. With x = 50 and w = 10, 63 passes the end, so dx
    // becomes 60-50-10 = 0; dx can go negative to pull the label left of the point.
    double dx = std::abs(time.Max() - time.Min()) / 20;
    // w is the time span that editorWidth pixels cover at the current zoom.
    const double w = graph.PixelToX(graph.XToPixel(time.Min()) + editorWidth) - time.Min();
    if (x + dx + w > time.Max())
        dx = time.Max() - x - w;
    double dy = std::abs(depth.Max() - depth.Min()) / 20;
    // m is the depth at textCentre pixels from the depth maximum's pixel. When y+dy-m falls under
    // the maximum, dy is raised so that y+dy equals m plus the maximum.
    const double m = graph.PixelToY(graph.YToPixel(depth, depth.Max()) + textCentre, depth);
    if (dy + (y - m) < depth.Max())
        dy = m + depth.Max() - y;
    return {x + dx, y + dy};
}

TMarkerMenuItems MarkerMenuAfterMove(TMarkerMenuItems items, bool overLabel, int zoomLevel) {
    if (overLabel) {
        items.Add = false;
        items.Edit = items.Delete = true;
    } else if (zoomLevel == 0) {
        items = {};
    } else {
        items.Submenu = false;
    }
    return items;
}

bool KeepLabelInsideWholeDive(const TMultGraph& graph, TMarker& marker,
                              platform::draw::Canvas& canvas) {
    TXAxis& time = *graph.XAxis();
    // An empty full range or an unzoomed view needs no widening.
    if (time.FullMax <= time.FullMin || (time.Min() == time.FullMin && time.Max() == time.FullMax))
        return graph.KeepMarkerLabelInside(marker, canvas);
    // The chart's rule reads the axis: show it the whole dive for the check, quietly.
    const double min = time.Min(), max = time.Max();
    const bool autoUpdate = graph.AutoUpdate;
    // graph is taken const, but its AutoUpdate flag is written through this cast. AutoUpdate is
    // turned off before the axis moves and restored only after both limits are back.
    auto& g = const_cast<TMultGraph&>(graph);
    g.AutoUpdate = false;
    time.SetMin(time.FullMin);
    time.SetMax(time.FullMax);
    const bool moved = graph.KeepMarkerLabelInside(marker, canvas);
    time.SetMin(min);
    time.SetMax(max);
    g.AutoUpdate = autoUpdate;
    return moved;
}

TDiveMarkers::TDiveMarkers(TMultGraph& graph, std::function<platform::db::Connection*()> db)
    : FGraph(graph), FDb(std::move(db)) {}

void TDiveMarkers::Load(platform::draw::Canvas& canvas) {
    platform::db::Connection* db = FDb ? FDb() : nullptr;
    // A time axis whose maximum is not positive means no profile is laid out, so no marker is
    // placed.
    if (!db || DiveIdx < 0 || FGraph.XAxis()->Max() <= 0)
        return;
    const double factor = MarkerDepthFactor(LengthUnit);
    for (const TMarkerRow& row : ReadMarkerRows(*db, DiveIdx)) {
        TMarker* m = addChartMarker(FGraph, row.Idx);
        m->xPosition = row.XPosition;
        // Rows hold metres; in feet a 10 m row becomes 10/0.3048 ≈ 32.8 on the chart.
        m->yPosition = row.YPosition / factor;
        m->xConnect = row.XConnect;
        m->yConnect = row.YConnect / factor;
        m->InfoStr = row.Text;
        // Only a label the check moved is written back, with its new anchor.
        if (KeepLabelInsideWholeDive(FGraph, *m, canvas))
            write(*m);
    }
}

int TDiveMarkers::Add(double x, double y, const QPointF& anchor) {
    if (!FIdle)
        return -1;
    QSet<int> taken;
    for (const auto& m : FGraph.Markers)
        taken.insert(m->Number);
    // Rows of markers not shown (the option to show them is off) keep their numbers too.
    if (platform::db::Connection* db = FDb ? FDb() : nullptr; db && DiveIdx >= 0)
        for (const TMarkerRow& row : ReadMarkerRows(*db, DiveIdx))
            taken.insert(row.Idx);
    // Example: with 100, 101 and 103 taken, the new marker gets 102.
    int number = 100;
    while (taken.contains(number))
        ++number;
    TMarker* m = addChartMarker(FGraph, number);
    m->xPosition = x;
    m->yPosition = y;
    m->xConnect = anchor.x();
    m->yConnect = anchor.y();
    // The new marker is taken to be the last of Markers.
    FCurrent = int(FGraph.Markers.size()) - 1;
    FNewMarker = true;
    FMoving = false;
    FIdle = false;
    // Marker detection stays off until finish or Reset, so the chart does not pick other markers
    // while the editor is open.
    FGraph.DetectMarkers = false;
    return FCurrent;
}

bool TDiveMarkers::BeginEdit(int index, bool moving) {
    if (!FIdle || index < 0 || index >= int(FGraph.Markers.size()))
        return false;
    FCurrent = index;
    FNewMarker = false;
    FMoving = moving;
    FIdle = false;
    FGraph.DetectMarkers = false;
    return true;
}

bool TDiveMarkers::Accept(const QString& text) {
    TMarker* m = CurrentMarker();
    if (text.isEmpty() || !m) {
        Cancel();
        return false;
    }
    // The stored text is cut to 50 characters.
    m->InfoStr = text.left(50);
    write(*m);
    finish();
    return true;
}

void TDiveMarkers::Cancel() {
    // A new marker is the last one and FCurrent points at it. After its deletion FCurrent is past
    // the end, so no other marker is recoloured below.
    if (FNewMarker && CurrentMarker())
        FGraph.DeleteMarker(FCurrent);
    if (CurrentMarker())
        colour(*CurrentMarker(), kMarkerRed);
    // FCurrent is left on the last marker, or -1 when none remain.
    FCurrent = int(FGraph.Markers.size()) - 1;
    finish();
}

void TDiveMarkers::finish() {
    FIdle = true;
    FNewMarker = false;
    FMoving = false;
    FGraph.DetectMarkers = true;
}

void TDiveMarkers::Delete(int index) {
    if (index < 0 || index >= int(FGraph.Markers.size()))
        return;
    // The row is found by the marker's Number, read before the chart marker goes. Without a
    // logbook, only the chart marker is removed; the editor state is not touched.
    if (platform::db::Connection* db = FDb ? FDb() : nullptr; db && DiveIdx >= 0)
        DeleteMarkerRow(*db, DiveIdx, FGraph.Markers[index]->Number);
    FGraph.DeleteMarker(index);
    FCurrent = int(FGraph.Markers.size()) - 1;
}

void TDiveMarkers::DragTo(const QPointF& anchor, const QString& text) {
    TMarker* m = CurrentMarker();
    if (!m)
        return;
    m->xConnect = anchor.x();
    m->yConnect = anchor.y();
    // An empty text keeps the label's present text.
    if (!text.isEmpty())
        m->InfoStr = text;
    colour(*m, kDragYellow);
}

void TDiveMarkers::Drop() {
    TMarker* m = CurrentMarker();
    if (!m)
        return;
    colour(*m, kMarkerRed);
    // A drop while adding or editing text only recolours; the editor stays open until Accept or
    // Cancel.
    if (FMoving) {
        write(*m);
        finish();
    }
}

void TDiveMarkers::Reset() {
    FIdle = true;
    FNewMarker = false;
    FMoving = false;
    // Unlike finish, the current marker is forgotten and nothing is written.
    FCurrent = -1;
    FGraph.DetectMarkers = true;
}

TMarker* TDiveMarkers::CurrentMarker() const {
    return FCurrent >= 0 && FCurrent < int(FGraph.Markers.size()) ? FGraph.Markers[FCurrent].get()
                                                                  : nullptr;
}

int TDiveMarkers::IndexOf(const TMarker* marker) const {
    for (int i = 0; i < int(FGraph.Markers.size()); ++i)
        if (FGraph.Markers[i].get() == marker)
            return i;
    return -1;
}

void TDiveMarkers::write(const TMarker& m) {
    platform::db::Connection* db = FDb ? FDb() : nullptr;
    if (!db || DiveIdx < 0)
        return;
    const double factor = MarkerDepthFactor(LengthUnit);
    // Display depth goes back to metres: 32.8 ft × 0.3048 ≈ 10.0 m. Without a logbook or dive,
    // nothing is stored.
    WriteMarkerRow(
        *db, DiveIdx,
        {m.Number, m.InfoStr, m.xPosition, m.yPosition * factor, m.xConnect, m.yConnect * factor});
}
