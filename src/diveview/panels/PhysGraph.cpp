/*
 * Lays out and paints the physiology panel on a grid of columns by 14 rows. Arrange fixes every
 * rectangle, and the Draw steps read them, so Arrange comes first. PrepareBackground paints the
 * panel colour and the bar-back picture into Bitmap. When not printing, each bar copies its empty
 * part from that Bitmap, so PrepareBackground must run before DrawBars. TachoPosition turns a
 * consumption into the degrees held in Arrow.Position.
 */
#include "diveview/panels/PhysGraph.h"

#include "diveview/panels/PanelGeometry.h"
#include "platform/draw/Colors.h"
#include "platform/draw/PainterCanvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

using panels::BarLevel;
using panels::BottomOf;
using panels::Edges;
using panels::RightOf;
using panels::RoundEven;

void TBar::SetValue(int value) {
    // Only the upper end is limited; negative values are kept, and BarLevel holds them at the
    // bar's bottom.
    FValue = std::min(value, 100);
}

void TBar::Draw(platform::draw::Canvas& canvas) const {
    // The brush is restored at the end, so callers see it unchanged.
    const QColor saved = canvas.brush();
    const int top = Rect.top(), bottom = BottomOf(Rect), left = Rect.left(), right = RightOf(Rect);
    const int level = BarLevel(top, bottom, FValue);
    // Bitmap is the size of the panel, so the same rectangle picks out the background exactly
    // behind the bar.
    if (!Printing && level > top) {
        const QRect empty = Edges(left, top, right, level);
        canvas.stretchDraw(empty, FGraph->Bitmap.copy(empty));
    }
    // At value 100 the level is the top and the whole bar is filled; at 0 or below it is the
    // bottom and nothing is filled.
    if (bottom > level)
        canvas.fillRect(Edges(left, level, right, bottom), BarBrush);
    canvas.line(left, top, left, bottom);
    canvas.line(left, bottom, right, bottom);
    canvas.line(right, bottom, right, top);
    canvas.line(right, top, left, top);
    canvas.setBrush(saved);
}

double TArrow::Angle() const {
    const int range = MaxValue - MinValue;
    // Position is scaled by MaxRotation / (MaxValue - MinValue); with the defaults, 360 / 360,
    // Position is taken as degrees.
    const int turned = range == 0 ? 0 : RoundEven(double(Position) / range * MaxRotation);
    // MinPosition 90 turns position 0 to -pi/2, pointing down; position 90 gives -pi, pointing
    // left, so growth runs clockwise on the screen.
    return -(turned + MinPosition) / 360.0 * 2 * std::numbers::pi;
}

QPoint TArrow::Tip() const {
    const double a = Angle();
    return {CenterX + RoundEven(std::cos(a) * Length), CenterY - RoundEven(std::sin(a) * Length)};
}

void TArrow::Draw(platform::draw::Canvas& canvas) const {
    const double a = Angle();
    // Angle in radians between the shaft and each barb.
    const double wing = 0.15707963;
    // e is both the hub's radius and the shaft's start, measured from the centre.
    const int cx = CenterX, cy = CenterY, l = Length, e = Length / 10;
    auto at = [&](double angle, double length) {
        return QPoint(cx + RoundEven(std::cos(angle) * length),
                      cy - RoundEven(std::sin(angle) * length));
    };
    const QPoint tip = Tip();
    const QPoint left(cx + RoundEven(std::cos(a - wing) / 4 * l * 3),
                      cy - RoundEven(std::sin(a - wing) / 4 * l * 3));
    const QPoint right(cx + RoundEven(std::cos(a + wing) / 4 * l * 3),
                       cy - RoundEven(std::sin(a + wing) / 4 * l * 3));
    const QPoint notch(cx + RoundEven(std::cos(a) / 5 * l * 4),
                       cy - RoundEven(std::sin(a) / 5 * l * 4));
    const QColor saved = canvas.brush();
    canvas.setBrush(ArrowBrush);
    platform::draw::Pen pen = canvas.pen();
    pen.color = ArrowBrush;
    canvas.setPen(pen);
    const QPoint hub = at(a, e);
    canvas.line(hub.x(), hub.y(), notch.x(), notch.y());
    // Barbs sit at three quarters of the length and the notch at four fifths, giving an arrowhead
    // with a notched back.
    canvas.polygon({tip, left, notch, right});
    canvas.ellipse(Edges(cx - e, cy - e, cx + e, cy + e));
    canvas.setBrush(saved);
    // The brush gets its old colour back, but the pen is left black.
    pen.color = Qt::black;
    canvas.setPen(pen);
}

