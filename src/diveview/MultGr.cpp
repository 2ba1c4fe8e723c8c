// The profile chart: construction, markers, coordinates, layout and the drawing steps.

#include "diveview/MultGr.h"

#include "platform/draw/Colors.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <cmath>
#include <cstring>

// Warnings from drawing, such as a trace whose X and Y lengths differ, go to this category.
Q_LOGGING_CATEGORY(lcChart, "fathomlog.chart")

using platform::draw::Canvas;

namespace {

// Rectangles are kept with exclusive right and bottom edges, as the layout rules count them.
int R(const QRect& r) {
    return r.x() + r.width();
}
int Bt(const QRect& r) {
    return r.y() + r.height();
}
// Takes exclusive right and bottom edges: Edges(10, 20, 30, 50) is 20 wide and 30 high.
QRect Edges(int l, int t, int r, int b) {
    return QRect(l, t, r - l, b - t);
}

// The stored palette's green is the dark one.
const QColor kDarkGreen(0, 128, 0);

// a - (a - b) * (c - d) / (e - f) on 64 bits: far outside a zoomed plot the product leaves 32 bits.
// The quotient truncates toward zero.
long long Cross(long long a, long long b, long long c, long long d, long long e, long long f) {
    // Gives the first axis's value where the other axis reaches d along a segment; e.g. a=0,
    // b=100, c=e=0, f=200, d=50 gives 0 - (-100)(-50)/(-200) = 25.
    return a - (a - b) * (c - d) / (e - f);
}

} // namespace

// Creates the x axis and four traces of random samples, the first and last scaled on the left, the
// other two on the right; the first trace is the one the plot's left edge, grid rows and alarm
// icons are placed from.
TMultGraph::TMultGraph() : FXAxis(std::make_unique<TXAxis>(this, QStringLiteral("x-Axis"))) {
    Color = platform::draw::ColorFromInt(platform::draw::clBtnFace);
    CaptionFont.face = QStringLiteral("Arial");
    newTrace(QStringLiteral("Trace 0"), 51, 0.2, QColor(0, 0, 128), aLeft);
    newTrace(QStringLiteral("Trace 1"), 51, 0.2, Qt::red, aRight);
    newTrace(QStringLiteral("Trace 2"), 51, 0.2, Qt::cyan, aRight);
    newTrace(QStringLiteral("Trace 3"), 51, 0.2, Qt::black, aLeft);
    connect(FXAxis.get(), &TAxis::changed, this, &TMultGraph::Changed);
    for (int i = 0; i < 3; ++i)
        connect(Traces[i].get(), &TAxis::changed, this, &TMultGraph::Changed);
}

TMultGraph::~TMultGraph() = default;

TTrace* TMultGraph::newTrace(const QString& caption, int points, double step, const QColor& color,
                             TLeftRight alignment) {
    // Fills points samples spaced step apart from x = 0, each y a random value 0 to 9.99 in
    // hundredths; the graph owns the trace, and the returned pointer stays valid until the trace
    // is removed, since vector growth moves only the owning pointers.
    auto trace = std::make_unique<TTrace>(this, caption);
    for (int i = 0; i < points; ++i)
        trace->AddPoint(i * step, QRandomGenerator::global()->bounded(1000) / 100.0);
    trace->SetTraceStyle(TPen{color});
    trace->SetTextColor(color);
    trace->SetTAlignment(alignment);
    Traces.push_back(std::move(trace));
    return Traces.back().get();
}

void TMultGraph::SetxGrids(int value) {
    // Kept at least 1 because layout and drawing divide ranges and plot sizes by the grid counts.
    FxGrids = std::max(1, value);
    Changed();
}
void TMultGraph::SetyGrids(int value) {
    FyGrids = std::max(1, value);
    Changed();
}
void TMultGraph::SetShowGrid(TGridSet value) {
    ShowGrid = value;
    Changed();
}
void TMultGraph::SetColor(const QColor& value) {
    Color = value;
    Changed();
}
void TMultGraph::SetTImage(const QImage& value) {
    TImage = value;
    Changed();
}
void TMultGraph::SetFrameStyle(const TPen& value) {
    FrameStyle = value;
    Changed();
}
void TMultGraph::SetGridStyle(const TPen& value) {
    GridStyle = value;
    Changed();
}
void TMultGraph::SetNumberFont(const TFont& value) {
    NumberFont = value;
    Changed();
}
void TMultGraph::SetCaptionFont(const TFont& value) {
    CaptionFont = value;
    Changed();
}

