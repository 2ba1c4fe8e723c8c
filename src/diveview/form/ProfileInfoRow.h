#pragma once
// The rules of the dive window's data row above the chart: where its middle block stands at a
// row width, and where the gas consumption values stand beside their captions.

#include <QRect>
#include <QString>

#include <vector>

struct TRowSpan {
    int Left = 0, Width = 0;
    bool operator==(const TRowSpan&) const = default;
};

// The middle block starts at three eighths of the row (to the nearest pixel) and ends 2 pixels
// before the desaturation caption, which keeps its place at the row's right end.
TRowSpan DiveInfoPanelSpan(int rowWidth, int desatCaptionLeft);

// Both gas values stand at the right edge of one caption: the maximum's when it shows and the
// average's is narrower, else the average's.
int GasValuesLeft(const QRect& averageCaption, const QRect& maxCaption, bool maxShown);

// The least row width at which the middle block holds `middleWidth` beside a right end block of
// `rightWidth` and starts at least `leftWidth` in: the window's least width follows from it, so
// the row shows every value whole at any size the window takes.
int LeastRowWidth(int middleWidth, int rightWidth, int leftWidth = 0);

// A value of the row and whether the row has room to show it.
struct TRowValue {
    QString Caption;
    QString Value;
    bool Shown = true;
};
// The hint of the row's "…" marker: each value left out as "caption: value", one a line; empty
// when every value shows (the marker then hides).
QString HiddenValuesHint(const std::vector<TRowValue>& values);
