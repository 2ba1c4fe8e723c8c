#include "exchange/dl7/Dl7Text.h"

#include "core/base/DelphiFormat.h"
#include "core/base/NonDigitText.h"
#include "platform/time/DateTime.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace dl7 {

namespace {

// 1-based access that reads outside the text as nothing.
QChar at(const QString& text, int position) {
    return position >= 1 && position <= text.size() ? text[position - 1] : QChar();
}

// Puts `mark` at the 1-based position: over a blank (or the mark itself), else in front of the
// character there, so that a digit found as the place is kept. Returns the mark's position.
int putMark(QString& text, int position, QChar mark) {
    const QChar there = at(text, position);
    if (there == QLatin1Char(' ') || there == mark)
        text[position - 1] = mark;
    else
        text.insert(position - 1, mark);
    return position;
}

// Day numbers of the years 1 to 9999; anything else is no date (written as unknown).
bool IsDayNumber(double day) {
    return std::isfinite(day) && day > -693594 && day < 2958466;
}

QString withoutBlanks(QString text) {
    return text.remove(QLatin1Char(' '));
}

} // namespace

QString Decimal(double value) {
    return ReplaceNonDigitsByDot(FloatToStr(value));
}

long long Round(double value) {
    // A damaged value stays inside the integer range (NaN counts as 0).
    constexpr double Limit = 9e15;
    const double rounded = std::floor(value + 0.5);
    return static_cast<long long>(std::isnan(rounded) ? 0 : std::clamp(rounded, -Limit, Limit));
}

QString Rounded(double value) {
    return QString::number(Round(value));
}

QString FreeText(const QString& text) {
    // The field separator, the four the header declares (component, repetition, escape,
    // subcomponent) and line breaks.
    static const QString separators = QStringLiteral("|^~\\&\r\n");
    QString out = text;
    for (QChar& c : out)
        if (separators.contains(c))
            c = QLatin1Char(' ');
    return out;
}

QString DateTimeText(double dayNumber) {
    if (!IsDayNumber(dayNumber))
        return {};
    const double whole = std::trunc(dayNumber);
    // To the millisecond first, as the clock's own day numbers are; then the seconds are cut.
    const qint64 ms = std::llround(std::fabs(dayNumber - whole) * MSecsPerDay);
    const int seconds = int(std::min<qint64>(ms / 1000, 86399));
    return DateOfDay(static_cast<qint64>(whole)).toString(QStringLiteral("yyyyMMdd")) +
           QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HHmmss"));
}

QString DateText(double dayNumber) {
    if (!IsDayNumber(dayNumber))
        return {};
    return DateOfDay(static_cast<qint64>(std::trunc(dayNumber)))
        .toString(QStringLiteral("yyyyMMdd"));
}

QString ZoneText(int biasMinutes) {
    const int absolute = std::abs(biasMinutes);
    return QString(biasMinutes <= 0 ? QLatin1Char('+') : QLatin1Char('-')) +
           QStringLiteral("%1%2")
               .arg(absolute / 60, 2, 10, QLatin1Char('0'))
               .arg(absolute % 60, 2, 10, QLatin1Char('0'));
}

QString LastDigits(const QString& digits, int count) {
    return digits.size() <= count ? digits : digits.right(count);
}

QString GasText(double o2Percent) {
    const long long o2 = Round(o2Percent);
    return o2 == 21 ? QStringLiteral("1.21") : QStringLiteral("2.") + QString::number(o2);
}

QString MedicationText(const QString& medication) {
    QString out = medication;
    out.replace(QLatin1Char(','), QLatin1Char('^'));
    out = out.trimmed();
    // Each pass shortens the text, so the loop ends.
    for (bool changed = true; changed;) {
        const qsizetype before = out.size();
        out.replace(QStringLiteral(" ^"), QStringLiteral("^"));
        out.replace(QStringLiteral("^ "), QStringLiteral("^"));
        out.replace(QStringLiteral("^^"), QStringLiteral("^"));
        changed = out.size() != before;
    }
    return out;
}

QByteArray WindowsWestern(const QString& text) {
    // The code page's bytes 0x80-0x9F (0 where it has no character); the rest is Latin-1.
    static constexpr char16_t High[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    auto byteOf = [](char32_t c) -> char {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
            return char(c);
        for (int i = 0; i < 32; ++i)
            if (High[i] != 0 && High[i] == c)
                return char(0x80 + i);
        return '?';
    };
    // A letter and its combining accent are one character of the code page.
    const QList<uint> characters = text.normalized(QString::NormalizationForm_C).toUcs4();
    QByteArray bytes;
    bytes.reserve(characters.size());
    for (const uint c : characters)
        bytes += byteOf(char32_t(c));
    return bytes;
}

int FindWordEnd(const QString& text, int position) {
    const int n = int(text.size());
    int p = std::max(position, 1);
    while (p <= n && at(text, p) == QLatin1Char(' '))
        ++p;
    const int start = p;
    if (start > n - 2)
        return 0;
    while (p <= n && at(text, p) != QLatin1Char(' '))
        ++p;
    return p <= n ? p : start;
}

QString FormatPhone(const QString& input) {
    QString t = input;
    t.replace(QLatin1Char('-'), QLatin1Char(' '));
    t = t.trimmed();
    while (t.contains(QStringLiteral("  ")))
        t.replace(QStringLiteral("  "), QStringLiteral(" "));
    if (t.isEmpty())
        return {};

    int open = int(t.indexOf(QLatin1Char('('))) + 1;
    if (open == 0 && t.startsWith(QLatin1Char('+'))) {
        const int end = FindWordEnd(t, 2);
        if (end > 0)
            open = putMark(t, end, QLatin1Char('('));
    }
    if (open == 0) {
        t.prepend(QLatin1Char('('));
        open = 1;
    }
    int close = int(t.indexOf(QLatin1Char(')'))) + 1;
    if (close == open + 2 && at(t, open + 1) == QLatin1Char('0')) {
        // A zero in parentheses belongs to the area code.
        t[close - 1] = QLatin1Char(' ');
        close = FindWordEnd(t, close + 1);
    }
    if (close == 0)
        close = FindWordEnd(t, open);
    if (open >= close)
        return {};
    close = putMark(t, close, QLatin1Char(')'));

    const QString country = t.left(open - 1);
    const QString area = t.mid(open, close - open - 1);
    const QString rest = t.mid(close);
    QStringList parts{country, area};
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        parts << rest.left(slash) << rest.mid(slash + 1);
    else
        parts << rest;
    for (QString& part : parts)
        part = withoutBlanks(part);
    return parts.join(QLatin1Char('^'));
}

} // namespace dl7
