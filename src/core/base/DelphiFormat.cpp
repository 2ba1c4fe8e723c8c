/*
 * Formats numbers and texts by Delphi's Format rules, and gives FloatToStr. Format scans the
 * format string once, copying plain characters. For each specifier it reads the index, the left
 * flag, the width and the precision, then takes the next argument (or the indexed one). It checks
 * that argument's kind with kindOf and hands it to formatInteger, formatFixed, formatExponent or
 * formatGeneral, then pads the result to the width. The float helpers round through std::to_chars
 * and read the separators from localeFormats() at call time. Every error goes through fail, which
 * throws FormatError naming the format.
 */
#include "core/base/DelphiFormat.h"

#include "core/base/LocaleFormats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// Upper limit on decimals for f and n and on significant digits for e and g, however large the
// precision asked.
constexpr int MaxFloatDigits = 18;

enum class ArgKind { Signed, Unsigned, Float, Text, Other };

// Sorts an argument by its QVariant type id; any type not listed, such as bool, is Other and fits
// no specifier.
ArgKind kindOf(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return ArgKind::Signed;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return ArgKind::Unsigned;
    case QMetaType::Double:
    case QMetaType::Float:
        return ArgKind::Float;
    case QMetaType::QString:
    case QMetaType::QChar:
        return ArgKind::Text;
    default:
        return ArgKind::Other;
    }
}

[[noreturn]] void fail(const QString& fmt, const char* why) {
    throw FormatError(std::string("Format '") + fmt.toStdString() + "': " + why);
}

// Magnitude and sign of an integer argument as Delphi's integer specifiers see it.
struct IntValue {
    bool negative = false;
    std::uint64_t magnitude = 0;
};

// For u and x a negative signed argument from -2^31 to -1 is read as its 32-bit pattern (-1 gives
// 4294967295, hex FFFFFFFF), and a more negative one as its 64-bit pattern; an unsigned argument
// is never negative.
IntValue intValue(const QVariant& v, bool asUnsigned) {
    if (kindOf(v) == ArgKind::Unsigned)
        return {false, v.toULongLong()};
    const qint64 s = v.toLongLong();
    if (asUnsigned) {
        if (s >= std::numeric_limits<std::int32_t>::min() && s < 0)
            return {false, static_cast<std::uint32_t>(static_cast<std::int32_t>(s))};
        return {false, static_cast<std::uint64_t>(s)};
    }
    // Negating in unsigned arithmetic keeps the most negative qint64 from overflowing.
    if (s < 0)
        return {true, std::uint64_t(0) - static_cast<std::uint64_t>(s)};
    return {false, static_cast<std::uint64_t>(s)};
}

// Precision zero-pads the digits before the sign is added: -5 with precision 3 gives "-005".
QString formatInteger(const IntValue& v, int precision, int base) {
    QString digits = QString::number(v.magnitude, base).toUpper();
    if (precision > digits.size())
        digits.prepend(QString(precision - digits.size(), '0'));
    return v.negative ? "-" + digits : digits;
}

// Decimal digits of |value| rounded to `significant` digits, and the exponent of the first digit.
struct Digits {
    std::string digits; // no leading zeros; at least one digit
    int exponent = 0;   // value = d.ddd x 10^exponent
};

// to_chars in scientific form with significant-1 decimals does the rounding: 1234.5 with 3 gives
// "1.23e+03", so digits "123" and exponent 3.
Digits significantDigits(double value, int significant) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                 std::chars_format::scientific, significant - 1);
    const std::string text(buf, r.ptr);
    const auto e = text.find('e');
    Digits d;
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            d.digits += text[i];
    }
    d.exponent = std::stoi(text.substr(e + 1));
    return d;
}

QString withSign(bool negative, const QString& text) {
    return negative ? "-" + text : text;
}

// True for a text of only zeros and points; used to drop the minus of a value that rounds to zero.
bool isZeroText(const std::string& digits) {
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0' || c == '.'; });
}

