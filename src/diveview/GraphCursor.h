#pragma once
// The sample cursor of the profile chart: selects one sample of the first trace; the dive window
// reads ValueIndex. UpdatePosition places it (a layout step); Paint draws it after that.

#include "diveview/MultGr.h"

enum TCursorType { VerticalLine, PictureRect, CrossLine };

class TGraphCursor : public QObject {
    Q_OBJECT
public:
    explicit TGraphCursor(TMultGraph* graph) : FGraph(graph) {}

    QImage Picture() const { return FPicture; }
    void SetPicture(const QImage& value);
    TPen CursorStyle() const { return FCursorStyle; }
    void SetCursorStyle(const TPen& value);
    TCursorType CursorType() const { return FCursorType; }
    void SetCursorType(TCursorType value);
    bool CursorEnabled() const { return FCursorEnabled; }
    void SetCursorEnabled(bool value);
    double xPosition() const { return FxPosition; }
    double yPosition() const { return FyPosition; }

    int ValueIndex = 0;
    int PixelX = 0, PixelY = 0;
    bool Clamped = false;

    void NearestValueIndex(int column);
    void UpdatePosition();
    void Paint(platform::draw::Canvas& canvas) const;
    void Draw(platform::draw::Canvas& canvas);
    // Columns the cursor covers as drawn now (the strip a move repaints).
    QRect Extent() const;

signals:
    void changed();

private:
    QRect pictureRect() const;
    TMultGraph* FGraph;
    QImage FPicture;
    TPen FCursorStyle{Qt::black, 1};
    TCursorType FCursorType = VerticalLine;
    bool FCursorEnabled = true;
    double FxPosition = 0, FyPosition = 0;
};