// Only counts of 4 or more are applied; smaller values leave the traces alone but still signal
// Changed. Added traces get 21 dark green samples 0.5 apart and a maximum of 10.
void TMultGraph::SetNTraces(int value) {
    if (value >= 4) {
        while (NTraces() > value)
            Traces.pop_back();
        while (NTraces() < value) {
            TTrace* t =
                newTrace(QStringLiteral("Trace #%1").arg(NTraces()), 21, 0.5, kDarkGreen, aLeft);
            t->SetMax(10);
        }
    }
    Changed();
}

// The color becomes the marker's pen, fill and label color; a null trace means positions are read
// against the first trace, and kinds 0 and 3 then draw no shape.
TMarker* TMultGraph::AddMarker(int kind, const QColor& color, TTrace* trace) {
    auto m = std::make_unique<TMarker>(this);
    m->Kind = static_cast<unsigned char>(kind);
    m->MarkerStyle.color = color;
    m->Brush = color;
    m->InfoFont.color = color;
    m->Trace = trace;
    Markers.push_back(std::move(m));
    return Markers.back().get();
}

void TMultGraph::DeleteMarker(int index) {
    if (index < 0 || index >= int(Markers.size()))
        return;
    // A deleted marker must not stay as HitMarker, which would then point to freed memory;
    // out-of-range indexes are ignored.
    if (HitMarker == Markers[index].get())
        HitMarker = nullptr;
    Markers.erase(Markers.begin() + index);
}

void TMultGraph::ClearMarkers() {
    Markers.clear();
    HitMarker = nullptr;
}

// Copies are bound to this chart's first trace rather than the source's trace pointer, which
// belongs to the other chart; LabelRect is not copied, so the next Layout places the labels.
void TMultGraph::AssignMarkers(const TMultGraph& source) {
    ClearMarkers();
    for (const auto& s : source.Markers) {
        TMarker* m = AddMarker(s->Kind, s->MarkerStyle.color, Traces.front().get());
        m->MarkerStyle.color = s->MarkerStyle.color;
        m->Brush = s->Brush;
        m->InfoFont = s->InfoFont;
        m->Visible = s->Visible;
        m->xPosition = s->xPosition, m->yPosition = s->yPosition;
        m->xConnect = s->xConnect, m->yConnect = s->yConnect;
        m->InfoStr = s->InfoStr;
        m->Number = s->Number;
        m->ShowLabel = s->ShowLabel;
    }
}

// Tests against each label rectangle from the last layout, edges excluded; when several labels
// contain the point, HitMarker ends on the last one in the list, and a miss leaves it as it was.
bool TMultGraph::MarkerAt(int x, int y) {
    if (!DetectMarkers)
        return false;
    bool hit = false;
    for (const auto& m : Markers) {
        const QRect& r = m->LabelRect;
        if (!r.isEmpty() && x > r.left() && x < R(r) && y > r.top() && y < Bt(r)) {
            HitMarker = m.get();
            hit = true;
        }
    }
    return hit;
}

// Moves the label anchor in data units so the text and a blank fit the x range and it stays two
// half font heights from the trace's Min and Max; returns whether it moved, false when the plot
// has no width.
bool TMultGraph::KeepMarkerLabelInside(TMarker& marker, Canvas& canvas) const {
    const int width = PlotRect.width();
    const TTrace* trace = marker.Trace ? marker.Trace : Traces.front().get();
    if (width <= 0)
        return false;
    canvas.setFont(marker.InfoFont);
    const double xMin = FXAxis->Min(), xMax = FXAxis->Max();
    // Pixels to data units at the current scale: a 60-pixel text on a 600-pixel plot showing 0 to
    // 50 is 5 units wide.
    const double w = canvas.textWidth(marker.InfoStr + QLatin1Char(' ')) * (xMax - xMin) / width;
    const int rows = BandTop() - PlotRect.top();
    // A size, not a direction: the depth scale runs from its Min at the bottom up to a smaller Max.
    const double v =
        rows > 0 ? (marker.InfoFont.height / 2.0) * std::abs(trace->Max() - trace->Min()) / rows
                 : 0;
    const double x0 = marker.xConnect, y0 = marker.yConnect;
    // Right bound first, then left, so a text wider than the whole range ends up at xMin.
    if (marker.xConnect > xMax - w)
        marker.xConnect = xMax - w;
    if (marker.xConnect < xMin)
        marker.xConnect = xMin;
    // With Min the larger, bottom value, these keep the anchor at most Min - 2v and at least Max +
    // 2v.
    if (trace->Min() < marker.yConnect + 2 * v)
        marker.yConnect = trace->Min() - 2 * v;
    if (trace->Max() > marker.yConnect - 2 * v)
        marker.yConnect = trace->Max() + 2 * v;
    return x0 != marker.xConnect || y0 != marker.yConnect;
}