QString nonFinite(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString formatGeneral(double value, int precision);

// A magnitude of 1e18 or more switches to the general form with 15 digits instead of a long fixed
// text.
QString formatFixed(double value, int decimals, bool thousands) {
    if (!std::isfinite(value))
        return nonFinite(value);
    if (std::fabs(value) >= 1e18)
        return formatGeneral(value, 15);
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, decimals);
    const std::string text(buf, r.ptr);
    const LocaleFormats& lf = localeFormats();
    const auto point = text.find('.');
    QString whole = QString::fromStdString(text.substr(0, point));
    if (thousands) {
        // Separators go in from the right in steps of three, so earlier insert positions stay
        // valid: "1234567" becomes "1,234,567".
        for (int i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, lf.ThousandSeparator);
    }
    QString out = whole;
    if (point != std::string::npos)
        out += lf.DecimalSeparator + QString::fromStdString(text.substr(point + 1));
    // -0.001 with two decimals prints "0.00", so it gets no minus.
    return withSign(value < 0 && !isZeroText(text), out);
}

QString formatExponent(double value, int precision) {
    if (!std::isfinite(value))
        return nonFinite(value);
    const Digits d = significantDigits(value, precision);
    // The first digit, then the separator and the rest; precision 1 gives no separator.
    QString out = QString(QChar(d.digits[0]));
    if (d.digits.size() > 1)
        out += localeFormats().DecimalSeparator + QString::fromStdString(d.digits.substr(1));
    const bool zero = isZeroText(d.digits);
    // A zero value shows exponent +000 whatever to_chars reported.
    const int exponent = zero ? 0 : d.exponent;
    // The exponent always has a sign and at least three digits: 1500 with 15 digits gives
    // "1.50000000000000E+003".
    out +=
        QString("E%1%2").arg(exponent < 0 ? '-' : '+').arg(std::abs(exponent), 3, 10, QChar('0'));
    return withSign(value < 0 && !zero, out);
}

QString formatGeneral(double value, int precision) {
    if (!std::isfinite(value))
        return nonFinite(value);
    // Zero, negative zero included, is plain "0".
    if (value == 0)
        return QStringLiteral("0");
    Digits d = significantDigits(value, precision);
    // Trailing zeros go, so 0.5 comes down to the digit "5" with exponent -1.
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    const QChar sep = localeFormats().DecimalSeparator;
    const QString digits = QString::fromStdString(d.digits);
    QString out;
    // Scientific form when the exponent reaches the precision or is below -4, with no '+' and no
    // padding: 1e-5 gives "1E-5".
    if (d.exponent >= precision || d.exponent < -4) {
        out = digits.left(1);
        if (digits.size() > 1)
            out += sep + digits.mid(1);
        out += "E" + QString::number(d.exponent);
    } else if (d.exponent >= 0) {
        // Whole digits missing after stripping are zeros: 1000 has digit "1" and exponent 3,
        // giving "1000".
        const int wholeDigits = d.exponent + 1;
        out = digits.left(wholeDigits);
        if (out.size() < wholeDigits)
            out += QString(wholeDigits - out.size(), '0');
        if (digits.size() > wholeDigits)
            out += sep + digits.mid(wholeDigits);
    } else {
        // -exponent-1 zeros follow the separator: 0.05 has digit "5" and exponent -2, giving
        // "0.05".
        out = "0" + QString(sep) + QString(-d.exponent - 1, '0') + digits;
    }
    return withSign(value < 0, out);
}

} // namespace

QString FloatToStr(double value) {
    return formatGeneral(value, 15);
}