TPhysGraph::TPhysGraph() : Color(platform::draw::ColorFromInt(platform::draw::clBtnFace)) {}

int TPhysGraph::LegibleHeight() const {
    const int wanted = std::min(platform::draw::kLegibleTextHeight, PhysFont.height);
    // The captions are held to two rows' height.
    int height = 1;
    // DrawLabels caps the font at two rows, 2 * height / 14. For a wanted 12 pixels, 80 gives 11
    // and 81 gives 12, so the result is 81.
    while (RoundEven(2.0 * height / kRows) < wanted)
        ++height;
    return height;
}

void TPhysGraph::Arrange(const QRect& r) {
    // 18 columns hold the captions, bar back and margins; the dial needs 11 more.
    FColumns = TachoVisible ? 29 : 18;
    FDrawable = r.width() > 0 && r.height() > 0;
    if (!FDrawable)
        return;
    double c = double(r.width()) / FColumns;
    const double e = double(r.height()) / kRows;
    if (TachoVisible) {
        int d;
        // The dial is 12 columns or 9 rows across, whichever is smaller. When the rows limit it,
        // columns are removed, which widens the rest. Example: width 290, height 140 gives c = 10
        // and e = 10; 90 < 120 removes 3 columns, leaving 26, c = 11.15 and d = 90.
        if (9 * e >= 12 * c) {
            d = RoundEven(12 * c);
        } else {
            FColumns -= RoundEven((12 * c - 9 * e) / c);
            c = double(r.width()) / FColumns;
            d = RoundEven(9 * e);
        }
        // The dial starts FColumns - 16 columns from the right. In the 12-column case that is 13
        // columns, which leaves one column of margin.
        const int dialLeft = RightOf(r) - RoundEven((FColumns - 16) * c);
        const int dialBottom = BottomOf(r) - RoundEven(4 * e);
        FDialRect = Edges(dialLeft, dialBottom - d, dialLeft + d, dialBottom);
        FDialLabelRect = Edges(dialLeft + RoundEven(d / 3.0), BottomOf(r) - RoundEven(3 * e),
                               dialLeft + d - RoundEven(d / 3.0), BottomOf(r) - RoundEven(0.5 * e));
        Arrow.CenterX = dialLeft + d / 2;
        Arrow.CenterY = FDialRect.top() + d / 2;
        // 0.4 d keeps the tip inside the face's radius of 0.5 d.
        Arrow.Length = RoundEven(0.4 * d);
    }
    const int backLeft = r.left() + RoundEven(5 * c);
    // Columns 5 to 15, reaching half a row beyond the bars at top and bottom.
    FBarBackRect = Edges(backLeft, r.top() + RoundEven(0.5 * e), backLeft + RoundEven(10 * c),
                         BottomOf(r) - RoundEven(3.5 * e));
    const int labelLeft = r.left() + RoundEven(6 * c);
    FBarLabelRect = Edges(labelLeft, BottomOf(r) - RoundEven(3 * e), labelLeft + RoundEven(8 * c),
                          BottomOf(r) - RoundEven(0.5 * e));
    // Bars span rows 1 to 10, at columns 6, 9 and 12, each two columns wide.
    const int barTop = r.top() + RoundEven(e), barBottom = BottomOf(r) - RoundEven(4 * e);
    const int barWidth = RoundEven(2 * c);
    const double columns[] = {6, 9, 12};
    TBar* bars[] = {&Bubble, &Temp, &Power};
    for (int i = 0; i < 3; ++i) {
        const int left = r.left() + RoundEven(columns[i] * c);
        bars[i]->Rect = Edges(left, barTop, left + barWidth, barBottom);
    }
}