// --- coordinates

int TMultGraph::XToPixel(double x) const {
    // Linear from Min..Max onto left..left+width with rounding: Min 0, Max 60, plot at 100 and 600
    // wide gives 250 for x = 15. A zero range puts everything on the left edge; values outside the
    // range map outside the plot.
    const double range = FXAxis->Max() - FXAxis->Min();
    if (range == 0)
        return PlotRect.left();
    return PlotRect.left() + RoundEven((x - FXAxis->Min()) * PlotRect.width() / range);
}

// Measured up from BandTop, not the plot's bottom, so traces stay above the alarm rows: Min maps
// to BandTop, Max to the plot's top, and a zero range to BandTop.
int TMultGraph::YToPixel(const TTrace& trace, double y) const {
    const int b = BandTop();
    const double range = trace.Max() - trace.Min();
    if (range == 0)
        return b;
    return b - RoundEven((y - trace.Min()) * (b - PlotRect.top()) / range);
}

// Unrounded inverse of XToPixel; a plot of no width gives 0, as PixelToY does for a zero height
// above the band.
double TMultGraph::PixelToX(int column) const {
    if (PlotRect.width() <= 0)
        return 0;
    return FXAxis->Min() +
           (column - PlotRect.left()) * (FXAxis->Max() - FXAxis->Min()) / PlotRect.width();
}

double TMultGraph::PixelToY(int row, const TTrace& trace) const {
    const int b = BandTop();
    if (b - PlotRect.top() <= 0)
        return 0;
    return trace.Min() + (b - row) * (trace.Max() - trace.Min()) / (b - PlotRect.top());
}

// Includes the exclusive right and bottom edges, so clipSegment's crossings on those edges count
// as inside.
bool TMultGraph::InPlotRect(int x, int y) const {
    return x >= PlotRect.left() && x <= R(PlotRect) && y >= PlotRect.top() && y <= Bt(PlotRect);
}

QRect TMultGraph::AlarmBand() const {
    return Edges(PlotRect.left(), BandTop(), R(PlotRect), Bt(PlotRect));
}

// --- layout

void TMultGraph::Layout(const QRect& area, Canvas& canvas) {
    // Computes everything the drawing steps read: trace scales, the plot, the alarm band, the
    // label font size, alarm icons and marker labels, plus each trace's Legend and FXLabels.
    AreaRect = area;
    Fh = NumberFont.height;
    Fhc = CaptionFont.height;
    int usedLeft = 0, usedRight = 0;
    // Placed from last trace to first, each outside the previous, so the first trace's scale ends
    // up next to the plot on its side.
    for (int i = NTraces() - 1; i >= 0; --i) {
        TTrace& t = *Traces[i];
        t.Legend.clear();
        int w = 0;
        if (t.Visible() & vNumbers) {
            const double step = (t.Max() - t.Min()) / FyGrids;
            canvas.setFont(NumberFont);
            int widest = 0;
            // One label per grid line including both ends; the scale is the widest label plus one
            // font height, plus a caption height: widest 30, Fh 12 and Fhc 14 give 56.
            for (int j = 0; j <= FyGrids; ++j) {
                t.Legend << t.Label(GridValue(t.Min(), step, j));
                widest = std::max(widest, canvas.textWidth(t.Legend.back()));
            }
            w = widest + Fh;
        }
        if (t.Visible() & vCaption)
            w += Fhc;
        if (t.TAlignment() == aLeft) {
            const int l = area.left() + usedLeft;
            // The extra pixel overlaps the next scale by one, as usedLeft grows by w only.
            t.ScaleRect = Edges(l, area.top(), l + w + 1, Bt(area));
            usedLeft += w;
        } else {
            const int r = R(area) - usedRight;
            t.ScaleRect = Edges(r - w - 1, area.top(), r, Bt(area));
            usedRight += w;
        }
    }
    // The plot starts half a font height inside the innermost scales and one font height from the
    // top, leaving two number heights and a caption height below for the x labels.
    PlotRect = Edges(R(Traces.front()->ScaleRect) + Fh / 2, area.top() + Fh,
                     R(area) - usedRight - Fh / 2, Bt(area) - 2 * Fh - Fhc);
    const int n = Alarms.VisibleRows();
    // Each visible alarm row gets a twentieth of the plot's height, plus two more above the first:
    // 400 high with 3 rows gives 20 * 5 = 100.
    AlarmBandHeight = n > 0 ? (PlotRect.height() / 20) * (n + 2) : 0;
    // One label per grid row must fit above the band: 300 rows over 10 grids allow 30, so a
    // 12-pixel font keeps 12.
    LabelFontHeight = std::min(Fh, (BandTop() - PlotRect.top()) / FyGrids);

    // X labels that would reach their neighbour shrink the label font. A label is centred on its
    // number, the unit after it; a blank between neighbours keeps them apart.
    FXLabels.clear();
    canvas.setFont(NumberFont);
    const double division = double(PlotRect.width()) / FxGrids;
    const double xStep = (FXAxis->Max() - FXAxis->Min()) / FxGrids;
    const int blank = canvas.textWidth(QStringLiteral(" "));
    int lastTail = 0; // the previous label's reach right of its tick
    for (int i = 0; i <= FxGrids; ++i) {
        FXLabels.push_back(FXAxis->Label(FXAxis->Min() + i * xStep));
        const int width = canvas.textWidth(FXLabels.back());
        const int number = canvas.textWidth(
            FXLabels.back().left(FXLabels.back().size() - FXAxis->AxisUnit().size()));
        const int head = number / 2;
        if (i > 0) {
            const int reach = lastTail + head + blank;
            // The font shrinks in proportion to the overlap: division 50, reach 75 and Fh 12 give
            // floor(12 * 50 / 75) = 8.
            if (reach > division && Fh > 0)
                LabelFontHeight =
                    std::min(LabelFontHeight, std::max(1, int(std::floor(Fh * division / reach))));
        }
        // Everything right of the number's centre: its second half and the unit.
        lastTail = width - head;
    }
    layoutAlarmIcons();
    layoutMarkerLabels(canvas);
}

