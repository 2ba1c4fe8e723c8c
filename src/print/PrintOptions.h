#pragma once
// The print dialog's rules without its window: which options a report choice enables, and the
// values its edits and up-down controls agree on.

#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>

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

// The up-down position (tenths, halves to even) of a typed profile scale; none outside 0.3 to 1.0.
std::optional<int> ProfileScaleTaken(double typed);
// The up-down position (tenths) of a scale, halves to even.
int ProfileScalePosition(double scale);
// The edit's text of an up-down position: one decimal, the locale's decimal mark.
QString ProfileScaleText(int position);
// A typed font size in the up-down's range 5 to 20, else none.
std::optional<int> FontSizeTaken(std::int64_t typed);
inline constexpr int kMinFontSize = 5;
inline constexpr int kMaxFontSize = 20;
// The refusals of a typed text (`quoted` as a refusal quotes it), naming the field and its range.
QString ProfileScaleRefusal(const QString& quoted);
QString FontSizeRefusal(const QString& quoted);

// Where a window shown the first time goes on the main window: centred, or 150 below and 100 to
// the right of its corner when the window is taller (wider) than it.
QPoint CentredOn(const QRect& mainWindow, const QSize& window);

} // namespace print