void TPhysGraph::DrawLabels(platform::draw::Canvas& canvas, const QRect& r) {
    if (!FDrawable)
        return;
    canvas.setFont(PhysFont);
    const int widest =
        std::max({canvas.textWidth(LbHuge), canvas.textWidth(LbBig), canvas.textWidth(LbNormal)});
    const double c = double(r.width()) / FColumns;
    const double e = double(r.height()) / kRows;
    platform::draw::Font font = canvas.font();
    // Captions are right-aligned at column 5, and 4 columns leaves one column of margin to the
    // left.
    const bool tooWide = widest > RoundEven(4 * c);
    if (tooWide || 2 * e < font.height) {
        int f = tooWide ? RoundEven(3 * c / 4) : font.height;
        // Never taller than two rows; LegibleHeight relies on this cap.
        if (f > 2 * e)
            f = RoundEven(2 * e);
        // Only shrinks the font, never enlarges it. The canvas keeps the new font after this call.
        if (f < font.height) {
            // A height of 0 would mean the platform's default font, which is larger.
            font.height = std::max(1, f);
            if (panels::PointSizeOf(font.height) < 8)
                font.face = QString::fromLatin1(panels::kSmallFontsFace);
            canvas.setFont(font);
        }
    }
    const int h = canvas.font().height;
    const int x = r.left() + RoundEven(5 * c);
    // The three captions mark the bar's top (row 1), its middle (row 5.5) and its bottom (row 10).
    canvas.textOut(x - canvas.textWidth(LbHuge), r.top() + RoundEven(e), LbHuge);
    canvas.textOut(x - canvas.textWidth(LbBig), r.top() + RoundEven(5.5 * e) - h / 2, LbBig);
    canvas.textOut(x - canvas.textWidth(LbNormal), BottomOf(r) - RoundEven(4 * e) - h, LbNormal);
}

void TPhysGraph::PrepareBackground(int height, int width) {
    // The bitmap is reallocated only when the size changes, but it is repainted on every call.
    if (Bitmap.width() != width || Bitmap.height() != height)
        Bitmap = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    if (Bitmap.isNull() || !FDrawable)
        return;
    QPainter painter(&Bitmap);
    platform::draw::PainterCanvas painterCanvas(painter);
    platform::draw::Canvas& canvas = painterCanvas;
    // Covers the whole bitmap when PanelRect starts at the origin, as PaintScreen's client
    // rectangle does.
    canvas.fillRect(PanelRect, Color);
    canvas.stretchDraw(FBarBackRect, PictBarBack);
}

void TPhysGraph::DrawBarLabelsAndDial(platform::draw::Canvas& canvas) {
    if (!FDrawable)
        return;
    canvas.stretchDraw(FBarLabelRect, PictBarLb);
    DrawDial(canvas);
}

void TPhysGraph::DrawDial(platform::draw::Canvas& canvas) {
    if (!TachoVisible || !FDrawable)
        return;
    // The face goes first, so the arrow is painted over it.
    canvas.stretchDraw(FDialRect, MetricTacho ? PictTachoMet : PictTachoImp);
    Arrow.Draw(canvas);
    canvas.stretchDraw(FDialLabelRect, PictTachoLb);
}

void TPhysGraph::DrawBars(platform::draw::Canvas& canvas) const {
    if (!FDrawable)
        return;
    Bubble.Draw(canvas);
    Temp.Draw(canvas);
    Power.Draw(canvas);
}

void TPhysGraph::PaintScreen(platform::draw::Canvas& canvas, const QRect& client) {
    PanelRect = client;
    Arrange(client);
    if (!FDrawable)
        return;
    canvas.fillRect(client, Color);
    canvas.setBrush(Color);
    DrawLabels(canvas, client);
    // Must come before DrawBars, whose empty parts copy from Bitmap.
    PrepareBackground(client.height(), client.width());
    DrawBarLabelsAndDial(canvas);
    DrawBars(canvas);
}

int TachoPosition(double consumption, bool metric) {
    // Both cases take litres. The imperial dial turns once for 67.96 litres, which is 2.4 cubic
    // feet: 33.98 litres gives 180 degrees, read as 1.2.
    const double degrees = metric ? consumption * 6 : consumption * 360 / 67.9604318208;
    if (!std::isfinite(degrees))
        return degrees > 0 ? 355 : 0;
    // Stops at 355 so the arrow never comes back round to 0.
    return RoundEven(std::clamp(degrees, 0.0, 355.0));
}
