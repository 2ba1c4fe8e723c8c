#pragma once
// The multi-trace profile chart: one x axis (minutes), traces with their own y scales left or
// right of the plot, markers, a background picture, a grid and an alarm band along the bottom of
// the plot. A plain object without a window: a host calls Layout (which computes every rectangle
// and hit-test datum) and then Paint on a canvas. UI thread only. The chart owns its axes, traces,
// markers and alarms.

#include "core/decode/DoubleArray.h"
#include "platform/draw/Canvas.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

using TPen = platform::draw::Pen;
using TFont = platform::draw::Font;
using TLegend = QStringList;

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber };
enum TLeftRight { aLeft, aRight };
enum TGridFlag { gX = 1, gY = 2 };
enum TVisibleXAxisFlag { vxCaption = 1, vxNumbers = 2 };
enum TVisibleTraceFlag { vCaption = 1, vNumbers = 2, vTrace = 4 };
using TGridSet = unsigned;
using TVisibleSetXAxis = unsigned;
using TVisibleSetTrace = unsigned;
using TVisibleAlarms = unsigned; // bit n: row n (0..9)

constexpr int kAlarmRows = 10;

// Round half to even, held within +-2^30 (pixel numbers of a deeply zoomed chart).
int RoundEven(double x);
// Delphi's FloatToStrF with a '.' separator.
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits);
// Grid line j of a scale that starts at `min` and rises by `step`, rounded to the decimals its
// label needs: those of the step and of `min` when they have at most three, else two significant
// digits of the step. A range that does not divide evenly (10 .. 20 in 7 steps) then labels
// "11.4" rather than fifteen digits.
double GridValue(double min, double step, int j);

class TMultGraph;

class TAxis : public QObject {
    Q_OBJECT
public:
    TAxis(TMultGraph* graph, const QString& caption);

    QString Caption() const { return FCaption; }
    double Min() const { return FMin; }
    double Max() const { return FMax; }
    QString AxisUnit() const { return FAxisUnit; }
    TFloatFormat Format() const { return FFormat; }
    int Precision() const { return FPrecision; }
    int Digits() const { return FDigits; }
    void SetCaption(const QString& value);
    void SetMin(double value);
    void SetMax(double value);
    void SetAxisUnit(const QString& value);
    void SetFormat(TFloatFormat value) { FFormat = value; }
    void SetPrecision(int value);
    void SetDigits(int value);
    // A label of this axis's scale.
    QString Label(double value) const;
    TMultGraph* Graph() const { return FGraph; }
    void Changed() { emit changed(); }

signals:
    void changed();

protected:
    // Stores a changed value and fires only while the graph updates automatically.
    template <typename T> void store(T& field, const T& value);
    TMultGraph* FGraph;
    QString FCaption;
    double FMin = 0, FMax = 10;
    QString FAxisUnit;
    TFloatFormat FFormat = ffGeneral;
    int FPrecision = 15, FDigits = 0;
};

class TXAxis : public TAxis {
    Q_OBJECT
public:
    using TAxis::TAxis;
    TVisibleSetXAxis Visible() const { return FVisible; }
    void SetVisible(TVisibleSetXAxis value);
    void AssignAxis(const TXAxis& source);
    double FullMin = 0, FullMax = 0; // the unzoomed range

private:
    TVisibleSetXAxis FVisible = vxCaption | vxNumbers;
};

class TTrace : public TAxis {
    Q_OBJECT
public:
    using TAxis::TAxis;
    TVisibleSetTrace Visible() const { return FVisible; }
    TLeftRight TAlignment() const { return FAlignment; }
    TPen TraceStyle() const { return FTraceStyle; }
    QColor TextColor() const { return FTextColor; }
    double RegularMin() const { return FRegularMin; }
    double RegularMax() const { return FRegularMax; }
    void SetVisible(TVisibleSetTrace value);
    void SetTAlignment(TLeftRight value);
    void SetTraceStyle(const TPen& value);
    void SetTextColor(const QColor& value);
    void SetRegularMin(double value);
    void SetRegularMax(double value);

