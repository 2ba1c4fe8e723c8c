#pragma once
// Where a built report goes: the preview shows the chart's pens as the window draws them, the
// printer (and a PDF written for printing) gets them scaled to the page.

namespace print {

enum class ReportOutput { Preview, Printer };

} // namespace print
