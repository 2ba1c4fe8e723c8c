/*
 * Pure helpers behind the print dialog: which option groups a report choice enables, and the
 * conversions between typed profile scales and the up-down's tenths. They also check ranges, build
 * refusal texts, and place a window shown for the first time.
 */
#include "print/PrintOptions.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace print {

ReportOptionsEnabled EnabledReportOptions(int choice) {
    ReportOptionsEnabled e;
    e.profileScale = choice == kDiveProfile;
    // Only the logbook list (1) and statistics (2) pass; the dive log page and kNoReport (-1) do
    // not.
    e.fontAndColour = choice > kDiveProfile && choice != kDiveLogPage;
    e.statistics = choice == kStatistics;
    return e;
}

std::optional<int> ProfileScaleTaken(double typed) {
    if (!std::isfinite(typed) || typed < kMinProfileScale || typed > kMaxProfileScale)
        return std::nullopt;
    return ProfileScalePosition(typed);
}

int ProfileScalePosition(double scale) {
    // Rounds in the current rounding mode, which by default is to nearest with halves to even; 0.7
    // gives 7.
    return static_cast<int>(std::nearbyint(scale * 10));
}

QString ProfileScaleText(int position) {
    return QLocale().toString(position / 10.0, 'f', 1);
}

std::optional<int> FontSizeTaken(std::int64_t typed) {
    if (typed < kMinFontSize || typed > kMaxFontSize)
        return std::nullopt;
    return static_cast<int>(typed);
}

QString ProfileScaleRefusal(const QString& quoted) {
    return QStringLiteral("Profile scale: \"%1\" is not a number from %2 to %3.")
        .arg(quoted, ProfileScaleText(3), ProfileScaleText(10));
}

QString FontSizeRefusal(const QString& quoted) {
    return QStringLiteral("Font size: \"%1\" is not a whole number from %2 to %3.")
        .arg(quoted)
        .arg(kMinFontSize)
        .arg(kMaxFontSize);
}

QPoint CentredOn(const QRect& main, const QSize& window) {
    // With a main window 600 high and a window 400 high, the window goes 100 below the main
    // window's top.
    const int top = window.height() > main.height()
                        ? main.top() + 150
                        : main.top() + (main.height() - window.height()) / 2;
    const int left = window.width() > main.width()
                         ? main.left() + 100
                         : main.left() + (main.width() - window.width()) / 2;
    return {left, top};
}

} // namespace print
