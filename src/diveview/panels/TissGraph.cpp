/*
 * Lays out and paints the tissue panel. FitGrid picks the font and the grid rectangle, and Arrange
 * places the eight bars on a 25-unit grid. PrepareGrid paints the grid picture into Bitmap, and
 * screen bars copy their empty parts from it. So PaintScreen runs Arrange, then PrepareGrid, then
 * the bars.
 */
#include "diveview/panels/TissGraph.h"

#include "diveview/panels/PanelGeometry.h"
#include "platform/draw/Colors.h"
#include "platform/draw/PainterCanvas.h"

#include <QPainter>
#include <algorithm>

using panels::BarLevel;
using panels::BottomOf;
using panels::Edges;
using panels::RightOf;
using panels::RoundEven;

void TBarGround::SetValue(int value) {
    FValue = std::min(value, 100);
}

void TBarGround::Draw(platform::draw::Canvas& canvas) const {
    const QColor saved = canvas.brush();
    const int top = Rect.top(), bottom = BottomOf(Rect), left = Rect.left(), right = RightOf(Rect);
    const int level = BarLevel(top, bottom, FValue);
    if (!Printing && level > top) {
        const QRect empty = Edges(left, top, right, level);
        canvas.stretchDraw(empty, FGraph->Bitmap.copy(empty));
    }
    if (bottom > level)
        canvas.fillRect(Edges(left, level, right, bottom), BarBrush);
    // The brush is restored, so callers see it unchanged.
    canvas.setBrush(saved);
}

TTissGraph::TTissGraph()
    : Bars{TBarGround(this), TBarGround(this), TBarGround(this), TBarGround(this),
           TBarGround(this), TBarGround(this), TBarGround(this), TBarGround(this)},
      BitmapColor(platform::draw::ColorFromInt(platform::draw::clBtnFace)) {}

double TTissGraph::FitGrid(const QRect& r, platform::draw::Canvas& canvas) {
    canvas.setFont(TissFont);
    const int height = r.height(), width = r.width();
    platform::draw::Font font = canvas.font();
    if (height < 10 * font.height || width < 20 * font.height) {
        // Uses whichever side limits: height / 10 for wide panels, width / 20 otherwise.
        const int fitted = width > 2 * height ? height / 10 : width / 20;
        // A height of 0 would mean the platform's default font, which is larger.
        const int points = panels::PointSizeOf(std::max(1, fitted));
        // Goes through whole points, so the result can differ from fitted. 8 gives 6 pt and 8 px,
        // while 10 gives 7.5, which rounds to 8 pt and then 11 px.
        font.height = std::max(1, panels::PixelHeightOf(points));
        if (points < 8)
            font.face = QString::fromLatin1(panels::kSmallFontsFace);
        canvas.setFont(font);
    }
    const int h = font.height;
    // Three font heights on the left for the percent scale; two below for the captions.
    FGrid = Edges(r.left() + 3 * h, r.top() + h, RightOf(r) - 2 * h, BottomOf(r) - 2 * h);
    const double u = unit();
    // QRect's right is inclusive, hence the -1; the width becomes round(25 u).
    FGrid.setRight(RoundEven(FGrid.left() + 25 * u) - 1);
    return u;
}

int TTissGraph::LegibleHeight() const {
    const int wanted = std::min(platform::draw::kLegibleTextHeight, TissFont.height);
    // Below ten font heights the font follows the height, passing through whole points.
    int height = 1;
    // Stops at ten font heights, where FitGrid stops shrinking. For a wanted 11 pixels, 99 gives 9
    // pixels and 100 gives 11, so the result is 100.
    while (height < 10 * TissFont.height &&
           panels::PixelHeightOf(panels::PointSizeOf(std::max(1, height / 10))) < wanted)
        ++height;
    return height;
}

