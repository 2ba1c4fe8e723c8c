/*
 * Formats lengths, depths, durations and coordinates in the current units, and reads numbers and
 * positions typed by users or written by files. ReadFloatText turns a text with the locale's
 * decimal separator into C notation and converts it. ReadFileDecimal and ExtractNumber rewrite
 * their input into that form before calling it, and NormalizeDecimalText produces the same form
 * without reading it. Coordinates take three steps: ReadCoordinate strips a hemisphere letter or
 * sign, CoordinateParts splits the rest into numbers with their marks, and ReadCoordinate checks
 * the order of the units and sums them as degrees. Every call reads the unit settings and
 * localeFormats() afresh.
 */
#include "core/units/UnitTexts.h"

#include "core/base/DelphiFormat.h"
#include "core/base/LocaleFormats.h"
#include "core/units/Units.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <vector>

// Indexed first by LengthUnit (0 metres, 1 feet), then by altitude class.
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
    // NaN is the only value unequal to itself. The clamp stays below the qint64 limit of about
    // 9.22e18, so the cast cannot overflow.
    if (!(value == value))
        return 0;
    return qint64(std::clamp(value, -9.0e18, 9.0e18));
}

// Blank-padded to two characters.
QString padHours(qint64 hours) {
    return Format("%2d", hours);
}

} // namespace

// Copies the text into an ASCII buffer in C notation: an optional sign, digits, the locale
// separator written as '.', more digits, then an optional exponent. Example in a comma locale:
// "-1,5e3" becomes "-1.5e3", which reads as -1500. ".5" passes, but "." and "e5" fail for lack of
// a mantissa digit.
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
    // Any character left over, such as a second separator or a unit, fails the whole text.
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
    // Every other character, including '+' and a comma that is not the separator, is dropped.
    // Example in a comma locale: "1.5 m" becomes "1,5".
    for (QChar c : text) {
        if (c == '.')
            out += sep;
        else if (isDigit(c) || c == sep || c == '-' || c == 'E' || c == 'e')
            out += c;
    }
    return out;
}

std::optional<double> ReadFileDecimal(const QString& text) {
    const QChar sep = localeFormats().DecimalSeparator;
    QString out;
    int marks = 0;
    for (QChar c : text) {
        // All three marks count toward the limit of one.
        if (c == '.' || c == ',' || c == sep) {
            out += sep;
            ++marks;
        } else if (isDigit(c) || c == '-' || c == 'E' || c == 'e') {
            out += c;
        }
    }
    // "1,000.5" is a thousand or one: no mark tells which is meant.
    double value = 0;
    if (marks > 1 || !ReadFloatText(out, value))
        return std::nullopt;
    return value;
}

// Example: "depth 12.5m" skips "depth ", takes "12.5" and gives 12.5. "1-2" is taken whole and
// fails ReadFloatText, so it gives 0.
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
    // To the nearest minute, a half minute up. Counted in whole minutes with a hair's tolerance:
    // an average of whole minutes that lies on a half minute comes out of the engine a hair below.
    const qint64 total = whole(std::floor(days * 1440 + 0.5 + 1e-7));
    const qint64 hours = whole(std::floor(double(total) / 60));
    // Example: 0.5 days is 720 minutes, 12 hours and 0 minutes, so "12:00"; the minutes always
    // take two digits.
    return padHours(hours) + localeFormats().TimeSeparator + Format("%.2d", total - hours * 60);
}

QString FormatWholeHours(double days) {
    // Adds half a minute, so a remainder of half a minute or more past the whole hour makes the
    // fraction reach one minute and adds an hour. Example: 2 h 0 min 40 s gives a fraction of
    // about 1.17 minutes, so "3:00"; 2 h 0 min 20 s gives "2:00".
    const double a = days * 24 + 1.0 / 120;
    auto hours = whole(std::floor(a));
    if (std::floor((a - std::floor(a)) * 60) >= 1)
        ++hours;
    return padHours(hours) + localeFormats().TimeSeparator + "00";
}

