#include "platform/report/TextMeasure.h"

#include <QFontMetricsF>

namespace platform::report {

namespace {
constexpr double kReferenceDpi = 1200;
constexpr double kMmPerInch = 25.4;
} // namespace

QFont DeviceFont(const ReportFont& font, double dotsPerInch) {
    QFont f(font.face);
    f.setPixelSize(std::max(1, qRound(font.size * dotsPerInch / 72.0)));
    f.setBold(font.bold);
    return f;
}

double TextWidthMm(const ReportFont& font, const QString& text) {
    return QFontMetricsF(DeviceFont(font, kReferenceDpi)).horizontalAdvance(text) * kMmPerInch /
           kReferenceDpi;
}

double LineHeightMm(const ReportFont& font) {
    return QFontMetricsF(DeviceFont(font, kReferenceDpi)).height() * kMmPerInch / kReferenceDpi;
}

QStringList WrapText(const ReportFont& font, const QString& text, double widthMm) {
    const QFontMetricsF metrics(DeviceFont(font, kReferenceDpi));
    const double width = widthMm * kReferenceDpi / kMmPerInch;
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (line.isEmpty() || metrics.horizontalAdvance(candidate) <= width) {
                line = candidate;
            } else {
                lines << line;
                line = word;
            }
        }
        lines << line;
    }
    return lines;
}

} // namespace platform::report