void TMultGraph::layoutAlarmIcons() {
    const int n = Alarms.VisibleRows();
    // Hidden rows keep an empty rectangle, which DrawAlarms skips.
    Alarms.IconRects.fill(QRect());
    if (n == 0)
        return;
    // Same row pitch as DrawAlarms; icons are 0.6 of it high, at most 0.9 wide and end at the
    // first scale's right edge, while the hit rectangle reaches on to the plot's right edge.
    const int r = AlarmBandHeight / (n + 2);
    const int height = RoundEven(0.6 * r);
    const int right = R(Traces.front()->ScaleRect);
    const int width = std::min(RoundEven(0.9 * r), right - 2);
    int k = 0;
    for (int row = 0; row < kAlarmRows; ++row) {
        if (!((Alarms.Visible >> row) & 1))
            continue;
        const int y = BandTop() + (k + 2) * r;
        Alarms.IconRects[row] =
            Edges(right - width, y - RoundEven(height / 2.0), R(PlotRect), y + height);
        ++k;
    }
}

void TMultGraph::layoutMarkerLabels(Canvas& canvas) {
    for (auto& m : Markers) {
        // Cleared first so hidden, unlabelled or unshown labels cannot be hit by MarkerAt.
        m->LabelRect = QRect();
        if (!m->Visible || !m->ShowLabel)
            continue;
        canvas.setFont(m->InfoFont);
        const LabelPlace p = markerLabel(*m, canvas);
        const int s = m->InfoFont.height / 2;
        if (p.shown)
            m->LabelRect =
                Edges(p.left, p.line - s, p.left + p.width, p.line - s + m->InfoFont.height);
    }
}

TMultGraph::LabelPlace TMultGraph::markerLabel(const TMarker& m, Canvas& canvas) const {
    const TTrace& trace = m.Trace ? *m.Trace : *Traces.front();
    const double full = FXAxis->FullMax - FXAxis->FullMin;
    // z is the shown fraction of the full x range; the label's offset shrinks with it, so with
    // full 0 to 100 and 0 to 25 shown, a marker at 40 anchored at 60 puts its label at 45.
    const double z = full > 0 ? (FXAxis->Max() - FXAxis->Min()) / full : 1;
    const int colMin = XToPixel(FXAxis->Min()), colMax = XToPixel(FXAxis->Max());
    const int x = XToPixel(m.xPosition);
    LabelPlace p;
    p.left = XToPixel(m.xPosition + (m.xConnect - m.xPosition) * z);
    p.line = YToPixel(trace, m.yConnect);
    p.width = canvas.textWidth(m.InfoStr);
    // Without the rule, a label partly outside the x range is hidden; the leader ends at the
    // label's right end when the marker is at or right of the anchor's column.
    if (!KeepLabelsInside) {
        p.lineEnd = x >= XToPixel(m.xConnect) ? p.left + p.width : p.left;
        p.shown = p.left >= colMin && p.left + p.width <= colMax;
        return p;
    }
    // The window's rule in this chart's pixels: the text and a blank end inside the x range, the
    // text's middle a character height inside the plot's top and the alarm band.
    const int room = canvas.textWidth(m.InfoStr + QLatin1Char(' '));
    // Left bound after right, so a label wider than the range starts at colMin and is cut at
    // colMax; it is shown only while some width remains.
    p.left = std::max(std::min(p.left, colMax - room), colMin);
    const int h = m.InfoFont.height;
    // The text's middle stays at least one font height below the plot's top and above the alarm
    // band.
    p.line = std::max(std::min(p.line, BandTop() - h), PlotRect.top() + h);
    p.width = std::min(p.width, colMax - p.left);
    p.lineEnd = x >= p.left ? p.left + p.width : p.left;
    p.shown = p.width > 0;
    return p;
}

