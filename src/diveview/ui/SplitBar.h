#pragma once
// A thin splitter bar that reports drags as positions in its window and leaves the resizing to
// the window: unlike Qt's splitter, the window can refuse a move that breaks its limits.
// Hints (tool tips) are off while a bar is dragged. UI thread only.

#include <QFrame>
#include <functional>

class TSplitBar : public QFrame {
    Q_OBJECT
public:
    // moved gets the pointer's position in the bar's window, along the bar's axis.
    TSplitBar(Qt::Orientation orientation, std::function<void(int)> moved, QWidget* parent);

    bool Dragging() const { return FDragging; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int along(QMouseEvent* event) const;

    Qt::Orientation FOrientation;
    std::function<void(int)> FMoved;
    bool FDragging = false;
};
