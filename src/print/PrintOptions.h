#pragma once
// The print dialog's rules without its window: which options a report choice enables, and the
// values its edits and up-down controls agree on.

#include <QPoint>
#include <QRect>
#include <QString>

namespace print {

// The report choices in the dialog's order; the index is what the dialog stores.
enum ReportChoice : int {
    kNoReport = -1, // every option disabled while printing runs
    kDiveProfile = 0,
    kLogbookList = 1,
    kStatistics = 2,
    kDiveLogPage = 3,
};

struct ReportOptionsEnabled {
    bool profileScale = false;  // scale edit, up-down, label, grey scale
    bool fontAndColour = false; // font size edit, up-down, label, colour choice, label
    bool statistics = false;    // the nine statistics boxes
    bool operator==(const ReportOptionsEnabled&) const = default;
};

ReportOptionsEnabled EnabledReportOptions(int choice);

inline constexpr double kMinProfileScale = 0.3;
inline constexpr double kMaxProfileScale = 1.0;

// The profile scale an edit's text gives: clamped to 0.3-1.0; text that is no number keeps
// the previous scale.
double ProfileScaleFromText(const QString& text, double previous);
// The up-down position (tenths) of a scale, halves to even.
int ProfileScalePosition(double scale);
// The edit's text of an up-down position: "%3.1f" of position / 10.
QString ProfileScaleText(int position);
// The font size an edit's text gives; text that is no whole number keeps the previous size.
int FontSizeFromText(const QString& text, int previous);

// Where a window shown the first time goes on the main window: centred, or 150 below and 100 to
// the right of its corner when the window is taller (wider) than it.
QPoint CentredOn(const QRect& mainWindow, const QSize& window);

} // namespace print