// --- drawing

void TMultGraph::Paint(Canvas& canvas, Target target) {
    // Back to front: background, grid and x axis, scales, alarms, traces, markers, then the frame.
    // The screen fills the whole area and overhangs the image; other targets stretch the image
    // onto the plot.
    if (target == Target::Screen) {
        canvas.fillRect(AreaRect, Color);
        DrawBackground(canvas);
    } else {
        canvas.stretchDraw(PlotRect, TImage);
    }
    DrawGridAndXAxis(canvas);
    DrawYAxes(canvas);
    DrawAlarms(canvas);
    DrawTraces(canvas);
    DrawMarkers(canvas);
    DrawFrame(canvas);
}

void TMultGraph::DrawBackground(Canvas& canvas) const {
    if (TImage.isNull())
        return;
    // A fiftieth of the area's width beyond each side is clipped away, e.g. 20 pixels for 1000, so
    // the image's border does not show.
    const int e = RoundEven(AreaRect.width() / 50.0);
    canvas.setClip(PlotRect);
    canvas.stretchDraw(PlotRect.adjusted(-e, -e, e, e), TImage);
    canvas.clearClip();
}

void TMultGraph::DrawGridAndXAxis(Canvas& canvas) const {
    const int l = PlotRect.left(), t = PlotRect.top(), r = R(PlotRect), b = Bt(PlotRect);
    const double xMin = FXAxis->Min(), xStep = (FXAxis->Max() - xMin) / FxGrids;
    canvas.setPen(GridStyle);
    // Inner lines only; the frame draws both ends.
    if (ShowGrid & gX)
        for (int i = 1; i < FxGrids; ++i) {
            const int x = XToPixel(xMin + i * xStep);
            canvas.line(x, t, x, b);
        }
    const TTrace& first = *Traces.front();
    // From the first trace's Min at BandTop up to, not including, its Max at the top, which the
    // frame covers.
    if (ShowGrid & gY)
        for (int j = 0; j < FyGrids; ++j) {
            const int y = YToPixel(first, first.Min() + j * (first.Max() - first.Min()) / FyGrids);
            canvas.line(l, y, r, y);
        }
    TFont numbers = NumberFont;
    numbers.height = LabelFontHeight;
    const int labelTop = b + LabelFontHeight / 2;
    if (FXAxis->Visible() & vxNumbers) {
        canvas.setFont(numbers);
        for (int i = 0; i <= FxGrids && i < int(FXLabels.size()); ++i) {
            // Centred on the number alone, matching Layout's measure, so the unit hangs right.
            const QString number = FXLabels[i].left(FXLabels[i].size() - FXAxis->AxisUnit().size());
            canvas.textOut(XToPixel(xMin + i * xStep) - canvas.textWidth(number) / 2, labelTop,
                           FXLabels[i]);
        }
    }
    if (FXAxis->Visible() & vxCaption) {
        TFont caption = CaptionFont;
        // Caption shrinks with the number font: Fh 12 shrunk to 8 with Fhc 15 gives 10.
        caption.height = Fh > 0 ? RoundEven(double(LabelFontHeight) * Fhc / Fh) : Fhc;
        canvas.setFont(caption);
        const int mid = XToPixel((xMin + FXAxis->Max()) / 2);
        canvas.textOut(mid - canvas.textWidth(FXAxis->Caption()) / 2, labelTop + LabelFontHeight,
                       FXAxis->Caption());
    }
}

void TMultGraph::TextOutVertical(Canvas& canvas, int x, int y, const QString& text) {
    canvas.textOutVertical(x, y, text);
}