    void AddPoint(double x, double y);
    void ClearValues();
    void AssignValues(const TTrace& source);
    void AssignTrace(const TTrace& source);
    bool InRegularRange(double y) const;
    double ClampToRange(double y) const;

    TDoubleArray X, Y;
    // Set by the layout.
    TLegend Legend;
    QRect ScaleRect;
    // The chart logs a trace whose X and Y differ in length once, not at every paint.
    bool LengthMismatchLogged = false;
    // Kept by the dive window for an overlaid profile: its last time, its deepest depth and the
    // time shift applied since it was loaded (minutes, display units).
    double LastX = 0, PeakY = 0, ShiftX = 0;

    // The clipped, folded segments of the last paint and everything they were computed from:
    // a redraw that changes none of it reuses them.
    struct SegmentCache {
        QRect plot;
        int bandTop = 0;
        double xMin = 0, xMax = 0, min = 0, max = 0, regularMin = 0, regularMax = 0;
        bool fold = false;
        TDoubleArray x, y;
        std::vector<QLine> segments;
        bool valid = false;
    };
    SegmentCache Segments;

private:
    TVisibleSetTrace FVisible = vCaption | vNumbers | vTrace;
    TLeftRight FAlignment = aLeft;
    TPen FTraceStyle;
    QColor FTextColor = Qt::black;
    double FRegularMin = 0, FRegularMax = 0;
};

class TMarker : public QObject {
    Q_OBJECT
public:
    explicit TMarker(TMultGraph* graph) : FGraph(graph) {}
    bool Visible = true;
    TPen MarkerStyle;
    QColor Brush;
    TFont InfoFont;
    double xPosition = 0, yPosition = 0, xConnect = 0, yConnect = 0;
    QString InfoStr;
    int Number = 0;         // the dive window's marker number (its stored Idx)
    unsigned char Kind = 0; // 0 horizontal line, 1 vertical line, 2 cross, 3 circle
    unsigned char ShowLabel = 0;
    TTrace* Trace = nullptr;
    QRect LabelRect; // set by the layout; empty when no label is drawn
    void Changed() { emit changed(); }

signals:
    void changed();

private:
    TMultGraph* FGraph;
};

class TAlarms : public QObject {
    Q_OBJECT
public:
    TAlarms();
    TVisibleAlarms Visible = 0;
    TPen AlarmStyle, WarnStyle, GridStyle;
    std::array<QImage, kAlarmRows> Images;
    std::array<QString, kAlarmRows> Hints;
    std::array<TDoubleArray, kAlarmRows> WarningIntervals, AlarmIntervals;
    std::array<QRect, kAlarmRows> IconRects; // set by the layout
    void SetVisible(TVisibleAlarms value) { Visible = value; }
    void AssignIntervals(const TAlarms& source);
    int RowAt(int x, int y) const;
    int VisibleRows() const;

signals:
    void changed();
};

class TMultGraph : public QObject {
    Q_OBJECT
public:
    TMultGraph();
    ~TMultGraph() override;

    bool DetectMarkers = true;
    // A copy on paper is smaller than the window and has fonts of its own: it keeps each marker's
    // label inside the plot by the rule the window placed it with (KeepMarkerLabelInside), and
    // cuts a label wider than the plot at its edge, where the window leaves such a label out.
    bool KeepLabelsInside = false;
    QColor Color;
    TGridSet ShowGrid = gX | gY;
    int xGrids() const { return FxGrids; }
    int yGrids() const { return FyGrids; }
    void SetxGrids(int value);
    void SetyGrids(int value);
    void SetShowGrid(TGridSet value);
    void SetColor(const QColor& value);
    void SetTImage(const QImage& value);
    void SetFrameStyle(const TPen& value);
    void SetGridStyle(const TPen& value);
    void SetNumberFont(const TFont& value);
    void SetCaptionFont(const TFont& value);
    TPen FrameStyle{Qt::black, 2};
    TPen GridStyle{Qt::gray, 1, Qt::DotLine};
    TFont NumberFont, CaptionFont;
    TXAxis* XAxis() const { return FXAxis.get(); }
    TTrace* Trace(int i) const { return Traces[i].get(); }
    int NTraces() const { return int(Traces.size()); }
    void SetNTraces(int value);
    QImage TImage;
    bool AutoUpdate = true;
    TAlarms Alarms;

