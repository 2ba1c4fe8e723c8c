/*
 * Keeps a cursor on one sample of the chart's first trace and draws it as a vertical line, a cross
 * or a stretched picture. Setters store a property and emit changed; the type and enabled setters
 * emit only on a real change. NearestValueIndex turns a pixel column into ValueIndex,
 * UpdatePosition turns ValueIndex into values and clamped pixels, and Paint and Extent use those
 * pixels, so UpdatePosition must run first, as Draw does.
 */
#include "diveview/GraphCursor.h"

void TGraphCursor::SetPicture(const QImage& value) {
    FPicture = value;
    emit changed();
}

void TGraphCursor::SetCursorStyle(const TPen& value) {
    FCursorStyle = value;
    emit changed();
}

void TGraphCursor::SetCursorType(TCursorType value) {
    if (FCursorType == value)
        return;
    FCursorType = value;
    emit changed();
}

void TGraphCursor::SetCursorEnabled(bool value) {
    if (FCursorEnabled == value)
        return;
    FCursorEnabled = value;
    emit changed();
}

// Keeps the latest sample whose column is at or left of column; at the first sample right of it,
// the left neighbour wins only when strictly nearer: samples at columns 10 and 20 with column 15
// give the right one. An empty trace leaves ValueIndex unchanged.
void TGraphCursor::NearestValueIndex(int column) {
    const TDoubleArray& x = FGraph->Trace(0)->X;
    if (x.empty())
        return;
    int index = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const int px = FGraph->XToPixel(x[i]);
        if (px <= column) {
            index = int(i);
            continue;
        }
        if (i > 0 && column - FGraph->XToPixel(x[i - 1]) < px - column)
            index = int(i) - 1;
        else
            index = i == 0 ? 0 : int(i);
        break;
    }
    ValueIndex = index;
}

void TGraphCursor::UpdatePosition() {
    const TTrace& t = *FGraph->Trace(0);
    const size_t n = std::min(t.X.size(), t.Y.size());
    if (n == 0)
        return;
    // ValueIndex is clamped to the shorter array, e.g. 57 with 50 samples reads sample 49.
    const size_t i = std::min<size_t>(std::max(ValueIndex, 0), n - 1);
    FxPosition = t.X[i];
    FyPosition = t.Y[i];
    const int x = FGraph->XToPixel(FxPosition), y = FGraph->YToPixel(t, FyPosition);
    const QRect& p = FGraph->PlotRect;
    PixelX = std::clamp(x, p.left(), p.x() + p.width());
    PixelY = std::clamp(y, p.top(), p.y() + p.height());
    Clamped = PixelX != x || PixelY != y;
}

QRect TGraphCursor::pictureRect() const {
    const QRect& p = FGraph->PlotRect;
    const int w = FPicture.width(), h = FPicture.height();
    if (w <= 0 || h <= 0)
        return {};
    // The picture gets at most a sixth of the plot's width, and its point two thirds across and
    // down lands on the cursor's pixel.
    const double s = std::min(p.width() / (6.0 * w), p.height() / (4.0 * w));
    const int rw = RoundEven(w * s), rh = RoundEven(h * s);
    return QRect(PixelX - RoundEven(2.0 * rw / 3), PixelY - RoundEven(2.0 * rh / 3), rw, rh);
}

void TGraphCursor::Paint(platform::draw::Canvas& canvas) const {
    const QRect& p = FGraph->PlotRect;
    // Restored at the end so the cursor's pen does not stay on the canvas.
    const platform::draw::Pen kept = canvas.pen();
    canvas.setPen(FCursorStyle);
    switch (FCursorType) {
    case PictureRect:
        canvas.stretchDraw(pictureRect(), FPicture, true);
        // At the dive's first samples the picture reaches left of the plot over the depth scale
        // (and at its last over the right-hand scales): their numbers are drawn again over it.
        canvas.setClip(pictureRect());
        FGraph->DrawYAxes(canvas);
        canvas.clearClip();
        break;
    case CrossLine:
        canvas.line(p.left(), PixelY, p.x() + p.width(), PixelY);
        // A cross draws its horizontal line, then shares the vertical one.
        [[fallthrough]];
    case VerticalLine:
        canvas.line(PixelX, p.top(), PixelX, p.y() + p.height());
        break;
    }
    canvas.setPen(kept);
}

void TGraphCursor::Draw(platform::draw::Canvas& canvas) {
    UpdatePosition();
    Paint(canvas);
}

QRect TGraphCursor::Extent() const {
    const QRect& p = FGraph->PlotRect;
    // At least one pixel of margin, even for a zero-width pen.
    const int w = std::max(1, FCursorStyle.width);
    switch (FCursorType) {
    case PictureRect:
        return pictureRect();
    case CrossLine:
        return QRect(p.left() - w, p.top() - w, p.width() + 2 * w + 1, p.height() + 2 * w + 1);
    case VerticalLine:
        break;
    }
    // A wide pen's round ends reach past the plot's top and bottom.
    return QRect(PixelX - w, p.top() - w, 2 * w + 1, p.height() + 2 * w + 1);
}
