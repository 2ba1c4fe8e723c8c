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

} // namespace print