void TMultGraph::DrawYAxes(Canvas& canvas) const {
    const int c = Fh > 0 ? RoundEven(double(LabelFontHeight) * Fhc / Fh) : Fhc;
    for (int i = NTraces() - 1; i >= 0; --i) {
        const TTrace& t = *Traces[i];
        const QRect& s = t.ScaleRect;
        TFont caption = CaptionFont;
        caption.height = c;
        caption.color = t.TextColor();
        TFont numbers = NumberFont;
        numbers.height = LabelFontHeight;
        numbers.color = t.TextColor();
        auto drawCaption = [&](int x) {
            canvas.setFont(caption);
            const int middle = s.top() + s.height() / 2;
            // Offset by half the caption's length so it centres on the scale's middle.
            TextOutVertical(canvas, x, middle + canvas.textWidth(t.Caption()) / 2, t.Caption());
        };
        auto drawLabels = [&](int right) {
            canvas.setFont(numbers);
            const double step = (t.Max() - t.Min()) / FyGrids;
            for (int j = 0; j < t.Legend.size(); ++j) {
                // Each label is centred vertically on its grid row and right-aligned to the given
                // edge.
                const int y = YToPixel(t, t.Min() + j * step) - canvas.textHeight() / 2;
                canvas.textOut(right - canvas.textWidth(t.Legend[j]), y, t.Legend[j]);
            }
        };
        // Right scales put the caption at their outer edge and numbers just inside it; left scales
        // put numbers against their plot edge and the caption near their outer edge.
        if (t.TAlignment() == aRight) {
            const int offset = (t.Visible() & vCaption) ? c + Fh / 2 : 0;
            if (t.Visible() & vCaption)
                drawCaption(R(s) - offset);
            if (t.Visible() & vNumbers)
                drawLabels(R(s) - offset);
        } else {
            if (t.Visible() & vNumbers)
                drawLabels(R(s));
            if (t.Visible() & vCaption)
                drawCaption(s.left() + (Fh / 5) * 4);
        }
    }
}

void TMultGraph::DrawAlarms(Canvas& canvas) const {
    const int n = Alarms.VisibleRows();
    if (n == 0)
        return;
    // Same pitch as layoutAlarmIcons so each line meets its icon; two pitches above the first row
    // stay free.
    const int r = AlarmBandHeight / (n + 2);
    const double xMin = FXAxis->Min(), xMax = FXAxis->Max();
    int k = 0;
    for (int row = 0; row < kAlarmRows; ++row) {
        if (!((Alarms.Visible >> row) & 1))
            continue;
        const int y = BandTop() + (k + 2) * r;
        canvas.setPen(Alarms.GridStyle);
        canvas.line(PlotRect.left(), y, R(PlotRect), y);
        for (int kind = 0; kind < 2; ++kind) {
            const TDoubleArray& v =
                kind == 0 ? Alarms.WarningIntervals[row] : Alarms.AlarmIntervals[row];
            canvas.setPen(kind == 0 ? Alarms.WarnStyle : Alarms.AlarmStyle);
            for (size_t i = 0; i + 1 < v.size(); ++i) {
                // Each adjacent pair of values is one interval; a -1 end drops it, intervals
                // outside the shown range are skipped, the rest are cut to it.
                double a = v[i], b = v[i + 1];
                if (a == -1 || b == -1 || a >= xMax || b <= xMin)
                    continue;
                a = std::max(a, xMin);
                b = std::min(b, xMax);
                if (a != b)
                    canvas.line(XToPixel(a), y, XToPixel(b), y);
            }
        }
        ++k;
    }
    const int right = R(Traces.front()->ScaleRect);
    for (int row = 0; row < kAlarmRows; ++row) {
        const QRect& hit = Alarms.IconRects[row];
        // Drawn from the hit rectangle's left only to the first scale's right edge, not over the
        // plot.
        if (!hit.isEmpty())
            canvas.stretchDraw(Edges(hit.left(), hit.top(), right, Bt(hit)), Alarms.Images[row]);
    }
}

