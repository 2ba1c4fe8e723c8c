#include "diveview/ui/FormMultGraph.h"

#include "platform/draw/PainterCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cstring>

TFormMultGraph::TFormMultGraph(QWidget* parent) : QWidget(parent) {
    resize(250, 150);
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
    // Both images keep their memory while the size stays: a fresh image of this size costs more
    // in page faults than drawing the chart.
    if (FClean.size() != size()) {
        FClean = QImage(size(), QImage::Format_RGB32);
        FRendered = QImage(size(), QImage::Format_RGB32);
    }
    {
        QPainter painter(&FClean);
        platform::draw::PainterCanvas canvas(painter);
        MultGraph.Layout(rect(), canvas);
        MultGraph.Paint(canvas);
    }
    if (!FClean.isNull())
        std::memcpy(FRendered.bits(), FClean.constBits(), size_t(FClean.sizeInBytes()));
    if (GraphCursor.CursorEnabled()) {
        QPainter painter(&FRendered);
        platform::draw::PainterCanvas canvas(painter);
        GraphCursor.Draw(canvas);
    }
    FDirty = false;
}

void TFormMultGraph::Redraw() {
    render();
    update();
}

void TFormMultGraph::paintEvent(QPaintEvent* event) {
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
    if (!GraphCursor.CursorEnabled() || column == GraphCursor.PixelX || FRendered.isNull())
        return {};
    const QRect before = GraphCursor.Extent();
    GraphCursor.NearestValueIndex(column);
    QPainter painter(&FRendered);
    // Restore the old strip from the clean copy, then draw the cursor at its new place.
    painter.drawImage(before, FClean, before);
    platform::draw::PainterCanvas canvas(painter);
    GraphCursor.Draw(canvas);
    const QRegion changed = (QRegion(before) + GraphCursor.Extent()) & rect();
    update(changed);
    return changed;
}

void TFormMultGraph::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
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
        if (event->buttons() & Qt::LeftButton)
            MoveCursorTo(p.x());
    }
    alarmHint(p);
    emit mouseMoved(event);
}

void TFormMultGraph::alarmHint(const QPoint& at) {
    const int row = MultGraph.Alarms.RowAt(at.x(), at.y());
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
    setToolTip(FAlarmHint);
    QToolTip::showText(FHintPos, FAlarmHint, this);
    FAlarmHintShown = true;
    FHintTimer.stop();
}
