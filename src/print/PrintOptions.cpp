#include "print/PrintOptions.h"

#include <algorithm>
#include <cmath>

namespace print {

ReportOptionsEnabled EnabledReportOptions(int choice) {
    ReportOptionsEnabled e;
    e.profileScale = choice == kDiveProfile;
    e.fontAndColour = choice > kDiveProfile && choice != kDiveLogPage;
    e.statistics = choice == kStatistics;
    return e;
}

double ProfileScaleFromText(const QString& text, double previous) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return previous;
    return std::clamp(value, kMinProfileScale, kMaxProfileScale);
}

int ProfileScalePosition(double scale) {
    return static_cast<int>(std::nearbyint(scale * 10));
}

QString ProfileScaleText(int position) {
    return QString::asprintf("%3.1f", position / 10.0);
}

int FontSizeFromText(const QString& text, int previous) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : previous;
}

QPoint CentredOn(const QRect& main, const QSize& window) {
    const int top = window.height() > main.height()
                        ? main.top() + 150
                        : main.top() + (main.height() - window.height()) / 2;
    const int left = window.width() > main.width()
                         ? main.left() + 100
                         : main.left() + (main.width() - window.width()) / 2;
    return {left, top};
}

} // namespace print