void TMultGraph::clipSegment(int x1, int y1, int x2, int y2) {
    // Keeps the part of a segment inside the plot in FSegments. Each edge test needs the ends on
    // different sides, so Cross never divides by zero; only the first two crossings inside the
    // rectangle count, and a segment outside with none adds nothing.
    const bool in1 = InPlotRect(x1, y1), in2 = InPlotRect(x2, y2);
    if (in1 && in2) {
        FSegments.emplace_back(x1, y1, x2, y2);
        return;
    }
    const int l = PlotRect.left(), t = PlotRect.top(), r = R(PlotRect), b = Bt(PlotRect);
    QPoint cross[2];
    int found = 0;
    auto add = [&](long long x, long long y) {
        if (found < 2 && x >= l && x <= r && y >= t && y <= b)
            cross[found++] = QPoint(int(x), int(y));
    };
    if (found < 2 && ((y1 <= t) != (y2 <= t)))
        add(Cross(x1, x2, y1, t, y1, y2), t);
    if (found < 2 && ((y1 >= b) != (y2 >= b)))
        add(Cross(x1, x2, y1, b, y1, y2), b);
    if (found < 2 && ((x1 <= l) != (x2 <= l)))
        add(l, Cross(y1, y2, x1, l, x1, x2));
    if (found < 2 && ((x1 >= r) != (x2 >= r)))
        add(r, Cross(y1, y2, x1, r, x1, x2));
    // E.g. plot 0 to 100, segment (50,50) to (50,150): the bottom crossing is (50,100), and the
    // inside end gives segment (50,100) to (50,50).
    if (found == 2) {
        FSegments.emplace_back(cross[0], cross[1]);
    } else if (found == 1) {
        if (in1)
            FSegments.emplace_back(cross[0], QPoint(x1, y1));
        if (in2)
            FSegments.emplace_back(cross[0], QPoint(x2, y2));
    }
}

namespace {

// Folds the points of a polyline that fall into one pixel column into the first point, the
// column's two extremes in the order they were reached and the last point. The vertical segments
// between them cover the same pixels of that column as all the original ones; segments between
// columns are kept as they are.
class ColumnFolder {
public:
    // Only a thin pen's vertical lines add up exactly; a wide one's are drawn as given.
    ColumnFolder(TMultGraph* graph, void (TMultGraph::*segment)(int, int, int, int), bool fold)
        : graph_(graph), segment_(segment), fold_(fold) {}

    void add(QPoint p) {
        // Points in the previous point's column only update the extremes and when each was
        // reached; a new column flushes the old one first.
        if (fold_ && count_ > 0 && p.x() == last_.x()) {
            if (p.y() < min_)
                min_ = p.y(), minAt_ = count_;
            if (p.y() > max_)
                max_ = p.y(), maxAt_ = count_;
            last_ = p;
            ++count_;
            return;
        }
        flush();
        first_ = last_ = p;
        min_ = max_ = p.y();
        minAt_ = maxAt_ = 0;
        count_ = 1;
    }
    // Ends the polyline: the next point starts a new one.
    void end() {
        flush();
        // The next point then moves without drawing, which splits the line.
        open_ = false;
    }

private:
    void flush() {
        if (count_ == 0)
            return;
        const int x = first_.x();
        // E.g. y 10, 30, 2, 20 in one column: max reached before min, so the path runs 10, 30, 2,
        // 20.
        const bool minFirst = minAt_ < maxAt_;
        to(first_);
        to(QPoint(x, minFirst ? min_ : max_));
        to(QPoint(x, minFirst ? max_ : min_));
        to(last_);
        count_ = 0;
    }
    void to(QPoint p) {
        // Repeated points are dropped, so no zero-length segment reaches clipSegment.
        if (open_ && p == at_)
            return;
        if (open_)
            (graph_->*segment_)(at_.x(), at_.y(), p.x(), p.y());
        at_ = p;
        open_ = true;
    }

    TMultGraph* graph_;
    void (TMultGraph::*segment_)(int, int, int, int);
    QPoint first_, last_, at_;
    int min_ = 0, max_ = 0, minAt_ = 0, maxAt_ = 0, count_ = 0;
    bool open_ = false;
    bool fold_;
};

} // namespace

void TMultGraph::DrawTraces(Canvas& canvas) {
    for (auto& tp : Traces) {
        TTrace& t = *tp;
        if (!(t.Visible() & vTrace))
            continue;
        if (t.X.size() != t.Y.size()) {
            // Skipped rather than stopping all traces; painting never asks the user anything.
            if (!t.LengthMismatchLogged)
                qCWarning(lcChart)
                    << "Different array lengths!" << t.Caption() << t.X.size() << t.Y.size();
            t.LengthMismatchLogged = true;
            continue;
        }
        canvas.setPen(t.TraceStyle());
        canvas.lines(traceSegments(t));
    }
}

