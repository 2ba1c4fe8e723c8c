#pragma once
// The printed chart's colours and pens: grey levels that stay apart on a black-and-white
// printer, and pens as thick on paper as on screen, from the dive chart's own pens. The report
// chart is a copy of the dive chart with at least as many traces and markers.

#include "diveview/GraphCursor.h"

namespace print {

// Traces 0 and 1 black (text and pen), the warnings trace (2) and its alarm rows' pen mid grey,
// the alarms trace (3) and alarm pen dark grey, the cursor mid grey.
void ApplyGreyScale(TMultGraph& chart, TGraphCursor& cursor);

struct PenScale {
    double unit = 1;         // k: one window unit on paper, mm
    double dotSize = 0.06;   // the printer dot, mm
    bool greyScale = false;  // the print dialog's "Grey scale traces"
    int diveCursorWidth = 1; // the dive window's chart cursor pen
};

// Every trace, marker, alarm-row and cursor pen from the dive chart's at
// x = 0.3 k / (2 dot size), halves rounded to even; with grey scale the warnings and alarms
// traces' pens doubled and ApplyGreyScale.
void ScalePenWidths(TMultGraph& chart, TGraphCursor& cursor, const TMultGraph& dive,
                    const PenScale& scale);

} // namespace print
