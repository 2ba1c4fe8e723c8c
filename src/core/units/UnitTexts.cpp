#include "core/units/UnitTexts.h"

#include "core/base/DelphiFormat.h"
#include "core/base/LocaleFormats.h"
#include "core/units/Units.h"

#include <algorithm>
#include <cmath>

const char* const AltitudeClassTexts[2][6] = {
    {"0m ... 850m", "850m ... 1650m", "1650m ... 2650m", "2650m ... 4000m", ">4000m", "Vacuum"},
    {"0ft ... 2800ft", "2800ft ... 5400ft", "5400ft ... 8700ft", "8700ft ... 13100ft", ">13100ft",
     "Vacuum"}};

const QStringList WaterTypeTexts = {"Fresh water", "Salt water"};
const QStringList DiveTypeTexts = {
    "No stop",     "Decompression", "Single ascent", "Multiple ascent",
    "Fresh water", "Sea water",     "Nitrox",        "SCR"};
const QStringList ActivityTexts = {"Sightseeing", "Club dive",  "Education",  "Instruction",
                                   "Night dive",  "Cave dive",  "Ice dive",   "Search dive",
                                   "Wreck dive",  "River dive", "Drift dive", "Photo dive"};
const QStringList WeatherTexts = {"---", "Clear", "Cloudy", "Misty", "Rainy", "Stormy", "Snowing"};
const QStringList SuitTexts = {
    "---", "No suit", "Shorty", "One pc. wet suit", "Two pc. wet suit", "Semidry suit", "Dry suit"};
const QString NotSetText = QStringLiteral("---");

namespace {

constexpr QChar Degree(0x00B0);
constexpr QChar Acute(0x00B4);

bool isDigit(QChar c) {
    return c >= '0' && c <= '9';
}

// A whole number that fits 64 bits whatever the stored value; NaN gives 0.
qint64 whole(double value) {
    if (!(value == value))
        return 0;
    return qint64(std::clamp(value, -9.0e18, 9.0e18));
}

// Blank-padded to two characters.
QString padHours(qint64 hours) {
    return Format("%2d", hours);
}

} // namespace