QString FormatCoordinate(double x) {
    // Half a hundredth of a second, added before flooring so that a value a hair below a printed
    // step does not drop one step.
    const double e = 1.0 / (3600 * 200);
    const double v = std::fabs(x) + e;
    const auto degrees = whole(std::floor(v));
    // Printed by magnitude with the sign in front, so that -0°30' keeps its minus sign.
    const QString sign = x < 0 ? QStringLiteral("-") : QString();
    const double m = (v - std::floor(v)) * 60;
    const auto minutes = whole(std::floor(m));
    const QChar sep = localeFormats().DecimalSeparator;
    if (CoordinateFormat() == 0) {
        // Example: 47.1 gives 47 degrees, 6 minutes and 0 thousandths, so "47°06.000'" with the
        // locale's separator.
        const auto thousandths = whole(std::floor((m - minutes) * 1000));
        return sign + Format(QString("%d°%2.2u") + sep + "%3.3u'", degrees, minutes, thousandths);
    }
    // Example: 47.1 gives "47°06'00.00\"".
    const double s = (m - minutes) * 60;
    const auto seconds = whole(std::floor(s));
    const auto hundredths = whole(std::floor((s - seconds) * 100));
    return sign + Format(QString("%d°%2.2u'%2.2u") + sep + "%2.2u\"", degrees, minutes, seconds,
                         hundredths);
}

namespace {

// The order matters: ReadCoordinate takes the unit after the previous one as int + 1.
enum class TCoordinateUnit { None, Degrees, Minutes, Seconds };

struct TCoordinatePart {
    double Value = 0;
    // True when the number held a decimal mark.
    bool Fraction = false;
    TCoordinateUnit Unit = TCoordinateUnit::None;
};

bool IsDecimalMark(QChar c) {
    return c == '.' || c == ',' || c == localeFormats().DecimalSeparator;
}

TCoordinateUnit MarkOf(QChar c) {
    switch (c.unicode()) {
    case 0x00B0: // degree sign
    case 0x00BA: // masculine ordinal, the degree sign of many keyboards
        return TCoordinateUnit::Degrees;
    case '\'':
    case '`':
    case 0x00B4: // acute accent
    case 0x2019: // right single quotation mark
    case 0x2032: // prime
        return TCoordinateUnit::Minutes;
    case '"':
    case 0x201D: // right double quotation mark
    case 0x2033: // double prime
        return TCoordinateUnit::Seconds;
    default:
        return TCoordinateUnit::None;
    }
}

// +1 north or east, -1 south or west, 0 for any other character.
int HemisphereOf(QChar c, TCoordinateAxis axis) {
    const QChar l = c.toLower();
    const bool latitude = axis != TCoordinateAxis::Longitude;
    // Any allows both pairs of letters.
    const bool longitude = axis != TCoordinateAxis::Latitude;
    if (latitude && (l == 'n' || l == 's'))
        return l == 'n' ? 1 : -1;
    if (longitude && (l == 'e' || l == 'w'))
        return l == 'e' ? 1 : -1;
    return 0;
}

// The numbers of a position and their marks; none when anything else stands between them.
std::optional<std::vector<TCoordinatePart>> CoordinateParts(const QString& body) {
    std::vector<TCoordinatePart> parts;
    qsizetype i = 0;
    const qsizetype n = body.size();
    auto skipBlanks = [&] {
        while (i < n && body[i].isSpace())
            ++i;
    };
    skipBlanks();
    while (i < n) {
        // A fourth number is refused.
        if (parts.size() == 3)
            return std::nullopt;
        QString number;
        bool fraction = false;
        // Takes digits and the first decimal mark. A character that is neither leaves the number
        // empty, and the empty number then fails the conversion below, which refuses stray text.
        while (i < n && (isDigit(body[i]) || (IsDecimalMark(body[i]) && !fraction))) {
            if (IsDecimalMark(body[i])) {
                fraction = true;
                number += '.';
            } else {
                number += body[i];
            }
            ++i;
        }
        bool ok = false;
        // The C locale matches the '.' written in place of every mark.
        const double value = QLocale::c().toDouble(number, &ok);
        if (!ok)
            return std::nullopt;
        skipBlanks();
        TCoordinateUnit unit = i < n ? MarkOf(body[i]) : TCoordinateUnit::None;
        if (unit != TCoordinateUnit::None) {
            ++i;
            // Two minute marks are a seconds mark.
            if (unit == TCoordinateUnit::Minutes && i < n && MarkOf(body[i]) == unit) {
                unit = TCoordinateUnit::Seconds;
                ++i;
            }
        }
        parts.push_back({value, fraction, unit});
        skipBlanks();
    }
    if (parts.empty())
        return std::nullopt;
    return parts;
}

} // namespace