// next is the index of the argument to take; an index specifier moves it, and later specifiers go
// on from there.
QString Format(const QString& fmt, const QVariantList& args) {
    QString out;
    qsizetype next = 0; // next argument
    const qsizetype n = fmt.size();

    // Throws when the arguments run out; otherwise returns the argument at next and advances it.
    auto takeArg = [&]() -> const QVariant& {
        if (next >= args.size())
            fail(fmt, "missing argument");
        return args[next++];
    };
    // A decimal number or "*" at i; -1 when neither is there.
    auto readNumber = [&](qsizetype& i) -> int {
        if (i < n && fmt[i] == '*') {
            ++i;
            const QVariant& v = takeArg();
            if (kindOf(v) != ArgKind::Signed && kindOf(v) != ArgKind::Unsigned)
                fail(fmt, "'*' needs an integer argument");
            // A '*' value is clamped to 0..1048576, so a negative width, precision or index counts
            // as zero.
            return static_cast<int>(std::clamp<qint64>(v.toLongLong(), 0, 1 << 20));
        }
        if (i >= n || !fmt[i].isDigit())
            return -1;
        qint64 value = 0;
        while (i < n && fmt[i].isDigit()) {
            // Digits saturate at 1048576 instead of overflowing.
            value = std::min<qint64>(value * 10 + fmt[i].digitValue(), 1 << 20);
            ++i;
        }
        return static_cast<int>(value);
    };

    for (qsizetype i = 0; i < n; ++i) {
        if (fmt[i] != '%') {
            out += fmt[i];
            continue;
        }
        ++i;
        if (i < n && fmt[i] == '%') {
            out += '%';
            continue;
        }
        int width = readNumber(i);
        // "%1:d" takes args[1], the second argument, since the number before ':' is a zero-based
        // index and not a width.
        if (i < n && fmt[i] == ':') { // the number was an argument index
            if (width < 0)
                fail(fmt, "malformed index");
            next = width;
            ++i;
            width = -1;
        }
        bool left = false;
        // The '-' flag is only read before a width; after an index the width is read anew.
        if (width < 0 && i < n && fmt[i] == '-') {
            left = true;
            ++i;
        }
        if (width < 0)
            width = readNumber(i);
        int precision = -1;
        if (i < n && fmt[i] == '.') {
            ++i;
            precision = readNumber(i);
            // A '.' with no number after it means precision 0.
            if (precision < 0)
                precision = 0;
        }
        if (i >= n)
            fail(fmt, "specifier without type");
        // Specifier types are case-insensitive.
        const QChar type = fmt[i].toLower();
        const QVariant& arg = takeArg();
        const ArgKind kind = kindOf(arg);
        const bool isInt = kind == ArgKind::Signed || kind == ArgKind::Unsigned;
        QString text;
        switch (type.unicode()) {
        case 'd':
        case 'u':
        case 'x':
            if (!isInt)
                fail(fmt, "integer specifier with a non-integer argument");
            // d reads the argument as signed, u and x as unsigned; only x uses base 16.
            text = formatInteger(intValue(arg, type != 'd'), precision, type == 'x' ? 16 : 10);
            break;
        case 'f':
        case 'n':
        case 'e':
        case 'g': {
            if (!isInt && kind != ArgKind::Float)
                fail(fmt, "floating-point specifier with a non-numeric argument");
            // Integer arguments are accepted here too and converted to double.
            const double value = arg.toDouble();
            if (type == 'f' || type == 'n') {
                // f and n default to 2 decimals.
                const int decimals = precision < 0 ? 2 : std::min(precision, MaxFloatDigits);
                text = formatFixed(value, decimals, type == 'n');
            } else {
                // e and g default to 15 significant digits and take at least 1.
                const int digits = precision < 0 ? 15 : std::clamp(precision, 1, MaxFloatDigits);
                text = type == 'e' ? formatExponent(value, digits) : formatGeneral(value, digits);
            }
            break;
        }
        case 's':
            if (kind != ArgKind::Text)
                fail(fmt, "text specifier with a non-text argument");
            text = arg.toString();
            if (precision >= 0 && precision < text.size())
                text.truncate(precision);
            break;
        default:
            fail(fmt, "unknown specifier type");
        }
        // Width is only a minimum; a longer text is never cut.
        if (width > text.size()) {
            const QString pad(width - text.size(), ' ');
            text = left ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}