bool ReadFloatText(const QString& text, double& value) {
    const QString t = text.trimmed();
    const QChar sep = localeFormats().DecimalSeparator;
    QByteArray plain; // the number in C notation
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == '+' || t[i] == '-'))
        plain += char(t[i++].unicode());
    int mantissaDigits = 0;
    while (i < n && isDigit(t[i])) {
        plain += char(t[i++].unicode());
        ++mantissaDigits;
    }
    if (i < n && t[i] == sep) {
        plain += '.';
        ++i;
        while (i < n && isDigit(t[i])) {
            plain += char(t[i++].unicode());
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-'))
            plain += char(t[i++].unicode());
        int exponentDigits = 0;
        while (i < n && isDigit(t[i])) {
            plain += char(t[i++].unicode());
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    bool ok = false;
    const double v = plain.toDouble(&ok); // C locale, whatever the process locale
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

QString NormalizeDecimalText(const QString& text) {
    const QChar sep = localeFormats().DecimalSeparator;
    QString out;
    for (QChar c : text) {
        if (c == '.')
            out += sep;
        else if (isDigit(c) || c == sep || c == '-' || c == 'E' || c == 'e')
            out += c;
    }
    return out;
}

double ExtractNumber(const QString& text) {
    const QChar sep = localeFormats().DecimalSeparator;
    auto inSet = [](QChar c) { return isDigit(c) || c == '+' || c == '-' || c == ',' || c == '.'; };
    qsizetype i = 0;
    while (i < text.size() && !inSet(text[i]))
        ++i;
    QString number;
    bool haveMark = false;
    for (; i < text.size() && inSet(text[i]); ++i) {
        const QChar c = text[i];
        if (c == '.' || c == ',') {
            if (haveMark)
                break;
            haveMark = true;
            number += sep;
        } else {
            number += c;
        }
    }
    double value = 0;
    return ReadFloatText(number, value) ? value : 0;
}

QString FormatLengthText(double metres) {
    if (LengthUnit() == 0)
        return Format("%.1f ", std::floor(metres * 10 + 0.5) / 10) + "m";
    return Format("%u ", whole(std::floor(metres / MetresPerFoot + 0.5))) + "ft";
}

QString FormatDepthText(double metres, bool salt) {
    if (!salt)
        return FormatLengthText(metres);
    if (LengthUnit() == 0)
        return Format("%.1f ", std::floor(metres * 10 / SaltWaterMetreDivisor + 0.5) / 10) + "m";
    return Format("%u ", whole(std::floor(metres / SaltWaterFootDivisor + 0.5))) + "ft";
}

QString FormatHoursMinutes(double days) {
    const double a = days * 24 + 1.0 / 120;
    const double hours = std::floor(a);
    const auto minutes = whole(std::floor((a - hours) * 60));
    return padHours(whole(hours)) + localeFormats().TimeSeparator + Format("%.2d", minutes);
}

QString FormatWholeHours(double days) {
    const double a = days * 24 + 1.0 / 120;
    auto hours = whole(std::floor(a));
    if (std::floor((a - std::floor(a)) * 60) >= 1)
        ++hours;
    return padHours(hours) + localeFormats().TimeSeparator + "00";
}

QString FormatCoordinate(double x) {
    const double e = 1.0 / (3600 * 200);
    const double v = std::fabs(x) + e;
    const auto degrees = whole(std::floor(v));
    // Printed by magnitude with the sign in front, so that -0°30' keeps its minus sign.
    const QString sign = x < 0 ? QStringLiteral("-") : QString();
    const double m = (v - std::floor(v)) * 60;
    const auto minutes = whole(std::floor(m));
    const QChar sep = localeFormats().DecimalSeparator;
    if (CoordinateFormat() == 0) {
        const auto thousandths = whole(std::floor((m - minutes) * 1000));
        return sign + Format(QString("%d°%2.2u") + sep + "%3.3u'", degrees, minutes, thousandths);
    }
    const double s = (m - minutes) * 60;
    const auto seconds = whole(std::floor(s));
    const auto hundredths = whole(std::floor((s - seconds) * 100));
    return sign + Format(QString("%d°%2.2u'%2.2u") + sep + "%2.2u\"", degrees, minutes, seconds,
                         hundredths);
}

double ParseCoordinate(const QString& text) {
    if (text.isEmpty())
        return 0;
    const QChar sep = localeFormats().DecimalSeparator;
    QString work;
    bool skipping = false;
    bool negative = false;
    bool sawDigit = false;
    for (QChar c : text.toLower()) {
        if (skipping && !isDigit(c))
            continue;
        skipping = false;
        if (c == 's' || c == 'w') {
            // Before the numbers the letter gives the sign; after them it still applies.
            if (sawDigit)
                negative = true;
            else
                work += '-';
            skipping = true;
        } else if (c == 'n' || c == 'e') {
            skipping = true;
        } else if (c == '.' || c == ',' || c == sep) {
            work += sep;
        } else if (isDigit(c)) {
            work += c;
            sawDigit = true;
        } else if (c == '-' || c == Degree || c == '\'' || c == '"') {
            work += c;
        } else if (c == Acute || c == '`') {
            work += '\'';
        }
    }
    double result = 0;
    const qsizetype degreeAt = work.indexOf(Degree);
    if (degreeAt >= 0) {
        const QString degreesText = work.left(degreeAt);
        double degrees = 0;
        if (!ReadFloatText(degreesText, degrees))
            return 0;
        // Judged by the text, so that "-0°30'" stays negative.
        if (degreesText.trimmed().startsWith('-'))
            negative = true;
        result = std::fabs(degrees);
        const QString rest = work.mid(degreeAt + 1);
        const qsizetype minuteAt = rest.indexOf('\'');
        if (minuteAt >= 0) {
            double minutes = 0;
            if (!ReadFloatText(rest.left(minuteAt), minutes))
                return 0;
            result += minutes / 60;
            const QString after = rest.mid(minuteAt + 1);
            const qsizetype secondAt = after.indexOf('"');
            const QString secondsText = secondAt >= 0 ? after.left(secondAt) : after;
            if (secondAt >= 0 || !after.isEmpty()) {
                double seconds = 0;
                if (!ReadFloatText(secondsText, seconds))
                    return 0;
                result += seconds / 3600;
            }
        } else if (!rest.isEmpty()) {
            double minutes = 0;
            if (!ReadFloatText(rest, minutes))
                return 0;
            result += minutes / 60;
        }
    } else if (!work.isEmpty()) {
        if (!ReadFloatText(work, result))
            return 0;
    }
    return negative ? -std::fabs(result) : result;
}

CoordinatePair SplitCoordinatePair(const QString& text) {
    if (text.size() < 3)
        return {text.trimmed(), {}};
    qsizetype firstDigit = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isDigit(text[i])) {
            firstDigit = i;
            break;
        }
    }
    if (firstDigit >= 0) {
        for (qsizetype i = firstDigit + 1; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == ' ' || c == '/' || c == ':' || c == ';')
                return {text.left(i).trimmed(), text.mid(i + 1).trimmed()};
        }
    }
    return {text.trimmed(), {}};
}
