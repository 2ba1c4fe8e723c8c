/*
 * Turns left-button drags on the bar into calls of the moved callback, giving the pointer's
 * position in the bar's window; the window does the resizing. A press starts the drag and hides
 * any shown tool tip, each move reports a position, and the release reports the last one and ends
 * the drag.
 */
#include "diveview/ui/SplitBar.h"

#include <QMouseEvent>
#include <QToolTip>

TSplitBar::TSplitBar(Qt::Orientation orientation, std::function<void(int)> moved, QWidget* parent)
    : QFrame(parent), FOrientation(orientation), FMoved(std::move(moved)) {
    // Vertical bars separate columns and move left and right.
    if (orientation == Qt::Vertical) {
        setFixedWidth(3);
        setCursor(Qt::SplitHCursor);
    } else {
        setFixedHeight(3);
        setCursor(Qt::SplitVCursor);
    }
}

// Maps to the window rather than the parent, so positions stay comparable while the bar itself
// moves; a vertical bar 5 px in at window x 200 reports 205.
int TSplitBar::along(QMouseEvent* event) const {
    const QPoint p = mapTo(window(), event->position().toPoint());
    return FOrientation == Qt::Vertical ? p.x() : p.y();
}

void TSplitBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QFrame::mousePressEvent(event);
    FDragging = true;
    QToolTip::hideText();
}

void TSplitBar::mouseMoveEvent(QMouseEvent* event) {
    if (FDragging && FMoved)
        FMoved(along(event));
}

void TSplitBar::mouseReleaseEvent(QMouseEvent* event) {
    if (FDragging && FMoved)
        FMoved(along(event));
    FDragging = false;
}
