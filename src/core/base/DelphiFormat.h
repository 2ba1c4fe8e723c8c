#pragma once
// Texts built from a format string and arguments with Delphi's Format rules, used wherever the
// program writes numbers into texts.
//
// Specifier: "%" [index ":"] ["-"] [width] ["." precision] type; index, width and precision may be
// "*" (taken from the next argument); "%%" is a percent sign. Types:
//   d  integer; precision = least number of digits (zero-padded after the sign)
//   u  as d, a negative argument read as unsigned (32 bits when it fits, else 64)
//   x  as u in upper-case hexadecimal
//   f  fixed, precision = decimals (default 2): "%3f" is width 3 with two decimals
//   n  as f with thousand separators
//   e  scientific, precision = significant digits (default 15): "1.50000000000000E+003"
//   g  shortest general form, precision = significant digits (default 15): "0.5", "1E-5"
//   s  text; precision = most characters taken
// Width pads with blanks on the left ("-": on the right). Decimals round to the nearest, a value
// exactly halfway going to the even neighbour; a result of zero never carries a minus sign. The
// decimal and thousand separators come from localeFormats().
//
// Integer types fit d, u and x; integer and floating types fit f, n, e and g; QString and QChar fit
// s. A missing argument, a type that does not fit, or a malformed specifier throws FormatError.
// Reentrant.

#include <QString>
#include <QVariant>

#include <stdexcept>

class FormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

QString Format(const QString& fmt, const QVariantList& args);

// Delphi's FloatToStr: the shortest general form with 15 significant digits.
QString FloatToStr(double value);

namespace delphi_format_detail {
inline QVariant toArg(const char* s) {
    return QString::fromUtf8(s);
}
inline QVariant toArg(const QString& s) {
    return s;
}
inline QVariant toArg(QChar c) {
    return QString(c);
}
template <typename T> QVariant toArg(const T& v) {
    return QVariant::fromValue(v);
}
} // namespace delphi_format_detail

// Format("%d°%2.2u", degrees, minutes): the arguments as they come.
template <typename... Args> QString Format(const QString& fmt, const Args&... args) {
    return Format(fmt, QVariantList{delphi_format_detail::toArg(args)...});
}
