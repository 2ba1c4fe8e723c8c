#include "platform/report/TextMeasure.h"

#include <QFontMetricsF>
#include <QRegularExpression>

#include <algorithm>

namespace platform::report {

namespace {
constexpr double kReferenceDpi = kMeasureDotsPerInch;
constexpr double kMmPerInch = 25.4;
// Room for rounding in the widths compared, far below a printer's dot.
constexpr double kSlackDots = 1e-3;

double WidthDots(double widthMm) {
    return widthMm * kReferenceDpi / kMmPerInch + kSlackDots;
}

// The length of the longest start of `word` that fits in `width` dots, at least one character
// (a surrogate pair counted whole), so that breaking always advances.
qsizetype FittingPrefix(const QFontMetricsF& metrics, const QString& word, double width) {
    const auto whole = [&](qsizetype n) {
        return n < word.size() && n > 0 && word[n - 1].isHighSurrogate() ? n + 1 : n;
    };
    qsizetype fit = whole(1);
    qsizetype low = fit + 1, high = word.size();
    // Widths grow with the length: the longest fitting start by halving.
    while (low <= high) {
        const qsizetype mid = low + (high - low) / 2;
        if (metrics.horizontalAdvance(word.left(whole(mid))) <= width) {
            fit = whole(mid);
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return std::min(fit, word.size());
}
} // namespace

QStringList SplitLines(const QString& text) {
    static const QRegularExpression kLineBreak(QStringLiteral("\r\n|\r|\n"));
    return text.split(kLineBreak);
}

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
    const double width = WidthDots(widthMm);
    QStringList lines;
    for (const QString& paragraph : SplitLines(text)) {
        QString line;
        for (QString word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(candidate) <= width) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            // A word wider than a whole line fills lines of its own, broken where they end.
            // A line of no width still takes a character: the last one starts the next line.
            while (metrics.horizontalAdvance(word) > width) {
                const qsizetype n = FittingPrefix(metrics, word, width);
                if (n >= word.size())
                    break;
                lines << word.left(n);
                word.remove(0, n);
            }
            line = word;
        }
        lines << line;
    }
    return lines;
}

QString ElideText(const ReportFont& font, const QString& text, double widthMm) {
    const QFontMetricsF metrics(DeviceFont(font, kReferenceDpi));
    const double width = WidthDots(widthMm);
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString ellipsis(QChar(0x2026));
    // The ellipsis takes its room first; the text's start fills what is left.
    const double room = width - metrics.horizontalAdvance(ellipsis);
    if (room < 0)
        return {};
    qsizetype n = FittingPrefix(metrics, text, room);
    if (metrics.horizontalAdvance(text.left(n)) > room)
        n = 0; // not even the first character fits beside the ellipsis
    QString start = text.left(n);
    while (start.endsWith(QLatin1Char(' ')))
        start.chop(1);
    return start + ellipsis;
}

} // namespace platform::report