std::optional<double> ReadCoordinate(const QString& text, TCoordinateAxis axis) {
    QString body = text.trimmed();
    int hemisphere = 0;
    if (!body.isEmpty()) {
        // A letter in front is looked for first, then one at the end. Example: "47 06.5 s" gives
        // -1 and the body "47 06.5".
        if (const int h = HemisphereOf(body.front(), axis)) {
            hemisphere = h;
            body = body.mid(1).trimmed();
        } else if (const int t = HemisphereOf(body.back(), axis)) {
            hemisphere = t;
            body.chop(1);
            body = body.trimmed();
        }
    }
    int sign = 1;
    if (!body.isEmpty() && (body.front() == '-' || body.front() == '+')) {
        if (hemisphere != 0)
            return std::nullopt; // "S -47" says the sign twice
        sign = body.front() == '-' ? -1 : 1;
        body = body.mid(1);
    }
    if (hemisphere != 0)
        sign = hemisphere;
    std::optional<std::vector<TCoordinatePart>> parts = CoordinateParts(body);
    if (!parts)
        return std::nullopt;
    // A single number with a minutes mark holds degrees and minutes: 4706.5' is 47°06.5'.
    if (parts->front().Unit == TCoordinateUnit::Minutes) {
        // Example: "12030.25'" gives 120 degrees and leaves 30.25 minutes in the first part.
        const double whole = std::floor(parts->front().Value);
        const double degrees = std::floor(whole / 100);
        parts->front().Value -= degrees * 100;
        parts->insert(parts->begin(), {degrees, false, TCoordinateUnit::Degrees});
        // The inserted degrees part must not make more than three parts.
        if (parts->size() > 3)
            return std::nullopt;
    }
    double degrees = 0;
    TCoordinateUnit last = TCoordinateUnit::None;
    for (size_t k = 0; k < parts->size(); ++k) {
        TCoordinatePart& part = (*parts)[k];
        // An unmarked part takes the unit after the last one, so "47 06 30" reads as degrees,
        // minutes and seconds. A lone seconds mark ("30\"") is refused, since the first part must
        // be degrees.
        const auto next = TCoordinateUnit(int(last) + 1);
        if (part.Unit == TCoordinateUnit::None)
            part.Unit = next;
        // In order, each unit once, and only the last part with a fraction.
        if (part.Unit != next || (part.Fraction && k + 1 < parts->size()))
            return std::nullopt;
        switch (part.Unit) {
        case TCoordinateUnit::Degrees:
            degrees += part.Value;
            break;
        case TCoordinateUnit::Minutes:
            if (part.Value >= 60)
                return std::nullopt;
            degrees += part.Value / 60;
            break;
        case TCoordinateUnit::Seconds:
            if (part.Value >= 60)
                return std::nullopt;
            degrees += part.Value / 3600;
            break;
        case TCoordinateUnit::None:
            return std::nullopt;
        }
        last = part.Unit;
    }
    // A hemisphere letter has already replaced the sign, so "S 47" gives -47.
    return sign * degrees;
}

double ParseCoordinate(const QString& text) {
    // An invalid text and a real 0 both come back as 0.
    return ReadCoordinate(text).value_or(0);
}

CoordinatePair SplitCoordinatePair(const QString& text) {
    // Texts shorter than three characters are never split.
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
        // Starting after the first digit keeps a blank after a leading hemisphere letter from
        // splitting the text, so "N 47°30' E 8°15'" splits at the blank after 47°30'.
        for (qsizetype i = firstDigit + 1; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == ' ' || c == '/' || c == ':' || c == ';')
                return {text.left(i).trimmed(), text.mid(i + 1).trimmed()};
        }
    }
    // Without a digit or a separator after it, the whole text is the first part.
    return {text.trimmed(), {}};
}