void TTissGraph::Arrange(const QRect& r, platform::draw::Canvas& canvas) {
    FDrawable = r.width() > 0 && r.height() > 0;
    if (!FDrawable)
        return;
    const double u = FitGrid(r, canvas);
    // The margins can swallow a small panel: the grid needs more than five font heights of width
    // and three of height.
    FDrawable = FGrid.width() > 0 && FGrid.height() > 0;
    if (!FDrawable)
        return;
    // Each bar is 2 units wide with 1 unit between bars, so bars cover units 1 to 24 of 25.
    const int steps[] = {1, 4, 7, 10, 13, 16, 19, 22};
    for (int i = 0; i < 8; ++i) {
        const int left = FGrid.left() + RoundEven(u * steps[i]);
        Bars[i].Rect = Edges(left, FGrid.top(), left + RoundEven(2 * u), BottomOf(FGrid));
    }
}

void TTissGraph::DrawLabels(platform::draw::Canvas& canvas) const {
    if (!FDrawable)
        return;
    const int h = canvas.font().height;
    const int step = RoundEven(FGrid.height() / 4.0);
    // The first label sits at the bottom, offset by half a font height, and each next label is a
    // quarter of the grid higher.
    const int x = FGrid.left() - h / 3;
    int y = BottomOf(FGrid) - h / 2;
    for (const char* text : {"0%", "25%", "50%", "75%", "100%"}) {
        const QString label = QString::fromLatin1(text);
        canvas.textOut(x - canvas.textWidth(label), y, label);
        y -= step;
    }
    const double u = unit();
    const int top = BottomOf(FGrid) + h / 2;
    // Each caption is centred under a pair of bars: 3.5 lies between bars 1-3 and 4-6, and 9.5
    // between 7-9 and 10-12.
    const std::pair<const QString*, int> captions[] = {
        {&CNS, FGrid.left() + RoundEven(3.5 * u)},
        {&Skin, FGrid.left() + RoundEven(9.5 * u)},
        {&Musc, RightOf(FGrid) - RoundEven(9.5 * u)},
        {&Bone, RightOf(FGrid) - RoundEven(3.5 * u)}};
    for (const auto& [text, centre] : captions)
        canvas.textOut(centre - canvas.textWidth(*text) / 2, top, *text);
}

void TTissGraph::PrepareGrid(int height, int width) {
    // The bitmap is filled only when reallocated; later calls paint over it.
    if (Bitmap.width() != width || Bitmap.height() != height) {
        Bitmap = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
        Bitmap.fill(BitmapColor);
    }
    if (Bitmap.isNull() || !FDrawable)
        return;
    QPainter painter(&Bitmap);
    platform::draw::PainterCanvas painterCanvas(painter);
    platform::draw::Canvas& canvas = painterCanvas;
    // The coordinates themselves are scaled: the picture overhangs the grid more to the right
    // and below than to the left and above.
    canvas.stretchDraw(Edges(RoundEven(0.9 * FGrid.left()), RoundEven(0.9 * FGrid.top()),
                             RoundEven(1.1 * RightOf(FGrid)), RoundEven(1.1 * BottomOf(FGrid))),
                       TissGrid);
    DrawGridOutline(canvas);
}

void TTissGraph::DrawBars(platform::draw::Canvas& canvas) const {
    if (!FDrawable)
        return;
    for (const TBarGround& bar : Bars)
        bar.Draw(canvas);
}

void TTissGraph::DrawGridOutline(platform::draw::Canvas& canvas) const {
    if (!FDrawable)
        return;
    const QColor saved = canvas.brush();
    // Cleared so the rectangle is not filled over the bars.
    canvas.setBrushClear();
    canvas.rectangle(FGrid);
    canvas.setBrush(saved);
}

void TTissGraph::PaintScreen(platform::draw::Canvas& canvas, const QRect& client) {
    canvas.setBrushClear();
    Arrange(client, canvas);
    PrepareGrid(client.height(), client.width());
    DrawLabels(canvas);
    if (!FDrawable)
        return;
    // Only the grid's own area of Bitmap is shown, so the overhanging picture stays hidden.
    canvas.stretchDraw(FGrid, Bitmap.copy(FGrid));
    DrawBars(canvas);
    DrawGridOutline(canvas);
}
