/*
 * Shows a TMultGraph and its TGraphCursor through a cached image. A change signal from either
 * marks the cache dirty, and the next paint lays out and paints the chart. The cursor is then
 * drawn over it, after the strip it covers is copied into FUnder. Moving the cursor pastes that
 * strip back, draws the cursor at the new column and repaints only the old and new strips. Mouse
 * moves also time an alarm row's hint, which replaces the widget's tooltip while it is shown.
 */
#include "diveview/ui/FormMultGraph.h"

#include "platform/draw/PainterCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

TFormMultGraph::TFormMultGraph(QWidget* parent) : QWidget(parent) {
    resize(250, 150);
    // Tracking delivers move events without a pressed button, which the marker hover cursor and
    // the alarm hints need.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    FHintTimer.setSingleShot(true);
    connect(&FHintTimer, &QTimer::timeout, this, &TFormMultGraph::showAlarmHint);
    auto invalidate = [this] {
        FDirty = true;
        update();
    };
    connect(&MultGraph, &TMultGraph::changed, this, invalidate);
    connect(&GraphCursor, &TGraphCursor::changed, this, invalidate);
}

void TFormMultGraph::SetHint(const QString& value) {
    setToolTip(value);
    FFormHint = value;
}

void TFormMultGraph::render() {
    // The image keeps its memory while the size stays: a fresh image of this size costs more in
    // page faults than drawing the chart.
    if (FRendered.size() != size())
        FRendered = QImage(size(), QImage::Format_RGB32);
    {
        QPainter painter(&FRendered);
        platform::draw::PainterCanvas canvas(painter);
        MultGraph.Layout(rect(), canvas);
        MultGraph.Paint(canvas);
    }
    // Cleared so that, with the cursor disabled, MoveCursorTo has no stale strip to paste back.
    FUnderRect = QRect();
    if (GraphCursor.CursorEnabled())
        drawCursor();
    FDirty = false;
}

void TFormMultGraph::drawCursor() {
    // Only the strip the cursor covers is kept clean, not a copy of the whole chart.
    GraphCursor.UpdatePosition();
    // Clipped to the widget, so the strip saved and later restored never reaches past the image.
    FUnderRect = GraphCursor.Extent() & rect();
    FUnder = FRendered.copy(FUnderRect);
    QPainter painter(&FRendered);
    platform::draw::PainterCanvas canvas(painter);
    GraphCursor.Paint(canvas);
}

void TFormMultGraph::Redraw() {
    render();
    update();
}

void TFormMultGraph::paintEvent(QPaintEvent* event) {
    // Guards against a nested paint while this one is rendering.
    if (FPainting)
        return;
    FPainting = true;
    if (FDirty || FRendered.size() != size())
        render();
    QPainter painter(this);
    painter.drawImage(event->rect(), FRendered, event->rect());
    FPainting = false;
    emit painted();
}

void TFormMultGraph::resizeEvent(QResizeEvent*) {
    FDirty = true;
}

QRegion TFormMultGraph::MoveCursorTo(int column) {
    // Returns an empty region when the cursor is disabled, already at this column, or nothing has
    // been rendered yet.
    if (!GraphCursor.CursorEnabled() || column == GraphCursor.PixelX || FRendered.isNull())
        return {};
    const QRect before = FUnderRect;
    GraphCursor.NearestValueIndex(column);
    // Pastes the clean pixels back over the old cursor first; an empty rect means no cursor was
    // drawn.
    if (!before.isEmpty()) {
        QPainter painter(&FRendered);
        painter.drawImage(before.topLeft(), FUnder);
    }
    drawCursor();
    // Both strips are repainted; for example, a cursor moving from columns 100–102 to 110–112
    // repaints those two strips and nothing between them.
    const QRegion changed = QRegion(before) + FUnderRect;
    update(changed);
    return changed;
}

void TFormMultGraph::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // A click on a marker leaves the cursor where it is; the signal is emitted either way.
    if (!MultGraph.MarkerAt(p.x(), p.y()))
        MoveCursorTo(p.x());
    emit mousePressed(event);
}

void TFormMultGraph::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (MultGraph.MarkerAt(p.x(), p.y())) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
        // Only a drag with the left button moves the cursor; a plain hover does not.
        if (event->buttons() & Qt::LeftButton)
            MoveCursorTo(p.x());
    }
    alarmHint(p);
    emit mouseMoved(event);
}

void TFormMultGraph::alarmHint(const QPoint& at) {
    const int row = MultGraph.Alarms.RowAt(at.x(), at.y());
    // Leaving every alarm row cancels a pending hint and restores the widget's own hint if an
    // alarm hint was up.
    if (row < 0) {
        FHintTimer.stop();
        if (FAlarmHintShown) {
            QToolTip::hideText();
            setToolTip(FFormHint);
            FAlarmHintShown = false;
        }
    } else if (!FAlarmHintShown) {
        FAlarmHint = MultGraph.Alarms.Hints[row];
        FHintPos = mapToGlobal(at);
        FHintTimer.start(AlarmHintMs);
    }
}

void TFormMultGraph::showAlarmHint() {
    // The tooltip becomes the alarm text as well, so Qt's own tooltip matches while the hint is
    // shown.
    setToolTip(FAlarmHint);
    QToolTip::showText(FHintPos, FAlarmHint, this);
    FAlarmHintShown = true;
    FHintTimer.stop();
}
