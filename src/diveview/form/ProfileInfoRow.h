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

// The least row width at which the middle block still holds its first column (depth over dive
// time, `firstColumnWidth` wide) beside a right end block of `rightWidth`: the window's least
// width follows from it, so the row's values are never placed past the block.
int LeastRowWidth(int firstColumnWidth, int rightWidth);

// A value of the row and whether the row has room to show it.
struct TRowValue {
    QString Caption;
    QString Value;
    bool Shown = true;
};
// The hint of the row's "…" marker: each value left out as "caption: value", one a line; empty
// when every value shows (the marker then hides).
QString HiddenValuesHint(const std::vector<TRowValue>& values);