    std::vector<std::unique_ptr<TTrace>> Traces;
    std::vector<std::unique_ptr<TMarker>> Markers;
    QRect AreaRect, PlotRect;
    int AlarmBandHeight = 0;
    int LabelFontHeight = 0;
    TMarker* HitMarker = nullptr;

    TMarker* AddMarker(int kind, const QColor& color, TTrace* trace);
    void DeleteMarker(int index);
    void ClearMarkers();
    void AssignMarkers(const TMultGraph& source);
    bool MarkerAt(int x, int y);
    bool KeepMarkerLabelInside(TMarker& marker, platform::draw::Canvas& canvas) const;

    int XToPixel(double x) const;
    int YToPixel(const TTrace& trace, double y) const;
    double PixelToX(int column) const;
    double PixelToY(int row, const TTrace& trace) const;
    bool InPlotRect(int x, int y) const;
    int BandTop() const { return PlotRect.bottom() + 1 - AlarmBandHeight; }
    QRect AlarmBand() const;

    // Computes every rectangle, label text and hit-test datum for the area; measures with canvas.
    void Layout(const QRect& area, platform::draw::Canvas& canvas);
    // The whole chart after Layout: fills the area with Color, stretches the background picture
    // (enlarged beyond the plot as on screen) and draws every step in order. A report leaves the
    // paper white and stretches the picture into the plot alone.
    enum class Target { Screen, Report };
    void Paint(platform::draw::Canvas& canvas, Target target = Target::Screen);

    void DrawBackground(platform::draw::Canvas& canvas) const;
    void DrawGridAndXAxis(platform::draw::Canvas& canvas) const;
    void DrawYAxes(platform::draw::Canvas& canvas) const;
    void DrawAlarms(platform::draw::Canvas& canvas) const;
    void DrawTraces(platform::draw::Canvas& canvas);
    void DrawMarkers(platform::draw::Canvas& canvas) const;
    void DrawFrame(platform::draw::Canvas& canvas) const;
    static void TextOutVertical(platform::draw::Canvas& canvas, int x, int y, const QString& text);

    void Changed() { emit changed(); }

signals:
    void changed();

private:
    TTrace* newTrace(const QString& caption, int points, double step, const QColor& color,
                     TLeftRight alignment);
    void layoutAlarmIcons();
    void layoutMarkerLabels(platform::draw::Canvas& canvas);
    struct LabelPlace {
        int left = 0, line = 0; // the text's left edge and the row of its middle
        int width = 0;          // the drawn text's width; less than the text's when cut
        int lineEnd = 0;        // the column the leader line ends in
        bool shown = false;
    };
    // Where a marker's label goes; the canvas holds the marker's font.
    LabelPlace markerLabel(const TMarker& marker, platform::draw::Canvas& canvas) const;
    // Appends the part of a segment inside the plot rectangle to FSegments.
    void clipSegment(int x1, int y1, int x2, int y2);
    // The trace's segments for the current layout and scales, from its cache when still valid.
    const std::vector<QLine>& traceSegments(TTrace& trace);

    std::unique_ptr<TXAxis> FXAxis;
    int FxGrids = 10, FyGrids = 10;
    int Fh = 0, Fhc = 0; // character heights of the number and caption fonts
    std::vector<QString> FXLabels;
    std::vector<QLine> FSegments; // one trace's clipped segments, drawn in one call
};

template <typename T> void TAxis::store(T& field, const T& value) {
    if (field == value)
        return;
    field = value;
    if (FGraph == nullptr || FGraph->AutoUpdate)
        Changed();
}