const std::vector<QLine>& TMultGraph::traceSegments(TTrace& t) {
    TTrace::SegmentCache& c = t.Segments;
    const bool fold = t.TraceStyle().width <= 1;
    // Bitwise, so that a NaN sample compares equal to itself.
    const auto same = [](const TDoubleArray& a, const TDoubleArray& b) {
        return a.size() == b.size() &&
               (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
    };
    // Rebuilt only when plot, band, ranges, pen width class or samples differ from the copies kept
    // at the last build; otherwise the cached list is returned.
    if (c.valid && c.plot == PlotRect && c.bandTop == BandTop() && c.xMin == FXAxis->Min() &&
        c.xMax == FXAxis->Max() && c.min == t.Min() && c.max == t.Max() &&
        c.regularMin == t.RegularMin() && c.regularMax == t.RegularMax() && c.fold == fold &&
        same(c.x, t.X) && same(c.y, t.Y))
        return c.segments;
    FSegments.clear();
    // A value outside the regular range breaks the line.
    ColumnFolder folder(this, &TMultGraph::clipSegment, fold);
    for (size_t i = 0; i < t.X.size(); ++i) {
        // An out-of-range value ends the polyline; the rest pass through ClampToRange before
        // mapping.
        if (!t.InRegularRange(t.Y[i])) {
            folder.end();
            continue;
        }
        folder.add(QPoint(XToPixel(t.X[i]), YToPixel(t, t.ClampToRange(t.Y[i]))));
    }
    folder.end();
    c.plot = PlotRect;
    c.bandTop = BandTop();
    c.xMin = FXAxis->Min(), c.xMax = FXAxis->Max();
    c.min = t.Min(), c.max = t.Max();
    c.regularMin = t.RegularMin(), c.regularMax = t.RegularMax();
    c.fold = fold;
    c.x = t.X, c.y = t.Y;
    // The cache takes the new list; FSegments keeps the old one until the next rebuild clears it.
    c.segments.swap(FSegments);
    c.valid = true;
    return c.segments;
}

void TMultGraph::DrawMarkers(Canvas& canvas) const {
    // Pixel ends of the shown x range; circles and leader starts stay between them.
    const int colMin = XToPixel(FXAxis->Min()), colMax = XToPixel(FXAxis->Max());
    for (const auto& mp : Markers) {
        const TMarker& m = *mp;
        if (!m.Visible)
            continue;
        canvas.setPen(m.MarkerStyle);
        canvas.setBrush(m.MarkerStyle.color);
        canvas.setFont(m.InfoFont);
        const int s = m.InfoFont.height / 2;
        const TTrace& trace = m.Trace ? *m.Trace : *Traces.front();
        const int x = XToPixel(m.xPosition), y = YToPixel(trace, m.yPosition);
        // Kind 0 draws a horizontal line when tied to a trace, 1 a vertical line, 2 a cross of
        // half a font height, 3 a circle when tied and within the range; other kinds draw only the
        // label.
        switch (m.Kind) {
        case 0:
            if (m.Trace)
                canvas.line(PlotRect.left(), y, R(PlotRect), y);
            break;
        case 1:
            canvas.line(x, PlotRect.top(), x, Bt(PlotRect));
            break;
        case 2:
            canvas.line(x - s, y, x + s + 1, y);
            canvas.line(x, y - s, x, y + s + 1);
            break;
        case 3:
            if (m.Trace && x - s >= colMin && x + s <= colMax)
                canvas.ellipse(Edges(x - s, y - s, x + s, y + s));
            break;
        default:
            break;
        }
        if (!m.ShowLabel)
            continue;
        const LabelPlace p = markerLabel(m, canvas);
        // std::clamp needs lower bound first, so the ends are ordered in case the axis runs
        // backwards.
        const int px = std::clamp(x, std::min(colMin, colMax), std::max(colMin, colMax));
        canvas.line(px, y, p.lineEnd, p.line);
        if (!m.LabelRect.isEmpty()) {
            canvas.setBrushClear();
            // A label cut at the range's end is clipped to its layout rectangle.
            const bool cut = p.width < canvas.textWidth(m.InfoStr);
            if (cut)
                canvas.setClip(m.LabelRect);
            canvas.textOut(p.left, p.line - s, m.InfoStr);
            if (cut)
                canvas.clearClip();
        }
    }
    canvas.setBrushClear();
}

void TMultGraph::DrawFrame(Canvas& canvas) const {
    canvas.setPen(FrameStyle);
    canvas.setBrushClear();
    const int w = FrameStyle.width;
    // Reaches the pen width left of and above the plot and ends at its exclusive right and bottom
    // edges.
    canvas.rectangle(Edges(PlotRect.left() - w, PlotRect.top() - w, R(PlotRect), Bt(PlotRect)));
}
